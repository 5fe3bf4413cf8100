#pragma once
// Overdraw cut for fill-bound GPUs (software GL above all): quads that later
// opaque quads hide are shrunk or dropped, so the frame shows the same
// pixels while each screen pixel is shaded fewer times.
#include "render/DrawList.h"

namespace roadside::render {

// Every quad that the solid parts of quads drawn after it (opaque sprites
// whole, others their solid area; in any later pass, within that pass's
// scissor) cover across its whole width or height is trimmed to
// what stays in sight, or collapsed to a point when nothing does. Covers
// count one pixel in from their edges, so rounding at the edges never shows
// what was cut. A cover that lies within a quad and hides enough of it
// splits it into the pieces around the cover, in its place in the list.
// Split pieces take the whole quad's corners as the rasterizer places them,
// on its grid of 2^subpixelBits steps a pixel (what GL_SUBPIXEL_BITS says;
// GLES 2 asks at least 4), so they sample the texture as the whole quad
// would. Returns the number of quads hidden altogether.
std::size_t hideCovered(DrawList& list, int subpixelBits = 4);

} // namespace roadside::render
