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
    if (!h || node()->childCount() < 4) return;
    Vec3 c = h->position();
    float half = holeSize * std::fabs(h->lossyScale().x) / 2;
    constexpr float kFar = 20;  // well past every edge of the screen
    // top, bottom, left, right panels around the opening
    struct Panel {
        float x0, y0, x1, y1;
    } panels[4] = {{c.x - kFar, c.y + half, c.x + kFar, c.y + kFar},
                   {c.x - kFar, c.y - kFar, c.x + kFar, c.y - half},
                   {c.x - kFar, c.y - half, c.x - half, c.y + half},
                   {c.x + half, c.y - half, c.x + kFar, c.y + half}};
    for (int i = 0; i < 4; ++i) {
        Node* p = node()->child(i);
        if (!p->sprite) p->sprite = std::make_unique<SpriteView>();
        p->SetPosition({(panels[i].x0 + panels[i].x1) / 2, (panels[i].y0 + panels[i].y1) / 2, 0});
        Vec3 s = node()->lossyScale();
        p->sprite->size = {(panels[i].x1 - panels[i].x0) / (s.x ? s.x : 1),
                           (panels[i].y1 - panels[i].y0) / (s.y ? s.y : 1)};
    }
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
