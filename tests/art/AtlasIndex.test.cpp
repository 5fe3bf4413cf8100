// The packed atlas index of the build: one rectangle per sprite SVG, inside
// the texture, and no two different pictures sharing pixels.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Cell {
    int x, y, w, h;
    auto key() const { return std::tie(x, y, w, h); }
};

} // namespace

TEST(AtlasIndex, CoversEverySpriteInsideTheTextureWithoutOverlap) {
    const fs::path index = fs::path(ROADSIDE_BINARY_DIR) / "atlas" / "atlas.json";
    if (!fs::exists(index)) GTEST_SKIP() << index << " is not built";
    std::ifstream in(index);
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    const int width = j.at("width"), height = j.at("height");
    const auto& sprites = j.at("sprites");

    std::set<std::string> svgs;
    for (const auto& e : fs::directory_iterator(fs::path(ROADSIDE_SOURCE_DIR) / "assets" / "sprites"))
        if (e.path().extension() == ".svg") svgs.insert(e.path().stem().string());
    std::set<std::string> packed;
    for (const auto& [name, r] : sprites.items())
        packed.insert(name);
    EXPECT_EQ(packed, svgs) << "rebuild the atlas target after adding or removing sprites";

    // Identical pictures may share one cell; distinct cells must not touch.
    std::map<std::tuple<int, int, int, int>, std::string> cells;
    for (const auto& [name, r] : sprites.items()) {
        Cell c{r.at("x"), r.at("y"), r.at("w"), r.at("h")};
        EXPECT_GT(c.w, 0) << name;
        EXPECT_GT(c.h, 0) << name;
        EXPECT_GE(c.x, 1) << name << " has no room for its extruded edge";
        EXPECT_GE(c.y, 1) << name;
        EXPECT_LE(c.x + c.w + 1, width) << name;
        EXPECT_LE(c.y + c.h + 1, height) << name;
        ASSERT_TRUE(r.contains("units")) << name;
        EXPECT_GT(r.at("units").at(0).get<float>(), 0) << name;
        cells.emplace(c.key(), name);
    }
    std::vector<std::pair<Cell, std::string>> list;
    for (const auto& [k, name] : cells)
        list.push_back({Cell{std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k)}, name});
    for (size_t a = 0; a < list.size(); ++a)
        for (size_t b = a + 1; b < list.size(); ++b) {
            const Cell &p = list[a].first, &q = list[b].first;
            // Each cell owns its picture plus one extruded pixel around it.
            bool apart = p.x + p.w + 1 <= q.x - 1 || q.x + q.w + 1 <= p.x - 1 || p.y + p.h + 1 <= q.y - 1 ||
                         q.y + q.h + 1 <= p.y - 1;
            EXPECT_TRUE(apart) << list[a].second << " and " << list[b].second << " overlap";
        }
}
