// The shipped scene's layout on the screens it plays on: phones from 9:21
// to 9:16, the desktop's window and its centred column, a tablet's column.
// On each of the five screens and at each of the three menu positions, with
// both bonus overlays (or the rewarded offer) and the house banner shown,
// nothing covers a control or a text, every control is at least 44 x 44 CSS
// pixels on a 390 x 844 phone, and no two controls' hit areas overlap. A tap
// on the banner goes to the banner; the longest price fits its board.
#include "game/services/CloudSaveButton.h"
#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/FrameTexture.h"
#include "render/SceneDrawer.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace roadside;

namespace {

struct Shape {
    const char* name;
    Vec2 screen;
};

// The screens the game is laid out for. A window or page wider than 9:16
// plays in a centred 9:16 column (desktop window, web page), so a tablet
// and a landscape monitor show the game at their column's size.
constexpr Shape kShapes[] = {
    {"390x844 phone", {390, 844}},
    {"1080x2400 phone", {1080, 2400}},
    {"1080x2520 phone (9:21)", {1080, 2520}},
    {"540x960 desktop window", {540, 960}},
    {"1280x720 desktop column", {405, 720}},
    {"768x1024 tablet column", {576, 1024}},
};

struct Menu {
    const char* name;
    float x;
    int number;
};
constexpr Menu kMenus[] = {{"shop", 5.5f, 1}, {"home", 0, 2}, {"settings", -5.5f, 3}};

Rect intersection(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// More than a sliver of rounding in common.
bool overlap(Rect a, Rect b) {
    Rect i = intersection(a, b);
    return i.w > 0.5f && i.h > 0.5f;
}

std::string str(Rect r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

bool under(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

struct Control {
    const GameObject* object;
    Rect hit;     // the whole hit area on screen
    Rect visible; // the part inside its camera's viewport and the screen
    std::string layer;
};

// Every control on screen: the hit area of each active object that has one,
// through the topmost camera that shows its layer (the pointer's mapping).
std::vector<Control> controls(const Scene& scene, Vec2 screen) {
    std::vector<Control> out;
    const Rect full{0, 0, screen.x, screen.y};
    auto cams = projection::cameras(scene);
    for (auto& up : scene.objects()) {
        const GameObject& o = *up;
        if (!o.hitArea || o.destroyed() || !o.activeInHierarchy()) continue;
        const Rect& h = *o.hitArea;
        if (const Canvas* canvas = projection::canvasOf(o)) {
            auto pl = projection::canvasPlacement(o, *canvas, screen);
            Rect r{pl.position.x + h.x * pl.scale.x, pl.position.y + h.y * pl.scale.y, h.w * pl.scale.x,
                   h.h * pl.scale.y};
            out.push_back({&o, r, intersection(r, full), "canvas"});
            continue;
        }
        Vec3 wp = o.worldPosition(), ws = o.worldScale();
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            const Camera& cam = **it;
            if (!cam.showsLayer(o.layer)) continue;
            Vec2 a = projection::worldToScreen(cam, screen, {wp.x + h.x * ws.x, wp.y + h.y * ws.y, 0});
            Vec2 b = projection::worldToScreen(cam, screen,
                                               {wp.x + (h.x + h.w) * ws.x, wp.y + (h.y + h.h) * ws.y, 0});
            Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            Rect v = intersection(intersection(r, projection::viewportPixels(cam, screen)), full);
            if (v.w > 0 && v.h > 0) out.push_back({&o, r, v, o.layer});
            break;
        }
    }
    return out;
}

struct Drawing {
    render::Font font;
    render::FrameTexture texture;
    render::SceneDrawer drawer{texture, font};
    render::DrawList list;

    std::string load() {
        if (auto e = font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {32}); !e.empty())
            return e;
        const std::string dir = ROADSIDE_BINARY_DIR "/atlas";
        std::ifstream in(dir + "/atlas.json");
        nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
        if (index.is_discarded()) return dir + "/atlas.json: cannot read";
        if (auto e = texture.loadExternalAtlas(dir, index["width"], index["height"], 1); !e.empty()) return e;
        texture.build(font);
        drawer.recordBounds(true);
        return "";
    }
};

struct Game {
    test::ProtocolSession s;
    explicit Game(Vec2 screen) : s(options(screen)) {}
    static protocol::Options options(Vec2 screen) {
        protocol::Options o;
        o.screen = screen;
        return o;
    }
    Scene& scene() { return s.engine().scene(); }
    GameObject& object(const std::string& path) {
        GameObject* o = scene().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Both overlays and the banner on screen.
    void showEverything() {
        s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", "MyBonusExp"}});
        s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", "MyBonusMoney"}});
        s.ok({{"op", "seconds"}, {"s", 1.5}}); // the banner loads in a second
    }
    // The camera at rest on screen i and the menu at one of its positions.
    void show(int screenIndex, const Menu& m) {
        s.set("Main Camera", "pulpitEkran", screenIndex);
        object("Main Camera").localPosition = {-18.0f + 6.0f * static_cast<float>(screenIndex), 0, -10};
        s.set("MenuCamera/Bar/ButtonShop", "numberMenu", m.number);
        object("MenuCamera").localPosition = {m.x, -100, -10};
    }
};

// What floats above the screens: both bonus overlays and the banner, or
// (while no overlay runs) the rewarded offer and the banner.
struct Floating {
    bool overlays;
    std::vector<const char*> names;
};

} // namespace

TEST(ScreenLayout, OverlaysTheOfferAndTheBannerCoverNoControlAndNoTextOnAnyScreen) {
    Drawing d;
    ASSERT_EQ(d.load(), "");
    const Floating floating[] = {
        {true, {"CanvasBonusExp(Clone)", "CanvasBonusMoney(Clone)", "HouseAdBanner(Clone)"}},
        {false, {"CanvasRewarded(Clone)", "HouseAdBanner(Clone)"}}};
    for (const Shape& shape : kShapes)
        for (const Floating& f : floating) {
            Game g(shape.screen);
            ASSERT_EQ(g.s.startError(), "");
            if (f.overlays)
                g.showEverything();
            else
                g.s.ok({{"op", "seconds"}, {"s", 1.5}});
            std::vector<const GameObject*> covers;
            for (const char* name : f.names) {
                const GameObject* o = g.scene().find(name);
                ASSERT_NE(o, nullptr) << shape.name << ": " << name << " is not shown";
                covers.push_back(o);
            }
            for (int screenIndex = 1; screenIndex <= 5; ++screenIndex) {
                for (const Menu& menu : kMenus) {
                    g.show(screenIndex, menu);
                    d.drawer.build(g.scene(), shape.screen, d.list);
                    const std::string where = std::string(shape.name) + ", screen " +
                                              std::to_string(screenIndex) + ", menu " + menu.name + ": ";
                    // What each cover and each menu object drew.
                    std::vector<std::pair<const GameObject*, Rect>> coverRects, menuRects;
                    std::vector<std::pair<const GameObject*, Rect>> texts;
                    for (const auto& drawn : d.drawer.drawn()) {
                        const GameObject* o = g.scene().byId(drawn.id);
                        if (!o) continue;
                        const GameObject* cover = nullptr;
                        for (const GameObject* c : covers)
                            if (under(*o, *c)) cover = c;
                        if (cover)
                            coverRects.push_back({cover, drawn.pixels});
                        else if (drawn.text.w > 0)
                            texts.push_back({o, drawn.text});
                        if (!cover && o->layer == "menu") menuRects.push_back({o, drawn.pixels});
                    }
                    const auto all = controls(g.scene(), shape.screen);
                    for (auto& [cover, r] : coverRects) {
                        for (const Control& c : all) {
                            if (under(*c.object, *cover)) continue;
                            EXPECT_FALSE(overlap(r, c.visible))
                                << where << cover->name() << " " << str(r) << " covers the control "
                                << c.object->path() << " " << str(c.visible);
                        }
                        for (auto& [o, t] : texts)
                            EXPECT_FALSE(overlap(r, t))
                                << where << cover->name() << " " << str(r) << " covers the text '"
                                << o->path() << "' " << str(t);
                    }
                    // The menu panel draws over the world: no world control
                    // may sit under it.
                    for (const Control& c : all) {
                        if (c.layer != "world") continue;
                        for (auto& [o, r] : menuRects)
                            EXPECT_FALSE(overlap(r, c.visible)) << where << "the menu's " << o->path()
                                                                << " covers the control " << c.object->path();
                    }
                }
            }
        }
}

TEST(ScreenLayout, ControlsAreAtLeast44CssPixelsOnA390PhoneAndNeverOverlap) {
    const Vec2 phone{390, 844}; // CSS pixels at a device pixel ratio of 1
    Game g(phone);
    ASSERT_EQ(g.s.startError(), "");
    g.showEverything();
    for (int screenIndex = 1; screenIndex <= 5; ++screenIndex) {
        for (const Menu& menu : kMenus) {
            g.show(screenIndex, menu);
            const std::string where =
                "screen " + std::to_string(screenIndex) + ", menu " + std::string(menu.name) + ": ";
            const auto all = controls(g.scene(), phone);
            for (std::size_t i = 0; i < all.size(); ++i) {
                const Control& a = all[i];
                EXPECT_GE(a.hit.w, 44) << where << a.object->path() << " " << str(a.hit);
                EXPECT_GE(a.hit.h, 44) << where << a.object->path() << " " << str(a.hit);
                for (std::size_t j = i + 1; j < all.size(); ++j) {
                    const Control& b = all[j];
                    if (under(*a.object, *b.object) || under(*b.object, *a.object)) continue;
                    EXPECT_FALSE(overlap(a.visible, b.visible))
                        << where << a.object->path() << " " << str(a.visible) << " overlaps "
                        << b.object->path() << " " << str(b.visible);
                }
            }
        }
    }
}

TEST(ScreenLayout, ATapOnTheBannerGoesToTheBannerAndBuysNothing) {
    for (const Shape& shape : kShapes) {
        Game g(shape.screen);
        ASSERT_EQ(g.s.startError(), "");
        g.s.ok({{"op", "seconds"}, {"s", 1.5}});
        g.s.set("PriceUI", "myMoney", 1000000);
        g.s.ok({{"op", "frames"}, {"n", 1}});
        const GameObject* strip = g.scene().findPath("HouseAdBanner(Clone)/Strip");
        ASSERT_NE(strip, nullptr) << shape.name << ": the banner is not shown";
        const auto placed = projection::canvasPlacement(*strip, *projection::canvasOf(*strip), shape.screen);
        // The banner's PLAY button, at its right end.
        const Vec2 play{placed.position.x + 110 * placed.scale.x, placed.position.y};
        EXPECT_EQ(g.s.engine().pointer().hit(g.scene(), shape.screen, play), strip) << shape.name;
        const auto menuBefore = g.s.get("MenuCamera/Bar/ButtonShop", "numberMenu");
        g.s.ok({{"op", "tap"}, {"x", play.x}, {"y", play.y}});
        g.s.ok({{"op", "frames"}, {"n", 2}});
        EXPECT_EQ(g.s.get("Dystrybutory", "dystrCount"), 1) << shape.name << ": the tap bought a dispenser";
        EXPECT_EQ(g.s.get("MenuCamera/Bar/ButtonShop", "numberMenu"), menuBefore) << shape.name;
        EXPECT_EQ(g.s.get("PriceUI", "myMoney"), 1000000) << shape.name << ": the tap bought something";
    }
}

// The longest price the board can show (whole units at the largest 32-bit
// value, then the cents) stays on the board's dark panel, right of its drop
// icon: the panel spans 22..298 and the icon 29..55 of the board's 320 x 110
// picture.
TEST(ScreenLayout, TheLongestPriceFitsTheBoardBesideItsDropIcon) {
    Drawing d;
    ASSERT_EQ(d.load(), "");
    for (const Shape& shape : kShapes) {
        Game g(shape.screen);
        ASSERT_EQ(g.s.startError(), "");
        g.s.ok({{"op", "frames"}, {"n", 2}});
        for (const char* price : {" 1.00", " 2147483647.99"}) {
            g.s.set("PriceUI", "text", price, "TextLabel");
            d.drawer.build(g.scene(), shape.screen, d.list);
            const GameObject& board = g.object("PriceUI");
            Rect text, picture;
            for (const auto& drawn : d.drawer.drawn())
                if (drawn.id == board.id()) text = drawn.text, picture = drawn.pixels;
            ASSERT_GT(text.w, 0) << shape.name << ": no price drawn";
            const float unit = picture.w / 320; // the picture's own pixels
            EXPECT_GE(text.x, picture.x + 55 * unit)
                << shape.name << ": '" << price << "' runs into the drop icon";
            EXPECT_LE(text.x + text.w, picture.x + 298 * unit) << shape.name << ": '" << price << "'";
            EXPECT_GE(text.y, picture.y + (110 - 88) * unit) << shape.name << ": '" << price << "'";
            EXPECT_LE(text.y + text.h, picture.y + (110 - 24) * unit) << shape.name << ": '" << price << "'";
        }
    }
}

namespace {

// Where the floor of text sizes is checked: the two narrowest phones, in
// CSS pixels at a device pixel ratio of 1.
constexpr Shape kNarrowPhones[] = {{"360x800 phone", {360, 800}}, {"390x844 phone", {390, 844}}};
constexpr float kSmallestLine = 11; // CSS pixels, a text's line as fitted and drawn

constexpr const char* kShopPages[] = {"ShopPanel/PageLeft", "ShopPanel/PageCenter", "ShopPanel/PageRight"};

struct Seen {
    std::string where;
    std::string path;
    std::string text;
    std::string group;
    float line;
};

// Every text drawn in the last build, with its fitted line height.
void collectTexts(Game& g, Drawing& d, Vec2 screen, const std::string& where, std::vector<Seen>& out) {
    d.drawer.build(g.scene(), screen, d.list);
    for (const auto& drawn : d.drawer.drawn()) {
        if (drawn.line <= 0) continue;
        const GameObject* o = g.scene().byId(drawn.id);
        if (!o) continue;
        const auto* t = o->get<TextLabel>();
        // Only what lies on the screen: a text cut by its camera's view is
        // part of a neighbouring screen.
        const Rect b = drawn.lineBox;
        if (b.x < -0.5f || b.y < -0.5f || b.x + b.w > screen.x + 0.5f || b.y + b.h > screen.y + 0.5f)
            continue;
        out.push_back({where, o->path(), t->text, t->group, drawn.line});
    }
}

// The texts of every screen, menu position, shop tab, the services' lists
// and the cloud-save dialog at one screen shape.
std::vector<Seen> everyText(const Shape& shape, Drawing& d) {
    std::vector<Seen> seen;
    Game g(shape.screen);
    EXPECT_EQ(g.s.startError(), "");
    g.s.set("PriceUI", "myMoney", 123456789);
    g.showEverything();
    for (int screenIndex = 1; screenIndex <= 5; ++screenIndex)
        for (const Menu& menu : kMenus) {
            const std::string where =
                std::string(shape.name) + ", screen " + std::to_string(screenIndex) + ", menu " + menu.name;
            g.show(screenIndex, menu);
            if (menu.number != 1) {
                collectTexts(g, d, shape.screen, where, seen);
                continue;
            }
            for (const char* page : kShopPages) {
                for (const char* p : kShopPages)
                    g.object(p).setActive(std::string(p) == page);
                collectTexts(g, d, shape.screen, where + ", " + page, seen);
            }
        }
    // The cloud's longest status lines beside the player's button.
    g.show(1, kMenus[2]);
    for (const char* status :
         {CloudSaveButton::kLoaded, CloudSaveButton::kRestored, CloudSaveButton::kWorking}) {
        g.object("SettingsPanel/ButtonCloudSave/CloudStatus").get<TextLabel>()->text = status;
        collectTexts(g, d, shape.screen, std::string(shape.name) + ", cloud status", seen);
    }
    g.object("SettingsPanel/ButtonCloudSave/CloudStatus").get<TextLabel>()->text = "";
    // The player's screen (here without online services: it says so).
    g.s.ok({{"op", "click"}, {"object", "SettingsPanel/ButtonAccount"}});
    g.s.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_NE(g.scene().find("AccountScreen(Clone)"), nullptr) << shape.name << ": no player's screen";
    collectTexts(g, d, shape.screen, std::string(shape.name) + ", player's screen", seen);
    g.s.ok({{"op", "click"}, {"object", "AccountScreen(Clone)/Close"}});
    g.s.ok({{"op", "frames"}, {"n", 2}});
    g.show(1, kMenus[1]);
    for (const char* button : {"Services/ButtonAchievements", "Services/ButtonLeaderboard"}) {
        g.s.ok({{"op", "click"}, {"object", button}});
        g.s.ok({{"op", "frames"}, {"n", 2}});
        // Every page of the list.
        for (int page = 1;; ++page) {
            collectTexts(g, d, shape.screen,
                         std::string(shape.name) + ", " + button + " page " + std::to_string(page), seen);
            const GameObject* next = nullptr;
            for (auto& up : g.scene().objects())
                if (up->name() == "Next" && up->activeInHierarchy() && !up->destroyed()) next = up.get();
            if (!next || page > 10) break;
            g.s.ok({{"op", "click"}, {"object", next->path()}});
            g.s.ok({{"op", "frames"}, {"n", 1}});
        }
        const GameObject* close = nullptr;
        for (auto& up : g.scene().objects())
            if (up->name() == "Close" && up->activeInHierarchy()) close = up.get();
        if (close) g.s.ok({{"op", "click"}, {"object", close->path()}});
        g.s.ok({{"op", "frames"}, {"n", 2}});
    }
    // The welcome back after two hours away.
    g.s.set("AwayEarnings", "runSeconds", 8040, "awayEarnings");
    g.s.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_NE(g.scene().find("AwayWelcome(Clone)"), nullptr) << shape.name << ": no welcome back";
    collectTexts(g, d, shape.screen, std::string(shape.name) + ", welcome back", seen);
    return seen;
}

} // namespace

// A phone held at arm's length: every text at least 11 CSS pixels tall on
// the narrowest phones, wherever the player looks.
TEST(ScreenLayout, EveryTextIsAtLeastElevenCssPixelsTallOnTheNarrowestPhones) {
    Drawing d;
    ASSERT_EQ(d.load(), "");
    for (const Shape& shape : kNarrowPhones)
        for (const Seen& t : everyText(shape, d))
            EXPECT_GE(t.line, kSmallestLine) << t.where << ": '" << t.text << "' (" << t.path << ")";
}

// Texts of one group (the shop's names, its prices, the upgrades' names,
// the status lines) share one size on every shape, page and menu position.
TEST(ScreenLayout, TextsOfOneGroupShareOneSize) {
    Drawing d;
    ASSERT_EQ(d.load(), "");
    std::vector<Shape> shapes(std::begin(kNarrowPhones), std::end(kNarrowPhones));
    shapes.insert(shapes.end(), std::begin(kShapes), std::end(kShapes));
    for (const Shape& shape : shapes) {
        std::map<std::string, std::pair<float, std::string>> first; // group -> line, where
        for (const Seen& t : everyText(shape, d)) {
            if (t.group.empty()) continue;
            auto [it, added] = first.try_emplace(t.group, t.line, t.path);
            if (!added) {
                EXPECT_NEAR(t.line, it->second.first, 0.01f) << t.where << ": '" << t.text << "' of group "
                                                             << t.group << " beside " << it->second.second;
            }
        }
    }
}

// Every shop button bought out: its marker covers neither the button's name
// nor its icon, on the phone the shop is laid out for.
TEST(ScreenLayout, SoldOutMarkersLeaveTheNameAndTheIconInSight) {
    Drawing d;
    ASSERT_EQ(d.load(), "");
    const Vec2 phone{390, 844};
    Game g(phone);
    ASSERT_EQ(g.s.startError(), "");
    g.s.set("PriceUI", "myMoney", 2000000000000LL);
    g.s.set("PriceUI", "myStationUp", 6);
    g.show(3, kMenus[0]);
    std::size_t buttons = 0;
    for (const char* page : kShopPages) {
        for (const char* p : kShopPages)
            g.object(p).setActive(std::string(p) == page);
        g.s.ok({{"op", "frames"}, {"n", 1}});
        std::vector<const GameObject*> row;
        for (const GameObject* b : g.object(page).children())
            if (b->hitArea) row.push_back(b);
        // Businesses once per tier, upgrades up to their cap (10 at most).
        for (int round = 0; round < 10; ++round)
            for (const GameObject* b : row)
                if (!b->child("SoldOut(Clone)")) g.s.ok({{"op", "click"}, {"object", b->path()}});
        d.drawer.build(g.scene(), phone, d.list);
        auto rectOf = [&](const GameObject* o, bool text) {
            for (const auto& drawn : d.drawer.drawn())
                if (o && drawn.id == o->id()) return text ? drawn.lineBox : drawn.pixels;
            return Rect{};
        };
        for (const GameObject* b : row) {
            const GameObject* marker = b->child("SoldOut(Clone)");
            ASSERT_NE(marker, nullptr) << b->path() << " was not bought out";
            ++buttons;
            const Rect m = rectOf(marker, false);
            ASSERT_GT(m.w, 0) << b->path() << ": its marker is not drawn";
            const Rect name = rectOf(b->child("Name"), true), icon = rectOf(b->child("Icon"), false);
            EXPECT_FALSE(overlap(m, name))
                << b->path() << ": the marker " << str(m) << " covers the name " << str(name);
            EXPECT_FALSE(overlap(m, icon))
                << b->path() << ": the marker " << str(m) << " covers the icon " << str(icon);
        }
    }
    EXPECT_EQ(buttons, 38u) << "eighteen businesses and twenty upgrades";
}
