/*
 * Compares the text of an input field with a fixed answer and reports a win or a wrong mark.
 * CheckField does this on a submission, while CheckTypedContent is the content rule that reports
 * an input node with no field to read. A level built on the class supplies only its answer and the
 * choice of showing "?" after a wrong one.
 */
#include "levels/level_37.h"

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

void TypedAnswerLevel::CheckField() {
    InputFieldView* field = input ? input->inputField.get() : nullptr;
    if (!field) {
        LogWarning(node()->name + ": input has no input field; the answer cannot be read");
        return;
    }
    // The root may be null: the win is still reported then, and only the effects are left out.
    auto* root = RootGameobject::Of(node());
    if (field->text == answer_) {
        GameManager::Win();
        if (root) root->PlayWinEff(winLosePos.get());
        return;
    }
    if (questionMarkOnWrong_) field->text = "?";
    if (root) root->WrongEff(winLosePos.get());
}

void TypedAnswerLevel::CheckTypedContent(const ContentRuleCheck& c, const char* cls) {
    RequireNodeFields(c, cls, {"input", "winLosePos"});
    const Value* v = c.FieldValue("input");
    // The index is checked against both ends of the node list before it is used.
    if (v && v->node >= 0 && v->node < static_cast<int>(c.proto.nodes.size()) &&
        !c.proto.nodes[v->node].inputField)
        c.fault(c.node, std::string("controllers/") + cls + "/fields/input",
                "\"" + c.proto.nodes[v->node].name + "\" has no input field to type the answer into");
}

void Level_37_CheckInputField::Describe(ClassBuilder<Level_37_CheckInputField>& b) {
    DescribeTyped(b, "Level_37_CheckInputField");
}

}  // namespace aha
