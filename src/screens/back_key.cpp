#include "screens/back_key.h"

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"
#include "screens/level_btn.h"

namespace aha {

namespace {
void ClickOn(Node* n) {
    if (auto* r = RootGameobject::Of(n))
        if (r->_audio) r->_audio->PlayMusicButton();
}

void TakePresses(Node* popup, Node* backdrop, bool on) {
    for (Node* n : {popup, backdrop})
        if (n) n->takesPresses = on;
}

// From the moment the player closes the popup it only shrinks and fades its way out: a press goes
// to the screen or level beneath it. Over the level grid it keeps them until it is gone: its card
// lies over a row of level buttons (Cancel over one), and a second tap on Cancel would start a
// level the player never saw.
void LetPressesThrough(Node* popup, Node* backdrop) {
    if (Engine::Get().FindController<LevelBtn>()) return;  // the grid is in sight
    TakePresses(popup, backdrop, false);
}
}  // namespace

void BackKeyHandle::Describe(ClassBuilder<BackKeyHandle>& b) {
    b.field("quitGO", &BackKeyHandle::quitGO).field("root", &BackKeyHandle::root);
    b.field("pauseTransparentBG", &BackKeyHandle::pauseTransparentBG);
    b.op("BackButtonHandle", &BackKeyHandle::BackButtonHandle);
}

void BackKeyHandle::Update() {
    if (Engine::Get().input().backKeyDown()) BackButtonHandle();
}

void BackKeyHandle::Click() {
    if (Node* r = root.get())
        if (auto* g = r->Get<RootGameobject>())
            if (g->_audio) g->_audio->PlayMusicButton();
}

void BackKeyHandle::BackButtonHandle() {
    Node* popup = quitGO.get();
    if (!popup) return;
    Node* backdrop = pauseTransparentBG.get();
    Ref<BackKeyHandle> self(this);
    if (popup->activeSelf()) {  // open: close it
        if (isDoing_) return;
        isDoing_ = true;
        Click();
        LetPressesThrough(popup, backdrop);
        tween::ScaleTo(popup, 0.0f, 0.3f).SetEase(Ease::InBack);
        if (backdrop) tween::FadeTo(backdrop, 0, 0.6f);
        Ref<Node> p(popup), bg(backdrop);
        tween::DelayedCall(kGuardSeconds, [self, p, bg] {
            if (p) p->SetActive(false);
            if (bg) bg->SetActive(false);
            if (self) self->isDoing_ = false;
        });
        return;
    }
    // closed: open it
    if (isDoing_) return;
    isDoing_ = true;
    TakePresses(popup, backdrop, true);
    popup->SetActive(true);
    if (backdrop) {
        backdrop->SetActive(true);
        if (backdrop->image) backdrop->image->color = {0, 0, 0, 0};
        if (backdrop->sprite) backdrop->sprite->color = {0, 0, 0, 0};
        tween::FadeTo(backdrop, 0.5f, 1.0f);
    }
    popup->localScale = {0, 0, 0};
    tween::ScaleTo(popup, Vec3{1.3f, 1.3f, 1.3f}, 0.4f).SetEase(Ease::OutBack);
    Click();
    tween::DelayedCall(kGuardSeconds, [self] {
        if (self) self->isDoing_ = false;
    });
}

void QuitPopup::Describe(ClassBuilder<QuitPopup>& b) {
    b.field("bgTrans", &QuitPopup::bgTrans);
    b.op("QUit", &QuitPopup::QUit).op("Cancel", &QuitPopup::Cancel);
}

void QuitPopup::QUit() {
    Engine::Get().Quit();
}

void QuitPopup::Cancel() {
    ClickOn(node());
    LetPressesThrough(node(), bgTrans.get());  // the back key's next open takes them again
    tween::ScaleTo(node(), 0.0f, 0.3f).SetEase(Ease::InBack);
    if (Node* bg = bgTrans.get()) tween::FadeTo(bg, 0, 0.6f);
    Ref<Node> self(node()), bg(bgTrans);
    tween::DelayedCall(0.6f, [self, bg] {
        if (self) self->SetActive(false);
        if (bg) bg->SetActive(false);
    });
}

void Utils::ReloadScene() {
    std::string name = Engine::Get().sceneName();
    LogError(name);
    Engine::Get().LoadScene(name);
}

}  // namespace aha
