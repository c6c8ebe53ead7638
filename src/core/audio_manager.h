// Every sound cue of the game. One-shot cues share the effects channel: a cue replaces
// whatever cue is still sounding. The sound switches are the settings screen's business.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class AudioManager : public Controller {
  public:
    static void Describe(ClassBuilder<AudioManager>& b);

    Ref<Node> au2;  // second channel: the win screen's looping wood hit
    ClipName right, wrong, useKey, starEff, claim, buttonClick, winFireWork, winWoodHit;
    Ref<Node> bgMusic, bgMusic2;

    void Start() override;
    void PlayMusicButton() { PlayOnEffects(buttonClick); }
    void PlayMusicRight() { PlayOnEffects(right); }
    void PlayMusicWrong() { PlayOnEffects(wrong); }
    void PlayMusicUseKey() { PlayOnEffects(useKey); }
    void PlayMusicClaim() { PlayOnEffects(claim); }
    void PlayMusicStarEff() { PlayOnEffects(starEff); }
    void PlayMusicWinFireWork() { PlayOnEffects(winFireWork); }
    void StopMusicEff();
    void PlayMusicWoodHit();
    void StopMusicWoodHit();
    void PlayBGMusic();
    void StopBGMusic();
    void PlayBGMusicCUSTOM(int level);
    // The clip a cue field names ("wrong" -> its clip), for checks.
    std::string ClipOfField(const std::string& field) const;

  private:
    void PlayOnEffects(const ClipName& clip);
    ClipName last_;  // the clip last set on the effects channel
};

}  // namespace aha
