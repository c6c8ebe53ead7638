#include "platform/sound/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/sound/audio_synth.h"

namespace aha {
namespace {

constexpr int kChannels = 16;  // channel 0 is the effects channel, the rest serve audio views
constexpr int kEffectChannel = 0;
constexpr int kSamplesPerFrame = kAudioSampleRate / 60;
constexpr uint64_t kFreshCueFrames = 15;  // a cue later than a quarter second would sound wrong

int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct Audio::Impl {
    struct ClipData {
        std::shared_ptr<const ClipPcm> pcm;
        Mix_Chunk* chunk = nullptr;  // null without a device
        uint64_t frames = 0;         // whole frames the clip lasts
    };
    // A view started on a channel. Non-looping views end by frame count, so that the playing
    // flags follow the same rules with and without a device.
    struct Playback {
        Ref<Node> node;
        int channel = -1;
        uint64_t startFrame = 0, frames = 0;  // frames 0: the clip is not ready yet
        bool loop = false;
        std::string clip;
    };

    bool initialised = false;
    // The clips are synthesised (and, with a device, converted for the mixer) on a worker
    // thread while the game starts. No frame waits for them: a cue asked for before they are
    // ready is recorded at once and sounds when they arrive, if it is still fresh; a view
    // started early starts sounding then. Only the queries for samples and names wait.
    struct Loaded {
        std::vector<std::pair<std::shared_ptr<const ClipPcm>, Mix_Chunk*>> clips;
        std::vector<std::string> errors;
    };
    std::future<Loaded> pending;
    std::set<std::string> names;  // the descriptions in the folder, known before the clips
    struct Cue {
        std::string clip;
        float volume = 1;
        uint64_t frame = 0;
    };
    std::vector<Cue> waiting;  // effect cues asked for before the clips were ready
    bool device = false;
    bool sdlAudio = false;
    std::map<std::string, ClipData> clips;
    std::vector<std::string> started;
    std::string lastEffect;
    std::set<std::string> warned;
    std::vector<Playback> playing;
    // playOnEnable views already started during their node's current activation: a finished
    // one-shot is not started again until the node has been inactive.
    std::vector<Ref<Node>> enabledOnce;
    bool channelBusy[kChannels] = {};
    uint64_t frame = 0;
    std::string soundDir;  // the engine's own sounds, for cues played before Init

    void EnsureInitialised(Audio& self) {
        if (!initialised && !soundDir.empty()) {
            // Some callers play cues before anyone set the mixer up (tests of game code): load
            // the engine's own sounds, without a device, so cues are still checked and recorded.
            self.Init(true, soundDir);
        }
    }

    // For the queries that need the clips themselves: waits for them.
    void EnsureLoaded(Audio& self) {
        EnsureInitialised(self);
        if (pending.valid()) TakeClips();
    }

    // For the frame: takes the clips when they are ready, never waits. Where there are no
    // threads (the browser page) the synthesis was deferred and runs in this frame.
    void Poll(Audio& self) {
        EnsureInitialised(self);
        if (!pending.valid()) return;
        std::future_status st = pending.wait_for(std::chrono::seconds(0));
        if (st == std::future_status::ready || st == std::future_status::deferred) TakeClips();
    }

    void TakeClips() {
        Loaded loaded = pending.get();
        for (auto& e : loaded.errors) LogWarning("audio: " + e);
        for (auto& [pcm, chunk] : loaded.clips) {
            ClipData c;
            c.pcm = pcm;
            c.chunk = chunk;
            c.frames = (pcm->samples.size() + kSamplesPerFrame - 1) / kSamplesPerFrame;
            clips[pcm->name] = std::move(c);
        }
        // Views started early start sounding now, from their beginning; they still end on the
        // frame they would have ended on.
        for (Playback& p : playing) {
            if (p.frames > 0) continue;
            auto it = clips.find(p.clip);
            if (it == clips.end()) continue;
            p.frames = it->second.frames;
            if (device && it->second.chunk && (p.loop || frame - p.startFrame < p.frames))
                if (Node* n = p.node.get(); n && n->audio) {
                    Mix_Volume(p.channel, MixVolume(n->audio->volume));
                    Mix_PlayChannel(p.channel, it->second.chunk, p.loop ? -1 : 0);
                }
        }
        // One cue at a time: only the newest can still sound, and only if it is fresh.
        for (size_t i = 0; i < waiting.size(); ++i) {
            const Cue& q = waiting[i];
            auto it = clips.find(q.clip);
            if (it == clips.end()) continue;
            if (i + 1 == waiting.size() && frame - q.frame <= kFreshCueFrames) {
                if (device && it->second.chunk) StartEffect(*it->second.chunk, q.volume);
            } else if (device) {
                LogInfo("audio: the cue " + q.clip + " came before the sounds were ready; skipped");
            }
        }
        waiting.clear();
    }

    void StartEffect(Mix_Chunk& chunk, float volume) {
        // One cue at a time: the new one cuts off whatever is still sounding.
        Mix_HaltChannel(kEffectChannel);
        Mix_Volume(kEffectChannel, MixVolume(volume));
        Mix_PlayChannel(kEffectChannel, &chunk, 0);
    }

    void WarnOnce(const std::string& key, const std::string& line) {
        if (warned.insert(key).second) LogWarning(line);
    }

    // Whether there is such a clip, ready or still being made.
    bool Known(const std::string& clip) {
        if (clips.count(clip) || (pending.valid() && names.count(clip))) return true;
        Find(clip);  // warns
        return false;
    }

    // The clip when it is ready; null (and a warning) when there is no such clip, null alone
    // while it is still being made.
    const ClipData* Find(const std::string& clip) {
        auto it = clips.find(clip);
        if (it != clips.end()) return &it->second;
        if (pending.valid() && names.count(clip)) return nullptr;
        WarnOnce("clip:" + clip, clip.empty() ? std::string("audio: a sound cue names no clip")
                                              : "audio: no clip \"" + clip + "\" in content/sounds");
        return nullptr;
    }

    int FreeChannel() {
        for (int c = kEffectChannel + 1; c < kChannels; ++c)
            if (!channelBusy[c]) return c;
        return -1;
    }

    void Halt(int channel) {
        if (channel < 0) return;
        if (device) Mix_HaltChannel(channel);
        if (channel != kEffectChannel) channelBusy[channel] = false;
    }

    // Ends a playback: the channel is freed and the view, if it still exists, shows it stopped.
    void End(const Playback& p, bool halt) {
        if (halt)
            Halt(p.channel);
        else if (p.channel > kEffectChannel)
            channelBusy[p.channel] = false;
        if (Node* n = p.node.get())
            if (n->audio && n->audio->channel == p.channel) {
                n->audio->playing = false;
                n->audio->channel = -1;
            }
    }

    void StopAll() {
        for (auto& p : playing) End(p, true);
        playing.clear();
        enabledOnce.clear();
        if (device) Mix_HaltChannel(-1);
    }

    void FreeClips() {
        for (auto& [name, c] : clips)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        clips.clear();
    }
};

Audio::Audio() : impl_(new Impl) {}

Audio::~Audio() {
    Shutdown();
    delete impl_;
}

void Audio::SetSoundDir(const std::string& soundsDir) {
    impl_->soundDir = soundsDir;
}

bool Audio::Init(bool headless, const std::string& soundsDir) {
    Impl& m = *impl_;
    if (m.initialised) Shutdown();
    m.initialised = true;
    m.warned.clear();

    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogWarning(std::string("audio: no audio system (") + SDL_GetError() + "); playing silently");
        } else {
            m.sdlAudio = true;
            if (Mix_OpenAudio(kAudioSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                LogWarning(std::string("audio: no audio device (") + Mix_GetError() + "); playing silently");
            } else {
                m.device = true;
                Mix_AllocateChannels(kChannels);
                Mix_ReserveChannels(1);  // the effects channel is never handed out to views
            }
        }
    }

    m.names.clear();
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(soundsDir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") m.names.insert(it->path().stem().string());
    bool device = m.device;
    m.pending = std::async(kBackgroundLaunch, [soundsDir, device] {
        Impl::Loaded out;
        for (auto& pcm : LoadClipDir(soundsDir, out.errors)) {
            Mix_Chunk* chunk = nullptr;
            if (device) {
                // SDL_mixer converts a WAV image to the device's format itself.
                std::string wav = EncodeWav(*pcm);
                chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
                if (!chunk) out.errors.push_back(pcm->name + ": " + Mix_GetError());
            }
            out.clips.emplace_back(pcm, chunk);
        }
        return out;
    });
    return true;
}

void Audio::Shutdown() {
    Impl& m = *impl_;
    if (m.pending.valid()) m.pending.wait();  // the worker must not outlive the mixer
    m.waiting.clear();
    if (m.pending.valid()) m.TakeClips();  // their chunks are freed with the rest
    m.pending = {};
    m.StopAll();
    m.FreeClips();
    if (m.device) Mix_CloseAudio();
    if (m.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.device = m.sdlAudio = false;
    m.initialised = false;
    std::fill(std::begin(m.channelBusy), std::end(m.channelBusy), false);
}

void Audio::PlayEffect(const std::string& clip, float volume) {
    Impl& m = *impl_;
    m.Poll(*this);
    if (!m.Known(clip)) return;
    m.started.push_back(clip);
    m.lastEffect = clip;
    const Impl::ClipData* c = m.Find(clip);
    if (!c)
        m.waiting.push_back({clip, volume, m.frame});
    else if (m.device && c->chunk)
        m.StartEffect(*c->chunk, volume);
}

void Audio::Play(Node* n) {
    Impl& m = *impl_;
    m.Poll(*this);
    if (!n) return;
    if (!n->audio) {
        m.WarnOnce("view:" + n->name, "audio: node " + n->name + " has no audio view to play");
        return;
    }
    // Like the music, a view only sounds while its node is active.
    if (n->destroyed() || !n->activeInHierarchy()) return;
    AudioView& v = *n->audio;
    if (!m.Known(v.clip)) return;
    const Impl::ClipData* c = m.Find(v.clip);

    Ref<Node> ref(n);
    auto it = std::find_if(m.playing.begin(), m.playing.end(), [&](auto& p) { return p.node == ref; });
    int channel = -1;
    if (it != m.playing.end()) {  // playing again restarts it on the same channel
        channel = it->channel;
        if (m.device) Mix_HaltChannel(channel);
        m.playing.erase(it);
    } else {
        channel = m.FreeChannel();
        if (channel < 0) {
            m.WarnOnce("channels", "audio: all channels are busy; " + n->name + " stays silent");
            return;
        }
    }
    m.channelBusy[channel] = true;
    m.playing.push_back({ref, channel, m.frame, c ? c->frames : 0, v.loop, v.clip});
    v.playing = true;
    v.channel = channel;
    m.started.push_back(v.clip);
    if (v.playOnEnable && std::find(m.enabledOnce.begin(), m.enabledOnce.end(), ref) == m.enabledOnce.end())
        m.enabledOnce.push_back(ref);
    if (m.device && c && c->chunk) {
        Mix_Volume(channel, MixVolume(v.volume));
        Mix_PlayChannel(channel, c->chunk, v.loop ? -1 : 0);
    }
}

void Audio::Stop(Node* n) {
    Impl& m = *impl_;
    if (!n) return;
    Ref<Node> ref(n);
    auto it = std::find_if(m.playing.begin(), m.playing.end(), [&](auto& p) { return p.node == ref; });
    if (it != m.playing.end()) {
        m.End(*it, true);
        m.playing.erase(it);
    } else if (n->audio) {
        n->audio->playing = false;
        n->audio->channel = -1;
    }
}

bool Audio::HasClip(const std::string& clip) const {
    impl_->EnsureLoaded(const_cast<Audio&>(*this));
    return impl_->clips.count(clip) > 0;
}

void Audio::Step() {
    Impl& m = *impl_;
    ++m.frame;
    if (!World::current()) return;
    if (m.pending.valid()) m.Poll(*this);

    auto sounding = [](Node* n) { return n && !n->destroyed() && n->activeInHierarchy() && n->audio; };
    for (size_t i = 0; i < m.playing.size();) {
        Impl::Playback& p = m.playing[i];
        Node* n = p.node.get();
        bool keep = sounding(n);
        bool finished = keep && !p.loop && p.frames > 0 && m.frame - p.startFrame >= p.frames;
        if (keep && !finished) {
            if (m.device) Mix_Volume(p.channel, MixVolume(n->audio->volume));  // fades from game code
            ++i;
            continue;
        }
        m.End(p, !finished);  // a finished one-shot has already fallen silent
        m.playing.erase(m.playing.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::erase_if(m.enabledOnce, [&](const Ref<Node>& r) { return !sounding(r.get()); });

    // playOnEnable views under active nodes that have not been started in this activation.
    std::vector<Node*> toStart;
    auto visit = [&](auto&& self, Node* n) -> void {
        if (n->destroyed() || !n->activeSelf()) return;
        if (n->audio && n->audio->playOnEnable &&
            std::find(m.enabledOnce.begin(), m.enabledOnce.end(), Ref<Node>(n)) == m.enabledOnce.end())
            toStart.push_back(n);
        for (Node* c : n->children()) self(self, c);
    };
    for (Node* r : World::current()->roots()) visit(visit, r);
    if (!toStart.empty()) m.Poll(*this);
    for (Node* n : toStart) {
        m.enabledOnce.push_back(n);  // an unknown clip is warned about once, not every frame
        Play(n);
    }
}

const std::vector<std::string>& Audio::started() const {
    return impl_->started;
}
const std::string& Audio::lastEffect() const {
    return impl_->lastEffect;
}

const std::vector<int16_t>* Audio::Samples(const std::string& clip) const {
    impl_->EnsureLoaded(const_cast<Audio&>(*this));
    auto it = impl_->clips.find(clip);
    return it == impl_->clips.end() ? nullptr : &it->second.pcm->samples;
}

std::vector<std::string> Audio::ClipNames() const {
    impl_->EnsureLoaded(const_cast<Audio&>(*this));
    std::vector<std::string> names;
    for (auto& [name, c] : impl_->clips) names.push_back(name);
    return names;
}

bool Audio::hasDevice() const {
    return impl_->device;
}

bool RenderClipsToWav(const std::string& soundsDir, const std::string& outDir) {
    std::vector<std::string> errors;
    auto clips = LoadClipDir(soundsDir, errors);
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (auto& clip : clips) {
        std::string path = (std::filesystem::path(outDir) / (clip->name + ".wav")).string();
        std::string wav = EncodeWav(*clip);
        std::ofstream out(path, std::ios::binary);
        out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        if (!out) errors.push_back(path + ": cannot be written");
    }
    for (auto& e : errors) LogWarning("audio: " + e);
    return errors.empty();
}

}  // namespace aha
