// Sound: clips synthesised at start from the descriptions in content/sounds, an effects
// channel, further channels played by audio views, and background music. Headless there is
// no device; every clip started is recorded.
#pragma once
#include <string>
#include <vector>

namespace aha {

class Node;

class Audio {
public:
    Audio();
    ~Audio();
    bool Init(bool headless, const std::string& soundsDir);
    void Shutdown();
    void PlayEffect(const std::string& clip, float volume = 1);  // the effects channel
    void Play(Node* audioNode);  // the node's audio view
    void Stop(Node* audioNode);
    bool HasClip(const std::string& clip) const;
    // Called by the engine each frame: starts playOnEnable views that became active, stops
    // those whose node went inactive.
    void Step();
    const std::vector<std::string>& started() const;  // every clip started, in order
    const std::string& lastEffect() const;            // the clip last started on the effects channel
    struct Impl;

private:
    Impl* impl_;
};

}  // namespace aha
