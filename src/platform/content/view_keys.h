// The plain keys of nodes, views and shapes in content files, each bound to the member it fills.
// The loader reads a file's keys into a fresh instance through these tables, and the defaults
// dump writes a fresh instance's values through the same tables, so the defaults the generators
// leave out are exactly the values the loader starts from.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/registry/proto.h"

namespace aha {

// An enum member and the names content uses for its values. A value without a name (a
// sprite's mask None) cannot be written.
struct EnumName {
    const char* name;
    int value;
};
struct EnumSlot {
    void* out;
    const std::vector<EnumName>* names;
    int (*get)(const void*);
    void (*set)(void*, int);
    int Get() const { return get(out); }
    void Set(int v) const { set(out, v); }
    const char* NameOf(int v) const {
        for (auto& n : *names)
            if (n.value == v) return n.name;
        return nullptr;
    }
};
template <class E>
std::vector<EnumName> EnumNames(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<EnumName> out;
    for (auto& [n, e] : names) out.push_back({n, static_cast<int>(e)});
    return out;
}
template <class E>
EnumSlot EnumOf(E* out, const std::vector<EnumName>& names) {
    return {out, &names, [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); },
            [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); }};
}

using Slot = std::variant<bool*, int*, float*, std::string*, Color*, Vec2*, EnumSlot>;
struct KeySlot {
    const char* key;
    Slot out;
};
using KeyTable = std::vector<KeySlot>;

// The views' tables, by the key a node writes the view under ("sprite", "text", ...). Keys
// that are not one plain value (pictures, bindings, clips, a collider's shape) are read by the
// loader itself and are not here.
KeyTable KeysOf(ProtoNode& n);  // ui, rect: the keys of a node that a template instance cannot set
KeyTable KeysOf(Shape& s);
KeyTable KeysOf(SpriteView& s);
KeyTable KeysOf(TextView& t);
KeyTable KeysOf(ImageView& im);
KeyTable KeysOf(ButtonView& b);
KeyTable KeysOf(PointerEventsView& pe);
KeyTable KeysOf(InputFieldView& in);
KeyTable KeysOf(ColliderView& c);
KeyTable KeysOf(BodyView& b);
KeyTable KeysOf(SimpleAnimationView& a);
KeyTable KeysOf(AudioView& a);
KeyTable KeysOf(ParticleView& p);
KeyTable KeysOf(TwistGestureView& t);
KeyTable KeysOf(PinchGestureView& p);
KeyTable KeysOf(AnimatorView& a);
KeyTable KeysOf(AnimatorView::State& s);  // an animator's state
KeyTable KeysOf(Clip& c);                 // an inline clip or a clip file under anims/
KeyTable KeysOf(Track& t);                // a clip's track

// Whether the slot's member holds the same value as the other table's slot of the same key.
bool SameSlot(const Slot& a, const Slot& b);

// Every default content leaves out, as the text of a JSON file:
//   {"node": {key: default}, "views": {view: {key: default}}, "shape": {...}, "state": {...},
//    "clip": {...}, "track": {...}, "classes": {class: {field: default}}, "records": {...}}
// Colours are "#rrggbbaa"; a node or controller field's default is null (no node).
std::string DumpDefaults();

}  // namespace aha
