#include "platform/draw/render_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace aha {
namespace {

struct Pt {
    float x, y;
};

float SdBox(float px, float py, float bx, float by) {  // box centred on the origin
    float qx = std::fabs(px) - bx, qy = std::fabs(py) - by;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
}

// Not an exact distance away from the axes, but close enough near the edge, which is the
// only place it decides anything: farther out the pixel is plainly in or out.
float SdEllipse(float px, float py, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return 1e9f;
    float k0 = std::hypot(px / rx, py / ry);
    float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

float DistSegment(Pt p, Pt a, Pt b) {
    float vx = b.x - a.x, vy = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
    float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to the shape's edge in pixels, negative inside.
class Field {
  public:
    Field(const Shape& s, int w, int h, float lineWidth) : kind_(s.kind), w_(float(w)), h_(float(h)) {
        cx_ = w_ / 2;
        cy_ = h_ / 2;
        switch (kind_) {
            case Shape::Kind::RoundRect:
                radius_ = std::clamp(s.cornerRadius, 0.0f, 0.5f) * std::min(w_, h_);
                break;
            case Shape::Kind::Polygon:
            case Shape::Kind::Line:
                for (const Vec2& p : s.points) pts_.push_back({(p.x + 0.5f) * w_, (0.5f - p.y) * h_});
                halfLine_ = lineWidth / 2;
                break;
            default:
                break;
        }
    }

    float operator()(float x, float y) const {
        float px = x - cx_, py = y - cy_;
        switch (kind_) {
            case Shape::Kind::Rect:
                return SdBox(px, py, cx_, cy_);
            case Shape::Kind::RoundRect:
                return SdBox(px, py, cx_ - radius_, cy_ - radius_) - radius_;
            case Shape::Kind::Circle:
            case Shape::Kind::Ellipse:
                return SdEllipse(px, py, cx_, cy_);
            case Shape::Kind::Polygon:
                return Polygon({x, y});
            case Shape::Kind::Line:
                return Polyline({x, y}) - halfLine_;
        }
        return 1e9f;
    }

  private:
    float Polyline(Pt p) const {
        float d = 1e9f;
        for (size_t i = 1; i < pts_.size(); ++i) d = std::min(d, DistSegment(p, pts_[i - 1], pts_[i]));
        return d;
    }
    float Polygon(Pt p) const {
        if (pts_.size() < 3) return 1e9f;
        float d = 1e9f;
        bool inside = false;  // even-odd, so a self-crossing outline leaves holes as drawn
        for (size_t i = 0, j = pts_.size() - 1; i < pts_.size(); j = i++) {
            Pt a = pts_[i], b = pts_[j];
            d = std::min(d, DistSegment(p, a, b));
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    }

    Shape::Kind kind_;
    float w_, h_, cx_, cy_, radius_ = 0, halfLine_ = 0;
    std::vector<Pt> pts_;
};

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul ToPremul(Color c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a,
            a};
}

uint32_t Pack(float r, float g, float b, float a) {  // premultiplied in, straight out
    if (a <= 0) return 0;
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
}

Premul Unpack(uint32_t p) {
    float a = float(p >> 24) / 255.0f;
    return {float((p >> 16) & 255) / 255.0f * a, float((p >> 8) & 255) / 255.0f * a,
            float(p & 255) / 255.0f * a, a};
}

// The source taps of each destination pixel along one axis.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;
    int stride = 0;
};

Taps MakeTaps(int sn, int dn) {
    Taps t;
    float scale = float(sn) / float(dn);
    float radius = std::max(1.0f, scale);
    t.stride = static_cast<int>(std::ceil(radius * 2)) + 1;
    t.first.resize(dn);
    t.count.resize(dn);
    t.weight.assign(static_cast<size_t>(dn) * t.stride, 0.0f);
    for (int i = 0; i < dn; ++i) {
        float c = (float(i) + 0.5f) * scale - 0.5f;
        int lo = std::max(0, static_cast<int>(std::floor(c - radius)) + 1);
        int hi = std::min(sn - 1, static_cast<int>(std::ceil(c + radius)) - 1);
        if (hi < lo) lo = hi = std::clamp(static_cast<int>(std::lround(c)), 0, sn - 1);
        hi = std::min(hi, lo + t.stride - 1);
        float sum = 0;
        float* w = &t.weight[static_cast<size_t>(i) * t.stride];
        for (int j = lo; j <= hi; ++j) {
            w[j - lo] = std::max(0.0f, 1.0f - std::fabs(float(j) - c) / radius);
            sum += w[j - lo];
        }
        if (sum <= 0) {
            w[0] = 1;
            hi = lo;
            sum = 1;
        }
        for (int j = lo; j <= hi; ++j) w[j - lo] /= sum;
        t.first[i] = lo;
        t.count[i] = hi - lo + 1;
    }
    return t;
}

}  // namespace

Pixels RasteriseShape(const Shape& shape, int w, int h, float outlinePx) {
    Pixels out;
    if (w <= 0 || h <= 0) return out;
    out.w = w;
    out.h = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);

    bool line = shape.kind == Shape::Kind::Line;
    float band = (!line && shape.outline.a > 0) ? std::max(0.0f, outlinePx) : 0.0f;
    Field field(shape, w, h, line ? (outlinePx > 0 ? outlinePx : kDefaultLinePx) : 0.0f);
    Premul edge = ToPremul(shape.outline);
    constexpr float kMargin = 1.5f;  // beyond this a pixel is wholly in or out

    for (int y = 0; y < h; ++y) {
        Color top = shape.fill;
        Color fillColor = shape.gradient ? Lerp(top, shape.fillBottom, (float(y) + 0.5f) / float(h)) : top;
        Premul fill = ToPremul(fillColor);
        // Wholly covered pixels all take the row's fill: pack it once (a screen-sized
        // background is almost all such pixels).
        const uint32_t solid = Pack(fill.r, fill.g, fill.b, fill.a);
        uint32_t* row = &out.argb[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            float d = field(float(x) + 0.5f, float(y) + 0.5f);
            float outer, inner;
            if (d > kMargin) continue;
            if (d < -(band + kMargin)) {
                row[x] = solid;
                continue;
            } else if (band > 2 * kMargin && d < -kMargin && d > -(band - kMargin)) {
                outer = 1;
                inner = 0;
            } else {
                int so = 0, si = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        float ds =
                            field(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4);
                        so += ds < 0;
                        si += ds < -band;
                    }
                outer = float(so) / 16;
                inner = float(si) / 16;
            }
            float ring = outer - inner;
            row[x] = Pack(fill.r * inner + edge.r * ring, fill.g * inner + edge.g * ring,
                          fill.b * inner + edge.b * ring, fill.a * inner + edge.a * ring);
        }
    }
    return out;
}

Pixels Resample(const uint32_t* src, int sw, int sh, int srcPitch, int dw, int dh) {
    Pixels out;
    if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
    out.w = dw;
    out.h = dh;
    out.argb.assign(static_cast<size_t>(dw) * dh, 0);

    Taps tx = MakeTaps(sw, dw), ty = MakeTaps(sh, dh);
    // Horizontal pass into a dw x sh buffer, then vertical.
    std::vector<Premul> mid(static_cast<size_t>(dw) * sh);
    std::vector<Premul> row(sw);
    for (int y = 0; y < sh; ++y) {
        const uint32_t* s = src + static_cast<size_t>(y) * srcPitch;
        for (int x = 0; x < sw; ++x) row[x] = Unpack(s[x]);
        for (int x = 0; x < dw; ++x) {
            Premul acc;
            const float* w = &tx.weight[static_cast<size_t>(x) * tx.stride];
            for (int k = 0; k < tx.count[x]; ++k) {
                const Premul& p = row[tx.first[x] + k];
                acc.r += p.r * w[k];
                acc.g += p.g * w[k];
                acc.b += p.b * w[k];
                acc.a += p.a * w[k];
            }
            mid[static_cast<size_t>(y) * dw + x] = acc;
        }
    }
    for (int y = 0; y < dh; ++y) {
        const float* w = &ty.weight[static_cast<size_t>(y) * ty.stride];
        for (int x = 0; x < dw; ++x) {
            Premul acc;
            for (int k = 0; k < ty.count[y]; ++k) {
                const Premul& p = mid[static_cast<size_t>(ty.first[y] + k) * dw + x];
                acc.r += p.r * w[k];
                acc.g += p.g * w[k];
                acc.b += p.b * w[k];
                acc.a += p.a * w[k];
            }
            out.argb[static_cast<size_t>(y) * dw + x] = Pack(acc.r, acc.g, acc.b, acc.a);
        }
    }
    return out;
}

Pixels FitInto(const uint32_t* src, int sw, int sh, int srcPitch, int w, int h) {
    Pixels out;
    if (!src || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return out;
    float scale = std::min(float(w) / float(sw), float(h) / float(sh));
    int fw = std::clamp(static_cast<int>(std::lround(float(sw) * scale)), 1, w);
    int fh = std::clamp(static_cast<int>(std::lround(float(sh) * scale)), 1, h);
    Pixels fit = Resample(src, sw, sh, srcPitch, fw, fh);
    out.w = w;
    out.h = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);
    int ox = (w - fw) / 2, oy = (h - fh) / 2;
    for (int y = 0; y < fh; ++y)
        std::copy_n(&fit.argb[static_cast<size_t>(y) * fw], fw,
                    &out.argb[static_cast<size_t>(y + oy) * w + ox]);
    return out;
}

Pixels Rotate(const Pixels& src, float degreesClockwise, bool flipX, bool flipY) {
    Pixels out;
    if (src.w <= 0 || src.h <= 0) return out;
    float a = degreesClockwise * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
    float sw = float(src.w), sh = float(src.h);
    out.w = static_cast<int>(std::ceil(std::fabs(sw * c) + std::fabs(sh * s) - 1e-3f));
    out.h = static_cast<int>(std::ceil(std::fabs(sw * s) + std::fabs(sh * c) - 1e-3f));
    // Keep the parity of the source so that the centre stays on the same half pixel.
    out.w += (out.w - src.w) & 1;
    out.h += (out.h - src.h) & 1;
    out.argb.assign(static_cast<size_t>(out.w) * out.h, 0);
    std::vector<Premul> pm(src.argb.size());
    for (size_t i = 0; i < pm.size(); ++i) pm[i] = Unpack(src.argb[i]);
    auto texel = [&](int x, int y) -> Premul {
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return {};
        return pm[static_cast<size_t>(y) * src.w + x];
    };
    float ocx = float(out.w) / 2, ocy = float(out.h) / 2, scx = sw / 2, scy = sh / 2;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            // Screen y points down, so clockwise on screen is the usual rotation matrix.
            float dx = float(x) + 0.5f - ocx, dy = float(y) + 0.5f - ocy;
            float u = c * dx + s * dy + scx, v = -s * dx + c * dy + scy;
            if (flipX) u = sw - u;
            if (flipY) v = sh - v;
            u -= 0.5f;
            v -= 0.5f;
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float fx = u - float(x0), fy = v - float(y0);
            Premul p00 = texel(x0, y0), p10 = texel(x0 + 1, y0), p01 = texel(x0, y0 + 1),
                   p11 = texel(x0 + 1, y0 + 1);
            auto mix = [&](float Premul::*ch) {
                return (p00.*ch * (1 - fx) + p10.*ch * fx) * (1 - fy) +
                       (p01.*ch * (1 - fx) + p11.*ch * fx) * fy;
            };
            out.argb[static_cast<size_t>(y) * out.w + x] =
                Pack(mix(&Premul::r), mix(&Premul::g), mix(&Premul::b), mix(&Premul::a));
        }
    return out;
}

}  // namespace aha

namespace aha {
namespace {

// One code point from UTF-8 at i: its value and length, or -1 and 1 for a byte that does not
// start a valid sequence.
std::pair<long, size_t> Decode(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {-1, 1};
    if (n == 1) return {c, 1};
    long cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {-1, 1};
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    static constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
    return {cp, n};
}

// Symbols below U+1F000 that show as emoji without a variation selector (Unicode's
// Emoji_Presentation property).
bool EmojiByDefault(long cp) {
    static constexpr long kRanges[][2] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    for (auto& r : kRanges)
        if (cp >= r[0] && cp <= r[1]) return true;
    return false;
}

// Symbols that become emoji when U+FE0F follows them.
bool HasEmojiForm(long cp) {
    return cp == 0xA9 || cp == 0xAE || (cp >= 0x2000 && cp <= 0x2BFF) || cp == 0x3030 || cp == 0x303D ||
           cp == 0x3297 || cp == 0x3299;
}

bool IsRegionalIndicator(long cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

bool Extends(long cp) {  // marks that stay with the emoji before them
    return cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

std::vector<TextRun> SplitEmojiRuns(std::string_view s) {
    std::vector<TextRun> runs;
    auto add = [&](std::string_view piece, bool emoji) {
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({std::string(), emoji});
        runs.back().text.append(piece);
    };
    size_t i = 0;
    while (i < s.size()) {
        auto [cp, n] = Decode(s, i);
        auto peek = [&](size_t at) { return at < s.size() ? Decode(s, at) : std::pair<long, size_t>{-2, 0}; };
        auto [next, nn] = peek(i + n);
        long after = peek(i + n + nn).first;
        bool keycap = ((cp >= '0' && cp <= '9') || cp == '#' || cp == '*') &&
                      (next == 0x20E3 || (next == 0xFE0F && after == 0x20E3));
        bool emoji = next != 0xFE0E && ((cp >= 0x1F000 && cp <= 0x1FAFF) || EmojiByDefault(cp) ||
                                        (next == 0xFE0F && HasEmojiForm(cp)) || keycap);
        size_t end = i + n;
        if (emoji) {
            bool flag = IsRegionalIndicator(cp);
            while (end < s.size()) {
                auto [c, len] = Decode(s, end);
                if (flag && IsRegionalIndicator(c)) {
                    end += len;
                    flag = false;  // a flag is a pair
                } else if (Extends(c)) {
                    end += len;
                } else if (c == 0x200D && end + len < s.size()) {
                    end += len;
                    end += Decode(s, end).second;  // the joined partner
                } else {
                    break;
                }
            }
        }
        add(s.substr(i, end - i), emoji);
        i = end;
    }
    return runs;
}

}  // namespace aha
