#include "platform/draw/pixel_blocks.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define AHA_PIXEL_BLOCKS 1
#endif

namespace aha {
namespace {
// Each block begins with its mapped length; what Take hands out begins this far in, so that
// it keeps the alignment of the page.
constexpr size_t kHead = 64;

size_t PageRound(size_t n) {
#if AHA_PIXEL_BLOCKS
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    constexpr size_t page = 4096;
#endif
    return (n + page - 1) / page * page;
}

size_t& LengthAt(char* base) {
    return *reinterpret_cast<size_t*>(base);
}
}  // namespace

PixelBlocks::PixelBlocks(size_t keepBytes) : keep_(keepBytes) {}

PixelBlocks::~PixelBlocks() {
    for (const Block& b : kept_) Unmap(b);
}

void PixelBlocks::Unmap(const Block& b) {
#if AHA_PIXEL_BLOCKS
    munmap(b.base, b.length);
#else
    (void)b;
#endif
}

void* PixelBlocks::Take(size_t bytes) {
#if AHA_PIXEL_BLOCKS
    if (bytes < kMinBytes || bytes > (SIZE_MAX >> 2)) return nullptr;
    size_t length = PageRound(bytes + kHead);
    std::lock_guard lk(mu_);
    // The smallest kept block it fits, cut to its length (what lies past it would stay
    // resident for nothing); else the largest kept, grown.
    auto best = kept_.end(), largest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->length >= length && (best == kept_.end() || it->length < best->length)) best = it;
        if (it->length < length && (largest == kept_.end() || it->length > largest->length)) largest = it;
    }
    char* base = nullptr;
    auto from = best != kept_.end() ? best : largest;
    if (from != kept_.end()) {
        void* moved =
            from->length == length ? from->base : mremap(from->base, from->length, length, MREMAP_MAYMOVE);
        keptBytes_ -= from->length;
        if (moved == MAP_FAILED)
            Unmap(*from);
        else
            base = static_cast<char*>(moved);
        kept_.erase(from);
    }
    if (!base) {
        void* fresh = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fresh == MAP_FAILED) return nullptr;
        base = static_cast<char*>(fresh);
    }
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
    if (!out_.erase(p)) return false;
    char* base = static_cast<char*>(p) - kHead;
    Block b{base, LengthAt(base)};
    if (b.length > keep_) {
        Unmap(b);
        return true;
    }
    kept_.push_back(b);
    keptBytes_ += b.length;
    while (keptBytes_ > keep_) {
        keptBytes_ -= kept_.front().length;
        Unmap(kept_.front());
        kept_.erase(kept_.begin());
    }
    return true;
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

}  // namespace aha
