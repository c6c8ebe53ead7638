#include "platform/content/view_keys.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace aha {

namespace {

const std::vector<EnumName>& ShapeKinds() {
    using K = Shape::Kind;
    static const auto names = EnumNames<K>({{"rect", K::Rect},
                                            {"roundRect", K::RoundRect},
                                            {"circle", K::Circle},
                                            {"ellipse", K::Ellipse},
                                            {"polygon", K::Polygon},
                                            {"line", K::Line}});
    return names;
}
const std::vector<EnumName>& Masks() {
    using M = SpriteView::Mask;
    static const auto names = EnumNames<M>({{"visibleInside", M::VisibleInside},
                                            {"visibleOutside", M::VisibleOutside},
                                            {"visibleOutsideRound", M::VisibleOutsideRound}});
    return names;
}
const std::vector<EnumName>& Aligns() {
    using A = TextView::Align;
    static const auto names = EnumNames<A>({{"left", A::Left}, {"center", A::Center}, {"right", A::Right}});
    return names;
}
const std::vector<EnumName>& BodyTypes() {
    using T = BodyView::Type;
    static const auto names =
        EnumNames<T>({{"static", T::Static}, {"kinematic", T::Kinematic}, {"dynamic", T::Dynamic}});
    return names;
}

}  // namespace

KeyTable KeysOf(ProtoNode& n) {
    return {{"ui", &n.ui}, {"rect", &n.rectSize}};
}
KeyTable KeysOf(Shape& s) {
    return {{"kind", EnumOf(&s.kind, ShapeKinds())},
            {"fill", &s.fill},
            {"fillBottom", &s.fillBottom},
            {"gradient", &s.gradient},
            {"outline", &s.outline},
            {"outlineWidth", &s.outlineWidth},
            {"corner", &s.cornerRadius}};
}
KeyTable KeysOf(SpriteView& s) {
    return {{"size", &s.size},
            {"color", &s.color},
            {"flipX", &s.flipX},
            {"flipY", &s.flipY},
            {"mask", EnumOf(&s.mask, Masks())}};
}
KeyTable KeysOf(TextView& t) {
    return {{"text", &t.text},
            {"size", &t.fontSize},
            {"color", &t.color},
            {"align", EnumOf(&t.align, Aligns())},
            {"wrap", &t.wrapWidth},
            {"outline", &t.outlineColor},
            {"outlineWidth", &t.outlineWidth},
            {"bold", &t.bold}};
}
KeyTable KeysOf(ImageView& im) {
    return {{"color", &im.color}, {"raycastTarget", &im.raycastTarget}};
}
KeyTable KeysOf(ButtonView& b) {
    return {{"interactable", &b.interactable}};
}
KeyTable KeysOf(PointerEventsView& pe) {
    return {{"slideDistance", &pe.slideDistance}, {"slideTime", &pe.slideTime}};
}
KeyTable KeysOf(InputFieldView& in) {
    return {{"text", &in.text},       {"placeholder", &in.placeholder},     {"limit", &in.characterLimit},
            {"numeric", &in.numeric}, {"selectOnFocus", &in.selectOnFocus}, {"size", &in.fontSize},
            {"color", &in.textColor}};
}
KeyTable KeysOf(ColliderView& c) {
    return {{"offset", &c.offset}, {"trigger", &c.isTrigger}, {"enabled", &c.enabled}};
}
KeyTable KeysOf(BodyView& b) {
    return {
        {"type", EnumOf(&b.type, BodyTypes())}, {"gravity", &b.gravityScale}, {"simulated", &b.simulated}};
}
KeyTable KeysOf(SimpleAnimationView& a) {
    return {{"playOnEnable", &a.playOnEnable}};
}
KeyTable KeysOf(AudioView& a) {
    return {{"loop", &a.loop}, {"volume", &a.volume}, {"playOnEnable", &a.playOnEnable}};
}
KeyTable KeysOf(ParticleView& pv) {
    return {{"burst", &pv.burst},
            {"rate", &pv.rate},
            {"duration", &pv.duration},
            {"speed", &pv.speed},
            {"speedSpread", &pv.speedSpread},
            {"spread", &pv.spreadDegrees},
            {"direction", &pv.directionDegrees},
            {"lifetime", &pv.lifetime},
            {"startSize", &pv.startSize},
            {"gravity", &pv.gravity},
            {"fade", &pv.fade},
            {"destroyWhenDone", &pv.destroyWhenDone},
            {"playOnEnable", &pv.playOnEnable}};
}
KeyTable KeysOf(TwistGestureView& t) {
    return {
        {"enabled", &t.enabled}, {"sensitivity", &t.sensitivity}, {"min", &t.minAngle}, {"max", &t.maxAngle}};
}
KeyTable KeysOf(PinchGestureView& p) {
    return {
        {"enabled", &p.enabled}, {"sensitivity", &p.sensitivity}, {"min", &p.minScale}, {"max", &p.maxScale}};
}

KeyTable KeysOf(AnimatorView& a) {
    return {{"applyDefaultsOnEnable", &a.applyDefaultsOnEnable}};
}
KeyTable KeysOf(AnimatorView::State& s) {
    return {{"layer", &s.layer}};
}
KeyTable KeysOf(Clip& c) {
    return {{"length", &c.length}, {"loop", &c.loop}};
}
KeyTable KeysOf(Track& t) {
    return {{"step", &t.step}};
}

bool SameSlot(const Slot& a, const Slot& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, EnumSlot>)
                return x.Get() == y.Get();
            else
                return *x == *y;
        },
        a);
}

// ---- the dump ----------------------------------------------------------------------------------
namespace {

using Json = nlohmann::ordered_json;

std::string ColorText(const Color& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
    };
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return s;
}

Json Vec(std::initializer_list<float> v) {
    Json out = Json::array();
    for (float f : v) out.push_back(f);
    return out;
}

Json SlotJson(const Slot& s) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, EnumSlot>) {
                const char* name = x.NameOf(x.Get());
                return name ? Json(name) : Json(nullptr);
            } else if constexpr (std::is_same_v<T, Color*>) {
                return ColorText(*x);
            } else if constexpr (std::is_same_v<T, Vec2*>) {
                return Vec({x->x, x->y});
            } else {
                return *x;
            }
        },
        s);
}

template <class V>
Json TableJson() {
    V fresh{};
    Json out = Json::object();
    for (auto& slot : KeysOf(fresh)) out[slot.key] = SlotJson(slot.out);
    return out;
}

Json PictureJson(const Picture& p) {
    switch (p.kind) {
        case Picture::Kind::None:
            return nullptr;
        case Picture::Kind::Emoji:
            return {{"emoji", p.emoji}};
        case Picture::Kind::Image:
            return {{"image", p.file}};
        case Picture::Kind::Shape: {
            Shape s = p.shape;
            Json shape = Json::object();
            for (auto& slot : KeysOf(s)) shape[slot.key] = SlotJson(slot.out);
            return {{"shape", shape}};
        }
    }
    return nullptr;
}

Json ValueJson(const Value& v, FieldType type, FieldType element, const ClassInfo* refClass) {
    switch (type) {
        case FieldType::Bool:
            return v.b;
        case FieldType::Int:
            return v.i;
        case FieldType::Float:
            return v.f;
        case FieldType::Text:
        case FieldType::Clip:
        case FieldType::Template:
        case FieldType::Asset:
            return v.s;
        case FieldType::Node:
        case FieldType::Controller:
            return nullptr;  // a fresh instance refers to no node
        case FieldType::Picture:
            return PictureJson(v.picture);
        case FieldType::Record: {
            Json out = Json::object();
            for (auto& [name, fv] : v.record) {
                const FieldDecl* f = refClass ? refClass->FindField(name) : nullptr;
                if (f) out[name] = ValueJson(fv, f->type, f->elementType, f->refClass);
            }
            return out;
        }
        case FieldType::List: {
            Json out = Json::array();
            for (auto& e : v.list) out.push_back(ValueJson(e, element, FieldType::Bool, refClass));
            return out;
        }
    }
    return nullptr;
}

}  // namespace

std::string DumpDefaults() {
    Json doc = Json::object();
    doc["about"] =
        "The values content leaves out, from fresh instances in the game: written by aha --dump-defaults, "
        "read by the content generators (tools/scenekit.py). Do not edit.";
    // A node's transform keys are read by the loader itself: pos [x, y] keeps z 0, scale s is
    // [s, s, s] and [sx, sy] keeps z 1, anchored is the position in canvas pixels.
    ProtoNode node;
    Json n = Json::object();
    n["active"] = node.active;
    n["pos"] = Vec({node.position.x, node.position.y, node.position.z});
    n["anchored"] = Vec({node.position.x * kPixelsPerUnit, node.position.y * kPixelsPerUnit});
    n["rot"] = node.rotation;
    n["scale"] = Vec({node.scale.x, node.scale.y, node.scale.z});
    for (auto& slot : KeysOf(node)) n[slot.key] = SlotJson(slot.out);
    doc["node"] = n;
    doc["controller"] = {{"enabled", ProtoController{}.enabled}};
    doc["views"] = {{"sprite", TableJson<SpriteView>()},
                    {"text", TableJson<TextView>()},
                    {"image", TableJson<ImageView>()},
                    {"button", TableJson<ButtonView>()},
                    {"pointer", TableJson<PointerEventsView>()},
                    {"input", TableJson<InputFieldView>()},
                    {"collider", TableJson<ColliderView>()},
                    {"body", TableJson<BodyView>()},
                    {"animation", TableJson<SimpleAnimationView>()},
                    {"audio", TableJson<AudioView>()},
                    {"particles", TableJson<ParticleView>()},
                    {"twist", TableJson<TwistGestureView>()},
                    {"pinch", TableJson<PinchGestureView>()},
                    {"animator", TableJson<AnimatorView>()}};
    doc["shape"] = TableJson<Shape>();
    doc["state"] = TableJson<AnimatorView::State>();
    doc["clip"] = TableJson<Clip>();
    doc["track"] = TableJson<Track>();
    Json classes = Json::object(), records = Json::object();
    for (auto& entry : ClassDB::All()) {
        // Plain references, not structured bindings: the page's compiler (clang 14) cannot capture
        // those in the lambda below.
        const auto& name = entry.first;
        const auto& info = entry.second;
        Json fields = Json::object();
        info->ForEachField([&](const FieldDecl& f) {
            const Value* d = info->DefaultOf(f);
            if (!d) return;
            fields[f.name] = ValueJson(*d, f.type, f.elementType, f.refClass);
            bool record = f.type == FieldType::Record ||
                          (f.type == FieldType::List && f.elementType == FieldType::Record);
            if (record && f.refClass) records[name + "." + f.name] = f.refClass->name;
        });
        classes[name] = fields;
    }
    doc["classes"] = classes;
    // The record class of each field that holds records, so a generator can leave out a
    // record's own defaults too.
    doc["records"] = records;
    return doc.dump(1) + "\n";
}

}  // namespace aha
