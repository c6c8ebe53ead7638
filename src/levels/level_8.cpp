#include "levels/level_8.h"

#include <string>

#include "core/game_manager.h"
#include "core/root_gameobject.h"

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
    auto* root = RootGameobject::Of(node());
    if (resultInt == 10) {
        GameManager::Win();
        if (root) root->PlayWinEff(winEff.get());
    } else if (root) {
        root->WrongEff(wrongPos.get());
    }
}

}  // namespace aha
