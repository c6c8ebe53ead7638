/*
 * Drives the home menu: button operations play named clips on the shared canvas along with a click
 * sound, and some also call on the scene root. Start copies the idea labels into statics, so that
 * the static RefreshIdea can write the stored count without a HomeScreen at hand. Start may also
 * raise the no-more-levels notice, which the level buttons use too. Update prepares a panel while
 * the finger is still down on its button.
 */
#include "screens/home_screen.h"

#include <utility>

#include "core/audio_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "settings/setting.h"

namespace aha {

// Shared by all instances: the screen that started last decides which labels RefreshIdea writes
// to.
Ref<Node> HomeScreen::_IdeaSt;
Ref<Node> HomeScreen::_IdeaSt2;

void HomeScreen::Describe(ClassBuilder<HomeScreen>& b) {
    b.field("canvas", &HomeScreen::canvas)
        .field("audi", &HomeScreen::audi)
        .field("_Idea", &HomeScreen::_Idea);
    b.field("_Idea2", &HomeScreen::_Idea2).field("pauseTransparentBG", &HomeScreen::pauseTransparentBG);
    b.field("noLevelPopup", &HomeScreen::noLevelPopup);
    b.op("PlayBtn", &HomeScreen::PlayBtn)
        .op("SettingBtn", &HomeScreen::SettingBtn)
        .op("Idea", &HomeScreen::Idea);
    b.op("Daily", &HomeScreen::Daily).op("DongThuyen", &HomeScreen::DongThuyen);
    b.op("FixShipToHOme", &HomeScreen::FixShipToHOme).op("NoLevelLeft", &HomeScreen::NoLevelLeft);
    b.op("RefreshIdea", &HomeScreen::RefreshIdeaOp);
}

namespace {
void Click(const Ref<AudioManager>& a) {
    if (a) a->PlayMusicButton();
}
void Dim(Node* n) {
    if (auto* root = RootGameobject::Of(n)) root->IncreaseOppa();
}
}  // namespace

void HomeScreen::Start() {
    _IdeaSt = _Idea;
    _IdeaSt2 = _Idea2;
    // Must follow the two assignments above, or the labels would keep their old text until the
    // next refresh.
    RefreshIdea();
    // The stored flag makes this a one-time notice: a highest level of 40 does not raise it, 41
    // does, and later starts find the flag set.
    if (Storage::GetIsShowNewLevelComingSoon() == 0 && Storage::GetMaxLevel() > 40) {
        NoLevelLeft();
        Storage::SetIsShowNewLevelComingSoon();
    }
}

void HomeScreen::OnEnable() {
    // Checked on every enable, so with music switched off, coming back to this screen starts
    // nothing.
    if (!Setting::musicOn) return;
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayBGMusic();
}

void HomeScreen::PlayBtn() {
    anim::Play(canvas.get(), "SelectLevelIn");
    ForeseeGrid(node());
    anim::Play(canvas.get(), "SettingBarIn", 1);
    anim::Play(canvas.get(), "IdeaOut", 2);
    Click(audi);
}

// A finger down on a button that slides a panel in: the panel is foreseen, for its pictures to
// be made while the finger lifts (the panel waits below the screen, its pictures asked for with
// the rest of the scene's, which can keep the workers busy for a while after a launch).
void HomeScreen::Update() {
    static constexpr std::pair<const char*, const char*> kPanels[] = {
        {"SettingsBtn", "SettingScr"}, {"IdeaBtn", "IdeaScr"}, {"DailyBtn", "DailyScr"}};
    Input& in = Engine::Get().input();
    // The test for a selected node also guards the comparison below: a button that is not found as
    // a child must not match an empty selection.
    if (!in.PressedThisFrame() || !in.selected() || !canvas) return;
    for (const auto& [button, panel] : kPanels)
        if (in.selected() == node()->Find(button)) Engine::Get().ForeseePart(canvas->Find(panel));
}

void HomeScreen::SettingBtn() {
    Click(audi);
    anim::Play(canvas.get(), "SettingIn", 0);
    Dim(node());
}

void HomeScreen::Idea() {
    anim::Play(canvas.get(), "IdeaIn");
    Dim(node());
    Click(audi);
}

void HomeScreen::Daily() {
    anim::Play(canvas.get(), "DailyIn");
    Dim(node());
    Click(audi);
}

void HomeScreen::DongThuyen() {
    anim::Play(canvas.get(), "FixShipOn", 3);
    anim::Play(canvas.get(), "HomeToFixShip");
    if (auto* root = RootGameobject::Of(node()))
        if (root->backDongThuyen) root->backDongThuyen->SetActive(true);
    Click(audi);
}

void HomeScreen::FixShipToHOme() {
    anim::Rebind(canvas.get());
    anim::Play(canvas.get(), "FixShipToHOme");
    Click(audi);
}

// Reached from Start and from a level button above 40. The popup grows from whatever scale it has
// at the time, as none is set here first; after a close that shrank it to 0 it grows from nothing.
void HomeScreen::NoLevelLeft() {
    if (pauseTransparentBG) pauseTransparentBG->SetActive(true);
    if (Node* p = noLevelPopup.get()) {
        p->SetActive(true);
        tween::ScaleTo(p, 1.3f, 0.4f).SetEase(Ease::OutBack);
    }
    if (Node* bg = pauseTransparentBG.get()) {
        // The backdrop is made fully clear before the fade, or it would show its previous darkness
        // for a moment. A node may draw through an image or a sprite, so both are handled.
        if (bg->image) bg->image->color = {0, 0, 0, 0};
        if (bg->sprite) bg->sprite->color = {0, 0, 0, 0};
        tween::FadeTo(bg, 0.5f, 1.0f);
    }
}

// Before any HomeScreen has started both refs are empty and the call changes nothing. Call it
// after the stored idea count changes, since the labels do not follow it by themselves.
void HomeScreen::RefreshIdea() {
    std::string s = std::to_string(Storage::GetIdea());
    for (Node* n : {_IdeaSt.get(), _IdeaSt2.get()})
        if (n)
            if (auto* t = n->FindText()) t->text = s;
}

}  // namespace aha
