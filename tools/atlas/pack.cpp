// Packs rasterized sprites into one atlas texture.
//
//   roadside_atlas_pack OUT.png OUT.json LIST
//   roadside_atlas_pack --solid OUT.json LIST
//
// LIST has one sprite a line: "name<TAB>png<TAB>svg". The atlas holds
// premultiplied colour (what the renderer draws with: filtering an edge
// texel with its clear neighbour then fades it out instead of darkening it).
// Each sprite gets a padded cell whose border repeats the sprite's edge
// pixels, so linear filtering never bleeds a neighbour in. Identical
// pictures share one cell.
// OUT.json: {"sprites": {name: {"x","y","w","h","units":[w,h],"solid":[x,y,w,h],
// "parts":[[x,y,w,h(,sx,sy,sw,sh)],...]}}, "width", "height"}; "units" is the
// SVG viewBox size / 100, the sprite's natural size in scene units; "solid",
// where the sprite has one, its largest rectangle of fully opaque pixels, in
// its own pixels (drawing skips what that hides, as the vector atlas's index
// lets the web build do); "parts", where drawing the sprite in pieces pays,
// the rectangles it draws as (render/SpriteParts.h), each with its own solid
// rectangle when it has one.
// --solid writes only each sprite's solid rectangle and parts, for the
// vector atlas's index: {name: {"size": [png width, png height], "solid":
// [x, y, w, h], "parts": [...]}}, with parts that also hold at the page's
// coarsest atlas scale.
#include "render/SolidArea.h"
#include "render/SpriteParts.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPad = 2; // pixels around each sprite: 1 extruded edge + 1 clear gap
constexpr int kMaxSize = 8192;
constexpr int kPortableSize = 4096;
constexpr int kBlock = 4; // the DXT5 block, on the atlas's grid
// Texels around what is not clear that parts keep: linear sampling reads
// one texel either way, and a DXT5 block's clear texels may come back a
// little opaque when others in its block are not (three more).
constexpr int kReach = 5;
// The page paints the vector atlas at as little as a quarter of these
// pixels: one of its texels there spans four, and sampling reads a texel
// either way (and a unit more for rounding to the vector atlas's units).
constexpr int kPageReach = 9;

struct Sprite {
    std::string name, png, svg;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    float unitsW = 0, unitsH = 0;
    int cell = -1; // index of the cell holding its pixels
    int x = 0, y = 0;
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The viewBox size of an SVG, or its width/height attributes.
void svgUnits(const std::string& svgPath, Sprite& s) {
    std::string text;
    s.unitsW = static_cast<float>(s.w) / 100.0f;
    s.unitsH = static_cast<float>(s.h) / 100.0f;
    if (!readFile(svgPath, text)) return;
    auto at = text.find("viewBox=\"");
    if (at == std::string::npos) return;
    float a, b, w, h;
    if (std::sscanf(text.c_str() + at + 9, "%f %f %f %f", &a, &b, &w, &h) == 4 ||
        std::sscanf(text.c_str() + at + 9, "%f,%f,%f,%f", &a, &b, &w, &h) == 4) {
        s.unitsW = w / 100.0f;
        s.unitsH = h / 100.0f;
    }
}

// Straight RGBA (as PNGs hold it) to premultiplied, rounded to nearest.
void premultiply(std::vector<unsigned char>& rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * a + 127) / 255);
    }
}

bool pack(std::vector<stbrp_rect>& rects, int w, int h) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    for (auto& r : rects)
        r.was_packed = 0;
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

std::string jsonRect(const roadside::render::TexelRect& r) {
    return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h);
}

// A sprite's parts as JSON: [[x, y, w, h], [x, y, w, h, sx, sy, sw, sh], ...];
// `solid` turns a part's solid rectangle into what the index keeps (empty:
// none).
template <class Solid>
std::string jsonParts(const std::vector<roadside::render::SpritePart>& parts, Solid solid) {
    std::string out = "[";
    for (size_t i = 0; i < parts.size(); ++i) {
        out += (i ? ", [" : "[") + jsonRect(parts[i].area);
        const roadside::render::TexelRect s = solid(parts[i].solid);
        if (!s.empty()) out += ", " + jsonRect(s);
        out += "]";
    }
    return out + "]";
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT.png OUT.json LIST\n       %s --solid OUT.json LIST\n", argv[0],
                     argv[0]);
        return 2;
    }
    const bool solidOnly = std::strcmp(argv[1], "--solid") == 0;
    std::ifstream list(argv[3]);
    if (!list) {
        std::fprintf(stderr, "atlas: cannot read %s\n", argv[3]);
        return 1;
    }
    std::vector<Sprite> sprites;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty()) continue;
        Sprite s;
        std::istringstream fields(line);
        std::getline(fields, s.name, '\t');
        std::getline(fields, s.png, '\t');
        std::getline(fields, s.svg, '\t');
        int n = 0;
        unsigned char* px = stbi_load(s.png.c_str(), &s.w, &s.h, &n, 4);
        if (!px) {
            std::fprintf(stderr, "atlas: cannot load %s: %s\n", s.png.c_str(), stbi_failure_reason());
            return 1;
        }
        s.rgba.assign(px, px + static_cast<size_t>(s.w) * s.h * 4);
        stbi_image_free(px);
        premultiply(s.rgba);
        svgUnits(s.svg, s);
        sprites.push_back(std::move(s));
    }
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    if (solidOnly) {
        std::ofstream json(argv[2]);
        json << "{";
        roadside::render::PartRules rules;
        rules.reach = kPageReach;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Sprite& s = sprites[i];
            roadside::render::TexelRect r = roadside::render::largestSolidRect(s.rgba.data(), s.w, s.h);
            json << (i ? ",\n" : "\n") << jsonString(s.name) << ": {\"size\": [" << s.w << ", " << s.h
                 << "], \"solid\": [" << jsonRect(r) << "]";
            const auto parts = roadside::render::spriteParts(s.rgba.data(), s.w, s.h, rules);
            if (!parts.empty())
                json << ", \"parts\": "
                     << jsonParts(parts, [](const roadside::render::TexelRect& t) { return t; });
            json << "}";
        }
        json << "\n}\n";
        if (!json) {
            std::fprintf(stderr, "atlas: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }

    // One cell per distinct picture.
    std::vector<int> cellOwner; // sprite index whose pixels fill the cell
    std::map<std::pair<std::pair<int, int>, std::vector<unsigned char>>, int> seen;
    for (size_t i = 0; i < sprites.size(); ++i) {
        auto key = std::make_pair(std::make_pair(sprites[i].w, sprites[i].h), sprites[i].rgba);
        auto [it, fresh] = seen.emplace(std::move(key), static_cast<int>(cellOwner.size()));
        if (fresh) cellOwner.push_back(static_cast<int>(i));
        sprites[i].cell = it->second;
    }
    std::vector<stbrp_rect> rects(cellOwner.size());
    long long area = 0;
    for (size_t c = 0; c < cellOwner.size(); ++c) {
        const Sprite& s = sprites[static_cast<size_t>(cellOwner[c])];
        rects[c].id = static_cast<int>(c);
        rects[c].w = s.w + 2 * kPad;
        rects[c].h = s.h + 2 * kPad;
        area += static_cast<long long>(rects[c].w) * rects[c].h;
    }
    // Smallest power-of-two size (square, or twice as tall) that holds all.
    int width = 256, height = 256;
    bool packed = false;
    while (!packed && width <= kMaxSize) {
        for (int tall = 0; tall < 2 && !packed; ++tall) {
            height = width * (tall + 1);
            if (height > kMaxSize || static_cast<long long>(width) * height < area) continue;
            packed = pack(rects, width, height);
        }
        if (!packed) width *= 2;
    }
    if (!packed) {
        std::fprintf(stderr, "atlas: %zu sprites do not fit in %dx%d\n", sprites.size(), kMaxSize, kMaxSize);
        return 1;
    }

    std::vector<unsigned char> atlas(static_cast<size_t>(width) * height * 4, 0);
    auto put = [&](int x, int y, const unsigned char* p) {
        std::memcpy(&atlas[(static_cast<size_t>(y) * width + x) * 4], p, 4);
    };
    std::vector<std::pair<int, int>> cellPos(cellOwner.size());
    for (const auto& r : rects) {
        const Sprite& s = sprites[static_cast<size_t>(cellOwner[static_cast<size_t>(r.id)])];
        int ox = r.x + kPad, oy = r.y + kPad;
        cellPos[static_cast<size_t>(r.id)] = {ox, oy};
        // The picture plus one extruded pixel on each side.
        for (int y = -1; y <= s.h; ++y)
            for (int x = -1; x <= s.w; ++x) {
                int sx = std::clamp(x, 0, s.w - 1), sy = std::clamp(y, 0, s.h - 1);
                put(ox + x, oy + y, &s.rgba[(static_cast<size_t>(sy) * s.w + sx) * 4]);
            }
    }
    if (!stbi_write_png(argv[1], width, height, 4, atlas.data(), width * 4)) {
        std::fprintf(stderr, "atlas: cannot write %s\n", argv[1]);
        return 1;
    }

    std::ofstream json(argv[2]);
    json << "{\"width\": " << width << ", \"height\": " << height << ", \"sprites\": {";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        auto [x, y] = cellPos[static_cast<size_t>(s.cell)];
        char units[64];
        std::snprintf(units, sizeof units, "[%g, %g]", static_cast<double>(s.unitsW),
                      static_cast<double>(s.unitsH));
        json << (i ? ",\n  " : "\n  ") << jsonString(s.name) << ": {\"x\": " << x << ", \"y\": " << y
             << ", \"w\": " << s.w << ", \"h\": " << s.h << ", \"units\": " << units;
        // Only whole 4x4 blocks of the atlas: the DXT5 encoding keeps a
        // block's alpha at 255 exactly when all its texels are.
        auto onBlocks = [x = x, y = y](const roadside::render::TexelRect& r) {
            const int lx = (x + r.x + kBlock - 1) / kBlock * kBlock - x,
                      hx = (x + r.x + r.w) / kBlock * kBlock - x;
            const int ly = (y + r.y + kBlock - 1) / kBlock * kBlock - y,
                      hy = (y + r.y + r.h) / kBlock * kBlock - y;
            return r.empty() || hx <= lx || hy <= ly ? roadside::render::TexelRect{}
                                                     : roadside::render::TexelRect{lx, ly, hx - lx, hy - ly};
        };
        const roadside::render::TexelRect r =
            onBlocks(roadside::render::largestSolidRect(s.rgba.data(), s.w, s.h));
        if (!r.empty()) json << ", \"solid\": [" << jsonRect(r) << "]";
        roadside::render::PartRules rules;
        rules.reach = kReach;
        const auto parts = roadside::render::spriteParts(s.rgba.data(), s.w, s.h, rules);
        if (!parts.empty()) json << ", \"parts\": " << jsonParts(parts, onBlocks);
        json << "}";
    }
    json << "\n}}\n";
    if (!json) {
        std::fprintf(stderr, "atlas: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("atlas: %zu sprites (%zu distinct) in %dx%d\n", sprites.size(), cellOwner.size(), width,
                height);
    if (width > kPortableSize || height > kPortableSize)
        std::fprintf(stderr,
                     "atlas: warning: %dx%d is above %d, the largest texture every phone GPU takes; "
                     "lower some sprite densities in tools/art\n",
                     width, height, kPortableSize);
    return 0;
}
