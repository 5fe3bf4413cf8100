#pragma once
// --screenshot FILE and --layout FILE: the frame just drawn as a PNG, and
// where each object was drawn in it.
#include <cstdint>
#include <string>
#include <vector>

namespace roadside {
class Scene;
namespace render {
class SceneDrawer;
}
} // namespace roadside

namespace roadside::desktop {

struct DesktopGame;

// The window's pixels, read back right after a frame is drawn.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
Picture readPicture(DesktopGame& game);

// Writes the PNG, then the layout when `layoutPath` is not empty. Returns ""
// or what went wrong.
std::string writeScreenshot(DesktopGame& game, const Picture& picture, const std::string& pngPath,
                            const std::string& layoutPath);

// Where each object was drawn, in PNG pixels (origin top left), with the
// text of its label and its sprite: render tests look for pixels there.
std::string writeLayout(const std::string& path, const Scene& scene, const render::SceneDrawer& drawer,
                        int originX, int height);

} // namespace roadside::desktop
