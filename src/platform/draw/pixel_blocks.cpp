/*
 * Recycles large memory mappings so that a new pixel buffer can reuse pages that are already
 * resident. Take draws on the ready blocks, then the kept ones, then fresh memory, and records the
 * pointer in out_; Give accepts only pointers found there. Ready maps or resizes blocks ahead with
 * the lock released, and what it holds reduces the room for kept ones. Blocks over the limits go
 * through Doom to one background thread that unmaps them, and the destructor joins that thread
 * before it unmaps what the lists still hold.
 */
#include "platform/draw/pixel_blocks.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
// Elsewhere the macro stays undefined, Take and Ready refuse everything, and the lists stay empty.
#define AHA_PIXEL_BLOCKS 1
#endif

namespace aha {
namespace {
// Each block begins with its mapped length; what Take hands out begins this far in, so that
// it keeps the alignment of the page.
constexpr size_t kHead = 64;

// With 4096-byte pages, 262,208 becomes 266,240, which is 65 pages. PageRound(1) gives the page
// size itself.
size_t PageRound(size_t n) {
#if AHA_PIXEL_BLOCKS
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    constexpr size_t page = 4096;
#endif
    return (n + page - 1) / page * page;
}

// Take writes the length here and Give and Capacity read it back, so a caller writing before its
// pointer would spoil the size later unmapped.
size_t& LengthAt(char* base) {
    return *reinterpret_cast<size_t*>(base);
}

// Whether a block is kept for `bytes`: smaller ones are the heap's.
bool Pooled(size_t bytes) {
    // The upper bound leaves room to add kHead and round up to a page without wrapping.
    return bytes >= PixelBlocks::kMinBytes && bytes <= (SIZE_MAX >> 2);
}
}  // namespace

PixelBlocks::PixelBlocks(size_t keepBytes, size_t readyBytes) : keep_(keepBytes), readyKeep_(readyBytes) {}

PixelBlocks::~PixelBlocks() {
    {
        std::lock_guard lk(mu_);
        stop_ = true;
    }
    letGo_.notify_all();
    if (unmapper_.joinable()) unmapper_.join();
    for (const Block& b : kept_) Unmap(b);
    for (const Block& b : ready_) Unmap(b);
    for (const Block& b : doomed_) Unmap(b);
}

void PixelBlocks::Shed(std::vector<Block>& blocks, size_t& bytes, size_t limit) {
    while (bytes > limit && !blocks.empty()) {
        bytes -= blocks.front().length;
        Doom(blocks.front());
        blocks.erase(blocks.begin());
    }
}

void PixelBlocks::Doom(const Block& b) {
    doomed_.push_back(b);
    if (!unmapper_.joinable()) unmapper_ = std::thread([this] { UnmapDoomed(); });
    letGo_.notify_one();
}

void PixelBlocks::UnmapDoomed() {
    std::unique_lock lk(mu_);
    for (;;) {
        letGo_.wait(lk, [&] { return stop_ || !doomed_.empty(); });
        if (stop_) return;  // the destructor unmaps the rest
        std::vector<Block> now;
        now.swap(doomed_);
        // These have left doomed_ but are still mapped, so they are counted here for doomedBytes
        // until they are gone.
        for (const Block& b : now) unmapping_ += b.length;
        lk.unlock();
        for (const Block& b : now) Unmap(b);
        lk.lock();
        unmapping_ = 0;
    }
}

size_t PixelBlocks::doomedBytes() const {
    std::lock_guard lk(mu_);
    size_t n = unmapping_;
    for (const Block& b : doomed_) n += b.length;
    return n;
}

#if AHA_PIXEL_BLOCKS
PixelBlocks::Block PixelBlocks::Fresh(size_t length, bool resident) {
    // Resident: populated by the kernel in one call, cheaper than a fault for each page.
    void* fresh = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | (resident ? MAP_POPULATE : 0), -1, 0);
    return fresh == MAP_FAILED ? Block{nullptr, 0} : Block{static_cast<char*>(fresh), length};
}

PixelBlocks::Block PixelBlocks::Resize(const Block& b, size_t length, bool resident) {
    if (b.length == length) return b;
    void* moved = mremap(b.base, b.length, length, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        // A failed mremap leaves the old mapping in place. It is unmapped here so that callers can
        // treat b as gone either way.
        Unmap(b);
        return {nullptr, 0};
    }
    if (resident)  // the pages it grew by written once each
        for (size_t at = b.length; at < length; at += PageRound(1))
            static_cast<volatile char*>(moved)[at] = 0;
    return {static_cast<char*>(moved), length};
}
#endif

void PixelBlocks::Unmap(const Block& b) {
#if AHA_PIXEL_BLOCKS
    munmap(b.base, b.length);
#else
    (void)b;
#endif
}

void* PixelBlocks::Take(size_t bytes) {
#if AHA_PIXEL_BLOCKS
    if (!Pooled(bytes)) return nullptr;
    size_t length = PageRound(bytes + kHead);
    std::lock_guard lk(mu_);
    // A ready block it fits with little to spare, the smallest; else the smallest kept block
    // it fits; else the largest kept, grown. A block is cut to its length (what lies past it
    // would stay resident for nothing).
    std::vector<Block>* list = &ready_;
    size_t* listBytes = &readyBytes_;
    auto from = ReadyFor(length);
    if (from == ready_.end()) {
        list = &kept_;
        listBytes = &keptBytes_;
        from = KeptFor(length);
    }
    Block b{nullptr, 0};
    // Resize uses up the block whether or not it succeeds, so the entry and its old length leave
    // the list in both cases, and a failure falls through to Fresh.
    if (from != list->end()) {
        *listBytes -= from->length;
        b = Resize(*from, length, false);
        list->erase(from);
    }
    if (!b.base) b = Fresh(length, false);
    if (!b.base) return nullptr;
    char* base = b.base;
    LengthAt(base) = length;
    void* p = base + kHead;
    out_.insert(p);
    return p;
#else
    (void)bytes;
    return nullptr;
#endif
}

bool PixelBlocks::Give(void* p) {
    // Everything Take hands out lies kHead past a page's start: most other pointers are told
    // apart without the lock.
    if (!p || reinterpret_cast<uintptr_t>(p) % PageRound(1) != kHead) return false;
    std::lock_guard lk(mu_);
    // Must come before the length is read, since a foreign pointer has no such header. A second
    // Give of the same block also ends here.
    if (!out_.erase(p)) return false;
    char* base = static_cast<char*>(p) - kHead;
    Block b{base, LengthAt(base)};
    if (b.length > keep_) {
        Doom(b);
        return true;
    }
    kept_.push_back(b);
    keptBytes_ += b.length;
    // This can shed the block just added: with 8 MB to keep and 6 MB ready the room is 2 MB, so a
    // 3 MB block given back goes too, and the result is still true.
    Shed(kept_, keptBytes_, KeptRoom());
    return true;
}

// With 1, 2 and 4 MB kept, a request for 3 MB gets the 4 MB block, to be cut, and one for 5 MB
// gets the same block, to be grown.
std::vector<PixelBlocks::Block>::iterator PixelBlocks::KeptFor(size_t length) {
    auto best = kept_.end(), largest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->length >= length && (best == kept_.end() || it->length < best->length)) best = it;
        if (it->length < length && (largest == kept_.end() || it->length > largest->length)) largest = it;
    }
    return best != kept_.end() ? best : largest;
}

// Spare room is at most an eighth of the request: for 1 MB, a block of up to 1 MB and 128 KB will
// do.
std::vector<PixelBlocks::Block>::iterator PixelBlocks::ReadyFor(size_t length) {
    auto best = ready_.end();
    for (auto it = ready_.begin(); it != ready_.end(); ++it)
        if (it->length >= length && it->length - length <= length / 8 &&
            (best == ready_.end() || it->length < best->length))
            best = it;
    return best;
}

void PixelBlocks::ForgoAll() {
    std::lock_guard lk(mu_);
    Shed(ready_, readyBytes_, 0);
}

void PixelBlocks::Forgo(size_t bytes) {
    if (!Pooled(bytes)) return;
    std::lock_guard lk(mu_);
    auto it = ReadyFor(PageRound(bytes + kHead));
    if (it == ready_.end()) return;
    readyBytes_ -= it->length;
    Doom(*it);
    ready_.erase(it);
}

bool PixelBlocks::Ready(size_t bytes) {
#if AHA_PIXEL_BLOCKS
    if (!Pooled(bytes)) return false;
    size_t length = PageRound(bytes + kHead);
    if (length > readyKeep_) return false;
    Block b{nullptr, 0};
    {
        // A kept block, resident already.
        std::lock_guard lk(mu_);
        // Once off the list the block belongs to this call alone, so it can be resized without the
        // lock.
        auto from = KeptFor(length);
        if (from != kept_.end()) {
            b = *from;
            keptBytes_ -= b.length;
            kept_.erase(from);
        }
    }
    if (b.base) b = Resize(b, length, true);
    if (!b.base) b = Fresh(length, true);
    if (!b.base) return false;
    std::lock_guard lk(mu_);
    ready_.push_back(b);
    readyBytes_ += length;
    // Ready blocks are shed first, as their total sets the room for kept ones. The new block is
    // last and within readyKeep_, so it stays.
    Shed(ready_, readyBytes_, readyKeep_);
    Shed(kept_, keptBytes_, KeptRoom());
    return true;
#else
    (void)bytes;
    return false;
#endif
}

size_t PixelBlocks::Capacity(const void* p) const {
    if (!p || reinterpret_cast<uintptr_t>(p) % PageRound(1) != kHead) return 0;
    std::lock_guard lk(mu_);
    if (!out_.count(p)) return 0;
    return LengthAt(static_cast<char*>(const_cast<void*>(p)) - kHead) - kHead;
}

size_t PixelBlocks::keptBytes() const {
    std::lock_guard lk(mu_);
    return keptBytes_;
}

size_t PixelBlocks::readyBytes() const {
    std::lock_guard lk(mu_);
    return readyBytes_;
}

}  // namespace aha
