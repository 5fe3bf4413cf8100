#include "server/RankIndex.h"

#include <algorithm>
#include <map>

namespace roadside::server {

namespace {

constexpr int kScoreLevels = 16;
constexpr int kTieShifts[] = {30, 20, 10}; // levels 17, 18, 19
constexpr int kTailBits = 10;

// The best's prefix at a score level: an arithmetic shift keeps the order
// of negative bests too.
std::int64_t prefix(std::int64_t best, int level) {
    return best >> (64 - 4 * level);
}

} // namespace

std::vector<RankCell> rankCells(const RankPlace& place) {
    std::vector<RankCell> cells;
    cells.reserve(kRankLevels);
    for (int level = 1; level <= kScoreLevels; ++level)
        cells.push_back({level, prefix(place.best, level), 0});
    for (int i = 0; i < 3; ++i)
        cells.push_back({kScoreLevels + 1 + i, place.best, place.reached >> kTieShifts[i]});
    return cells;
}

std::vector<RankDelta> rankDeltas(const std::optional<RankPlace>& before, const RankPlace& after) {
    std::map<RankCell, std::int64_t> change;
    if (before)
        for (const auto& c : rankCells(*before))
            --change[c];
    for (const auto& c : rankCells(after))
        ++change[c];
    std::vector<RankDelta> out;
    for (const auto& [cell, n] : change)
        if (n != 0) out.push_back({cell, n});
    return out;
}

std::vector<RankRange> rankRangesAhead(const RankPlace& place) {
    std::vector<RankRange> out;
    for (int level = 1; level <= kScoreLevels; ++level) {
        // Siblings under the same parent with a higher digit: the top level
        // has no parent, and its prefixes run from -8 to 7.
        const std::int64_t mine = prefix(place.best, level);
        const std::int64_t last = level == 1 ? 7 : (mine | 15);
        if (mine < last) out.push_back({level, mine + 1, last, 0, 0});
    }
    for (int i = 0; i < 3; ++i) {
        // Same best, reached earlier within the parent cell of this level.
        const std::int64_t mine = place.reached >> kTieShifts[i];
        const std::int64_t first = i == 0 ? 0 : (place.reached >> kTieShifts[i - 1]) << 10;
        if (first < mine) out.push_back({kScoreLevels + 1 + i, place.best, place.best, first, mine - 1});
    }
    return out;
}

RankTail rankTail(const RankPlace& place) {
    return {place.best, (place.reached >> kTailBits) << kTailBits, place.reached - 1};
}

} // namespace roadside::server
