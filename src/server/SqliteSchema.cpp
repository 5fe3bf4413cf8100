// The SQLite schema, step by step (see Migrations.h).
#include "server/Migrations.h"

namespace roadside::server {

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
    };
    return steps;
}

} // namespace roadside::server
