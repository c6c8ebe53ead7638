// The seven-day daily bonus of ideas.
#pragma once
#include "platform/classdb.h"

namespace aha {

class Daily : public Controller {
public:
    static void Describe(ClassBuilder<Daily>& b);
    bool canGetDaily = false;
    void Refresh();
};

}  // namespace aha
