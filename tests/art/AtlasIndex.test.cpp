// The packed atlas index of the build: one rectangle per sprite SVG, inside
// the texture, and no two different pictures sharing pixels.
#include "render/FrameTexture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// Both indexes the build writes: the raster atlas of the desktop (each cell
// has one extruded pixel around it) and the web's vector atlas (cells on a
// grid of 4 units with 4 clear units after them, so at every quarter scale
// a sprite fills whole pixels and never touches a neighbour).
TEST(AtlasIndex, CoversEverySpriteInsideTheTextureWithoutOverlap) {
    struct Kind {
        const char* dir;
        int margin; // clear pixels each cell keeps before its neighbour
        int grid;   // positions and sizes are multiples of this
    } kinds[] = {{"atlas", 1, 1}, {"vector-atlas", 2, 4}};
    std::set<std::string> svgs;
    for (const auto& e : fs::directory_iterator(fs::path(ROADSIDE_SOURCE_DIR) / "assets" / "sprites"))
        if (e.path().extension() == ".svg") svgs.insert(e.path().stem().string());

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.dir);
        const fs::path index = fs::path(ROADSIDE_BINARY_DIR) / kind.dir / "atlas.json";
        if (!fs::exists(index)) {
            ADD_FAILURE() << index << " is not built";
            continue;
        }
        std::ifstream in(index);
        auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        const int width = j.at("width"), height = j.at("height");
        const auto& sprites = j.at("sprites");

        std::set<std::string> packed;
        for (const auto& [name, r] : sprites.items())
            packed.insert(name);
        EXPECT_EQ(packed, svgs) << "rebuild the atlas targets after adding or removing sprites";

        // Identical pictures may share one cell; distinct cells must not touch.
        const int m = kind.margin;
        std::map<std::tuple<int, int, int, int>, std::string> cells;
        for (const auto& [name, r] : sprites.items()) {
            Cell c{r.at("x"), r.at("y"), r.at("w"), r.at("h")};
            EXPECT_GT(c.w, 0) << name;
            EXPECT_GT(c.h, 0) << name;
            EXPECT_GE(c.x, kind.grid == 1 ? 1 : 0) << name << " has no room for its extruded edge";
            EXPECT_GE(c.y, kind.grid == 1 ? 1 : 0) << name;
            EXPECT_LE(c.x + c.w + m, width) << name;
            EXPECT_LE(c.y + c.h + m, height) << name;
            for (int v : {c.x, c.y, c.w, c.h})
                EXPECT_EQ(v % kind.grid, 0) << name << " is off the grid";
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
                bool apart = p.x + p.w + m <= q.x - m || q.x + q.w + m <= p.x - m ||
                             p.y + p.h + m <= q.y - m || q.y + q.h + m <= p.y - m;
                EXPECT_TRUE(apart) << list[a].second << " and " << list[b].second << " overlap";
            }
    }
}

// The renderer reads both indexes whole (a sprite it refused would leave
// every sprite drawn as missing), and the hills of the backdrop, wide and
// clear above, draw as parts in both.
TEST(AtlasIndex, TheRendererReadsBothWithTheirParts) {
    for (const char* dir : {"atlas", "vector-atlas"}) {
        SCOPED_TRACE(dir);
        std::ifstream in(fs::path(ROADSIDE_BINARY_DIR) / dir / "atlas.json");
        ASSERT_TRUE(in) << "not built";
        std::stringstream text;
        text << in.rdbuf();
        std::map<std::string, roadside::render::AtlasEntry> index;
        EXPECT_EQ(roadside::render::FrameTexture::parseIndex(text.str(), index), "");
        ASSERT_TRUE(index.count("backdrop_3"));
        EXPECT_FALSE(index["backdrop_3"].parts.empty());
    }
}
