// Every sprite name the scene data and the texts use has its picture in
// assets/sprites/.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ROADSIDE_SOURCE_DIR;

// Sprite names sit under keys that mention "sprite" ("sprite", "sprites",
// "my_Sprite", "spritesZima", animation keys' "sprite", ...), as a string or a
// list of strings; the achievement texts name theirs under "icon". "" means
// "keep the graphic's own sprite".
void collect(const nlohmann::json& j, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    // Walks the whole tree, adding each name with the path of keys that led to it, so a failure
    // can say where the name is used.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            std::string lower = key;
            // Lowercasing lets "my_Sprite" match; the path keeps the key as written. The cast is
            // needed because tolower is undefined for negative char values.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool spriteKey = lower.find("sprite") != std::string::npos || lower == "icon";
            if (spriteKey && value.is_string() && !value.get<std::string>().empty())
                out.insert({value.get<std::string>(), where + "/" + key});
            if (spriteKey && value.is_array())
                for (const auto& v : value)
                    if (v.is_string() && !v.get<std::string>().empty())
                        out.insert({v.get<std::string>(), where + "/" + key});
            // Descends under sprite keys as well, since they may hold objects. A plain string
            // reached this way adds nothing, so names are not counted twice.
            collect(value, where + "/" + key, out);
        }
    } else if (j.is_array()) {
        // Elements share the path of their array, without an index: a name in the first object's
        // components shows as "/objects/components/sprite".
        for (const auto& v : j)
            collect(v, where, out);
    }
}

std::set<std::pair<std::string, std::string>> namesIn(const nlohmann::json& j) {
    std::set<std::pair<std::string, std::string>> out;
    collect(j, "", out);
    return out;
}

} // namespace

// Besides the names to be found, the sample holds three values that must be left out: the empty
// sprite, the label text, and the value of "iconImage", because "icon" has to match the whole key.
TEST(SpriteNames, CollectsStringsAndListsUnderSpriteKeys) {
    auto j = nlohmann::json::parse(R"({
      "objects": [{ "name": "A", "components": [
          { "type": "SpriteRenderer", "sprite": "car_red_0" },
          { "type": "autoTexture", "my_Sprite": ["car_red_1", "car_blue_0"] },
          { "type": "Animator", "clips": [{ "keys": [{ "sprite": "menel_rest_0" }, { "sprite": "" }] }] },
          { "type": "TextLabel", "text": "not_a_sprite" },
          { "type": "buyBeerGold", "iconImage": "./Icon#Image" } ] }],
      "texts": [{ "name": "achievement_x", "title": "X", "icon": "achievement_0" }],
      "templates": { "T": { "components": [{ "type": "clearStats", "sprites": ["reset_idle", "reset_armed"] }] } }
    })");
    std::set<std::string> names;
    for (const auto& [n, w] : namesIn(j))
        names.insert(n);
    EXPECT_EQ(names, (std::set<std::string>{"car_red_0", "car_red_1", "car_blue_0", "menel_rest_0",
                                            "reset_idle", "reset_armed", "achievement_0"}));
}

TEST(SpriteNames, EverySceneAndTextSpriteHasAnSvg) {
    const fs::path sprites = kSource / "assets" / "sprites";
    int files = 0;
    for (const char* folder : {"scene", "texts"}) {
        const fs::path dir = kSource / "assets" / folder;
        // A missing folder is skipped here; the file count at the end catches the case where
        // neither gave any JSON.
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            ++files;
            std::ifstream in(entry.path());
            // With exceptions off, bad JSON gives a discarded value, so the assertion can name the
            // file. It ends the test, whereas a missing picture is only recorded and the search
            // goes on to list the rest.
            auto j = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << entry.path() << " is not valid JSON";
            for (const auto& [name, where] : namesIn(j))
                EXPECT_TRUE(fs::exists(sprites / (name + ".svg")))
                    << "sprite \"" << name << "\" (" << folder << "/" << entry.path().filename().string()
                    << where << ") has no assets/sprites/" << name << ".svg";
        }
    }
    // Without this, the test would pass without having checked a single file.
    EXPECT_GT(files, 0);
}
