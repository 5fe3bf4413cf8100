#pragma once
// The schema as numbered steps. The database keeps the number of the last
// step applied in schema_version; at start the server applies the steps
// after it in order, inside one transaction its caller holds under a lock
// (one server migrates, the others wait and then find nothing to do), and
// refuses a database whose number is beyond the last step it knows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace roadside::server {

struct SchemaAccess {
    std::function<void(const std::string& sql)> exec;
    // The number in schema_version; nullopt when the table has no row.
    std::function<std::optional<std::int64_t>()> version;
};

// Applies steps[n..] where n is the stored number; step i (from 0) brings
// the schema to version i + 1; returns how many it applied. Throws
// StorageError for a newer schema.
std::int64_t migrateSchema(const std::vector<std::string>& steps, const SchemaAccess& db);

// The schema steps of each backend (SqliteSchema.cpp, PostgresSchema.cpp).
// To change the schema, append a step; never edit one that has shipped.
const std::vector<std::string>& sqliteSchemaSteps();
const std::vector<std::string>& postgresSchemaSteps();

} // namespace roadside::server
