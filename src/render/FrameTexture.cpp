#include "render/FrameTexture.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace roadside::render {

std::string FrameTexture::parseIndex(const std::string& text, std::map<std::string, AtlasEntry>& out) {
    using nlohmann::json;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "atlas index is not a JSON object";
    const json* table = &doc;
    for (const char* wrapper : {"sprites", "frames"})
        if (doc.contains(wrapper) && doc[wrapper].is_object()) table = &doc[wrapper];
    std::map<std::string, AtlasEntry> result;
    for (auto& [name, v] : table->items()) {
        const json* r = &v;
        if (v.is_object() && v.contains("frame")) r = &v["frame"];
        Rect rect;
        if (r->is_array() && r->size() == 4 && std::all_of(r->begin(), r->end(), [](auto& e) {
                return e.is_number();
            })) {
            rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
        } else if (r->is_object() && r->contains("x") && r->contains("y") && r->contains("w") &&
                   r->contains("h") && (*r)["x"].is_number() && (*r)["y"].is_number() &&
                   (*r)["w"].is_number() && (*r)["h"].is_number()) {
            rect = {(*r)["x"].get<float>(), (*r)["y"].get<float>(), (*r)["w"].get<float>(),
                    (*r)["h"].get<float>()};
        } else {
            if (table == &doc && !v.is_object() && !v.is_array()) continue; // metadata such as "size"
            if (table == &doc && v.is_object() && !v.contains("x") && !v.contains("frame")) continue;
            return "atlas index: '" + name + "' is not a rectangle";
        }
        if (rect.w <= 0 || rect.h <= 0) return "atlas index: '" + name + "' has an empty rectangle";
        Vec2 units{rect.w / 100, rect.h / 100};
        if (r->is_object() && r->contains("units")) {
            const json& u = (*r)["units"];
            if (!u.is_array() || u.size() != 2 || !u[0].is_number() || !u[1].is_number() || u[0].get<float>() <= 0 ||
                u[1].get<float>() <= 0)
                return "atlas index: '" + name + "' has bad units";
            units = {u[0].get<float>(), u[1].get<float>()};
        }
        result[name] = {rect, units};
    }
    out = std::move(result);
    return "";
}

std::string FrameTexture::loadAtlas(const std::string& dir) {
    std::ifstream in(dir + "/atlas.json", std::ios::binary);
    if (!in) return dir + "/atlas.json: cannot open";
    std::ostringstream ss;
    ss << in.rdbuf();
    std::map<std::string, AtlasEntry> index;
    if (auto e = parseIndex(ss.str(), index); !e.empty()) return dir + "/atlas.json: " + e;
    int w = 0, h = 0, n = 0;
    std::string png = dir + "/atlas.png";
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    if (!data) return png + ": cannot read image";
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    setAtlas(w, h, std::move(rgba), std::move(index));
    return "";
}

void FrameTexture::setAtlas(int width, int height, std::vector<std::uint8_t> rgba,
                            std::map<std::string, AtlasEntry> index) {
    atlasW_ = width;
    atlasH_ = height;
    atlas_ = std::move(rgba);
    index_ = std::move(index);
}

void FrameTexture::build(const Font& font) {
    constexpr int kWhite = 4;
    int fontW = font.bitmapWidth(), fontH = font.bitmapHeight();
    // Rows below the lowest sprite are empty: the glyphs go there, so the
    // texture grows as little as it can (GPUs cap its size).
    int used = 0;
    for (auto& [name, e] : index_)
        used = std::max(used, static_cast<int>(std::ceil(e.pixels.y + e.pixels.h)) + 2);
    used = std::min(used, atlasH_);
    width_ = std::max({atlasW_, fontW + kWhite + 2, 8});
    fontY_ = used;
    height_ = used + std::max(fontH, kWhite + 2);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4; };
    for (int y = 0; y < used; ++y)
        std::copy_n(atlas_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasW_) * 4),
                    atlasW_ * 4, pixels_.begin() + static_cast<std::ptrdiff_t>(at(0, y)));
    // Glyph coverage goes to alpha over white, so a tint colours the text.
    for (int y = 0; y < fontH; ++y)
        for (int x = 0; x < fontW; ++x) {
            std::size_t p = at(x, fontY_ + y);
            pixels_[p] = pixels_[p + 1] = pixels_[p + 2] = 255;
            pixels_[p + 3] = font.bitmap()[static_cast<std::size_t>(y) * static_cast<std::size_t>(fontW) + static_cast<std::size_t>(x)];
        }
    int wx = fontW + 1, wy = fontY_ + 1;
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(at(wx + x, wy + y)), 4, 255);
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    white_ = {(wx + 1.5f) / fw, (wy + 1.5f) / fh, (wx + 2.5f) / fw, (wy + 2.5f) / fh};

    sprites_.clear();
    for (auto& [name, entry] : index_) {
        const Rect& r = entry.pixels;
        if (r.x < 0 || r.y < 0 || r.x + r.w > static_cast<float>(atlasW_) || r.y + r.h > static_cast<float>(fontY_))
            continue; // outside the image: treated as missing
        // Half a texel in, so filtering never picks up a neighbour.
        sprites_[name] = {{(r.x + 0.5f) / fw, (r.y + 0.5f) / fh, (r.x + r.w - 0.5f) / fw, (r.y + r.h - 0.5f) / fh},
                          r.w,
                          r.h,
                          entry.units};
    }
    atlas_ = {};
}

const SpriteInfo* FrameTexture::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

UvRect FrameTexture::glyph(const Font::Glyph& g) const {
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    return {g.sx0 / fw, (fontY_ + g.sy0) / fh, g.sx1 / fw, (fontY_ + g.sy1) / fh};
}

} // namespace roadside::render
