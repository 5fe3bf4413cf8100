#pragma once
// The GLES2-level back end: one shader, one texture, one vertex buffer.
// Each pass of a DrawList is a scissored viewport, an optional clear and one
// draw call (more only past DrawList::kMaxQuadsPerCall quads). Needs a
// current GL context for every call.
#include "render/DrawList.h"
#include "render/FrameTexture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace roadside::render {

class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Uploads a piece whose pixels the front end holds, into the bound
    // texture at the piece's place (the web page's rasterized atlas).
    using ExternalUpload = std::function<void(const FrameTexture::Piece&)>;
    // Compiles the shaders and uploads the texture; returns "" or what failed.
    std::string init(const FrameTexture& texture, const ExternalUpload& external = {});
    // The two halves of init, for two contexts that share their objects:
    // the texture uploads in one while the program builds in the other.
    // initTexture again replaces the texture (the web page's sharper atlas).
    std::string initProgram();
    std::string initTexture(const FrameTexture& texture, const ExternalUpload& external = {});
    // The context this renderer's objects lived in is gone (a lost WebGL
    // context, a GPU reset): their names are dropped without deleting
    // them, so init can make everything again in the context that is
    // current now.
    void forgetContext();
    // Waits until the GPU has done every call so far (before another
    // context uses what this one made).
    void finish() const;
    // The texture's GL name, and a texture made elsewhere to draw with
    // instead (this renderer's context then owns it).
    unsigned textureName() const { return texture_; }
    void useTexture(unsigned name);
    // Draws one quad into the current framebuffer with a small stand-in
    // texture sampled as `texture` will be, so a driver that compiles its
    // shader variants at the first draw (Mesa's llvmpipe) does it now, not
    // in the first frame. Needs initProgram, not initTexture.
    void warmUp(const FrameTexture& texture);
    // Draws into the framebuffer's columns from originX, width wide (the
    // list's pixels are relative to that area); the rest is cleared dark,
    // unless `keep` leaves what an earlier draw put there (the surround).
    void draw(const DrawList& list, int framebufferWidth, int framebufferHeight, int originX = 0,
              int width = -1, bool keep = false);
    // The framebuffer as RGBA rows, top row first (ready for a PNG).
    std::vector<std::uint8_t> readPixels(int width, int height) const;

    int lastDrawCalls() const { return lastDrawCalls_; }
    // GL_SUBPIXEL_BITS of the context initProgram ran in (4 until then).
    int subpixelBits() const { return subpixelBits_; }

  private:
    void drawWith(unsigned texture, const DrawList& list, int framebufferWidth, int framebufferHeight,
                  int originX, int width, bool keep = false);

    unsigned program_ = 0, texture_ = 0, vbo_ = 0, ibo_ = 0;
    int uScreen_ = -1, uTexture_ = -1, aPos_ = -1, aUv_ = -1, aColor_ = -1;
    int lastDrawCalls_ = 0;
    int subpixelBits_ = 4;
};

} // namespace roadside::render
