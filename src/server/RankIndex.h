#pragma once
// Ranks in bounded cost, kept in the database beside the scores. A player's
// place is (best, reached): a higher best is ahead, and of equal bests the
// one reached first. The table rank_counts holds how many players fall in
// each cell of a fixed tree of cells:
//   levels 1-16: the best's top 4·level bits (the best shifted right,
//                arithmetically, by 64 - 4·level; level 16 is the best);
//   levels 17-19: the exact best and `reached` shifted right by 30, 20, 10.
// The players ahead of a place are the sum of at most 15 sibling cells per
// score level and 1023 per tie level, plus those with the same best whose
// `reached` shares all but its last 10 bits (at most 1023 rows of the
// scores index). A new best moves the player's count out of its old cells
// into its new ones: 19 cells, fewer where old and new share a cell.
#include <cstdint>
#include <optional>
#include <vector>

namespace roadside::server {

struct RankPlace {
    std::int64_t best = 0;
    std::int64_t reached = 0;
};

struct RankCell {
    int level = 0;
    std::int64_t score = 0;
    std::int64_t part = 0;
    bool operator==(const RankCell&) const = default;
    bool operator<(const RankCell& o) const {
        if (level != o.level) return level < o.level;
        if (score != o.score) return score < o.score;
        return part < o.part;
    }
};

struct RankDelta {
    RankCell cell;
    std::int64_t change = 0; // +1 or -1
};

// Cells of one level whose counts are all ahead of a place: level, score in
// [scoreLow, scoreHigh], part in [partLow, partHigh].
struct RankRange {
    int level = 0;
    std::int64_t scoreLow = 0, scoreHigh = 0, partLow = 0, partHigh = 0;
};

// The players of the scores table with best = `best` and reached in
// [reachedLow, reachedHigh] are also ahead.
struct RankTail {
    std::int64_t best = 0, reachedLow = 0, reachedHigh = 0;
};

constexpr int kRankLevels = 19;

// The cells a place counts in, one per level.
std::vector<RankCell> rankCells(const RankPlace& place);

// What moving a player from `before` (none: a first score) to `after`
// changes, in cell order (the order writers lock them in).
std::vector<RankDelta> rankDeltas(const std::optional<RankPlace>& before, const RankPlace& after);

// The cell ranges ahead of `place` (empty ranges left out) and the tail of
// the scores table; rank = 1 + their counts.
std::vector<RankRange> rankRangesAhead(const RankPlace& place);
RankTail rankTail(const RankPlace& place);

} // namespace roadside::server
