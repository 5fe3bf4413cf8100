// The PostgreSQL schema, step by step (see Migrations.h).
#include "server/Migrations.h"

namespace roadside::server {

const std::vector<std::string>& postgresSchemaSteps() {
    static const std::vector<std::string> steps = {
        // 1: players, scores, achievements, saves. IF NOT EXISTS: databases
        // made before schema_version existed have exactly these tables.
        R"(
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE,
  created TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE SEQUENCE IF NOT EXISTS scores_reached;
CREATE TABLE IF NOT EXISTS scores(
  player BIGINT PRIMARY KEY REFERENCES players(id), best BIGINT NOT NULL, reached BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS scores_order ON scores(best DESC, reached);
CREATE TABLE IF NOT EXISTS achievements(
  player BIGINT NOT NULL REFERENCES players(id), id TEXT NOT NULL,
  unlocked TIMESTAMPTZ NOT NULL DEFAULT now(), PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS saves(
  player BIGINT PRIMARY KEY REFERENCES players(id), version BIGINT NOT NULL, keys TEXT NOT NULL);
)",
    };
    return steps;
}

} // namespace roadside::server
