#include "levels/content_rules.h"

#include "platform/registry/proto.h"

namespace aha {

void RequireNodeFields(const ContentRuleCheck& c, const char* cls,
                       std::initializer_list<const char*> fields) {
    for (const char* f : fields) {
        const Value* v = c.FieldValue(f);
        if (!v || v->node < 0)
            c.fault(c.node, std::string("controllers/") + cls + "/fields/" + f, "is not set");
    }
}

void RequireTaggedNode(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> tags,
                       const std::string& what) {
    for (const ProtoNode& n : c.proto.nodes) {
        bool all = true;
        for (const char* t : tags) all = all && n.name.find(t) != std::string::npos;
        if (all) return;
    }
    std::string named;
    for (const char* t : tags) named += (named.empty() ? "\"" : " and \"") + std::string(t) + "\"";
    c.fault(c.node, std::string("controllers/") + cls, "no node named with " + named + ": " + what);
}

std::string ReferencedName(const ContentRuleCheck& c, const char* field) {
    const Value* v = c.FieldValue(field);
    if (!v || v->node < 0 || v->node >= static_cast<int>(c.proto.nodes.size())) return "";
    return c.proto.nodes[v->node].name;
}

}  // namespace aha
