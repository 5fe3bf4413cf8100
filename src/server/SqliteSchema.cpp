// The SQLite schema, step by step (see Migrations.h).
#include "server/Migrations.h"

namespace roadside::server {

namespace {

// 2: the rank cells of every score already stored (RankIndex.h).
std::string rankCountsStep() {
    std::string sql = "CREATE TABLE rank_counts(level INTEGER NOT NULL, score INTEGER NOT NULL, "
                      "part INTEGER NOT NULL, n INTEGER NOT NULL, PRIMARY KEY(level, score, part)) "
                      "WITHOUT ROWID;\n";
    for (int level = 1; level <= 16; ++level)
        sql += "INSERT INTO rank_counts SELECT " + std::to_string(level) + ", best >> " +
               std::to_string(64 - 4 * level) + ", 0, COUNT(*) FROM scores GROUP BY 2;\n";
    const int shifts[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i)
        sql += "INSERT INTO rank_counts SELECT " + std::to_string(17 + i) + ", best, reached >> " +
               std::to_string(shifts[i]) + ", COUNT(*) FROM scores GROUP BY 2, 3;\n";
    return sql;
}

} // namespace

const std::vector<std::string>& sqliteSchemaSteps() {
    static const std::vector<std::string> steps = {
        // 1: players, scores, achievements, saves. IF NOT EXISTS: databases
        // made before schema_version existed have exactly these tables.
        R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  player INTEGER PRIMARY KEY REFERENCES players(id), best INTEGER NOT NULL, reached INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_order ON scores(best DESC, reached);
CREATE INDEX IF NOT EXISTS scores_reached ON scores(reached);
CREATE TABLE IF NOT EXISTS achievements(
  player INTEGER NOT NULL REFERENCES players(id), id TEXT NOT NULL, unlocked INTEGER NOT NULL,
  PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS saves(
  player INTEGER PRIMARY KEY REFERENCES players(id), version INTEGER NOT NULL, keys TEXT NOT NULL);
)",
        rankCountsStep(),
        // 3: the counts that fell to zero, found at once to be dropped.
        "CREATE INDEX rank_counts_empty ON rank_counts(level) WHERE n = 0;",
        // 4: a token per device; every player's token so far is its first
        // device's. Link codes, kept as hashes.
        R"(
CREATE TABLE devices(
  id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES players(id), name TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE, created INTEGER NOT NULL, last_seen INTEGER NOT NULL);
CREATE INDEX devices_player ON devices(player);
INSERT INTO devices(player, name, token_hash, created, last_seen)
  SELECT id, 'first device', token_hash, created, created FROM players ORDER BY id;
CREATE TABLE link_codes(
  code_hash TEXT PRIMARY KEY, player INTEGER NOT NULL REFERENCES players(id), expires INTEGER NOT NULL);
)",
    };
    return steps;
}

} // namespace roadside::server
