#pragma once
// The parts a sprite draws as: rectangles of its raster that do not overlap
// and together hold every texel within `reach` of one that is not clear, so
// what lies outside them draws nothing (linear sampling there reads only
// clear texels). Each part has its own largest solid rectangle. Sprites with
// wide clear margins (hills, buildings) then shade only their outline's
// neighbourhood, and sprites whose solid area no one rectangle holds
// (rounded panels) hide more of what lies under them. Plain C++17, no other
// project headers but SolidArea.h: the host atlas packer compiles it too.
#include "render/SolidArea.h"

#include <cstdint>
#include <vector>

namespace roadside::render {

struct SpritePart {
    TexelRect area;  // texels of the sprite
    TexelRect solid; // texels of alpha 255 inside `area` (may be empty)
};

struct PartRules {
    // Texels around each texel that is not clear which drawing must still
    // cover: the reach of linear sampling, plus what texture encodings that
    // work on blocks smear, plus what rasterizing at another scale moves.
    int reach = 5;
    // Texels a part must save (clear texels not drawn, or solid texels
    // that can hide what lies under them) to be worth a quad of its own.
    long long partCost = 48 * 48;
    int maxParts = 8;
};

// The parts of a w x h RGBA raster (alpha in every fourth byte, top row
// first), or nothing when drawing the whole box as one quad is as good.
std::vector<SpritePart> spriteParts(const std::uint8_t* rgba, int w, int h, const PartRules& rules = {});

} // namespace roadside::render
