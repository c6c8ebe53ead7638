// The once-a-day rate prompt.
#pragma once
#include "platform/classdb.h"

namespace aha {

class RatePopup : public Controller {
public:
    static void Describe(ClassBuilder<RatePopup>& b);
    bool CanShow();
    void Show();
};

}  // namespace aha
