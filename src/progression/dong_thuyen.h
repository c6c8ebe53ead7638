// The boat screen: a boat built part by part from the wood won in levels.
#pragma once
#include "platform/classdb.h"

namespace aha {

class DongThuyen : public Controller {
public:
    static void Describe(ClassBuilder<DongThuyen>& b);
    void PlayAnim();
};

}  // namespace aha
