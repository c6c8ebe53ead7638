/*
 * Times the closing and opening of the transition mask and fits the dark curtain's round hole to
 * it. Enabling the Transion node starts the mask's shrink and regrowth, while IrisCurtain copies
 * the scale of its hole node into a sprite size on every frame. IdeaScr only plays the idea
 * panel's clips.
 */
#include "screens/transion.h"

#include <cmath>

#include "platform/engine.h"

namespace aha {

void Transion::Describe(ClassBuilder<Transion>& b) {
    b.field("Mask", &Transion::Mask);
    b.op("TransWeegon", &Transion::TransWeegon)
        .op("TransIn", &Transion::TransIn)
        .op("TransOut", &Transion::TransOut);
}

// The mask closes within 0.35 s, stays shut until 1 s, then grows until 2 s, when the node is
// switched off.
void Transion::TransWeegon() {
    if (Node* m = Mask.get()) {
        m->localScale = {0.1f, 0.1f, 0};
        tween::ScaleTo(m, Vec3{0, 0, 0}, 0.35f);
    }
    Ref<Node> mask = Mask;
    tween::DelayedCall(1.0f, [mask] {
        if (mask) tween::ScaleTo(mask.get(), Vec3{0.1f, 0.1f, 0}, 1.0f);
    });
    Ref<Node> self(node());
    // The callbacks hold refs and test them, since the node may be gone by the time they run.
    tween::DelayedCall(2.0f, [self] {
        if (self) self->SetActive(false);
    });
}

void Transion::TransIn() {
    node()->SetActive(true);
    anim::Play(node(), "TransIn", 0);
    Ref<Transion> self(this);
    tween::DelayedCall(0.7f, [self] {
        if (self) self->TransOut();
    });
}

void Transion::TransOut() {
    Ref<Node> self(node());
    tween::DelayedCall(1.0f, [self] {
        if (self) self->SetActive(false);
    });
}

void IrisCurtain::Layout() {
    Node* h = hole.get();
    if (!h || node()->childCount() < 1) return;
    Node* opening = node()->child(0);
    if (!opening->sprite) opening->sprite = std::make_unique<SpriteView>();
    Vec3 s = node()->lossyScale();
    float d = holeSize * std::fabs(h->lossyScale().x);
    opening->SetPosition(h->position());
    // Sprite size is local, so the world diameter is divided by the curtain's own scale: 120 at a
    // hole scale of 0.1 is 12, and a curtain scaled by 2 needs 6. A zero scale counts as 1 to
    // avoid dividing by zero.
    opening->sprite->size = {d / (s.x ? std::fabs(s.x) : 1), d / (s.y ? std::fabs(s.y) : 1)};
}

void IdeaScr::Describe(ClassBuilder<IdeaScr>& b) {
    b.op("IdeaBtnOut", &IdeaScr::IdeaBtnOut).op("IdeaBtnIn", &IdeaScr::IdeaBtnIn);
}
void IdeaScr::IdeaBtnOut() {
    anim::Play(node()->root(), "IdeaOut");
}
void IdeaScr::IdeaBtnIn() {
    anim::Play(node()->root(), "IdeaIn");
}

}  // namespace aha
