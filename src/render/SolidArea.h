#pragma once
// The fully opaque part of a sprite: the largest rectangle of its raster
// whose texels all have alpha 255 (found at build time), and the texel span
// inside such a rectangle where linear filtering reads nothing else, at the
// scale the atlas is rasterized at. Drawing uses it to skip what the
// sprite hides. Plain C++17, no other project headers: the host atlas
// packer compiles it too.
#include <cstdint>

namespace roadside::render {

struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The largest (by area) axis-aligned rectangle of texels with alpha 255 in
// RGBA rows of width x height, top row first; empty when there is none.
TexelRect largestSolidRect(const std::uint8_t* rgba, int width, int height);
// The same within `within` of an image `stride` texels wide (the result in the
// image's texels).
TexelRect largestSolidRect(const std::uint8_t* rgba, int stride, const TexelRect& within);

// [a, b) is solid in source units; the atlas holds it at `scale` texels a
// unit. Sets [lo, hi] to the texel coordinates (texel i's centre at i + 0.5)
// where a bilinear sample reads only texels wholly inside, with one texel
// more to spare for rasterizers that smear edges; false when none is left.
bool solidSpan(float a, float b, float scale, float& lo, float& hi);

} // namespace roadside::render
