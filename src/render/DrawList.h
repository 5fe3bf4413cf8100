#pragma once
// The geometry of one frame, independent of the graphics API: quads in
// framebuffer pixels (origin bottom left) grouped into passes. A pass is one
// viewport rectangle (scissored) with an optional clear; every quad samples
// the one frame texture, so each pass is one draw call.
#include "platform/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace roadside::render {

struct Vertex {
    float x, y;
    float u, v;
    std::uint32_t rgba; // r in the lowest byte
};

// A rectangle of the frame texture in normalized coordinates; v grows down
// the image (row 0 at the top).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// An axis-aligned box in framebuffer pixels.
struct Box {
    float lx = 0, ly = 0, hx = 0, hy = 0;
    bool empty() const { return lx >= hx || ly >= hy; }
    friend bool operator==(const Box&, const Box&) = default;
};

// A part of a sprite drawn on its own (render/SpriteParts.h): the texture
// coordinates it spans (it may reach past the sprite's, which it is cut to)
// and its solid area, where it has one.
struct UvPart {
    UvRect area;
    std::optional<UvRect> solid;
};

struct Pass {
    Rect scissor;
    std::optional<Color> clear;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

class DrawList {
  public:
    // Quads per draw call: 16-bit indices address at most 65536 vertices.
    static constexpr std::size_t kMaxQuadsPerCall = 16384;

    void reset();
    void beginPass(Rect scissor, std::optional<Color> clear);
    // An axis-aligned quad from (x0, y0) to (x1, y1); the uv rectangle's top
    // edge (v0) goes to y1. Either pair may be reversed to mirror.
    // `opaque`: every pixel the quad covers ends up fully opaque (an opaque
    // sprite at full alpha), so what lies under it need not be drawn.
    // `solid`: the part of `uv` where the picture is opaque (a sprite's
    // solid area); with a tint of full alpha, the pixels it maps to hide
    // what lies under them.
    void quad(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint, bool opaque = false,
              const UvRect* solid = nullptr);

    // The same quad drawn as its parts: each the whole quad's piece over the
    // part's texture coordinates, its corners taken where a rasterizer of
    // 2^subpixelBits steps a pixel puts the whole quad's, so the pieces
    // sample the texture as the whole quad would. Parts must not overlap;
    // what lies outside them must draw nothing.
    void quadParts(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint,
                   const std::vector<UvPart>& parts, int subpixelBits);

    // A quad as it stands (four vertices as quadVertices gives them), with
    // its opaque flag and solid box.
    void append(const Vertex* v, bool opaque, const Box& solid);
    // Room for this many quads, so a list built anew grows once.
    void reserve(std::size_t quads);

    // The four vertices of quad q: (x0,y0) (x1,y0) (x1,y1) (x0,y1).
    Vertex* quadVertices(std::size_t q) { return &vertices_[q * 4]; }
    const Vertex* quadVertices(std::size_t q) const { return &vertices_[q * 4]; }
    bool opaque(std::size_t q) const { return opaque_[q] != 0; }
    // The pixels quad q leaves fully opaque as it was added (the whole quad
    // when opaque, its solid area's, or empty); later trims of the quad do
    // not change it.
    const Box& solid(std::size_t q) const { return solid_[q]; }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Pass>& passes() const { return passes_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // Draw calls the GL back end issues for this list: one per non-empty
    // pass, more only when a pass exceeds kMaxQuadsPerCall.
    int drawCalls() const;

  private:
    std::vector<Vertex> vertices_;
    std::vector<Pass> passes_;
    std::vector<std::uint8_t> opaque_; // per quad
    std::vector<Box> solid_;           // per quad
};

std::uint32_t packColor(Color c);

// The whole pixels a pass's scissor lets through, as the GL back end sets
// it (x, y, w, h), for a framebuffer of fbw x fbh.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect scissorPixels(const Rect& scissor, int fbw, int fbh);

// Moves a quad's corners to where a rasterizer with 2^subpixelBits steps a
// pixel puts them (texture coordinates stay: it keeps them at the moved
// corners too).
void snapToGrid(Vertex* v, int subpixelBits);

// The box quad q's vertices span now.
Box quadBounds(const Vertex* v);
// The quad's part inside `box` (within its bounds), with texture
// coordinates carried along; false when nothing is left.
bool clipQuad(const Vertex* v, const Box& box, Vertex out[4]);

} // namespace roadside::render
