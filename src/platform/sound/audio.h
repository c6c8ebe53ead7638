// Sound: clips synthesised at start from the descriptions in content/sounds, an effects
// channel, further channels played by audio views, and background music. Headless there is
// no device; every clip started is recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace aha {

class Node;

class Audio {
  public:
    Audio();
    ~Audio();
    bool Init(bool headless, const std::string& soundsDir);
    // Where the sounds are when a cue plays before Init: loaded then, without a device.
    void SetSoundDir(const std::string& soundsDir);
    void Shutdown();
    void PlayEffect(const std::string& clip, float volume = 1);  // the effects channel
    void Play(Node* audioNode);                                  // the node's audio view
    void Stop(Node* audioNode);
    bool HasClip(const std::string& clip) const;
    // Called by the engine each frame: starts playOnEnable views that became active, stops
    // those whose node went inactive.
    void Step();
    const std::vector<std::string>& started() const;  // every clip started, in order
    const std::string& lastEffect() const;            // the clip last started on the effects channel
    // The synthesised samples of a clip (mono, 16-bit, 44100 Hz); null when there is no such clip.
    const std::vector<int16_t>* Samples(const std::string& clip) const;
    std::vector<std::string> ClipNames() const;  // sorted
    bool hasDevice() const;                      // false headless or when no device would open
    struct Impl;

  private:
    Impl* impl_;
};

// Synthesises every description in soundsDir and writes <clip>.wav (16-bit mono, 44100 Hz) into
// outDir, which is created when missing. False, with the faults logged, when a description is
// broken or a file cannot be written; the clips that are fine are written all the same.
bool RenderClipsToWav(const std::string& soundsDir, const std::string& outDir);

}  // namespace aha
