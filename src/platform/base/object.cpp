#include "platform/base/object.h"

namespace aha {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

namespace detail {
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is the null handle
    return slots;
}
}  // namespace detail

Object::Object() {
    auto& slots = detail::Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
}

Object::~Object() {
    auto& s = detail::Slots()[slot_];
    s.object = nullptr;
    ++s.generation;  // every Ref taken so far now reads null
    FreeSlots().push_back(slot_);
}

uint32_t Object::generation() const {
    return detail::Slots()[slot_].generation;
}

}  // namespace aha
