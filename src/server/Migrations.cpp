/*
 * Walks a database through its missing schema steps using only the caller's two callbacks; a throw
 * midway leaves undoing to the caller's transaction.
 */
#include "server/Migrations.h"

#include "server/Storage.h"

namespace roadside::server {

std::int64_t migrateSchema(const std::vector<std::string>& steps, const SchemaAccess& db) {
    db.exec("CREATE TABLE IF NOT EXISTS schema_version(version BIGINT NOT NULL)");
    auto version = db.version();
    if (!version) {
        // Without this row the UPDATE below would match nothing and record no progress.
        db.exec("INSERT INTO schema_version(version) VALUES(0)");
        version = 0;
    }
    const auto known = static_cast<std::int64_t>(steps.size());
    // A negative number would become a huge index in the cast below.
    if (*version > known || *version < 0)
        throw StorageError("the database's schema is version " + std::to_string(*version) +
                           ", newer than this roadside-server knows (version " + std::to_string(known) +
                           "): run a newer roadside-server on it");
    // With 4 steps and 2 stored, runs steps[2] and steps[3], stores 3, then 4, and returns 2.
    for (auto i = *version; i < known; ++i) {
        db.exec(steps[static_cast<std::size_t>(i)]);
        db.exec("UPDATE schema_version SET version = " + std::to_string(i + 1));
    }
    return known - *version;
}

} // namespace roadside::server
