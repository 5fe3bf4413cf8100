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
// Returns the number of quads hidden altogether.
std::size_t hideCovered(DrawList& list);

} // namespace roadside::render
