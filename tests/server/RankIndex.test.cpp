// The rank cells against counting every player ahead: players reach new
// bests in a random order, with ties, negative and extreme bests, and
// `reached` numbers that cross each level's boundaries.
#include "server/RankIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

namespace roadside::server {
namespace {

struct Board {
    std::map<RankCell, std::int64_t> cells;
    std::vector<std::optional<RankPlace>> places;

    void move(std::size_t player, const RankPlace& to) {
        for (const auto& d : rankDeltas(places[player], to)) {
            auto& n = cells[d.cell];
            n += d.change;
            ASSERT_GE(n, 0);
            if (n == 0) cells.erase(d.cell);
        }
        places[player] = to;
    }

    std::int64_t indexedRank(const RankPlace& p) const {
        std::int64_t ahead = 0;
        for (const auto& r : rankRangesAhead(p))
            for (const auto& [c, n] : cells)
                if (c.level == r.level && c.score >= r.scoreLow && c.score <= r.scoreHigh &&
                    c.part >= r.partLow && c.part <= r.partHigh)
                    ahead += n;
        auto tail = rankTail(p);
        for (const auto& q : places)
            if (q && q->best == tail.best && q->reached >= tail.reachedLow && q->reached <= tail.reachedHigh)
                ++ahead;
        return ahead + 1;
    }

    std::int64_t countedRank(const RankPlace& p) const {
        std::int64_t ahead = 0;
        for (const auto& q : places)
            if (q && (q->best > p.best || (q->best == p.best && q->reached < p.reached))) ++ahead;
        return ahead + 1;
    }
};

TEST(RankIndex, EveryRankMatchesCountingThePlayersAhead) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::int64_t bests[] = {
        kMin,  kMin + 1,  -70000,          -17,      -16, -1, 0, 1, 15, 16, 17, 255, 256, 1000, 1001, 65535,
        65536, 1LL << 40, (1LL << 40) + 1, kMax - 1, kMax};
    std::mt19937_64 random(29);
    Board board;
    board.places.resize(60);
    // Steps that cross the tail's and the tie levels' boundaries.
    const std::int64_t steps[] = {1, 2, 1023, 1024, 1 << 20, (1 << 20) - 3, 1LL << 30};
    std::int64_t reached = 1;
    for (int round = 0; round < 600; ++round) {
        const std::size_t player = random() % board.places.size();
        std::int64_t best = bests[random() % std::size(bests)];
        if (board.places[player] && best <= board.places[player]->best) continue; // only a new best moves
        reached += steps[random() % std::size(steps)];
        board.move(player, {best, reached});
        if (round % 20 != 0) continue;
        for (const auto& p : board.places)
            if (p) {
                ASSERT_EQ(board.indexedRank(*p), board.countedRank(*p)) << p->best << " " << p->reached;
            }
    }
    for (const auto& p : board.places)
        if (p) {
            EXPECT_EQ(board.indexedRank(*p), board.countedRank(*p)) << p->best << " " << p->reached;
        }
}

TEST(RankIndex, AFirstScoreCountsInOneCellPerLevelAndAMoveOnlyWhereCellsDiffer) {
    EXPECT_EQ(rankDeltas(std::nullopt, {100, 5}).size(), 19u);
    // 100 -> 101: the same cells down to level 15 and the same tie parts;
    // level 16 and the three tie cells change (out and in).
    auto d = rankDeltas(RankPlace{100, 5}, RankPlace{101, 6});
    EXPECT_EQ(d.size(), 8u);
    for (std::size_t i = 1; i < d.size(); ++i)
        EXPECT_TRUE(d[i - 1].cell < d[i].cell);
}

} // namespace
} // namespace roadside::server
