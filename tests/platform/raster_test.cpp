// The shape rasteriser, the resampler and the turning of pictures against the plain
// per-pixel versions they replaced, kept here as they were: every pixel must come out the
// same, for shapes of every kind, size and outline, odd cases included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/render_raster.h"

// ---- the reference: each pixel through the distance field, as first written ------------
namespace aha::reference {
namespace {

struct Pt {
    float x, y;
};

// Folding the point into one quadrant with fabs leaves one corner to deal with. Outside, the
// positive parts give the distance: half sizes 10 and 5 with the point (13, 9) give 3 and 4, so 5.
// Inside, both parts are negative and the nearer side counts: (8, 0) gives -2.
float SdBox(float px, float py, float bx, float by) {  // box centred on the origin
    float qx = std::fabs(px) - bx, qy = std::fabs(py) - by;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
}

// Not an exact distance away from the axes, but close enough near the edge, which is the
// only place it decides anything: farther out the pixel is plainly in or out.
float SdEllipse(float px, float py, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return 1e9f;
    // k0 is 1 on the edge and below 1 inside, and k1 turns that ratio into pixels. For radii of 10
    // and the point (5, 0), k0 is 0.5 and k1 is 0.05, which gives -5.
    float k0 = std::hypot(px / rx, py / ry);
    float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    // At the centre k1 is zero and the division below would fail, so the depth to the nearest side
    // is returned instead.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

// Projects p onto the line and clamps t, so that beyond an end the distance is to that end point.
// From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, clamped to 1, and a distance of 5. Two
// equal ends give the distance to that one point.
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
        // The centre doubles as the half width and half height of the box and as the radii of the
        // ellipse.
        cx_ = w_ / 2;
        cy_ = h_ / 2;
        switch (kind_) {
            case Shape::Kind::RoundRect:
                // The corner is a fraction of the shorter side: 0.25 on a 64x40 picture is 10
                // pixels. Above 0.5 the corners would overlap, so the value stops there.
                radius_ = std::clamp(s.cornerRadius, 0.0f, 0.5f) * std::min(w_, h_);
                break;
            case Shape::Kind::Polygon:
            case Shape::Kind::Line:
                // Shape points run from -0.5 to 0.5 around the centre with y up, and pixels run
                // from the top left with y down. The point (0, 0.5) therefore lands at the middle
                // of the top row's upper edge.
                for (const Vec2& p : s.points) pts_.push_back({(p.x + 0.5f) * w_, (0.5f - p.y) * h_});
                halfLine_ = lineWidth / 2;
                break;
            default:
                break;
        }
    }

    // Takes picture coordinates, not centred ones. The box and ellipse branches use the centred px
    // and py, while the point lists are already in picture coordinates and take x and y.
    float operator()(float x, float y) const {
        float px = x - cx_, py = y - cy_;
        switch (kind_) {
            case Shape::Kind::Rect:
                return SdBox(px, py, cx_, cy_);
            case Shape::Kind::RoundRect:
                // Shrinking the box by the radius and then taking the radius off the distance
                // rounds the corners and leaves the straight sides where they were.
                return SdBox(px, py, cx_ - radius_, cy_ - radius_) - radius_;
            case Shape::Kind::Circle:
            case Shape::Kind::Ellipse:
                // A circle in a picture that is not square is stretched to fill it, just like an
                // ellipse.
                return SdEllipse(px, py, cx_, cy_);
            case Shape::Kind::Polygon:
                return Polygon({x, y});
            case Shape::Kind::Line:
                return Polyline({x, y}) - halfLine_;
        }
        return 1e9f;
    }

  private:
    // With fewer than two points there is no segment, so the distance stays huge and nothing is
    // drawn.
    float Polyline(Pt p) const {
        float d = 1e9f;
        for (size_t i = 1; i < pts_.size(); ++i) d = std::min(d, DistSegment(p, pts_[i - 1], pts_[i]));
        return d;
    }
    float Polygon(Pt p) const {
        if (pts_.size() < 3) return 1e9f;
        float d = 1e9f;
        bool inside = false;  // even-odd, so a self-crossing outline leaves holes as drawn
        // j trails one behind i and starts at the last point, which closes the outline without
        // repeating its first point.
        for (size_t i = 0, j = pts_.size() - 1; i < pts_.size(); j = i++) {
            Pt a = pts_[i], b = pts_[j];
            d = std::min(d, DistSegment(p, a, b));
            // An edge counts when one end is above p and the other is not, so a corner shared by
            // two edges is not counted twice. A level edge fails the first test, which also keeps
            // the division from meeting a zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    }

    Shape::Kind kind_;
    // The radius stays 0 except for round rectangles, and halfLine_ except for kinds built from
    // points. All are fixed once the constructor has run.
    float w_, h_, cx_, cy_, radius_ = 0, halfLine_ = 0;
    std::vector<Pt> pts_;
};

// Colour already multiplied by alpha, so that sums and averages give a clear pixel no say in the
// colour. The default value is fully clear.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul ToPremul(Color c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a,
            a};
}

// Dividing by alpha undoes the premultiplying, and zero alpha returns early to avoid dividing by
// it. Half alpha with r at 0.25 gives r / a = 0.5, and 127.5 rounds up to 128, so the pixel is
// 0x80800000.
uint32_t Pack(float r, float g, float b, float a) {  // premultiplied in, straight out
    if (a <= 0) return 0;
    // The clamp is needed even for good input, since rounding can take r / a slightly above 1 and
    // the byte would spill into the next channel.
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
}

// The colour bits of a pixel with zero alpha are lost here, as all channels become 0.
Premul Unpack(uint32_t p) {
    float a = float(p >> 24) / 255.0f;
    return {float((p >> 16) & 255) / 255.0f * a, float((p >> 8) & 255) / 255.0f * a,
            float(p & 255) / 255.0f * a, a};
}

// The source taps of each destination pixel along one axis.
struct Taps {
    // The weights lie in one flat array with stride places per destination pixel. Pixel i uses
    // count[i] weights from i * stride on, applied to the source pixels from first[i] on.
    std::vector<int> first, count;
    std::vector<float> weight;
    int stride = 0;
};

Taps MakeTaps(int sn, int dn) {
    Taps t;
    float scale = float(sn) / float(dn);
    // Enlarging uses a radius of 1, which is plain linear blending. Reducing widens it to the
    // scale, so that no source pixel between two destination pixels is skipped.
    float radius = std::max(1.0f, scale);
    t.stride = static_cast<int>(std::ceil(radius * 2)) + 1;
    t.first.resize(dn);
    t.count.resize(dn);
    t.weight.assign(static_cast<size_t>(dn) * t.stride, 0.0f);
    for (int i = 0; i < dn; ++i) {
        // Maps the centre of the destination pixel into source coordinates where whole numbers are
        // pixel centres. From 4 to 2 pixels the scale is 2 and pixel 0 gets c = 0.5.
        float c = (float(i) + 0.5f) * scale - 0.5f;
        // The + 1 here and the - 1 below leave out pixels a full radius away, whose weight would
        // be 0. In the 4 to 2 example the range -1 to 2 is cut to 0 to 2, with weights 0.75, 0.75
        // and 0.25.
        int lo = std::max(0, static_cast<int>(std::floor(c - radius)) + 1);
        int hi = std::min(sn - 1, static_cast<int>(std::ceil(c + radius)) - 1);
        // If rounding leaves an empty range, the nearest source pixel is taken, so count is at
        // least 1.
        if (hi < lo) lo = hi = std::clamp(static_cast<int>(std::lround(c)), 0, sn - 1);
        // Keeps the weights within this pixel's own places, as one more would overwrite those of
        // the next pixel.
        hi = std::min(hi, lo + t.stride - 1);
        float sum = 0;
        float* w = &t.weight[static_cast<size_t>(i) * t.stride];
        for (int j = lo; j <= hi; ++j) {
            w[j - lo] = std::max(0.0f, 1.0f - std::fabs(float(j) - c) / radius);
            sum += w[j - lo];
        }
        // With no weight to divide by, the first tap takes all of it.
        if (sum <= 0) {
            w[0] = 1;
            hi = lo;
            sum = 1;
        }
        // Scaling the weights to a sum of 1 keeps pixels at the border, which lost part of their
        // range, from coming out darker or more transparent.
        for (int j = lo; j <= hi; ++j) w[j - lo] /= sum;
        t.first[i] = lo;
        t.count[i] = hi - lo + 1;
    }
    return t;
}

// Sorts pixels by the distance of their centre from the edge. Those far outside stay clear, those
// deep inside take the fill, the middle of a wide outline takes the outline colour, and the rest
// are measured with 16 samples.
Pixels RasteriseShape(const Shape& shape, int w, int h, float outlinePx) {
    Pixels out;
    if (w <= 0 || h <= 0) return out;
    out.w = w;
    out.h = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);

    bool line = shape.kind == Shape::Kind::Line;
    // The outline lies inside the edge, so it does not enlarge the shape. A clear outline colour,
    // a negative width or one that is not a number gives no band.
    float band = (!line && shape.outline.a > 0) ? std::max(0.0f, outlinePx) : 0.0f;
    // For a line, outlinePx is the thickness of the stroke itself, with a default when it is not
    // above zero. Such a stroke is painted in the fill colour.
    Field field(shape, w, h, line ? (outlinePx > 0 ? outlinePx : kDefaultLinePx) : 0.0f);
    Premul edge = ToPremul(shape.outline);
    constexpr float kMargin = 1.5f;  // beyond this a pixel is wholly in or out

    for (int y = 0; y < h; ++y) {
        Color top = shape.fill;
        // The blend is taken at the middle of the row, so a picture two rows high uses 0.25 and
        // 0.75 and neither row has a pure end colour.
        Color fillColor = shape.gradient ? Lerp(top, shape.fillBottom, (float(y) + 0.5f) / float(h)) : top;
        Premul fill = ToPremul(fillColor);
        // Wholly covered pixels all take the row's fill: pack it once (a screen-sized
        // background is almost all such pixels).
        const uint32_t solid = Pack(fill.r, fill.g, fill.b, fill.a);
        uint32_t* row = &out.argb[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            float d = field(float(x) + 0.5f, float(y) + 0.5f);
            float outer, inner;
            // The samples lie at most about 0.53 pixels from the centre, well within the margin. A
            // distance that is not a number fails all three tests, goes on to the samples and
            // counts as outside there.
            if (d > kMargin) continue;
            if (d < -(band + kMargin)) {
                row[x] = solid;
                continue;
            } else if (band > 2 * kMargin && d < -kMargin && d > -(band - kMargin)) {
                // The band alone covers the pixel. With a band of 6 this holds for distances
                // between -1.5 and -4.5, while the plain fill starts beyond -7.5.
                outer = 1;
                inner = 0;
            } else {
                // so counts the samples inside the shape and si those that are also past the band.
                // As the band is not negative, si cannot exceed so.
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
            // The ring is what the outline covers: 16 samples inside with 4 past the band give
            // inner 0.25 and ring 0.75.
            float ring = outer - inner;
            // Outline and fill share the pixel by area, so a translucent outline takes the place
            // of the fill and does not lie over it. The uncovered part adds nothing, which lowers
            // the alpha along the edge.
            row[x] = Pack(fill.r * inner + edge.r * ring, fill.g * inner + edge.g * ring,
                          fill.b * inner + edge.b * ring, fill.a * inner + edge.a * ring);
        }
    }
    return out;
}

// Works in two passes, since the tent weights for x and y are independent. All sums are taken in
// premultiplied floats and packed once at the end, so the first pass causes no rounding to bytes.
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
        // srcPitch counts pixels, not bytes, and may be larger than sw when the rows have a gap
        // after them.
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
    // Here the taps pick rows of the middle buffer, which is already dw wide, so the step from one
    // tap to the next is a whole row.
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
    // The smaller ratio makes the whole picture fit. From 300x40 into 33x7 it is 0.11, which gives
    // 33x4.
    float scale = std::min(float(w) / float(sw), float(h) / float(sh));
    // A very thin picture could round to nothing: 2x50 into 1x3 has a scale of 0.06 and a width of
    // 0.12, which is raised to 1.
    int fw = std::clamp(static_cast<int>(std::lround(float(sw) * scale)), 1, w);
    int fh = std::clamp(static_cast<int>(std::lround(float(sh) * scale)), 1, h);
    Pixels fit = Resample(src, sw, sh, srcPitch, fw, fh);
    out.w = w;
    out.h = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);
    // The halves are rounded down, so an odd spare row or column goes to the bottom or right. With
    // 4 rows in 7, one clear row is above and two are below.
    int ox = (w - fw) / 2, oy = (h - fh) / 2;
    for (int y = 0; y < fh; ++y)
        std::copy_n(&fit.argb[static_cast<size_t>(y) * fw], fw,
                    &out.argb[static_cast<size_t>(y + oy) * w + ox]);
    return out;
}

// Goes through the pixels of the turned picture and looks up where each came from, which leaves no
// holes. Flips act on the source position, so the picture is mirrored first and then turned.
Pixels Rotate(const Pixels& src, float degreesClockwise, bool flipX, bool flipY) {
    Pixels out;
    if (src.w <= 0 || src.h <= 0) return out;
    float a = degreesClockwise * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
    float sw = float(src.w), sh = float(src.h);
    // The size is that of the upright box around the turned picture. At 90 degrees the float
    // cosine is not exactly 0, and the small subtraction keeps that remainder from adding an empty
    // column.
    out.w = static_cast<int>(std::ceil(std::fabs(sw * c) + std::fabs(sh * s) - 1e-3f));
    out.h = static_cast<int>(std::ceil(std::fabs(sw * s) + std::fabs(sh * c) - 1e-3f));
    // Keep the parity of the source so that the centre stays on the same half pixel.
    out.w += (out.w - src.w) & 1;
    // A source of 60 whose box is 85 differs by an odd 25, so it grows to 86. The & 1 also works
    // when the difference is negative.
    out.h += (out.h - src.h) & 1;
    out.argb.assign(static_cast<size_t>(out.w) * out.h, 0);
    std::vector<Premul> pm(src.argb.size());
    for (size_t i = 0; i < pm.size(); ++i) pm[i] = Unpack(src.argb[i]);
    // Anything beyond the border reads as clear, so the sides of a turned picture fade out and
    // need no separate edge handling.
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
            // Moves from pixel corners to pixel centres, so that the whole part names the left and
            // upper neighbours and the fraction is the share of the other two.
            u -= 0.5f;
            v -= 0.5f;
            // floor is needed because a plain cast rounds towards zero. At u = -0.25 it gives x0 =
            // -1 and fx = 0.75, which lets the clear pixel outside take its quarter.
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float fx = u - float(x0), fy = v - float(y0);
            Premul p00 = texel(x0, y0), p10 = texel(x0 + 1, y0), p01 = texel(x0, y0 + 1),
                   p11 = texel(x0 + 1, y0 + 1);
            // The pointer to a member lets one formula blend all four channels, first along x in
            // both rows and then along y.
            auto mix = [&](float Premul::*ch) {
                return (p00.*ch * (1 - fx) + p10.*ch * fx) * (1 - fy) +
                       (p01.*ch * (1 - fx) + p11.*ch * fx) * fy;
            };
            out.argb[static_cast<size_t>(y) * out.w + x] =
                Pack(mix(&Premul::r), mix(&Premul::g), mix(&Premul::b), mix(&Premul::a));
        }
    return out;
}

}  // namespace
}  // namespace aha::reference

namespace aha {
namespace {

// Where two pictures first differ, or "" when every pixel is the same.
std::string Diff(const Pixels& got, const Pixels& want) {
    // Sizes are compared first because the loop below uses one index for both pictures and turns
    // it into a position with the width of the first.
    if (got.w != want.w || got.h != want.h)
        return "size " + std::to_string(got.w) + "x" + std::to_string(got.h) + ", want " +
               std::to_string(want.w) + "x" + std::to_string(want.h);
    for (size_t i = 0; i < got.argb.size(); ++i)
        if (got.argb[i] != want.argb[i]) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "pixel (%zu, %zu) is %08x, want %08x", i % size_t(got.w),
                          i / size_t(got.w), got.argb[i], want.argb[i]);
            return buf;
        }
    return "";
}

void ExpectSameShape(const Shape& s, int w, int h, float outlinePx, const std::string& name) {
    // The plain name reaches the platform's function, and the reference has to be named with its
    // namespace. The order matters for the message, which calls the first picture the result and
    // the second the wanted one.
    std::string diff =
        Diff(RasteriseShape(s, w, h, outlinePx), reference::RasteriseShape(s, w, h, outlinePx));
    EXPECT_EQ(diff, "") << name << " at " << w << "x" << h << ", outline " << outlinePx;
}

// The two fills differ in alpha as well as colour, so a gradient also tests rows that are partly
// see-through. The default outline is clear and gives no band at any width.
Shape Make(Shape::Kind kind, float corner = 0, bool gradient = false, Color outline = Color::Clear()) {
    Shape s;
    s.kind = kind;
    s.fill = {0.9f, 0.35f, 0.2f, 1};
    s.fillBottom = {0.1f, 0.6f, 0.95f, 0.7f};
    s.gradient = gradient;
    s.outline = outline;
    s.cornerRadius = corner;
    return s;
}

struct NamedShape {
    std::string name;
    Shape shape;
};

std::vector<NamedShape> ShapeTable() {
    using K = Shape::Kind;
    const Color ink{0.1f, 0.1f, 0.2f, 1}, glass{1, 1, 1, 0.5f};
    // Corners of 0.8 and -0.2 lie outside the allowed range and should act as 0.5 and 0.
    std::vector<NamedShape> t = {
        {"rect", Make(K::Rect)},
        {"rect, gradient, outline", Make(K::Rect, 0, true, ink)},
        {"round rect 0", Make(K::RoundRect, 0, false, ink)},
        {"round rect 0.08", Make(K::RoundRect, 0.08f, true, ink)},
        {"round rect 0.25", Make(K::RoundRect, 0.25f, false, ink)},
        {"round rect 0.3, translucent outline", Make(K::RoundRect, 0.3f, true, glass)},
        {"round rect 0.5", Make(K::RoundRect, 0.5f, false, ink)},
        {"round rect 0.5, gradient", Make(K::RoundRect, 0.5f, true)},
        {"round rect past 0.5", Make(K::RoundRect, 0.8f, false, ink)},
        {"round rect below 0", Make(K::RoundRect, -0.2f, false, ink)},
        {"circle", Make(K::Circle, 0, false, ink)},
        {"circle, gradient", Make(K::Circle, 0, true)},
        {"ellipse", Make(K::Ellipse, 0, false, ink)},
        {"ellipse, gradient, translucent outline", Make(K::Ellipse, 0, true, glass)},
    };
    // With a clear fill just the ring is visible, and the pixels deep inside must come out as 0
    // and not as a colour with zero alpha.
    Shape clear = Make(K::RoundRect, 0.25f, false, ink);
    clear.fill = Color::Clear();
    t.push_back({"round rect, clear fill", clear});
    Shape tri = Make(K::Polygon, 0, true, ink);
    tri.points = {{0, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    t.push_back({"triangle", tri});
    Shape star = Make(K::Polygon, 0, false, ink);  // self-crossing: a hole in the middle
    // The points follow the five strokes of a star, so the middle is enclosed twice and counts as
    // outside under the even-odd rule.
    star.points = {{0, 0.5f}, {0.3f, -0.45f}, {-0.48f, 0.15f}, {0.48f, 0.15f}, {-0.3f, -0.45f}};
    t.push_back({"crossed star", star});
    Shape two = Make(K::Polygon);
    // Two points enclose no area, so the wanted picture is clear. The line of one point further
    // down has no segment and is clear as well.
    two.points = {{-0.4f, 0}, {0.4f, 0}};
    t.push_back({"polygon of two points", two});
    Shape zig = Make(K::Line);
    zig.points = {{-0.45f, -0.4f}, {-0.1f, 0.4f}, {0.2f, -0.3f}, {0.45f, 0.45f}};
    t.push_back({"line", zig});
    Shape dot = Make(K::Line);
    dot.points = {{0.1f, 0.1f}};
    t.push_back({"line of one point", dot});
    return t;
}

// Every kind of shape, from a single pixel to a popup card, at outlines on both sides of
// the widths where the outline band gets a solid middle (over 3 pixels).
TEST(RasterShapes, MatchThePlainRasteriserPixelForPixel) {
    const int sizes[][2] = {{1, 1},     {1, 3},    {3, 1},    {2, 2},    {5, 7},
                            {8, 8},     {17, 16},  {33, 20},  {64, 64},  {65, 63},
                            {120, 120}, {400, 12}, {12, 400}, {160, 90}, {420, 560}};
    const float outlines[] = {1, 2.5f, 3, 3.5f, 4, 6, 14};
    int n = 0;
    for (const NamedShape& s : ShapeTable())
        for (auto [w, h] : sizes) {
            // At width 0 the filled shapes have no band, and the lines use their default
            // thickness.
            ExpectSameShape(s.shape, w, h, 0, s.name);
            // The counter runs on from shape to shape. With 15 sizes and 7 outlines the pairing
            // shifts by one for each new shape, so over the table a size meets all seven widths
            // without running every combination.
            ExpectSameShape(s.shape, w, h, outlines[n++ % std::size(outlines)], s.name);
        }
}

TEST(RasterShapes, MatchAtScreenSize) {
    using K = Shape::Kind;
    const Color ink{0.1f, 0.1f, 0.2f, 1};
    ExpectSameShape(Make(K::Rect, 0, true), 540, 960, 0, "background");
    ExpectSameShape(Make(K::RoundRect, 0.25f, true, ink), 540, 960, 6, "round rect");
    ExpectSameShape(Make(K::Circle, 0, false, ink), 540, 960, 8, "stretched circle");
    ExpectSameShape(Make(K::Ellipse, 0, false, ink), 960, 540, 5, "ellipse");
    // Half a pixel of outline is thinner than the area of one pixel, so it shows only through the
    // samples and has no solid part.
    ExpectSameShape(Make(K::Circle, 0, false, ink), 900, 900, 0.5f, "big circle, thin outline");
    ExpectSameShape(Make(K::Ellipse, 0, true, ink), 2400, 300, 6, "long ellipse");
}

// A rectangle without an outline band is drawn as fills of its rows: every pixel of each
// row of its picture must be the row's colour, at any width and height, plain or graded,
// see-through or not, and with an outline colour but no width.
TEST(RasterShapes, ARectWithoutAnOutlineIsItsRowsAtAnyWidth) {
    const int sizes[][2] = {{1, 1}, {1, 5},  {2, 3},   {7, 9},     {8, 8},
                            {9, 8}, {60, 1}, {3, 700}, {540, 960}, {883, 998}};
    Shape graded = Make(Shape::Kind::Rect, 0, true);
    Shape opaque = graded;
    // The graded shape ends at alpha 0.7, so this copy covers a gradient that is opaque all the
    // way down.
    opaque.fillBottom.a = 1;
    Shape rimless = opaque;
    // This has an outline colour, but the pictures below are drawn at width 0, so it must look the
    // same as one without.
    rimless.outline = {0.2f, 0.1f, 0, 1};
    Shape plain = Make(Shape::Kind::Rect);
    for (const Shape* s : {&graded, &opaque, &rimless, &plain})
        for (auto [w, h] : sizes) {
            Pixels p = RasteriseShape(*s, w, h, 0);
            // RectRows gets the height alone, which is why one list of rows has to serve for every
            // column.
            std::vector<uint32_t> rows = RectRows(*s, h);
            ASSERT_EQ(rows.size(), static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(p.at(x, y), rows[static_cast<size_t>(y)])
                        << w << "x" << h << " at " << x << "," << y;
        }
    // Shows that the gradient really runs from top to bottom. Two flat pictures of the same wrong
    // colour would pass the comparison above.
    EXPECT_NE(RectRows(opaque, 100).front(), RectRows(opaque, 100).back());
}

// Sizes, corners, outlines and points drawn at random (the same every run).
TEST(RasterShapes, MatchOverRandomSizesAndOutlines) {
    std::mt19937 rng(20261224);
    // All draws come from the one generator, so adding or removing one changes every case after
    // it.
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The exponent spreads sides from 1 to about 270 with half of them below 17, which gives small
    // pictures, where edges meet, a large share.
    auto side = [&] { return std::max(1, static_cast<int>(std::exp(uniform(0, 5.6f)))); };
    const Shape::Kind kinds[] = {Shape::Kind::Rect,    Shape::Kind::RoundRect, Shape::Kind::Circle,
                                 Shape::Kind::Ellipse, Shape::Kind::Polygon,   Shape::Kind::Line};
    for (int i = 0; i < 720; ++i) {
        Shape s = Make(kinds[i % 6], uniform(-0.1f, 0.6f), i % 3 == 0);
        s.outline = i % 5 == 0 ? Color::Clear() : Color{0.2f, 0.1f, 0, i % 7 == 0 ? 0.5f : 1.0f};
        // Between 3 and 7 points, some of them past 0.5 and so outside the picture, which tests
        // outlines cut off by its border. Kinds that do not use points ignore them.
        for (int k = 3 + i % 5; k > 0; --k) s.points.push_back({uniform(-0.6f, 0.6f), uniform(-0.6f, 0.6f)});
        // Plain rectangles get no outline. Round ones stay below 3.2, close to the width of 3
        // where the band gains a solid middle, and the others go up to 24.
        float outline = i % 6 == 0 ? 0 : i % 6 == 1 ? uniform(0, 3.2f) : uniform(0, 24);
        ExpectSameShape(s, side(), side(), outline, "random case " + std::to_string(i));
    }
}

TEST(RasterShapes, MatchForOddParameters) {
    using K = Shape::Kind;
    const Color ink{0.1f, 0.1f, 0.2f, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (K kind : {K::Rect, K::RoundRect, K::Circle, K::Ellipse}) {
        Shape s = Make(kind, 0.25f, false, ink);
        ExpectSameShape(s, 64, 40, 100, "outline wider than the shape");
        ExpectSameShape(s, 64, 40, 1e7f, "enormous outline");
        // With an endless band no sample lies past it, so the outline covers the whole shape and
        // no fill is left.
        ExpectSameShape(s, 64, 40, inf, "endless outline");
        // Comparisons with this value are false, so the band comes out as 0, as it does for the
        // negative width below.
        ExpectSameShape(s, 64, 40, nan, "outline not a number");
        ExpectSameShape(s, 64, 40, -4, "negative outline");
        ExpectSameShape(s, 300, 200, 0.01f, "hairline outline");
        Shape bad = s;
        // The clamp lets this value through and every distance of the round rectangle becomes not
        // a number, so its picture is clear. The other kinds do not read the corner.
        bad.cornerRadius = nan;
        ExpectSameShape(bad, 30, 20, 4, "corner not a number");
        bad = s;
        bad.fill = {nan, 0.5f, 2, 1};
        ExpectSameShape(bad, 30, 20, 4, "fill not a number, out of range");
        bad = s;
        bad.outline = {0, 0, 0, nan};
        ExpectSameShape(bad, 30, 20, 4, "outline alpha not a number");
        bad = s;
        // Both ends of the gradient are clear, so each row's fill packs to 0 and the outline is
        // all that shows.
        bad.fill.a = 0;
        bad.gradient = true;
        bad.fillBottom.a = 0;
        ExpectSameShape(bad, 30, 20, 4, "clear gradient");
    }
}

// A picture with soft edges, clear and coloured parts and every alpha.
std::vector<uint32_t> Picture(int w, int h, int pitch, uint32_t seed) {
    std::mt19937 rng(seed);
    // The junk is opaque enough to show up in the result if a routine reads past the width of a
    // row or mistakes the width for the pitch.
    std::vector<uint32_t> px(static_cast<size_t>(pitch) * h, 0xDEADBEEFu);  // junk past each row
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every fifth diagonal is clear, a third of the remaining pixels are opaque and the
            // others get a random alpha. Clear pixels keep random colour bits, so a colour leaking
            // from them would change the result.
            uint32_t a = (x + y) % 5 == 0 ? 0 : (x * 7 + y) % 3 == 0 ? 255 : rng() & 255;
            px[static_cast<size_t>(y) * pitch + x] = a << 24 | (rng() & 0xFFFFFF);
        }
    return px;
}

TEST(RasterPictures, ResampleAndFitMatchThePlainVersions) {
    const int cases[][4] = {{1, 1, 1, 1},         {1, 1, 7, 5},      {4, 1, 16, 1},    {136, 128, 60, 56},
                            {128, 128, 128, 128}, {7, 9, 3, 4},      {5, 3, 200, 120}, {300, 40, 33, 7},
                            {2, 50, 1, 3},        {160, 160, 48, 48}};
    uint32_t seed = 1;
    for (auto [sw, sh, dw, dh] : cases) {
        // A pitch wider than the picture makes the rows start at other places than sw * y.
        int pitch = sw + 3;
        std::vector<uint32_t> src = Picture(sw, sh, pitch, seed++);
        std::string at = std::to_string(sw) + "x" + std::to_string(sh) + " to " + std::to_string(dw) + "x" +
                         std::to_string(dh);
        EXPECT_EQ(Diff(Resample(src.data(), sw, sh, pitch, dw, dh),
                       reference::Resample(src.data(), sw, sh, pitch, dw, dh)),
                  "")
            << "resample " << at;
        EXPECT_EQ(Diff(FitInto(src.data(), sw, sh, pitch, dw, dh),
                       reference::FitInto(src.data(), sw, sh, pitch, dw, dh)),
                  "")
            << "fit " << at;
    }
    // An emoji strike's clear margins, a clear row and column through it, and a clear picture.
    for (int clear : {0, 3, 12, 70}) {
        // At clear = 0 just the crossing row and column lose their alpha. At 70 the margins leave
        // columns 70 to 112 and rows 35 to 57, and the cross lies in the cleared part.
        std::vector<uint32_t> src = Picture(136, 128, 136, 77);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 136; ++x)
                if (x < clear || y < clear / 2 || x >= 136 - clear / 3 || y >= 128 - clear || x == 60 ||
                    y == 64)
                    src[static_cast<size_t>(y) * 136 + x] &= 0x00FFFFFFu;
        for (auto [dw, dh] : {std::pair{60, 56}, {99, 93}, {136, 128}, {300, 282}, {7, 5}})
            EXPECT_EQ(Diff(Resample(src.data(), 136, 128, 136, dw, dh),
                           reference::Resample(src.data(), 136, 128, 136, dw, dh)),
                      "")
                << "clear margin " << clear << ", to " << dw << "x" << dh;
    }
    EXPECT_EQ(Resample(nullptr, 4, 4, 4, 2, 2).argb.size(), 0u);
    // A target without width gives an empty picture whose w is still 0. The temporary source lives
    // until the end of this statement, so its pointer stays valid during the call.
    EXPECT_EQ(FitInto(Picture(4, 4, 4, 9).data(), 4, 4, 4, 0, 2).w, 0);
}

TEST(RasterPictures, RotateMatchesThePlainVersion) {
    // The turn works out only the columns of each row that can reach the picture: long thin
    // pictures and angles next to a right angle test where those columns end.
    const int sizes[][2] = {{1, 1}, {2, 3}, {60, 56}, {61, 57}, {130, 9}, {7, 101}};
    const float angles[] = {0, 7.5f, 15, 45, 90, 135, 180, -30, 333, 1e-4f, 89.999f, 270.01f};
    for (auto [w, h] : sizes) {
        Pixels src;
        src.w = w;
        src.h = h;
        // The rows are packed without a gap here, as Rotate takes the width of the picture as its
        // pitch.
        src.argb = Picture(w, h, w, static_cast<uint32_t>(w * h));
        // The two low bits of flips stand for the two mirrorings, so the values 0 to 3 cover
        // neither, x alone, y alone and both.
        for (float angle : angles)
            for (int flips = 0; flips < 4; ++flips)
                EXPECT_EQ(Diff(Rotate(src, angle, flips & 1, flips & 2),
                               reference::Rotate(src, angle, flips & 1, flips & 2)),
                          "")
                    << w << "x" << h << " turned " << angle << ", flips " << flips;
    }
}

}  // namespace
}  // namespace aha
