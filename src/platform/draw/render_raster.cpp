#include "platform/draw/render_raster.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace aha {
namespace {

struct Pt {
    float x, y;
};

// The box distance from the point's offsets past the box's half sizes (|p| - b on each axis).
float BoxQ(float qx, float qy) {
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
}

float SdBox(float px, float py, float bx, float by) {  // box centred on the origin
    return BoxQ(std::fabs(px) - bx, std::fabs(py) - by);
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

    float cx() const { return cx_; }
    float cy() const { return cy_; }
    float radius() const { return radius_; }                // a round rect's corners; 0 for the rest
    const std::vector<Pt>& points() const { return pts_; }  // a polygon's or line's, in pixels
    float halfLine() const { return halfLine_; }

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

// lround(clamp(v, 0, 1) * 255) without the library call or a branch: the product's
// fraction is exact in a float, so comparing it with one half rounds halves away from zero
// as lround does. NaN comes out 0, as lround's NaN result does once cut to 32 bits. (Both
// forms are checked against lround over every float.)
uint32_t Byte(float v) {
    float x = v * 255.0f;
    x = x > 0 ? x : 0.0f;
    x = x < 255.0f ? x : 255.0f;
    auto i = static_cast<int>(x);
    return static_cast<uint32_t>(i + (x - static_cast<float>(i) >= 0.5f));
}

uint32_t Pack(float r, float g, float b, float a) {  // premultiplied in, straight out
    if (a <= 0) return 0;
    return Byte(a) << 24 | Byte(r / a) << 16 | Byte(g / a) << 8 | Byte(b / a);
}

// A channel byte as a fraction of 255, looked up rather than divided.
const std::array<float, 256>& Unit() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = float(i) / 255.0f;
        return t;
    }();
    return table;
}

// A premultiplied pixel as four lanes r, g, b, a. Lane-wise arithmetic rounds each lane as
// the same scalar operation would, so sums taken in one order come out the same.
using Lanes = float __attribute__((vector_size(16)));

Lanes Unpack(uint32_t p, const std::array<float, 256>& unit) {
    float a = unit[p >> 24];
    return Lanes{unit[(p >> 16) & 255], unit[(p >> 8) & 255], unit[p & 255], 1.0f} * a;
}

using Ints = int32_t __attribute__((vector_size(16)));

// Unpack over a run of pixels, four at a time: each channel of four pixels divided by 255 in
// one vector, which rounds as the table's divisions did, then four pixels' lanes put in order.
void UnpackRun(const uint32_t* in, int n, Lanes* out) {
    const Lanes k255{255, 255, 255, 255};
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Ints p;
        std::memcpy(&p, in + x, sizeof p);
        Lanes a = __builtin_convertvector((p >> 24) & 255, Lanes) / k255;
        Lanes r = __builtin_convertvector((p >> 16) & 255, Lanes) / k255 * a;
        Lanes g = __builtin_convertvector((p >> 8) & 255, Lanes) / k255 * a;
        Lanes b = __builtin_convertvector(p & 255, Lanes) / k255 * a;
        Lanes rg0 = __builtin_shufflevector(r, g, 0, 4, 1, 5),
              ba0 = __builtin_shufflevector(b, a, 0, 4, 1, 5);
        Lanes rg1 = __builtin_shufflevector(r, g, 2, 6, 3, 7),
              ba1 = __builtin_shufflevector(b, a, 2, 6, 3, 7);
        out[x] = __builtin_shufflevector(rg0, ba0, 0, 1, 4, 5);
        out[x + 1] = __builtin_shufflevector(rg0, ba0, 2, 3, 6, 7);
        out[x + 2] = __builtin_shufflevector(rg1, ba1, 0, 1, 4, 5);
        out[x + 3] = __builtin_shufflevector(rg1, ba1, 2, 3, 6, 7);
    }
    for (; x < n; ++x) out[x] = Unpack(in[x], Unit());
}

// Byte over four lanes.
Ints Bytes(Lanes v) {
    const Lanes zero{}, top{255, 255, 255, 255};
    v *= 255.0f;
    v = v > zero ? v : zero;
    v = v < top ? v : top;
    Ints i = __builtin_convertvector(v, Ints);
    return i - ((v - __builtin_convertvector(i, Lanes)) >= 0.5f);  // a true comparison is -1
}

// Pack over a run of premultiplied pixels, four at a time: each channel of four pixels in
// one vector, with the same divisions and roundings; a pixel whose alpha is not above 0
// packs to 0, as it does there (a NaN alpha packs to 0 there too).
void PackRun(const Lanes* in, int n, uint32_t* out) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const Lanes &p = in[x], &q = in[x + 1], &r = in[x + 2], &s = in[x + 3];
        Lanes cr{p[0], q[0], r[0], s[0]}, cg{p[1], q[1], r[1], s[1]}, cb{p[2], q[2], r[2], s[2]},
            ca{p[3], q[3], r[3], s[3]};
        Ints v{};
        if (p[3] == 1 && q[3] == 1 && r[3] == 1 && s[3] == 1) {  // opaque: dividing by 1 changes nothing
            v = Bytes(ca) << 24 | Bytes(cr) << 16 | Bytes(cg) << 8 | Bytes(cb);
        } else if (p[3] > 0 || q[3] > 0 || r[3] > 0 || s[3] > 0) {
            v = Bytes(ca) << 24 | Bytes(cr / ca) << 16 | Bytes(cg / ca) << 8 | Bytes(cb / ca);
            v &= ca > Lanes{};
        }
        std::memcpy(out + x, &v, sizeof v);
    }
    for (; x < n; ++x) out[x] = Pack(in[x][0], in[x][1], in[x][2], in[x][3]);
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

// ---- shapes ----------------------------------------------------------------------------
// A pixel is decided by its centre's distance d when that is plainly out, plainly in, or in
// the middle of a wide outline; otherwise by 4 x 4 samples, counting those inside the edge
// (so) and inside the outline band (si). What it becomes is a function of that outcome and
// its row's fill alone, so the painting code below only has to find each pixel's outcome,
// by whatever shortcut is exact, and looks the colour up.

// Beyond this distance a pixel is wholly in or out; samples sit at (s + 0.5) / 4 in a pixel.
constexpr float kMargin = 1.5f;
constexpr float kSample[4] = {0.125f, 0.375f, 0.625f, 0.875f};
// The samples lie within this of the pixel's centre: sqrt(2) * 0.375, rounded up.
constexpr double kSampleReach = 0.53034;

// Outcomes besides the sample counts so * 17 + si; the last two are never painted.
enum : int { kSkip = -1, kSolid = -2, kNeedSamples = -3, kUnknown = -4 };
constexpr int Counts(int so, int si) {
    return so * 17 + si;
}
constexpr int kRing = Counts(16, 0);  // wholly in the outline band

struct Bands {
    float band, solidBelow, ringAbove;
    bool ring;
    explicit Bands(float b)
        : band(b), solidBelow(-(b + kMargin)), ringAbove(-(b - kMargin)), ring(b > 2 * kMargin) {}
    // The outcome when the centre decides it, or kNeedSamples.
    template <class D>
    int ByCentre(D d) const {
        if (d > kMargin) return kSkip;
        if (d < solidBelow) return kSolid;
        if (ring && d < -kMargin && d > ringAbove) return kRing;
        return kNeedSamples;
    }
};

// Colours of the outcomes for the current row, each packed once per fill.
class Paint {
  public:
    Paint(const Shape& s, int h) : shape_(s), h_(h), edge_(ToPremul(s.outline)) {}

    void Row(int y) {
        Color top = shape_.fill;
        Color fillColor = shape_.gradient ? Lerp(top, shape_.fillBottom, (float(y) + 0.5f) / float(h_)) : top;
        Premul fill = ToPremul(fillColor);
        if (started_ && std::memcmp(&fill, &fill_, sizeof fill) == 0) return;
        started_ = true;
        fill_ = fill;
        solid_ = Pack(fill.r, fill.g, fill.b, fill.a);
        known_.reset();
    }

    uint32_t Of(int outcome) {
        if (outcome == kSolid) return solid_;
        if (!known_[outcome]) {
            known_.set(outcome);
            float outer = float(outcome / 17) / 16, inner = float(outcome % 17) / 16;
            float ring = outer - inner;
            value_[outcome] = Pack(fill_.r * inner + edge_.r * ring, fill_.g * inner + edge_.g * ring,
                                   fill_.b * inner + edge_.b * ring, fill_.a * inner + edge_.a * ring);
        }
        return value_[outcome];
    }
    uint32_t solid() const { return solid_; }

  private:
    const Shape& shape_;
    int h_;
    Premul edge_, fill_;
    uint32_t solid_ = 0;
    bool started_ = false;
    std::bitset<17 * 17> known_;
    std::array<uint32_t, 17 * 17> value_;  // where known_
};

// Every pixel through the field: polygons, lines, and whatever the shortcuts do not cover.
// With a reach (polygons and lines, whose field is a true distance and moves no faster than
// the point), a centre farther than that from an edge has all its samples on its side, a
// pixel plainly out or solid by some distance has as many neighbours the same, and pixel
// centres outside the bounds are plainly out.
struct Near {
    float reach = -1, slack = 0;           // slack: far above the float error of a distance
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // every pixel centre outside is plainly out
};

void PaintAll(const Field& field, const Bands& bands, const Shape& shape, Pixels& out,
              const Near& near = {}) {
    Paint paint(shape, out.h);
    const bool bounded = near.reach > 0;
    const float band = bands.band;
    for (int y = 0; y < out.h; ++y) {
        const float cy = float(y) + 0.5f;
        if (bounded && (cy < near.y0 || cy > near.y1)) continue;
        paint.Row(y);
        uint32_t* row = &out.argb[static_cast<size_t>(y) * out.w];
        for (int x = 0; x < out.w; ++x) {
            const float cx = float(x) + 0.5f;
            if (bounded && (cx < near.x0 || cx > near.x1)) continue;
            float d = field(cx, cy);
            int outcome = bands.ByCentre(d);
            if (bounded && (outcome == kSkip || outcome == kSolid)) {
                // The next pixels lie less far from this one than it lies past the margin:
                // they are plainly out, or solid, too.
                double past = outcome == kSkip ? double(d) - kMargin : double(bands.solidBelow) - double(d);
                past = std::min(past - 2.0 * near.slack, double(out.w));  // a field of 1e9 has no edge
                int run = std::min(out.w - 1 - x, static_cast<int>(std::ceil(past)) - 1);
                if (outcome == kSolid) std::fill(row + x, row + x + 1 + std::max(run, 0), paint.solid());
                x += std::max(run, 0);
                continue;
            }
            if (outcome == kNeedSamples) {
                bool openOut = !bounded || std::fabs(d) <= near.reach;
                bool openIn = !bounded || std::fabs(d + band) <= near.reach;
                int so = d < 0 ? 16 : 0, si = d < -band ? 16 : 0;
                if (openOut || openIn) {
                    int co = 0, ci = 0;
                    for (float oy : kSample)
                        for (float ox : kSample) {
                            float ds = field(float(x) + ox, float(y) + oy);
                            co += ds < 0;
                            ci += ds < -band;
                        }
                    if (openOut) so = co;
                    if (openIn) si = ci;
                }
                outcome = Counts(so, si);
            }
            if (outcome != kSkip) row[x] = paint.Of(outcome);
        }
    }
}

// The bounds of a polygon or line for PaintAll, when its points are finite and near the box
// (farther out, the float error of a distance could grow past the margins).
Near PolyNear(const Field& field, int w, int h) {
    const std::vector<Pt>& pts = field.points();
    const float half = field.halfLine();
    if (pts.empty() || !(half >= 0 && half < 1e4f)) return {};
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (Pt p : pts) {
        if (!(std::fabs(p.x) <= 4.0f * float(w) && std::fabs(p.y) <= 4.0f * float(h))) return {};
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const float slack = float(1e-4 * (4.0 * (double(w) + double(h)) + double(half) + 1));
    const float m = half + kMargin + 0.01f + slack;
    Near n;
    n.reach = float(kSampleReach) + slack;
    n.slack = slack;
    n.x0 = x0 - m;
    n.x1 = x1 + m;
    n.y0 = y0 - m;
    n.y1 = y1 + m;
    return n;
}

// Rows are mirror images about the middle of the box, and so are the top and bottom halves
// when every row has one fill: shapes symmetric about both axes paint the top-left quarter
// and copy the rest.
void MirrorRow(uint32_t* row, int w) {
    int half = (w + 1) / 2;
    std::reverse_copy(row, row + (w - half), row + half);
}
void MirrorRows(Pixels& out) {
    for (int y = (out.h + 1) / 2; y < out.h; ++y)
        std::copy_n(&out.argb[static_cast<size_t>(out.h - 1 - y) * out.w], out.w,
                    &out.argb[static_cast<size_t>(y) * out.w]);
}

// First index in [lo, hi) where pred turns false, for a pred true on a prefix.
template <class P>
int FirstFalse(int lo, int hi, P pred) {
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (pred(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// One axis of a box: |t - c| - b at each pixel's centre and its four sample offsets, with
// the least and greatest of the five.
struct BoxAxis {
    std::vector<float> q, lo, hi;
    BoxAxis(int n, float c, float b) : q(static_cast<size_t>(n) * 5), lo(n), hi(n) {
        for (int i = 0; i < n; ++i) {
            float* e = &q[static_cast<size_t>(i) * 5];
            e[0] = std::fabs(float(i) + 0.5f - c) - b;
            for (int s = 0; s < 4; ++s) e[1 + s] = std::fabs(float(i) + kSample[s] - c) - b;
            lo[i] = *std::min_element(e, e + 5);
            hi[i] = *std::max_element(e, e + 5);
        }
    }
};

// Rect and RoundRect. For a fixed row the distance only grows with |x - cx| (each step of
// the box distance is monotonic in qx), so the plainly-out and solid pixels of the left half
// are a prefix and a suffix found by bisection. Between them, where every sample's offset on
// one axis is no more than its offset on the other and not positive, the distance depends on
// the other axis alone: the outcome is the row's (along the top and bottom) or the column's
// (along the sides), worked out once. The rest, the corners, are sampled, except where the
// centre is farther than the samples reach from both edges (the box distance is exact, so it
// moves no faster than the point).
void PaintBox(const Field& field, const Bands& bands, const Shape& shape, Pixels& out) {
    const int w = out.w, h = out.h, half = (w + 1) / 2;
    const float r = field.radius();
    const BoxAxis ax(w, field.cx(), field.cx() - r), ay(h, field.cy(), field.cy() - r);
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    static constexpr float kNoOffset[5] = {kNone, kNone, kNone, kNone, kNone};
    // Float error of a distance is far below this; with the samples' reach, the band in which
    // a centre leaves a sample's side of an edge open.
    const float reach = float(kSampleReach + 1e-5 * (double(w) + double(h) + 1));
    const float band = bands.band;

    auto outcome = [&](const float* qx, const float* qy) {
        float d = BoxQ(qx[0], qy[0]) - r;
        int o = bands.ByCentre(d);
        if (o != kNeedSamples) return o;
        bool openOut = std::fabs(d) <= reach, openIn = std::fabs(d + band) <= reach;
        int so = d < 0 ? 16 : 0, si = d < -band ? 16 : 0;
        if (openOut || openIn) {
            int co = 0, ci = 0;
            for (int sy = 1; sy < 5; ++sy)
                for (int sx = 1; sx < 5; ++sx) {
                    float ds = BoxQ(qx[sx], qy[sy]) - r;
                    co += ds < 0;
                    ci += ds < -band;
                }
            if (openOut) so = co;
            if (openIn) si = ci;
        }
        return Counts(so, si);
    };

    std::vector<int> column(w, kUnknown);  // each column's outcome, once known
    Paint paint(shape, h);
    const int rows = shape.gradient ? h : (h + 1) / 2;
    for (int y = 0; y < rows; ++y) {
        paint.Row(y);
        uint32_t* row = &out.argb[static_cast<size_t>(y) * w];
        const float* qy = &ay.q[static_cast<size_t>(y) * 5];
        const float qyLo = ay.lo[y], qyHi = ay.hi[y];
        auto centre = [&](int x) { return BoxQ(ax.q[static_cast<size_t>(x) * 5], qy[0]) - r; };
        int a = FirstFalse(0, half, [&](int x) { return centre(x) > kMargin; });
        int b = FirstFalse(a, half, [&](int x) { return !(centre(x) < bands.solidBelow); });
        int rowOutcome = kUnknown;
        for (int x = a; x < b; ++x) {
            int o;
            const float* qx = &ax.q[static_cast<size_t>(x) * 5];
            if (ax.hi[x] <= std::min(0.0f, qyLo)) {
                if (rowOutcome == kUnknown) rowOutcome = outcome(kNoOffset, qy);
                o = rowOutcome;
            } else if (qyHi <= 0 && qyHi <= ax.lo[x]) {
                if (column[x] == kUnknown) column[x] = outcome(qx, kNoOffset);
                o = column[x];
            } else {
                o = outcome(qx, qy);
            }
            if (o != kSkip) row[x] = paint.Of(o);
        }
        std::fill(row + b, row + half, paint.solid());
        MirrorRow(row, w);
    }
    if (!shape.gradient) MirrorRows(out);
}

// Circle and Ellipse. The field is k0 (k0 - 1) / k1 with k0 = |p / r| and k1 = |p / r^2|;
// since k1 <= k0 / min(r), beyond k0 = 1 + (kMargin + slack) / min(r) every pixel is plainly
// out and inside k0 = 1 - (band + kMargin + slack) / min(r) plainly solid: per row, the
// bounds of two spans. In between, each distance is first judged in double precision from
// the same float quotients, with a margin far above the float evaluation's error; only
// where that leaves an edge's side open is the float field (with std::hypot) evaluated.
class EllipsePainter {
  public:
    EllipsePainter(const Field& field, const Bands& bands, int w, int h)
        : field_(field),
          bands_(bands),
          rx_(field.cx()),
          ry_(field.cy()),
          u_(Quotients(w, rx_)),
          v_(Quotients(h, ry_)) {
        rmin_ = std::min(double(rx_), double(ry_));
        rmax_ = std::max(double(rx_), double(ry_));
        double t = double(bands.band) + kMargin;
        kOut_ = 1 + (kMargin + 0.1 + 2e-5 * rmax_) / rmin_;
        kIn_ = 1 - (t + 0.1 + 0.01 * t + 2e-5 * rmax_) / rmin_;
        // The relative error allowed the squared field against band^2 (see SampleOutcome).
        bandEps_ = bands.band > 0 ? 1e-5 + 1e-5 * rmax_ / double(bands.band) : 1;
        circle_ = rx_ == ry_;
        reach_ = kSampleReach + 3e-5 * (rmax_ + 3);
    }

    // The left half's plainly-out prefix [0, a) and solid suffix [b, half) of row y.
    std::pair<int, int> Spans(int y, int half) const {
        double cx = rx_, py = double(float(y) + 0.5f - ry_) / ry_, vv = py * py;
        double xs = rx_ * std::sqrt(std::max(0.0, kOut_ * kOut_ - vv));
        int a = static_cast<int>(std::clamp(std::floor(cx - xs - 1e-3 - 0.5) + 1, 0.0, double(half)));
        int b = half;
        if (kIn_ > 0 && kIn_ * kIn_ > vv) {
            double xi = rx_ * std::sqrt(kIn_ * kIn_ - vv);
            b = static_cast<int>(std::clamp(std::ceil(cx - xi + 1e-3 - 0.5), double(a), double(half)));
        }
        return {a, b};
    }

    int Outcome(int x, int y) const {
        const float* u = &u_[static_cast<size_t>(x) * 10];
        const float* v = &v_[static_cast<size_t>(y) * 10];
        double d = 0;
        int o = Judge(u[0], u[5], v[0], v[5], &d);
        if (o == kUnknown) {
            float df = field_(float(x) + 0.5f, float(y) + 0.5f);
            o = bands_.ByCentre(df);
            d = df;
        }
        if (o != kNeedSamples) return o;
        const float band = bands_.band;
        // A circle's field is the distance itself (up to tiny float error): where the samples
        // cannot reach an edge, they all lie on the centre's side of it.
        bool openOut = true, openIn = band > 0;
        int so = 0, si = 0;
        if (circle_) {
            openOut = std::fabs(d) <= reach_;
            openIn = band > 0 && std::fabs(d + band) <= reach_;
            so = d < 0 ? 16 : 0;
            si = d < -double(band) ? 16 : 0;
        }
        if (!openOut && !openIn) return Counts(so, band > 0 ? si : so);
        int co = 0, ci = 0;
        for (int sy = 1; sy < 5; ++sy)
            for (int sx = 1; sx < 5; ++sx) {
                int bits = SampleBits(u[sx], u[5 + sx], v[sy], v[5 + sy]);
                if (bits < 0) {
                    float ds = field_(float(x) + kSample[sx - 1], float(y) + kSample[sy - 1]);
                    bits = (ds < 0) | (ds < -band) << 1;
                }
                co += bits & 1;
                ci += bits >> 1;
            }
        if (openOut) so = co;
        if (band > 0) {
            if (openIn) si = ci;
        } else {
            si = so;
        }
        return Counts(so, si);
    }

  private:
    // Per pixel: the five points' px / r, then their px / r^2, as the field divides them.
    static std::vector<float> Quotients(int n, float r) {
        std::vector<float> q(static_cast<size_t>(n) * 10);
        float r2 = r * r;
        for (int i = 0; i < n; ++i) {
            float* e = &q[static_cast<size_t>(i) * 10];
            for (int k = 0; k < 5; ++k) {
                float p = (k == 0 ? float(i) + 0.5f : float(i) + kSample[k - 1]) - r;
                e[k] = p / r;
                e[5 + k] = p / r2;
            }
        }
        return q;
    }

    // The centre's outcome from the double-precision field, or kUnknown when a threshold lies
    // within its margin.
    int Judge(float u, float p, float v, float q, double* d) const {
        double s0 = double(u) * u + double(v) * v, s1 = double(p) * p + double(q) * q;
        if (s1 < 1e-10) return kUnknown;  // near the middle, where the field has its own rule
        double k0 = std::sqrt(s0), k1 = std::sqrt(s1);
        double f = k0 * (k0 - 1) / k1, err = 1e-5 * (std::fabs(f) + s0 / k1) + 1e-6;
        auto near = [&](double t) { return std::fabs(f - t) <= err; };
        if (near(kMargin) || near(bands_.solidBelow) ||
            (bands_.ring && (near(-kMargin) || near(bands_.ringAbove))))
            return kUnknown;
        *d = f;
        return bands_.ByCentre(f);
    }

    // One sample: bit 0 set when inside the edge, bit 1 when inside the outline band, or -1
    // when the margins leave it open. Inside the edge is k0 < 1, judged from k0^2. Inside the
    // band is f^2 > band^2 with f^2 = (1 - k0)^2 k0^2 / k1^2, and 1 - k0 = (1 - k0^2) / (1 + k0)
    // lies between 2 (1 - k0^2) / (3 + k0^2) and (1 - k0^2) / (1 + k0^2): no square root.
    int SampleBits(float u, float p, float v, float q) const {
        double s0 = double(u) * u + double(v) * v, s1 = double(p) * p + double(q) * q;
        if (s1 < 1e-10 || std::fabs(s0 - 1) <= 1e-5) return -1;
        if (s0 > 1) return 0;
        const double band = bands_.band;
        if (band <= 0) return 1;
        if (bandEps_ > 0.5) return -1;
        double m = 1 - s0, g = s0 / s1, lo = 2 * m / (3 + s0), hi = m / (1 + s0), b2 = band * band;
        if (lo * lo * g > b2 * (1 + bandEps_)) return 3;
        if (hi * hi * g < b2 * (1 - bandEps_)) return 1;
        return -1;
    }

    const Field& field_;
    const Bands& bands_;
    float rx_, ry_;
    std::vector<float> u_, v_;
    double rmin_, rmax_, kOut_, kIn_, bandEps_, reach_;
    bool circle_;
};

void PaintEllipse(const Field& field, const Bands& bands, const Shape& shape, Pixels& out) {
    const int w = out.w, h = out.h, half = (w + 1) / 2;
    EllipsePainter e(field, bands, w, h);
    Paint paint(shape, h);
    const int rows = shape.gradient ? h : (h + 1) / 2;
    for (int y = 0; y < rows; ++y) {
        paint.Row(y);
        uint32_t* row = &out.argb[static_cast<size_t>(y) * w];
        auto [a, b] = e.Spans(y, half);
        for (int x = a; x < b; ++x) {
            int o = e.Outcome(x, y);
            if (o != kSkip) row[x] = paint.Of(o);
        }
        std::fill(row + b, row + half, paint.solid());
        MirrorRow(row, w);
    }
    if (!shape.gradient) MirrorRows(out);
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
    Bands bands(band);
    // The shortcuts' error bounds hold for boxes up to this size and finite parameters; their
    // set-up is not worth it for a handful of pixels (the renderer asks a one-colour
    // rectangle for its colour as a 1 x 1 picture).
    bool plain = w <= 8192 && h <= 8192 && w * h > 64 && band <= 1e6f && std::isfinite(field.radius());
    switch (plain ? shape.kind : Shape::Kind::Polygon) {
        case Shape::Kind::Rect:
        case Shape::Kind::RoundRect:
            PaintBox(field, bands, shape, out);
            break;
        case Shape::Kind::Circle:
        case Shape::Kind::Ellipse:
            PaintEllipse(field, bands, shape, out);
            break;
        case Shape::Kind::Polygon:
        case Shape::Kind::Line:
            PaintAll(field, bands, shape, out, plain ? PolyNear(field, w, h) : Near{});
            break;
    }
    return out;
}

std::vector<uint32_t> RectRows(const Shape& shape, int h) {
    std::vector<uint32_t> rows(static_cast<size_t>(std::max(h, 0)));
    Paint paint(shape, h);
    for (int y = 0; y < h; ++y) {
        paint.Row(y);
        rows[static_cast<size_t>(y)] = paint.solid();
    }
    return rows;
}

Pixels Resample(const uint32_t* src, int sw, int sh, int srcPitch, int dw, int dh) {
    Pixels out;
    if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
    out.w = dw;
    out.h = dh;
    out.argb.assign(static_cast<size_t>(dw) * dh, 0);

    Taps tx = MakeTaps(sw, dw), ty = MakeTaps(sh, dh);
    // Horizontal pass into a dw x sh buffer, then vertical, each sum taken in tap order.
    // Four destination pixels at a time, so that their sums proceed side by side. A pixel
    // with fewer taps than the others adds +0 products (zero weights, zero padding past the
    // row's end), which leave its non-negative sum as it is. Rows of mid are padded to four.
    // Clear source pixels unpack to zeros, so sums reaching none but those stay +0 and are
    // not taken: each row of mid holds sums only in [from, to), the part the vertical pass
    // reads; the groups reaching a row's pixels are one run, so all of it is written.
    const int pitch = (dw + 3) & ~3;
    std::unique_ptr<Lanes[]> mid(new Lanes[static_cast<size_t>(pitch) * sh]);
    std::vector<int> from(sh, 0), to(sh, 0);
    std::vector<Lanes> row(static_cast<size_t>(sw) + tx.stride);
    std::vector<Lanes> spread(tx.weight.size());  // each horizontal weight in four lanes
    for (size_t i = 0; i < spread.size(); ++i) spread[i] = Lanes{} + tx.weight[i];
    for (int y = 0; y < sh; ++y) {
        const uint32_t* s = src + static_cast<size_t>(y) * srcPitch;
        int lo = 0, hi = sw;
        while (lo < hi && (s[lo] >> 24) == 0) ++lo;
        while (hi > lo && (s[hi - 1] >> 24) == 0) --hi;
        if (lo == hi) continue;
        std::fill(row.begin(), row.begin() + lo, Lanes{});
        UnpackRun(s + lo, hi - lo, &row[lo]);
        std::fill(row.begin() + hi, row.end(), Lanes{});
        Lanes* m = &mid[static_cast<size_t>(y) * pitch];
        from[y] = dw;
        for (int x0 = 0; x0 < dw; x0 += 4) {
            int n = std::min(4, dw - x0), taps = 0;
            bool reaches = false;
            const Lanes* p[4];
            const Lanes* w[4];
            for (int j = 0; j < 4; ++j) {
                int x = x0 + std::min(j, n - 1);
                p[j] = &row[tx.first[x]];
                w[j] = &spread[static_cast<size_t>(x) * tx.stride];
                taps = std::max(taps, tx.count[x]);
                reaches |= tx.first[x] < hi && tx.first[x] + tx.count[x] > lo;
            }
            if (!reaches) continue;
            Lanes acc[4] = {};
            for (int k = 0; k < taps; ++k)
                for (int j = 0; j < 4; ++j) acc[j] += p[j][k] * w[j][k];
            std::copy_n(acc, 4, m + x0);
            from[y] = std::min(from[y], x0);
            to[y] = x0 + n;
        }
    }
    std::vector<Lanes> acc(dw);
    for (int y = 0; y < dh; ++y) {
        const float* w = &ty.weight[static_cast<size_t>(y) * ty.stride];
        std::fill(acc.begin(), acc.end(), Lanes{});
        for (int k = 0; k < ty.count[y]; ++k) {
            const int r = ty.first[y] + k;
            const Lanes* m = &mid[static_cast<size_t>(r) * pitch];
            const float wk = w[k];
            for (int x = from[r]; x < to[r]; ++x) acc[x] += m[x] * wk;
        }
        PackRun(acc.data(), dw, &out.argb[static_cast<size_t>(y) * dw]);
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
    if (fw == w && fh == h) return fit;
    out.w = w;
    out.h = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);
    int ox = (w - fw) / 2, oy = (h - fh) / 2;
    for (int y = 0; y < fh; ++y)
        std::copy_n(&fit.argb[static_cast<size_t>(y) * fw], fw,
                    &out.argb[static_cast<size_t>(y + oy) * w + ox]);
    return out;
}

namespace {
// The premultiplied texels of a picture being turned, kept per thread between turns: a fresh
// buffer of them cost a turn as much in page faults as the turning itself. One for a
// picture far bigger than a sprite's is let go after its turn.
constexpr size_t kKeptTurnTexels = size_t{1} << 18;  // 4 MB
std::vector<Lanes>& TurnTexels(size_t n) {
    thread_local std::vector<Lanes> texels;
    if (texels.size() < n) texels.resize(n);
    return texels;
}

// The columns [from, to) of a row of the turned picture outside which no pixel can reach a
// texel: where u (or v) = base + step * x leaves (lo, hi), with two pixels to spare either
// side for the rounding of the sums (the pixels inside are tested one by one as before).
void Within(float base, float step, float lo, float hi, int& from, int& to) {
    constexpr float kSpare = 2;
    if (std::fabs(step) < 1e-6f) {
        if (base < lo - kSpare || base > hi + kSpare) to = from;
        return;
    }
    float a = (lo - base) / step, b = (hi - base) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, static_cast<int>(std::floor(a - kSpare)));
    to = std::min(to, static_cast<int>(std::ceil(b + kSpare)) + 1);
}
}  // namespace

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
    // Premultiplied, with a border of clear texels all round, so that a blend reaching past
    // the edge reads zeros without a test.
    const int pw = src.w + 2;
    const size_t texels = static_cast<size_t>(pw) * (src.h + 2);
    std::vector<Lanes>& pm = TurnTexels(texels);
    std::fill_n(pm.begin(), pw, Lanes{});
    std::fill_n(pm.begin() + static_cast<ptrdiff_t>(texels - pw), pw, Lanes{});
    for (int y = 0; y < src.h; ++y) {
        Lanes* row = &pm[static_cast<size_t>(y + 1) * pw];
        row[0] = row[pw - 1] = Lanes{};
        UnpackRun(&src.argb[static_cast<size_t>(y) * src.w], src.w, row + 1);
    }
    float ocx = float(out.w) / 2, ocy = float(out.h) / 2, scx = sw / 2, scy = sh / 2;
    std::vector<Lanes> blend(out.w);
    for (int y = 0; y < out.h; ++y) {
        // Pixels whose four texels all lie outside are clear, as out already is: only the
        // columns that can reach the picture are worked out.
        float dy = float(y) + 0.5f - ocy, x0c = 0.5f - ocx;
        int from = 0, to = out.w;
        Within(c * x0c + s * dy + scx, c, -0.5f, sw + 0.5f, from, to);
        Within(-s * x0c + c * dy + scy, -s, -0.5f, sh + 0.5f, from, to);
        from = std::max(from, 0);
        to = std::min(to, out.w);
        if (from >= to) continue;
        for (int x = from; x < to; ++x) {
            // Screen y points down, so clockwise on screen is the usual rotation matrix.
            float dx = float(x) + 0.5f - ocx;
            float u = c * dx + s * dy + scx, v = -s * dx + c * dy + scy;
            if (flipX) u = sw - u;
            if (flipY) v = sh - v;
            u -= 0.5f;
            v -= 0.5f;
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            // All four texels outside: transparent, as the blend of four zeros packs.
            if (x0 < -1 || y0 < -1 || x0 >= src.w || y0 >= src.h) {
                blend[x] = Lanes{};
                continue;
            }
            float fx = u - float(x0), fy = v - float(y0);
            const Lanes* t = &pm[static_cast<size_t>(y0 + 1) * pw + (x0 + 1)];
            blend[x] = (t[0] * (1 - fx) + t[1] * fx) * (1 - fy) + (t[pw] * (1 - fx) + t[pw + 1] * fx) * fy;
        }
        PackRun(blend.data() + from, to - from, &out.argb[static_cast<size_t>(y) * out.w + from]);
    }
    if (pm.size() > kKeptTurnTexels) std::vector<Lanes>().swap(pm);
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
