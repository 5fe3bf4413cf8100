#pragma once
// How many times a frame shades its screen: the pixels its quads cover, each
// within its pass's scissor and the screen, summed over passes and divided
// by the screen's pixels. 1 is every pixel once; what is drawn over again
// counts again. Software GL pays for a frame about in proportion.
#include "render/DrawList.h"

namespace roadside::render {

double coverage(const DrawList& list, int width, int height);

} // namespace roadside::render
