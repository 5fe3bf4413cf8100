// The scene walk: passes per camera, draw order, placeholders, text fitting,
// and that what is drawn is where the pointer hits.
#include "render/SceneDrawer.h"
#include "platform/Projection.h"
#include "platform/ui/Camera.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace roadside;
using namespace roadside::render;

namespace {

// Loads small JSON scenes into a TestGame, steps them, and checks the draw list built from them
// without a renderer. Drawing bundles what a build needs: a font, an opaque white 64x64 atlas with
// two sprites, the drawer and the list it fills. The drawer is constructed from texture and font,
// so both are declared before it; the constructor body then fills them ahead of the first build.
// Tests read back passes, vertices or, through where(), pixel rectangles, and those that use
// rectangles call recordBounds(true) before building. The last test keeps one drawer through many
// scene changes and compares it with new ones.
struct Drawing {
    Font font;
    FrameTexture texture;
    SceneDrawer drawer{texture, font};
    DrawList list;
    Drawing() {
        EXPECT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {32}), "");
        std::vector<std::uint8_t> px(64 * 64 * 4, 255);
        texture.setAtlas(64, 64, px,
                         {{"car_red_0", {{0, 0, 64, 32}, {2, 1}}}, {"lever_on", {{0, 32, 32, 32}, {1, 1}}}});
        texture.build(font);
    }
    void build(Scene& s, Vec2 screen = {540, 960}) { drawer.build(s, screen, list); }
    // The drawn rectangle of an object in the last build.
    Rect where(const GameObject& o) const {
        for (auto& d : drawer.drawn())
            if (d.id == o.id()) return d.pixels;
        ADD_FAILURE() << o.name() << " was not drawn";
        return {};
    }
};

// Shared by the pass test and the pointer test. Each "hit" rectangle has the same extent as the
// image or sprite on its object (the car's [-1, -0.5, 2, 1] is its 2 x 1 size centred), so the
// pointer test can compare them; change both together. Price has no "hit" of its own, so a point
// on the text still belongs to Shop.
const char* kTwoCameras = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10],
    "components": [{ "type": "Camera", "orthographicSize": 5, "layers": ["world"], "background": [0, 0, 1, 1] }] },
  { "name": "MenuCamera", "position": [0, -100, -10],
    "components": [{ "type": "Camera", "width": 4, "viewport": [0, 0, 1, 0.4], "depth": 1,
                     "layers": ["menu"], "clear": false }] },
  { "name": "Car", "position": [1, 1, 0], "order": 10, "hit": [-1, -0.5, 2, 1],
    "components": [{ "type": "SpriteRenderer", "sprite": "car_red_0", "size": [2, 1] }] },
  { "name": "Road", "position": [0, 0.5, 0], "order": -50,
    "components": [{ "type": "SpriteRenderer", "sprite": "lever_on", "size": [6, 1], "color": [0, 1, 0, 1] }] },
  { "name": "Shop", "position": [0.5, -100.5, 0], "layer": "menu", "order": 5, "hit": [-0.5, -0.5, 1, 1],
    "components": [{ "type": "Image", "sprite": "lever_on", "size": [1, 1] }],
    "children": [{ "name": "Price", "layer": "menu",
                   "components": [{ "type": "TextLabel", "text": "100 $", "size": [1, 0.4] }] }] },
  { "name": "Overlay", "components": [{ "type": "Canvas" }],
    "children": [{ "name": "Offer", "anchor": [1, 1], "position": [-60, -60, 0], "hit": [-50, -50, 100, 100],
                   "components": [{ "type": "Image", "size": [100, 100] }] }] }
] })";

} // namespace

// Expects three passes: the two cameras by depth, then the canvas. The menu viewport's height of
// 0.4 on a 960-pixel screen gives the 384 in its scissor, and "clear": false leaves its clear
// colour unset, so the world already drawn stays around the shop.
TEST(SceneDrawer, DrawsOnePassPerCameraThenTheCanvases) {
    test::TestGame game;
    game.load(kTwoCameras);
    game.step();
    Drawing d;
    d.build(game.scene());
    const auto& passes = d.list.passes();
    // Stops the test here on a wrong count, because the lines below index passes 0 to 2.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].scissor, (Rect{0, 0, 540, 960}));
    ASSERT_TRUE(passes[0].clear.has_value());
    EXPECT_EQ(*passes[0].clear, (Color{0, 0, 1, 1}));
    EXPECT_EQ(passes[1].scissor, (Rect{0, 0, 540, 384}));
    EXPECT_FALSE(passes[1].clear.has_value());
    EXPECT_EQ(passes[0].quadCount, 2u); // road and car
    EXPECT_GT(passes[1].quadCount, 1u); // shop button and its price text
    EXPECT_EQ(passes[2].quadCount, 1u); // the offer
    // One call per pass, text included: the texture is built with both the atlas and the font, so
    // the shop image and its price need no texture change between them.
    EXPECT_EQ(d.list.drawCalls(), 3);
}

// The objects are listed out of draw order on purpose. Back has -5, Mid has none and counts as 0,
// Top has 20, and Label takes 20 from Top and follows it because it was created later. Creation
// order alone would give Top, Label, Back, Mid.
TEST(SceneDrawer, OrdersByOrderThenCreationAndChildrenTakeTheirParentsOrder) {
    test::TestGame game;
    game.load(R"({ "objects": [
      { "name": "Cam", "components": [{ "type": "Camera" }] },
      { "name": "Top", "order": 20, "components": [{ "type": "Image", "color": [1, 0, 0, 1] }],
        "children": [{ "name": "Label", "components": [{ "type": "Image", "color": [0, 1, 0, 1] }] }] },
      { "name": "Back", "order": -5, "components": [{ "type": "Image", "color": [0, 0, 1, 1] }] },
      { "name": "Mid", "components": [{ "type": "Image", "color": [1, 1, 0, 1] }] }
    ] })");
    game.step();
    Drawing d;
    d.build(game.scene());
    std::vector<std::uint32_t> colors;
    // A quad has four vertices of one colour, so taking each fourth vertex yields one entry per
    // quad. Comparing whole vectors also catches an extra or missing quad.
    for (std::size_t i = 0; i < d.list.vertices().size(); i += 4)
        colors.push_back(d.list.vertices()[i].rgba);
    std::vector<std::uint32_t> expected = {packColor({0, 0, 1, 1}), packColor({1, 1, 0, 1}),
                                           packColor({1, 0, 0, 1}), packColor({0, 1, 0, 1})};
    EXPECT_EQ(colors, expected);
    EXPECT_EQ(effectiveOrder(*game.scene().findPath("Top/Label")), 20);
}

TEST(SceneDrawer, DrawsWhereThePointerHits) {
    test::TestGame game;
    game.load(kTwoCameras);
    game.step();
    Drawing d;
    d.drawer.recordBounds(true);
    // Two portrait screens and a landscape one, so that a mistake in either the height-based main
    // camera or the width-based menu camera shows. At 540 pixels wide the menu camera has 135
    // pixels a unit, at 1920 it has 480.
    for (Vec2 screen : {Vec2{540, 960}, Vec2{390, 844}, Vec2{1920, 1080}}) {
        d.build(game.scene(), screen);
        // The menu camera shows 4 units across at any aspect: the 1-unit
        // shop button is a quarter of the screen wide.
        EXPECT_NEAR(d.where(*game.scene().find("Shop")).w, screen.x / 4, 0.5f);
        for (const char* path : {"Car", "Shop", "Overlay/Offer"}) {
            GameObject* o = game.scene().findPath(path);
            Rect r = d.where(*o);
            // Just inside each corner of what was drawn hits the object.
            for (Vec2 f : {Vec2{0.05f, 0.05f}, Vec2{0.95f, 0.05f}, Vec2{0.5f, 0.5f}, Vec2{0.95f, 0.95f}}) {
                // Turns a fraction of the drawn rectangle into a screen pixel: for the shop at 540
                // wide, 0.05 lies 6.75 pixels in from the left edge, far enough that rounding at
                // the border cannot decide the hit.
                Vec2 p{r.x + f.x * r.w, r.y + f.y * r.h};
                // Needed for the landscape screen: the menu view is 0.4 * 1080 = 432 pixels high,
                // while the one-unit shop is 480 pixels tall there and cannot fit.
                if (!Rect{0, 0, screen.x, screen.y}.contains(p)) continue; // drawn partly off screen
                EXPECT_EQ(game.engine.pointer().hit(game.scene(), screen, p), o)
                    << path << " at " << p.x << "," << p.y << " on " << screen.x << "x" << screen.y;
            }
        }
    }
}

// Two objects with the same unknown sprite, built twice, make four misses. The single expected
// message shows that the report is kept per sprite name, across objects and across builds.
TEST(SceneDrawer, DrawsAMissingSpriteAsAMagentaBoxAndLogsItOnce) {
    test::TestGame game;
    game.load(R"({ "objects": [
      { "name": "Cam", "components": [{ "type": "Camera" }] },
      { "name": "Ghost", "components": [{ "type": "SpriteRenderer", "sprite": "no_such_sprite", "size": [1, 1] }] },
      { "name": "Ghost2", "components": [{ "type": "SpriteRenderer", "sprite": "no_such_sprite", "size": [1, 1] }] }
    ] })");
    game.step();
    Drawing d;
    Log log;
    log.setEcho(false);
    d.drawer.setLog(&log);
    d.build(game.scene());
    d.build(game.scene());
    // Still two quads after two builds, so a build replaces the list's content and does not append
    // to it.
    ASSERT_EQ(d.list.quadCount(), 2u);
    EXPECT_EQ(d.list.vertices()[0].rgba, packColor({1, 0, 1, 1}));
    EXPECT_EQ(log.drain(), std::vector<std::string>{"missing sprite: no_such_sprite"});
}

TEST(SceneDrawer, ShrinksTextToFitItsBoxAndAlignsIt) {
    test::TestGame game;
    game.load(R"({ "objects": [
      { "name": "Cam", "components": [{ "type": "Camera", "orthographicSize": 5 }] },
      { "name": "Long", "position": [0, 2, 0], "components": [{ "type": "TextLabel", "text": "TOTAL CARS  123456789", "size": [2, 1] }] },
      { "name": "Left", "position": [0, 0, 0], "components": [{ "type": "TextLabel", "text": "12", "size": [4, 1], "align": "left" }] },
      { "name": "Right", "position": [0, -2, 0], "components": [{ "type": "TextLabel", "text": "12", "size": [4, 1], "align": "right" }] }
    ] })");
    game.step();
    // An orthographicSize of 5 is half the view height, so 10 units fill 1000 pixels. The 2-unit
    // box of Long then spans x 400 to 600, and the 4-unit boxes of Left and Right span 300 to 700,
    // which is where the limits below come from.
    Drawing d;
    d.drawer.recordBounds(true);
    d.build(game.scene(), {1000, 1000});
    // 100 pixels per unit; each box is centred on its object.
    Rect longText = d.where(*game.scene().find("Long"));
    EXPECT_GE(longText.x, 400 - 1);
    EXPECT_LE(longText.x + longText.w, 600 + 1);
    EXPECT_GT(longText.w, 150); // shrunk, not vanished
    Rect left = d.where(*game.scene().find("Left")), right = d.where(*game.scene().find("Right"));
    EXPECT_NEAR(left.x, 300, 8);
    EXPECT_NEAR(right.x + right.w, 700, 8);
    EXPECT_GT(left.h, 40); // a line fills most of the box height
}

// The real game's scene: every camera and canvas together must stay a
// handful of draw calls, however many objects there are.
TEST(SceneDrawer, DrawsTheFullGameSceneInAHandfulOfCalls) {
    test::TestGame game;
    // The saved values are in place before the scene is loaded and its first frame runs.
    game.store.setInt("totalDistributors", 40); // a long-played station
    game.store.setInt("myMoney", 5000000);      // every shop button tinted
    SceneData data;
    ASSERT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
    // The scene data is moved into the engine, so it must not be read after this line.
    ASSERT_EQ(game.engine.load(std::move(data)), "");
    game.engine.log().setEcho(false);
    game.frames(600); // ten seconds: cars arrive, effects spawn
    Drawing d;
    Log log;
    log.setEcho(false);
    d.drawer.setLog(&log);
    d.build(game.scene(), {390, 844});
    std::size_t cameras = projection::cameras(game.scene()).size();
    // Allows one call per camera and one more for the canvases together. This bound grows with the
    // scene's cameras; the fixed limit of 4 below does not, so adding cameras can fail there
    // first.
    EXPECT_LE(d.list.drawCalls(), static_cast<int>(cameras) + 1);
    EXPECT_LE(d.list.drawCalls(), 4);
    EXPECT_GT(d.list.quadCount(), 100u); // the frame is really full
    RecordProperty("drawCalls", d.list.drawCalls());
    RecordProperty("quads", static_cast<int>(d.list.quadCount()));
}

namespace {

// A, B and C share the group "names" and equal boxes, so the text that needs the smallest line
// sets the size for all three. C is inactive yet still counts, and D sits in another group to show
// that groups do not affect each other.
const char* kGroupedTexts = R"({ "objects": [
  { "name": "Shop", "components": [{ "type": "Canvas", "referenceSize": [540, 960] }],
    "children": [{ "name": "Panel", "children": [
      { "name": "A", "position": [0, 100, 0], "components": [{ "type": "TextLabel", "text": "Car wash", "size": [100, 30], "group": "names" }] },
      { "name": "B", "position": [0, 0, 0], "components": [{ "type": "TextLabel", "text": "Fries", "size": [100, 30], "group": "names" }] },
      { "name": "C", "position": [0, -100, 0], "active": false,
        "components": [{ "type": "TextLabel", "text": "Diner", "size": [100, 30], "group": "names" }] },
      { "name": "D", "position": [0, -200, 0], "components": [{ "type": "TextLabel", "text": "100", "size": [100, 30], "group": "prices" }] }
    ] }] }
] })";

// What a build drew, to compare two drawers by.
std::vector<float> drawnNumbers(const Drawing& d) {
    // Flattens vertex positions and the recorded text lines and boxes into one list, compared
    // exactly and without tolerance. Colours and texture coordinates are not part of it.
    std::vector<float> out;
    for (const auto& v : d.list.vertices())
        out.insert(out.end(), {v.x, v.y});
    for (const auto& r : d.drawer.drawn())
        out.insert(out.end(),
                   {static_cast<float>(r.id), r.line, r.lineBox.x, r.lineBox.y, r.lineBox.w, r.lineBox.h});
    return out;
}

} // namespace

// A drawer keeps its groups' line heights from frame to frame; after every
// kind of change it draws exactly what a new drawer draws, and the group's
// line moves where the change asks it to.
TEST(SceneDrawer, KeptGroupSizesFollowEveryChangeAsANewDrawerSeesIt) {
    test::TestGame game;
    game.load(kGroupedTexts);
    game.step();
    Scene& s = game.scene();
    // Looks the label up anew on each call and keeps no pointer, since rows below destroy and
    // create objects.
    const auto label = [&](const char* name) {
        return s.findPath(std::string("Shop/Panel/") + name)->get<TextLabel>();
    };
    // Captured by reference: the smaller-screen row changes it, and the loop passes the new size
    // to both drawers from then on.
    Vec2 screen{540, 960};
    struct Row {
        const char* change;
        std::function<void()> apply;
        bool moves; // the names group's line changes
    };
    // The rows build on each other, so their order matters. C leaves the group early, which is why
    // switching off A later leaves B alone to set the line; the halved panel and screen stay in
    // force to the end. Moving or inserting a row can change the expected "moves" of those after
    // it.
    const std::vector<Row> rows{
        {"nothing", [] {}, false},
        {"a longer name", [&] { label("A")->text = "Car wash deluxe"; }, true},
        {"the name as it was", [&] { label("A")->text = "Car wash"; }, true},
        {"a longer name on a page not shown", [&] { label("C")->text = "Grocery and more"; }, true},
        {"that text leaves the group", [&] { label("C")->group = ""; }, true},
        {"a smaller font", [&] { label("B")->fontSize = 0.5f; }, true},
        {"the font as it was", [&] { label("B")->fontSize = 1; }, true},
        {"the longest name switched off", [&] { label("A")->enabled = false; }, true},
        {"switched on again", [&] { label("A")->enabled = true; }, true},
        {"the panel scaled down",
         [&] {
             s.findPath("Shop/Panel")->localScale = {0.5f, 0.5f, 1};
         },
         true},
        {"a smaller screen",
         [&] {
             screen = {270, 480};
         },
         true},
        {"the price's text", [&] { label("D")->text = "100000000"; }, false},
        {"the longest name destroyed", [&] { s.destroy(*s.findPath("Shop/Panel/A")); }, true},
        {"a new longer name",
         [&] {
             auto& o = s.create("E", s.findPath("Shop/Panel"));
             auto* t = o.add<TextLabel>();
             t->text = "Grocery and more";
             t->size = {100, 30};
             t->group = "names";
         },
         true},
        {"a narrower box",
         [&] {
             // "Fries" in a box 20 wide needs a smaller line than the longer name in 100, so the
             // box and not the text length now decides. The next row takes B out, and the new
             // object E alone keeps the group present.
             label("B")->size = {20, 30};
         },
         true},
        {"the narrowest moves to another group", [&] { label("B")->group = "prices"; }, true},
    };
    Drawing kept;
    kept.drawer.recordBounds(true);
    kept.build(s, screen);
    ASSERT_NE(kept.drawer.groups().line("names"), nullptr);
    // Copied as a value, because later builds may change the height behind the pointer.
    float before = *kept.drawer.groups().line("names");
    for (const Row& row : rows) {
        row.apply();
        // The step comes after the change and before both builds, so the kept and the new drawer
        // see the same scene.
        game.step();
        kept.build(s, screen);
        Drawing fresh;
        fresh.drawer.recordBounds(true);
        fresh.build(s, screen);
        EXPECT_EQ(drawnNumbers(kept), drawnNumbers(fresh)) << "after " << row.change;
        ASSERT_NE(kept.drawer.groups().line("names"), nullptr) << row.change;
        const float now = *kept.drawer.groups().line("names");
        // Compares with the previous row, not with the start, and checks both directions: a line
        // that should move and does not fails, and so does one that moves without cause.
        EXPECT_EQ(now != before, row.moves) << row.change << ": " << before << " -> " << now;
        before = now;
    }
    // A frame in which nothing changed fits no text again.
    kept.build(s, screen);
    // The last pass of the loop already built this same scene and screen with the kept drawer, and
    // no step came between, so zero fits shows that the stored sizes were reused.
    EXPECT_EQ(kept.drawer.groups().fittedLastUpdate(), 0);
}
