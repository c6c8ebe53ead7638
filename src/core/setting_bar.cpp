/*
 * Keeps the top bar in step with the game phase and opens the pause and skip screens from it. The
 * layout is chosen from GameManager::GamePhase and the numbers are read from Storage, so a caller
 * changes those first and refreshes afterwards; nothing here watches them for changes.
 */
#include "core/setting_bar.h"

#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"

namespace aha {

void SettingBar::Describe(ClassBuilder<SettingBar>& b) {
    b.field("ideaTxt", &SettingBar::ideaTxt).field("currentLeveLText", &SettingBar::currentLeveLText);
    b.field("idea", &SettingBar::idea).field("passLevelBtn", &SettingBar::passLevelBtn);
    b.field("pauseBtn", &SettingBar::pauseBtn).field("backBtn", &SettingBar::backBtn);
    b.field("skipLevel", &SettingBar::skipLevel).field("pauseScr", &SettingBar::pauseScr);
    b.field("SkipScr", &SettingBar::SkipScr);
    b.op("Refresh", &SettingBar::Refresh)
        .op("Pause", &SettingBar::Pause)
        .op("OpenSkipScr", &SettingBar::OpenSkipScr);
}

// A missing node, or one without a text, is skipped, so the bar works with fields left unset.
static void SetText(Ref<Node>& n, const std::string& s) {
    if (n)
        if (auto* t = n->FindText()) t->text = s;
}
static void SetActive(Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}

void SettingBar::Refresh() {
    // In a phase that matches neither branch the layout stays as it was and only the idea count is
    // rewritten.
    if (GameManager::GamePhase == Constants::Name(Constants::GamePhase::Menu_Phase)) {
        SetActive(passLevelBtn, false);
        if (idea) {
            idea->SetAnchoredPosition({563, 0});
            if (idea->button) idea->button->interactable = false;
        }
        SetActive(pauseBtn, false);
        SetActive(backBtn, true);
        SetActive(skipLevel, false);
        SetText(currentLeveLText, "Level " + std::to_string(Storage::GetMaxLevel()));
    }
    if (GameManager::GamePhase == Constants::Name(Constants::GamePhase::Play_Phase)) {
        if (idea) {
            idea->SetAnchoredPosition({350, 0});
            if (idea->button) idea->button->interactable = true;
        }
        SetActive(skipLevel, true);
        SetActive(pauseBtn, true);
        SetActive(backBtn, false);
        // GetCurrentLevel stores 1 when it reads 0, so a fresh store shows "Level 1" here.
        SetText(currentLeveLText, "Level " + std::to_string(Storage::GetCurrentLevel()));
    }
    SetText(ideaTxt, std::to_string(Storage::GetIdea()));
}

void SettingBar::Pause() {
    // Win::NextLevelBtn clears isWin, so the bar answers again from that moment, even before the
    // next level is in place.
    if (GameManager::isWin) return;
    SetActive(pauseScr, true);
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
}

void SettingBar::OpenSkipScr() {
    if (GameManager::isWin) return;
    SetActive(SkipScr, true);
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
}

}  // namespace aha
