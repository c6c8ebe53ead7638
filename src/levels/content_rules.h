// Content rules that several level controllers share (ClassBuilder::rule): the references and
// the tagged nodes without which a level could never be won or lost. The content check names
// the file and the path; the game logs the same line and plays on.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

// Each field must refer to a node of the template.
void RequireNodeFields(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> fields);
// Some node of the template carries every one of `tags` in its name; `what` says what it is for.
void RequireTaggedNode(const ContentRuleCheck& c, const char* cls, std::initializer_list<const char*> tags,
                       const std::string& what);
// The field refers to a node with a skeletal view that has every one of the named animations
// (those the controller plays on it).
void RequireSkeletonAnimations(const ContentRuleCheck& c, const char* cls, const char* field,
                               std::initializer_list<const char*> animations);
// Some node's slide event (a rub, a stir) is bound to the operation.
void RequireSlideBinding(const ContentRuleCheck& c, const char* cls, const char* method);
// The name of the node a reference field points at, "" when it is not set.
std::string ReferencedName(const ContentRuleCheck& c, const char* field);
// The index of the node a reference field points at, -1 when it is not set.
int ReferencedNode(const ContentRuleCheck& c, const char* field);
// The index a button's name gives into a posList: its digits; none when it has none.
std::optional<int> PosListIndex(std::string_view name);
// Every button bound to `method` (Unlock) must name an entry of the controller's posList by
// the digits of its name, and button "2" needs its simple animation: otherwise the press would
// read past the list or play nothing. `what` is what the level calls its buttons ("sign").
void CheckPosListButtons(const ContentRuleCheck& c, const char* method, const std::string& what);
// A number as a message shows it: 0.1, 130, 1e+06.
std::string NumberText(float v);

// A node that is won by pinching it: the node in `field` needs a pinch whose limit lets its
// scale y get to `target` - down to it (shrink) or up to it (grow) - from a start on the far
// side of it. With `world`, the scales of its parents in the template count too.
enum class PinchGoal { Shrink, Grow };
void RequirePinchReach(const ContentRuleCheck& c, const char* cls, const char* field, PinchGoal goal,
                       float target, bool world);

}  // namespace aha
