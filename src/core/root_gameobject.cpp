#include "core/root_gameobject.h"

#include "core/audio_manager.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/pause.h"
#include "core/setting_bar.h"
#include "platform/engine.h"
#include "progression/daily.h"
#include "progression/dong_thuyen.h"
#include "screens/home_screen.h"
#include "screens/transion.h"
#include "settings/setting.h"

namespace aha {

void RootGameobject::Describe(ClassBuilder<RootGameobject>& b) {
    b.field("_audio", &RootGameobject::_audio).field("_daily", &RootGameobject::_daily);
    b.field("_home", &RootGameobject::_home).field("pause", &RootGameobject::pause);
    b.field("dongThuyen", &RootGameobject::dongThuyen).field("transScr", &RootGameobject::transScr);
    b.field("settingBar", &RootGameobject::settingBar).field("level", &RootGameobject::level);
    b.field("levelSharedText", &RootGameobject::levelSharedText).field("_Data", &RootGameobject::_Data);
    b.field("questionMark", &RootGameobject::questionMark)
        .field("backDongThuyen", &RootGameobject::backDongThuyen);
    b.field("hint", &RootGameobject::hint).field("oppa", &RootGameobject::oppa);
    b.field("winEff", &RootGameobject::winEff).field("wrongEff", &RootGameobject::wrongEff);
    b.field("oEff", &RootGameobject::oEff).field("blockRayCast", &RootGameobject::blockRayCast);
    b.op("PlayWinEff", &RootGameobject::PlayWinEff).op("WrongEff", &RootGameobject::WrongEff);
    b.op("PlayO", &RootGameobject::PlayO)
        .op("PlayV", &RootGameobject::PlayV)
        .op("ResetO", &RootGameobject::ResetO);
    b.op("RestartWhenLose", &RootGameobject::RestartWhenLose);
    b.op("IncreaseOppa", &RootGameobject::IncreaseOppa).op("DecreaseOppa", &RootGameobject::DecreaseOppa);
    b.op("BlockRayCast", &RootGameobject::BlockRayCast).op("UnBlockRayCast", &RootGameobject::UnBlockRayCast);
    b.op("RefreshTextLevelAndTextHint", &RootGameobject::RefreshTextLevelAndTextHint);
}

RootGameobject* RootGameobject::Of(const Node* n) {
    if (!n) return nullptr;
    return const_cast<Node*>(n)->root()->Get<RootGameobject>();
}

void RootGameobject::Awake() {
    Engine::Get().services().SetTargetFrameRate(60);
    if (_daily) _daily->Refresh();
    // The card that comes up in a second: its pictures before the rest of the scene's.
    if (_daily && _daily->canGetDaily) Engine::Get().ForeseePart(_daily->node());
    Ref<RootGameobject> self(this);
    tween::DelayedCall(1.0f, [self] {
        if (!self) return;
        if (self->_daily && self->_daily->canGetDaily && self->_home) self->_home->Daily();
    });
}

void RootGameobject::Burst(Node* pos) {
    Node* w = winEff.get();
    if (!w) return;
    w->SetActive(true);
    if (pos) w->SetPosition(pos->position());
    w->localScale = {0, 0, 0};
    tween::ScaleTo(w, 1.5f, 0.5f);
    Ref<Node> ref(w);
    tween::DelayedCall(1.0f, [ref] {
        if (ref) tween::ScaleTo(ref.get(), 0.0f, 0.5f);
    });
}

void RootGameobject::PlayWinEff(Node* pos) {
    if (GameManager::isWin) return;
    GameManager::isWin = true;
    // A wrong mark from a moment ago must not stay drawn across the win mark.
    if (Node* w = wrongEff.get()) {
        tween::KillTweensOf(w);
        w->SetActive(false);
    }
    if (_audio) _audio->PlayMusicRight();
    Burst(pos);
    oEffIndext = 0;
}

void RootGameobject::WrongEff(Node* pos) {
    if (GameManager::isWin) return;
    if (_audio) _audio->PlayMusicWrong();
    if (Setting::canVibrate) Engine::Get().services().Vibrate();
    Node* w = wrongEff.get();
    if (!w) return;
    w->SetActive(true);
    if (pos) w->SetPosition(pos->position() + Vec3{0, 0.5f, 0});
    w->localScale = {0, 0, 0};
    Ref<Node> ref(w);
    tween::ScaleTo(w, 1.3f, 0.5f).OnComplete([ref] {
        tween::DelayedCall(0.3f, [ref] {
            if (ref) tween::ScaleTo(ref.get(), 0.0f, 0.5f);
        });
    });
}

void RootGameobject::PlayO(Node* pos) {
    if (_audio) _audio->PlayMusicRight();
    if (oEffIndext < 0 || oEffIndext >= static_cast<int>(oEff.size())) {
        // The content has fewer marks than the level plays; the cue still sounds.
        LogWarning("PlayO: no O mark " + std::to_string(oEffIndext));
        ++oEffIndext;
        return;
    }
    if (Node* o = oEff[oEffIndext].get()) {
        o->SetActive(true);
        if (pos) o->SetPosition(pos->position());
        o->localScale = {0, 0, 0};
        tween::ScaleTo(o, 1.5f, 0.5f);
    }
    ++oEffIndext;
}

void RootGameobject::PlayV(Node* pos) {
    if (_audio) _audio->PlayMusicRight();
    Burst(pos);
}

void RootGameobject::ResetO() {
    oEffIndext = 0;
    for (auto& o : oEff)
        if (o) o->SetActive(false);
}

void RootGameobject::RestartWhenLose() {
    // Both steps belong to the lost level: once it is left, replaced or skipped they do
    // nothing, so a late restart never puts a level back under the grid, a second one into the
    // container or a fresh copy under the win screen.
    Ref<RootGameobject> self(this);
    Ref<Node> lost(LiveLevel(node()));
    auto stillLost = [lost] { return IsLive(lost) && !(GameManager::wonLevel == lost); };
    tween::DelayedCall(2.0f, [self, stillLost] {
        if (self && self->transScr && stillLost()) self->transScr->node()->SetActive(true);
    });
    tween::DelayedCall(3.0f, [self, stillLost] {
        if (self && self->pause && stillLost()) self->pause->Restart();
    });
}

void RootGameobject::IncreaseOppa() {
    if (oppa) anim::Play(oppa.get(), "ChangeToBlack");
}
void RootGameobject::DecreaseOppa() {
    if (oppa) anim::Play(oppa.get(), "ChangeToTransparent");
}
void RootGameobject::BlockRayCast() {
    if (blockRayCast) blockRayCast->SetActive(true);
}
void RootGameobject::UnBlockRayCast() {
    if (blockRayCast) blockRayCast->SetActive(false);
}

void RootGameobject::RefreshTextLevelAndTextHint(int lv) {
    TextView* t = levelSharedText ? levelSharedText->FindText() : nullptr;
    if (!t) return;
    if (DataGane::_dataStringSta) t->text = DataGane::_dataStringSta->Row(lv - 1).game;
    bool black = true;
    if (_Data && lv >= 0 && lv < static_cast<int>(_Data->TextLevelData.size()))
        black = _Data->TextLevelData[lv].isBlackText;
    t->color = black ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
    // The line's card takes the other end of the scale from its letters, so that they read
    // over any state of the picture: light under black letters, dark under white ones.
    if (ImageView* card = levelSharedText->image.get())
        card->color = black ? Color{1, 1, 1, 0.85f} : Color{0.1f, 0.1f, 0.16f, 0.7f};
}

void RootGameobject::RefreshSettingBar() {
    if (settingBar)
        if (auto* bar = settingBar->Get<SettingBar>()) bar->Refresh();
}

}  // namespace aha
