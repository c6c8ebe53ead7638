// Content rules that several level controllers share (ClassBuilder::rule): the references and
// the tagged nodes without which a level could never be won or lost. The content check names
// the file and the path; the game logs the same line and plays on.
#pragma once
#include <initializer_list>
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

// Each field must refer to a node of the template.
void RequireNodeFields(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> fields);
// Some node of the template carries every one of `tags` in its name; `what` says what it is for.
void RequireTaggedNode(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> tags,
                       const std::string& what);
// The name of the node a reference field points at, "" when it is not set.
std::string ReferencedName(const ContentRuleCheck& c, const char* field);

}  // namespace aha
