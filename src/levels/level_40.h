// Level 40: as level 37 with the answer 98; a wrong answer leaves "?" in the field.
#pragma once
#include "levels/level_37.h"

namespace aha {

class Level_40_TAPFUKINEASY : public TypedAnswerLevel {
  public:
    static void Describe(ClassBuilder<Level_40_TAPFUKINEASY>& b);
    Level_40_TAPFUKINEASY() : TypedAnswerLevel("98", true) {}
};

}  // namespace aha
