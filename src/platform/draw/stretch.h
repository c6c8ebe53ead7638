// A linear stretch of 32-bit pixels giving to the bit the pixels of SDL 2.26's
// SDL_SoftStretchLinear on x86 (its SSE2 loop): 7-bit weights, the row pair blended with
// (128 - fy, fy) and the two columns with (128 - fx, fx), the sums kept whole and shifted
// down by 14 once; the place of each pixel reckoned as SDL reckons it, the picture's edge
// pixels repeated beyond the first and last pixel centres. Made a row at a time, so a copy
// can blend each row while it is in cache, and only the columns wanted.
#pragma once

#include <cstdint>
#include <vector>

namespace aha {

class LinearStretch {
  public:
    // Readies a stretch of `src` (w x h pixels, rows `pitch` bytes apart) to a toW x toH
    // picture, of which the columns [x0, x0 + n) are made. False when a side is below 1, the
    // columns are not within the picture, or a side is 32768 or more (beyond SDL's fixed point).
    bool Start(const uint32_t* src, int w, int h, int pitch, int toW, int toH, int x0, int n);

    // Row y (0 <= y < toH) of the stretched picture, its n columns from x0, into out. Reads
    // no pixel of the source outside its w x h. Given the buffer of the last call again, left
    // as that call left it, a row alike the last one is not made again (rows made one after
    // another into one buffer: a plain run of rows costs a comparison each).
    void Row(int y, uint32_t* out);

  private:
    const uint8_t* src_ = nullptr;
    int h_ = 0, pitch_ = 0, n_ = 0;
    int startY_ = 0, stepY_ = 0;
    int lo_ = 0, hi_ = 0;              // the source columns the made columns read
    int rowIndex_ = -1, rowFrac_ = 0;  // the row pair blended in vertical_
    // The rows of the source, first and last, of a run alike whose content vertical_ holds
    // the blend of (-1: the last pair blended differed), and the buffer the last row was made
    // into.
    int runFirst_ = -1, runLast_ = -1;
    const uint32_t* lastOut_ = nullptr;
    std::vector<int32_t> at_;         // per made column: its first source pixel's lanes in vertical_
    std::vector<int16_t> weights_;    // per made column: (128 - fx, fx) four times
    std::vector<uint16_t> vertical_;  // the row pair blended, four lanes a pixel, one pixel more
};

// The whole of `src` (w x h at `pitch` bytes) stretched into dst (toW x toH at `dstPitch`).
bool StretchLinear(const uint32_t* src, int w, int h, int pitch, uint32_t* dst, int toW, int toH,
                   int dstPitch);

}  // namespace aha
