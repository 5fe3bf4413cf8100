/*
 * Turns a scene into a DrawList: build sorts live objects into world and canvas items, draws the
 * world once for each camera and the canvases on top, then has hideCovered trim what later quads
 * hide. Both kinds pass through drawObject, which works in pixels through a Mapping, so it needs
 * no knowledge of cameras or canvases. Text sizes are settled for whole groups before anything is
 * drawn, because a label may have to shrink to its group's line. buildSurround makes a separate
 * list that repeats the background beside the main column. The fit, the sorted items and the last
 * line's box are members reused from object to object, so calls must not overlap.
 */
#include "render/SceneDrawer.h"

#include "render/Occlusion.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace roadside::render {

namespace {
// Tint for a sprite name that is not found, laid over the white texel so the gap shows on screen.
constexpr Color kMissing{1, 0, 1, 1};

// Disabled components count here too; drawObject checks their enabled flags later.
bool drawable(const GameObject& o) {
    return o.get<Graphic>() || o.get<TextLabel>();
}

bool liveObject(const GameObject& o) {
    return !o.destroyed() && o.activeInHierarchy();
}
} // namespace

// The nearest order other than 0 wins, from the object upwards: 0 under a parent with 5 under a
// grandparent with 2 gives 5. A child therefore cannot use 0 to leave its parent's order.
int effectiveOrder(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->order != 0) return p->order;
    return 0;
}

// How one object's local units land on the screen. A spriteUnit of exactly 1 also marks a canvas
// object, which drawObject uses to choose natural sizes, so kSpritePixelsPerUnit must not be 1.
struct SceneDrawer::Mapping {
    Vec2 origin;      // pixel of the object's position
    Vec2 scale;       // pixels per local unit
    float spriteUnit; // local units of one atlas pixel
    Rect clip;        // the pass's pixels, for culling
};

namespace {
bool culled(const Rect& clip, float x0, float y0, float x1, float y1, Color c) {
    if (c.a <= 0) return true;
    // Negative scales hand the corners over swapped, so they are put in order first. A quad that
    // just touches the clip's edge is kept.
    float lx = std::min(x0, x1), hx = std::max(x0, x1), ly = std::min(y0, y1), hy = std::max(y0, y1);
    return hx < clip.x || lx > clip.x + clip.w || hy < clip.y || ly > clip.y + clip.h;
}

// Parts pay where a sprite covers many pixels; far smaller than its atlas
// size, a cut moves its texture by more than a level at its sharp edges
// (and saves a few pixels), so it draws whole. An opaque sprite draws whole
// too: all of it hides what lies under it.
bool drawsInParts(const SpriteInfo& s, float w, float h) {
    constexpr float kLeast = 64 * 64, kSmallest = 0.5f;
    // Mirrored sprites have negative sizes. A 200x200 sprite drawn at 100x100 qualifies; at 90x90
    // its area still suffices, but it is under half its atlas size and draws whole.
    w = std::abs(w), h = std::abs(h);
    return !s.parts.empty() && !s.opaque && w * h >= kLeast && w >= kSmallest * s.width &&
           h >= kSmallest * s.height;
}

void emit(DrawList& out, const Rect& clip, float x0, float y0, float x1, float y1, const UvRect& uv, Color c,
          bool opaque = false, const UvRect* solid = nullptr) {
    if (!culled(clip, x0, y0, x1, y1, c)) out.quad(x0, y0, x1, y1, uv, c, opaque, solid);
}
} // namespace

const SpriteInfo* SceneDrawer::lookup(const std::string& name) {
    if (const SpriteInfo* s = texture_.sprite(name)) return s;
    // insert reports true just for a new name, so a sprite missing in frame after frame does not
    // fill the log.
    if (missing_.insert(name).second && log_) log_->write("missing sprite: " + name);
    return nullptr;
}

void SceneDrawer::build(const Scene& scene, Vec2 screen, DrawList& out) {
    out.reset();
    drawn_.clear();
    // Split the drawable objects into world and canvas objects once, with
    // their draw order worked out once per frame.
    std::vector<Item> world;
    std::vector<Item> onCanvas;
    for (auto& up : scene.objects()) {
        const GameObject& o = *up;
        if (!liveObject(o) || !drawable(o)) continue;
        const Canvas* cv = projection::canvasOf(o);
        // Objects on a disabled canvas are dropped here; they must not fall through to the world
        // items.
        if (cv && !cv->enabled) continue;
        (cv ? onCanvas : world).push_back({&o, cv, effectiveOrder(o)});
    }

    const auto cams = projection::cameras(scene);
    // Runs before any drawing, since the first label of a group already needs the size that its
    // other labels allow. Fitting uses only the scale, so origin and clip stay empty; -1 reports a
    // label with nothing to fit.
    groups_.update(scene, screen, cams, [this](const TextLabel& t, Vec2 scale) {
        const Mapping m{{}, scale, 1.0f, {}};
        return fitText(t, m, fit_) ? fit_.line : -1.0f;
    });

    for (const Camera* cam : cams) {
        Rect vp = projection::viewportPixels(*cam, screen);
        // A camera that does not clear draws over what the cameras before it left.
        out.beginPass(vp, cam->clear ? std::optional<Color>(cam->background) : std::nullopt);
        sorted_.clear();
        for (const Item& it : world)
            if (cam->showsLayer(it.object->layer)) sorted_.push_back(it);
        std::sort(sorted_.begin(), sorted_.end(), drawsBefore);
        float ppu = projection::pixelsPerUnit(*cam, screen);
        for (const Item& it : sorted_) {
            const GameObject* o = it.object;
            Vec3 ws = o->worldScale();
            // Object scale times pixels per unit: scale 2 at 50 pixels a unit makes a local unit
            // 100 pixels.
            Mapping m{projection::worldToScreen(*cam, screen, o->worldPosition()),
                      {ws.x * ppu, ws.y * ppu},
                      1.0f / kSpritePixelsPerUnit,
                      vp};
            drawObject(*o, m, out);
        }
    }

    // Comes after all cameras, so canvases lie over the world.
    if (!onCanvas.empty()) drawCanvases(onCanvas, screen, out);
    // Has to come last: a quad is hidden by quads later in the list, so all of them must be there.
    // The boxes in drawn_ were taken before this and keep their untrimmed size.
    hideCovered(out, subpixelBits_);
}

SceneDrawer::Mapping SceneDrawer::posed(const GameObject& o, const Mapping& base) {
    Animator::Pose pose;
    if (auto* a = o.get<Animator>(); a && a->enabled) pose = a->pose();
    Mapping m = base;
    // The offset uses the scale from before the pose, so a pose that grows the object does not
    // push it further. At 50 pixels a unit, offset 0.2 with pose scale 2 moves it 10 pixels and
    // makes a unit 100.
    m.origin = m.origin + Vec2{pose.offset.x * m.scale.x, pose.offset.y * m.scale.y};
    m.scale = {m.scale.x * pose.scale.x, m.scale.y * pose.scale.y};
    return m;
}

void SceneDrawer::buildSurround(const Scene& scene, Vec2 column, float originX, float fullWidth,
                                DrawList& out) {
    out.reset();
    const Camera* cam = nullptr;
    // Takes the first camera that clears, as its background fills the surround. Without one the
    // list stays empty.
    for (const Camera* c : projection::cameras(scene))
        if (!cam && c->clear) cam = c;
    if (!cam) return;
    const Rect full{0, 0, fullWidth, column.y};
    out.beginPass(full, cam->background);
    sorted_.clear();
    float lowX = 0, highX = 0;
    for (auto& up : scene.objects()) {
        const GameObject& o = *up;
        if (!liveObject(o) || !o.get<Graphic>() || projection::canvasOf(o) || !cam->showsLayer(o.layer))
            continue;
        const int order = effectiveOrder(o);
        // Leaves out whatever draws above the background layers, by inherited order.
        if (order > kSurroundOrder) continue;
        const Graphic& g = *o.get<Graphic>();
        const float half = std::abs(g.size.x * o.worldScale().x) * 0.5f;
        const float x = o.worldPosition().x;
        // The first object sets the range; starting from 0 would stretch it to the origin even
        // when all objects lie to one side.
        if (sorted_.empty()) lowX = x - half, highX = x + half;
        lowX = std::min(lowX, x - half), highX = std::max(highX, x + half);
        sorted_.push_back({&o, nullptr, order});
    }
    std::sort(sorted_.begin(), sorted_.end(), drawsBefore);
    const float ppu = projection::pixelsPerUnit(*cam, column);
    // The background's full width, and so the distance between copies: from -5 to 5 it is 10, and
    // the copies span -15 to -5 and 5 to 15, edge to edge.
    const float period = highX - lowX;
    const bool recording = record_;
    // The copies are not objects of the scene, so they must not add boxes to drawn_; the setting
    // is put back at the end.
    record_ = false;
    for (float shift : {-period, 0.0f, period}) {
        // With no width to step by, the shifted copies would fall on the middle one, so that one
        // draws alone.
        if (period <= 0 && shift != 0) continue;
        for (const Item& it : sorted_) {
            const GameObject* o = it.object;
            Vec3 wp = o->worldPosition();
            wp.x += shift;
            const Vec3 ws = o->worldScale();
            // Projected as in the column, then moved by originX pixels, so that the middle copy
            // lines up with the column's own picture.
            Mapping m{projection::worldToScreen(*cam, column, wp) + Vec2{originX, 0},
                      {ws.x * ppu, ws.y * ppu},
                      1.0f / kSpritePixelsPerUnit,
                      full};
            drawObject(*o, m, out);
        }
    }
    record_ = recording;
}

bool SceneDrawer::drawsBefore(const Item& a, const Item& b) {
    // The id settles ties. std::sort keeps no order among equals, so without it overlapping
    // objects could swap from frame to frame.
    return a.order != b.order ? a.order < b.order : a.object->id() < b.object->id();
}

void SceneDrawer::drawCanvases(std::vector<Item>& onCanvas, Vec2 screen, DrawList& out) {
    // No clear colour, so the world stays visible behind the canvases.
    out.beginPass({0, 0, screen.x, screen.y}, std::nullopt);
    std::sort(onCanvas.begin(), onCanvas.end(), [&](const Item& a, const Item& b) {
        if (a.canvas != b.canvas) {
            if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
            // Canvases with the same sortOrder are told apart by id, which keeps the objects of
            // each together instead of mixing them by their own order.
            return a.canvas->gameObject().id() < b.canvas->gameObject().id();
        }
        return drawsBefore(a, b);
    });
    for (const Item& it : onCanvas) {
        const GameObject* o = it.object;
        auto pl = projection::canvasPlacement(*o, *it.canvas, screen);
        Mapping m{pl.position, pl.scale, 1.0f, {0, 0, screen.x, screen.y}};
        drawObject(*o, m, out);
    }
}

// Entries in skip_ are prefixes. A plain one matches the object's name or its graphic's sprite and
// drops the whole object; one that starts with "text:" matches the name alone and drops just the
// text. Each call looks at one kind, chosen by textOnly, and drawObject asks for both in turn.
bool SceneDrawer::skipped(const GameObject& o, bool textOnly) const {
    auto* g = o.get<Graphic>();
    for (const std::string& p : skip_) {
        bool text = p.rfind("text:", 0) == 0;
        if (text != textOnly) continue;
        std::string_view name = text ? std::string_view(p).substr(5) : std::string_view(p);
        if (o.name().rfind(name, 0) == 0 || (!text && g && g->sprite.rfind(name, 0) == 0)) return true;
    }
    return false;
}

void SceneDrawer::drawObject(const GameObject& o, const Mapping& base, DrawList& out) {
    if (!skip_.empty() && skipped(o, false)) return;
    // Marks where this object's vertices begin, so that its box can be measured from the list
    // afterwards.
    std::size_t firstVertex = out.vertices().size();
    std::optional<Rect> graphic; // the sprite's box when drawn as parts
    Animator::Pose pose;
    if (auto* a = o.get<Animator>(); a && a->enabled) pose = a->pose();
    const Mapping m = posed(o, base);

    if (auto* g = o.get<Graphic>(); g && g->enabled) {
        // An enabled animator's sprite goes before the graphic's own.
        const std::string& name = pose.sprite.empty() ? g->sprite : pose.sprite;
        const SpriteInfo* s = nullptr;
        bool show = true;
        UvRect uv = texture_.white();
        Color tint = g->color;
        if (name.empty()) {
            // An Image without a sprite is a plain panel; a world sprite
            // without one shows nothing.
            show = o.get<Image>() == g;
        } else if ((s = lookup(name))) {
            uv = s->uv;
        } else {
            // Keeps the graphic's own alpha, so a faded object with a missing sprite stays faded.
            tint = {kMissing.r, kMissing.g, kMissing.b, g->color.a};
        }
        if (show) {
            Vec2 size = g->size;
            // A zero in either direction replaces both, not just the missing one. Without a known
            // sprite that means 100x100 pixels on a canvas and one unit square in the world.
            if (size.x == 0 || size.y == 0) {
                // World: the sprite's natural size in units; canvas: its pixels.
                Vec2 natural = m.spriteUnit == 1 ? Vec2{s ? s->width : 100, s ? s->height : 100}
                                                 : (s ? s->units : Vec2{1, 1});
                size = natural;
            }
            // The pivot is a share of the size: origin 100, pivot 0.5, size 2 and 50 pixels a unit
            // give 50 to 150.
            float x0 = m.origin.x - g->pivot.x * size.x * m.scale.x;
            float y0 = m.origin.y - g->pivot.y * size.y * m.scale.y;
            float x1 = x0 + size.x * m.scale.x, y1 = y0 + size.y * m.scale.y;
            // Mirrors the texture only; the box stays where it is, whatever the pivot.
            if (g->flipX) std::swap(uv.u0, uv.u1);
            if (s && drawsInParts(*s, x1 - x0, y1 - y0)) {
                // Only what the parts hold draws; the object still counts
                // as its whole box where it was drawn.
                if (!culled(m.clip, x0, y0, x1, y1, tint)) {
                    out.quadParts(x0, y0, x1, y1, uv, tint, s->parts, subpixelBits_);
                    graphic = Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
                }
            } else {
                emit(out, m.clip, x0, y0, x1, y1, uv, tint, s && s->opaque,
                     s && s->solid ? &*s->solid : nullptr);
            }
        }
    }
    std::size_t firstGlyph = out.vertices().size();
    // Reset first, because drawText can return early and would leave the previous label's numbers
    // to be recorded for this object.
    lastLine_ = 0;
    lastLineBox_ = {};
    if (auto* t = o.get<TextLabel>(); t && t->enabled && (skip_.empty() || !skipped(o, true)))
        drawText(o, m, out);
    // An object drawn in parts is recorded by its box even if the parts added no vertices.
    if (record_ && (out.vertices().size() > firstVertex || graphic)) {
        const auto& v = out.vertices();
        // The box round all vertices from a given index to the end of the list. For the whole
        // object it starts from the parts' full box, if there is one, and grows to take in the
        // text.
        auto bounds = [&](std::size_t from) {
            const bool whole = from == firstVertex && graphic;
            if (from >= v.size() && !whole) return Rect{};
            float lx = whole ? graphic->x : v[from].x, hx = whole ? graphic->x + graphic->w : lx;
            float ly = whole ? graphic->y : v[from].y, hy = whole ? graphic->y + graphic->h : ly;
            for (std::size_t i = from; i < v.size(); ++i) {
                lx = std::min(lx, v[i].x), hx = std::max(hx, v[i].x);
                ly = std::min(ly, v[i].y), hy = std::max(hy, v[i].y);
            }
            return Rect{lx, ly, hx - lx, hy - ly};
        };
        drawn_.push_back({o.id(), bounds(firstVertex), bounds(firstGlyph), lastLine_, lastLineBox_});
    }
}

bool SceneDrawer::fitText(const TextLabel& t, const Mapping& m, TextFit& out) const {
    // Returns before out is touched, so on false it may still hold an earlier label's fit.
    if (t.text.empty() || t.fontSize <= 0 || !font_.loaded()) return false;
    float boxW = std::abs(t.size.x * m.scale.x), boxH = std::abs(t.size.y * m.scale.y);
    // The font size is relative to the box's height, not in pixels; a line under one pixel is not
    // drawn at all.
    float lineH = t.fontSize * kLineShare * boxH;
    if (lineH < 1) return false;

    out.lines.clear();
    out.widths.clear();
    out.widest = 0;
    std::string_view rest = t.text;
    for (;;) {
        std::size_t nl = rest.find('\n');
        // The lines are views into t.text and last only as long as that string is unchanged. A
        // newline at the end adds an empty line, which counts towards the height.
        out.lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    for (auto line : out.lines) {
        // Widths are measured for a line height of 1, so they scale with any size chosen later.
        out.widths.push_back(font_.measure(line));
        out.widest = std::max(out.widest, out.widths.back());
    }
    // Shrink to fit the box: text never spills out of its button.
    float n = static_cast<float>(out.lines.size());
    float fit = 1;
    // A text that has to shrink keeps a small margin inside its box.
    if (out.widest * lineH > boxW && out.widest > 0) fit = std::min(fit, 0.94f * boxW / (out.widest * lineH));
    // A font size above 1 asks for more than the box's height and may have it: 1.5 allows one and
    // a half boxes. The smaller of both fits wins.
    if (n * lineH > boxH * std::max(1.0f, t.fontSize))
        fit = std::min(fit, boxH * std::max(1.0f, t.fontSize) / (n * lineH));
    out.line = lineH * fit;
    return true;
}

void SceneDrawer::drawText(const GameObject& o, const Mapping& m, DrawList& out) {
    const TextLabel& t = *o.get<TextLabel>();
    TextFit& fit = fit_;
    if (!fitText(t, m, fit)) return;
    float lineH = fit.line;
    if (!t.group.empty())
        if (const float* group = groups_.line(t.group)) lineH = std::min(lineH, *group);

    const float boxW = std::abs(t.size.x * m.scale.x);
    const float n = static_cast<float>(fit.lines.size());
    const Vec2 centre = m.origin + Vec2{t.offset.x * m.scale.x, t.offset.y * m.scale.y};
    // Pixels run upwards here, so the first line is at the top and later ones subtract. Two lines
    // of 20 round 100 reach from 120 down to 80.
    float top = centre.y + n * lineH * 0.5f;
    float left = centre.x - boxW * 0.5f, right = centre.x + boxW * 0.5f;
    const float widest = fit.widest * lineH;
    const float boxX = t.align == "left"    ? left
                       : t.align == "right" ? right - widest
                                            : centre.x - widest * 0.5f;
    lastLine_ = lineH;
    lastLineBox_ = {boxX, top - n * lineH, widest, n * lineH};
    auto lines = [&](Vec2 shift, Color c) {
        for (std::size_t i = 0; i < fit.lines.size(); ++i) {
            float w = fit.widths[i] * lineH;
            // Each line is aligned by its own width, while the recorded box above uses the widest.
            float x = (t.align == "left"    ? left
                       : t.align == "right" ? right - w
                                            : centre.x - w * 0.5f) +
                      shift.x;
            // The ascent is a share of the line height and leads from the line's top edge down to
            // its baseline.
            float baseline = top - static_cast<float>(i) * lineH - font_.ascent() * lineH + shift.y;
            font_.forEachGlyph(fit.lines[i], lineH, [&](const Font::Glyph& g, float pen) {
                if (g.sx1 <= g.sx0) return; // space
                float gx = x + pen * lineH;
                emit(out, m.clip, gx + g.x0 * lineH, baseline + g.y0 * lineH, gx + g.x1 * lineH,
                     baseline + g.y1 * lineH, texture_.glyph(g), c);
            });
        }
    };
    // Drawn before the text so that it lies beneath. The shift follows the line height: at 50
    // pixels it is 2 right and 4 down.
    if (t.shadow.a > 0) lines({0.04f * lineH, -0.08f * lineH}, t.shadow);
    lines({0, 0}, t.color);
}

} // namespace roadside::render
