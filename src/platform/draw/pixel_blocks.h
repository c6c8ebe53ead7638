// Memory for pictures' pixels, kept from one picture for the next. A texture's pixels of a
// quarter of a megabyte or more are mapped fresh from the system when it is made and handed
// back when it is destroyed (the renderer fixes the C library's threshold so, to keep the
// peak down), and a fresh block costs a page fault for each 4 KB of it the first time it is
// written: the growth of a popup makes such a texture every frame. Blocks given back are kept
// here, a few megabytes of them, and handed to the next one asked for that they fit; one
// larger than any kept block grows the largest of them where it lies, so that only the pages
// it adds are new.
//
// A block can also be made ready ahead, on another thread, for a Take of a size known to come
// (the texture of a picture a worker has made): its pages are made resident there, and the
// thread that makes the texture takes no faults for it.
//
// Unmapping a block of megabytes takes the calling thread half a millisecond (its pages freed,
// the other threads' views of them flushed): blocks let go are unmapped on a thread of their
// own.
//
// Thread-safe. Where the system cannot map memory (no mmap) Take gives nothing and the caller
// uses its own allocator.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace aha {

class PixelBlocks {
  public:
    static constexpr size_t kMinBytes = 256u << 10;  // smaller ones come from the heap, resident

    // keepBytes: of blocks given back and made ready together (those given back go first);
    // readyBytes: of blocks made ready and not yet taken.
    explicit PixelBlocks(size_t keepBytes, size_t readyBytes = 0);
    ~PixelBlocks();  // unmaps the kept blocks; those taken and not given back stay
    PixelBlocks(const PixelBlocks&) = delete;
    PixelBlocks& operator=(const PixelBlocks&) = delete;

    // A block of at least `bytes` (kMinBytes or more), 64-byte aligned; null when none can be
    // had. What it holds is not cleared: a kept block holds what it last held. A block made
    // ready that fits it closely comes first.
    void* Take(size_t bytes);
    // Makes a block ready for a Take of up to `bytes` to come, every page of it resident, on
    // the calling thread: a kept block when there is one (not cleared), else fresh memory. When
    // more than the ready bytes allowed would wait, the oldest are unmapped. False when nothing
    // was made ready (too small or too large, no mmap).
    bool Ready(size_t bytes);
    // Unmaps the ready block a Take of `bytes` would be given (the picture it was made ready
    // for was dropped); ForgoAll, every ready block.
    void Forgo(size_t bytes);
    void ForgoAll();
    // Gives back a block Take handed out: kept, or unmapped when keeping it would hold more
    // than the kept bytes allowed (the oldest kept go first). False, and nothing done, for a
    // pointer that is not one of those.
    bool Give(void* p);
    // How many bytes a block Take handed out can hold; 0 for any other pointer.
    size_t Capacity(const void* p) const;
    size_t keptBytes() const;
    size_t readyBytes() const;
    // Let go and not yet unmapped.
    size_t doomedBytes() const;

  private:
    struct Block {
        char* base;
        size_t length;  // mapped
    };
    static void Unmap(const Block& b);
    // Without the lock: a block of `length` bytes freshly mapped, or b cut or grown to it
    // (b is gone either way); {null, 0} when that fails. resident: every page of a fresh block,
    // and those a grown one gained, made resident now.
    static Block Fresh(size_t length, bool resident);
    static Block Resize(const Block& b, size_t length, bool resident);
    // Under the lock: the blocks over `limit` bytes let go, the oldest first.
    void Shed(std::vector<Block>& blocks, size_t& bytes, size_t limit);
    // Under the lock: what the blocks given back may hold beside those made ready.
    size_t KeptRoom() const { return keep_ > readyBytes_ ? keep_ - readyBytes_ : 0; }
    // Under the lock: b handed to the thread that unmaps blocks (started with the first).
    void Doom(const Block& b);
    void UnmapDoomed();  // that thread
    // Under the lock: the smallest kept block that holds `length`, else the largest (to be
    // grown), or kept_.end().
    std::vector<Block>::iterator KeptFor(size_t length);
    // Under the lock: the ready block that fits `length` with little to spare, or ready_.end().
    std::vector<Block>::iterator ReadyFor(size_t length);

    const size_t keep_, readyKeep_;
    mutable std::mutex mu_;
    std::unordered_set<const void*> out_;  // handed out, not given back
    std::vector<Block> kept_;              // the oldest given back first
    size_t keptBytes_ = 0;
    std::vector<Block> ready_;  // made ready, the oldest first
    size_t readyBytes_ = 0;
    std::vector<Block> doomed_;  // to be unmapped
    size_t unmapping_ = 0;       // bytes being unmapped now
    bool stop_ = false;
    std::condition_variable letGo_;
    std::thread unmapper_;
};

}  // namespace aha
