#include "screens/level_grid.h"

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

void SelectLevel::Back() {
    anim::Play(canvas.get(), "SelectLevelOut");
    anim::Play(canvas.get(), "SettingBarOut", 1);
    anim::Play(canvas.get(), "IdeaIn", 2);
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
}

void RankIcon::Start() {
    if (Node* c = node()->child(3))
        if (auto* t = c->FindText()) t->text = std::to_string(passLevel);
}

void UiHide::Hide() {
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
    // Shrinking away, the notice and what it hides with it take no press: the screen beneath is
    // the player's again. They take presses again once gone, for the next time they are shown.
    Ref<Node> self(node());
    auto others = alsoHide;
    auto takePresses = [self, others](bool on) {
        if (self) self->takesPresses = on;
        for (auto& o : others)
            if (o) o->takesPresses = on;
    };
    takePresses(false);
    tween::ScaleTo(node(), 0.0f, 0.25f).SetEase(Ease::InBack).OnComplete([self, others, takePresses] {
        if (self) self->SetActive(false);
        for (auto& o : others)
            if (o) o->SetActive(false);
        takePresses(true);
    });
}

}  // namespace aha
