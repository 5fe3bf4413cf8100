#include "render/SpriteParts.h"

#include <algorithm>
#include <limits>

namespace roadside::render {
namespace {

// What a solid rectangle hides once drawn: sampling keeps a texel and a
// half off its edges, and covers count a pixel in from theirs.
long long hidingArea(const TexelRect& r) {
    constexpr int kEdges = 6;
    return r.w <= kEdges || r.h <= kEdges ? 0 : static_cast<long long>(r.w - kEdges) * (r.h - kEdges);
}

// Which texels drawing must cover: those within `reach` (either way on
// both axes) of a texel whose alpha is not 0. Counted through a summed
// table of the texels that are not clear.
class ReachMask {
  public:
    ReachMask(const std::uint8_t* rgba, int w, int h, int reach) : w_(w), h_(h), reach_(std::max(0, reach)) {
        sum_.assign(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool seen = rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) *
                                           4 +
                                       3] != 0;
                at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (seen ? 1 : 0);
            }
    }
    bool covers(int x, int y) const {
        const int lx = std::max(0, x - reach_), hx = std::min(w_, x + reach_ + 1);
        const int ly = std::max(0, y - reach_), hy = std::min(h_, y + reach_ + 1);
        return get(hx, hy) - get(lx, hy) - get(hx, ly) + get(lx, ly) > 0;
    }

  private:
    int& at(int x, int y) { return sum_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_ + 1) + x]; }
    int get(int x, int y) const {
        return sum_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_ + 1) +
                    static_cast<std::size_t>(x)];
    }
    int w_, h_, reach_;
    std::vector<int> sum_;
};

// Lines (rows, or columns) in groups of kLines: each group's span
// [lo, hi) across the other axis of the texels drawing must cover.
constexpr int kLines = 4;
struct Span {
    int lo, hi; // lo >= hi: nothing to cover
};

struct Bands {
    long long cost = std::numeric_limits<long long>::max();
    std::vector<TexelRect> rects;
};

// The bands (runs of whole groups, each as wide as what its lines cover)
// that cover every group's span at the least texels plus `partCost` a band,
// at most `maxBands` of them. `rows`: the groups are rows (bands are
// horizontal); else columns.
Bands bestBands(const std::vector<Span>& groups, int lines, bool rows, long long partCost, int maxBands) {
    const int n = static_cast<int>(groups.size());
    const long long inf = std::numeric_limits<long long>::max() / 4;
    const auto k1 = static_cast<std::size_t>(maxBands + 1), n1 = static_cast<std::size_t>(n + 1);
    std::vector<long long> best(k1 * n1, inf);
    std::vector<int> from(k1 * n1, -1); // -1: group j - 1 left out (it covers nothing)
    auto cell = [n1](int k, int j) { return static_cast<std::size_t>(k) * n1 + static_cast<std::size_t>(j); };
    auto height = [&](int i, int j) { return std::min(lines, j * kLines) - i * kLines; };
    for (int k = 0; k <= maxBands; ++k)
        best[cell(k, 0)] = 0;
    for (int k = 0; k <= maxBands; ++k)
        for (int j = 1; j <= n; ++j) {
            long long b = inf;
            int f = -2;
            if (groups[static_cast<std::size_t>(j - 1)].lo >= groups[static_cast<std::size_t>(j - 1)].hi &&
                best[cell(k, j - 1)] < b)
                b = best[cell(k, j - 1)], f = -1;
            if (k > 0) {
                int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
                for (int i = j - 1; i >= 0; --i) {
                    const Span& s = groups[static_cast<std::size_t>(i)];
                    if (s.lo < s.hi) lo = std::min(lo, s.lo), hi = std::max(hi, s.hi);
                    if (lo >= hi || best[cell(k - 1, i)] >= inf) continue;
                    const long long c =
                        best[cell(k - 1, i)] + static_cast<long long>(hi - lo) * height(i, j) + partCost;
                    if (c < b) b = c, f = i;
                }
            }
            best[cell(k, j)] = b;
            from[cell(k, j)] = f;
        }
    Bands out;
    int bestK = 0;
    for (int k = 0; k <= maxBands; ++k)
        if (best[cell(k, n)] < out.cost) out.cost = best[cell(k, n)], bestK = k;
    for (int k = bestK, j = n; j > 0;) {
        const int f = from[cell(k, j)];
        if (f == -1) {
            --j;
            continue;
        }
        int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
        for (int i = f; i < j; ++i) {
            const Span& s = groups[static_cast<std::size_t>(i)];
            if (s.lo < s.hi) lo = std::min(lo, s.lo), hi = std::max(hi, s.hi);
        }
        const int a = f * kLines, b = std::min(lines, j * kLines);
        out.rects.push_back(rows ? TexelRect{lo, a, hi - lo, b - a} : TexelRect{a, lo, b - a, hi - lo});
        j = f, --k;
    }
    std::reverse(out.rects.begin(), out.rects.end());
    return out;
}

// Each group of lines' span of covered texels.
std::vector<Span> spans(const ReachMask& mask, int w, int h, bool rows) {
    const int lines = rows ? h : w, across = rows ? w : h;
    std::vector<Span> out(static_cast<std::size_t>((lines + kLines - 1) / kLines), Span{across, 0});
    for (int l = 0; l < lines; ++l) {
        Span& s = out[static_cast<std::size_t>(l / kLines)];
        for (int a = 0; a < across; ++a)
            if (rows ? mask.covers(a, l) : mask.covers(l, a)) {
                s.lo = std::min(s.lo, a);
                break;
            }
        for (int a = across - 1; a >= s.lo; --a)
            if (rows ? mask.covers(a, l) : mask.covers(l, a)) {
                s.hi = std::max(s.hi, a + 1);
                break;
            }
    }
    return out;
}

// A part cut in three across its solid rectangle (the strips beside it,
// whole along the cut, and the middle), each with its own solid: the
// rounded panel's cross. Empty when that gains less than its parts cost.
std::vector<SpritePart> cutAroundSolid(const std::uint8_t* rgba, int w, const SpritePart& p,
                                       long long partCost) {
    const TexelRect& a = p.area;
    const TexelRect& s = p.solid;
    std::vector<SpritePart> best;
    long long bestGain = 0;
    for (bool across : {false, true}) {
        // across: strips above and below the solid; else left and right.
        TexelRect pieces[3];
        if (across)
            pieces[0] = {a.x, a.y, a.w, s.y - a.y}, pieces[1] = {a.x, s.y, a.w, s.h},
            pieces[2] = {a.x, s.y + s.h, a.w, a.y + a.h - s.y - s.h};
        else
            pieces[0] = {a.x, a.y, s.x - a.x, a.h}, pieces[1] = {s.x, a.y, s.w, a.h},
            pieces[2] = {s.x + s.w, a.y, a.x + a.w - s.x - s.w, a.h};
        std::vector<SpritePart> parts;
        long long solid = 0;
        for (const TexelRect& r : pieces) {
            if (r.empty()) continue;
            SpritePart q{r, largestSolidRect(rgba, w, r)};
            solid += hidingArea(q.solid);
            parts.push_back(q);
        }
        const long long gain = solid - hidingArea(s) - partCost * static_cast<long long>(parts.size() - 1);
        if (parts.size() > 1 && gain > bestGain) bestGain = gain, best = std::move(parts);
    }
    return best;
}

} // namespace

std::vector<SpritePart> spriteParts(const std::uint8_t* rgba, int w, int h, const PartRules& rules) {
    if (!rgba || w <= 0 || h <= 0 || rules.maxParts < 1) return {};
    const ReachMask mask(rgba, w, h, rules.reach);
    Bands rows = bestBands(spans(mask, w, h, true), h, true, rules.partCost, rules.maxParts);
    Bands cols = bestBands(spans(mask, w, h, false), w, false, rules.partCost, rules.maxParts);
    Bands& bands = cols.cost < rows.cost ? cols : rows;
    std::vector<SpritePart> parts;
    for (const TexelRect& r : bands.rects)
        parts.push_back({r, largestSolidRect(rgba, w, r)});
    // Then the parts whose solid rectangle leaves solid strips beside it.
    for (std::size_t i = 0;
         i < parts.size() && parts.size() + 2 <= static_cast<std::size_t>(rules.maxParts);) {
        std::vector<SpritePart> cut = parts[i].solid.empty()
                                          ? std::vector<SpritePart>{}
                                          : cutAroundSolid(rgba, w, parts[i], rules.partCost);
        if (cut.empty()) {
            ++i;
            continue;
        }
        // The pieces may be cut again (the cross's middle across the other way).
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(i), cut.begin(), cut.end());
    }
    const bool whole = parts.size() == 1 && parts[0].area.x == 0 && parts[0].area.y == 0 &&
                       parts[0].area.w == w && parts[0].area.h == h;
    if (parts.empty() || whole) return {};
    return parts;
}

} // namespace roadside::render
