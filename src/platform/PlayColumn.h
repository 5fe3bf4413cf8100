#pragma once
// The game is a portrait game: a window wider than 9:16 (a landscape
// monitor, a tablet held sideways) plays it in a centred column as tall as
// the window and kMaxAspect of its height wide; the game's screen is that
// column, and the world's scenery fills the sides.
namespace roadside {

struct PlayColumn {
    int x = 0;     // pixels from the window's left edge
    int width = 0; // pixels
};

inline constexpr float kMaxAspect = 9.0f / 16.0f;

constexpr PlayColumn playColumn(int width, int height) {
    if (height <= 0 || static_cast<float>(width) <= kMaxAspect * static_cast<float>(height))
        return {0, width};
    const int w = static_cast<int>(kMaxAspect * static_cast<float>(height));
    return {(width - w) / 2, w};
}

} // namespace roadside
