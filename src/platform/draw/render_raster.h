// Software rasterising for the picture cache: vector shapes with anti-aliased edges and the
// resampling of bitmaps (emoji strikes, PNG files) to the size they are drawn at. Pure
// functions over pixel buffers, no SDL, so they can be tested and timed on their own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/views.h"

namespace aha {

// Straight (not premultiplied) alpha, one 0xAARRGGBB word per pixel, rows top to bottom.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * w + x]; }
};

// The shape filling a w x h box. The unit box (-0.5..0.5, y up) of polygon and line points is
// mapped onto the box; a circle is the ellipse inscribed in the box, so a stretched sprite
// stretches it as it would stretch a bitmap. Edges are anti-aliased by 4 x 4 coverage
// sampling where the edge crosses a pixel.
//   outlinePx: the outline band, drawn inside the edge in the shape's outline colour.
//   Lines are stroked in the fill colour, outlinePx wide (kDefaultLinePx when 0).
Pixels RasteriseShape(const Shape& shape, int w, int h, float outlinePx);
inline constexpr float kDefaultLinePx = 4;

// The colour of each of the h rows of a rectangle without an outline, as RasteriseShape paints
// it at any width: every pixel of a row is alike (a gradient's colour is the row's).
std::vector<uint32_t> RectRows(const Shape& shape, int h);

// src scaled to dw x dh: a tent filter, bilinear when enlarging and averaging the covered
// source pixels when shrinking, in premultiplied alpha so edges do not darken.
// srcPitch is in pixels.
Pixels Resample(const uint32_t* src, int sw, int sh, int srcPitch, int dw, int dh);

// src scaled to fit inside w x h with its proportions kept, centred, the rest transparent.
Pixels FitInto(const uint32_t* src, int sw, int sh, int srcPitch, int w, int h);

// src mirrored as asked, then turned clockwise (as seen on screen) about its centre, into
// the smallest box that holds it; bilinear, in premultiplied alpha.
Pixels Rotate(const Pixels& src, float degreesClockwise, bool flipX, bool flipY);

// A label's text cut into runs for its two fonts: emoji (drawn with the colour emoji font)
// and everything else. An emoji run holds whole clusters: a pictograph with its variation
// selector, skin tone, keycap mark, tag characters and ZWJ-joined partners, and flag pairs.
// Symbols that have a text form (such as U+263A) are emoji only when U+FE0F follows them;
// U+FE0E keeps any symbol text. Invalid UTF-8 stays in the text runs as it is.
struct TextRun {
    std::string text;
    bool emoji = false;
};
std::vector<TextRun> SplitEmojiRuns(std::string_view utf8);

}  // namespace aha
