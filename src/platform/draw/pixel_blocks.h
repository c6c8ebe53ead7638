// Memory for pictures' pixels, kept from one picture for the next. A texture's pixels of a
// quarter of a megabyte or more are mapped fresh from the system when it is made and handed
// back when it is destroyed (the renderer fixes the C library's threshold so, to keep the
// peak down), and a fresh block costs a page fault for each 4 KB of it the first time it is
// written: the growth of a popup makes such a texture every frame. Blocks given back are kept
// here, a few megabytes of them, and handed to the next one asked for that they fit; one
// larger than any kept block grows the largest of them where it lies, so that only the pages
// it adds are new.
//
// Thread-safe. Where the system cannot map memory (no mmap) Take gives nothing and the caller
// uses its own allocator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace aha {

class PixelBlocks {
  public:
    static constexpr size_t kMinBytes = 256u << 10;  // smaller ones come from the heap, resident

    explicit PixelBlocks(size_t keepBytes);
    ~PixelBlocks();  // unmaps the kept blocks; those taken and not given back stay
    PixelBlocks(const PixelBlocks&) = delete;
    PixelBlocks& operator=(const PixelBlocks&) = delete;

    // A block of at least `bytes` (kMinBytes or more), 64-byte aligned; null when none can be
    // had. What it holds is not cleared: a kept block holds what it last held.
    void* Take(size_t bytes);
    // Gives back a block Take handed out: kept, or unmapped when keeping it would hold more
    // than the kept bytes allowed (the oldest kept go first). False, and nothing done, for a
    // pointer that is not one of those.
    bool Give(void* p);
    // How many bytes a block Take handed out can hold; 0 for any other pointer.
    size_t Capacity(const void* p) const;
    size_t keptBytes() const;

  private:
    struct Block {
        char* base;
        size_t length;  // mapped
    };
    void Unmap(const Block& b);

    const size_t keep_;
    mutable std::mutex mu_;
    std::unordered_set<const void*> out_;  // handed out, not given back
    std::vector<Block> kept_;              // the oldest given back first
    size_t keptBytes_ = 0;
};

}  // namespace aha
