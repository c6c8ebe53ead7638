/*
 * Keeps a counter that two buttons raise and lower without limits, so it may go below zero. Each
 * change is written to the label by ShowResult, while ClickOk judges the number itself, not the
 * text.
 */
#include "levels/level_8.h"

#include <string>

#include "core/root_gameobject.h"
#include "levels/level_steps.h"

namespace aha {

void Level_8_ClickButton::Describe(ClassBuilder<Level_8_ClickButton>& b) {
    b.field("resultText", &Level_8_ClickButton::resultText).field("wrongPos", &Level_8_ClickButton::wrongPos);
    b.field("winEff", &Level_8_ClickButton::winEff);
    b.op("ClickPlus", &Level_8_ClickButton::ClickPlus).op("ClickNimbus", &Level_8_ClickButton::ClickNimbus);
    b.op("ClickOk", &Level_8_ClickButton::ClickOk);
}

void Level_8_ClickButton::ShowResult() {
    if (TextView* t = resultText ? resultText->FindText() : nullptr) t->text = std::to_string(resultInt);
}

void Level_8_ClickButton::ClickPlus() {
    ++resultInt;
    ShowResult();
}

void Level_8_ClickButton::ClickNimbus() {
    --resultInt;
    ShowResult();
}

void Level_8_ClickButton::ClickOk() {
    // A wrong try leaves the counter as it is: OK at 9 draws the mark, then one ClickPlus and OK
    // win.
    if (resultInt == 10) {
        ReportWin(node(), winEff.get());
    } else if (auto* root = RootGameobject::Of(node())) {
        root->WrongEff(wrongPos.get());
    }
}

}  // namespace aha
