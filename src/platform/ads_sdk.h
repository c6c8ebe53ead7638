// A simulated mobile adverts network behind the operations a phone SDK offers: initialise,
// banner, interstitial, rewarded. Loads take time and can fail; events are raised on a
// worker thread and handed to the main thread through a queue drained once a frame.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace aha {

enum class AdsFill { Fill, NoFill, Slow };
bool ParseAdsFill(const std::string& s, AdsFill& out);

class AdsSdk {
public:
    AdsSdk();
    ~AdsSdk();
    void SetFill(AdsFill f);
    AdsFill fill() const;
    // Runs the events handed over by the worker thread; called by the engine each frame.
    void Pump();
    // Seconds the engine's simulated clock moved on; the network's delays run on it.
    void Advance(float dt);
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Impl* impl_;
};

}  // namespace aha
