#pragma once
// Turns the scene into a frame's draw list: one pass per camera (its
// viewport, its layers, its clear), then one pass for the screen-space
// canvases. Within a pass objects draw by order (an object with order 0
// takes its parent's), then by creation. Positions come from
// platform/Projection, the same mapping the pointer dispatcher hits with.
#include "platform/Math.h"
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/FrameTexture.h"
#include "render/GroupFit.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace roadside {
class Canvas;
class Scene;
class GameObject;
class Log;
class TextLabel;
} // namespace roadside

namespace roadside::render {

class SceneDrawer {
  public:
    // A sprite's own size, when its Graphic asks for it (size 0), is its
    // atlas size at this many pixels per world unit (canvases: 1 per
    // reference pixel).
    static constexpr float kSpritePixelsPerUnit = 100;
    // Line height of a TextLabel at fontSize 1, as a share of its box height.
    static constexpr float kLineShare = 1.0f;

    SceneDrawer(const FrameTexture& texture, const Font& font) : texture_(texture), font_(font) {}

    void build(const Scene& scene, Vec2 screen, DrawList& out);
    // The scenery beside the game's column in a window wider than it: the
    // first camera's world objects at order kSurroundOrder or below (sky,
    // hills, road, ground), at the column's scale, over the whole width
    // (the column stands `originX` from the left), the world repeated
    // beyond its ends. Nothing of it is recorded or takes the pointer.
    void buildSurround(const Scene& scene, Vec2 column, float originX, float fullWidth, DrawList& out);
    static constexpr int kSurroundOrder = -50;
    // Sprite names drawn as placeholders so far (each was logged once).
    const std::set<std::string>& missing() const { return missing_; }
    void setLog(Log* log) { log_ = log; }
    // The rasterizer's subpixel precision (GL_SUBPIXEL_BITS), which the
    // pieces of split quads follow (see Occlusion.h).
    void setSubpixelBits(int bits) { subpixelBits_ = bits; }

    // Where each object was drawn in the last build (framebuffer pixels,
    // origin bottom left), when recording is on: tests check pixels there.
    struct Drawn {
        std::uint64_t id;
        Rect pixels;
        Rect text;      // the glyphs alone (empty without a text)
        float line = 0; // a text's line height as fitted and drawn, pixels
        Rect lineBox;   // its lines' box at that height (the widest line)
    };
    void recordBounds(bool on) { record_ = on; }
    // Objects not to draw: a name or sprite name starting with any of these;
    // "text:NAME" leaves out only the text of objects named NAME* (tests
    // compare a frame with and without them).
    void skip(std::vector<std::string> prefixes) { skip_ = std::move(prefixes); }
    const std::vector<Drawn>& drawn() const { return drawn_; }
    // The text groups' line heights as the last build fitted them.
    const GroupFit& groups() const { return groups_; }

  private:
    struct Mapping; // local units -> pixels for one object
    struct Item {
        const GameObject* object;
        const Canvas* canvas;
        int order;
    };
    void drawObject(const GameObject& o, const Mapping& m, DrawList& out);
    void drawText(const GameObject& o, const Mapping& m, DrawList& out);
    // A text's lines, widths and the line height (pixels) at which it fits
    // its box; false when it draws nothing.
    struct TextFit {
        std::vector<std::string_view> lines;
        std::vector<float> widths;
        float widest = 0;
        float line = 0;
    };
    bool fitText(const TextLabel& t, const Mapping& m, TextFit& out) const;
    static Mapping posed(const GameObject& o, const Mapping& base);
    // Texts of one group share one line height: the smallest of their fits.
    GroupFit groups_;
    TextFit fit_; // reused: its lists keep their room from frame to frame
    float lastLine_ = 0;
    Rect lastLineBox_;
    const SpriteInfo* lookup(const std::string& name);

    const FrameTexture& texture_;
    const Font& font_;
    Log* log_ = nullptr;
    std::set<std::string> missing_;
    std::vector<Item> sorted_;
    static bool drawsBefore(const Item& a, const Item& b);
    void drawCanvases(std::vector<Item>& onCanvas, Vec2 screen, DrawList& out);
    bool record_ = false;
    int subpixelBits_ = 4;
    std::vector<std::string> skip_;
    bool skipped(const GameObject& o, bool textOnly) const;
    std::vector<Drawn> drawn_;
};

// An object's draw order: its own, or its parent's when its own is 0.
int effectiveOrder(const GameObject& o);

} // namespace roadside::render
