// Level 37 (and, through TypedAnswerLevel, level 40): the answer is typed into an input field
// and a submit control calls CheckField(). The typed text must equal the answer exactly: no
// trimming and no number parsing, so " 104", "0104" and "104.0" are all wrong.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class TypedAnswerLevel : public Controller {
  public:
    Ref<Node> input;       // the input field the player types into
    Ref<Node> winLosePos;  // where the win or the wrong-answer mark shows

    // Bound to the submit control. A submission after the win reports the win again, which the
    // game ignores for a level that is already won; the field stays live all the same.
    void CheckField();

  protected:
    TypedAnswerLevel(std::string answer, bool questionMarkOnWrong)
        : answer_(std::move(answer)), questionMarkOnWrong_(questionMarkOnWrong) {}
    template <class T>
    static void DescribeTyped(ClassBuilder<T>& b, const char* cls) {
        b.field("input", &T::input).field("winLosePos", &T::winLosePos);
        b.op("CheckField", &T::CheckField);
        b.rule([cls](const ContentRuleCheck& c) { CheckTypedContent(c, cls); });
    }
    // The field must be an input field: without one no answer can ever be read.
    static void CheckTypedContent(const ContentRuleCheck& c, const char* cls);

  private:
    std::string answer_;
    bool questionMarkOnWrong_;
};

class Level_37_CheckInputField : public TypedAnswerLevel {
  public:
    static void Describe(ClassBuilder<Level_37_CheckInputField>& b);
    // A wrong answer stays in the field, to be corrected.
    Level_37_CheckInputField() : TypedAnswerLevel("104", false) {}
};

}  // namespace aha
