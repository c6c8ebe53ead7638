#include "progression/dong_thuyen.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"

namespace aha {

void DongThuyen::Describe(ClassBuilder<DongThuyen>& b) {
    b.field("particleStar", &DongThuyen::particleStar).field("woodList", &DongThuyen::woodList);
    b.field("wood", &DongThuyen::wood).field("nextLevel", &DongThuyen::nextLevel);
    b.field("woodRemove", &DongThuyen::woodRemove).field("woodText", &DongThuyen::woodText);
    b.field("woodpos", &DongThuyen::woodpos);
    b.op("PlayAnim", &DongThuyen::PlayAnim);
}

Node* DongThuyen::Part(int phase) const {
    if (phase < 1 || phase > static_cast<int>(woodList.size())) return nullptr;
    return woodList[phase - 1].get();
}

void DongThuyen::SetCounter(int value) {
    if (Node* n = woodText.get())
        if (auto* t = n->FindText()) t->text = std::to_string(value);
}

void DongThuyen::OnEnable() {
    // During a build the store already holds its outcome; the screen shows the pieces in hand
    // and the parts from before until they have flown.
    SetCounter(building_ ? kPieces : Storage::GetWood());
    if (nextLevel) nextLevel->SetActive(false);
    int phase = building_ ? phaseBefore_ : Storage::GetWoodPhase();
    LogWarning("WOOD PHASE " + std::to_string(phase));
    // Parts are only ever switched on here: a built part never disappears again.
    for (int k = 0; k < phase && k < static_cast<int>(woodList.size()); ++k)
        if (Node* part = woodList[k].get()) part->SetActive(true);
}

void DongThuyen::PlayAnim() {
    // The part comes from how far the player got, so a boat that fell behind the levels
    // (a store from an older build, say) still gets the part those levels earned.
    int phase = Storage::GetMaxLevel() / 5;
    if (!Part(phase))
        LogWarning("boat: no part for phase " + std::to_string(phase) +
                   "; the pieces land without building one");
    SetCounter(kPieces);
    if (nextLevel) nextLevel->SetActive(false);
    if (woodRemove && woodpos) woodRemove->SetPosition(woodpos->position());

    // The new part and the spent wood are stored now, in the frame the win screen stored the
    // level and the fifth piece: a game killed during the show must not build the part again.
    building_ = true;
    phaseBefore_ = Storage::GetWoodPhase();
    Storage::SetWoodPhase(std::min(phaseBefore_, INT_MAX - 1) + 1);
    Storage::SetWood(0);
    Ref<DongThuyen> self(this);
    for (int i = 0; i < kPieces; ++i)
        tween::DelayedCall(3.0f + 0.1f * static_cast<float>(i), [self, i, phase] {
            if (self) self->Launch(i, phase);
        });
}

void DongThuyen::Launch(int piece, int phase) {
    SetCounter(kPieces - 1 - piece);
    Node* from = wood.get();
    if (!from) return;
    Node* copy = Engine::Get().Instantiate(from, node());
    if (!copy) return;
    copy->name = "FlyingWood_" + std::to_string(piece);
    copy->SetPosition(from->position());
    Node* target = Part(phase);
    if (!target) target = woodpos ? woodpos.get() : node();
    Ref<DongThuyen> self(this);
    Ref<Node> ref(copy);
    tween::MoveTo(copy, target->position(), 1.0f).OnComplete([self, piece, phase, ref] {
        if (self) self->Arrive(piece, phase, ref);
    });
}

void DongThuyen::Arrive(int piece, int phase, const Ref<Node>& copy) {
    Node* part = Part(phase);
    if (part) part->SetAsLastSibling();
    if (copy) Engine::Get().Destroy(copy.get());
    if (piece == kPieces - 1) {
        building_ = false;
        if (Node* star = Engine::Get().Instantiate(particleStar, node())) {
            Node* at = !woodList.empty() && woodList[0] ? woodList[0].get() : woodpos.get();
            if (at) star->SetPosition(at->position());
        }
        if (auto* root = RootGameobject::Of(node()))
            if (root->_audio) root->_audio->PlayMusicStarEff();
        if (Node* pile = woodRemove.get()) {
            pile->SetActive(true);
            float y = (woodpos ? woodpos->position().y : pile->position().y) + 1.0f;
            tween::MoveY(pile, y, 1.0f);
            anim::Play(pile, "5woodFadeOut");
        }
        if (Node* next = nextLevel.get()) {
            next->SetActive(true);
            next->localScale = {0, 0, 0};
            tween::ScaleTo(next, 1.0f, 1.0f).SetEase(Ease::OutBack);
        }
        if (part) part->SetActive(true);
    }
    if (!part) return;
    Ref<Node> ref(part);
    tween::ScaleTo(part, Vec3{1.3f, 1.3f, 0}, 0.2f).OnComplete([ref] {
        if (ref) tween::ScaleTo(ref.get(), Vec3{1, 1, 0}, 0.1f);
    });
}

}  // namespace aha
