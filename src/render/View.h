#pragma once
// What a front end needs to show the scene: the font, the frame texture,
// the drawer and the GL back end, set up in two steps (assets without GL,
// then GL once a context is current).
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/FrameTexture.h"
#include "render/Renderer.h"
#include "render/SceneDrawer.h"

#include <string>

namespace roadside {
class Log;
class Scene;
} // namespace roadside

namespace roadside::render {

class View {
  public:
    View() : drawer_(texture_, font_) {}

    // Bakes the font and loads the atlas. A missing or broken atlas is
    // written to the log and the game still runs (sprites show as
    // placeholders); a font that cannot load is an error.
    std::string loadAssets(const std::string& fontPath, const std::string& atlasDir, Log& log);
    // The same with the atlas pixels held by the front end: a width x height
    // image of the index in atlasDir scaled by `scale`; initGl's `external`
    // then uploads them.
    std::string loadAssets(const std::string& fontPath, const std::string& atlasDir, int width, int height,
                           float scale, Log& log);
    std::string initGl(const Renderer::ExternalUpload& external = {});
    // Swaps in an atlas image of another scale (the page's sharper one,
    // made after the first frame); on an error the old one stays.
    std::string replaceAtlas(const std::string& atlasDir, int width, int height, float scale,
                             const Renderer::ExternalUpload& external);
    // Makes every GL object again in the context current now, after the
    // one they lived in was lost: the shaders, the buffers and the texture,
    // its atlas read again from atlasDir (the file atlas), or the front
    // end's image of width x height at `scale` (uploaded by `external`),
    // and the glyphs baked into it again. Draws as before once it returns "".
    std::string remakeGl(const std::string& atlasDir);
    std::string remakeGl(const std::string& atlasDir, int width, int height, float scale,
                         const Renderer::ExternalUpload& external);
    // Draws the scene into the columns originX .. originX + width of the
    // framebuffer (width -1: all of it).
    void frame(const Scene& scene, int framebufferWidth, int framebufferHeight, int originX = 0,
               int width = -1);

    const DrawList& drawList() const { return list_; }
    // The sides' scenery of the last frame in a window wider than the column.
    const DrawList& surroundList() const { return surround_; }
    const Renderer& renderer() const { return renderer_; }
    // For a front end that sets up GL in its own steps instead of initGl.
    Renderer& renderer() { return renderer_; }
    FrameTexture& texture() { return texture_; }
    const SceneDrawer& drawer() const { return drawer_; }
    SceneDrawer& drawer() { return drawer_; }

  private:
    std::string finishLoading(const std::string& atlasError, Log& log);
    std::string remakeWith(FrameTexture& next, const Renderer::ExternalUpload& external);

    Font font_;
    FrameTexture texture_;
    SceneDrawer drawer_;
    Renderer renderer_;
    DrawList list_;
    DrawList surround_;
};

} // namespace roadside::render
