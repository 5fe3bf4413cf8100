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
        // 2: the rank cells of every score already stored (RankIndex.h), and
        // the posts' changes to them waiting to be folded in.
        R"(
CREATE TABLE rank_counts(
  level INT NOT NULL, score BIGINT NOT NULL, part BIGINT NOT NULL, n BIGINT NOT NULL,
  PRIMARY KEY(level, score, part));
CREATE INDEX rank_counts_empty ON rank_counts(level) WHERE n = 0;
CREATE TABLE rank_deltas(level INT NOT NULL, score BIGINT NOT NULL, part BIGINT NOT NULL, n BIGINT NOT NULL);
CREATE INDEX rank_deltas_cell ON rank_deltas(level, score, part);
INSERT INTO rank_counts
  SELECT l, best >> (64 - 4 * l), 0, COUNT(*) FROM scores, generate_series(1, 16) AS l GROUP BY 1, 2;
INSERT INTO rank_counts SELECT 17, best, reached >> 30, COUNT(*) FROM scores GROUP BY 2, 3;
INSERT INTO rank_counts SELECT 18, best, reached >> 20, COUNT(*) FROM scores GROUP BY 2, 3;
INSERT INTO rank_counts SELECT 19, best, reached >> 10, COUNT(*) FROM scores GROUP BY 2, 3;
)",
        // 3: rate-limit buckets shared by the servers. UNLOGGED: no WAL and
        // no sync for a request's bucket; after a crash they start full.
        R"(
CREATE UNLOGGED TABLE rate_buckets(
  key TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL, updated TIMESTAMPTZ NOT NULL);
CREATE INDEX rate_buckets_updated ON rate_buckets(updated);
)",
        // 4: a token per device; every player's token so far is its first
        // device's. Link codes, kept as hashes.
        R"(
CREATE TABLE devices(
  id BIGSERIAL PRIMARY KEY, player BIGINT NOT NULL REFERENCES players(id), name TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE, created TIMESTAMPTZ NOT NULL DEFAULT now(),
  last_seen TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE INDEX devices_player ON devices(player);
INSERT INTO devices(player, name, token_hash, created, last_seen)
  SELECT id, 'first device', token_hash, created, created FROM players ORDER BY id;
CREATE TABLE link_codes(
  code_hash TEXT PRIMARY KEY, player BIGINT NOT NULL REFERENCES players(id), expires TIMESTAMPTZ NOT NULL);
)",
    };
    return steps;
}

} // namespace roadside::server
