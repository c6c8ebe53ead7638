/*
 * Sounds leave by three routes: one-shot cues go through PlayOnEffects to the engine's effects
 * channel, the wood hit loops on the node au2, and background music is switched by activating
 * nodes. PlayOnEffects and StopMusicEff share last_ and stay silent while this controller's node
 * is inactive in the hierarchy. The wood hit and the music nodes do not depend on that switch.
 */
#include "core/audio_manager.h"

#include "platform/engine.h"

namespace aha {

void AudioManager::Describe(ClassBuilder<AudioManager>& b) {
    b.field("au2", &AudioManager::au2)
        .field("right", &AudioManager::right)
        .field("wrong", &AudioManager::wrong);
    b.field("useKey", &AudioManager::useKey).field("starEff", &AudioManager::starEff);
    b.field("claim", &AudioManager::claim).field("buttonClick", &AudioManager::buttonClick);
    b.field("winFireWork", &AudioManager::winFireWork).field("winWoodHit", &AudioManager::winWoodHit);
    b.field("bgMusic", &AudioManager::bgMusic).field("bgMusic2", &AudioManager::bgMusic2);
    b.op("PlayMusicButton", &AudioManager::PlayMusicButton)
        .op("PlayMusicRight", &AudioManager::PlayMusicRight);
    b.op("PlayMusicWrong", &AudioManager::PlayMusicWrong)
        .op("PlayMusicUseKey", &AudioManager::PlayMusicUseKey);
    b.op("PlayMusicClaim", &AudioManager::PlayMusicClaim)
        .op("PlayMusicStarEff", &AudioManager::PlayMusicStarEff);
    b.op("PlayBGMusic", &AudioManager::PlayBGMusic).op("StopBGMusic", &AudioManager::StopBGMusic);
    b.op("PlayBGMusicCUSTOM", &AudioManager::PlayBGMusicCUSTOM);
}

void AudioManager::Start() {}

void AudioManager::PlayOnEffects(const ClipName& clip) {
    // Stored before the activity test, so a cue requested while the node is off is silent but is
    // still the one StopMusicEff plays once the node is on again.
    last_ = clip;
    // The settings silence effects by switching this node off: an inactive channel plays nothing.
    if (!clip.empty() && node()->activeInHierarchy()) Engine::Get().audio().PlayEffect(clip.name);
}

void AudioManager::StopMusicEff() {
    // The channel is stopped and started again, so the clip last set sounds once more.
    if (!last_.empty() && node()->activeInHierarchy()) Engine::Get().audio().PlayEffect(last_.name);
}

void AudioManager::PlayMusicWoodHit() {
    Node* n = au2.get();
    if (!n) return;
    // Made on first use and kept, while the clip and loop flag are set again before every Play.
    if (!n->audio) n->audio = std::make_unique<AudioView>();
    n->audio->clip = winWoodHit.name;
    n->audio->loop = true;
    Engine::Get().audio().Play(n);
}

void AudioManager::StopMusicWoodHit() {
    if (Node* n = au2.get()) Engine::Get().audio().Stop(n);
}

void AudioManager::PlayBGMusic() {
    if (bgMusic) bgMusic->SetActive(true);
}
void AudioManager::StopBGMusic() {
    if (bgMusic) bgMusic->SetActive(false);
}
void AudioManager::PlayBGMusicCUSTOM(int level) {
    if ((level == 1 || level == 2) && bgMusic2) bgMusic2->SetActive(true);
}

std::string AudioManager::ClipOfField(const std::string& field) const {
    // The two arrays are matched by position: a new cue needs an entry at the same index in both,
    // and the loop bound of 8 raised. A name found in neither comes back unchanged.
    const ClipName* all[] = {&right, &wrong,       &useKey,      &starEff,
                             &claim, &buttonClick, &winFireWork, &winWoodHit};
    const char* names[] = {"right", "wrong",       "useKey",      "starEff",
                           "claim", "buttonClick", "winFireWork", "winWoodHit"};
    for (int i = 0; i < 8; ++i)
        if (field == names[i]) return all[i]->name;
    return field;
}

}  // namespace aha
