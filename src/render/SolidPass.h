#pragma once
// The depth pre-pass of a frame: the solid parts of a draw list's quads as
// quads of their own, with a depth for every vertex. Drawn into the depth
// buffer alone before the list, they let the depth test turn away, before
// shading, every pixel of a quad that a later quad's solid part covers,
// while every colour still comes from the list's own quads.
#include "render/DrawList.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace roadside::render {

struct SolidPass {
    // The solid parts, pass by pass, each pass's front (last quad) first so
    // the depth test spares hidden parts too. Clipped to their quads as
    // they are now (after trims).
    std::vector<Vertex> vertices;
    // Depth (clip space) of each vertex: the list's, then the parts'. Quad q
    // of n sits at 1 - 2 (q + 1) / (n + 1), later quads nearer; its solid
    // part half a step behind it, in front of every quad before it.
    std::vector<float> depths;
    // Per pass of the list: its first part and how many.
    std::vector<std::pair<std::size_t, std::size_t>> runs;

    void build(const DrawList& list);
};

} // namespace roadside::render
