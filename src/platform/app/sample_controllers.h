// A tiny demo controller for the platform's own sample scene (tests/fixtures/sample), so the
// runner and its play scripts can be exercised without the game's content.
#pragma once
#include <string>

#include "platform/registry/classdb.h"
#include "platform/scene/controller.h"

namespace aha {

// Counts button presses and shows the count on a label.
class SampleCounter : public Controller {
  public:
    static void Describe(ClassBuilder<SampleCounter>& b);
    void Awake() override;
    void Add();
    void AddMany(int n);
    void Reset();

    int count = 0;
    Ref<Node> label;  // its text label shows "Count: N"
    ClipName sound;   // played on the effects channel with every Add
    std::string prefix = "Count: ";
    static int launches;  // a game-wide static: counts Awake calls across scene loads

  private:
    void Show();
};

// Registers the sample classes (idempotent).
void RegisterSampleTypes();

}  // namespace aha
