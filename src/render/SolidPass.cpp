/*
 * Gives a list's quads depths that fall in draw order, then gathers their solid parts, last quad
 * first within each pass, with one run per pass, even an empty one.
 */
#include "render/SolidPass.h"

namespace roadside::render {

void SolidPass::build(const DrawList& list) {
    const std::size_t n = list.quadCount();
    const float step = 2.0f / static_cast<float>(n + 1);
    auto depthOf = [step](std::size_t q) { return 1.0f - step * static_cast<float>(q + 1); };
    depths.clear();
    for (std::size_t q = 0; q < n; ++q)
        depths.insert(depths.end(), 4, depthOf(q));
    vertices.clear();
    runs.clear();
    for (const Pass& p : list.passes()) {
        std::size_t from = vertices.size() / 4;
        for (std::size_t q = p.firstQuad + p.quadCount; q-- > p.firstQuad;) {
            Vertex part[4];
            if (list.solid(q).empty() || !clipQuad(list.quadVertices(q), list.solid(q), part)) continue;
            vertices.insert(vertices.end(), part, part + 4);
            // Half a step behind its own quad, yet in front of the one before: with 3 quads the
            // step is 0.5, and quad 1 at 0 has its part at 0.25.
            depths.insert(depths.end(), 4, depthOf(q) + step * 0.5f);
        }
        runs.push_back({from, vertices.size() / 4 - from});
    }
}

} // namespace roadside::render
