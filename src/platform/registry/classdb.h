// The class registry. Every controller, content asset and record class declares its content
// fields and bindable operations once, in a static Describe(ClassBuilder<T>&); the one
// declaration serves the scene loader, the content check and copying nodes.
//
//   static void Describe(ClassBuilder<Win>& b) {
//       b.field("WinScr", &Win::WinScr).field("delay", &Win::delay, 2.0f);
//       b.op("NextLevel", &Win::NextLevel);   // void(), void(int), void(float),
//   }                                          // void(std::string), void(Node*)
//
// Controller classes use single inheritance from Controller (or from another registered
// controller, named as Base when registering, whose fields and operations they inherit).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/node.h"

namespace aha {

struct Proto;
struct ClassInfo;
struct Template {
    std::string path;  // content path, e.g. "levels/level_1.json"
    std::shared_ptr<const Proto> proto;
    explicit operator bool() const { return proto != nullptr; }
};

// A content asset: a file of field values of one registered asset class, shared by every
// node that refers to it (the level catalogue, the level-text table).
class Asset : public Object {
  public:
    const ClassInfo* classInfo = nullptr;
    std::string path;
};

enum class FieldType {
    Bool,
    Int,
    Float,
    Text,
    Node,
    Controller,
    Template,
    Picture,
    Clip,
    Asset,
    Record,
    List
};
const char* FieldTypeName(FieldType t);

// A field value as read from content, before it is put into a controller.
struct Value {
    Value() = default;
    explicit Value(FieldType t) : type(t) {}
    FieldType type = FieldType::Bool;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;          // Text, Clip, Template/Asset path
    int node = -1;          // Node/Controller: index into the nodes being built, -1 none
    Ref<Node> external;     // Node/Controller outside the nodes being built (copies of live nodes)
    std::string className;  // Controller: the class looked for on the node
    Picture picture;
    std::vector<Value> list;                            // List
    std::vector<std::pair<std::string, Value>> record;  // Record: field values by name
};

// What a value needs at the moment it is put into a controller.
struct Resolver {
    const std::vector<Node*>* nodes = nullptr;
    std::function<Template(const std::string&)> templateAt;
    std::function<Asset*(const std::string&)> assetAt;
    Node* NodeAt(const Value& v) const;
};
// What capturing a live controller's fields needs: where nodes of the copied subtree sit.
struct Capturer {
    std::function<int(const Node*)> indexOf;  // -1 when outside the copied subtree
};

struct FieldDecl {
    std::string name;
    FieldType type;
    FieldType elementType = FieldType::Bool;  // for List
    const ClassInfo* refClass = nullptr;      // Controller / Asset / Record: the class expected
    std::function<void(void* self, const Value&, const Resolver&)> apply;
    std::function<Value(const void* self, const Capturer&)> capture;
};

enum class ArgType { None, Int, Float, Text, Node };
// A class's own rule on its content, beyond what the field types say: a digit in a node's name
// read as an index into a list, a list that needs a number of entries. The loader runs it on
// every controller of the class (and of its subclasses) in each file it parses, so that the
// content check and the game's log name the file and the path, instead of the level
// misbehaving later.
struct ProtoController;
struct ContentRuleCheck {
    const Proto& proto;
    int node;  // the node carrying the controller
    const ProtoController& controller;
    // A fault at `sub` below the path of node `at` (sub "" : the node itself).
    std::function<void(int at, const std::string& sub, const std::string& what)> fault;
    const Value* FieldValue(std::string_view field) const;  // as set by the content; null: default
};
using ContentRule = std::function<void(const ContentRuleCheck&)>;

struct OpDecl {
    std::string name;
    ArgType arg = ArgType::None;
    std::function<void(Controller*, const OpArg&)> call;
};

struct ClassInfo {
    enum class Kind { Controller, Asset, Record } kind = Kind::Controller;
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Controller>()> createController;
    // The C++ class of a controller class: lets a controller added in code (Node::Add<T>)
    // find its registration, so it is named, found by class and copied like a loaded one.
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::vector<FieldDecl> fields;
    std::vector<OpDecl> ops;
    ContentRule contentRule;  // none for most classes
    // Makes a fresh instance, hands it to the callback (as the loader hands an instance to
    // FieldDecl::apply) and destroys it: set by the registration templates below.
    std::function<void(const std::function<void(const void*)>&)> withFresh;

    const FieldDecl* FindField(std::string_view n) const;  // own, then the bases'
    const OpDecl* FindOp(std::string_view n) const;
    bool IsA(const ClassInfo* other) const;
    void ForEachField(const std::function<void(const FieldDecl&)>& f) const;  // bases first
    // The value a field of this class (its own or inherited) has in a freshly made instance:
    // what content leaves out. A class may start a base's field at a value of its own, so each
    // class captures its own. Taken from a fresh instance on first use; null for a field the
    // class does not have.
    const Value* DefaultOf(const FieldDecl& f) const;

  private:
    mutable std::once_flag defaultsTaken_;
    mutable std::vector<std::pair<const FieldDecl*, Value>> defaults_;
};

// Whether two values of one field are the same once read: a record's missing fields count
// at their record class's defaults, floats compare as the floats the loader holds.
bool SameValue(const Value& a, const Value& b, FieldType type, FieldType element, const ClassInfo* refClass);
bool SameValue(const Value& a, const Value& b, const FieldDecl& f);

class ClassDB {
  public:
    static const ClassInfo* Find(std::string_view name);
    static const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& All();
    static ClassInfo& Add(const std::string& name);
};

template <class T>
struct ClassOf {
    static inline const ClassInfo* info = nullptr;
};

// ---- field traits: which content type a C++ member is ----
template <class M, class = void>
struct FieldTraits;

// A member held as it is in one slot of a Value.
template <class M, FieldType T, M Value::*Slot>
struct PlainFieldTraits {
    static constexpr FieldType type = T;
    static void Apply(M& m, const Value& v, const Resolver&) { m = v.*Slot; }
    static Value Capture(const M& m, const Capturer&) {
        Value v{T};
        v.*Slot = m;
        return v;
    }
};
template <>
struct FieldTraits<bool> : PlainFieldTraits<bool, FieldType::Bool, &Value::b> {};
template <>
struct FieldTraits<int> : PlainFieldTraits<int, FieldType::Int, &Value::i> {};
template <>
struct FieldTraits<float> : PlainFieldTraits<float, FieldType::Float, &Value::f> {};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string, FieldType::Text, &Value::s> {};
template <>
struct FieldTraits<Picture> : PlainFieldTraits<Picture, FieldType::Picture, &Value::picture> {};
template <>
struct FieldTraits<Template> {
    static constexpr FieldType type = FieldType::Template;
    static void Apply(Template& m, const Value& v, const Resolver& r) {
        m = v.s.empty() ? Template{} : r.templateAt(v.s);
    }
    static Value Capture(const Template& m, const Capturer&) {
        Value v{FieldType::Template};
        v.s = m.path;
        return v;
    }
};
// An audio clip, by the name of its sound description under content/sounds.
struct ClipName {
    std::string name;
    bool empty() const { return name.empty(); }
};
template <>
struct FieldTraits<ClipName> {
    static constexpr FieldType type = FieldType::Clip;
    static void Apply(ClipName& m, const Value& v, const Resolver&) { m.name = v.s; }
    static Value Capture(const ClipName& m, const Capturer&) {
        Value v{FieldType::Clip};
        v.s = m.name;
        return v;
    }
};

Value CaptureNode(const Node* n, const Capturer& c);

template <>
struct FieldTraits<Ref<Node>> {
    static constexpr FieldType type = FieldType::Node;
    static void Apply(Ref<Node>& m, const Value& v, const Resolver& r) { m = r.NodeAt(v); }
    static Value Capture(const Ref<Node>& m, const Capturer& c) { return CaptureNode(m.get(), c); }
};
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Controller, T>>> {
    static constexpr FieldType type = FieldType::Controller;
    static const ClassInfo* refClass() { return ClassOf<T>::info; }
    static void Apply(Ref<T>& m, const Value& v, const Resolver& r) {
        Node* n = r.NodeAt(v);
        m = n ? n->Get<T>() : nullptr;
    }
    static Value Capture(const Ref<T>& m, const Capturer& c) {
        Value v = CaptureNode(m ? m->node() : nullptr, c);
        v.type = FieldType::Controller;
        if (ClassOf<T>::info) v.className = ClassOf<T>::info->name;
        return v;
    }
};
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr FieldType type = FieldType::Asset;
    static const ClassInfo* refClass() { return ClassOf<T>::info; }
    static void Apply(T*& m, const Value& v, const Resolver& r) {
        m = v.s.empty() ? nullptr : dynamic_cast<T*>(r.assetAt(v.s));
    }
    static Value Capture(T* const& m, const Capturer&) {
        Value v{FieldType::Asset};
        if (m) v.s = m->path;
        return v;
    }
};
// Records: plain structs with their own static Describe, held by value in lists.
template <class T>
    struct FieldTraits < T,
    std::enable_if_t < std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires {
    T::kIsRecord;
} >> {
    static constexpr FieldType type = FieldType::Record;
    static const ClassInfo* refClass() {
        return ClassOf<T>::info;
    }
    static void Apply(T & m, const Value& v, const Resolver& r);
    static Value Capture(const T& m, const Capturer& c);
};
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldType type = FieldType::List;
    static constexpr FieldType elementType = FieldTraits<E>::type;
    static void Apply(std::vector<E>& m, const Value& v, const Resolver& r) {
        m.clear();
        m.resize(v.list.size());
        for (size_t i = 0; i < v.list.size(); ++i) FieldTraits<E>::Apply(m[i], v.list[i], r);
    }
    static Value Capture(const std::vector<E>& m, const Capturer& c) {
        Value v{FieldType::List};
        for (auto& e : m) v.list.push_back(FieldTraits<E>::Capture(e, c));
        return v;
    }
};

template <class Tr>
const ClassInfo* RefClassOf() {
    if constexpr (requires { Tr::refClass(); })
        return Tr::refClass();
    else
        return nullptr;
}

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class C>
    ClassBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return addField<M>(
            name, [member](auto* self) -> auto& { return self->*member; });
    }
    // A field of a plain struct member, e.g. a settings struct: content names it flat.
    //   b.field("freezeWhilePopupOpen", &LevelDragDrop::rules, &DragRules::freezeWhilePopupOpen);
    template <class M, class S, class C>
    ClassBuilder& field(const char* name, S C::*part, M S::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return addField<M>(
            name, [ part, member ](auto* self) -> auto& { return (self->*part).*member; });
    }

    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)()) {
        return addOp(name, ArgType::None, [m](Controller* c, const OpArg&) { (static_cast<T*>(c)->*m)(); });
    }
    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)(int)) {
        return addOp(name, ArgType::Int, [m](Controller* c, const OpArg& a) {
            (static_cast<T*>(c)->*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)(float)) {
        return addOp(name, ArgType::Float, [m](Controller* c, const OpArg& a) {
            (static_cast<T*>(c)->*m)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
        });
    }
    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)(std::string)) {
        return addOp(name, ArgType::Text, [m](Controller* c, const OpArg& a) {
            (static_cast<T*>(c)->*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : "");
        });
    }
    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)(const std::string&)) {
        return addOp(name, ArgType::Text, [m](Controller* c, const OpArg& a) {
            (static_cast<T*>(c)->*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : "");
        });
    }
    template <class C>
    ClassBuilder& op(const char* name, void (C::*m)(Node*)) {
        return addOp(name, ArgType::Node, [m](Controller* c, const OpArg& a) {
            (static_cast<T*>(c)->*m)(std::holds_alternative<Ref<Node>>(a) ? std::get<Ref<Node>>(a).get()
                                                                          : nullptr);
        });
    }

    // The class's own content rule (see ContentRule).
    ClassBuilder& rule(ContentRule r) {
        info_.contentRule = std::move(r);
        return *this;
    }

  private:
    // at(self) gives the member's storage, for a T* and for a const T*.
    template <class M, class At>
    ClassBuilder& addField(const char* name, At at) {
        using Tr = FieldTraits<M>;
        FieldDecl d;
        d.name = name;
        d.type = Tr::type;
        if constexpr (Tr::type == FieldType::List) {
            using E = typename M::value_type;
            d.elementType = FieldTraits<E>::type;
            d.refClass = RefClassOf<FieldTraits<E>>();
        } else {
            d.refClass = RefClassOf<Tr>();
        }
        d.apply = [at](void* self, const Value& v, const Resolver& r) {
            Tr::Apply(at(static_cast<T*>(self)), v, r);
        };
        d.capture = [at](const void* self, const Capturer& c) {
            return Tr::Capture(at(static_cast<const T*>(self)), c);
        };
        info_.fields.push_back(std::move(d));
        return *this;
    }
    ClassBuilder& addOp(const char* name, ArgType t, std::function<void(Controller*, const OpArg&)> f) {
        info_.ops.push_back({name, t, std::move(f)});
        return *this;
    }
    ClassInfo& info_;
};

// Registers a controller class. Base, when given, must be registered first.
template <class T, class Base = Controller>
ClassInfo& RegisterController(const std::string& name) {
    static_assert(std::is_base_of_v<Controller, T>);
    ClassInfo& info = ClassDB::Add(name);
    info.kind = ClassInfo::Kind::Controller;
    if constexpr (!std::is_same_v<Base, Controller>) info.base = ClassOf<Base>::info;
    info.createController = [] { return std::make_unique<T>(); };
    info.withFresh = [](const std::function<void(const void*)>& use) {
        auto fresh = std::make_unique<T>();
        use(static_cast<const Controller*>(fresh.get()));
    };
    info.type = &typeid(T);
    ClassOf<T>::info = &info;
    if (info.fields.empty() && info.ops.empty()) {
        ClassBuilder<T> b(info);
        if constexpr (requires { T::Describe(b); }) T::Describe(b);
    }
    return info;
}

// Registers a class whose content is fields alone (an asset or a record), described once.
template <class T>
ClassInfo& RegisterFieldsClass(const std::string& name, ClassInfo::Kind kind) {
    ClassInfo& info = ClassDB::Add(name);
    info.kind = kind;
    ClassOf<T>::info = &info;
    if (info.fields.empty()) {
        ClassBuilder<T> b(info);
        T::Describe(b);
    }
    return info;
}

template <class T>
ClassInfo& RegisterAsset(const std::string& name) {
    ClassInfo& info = RegisterFieldsClass<T>(name, ClassInfo::Kind::Asset);
    info.createAsset = [] { return std::make_unique<T>(); };
    info.withFresh = [](const std::function<void(const void*)>& use) {
        auto fresh = std::make_unique<T>();
        use(static_cast<const Asset*>(fresh.get()));
    };
    return info;
}

template <class T>
ClassInfo& RegisterRecord(const std::string& name) {
    ClassInfo& info = RegisterFieldsClass<T>(name, ClassInfo::Kind::Record);
    // As a record read from content starts (FieldTraits<Record>::Apply).
    info.withFresh = [](const std::function<void(const void*)>& use) {
        const T fresh{};
        use(&fresh);
    };
    return info;
}

template <class T>
    void FieldTraits < T,
    std::enable_if_t < std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires {
    T::kIsRecord;
}
>> ::Apply(T& m, const Value& v, const Resolver& r) {
    m = T{};
    const ClassInfo* info = ClassOf<T>::info;
    if (!info) return;
    for (auto& [name, fv] : v.record)
        if (auto* f = info->FindField(name)) f->apply(&m, fv, r);
}
template <class T>
    Value FieldTraits < T,
    std::enable_if_t < std::is_class_v<T> && !std::is_base_of_v<Object, T> && requires {
    T::kIsRecord;
}
>> ::Capture(const T& m, const Capturer& c) {
    Value v{FieldType::Record};
    if (const ClassInfo* info = ClassOf<T>::info)
        for (auto& f : info->fields) v.record.emplace_back(f.name, f.capture(&m, c));
    return v;
}

}  // namespace aha
