// The transition mask that closes and opens over a change of level.
#pragma once
#include "platform/classdb.h"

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

class IdeaScr : public Controller {
public:
    static void Describe(ClassBuilder<IdeaScr>& b);
    void IdeaBtnOut();
    void IdeaBtnIn();
};

}  // namespace aha
