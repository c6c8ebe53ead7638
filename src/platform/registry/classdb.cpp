/*
 * Keeps one process-wide table of class descriptions, filled by name at registration and read by
 * the loader, the scene layer and copying. Lookups start at a class and walk its base links; field
 * defaults come from a fresh instance, captured once and kept with the class. Those defaults feed
 * the comparison of values, where a record's missing field counts as its default. Register a class
 * and describe its fields before asking for its defaults, as they are stored by field address.
 */
#include "platform/registry/classdb.h"

#include "platform/registry/proto.h"

namespace aha {

const char* FieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Bool:
            return "bool";
        case FieldType::Int:
            return "int";
        case FieldType::Float:
            return "float";
        case FieldType::Text:
            return "text";
        case FieldType::Node:
            return "node";
        case FieldType::Controller:
            return "controller";
        case FieldType::Template:
            return "template";
        case FieldType::Picture:
            return "picture";
        case FieldType::Clip:
            return "clip";
        case FieldType::Asset:
            return "asset";
        case FieldType::Record:
            return "record";
        case FieldType::List:
            return "list";
    }
    return "?";
}

namespace {
auto& Registry() {
    // Built on the first call, so registration from another file's static initialiser finds it
    // ready. Each ClassInfo is held by pointer and keeps its address as the map grows, which the
    // raw base and ClassOf pointers rely on.
    static std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes;
    return classes;
}
}  // namespace

const ClassInfo* ClassDB::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& ClassDB::All() {
    return Registry();
}

namespace {
// What the scene layer asks of the registry (scene/controller.h).
ClassLookup gLookup{
    [](const ClassInfo* c) -> const std::string& { return c->name; },
    [](std::string_view n) { return ClassDB::Find(n); },
    [](const std::type_info& t) -> const ClassInfo* {
        // Assets and records leave type null and are passed over. A C++ class registered under two
        // names yields the one that sorts first.
        for (auto& [name, info] : ClassDB::All())
            if (info->type && *info->type == t) return info.get();
        return nullptr;
    },
    [](const ClassInfo* c, const ClassInfo* ancestor) { return c->IsA(ancestor); },
};
}  // namespace

ClassInfo& ClassDB::Add(const std::string& name) {
    ClassLookup::installed = &gLookup;
    auto& r = Registry();
    // A name added again gets its existing ClassInfo back, so pointers already handed out stay
    // valid.
    auto& slot = r[name];
    if (!slot) {
        slot = std::make_unique<ClassInfo>();
        slot->name = name;
    }
    return *slot;
}

const Value* ContentRuleCheck::FieldValue(std::string_view field) const {
    for (auto& [decl, value] : controller.values)
        if (decl && decl->name == field) return &value;
    return nullptr;
}

const FieldDecl* ClassInfo::FindField(std::string_view n) const {
    // The nearest class wins: a subclass field hides a base field of the same name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpDecl* ClassInfo::FindOp(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo* other) const {
    // A class counts as its own ancestor; a null other gives false.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

void ClassInfo::ForEachField(const std::function<void(const FieldDecl&)>& f) const {
    if (base) base->ForEachField(f);
    for (auto& d : fields) f(d);
}

const Value* ClassInfo::DefaultOf(const FieldDecl& f) const {
    // Runs once per class, even with several threads asking. Adding a field afterwards could move
    // the vector's elements and leave the stored addresses dangling.
    std::call_once(defaultsTaken_, [this] {
        if (!withFresh) return;
        withFresh([this](const void* fresh) {
            ForEachField(
                [&](const FieldDecl& d) { defaults_.emplace_back(&d, d.capture(fresh, Capturer{})); });
        });
    });
    for (auto& [decl, value] : defaults_)
        if (decl == &f) return &value;
    return nullptr;
}

namespace {
bool NoNode(const Value& v) {
    return v.node < 0 && !v.external;
}
}  // namespace

bool SameValue(const Value& a, const Value& b, FieldType type, FieldType element, const ClassInfo* refClass) {
    switch (type) {
        case FieldType::Bool:
            return a.b == b.b;
        case FieldType::Int:
            return a.i == b.i;
        case FieldType::Float:
            return a.f == b.f;
        case FieldType::Text:
        case FieldType::Clip:
        case FieldType::Template:
        case FieldType::Asset:
            return a.s == b.s;
        case FieldType::Node:
        case FieldType::Controller:
            // Any negative index without an external node means none, so -1 and -2 compare equal.
            if (NoNode(a) || NoNode(b)) return NoNode(a) && NoNode(b);
            return a.node == b.node && a.external == b.external;
        case FieldType::Picture:
            return a.picture == b.picture;
        case FieldType::Record: {
            if (!refClass) return false;
            auto valueOf = [&](const Value& v, const FieldDecl& f) -> const Value* {
                for (auto& [name, fv] : v.record)
                    if (name == f.name) return &fv;
                // With a default delay of 2, a record omitting delay equals one that sets it to 2.
                return refClass->DefaultOf(f);
            };
            bool same = true;
            refClass->ForEachField([&](const FieldDecl& f) {
                const Value *x = valueOf(a, f), *y = valueOf(b, f);
                // A field with neither a value nor a default makes the records differ. Names the
                // class does not declare are ignored.
                same = same && x && y && SameValue(*x, *y, f);
            });
            return same;
        }
        case FieldType::List:
            if (a.list.size() != b.list.size()) return false;
            for (size_t i = 0; i < a.list.size(); ++i)
                if (!SameValue(a.list[i], b.list[i], element, FieldType::Bool, refClass)) return false;
            return true;
    }
    return false;
}

bool SameValue(const Value& a, const Value& b, const FieldDecl& f) {
    return SameValue(a, b, f.type, f.elementType, f.refClass);
}

Node* Resolver::NodeAt(const Value& v) const {
    if (v.external) return v.external.get();
    // With three nodes, indexes 0 to 2 resolve; -1 and 3 give null.
    if (!nodes || v.node < 0 || v.node >= static_cast<int>(nodes->size())) return nullptr;
    return (*nodes)[v.node];
}

Value CaptureNode(const Node* n, const Capturer& c) {
    Value v{FieldType::Node};
    if (!n) return v;
    // An index lets a copy point at its own copied node; a node outside the subtree, or a capture
    // without indexOf, keeps a reference to the live node.
    int idx = c.indexOf ? c.indexOf(n) : -1;
    if (idx >= 0)
        v.node = idx;
    else
        v.external = n;
    return v;
}

void Invoke(const Bindings& bindings) {
    // Copy first: an operation may change the list it was called from.
    Bindings copy = bindings;
    for (auto& b : copy) {
        // Read at each binding's turn, so a target that has become null through an earlier
        // operation is skipped.
        Controller* c = b.target.get();
        if (c && b.op) b.op->call(c, b.arg);
    }
}

}  // namespace aha
