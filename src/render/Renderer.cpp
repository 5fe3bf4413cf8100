/*
 * Turns a DrawList into GL calls: a program, one texture, an index buffer filled once and a vertex
 * buffer refilled by each draw. initProgram and initTexture make these objects and can run in
 * either order; a draw of the renderer's own texture needs both, while warmUp brings its own
 * texture and needs just the program. Draws go through drawWith, which sets the GL state it relies
 * on again at each call, then walks the passes in list order. Setup errors come back as text, with
 * an empty string for success.
 */
#include "render/Renderer.h"

#include "render/BlockImage.h"
#include "render/Gl.h"
#include "render/MappedFile.h"
#include "render/Shaders.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace roadside::render {
namespace {

// Writes out only on success. A shader that fails is deleted here, so the caller has nothing to
// free; its log is cut to what fits in the 1024 bytes.
std::string compile(GLenum kind, const char* src, GLuint& out) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        return std::string("shader does not compile: ") + log;
    }
    out = s;
    return "";
}

// Linear, clamped, no mipmaps: not a power of two in general (WebGL 1 rules).
void setSampling() {
    // These settings belong to the bound texture, so a new texture needs this call while it is
    // bound. GL's default minifying filter reads mipmaps, and a texture without them is incomplete
    // and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

constexpr GLenum kDxt5 = 0x83F3; // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT

// Whether the context samples DXT5 blocks as they are.
bool takesDxt5() {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString may return null, which counts as a context without extensions.
    std::string_view all = list ? list : "";
    for (std::string_view name : {"GL_EXT_texture_compression_s3tc", "GL_ANGLE_texture_compression_dxt5"})
        for (std::size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
            // Only a whole word of the space-separated list counts. A longer extension name that
            // merely contains this one is passed over, and the search goes on one character later.
            std::size_t end = at + name.size();
            if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) return true;
        }
    return false;
}

// DXT5 packs 4x4 pixels into 16 bytes, so a 1024x256 band takes 256 * 64 * 16 = 262144 bytes. Both
// sides must be multiples of 4, as the divisions drop any remainder. With a row number as h it
// also gives the byte offset of that row's blocks.
std::size_t dxt5Bytes(int w, int h) {
    return static_cast<std::size_t>(w / 4) * static_cast<std::size_t>(h / 4) * 16;
}

} // namespace

// Names that are 0 are passed over, so after forgetContext nothing is deleted in a context that
// never made these objects.
Renderer::~Renderer() {
    if (program_) glDeleteProgram(program_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

std::string Renderer::init(const FrameTexture& texture, const ExternalUpload& external) {
    if (auto e = initProgram(); !e.empty()) return e;
    return initTexture(texture, external);
}

std::string Renderer::initProgram() {
    GLuint vs = 0, fs = 0;
    if (auto e = compile(GL_VERTEX_SHADER, shaders::kVertex, vs); !e.empty()) return e;
    if (auto e = compile(GL_FRAGMENT_SHADER, shaders::kFragment, fs); !e.empty()) {
        // The vertex shader has compiled by now but belongs to no program yet, so it has to be
        // freed here.
        glDeleteShader(vs);
        return e;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Shaders attached to a program are merely marked by this; GL frees them when the program
    // goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return "shader program does not link";
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    aPos_ = glGetAttribLocation(program_, "aPos");
    aUv_ = glGetAttribLocation(program_, "aUv");
    aColor_ = glGetAttribLocation(program_, "aColor");
    // Where the rasterizer puts vertices: split quads' pieces follow it.
    GLint bits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
    // Falls back to 4, the least GLES 2 allows, for a value out of range, including the 0 that
    // stays in bits when the query fails.
    subpixelBits_ = bits >= 4 && bits <= 16 ? bits : 4;

    // Indices of every quad a call can hold, uploaded once.
    std::vector<std::uint16_t> idx(DrawList::kMaxQuadsPerCall * 6);
    for (std::size_t q = 0; q < DrawList::kMaxQuadsPerCall; ++q) {
        // Four corners a quad in 16-bit indices: kMaxQuadsPerCall may be 16384 at most, or the
        // later corners wrap round to the first quads.
        auto b = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 has b = 4 and gives
        // 4, 5, 6 and 4, 6, 7.
        std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                 b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
        std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint16_t)),
                 idx.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
    // The check takes in all GL calls since the error was last read, not just the one above.
    return glGetError() == GL_NO_ERROR ? "" : "OpenGL error while setting up the renderer";
}

std::string Renderer::initTexture(const FrameTexture& texture, const ExternalUpload& external) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Refused before the old texture is deleted, so a replacement that is too large leaves the
    // current one in use.
    if (texture.width() > maxSize || texture.height() > maxSize)
        return "the sprite atlas (" + std::to_string(texture.width()) + "x" +
               std::to_string(texture.height()) + ") is larger than this GPU's textures (" +
               std::to_string(maxSize) + ")";
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // When the first piece covers the whole texture (the atlas with the
    // glyphs in a free corner) it is the texture's data: one copy, not two.
    auto pieces = texture.pieces();
    bool whole = !pieces.empty() && pieces[0].rgba && pieces[0].x == 0 && pieces[0].y == 0 &&
                 pieces[0].w == texture.width() && pieces[0].h == texture.height();
    if (texture.blocks()) {
        // Blocks go up in bands of rows: as they are where the GL takes
        // DXT5, else decoded a band at a time. The pages of a mapped file go
        // as soon as their band is on the GPU, so the process never holds
        // the atlas twice.
        const bool native = takesDxt5();
        // Either way the storage is made without data at full size, and the bands below fill it.
        if (native)
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, kDxt5, texture.width(), texture.height(), 0,
                                   static_cast<GLsizei>(dxt5Bytes(texture.width(), texture.height())),
                                   nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        // Must stay a multiple of 4, so that each band starts on a row of blocks. A piece 600 rows
        // high goes up as 256, 256 and 88.
        constexpr int kBand = 256;
        for (const FrameTexture::Piece& p : pieces)
            for (int top = 0; top < p.h; top += kBand) {
                int rows = std::min(kBand, p.h - top);
                // In this branch rgba points at compressed blocks, not pixels, so the offset is
                // counted in blocks too.
                const std::uint8_t* band = p.rgba + dxt5Bytes(p.w, top);
                if (native) {
                    glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y + top, p.w, rows, kDxt5,
                                              static_cast<GLsizei>(dxt5Bytes(p.w, rows)), band);
                } else {
                    // Only this band's pixels exist uncompressed in memory, and they are freed
                    // before the next band is decoded.
                    auto rgba = decodeBlocks(p.w, rows, band);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y + top, p.w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                                    rgba.data());
                }
                // GL has copied the data by the time the upload call returns, so the source pages
                // are no longer needed.
                if (p.mapped) dropPages(band, dxt5Bytes(p.w, rows));
            }
        setSampling();
        return glGetError() == GL_NO_ERROR ? "" : "OpenGL error while uploading the frame texture";
    }
    // Without a whole first piece this just reserves the storage; what no piece fills stays
    // undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 whole ? pieces[0].rgba : nullptr);
    // Later pieces go up after the whole one and overwrite their corner of it, so the order
    // matters.
    for (std::size_t i = whole ? 1 : 0; i < pieces.size(); ++i) {
        // A piece without pixels is the front end's to upload. The texture is still bound at this
        // point, as the callback expects; with no callback the area is left as it is.
        if (!pieces[i].rgba) {
            if (external) external(pieces[i]);
            continue;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, pieces[i].x, pieces[i].y, pieces[i].w, pieces[i].h, GL_RGBA,
                        GL_UNSIGNED_BYTE, pieces[i].rgba);
    }
    setSampling();
    return glGetError() == GL_NO_ERROR ? "" : "OpenGL error while uploading the frame texture";
}

void Renderer::forgetContext() {
    // Zero names keep the destructor and initTexture from deleting objects that a new context may
    // have under the same numbers.
    program_ = texture_ = vbo_ = ibo_ = 0;
    uScreen_ = uTexture_ = aPos_ = aUv_ = aColor_ = -1;
}

void Renderer::finish() const {
    glFinish();
}

void Renderer::useTexture(unsigned name) {
    texture_ = name;
    glBindTexture(GL_TEXTURE_2D, texture_);
    setSampling();
}

void Renderer::warmUp(const FrameTexture& texture) {
    // Drivers key their compiled shaders on the texture's format, sampling
    // and whether each side is a power of two, so the stand-in matches those.
    bool blocks = texture.blocks() && takesDxt5();
    // A power of two has a single bit set, so n & (n - 1) is 0: 2048 becomes 4. Another size, such
    // as 1200, becomes 3, or 12 with blocks, which is no power of two but still a multiple of 4.
    auto side = [blocks](int n) { return n > 0 && (n & (n - 1)) == 0 ? 4 : blocks ? 12 : 3; };
    int w = side(texture.width()), h = side(texture.height());
    // Sized for RGBA; the block upload reads just the front of it, 144 of 576 bytes at 12x12.
    std::vector<std::uint8_t> white(static_cast<std::size_t>(w * h * 4), 255);
    GLuint standIn = 0;
    glGenTextures(1, &standIn);
    glBindTexture(GL_TEXTURE_2D, standIn);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (blocks)
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, kDxt5, w, h, 0, static_cast<GLsizei>(dxt5Bytes(w, h)),
                               white.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    setSampling();
    DrawList list;
    list.beginPass({0, 0, 2, 2}, std::nullopt);
    list.quad(0, 0, 2, 2, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
    // keep is off here, so this clears the framebuffer and restarts the draw call count: call it
    // before drawing anything that has to stay.
    drawWith(standIn, list, 2, 2, 0, 2);
    // Makes the driver carry the draw out now; queued, its cost could still fall into the first
    // frame.
    glFinish();
    glDeleteTextures(1, &standIn);
}

void Renderer::draw(const DrawList& list, int fullWidth, int fbh, int originX, int width, bool keep) {
    drawWith(texture_, list, fullWidth, fbh, originX, width, keep);
}

void Renderer::drawWith(unsigned texture, const DrawList& list, int fullWidth, int fbh, int originX,
                        int width, bool keep) {
    // With keep the count runs on, so several draws into one frame add up.
    if (!keep) lastDrawCalls_ = 0;
    // A negative width stands for the whole framebuffer.
    int fbw = width < 0 ? fullWidth : width;
    // glClear obeys the scissor, so one left on by other code would cut the clear below short.
    glDisable(GL_SCISSOR_TEST);
    if (!keep) {
        glClearColor(0.08f, 0.1f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Shifts the list's pixels to their columns. The viewport does not limit glClear, so the
    // passes rely on their scissor for that.
    glViewport(originX, 0, fbw, fbh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied
    glEnable(GL_SCISSOR_TEST);

    glUseProgram(program_);
    // The size of the drawn area, not of the framebuffer, because the list's positions are
    // relative to that area.
    glUniform2f(uScreen_, static_cast<float>(fbw), static_cast<float>(fbh));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto& v = list.vertices();
    // Replaces the buffer's whole storage, so the driver need not wait for an earlier draw that
    // still reads the old vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(static_cast<GLuint>(aPos_));
    glEnableVertexAttribArray(static_cast<GLuint>(aUv_));
    glEnableVertexAttribArray(static_cast<GLuint>(aColor_));

    for (const Pass& p : list.passes()) {
        PixelRect s = scissorPixels(p.scissor, fbw, fbh);
        // Scissor boxes are in framebuffer pixels and ignore the viewport, so originX has to be
        // added by hand.
        glScissor(s.x + originX, s.y, s.w, s.h);
        // The scissor is set first, which keeps the clear within the pass. A pass without quads
        // still clears.
        if (p.clear) {
            glClearColor(p.clear->r, p.clear->g, p.clear->b, p.clear->a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // With a limit of 1000, a pass of 2500 quads would go out as 1000, 1000 and 500.
        for (std::size_t done = 0; done < p.quadCount;) {
            std::size_t n = std::min(DrawList::kMaxQuadsPerCall, p.quadCount - done);
            // Re-point the attributes at this chunk so indices start at 0.
            std::size_t firstVertex = (p.firstQuad + done) * 4;
            // A byte offset into the bound vertex buffer, passed as a pointer as GL wants it; it
            // is not dereferenced.
            const auto* base = reinterpret_cast<const char*>(firstVertex * sizeof(Vertex));
            glVertexAttribPointer(static_cast<GLuint>(aPos_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  base + offsetof(Vertex, x));
            glVertexAttribPointer(static_cast<GLuint>(aUv_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  base + offsetof(Vertex, u));
            // Normalized: the colour bytes 0 to 255 reach the shader as 0 to 1.
            glVertexAttribPointer(static_cast<GLuint>(aColor_), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  base + offsetof(Vertex, rgba));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
            ++lastDrawCalls_;
            done += n;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<std::uint8_t> Renderer::readPixels(int w, int h) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom up; PNG rows top down: swapped in place.
    std::size_t row = static_cast<std::size_t>(w) * 4;
    // Half the rows are enough, since each swap settles two. At height 5, rows 0 and 4, then 1 and
    // 3 change places and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        auto top = px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom = px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    // Forces every pixel opaque, whatever alpha clears and blending left, so the saved image does
    // not show through.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return px;
}

} // namespace roadside::render
