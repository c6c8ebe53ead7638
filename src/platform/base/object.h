// Handles with a generation. Nodes and controllers are held by Ref<T>: once the object is
// destroyed, every Ref to it reads as null, so a late tween or delayed call does nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace aha {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    uint32_t slot() const { return slot_; }
    uint32_t generation() const;

  private:
    uint32_t slot_;
};

namespace detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& Slots();
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* o) {
        if (o) {
            slot_ = o->slot();
            gen_ = o->generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<const T*>(o.get())) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        const auto& s = detail::Slots()[slot_];
        return s.generation == gen_ ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace aha
