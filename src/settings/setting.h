// The settings screen: music, sound effects and vibration switches, rate, share, feedback.
#pragma once
#include "platform/classdb.h"

namespace aha {

class Setting : public Controller {
public:
    static void Describe(ClassBuilder<Setting>& b);
    // true at every launch, never stored
    static bool musicOn;
    static bool isSoundOn;
    static bool canVibrate;
    static void ResetStatics() { musicOn = isSoundOn = canVibrate = true; }
};

}  // namespace aha
