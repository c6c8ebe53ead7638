// The transition mask that closes and opens over a change of level.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class Transion : public Controller {
  public:
    static void Describe(ClassBuilder<Transion>& b);
    Ref<Node> Mask;
    void OnEnable() override { TransWeegon(); }
    void TransWeegon();
    void TransIn();
    void TransOut();
};

// The dark curtain of the transition: a round opening that follows the mask's scale, so the
// mask shrinking to nothing closes the screen and growing opens it again. Child 0 of the
// curtain is the opening (a sprite without a picture, sized here); its child, a dark sprite
// masked "visibleOutsideRound", covers everything outside the circle.
class IrisCurtain : public Controller {
  public:
    static void Describe(ClassBuilder<IrisCurtain>& b) {
        b.field("hole", &IrisCurtain::hole).field("holeSize", &IrisCurtain::holeSize);
    }
    Ref<Node> hole;        // the node whose scale sizes the opening
    float holeSize = 120;  // diameter of the opening at scale 1, world units
    void Start() override { Layout(); }
    void Update() override { Layout(); }

  private:
    void Layout();
};

class IdeaScr : public Controller {
  public:
    static void Describe(ClassBuilder<IdeaScr>& b);
    void IdeaBtnOut();
    void IdeaBtnIn();
};

}  // namespace aha
