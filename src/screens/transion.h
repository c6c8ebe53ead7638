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

// The dark curtain of the transition: four panels that cover everything outside the mask's
// square, so the square shrinking to nothing closes the screen and growing opens it again.
class IrisCurtain : public Controller {
  public:
    static void Describe(ClassBuilder<IrisCurtain>& b) {
        b.field("hole", &IrisCurtain::hole).field("holeSize", &IrisCurtain::holeSize);
    }
    Ref<Node> hole;        // the node whose scale sizes the opening
    float holeSize = 120;  // world units of the opening at scale 1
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
