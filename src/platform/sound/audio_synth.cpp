/*
 * Turns a JSON clip description into 16-bit samples in three stages: Parser flattens instruments,
 * notes and sequences into one list of timed notes, RenderNote adds each note into a shared buffer
 * of doubles, and Synthesise scales, clamps and rounds the sum. Faults travel as text in a list of
 * errors handed down through the calls, and a null clip marks a description that could not be
 * used. Noise is seeded from the clip's name and the note's index, so the same name and text give
 * the same samples again. That is what lets SynthesiseClip share results through a process-wide
 * map behind a mutex, and LoadClipDir run its files side by side through that map.
 */
#include "platform/sound/audio_synth.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "platform/base/threads.h"

namespace aha {
namespace {

using nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Everything about how a note sounds apart from its pitch and timing. Instruments hold one;
// a note or a sequence may override any of it.
struct Voice {
    Wave wave = Wave::Sine;
    float volume = 1;
    float attack = 0.005f, decay = 0.1f, sustain = 0.8f, release = 0.05f;  // seconds; sustain a level
    float slide = 0;      // semitones over slideTime (negative: downwards)
    float slideTime = 0;  // seconds; 0: the whole note including its release
    float vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
    float lowpass = 0;                                          // cut-off in Hz; 0: none
    float duty = 0.5f;                                          // square waves
    float crackle = 0;                                          // noise: pops per second; 0: steady hiss
    float detune = 0;                                           // cents
};

// A note with nothing left to look up: the voice is a full copy with instrument and overrides
// already merged, and the times have been converted from beats to seconds.
struct NoteEvent {
    Voice voice;
    // Stays 0 for noise without a pitch; the noise branch of RenderNote does not read the phase,
    // so a pitch given to noise is checked but does not change the sound.
    float hz = 0;
    double start = 0, duration = 0;  // seconds
};

// The parsed form that Synthesise renders. Its length and note times are in seconds whatever tempo
// the text used.
struct Description {
    double length = 0;  // seconds; 0: until the last note has died away
    bool loop = false;
    float peak = 0;  // normalise the loudest sample to this; 0: use volume as it is
    float volume = 1;
    std::vector<NoteEvent> notes;
};

// Reads one description. Most faults are recorded and parsing goes on, so one run can report
// several of them. Use a new Parser for each description, since ok_, beat_ and the instruments
// carry over from what was read before. The error list is held by reference and must outlive the
// parser.
class Parser {
  public:
    Parser(std::string where, std::vector<std::string>& errors) : where_(std::move(where)), errors_(errors) {}

    // The order matters: tempo sets beat_, which length, notes and sequences multiply by, and
    // instruments must be stored before anything that names them. When this returns false, d may
    // be partly filled and is not meant to be rendered.
    bool Parse(const json& root, Description& d) {
        if (!root.is_object()) return Fail("", "the description must be a JSON object");
        static const char* kTop[] = {"comment", "length",      "loop",  "peak",     "volume",
                                     "tempo",   "instruments", "notes", "sequences"};
        CheckKeys(root, "", {kTop});
        if (root.contains("tempo")) {
            float tempo = 0;
            // Beats per minute to seconds per beat: a tempo of 120 gives 0.5, so a length of 8
            // becomes 4 seconds. A rejected tempo leaves beat_ at 1.
            if (Number(root["tempo"], "tempo", tempo, 1, 1000)) beat_ = 60.0 / tempo;
        }
        if (root.contains("length")) {
            float len = 0;
            if (Number(root["length"], "length", len, 0.001f, 600)) d.length = len * beat_;
        }
        if (root.contains("loop")) Bool(root["loop"], "loop", d.loop);
        if (root.contains("peak")) Number(root["peak"], "peak", d.peak, 0.01f, 1);
        if (root.contains("volume")) Number(root["volume"], "volume", d.volume, 0, 16);
        // RenderNote wraps note tails round at the clip's end, so a loop has to state where that
        // end is instead of taking it from the last note.
        if (d.loop && d.length <= 0) Fail("loop", "a loop needs a length");

        if (root.contains("instruments")) {
            const json& ins = root["instruments"];
            if (!ins.is_object())
                Fail("instruments", "must be an object of named instruments");
            else
                for (auto it = ins.begin(); it != ins.end(); ++it) {
                    Voice v;
                    std::string p = "instruments/" + it.key();
                    if (!it->is_object()) {
                        Fail(p, "an instrument must be an object");
                        continue;
                    }
                    CheckKeys(*it, p, {kVoiceKeys});
                    ApplyVoice(*it, p, v);
                    // Stored even if some of its values were rejected, so notes that name it do
                    // not add a misleading "no instrument" message on top of the real fault.
                    instruments_[it.key()] = v;
                }
        }
        if (root.contains("notes")) {
            const json& ns = root["notes"];
            if (!ns.is_array()) Fail("notes", "must be an array");
            for (size_t i = 0; ns.is_array() && i < ns.size(); ++i)
                ParseNote(ns[i], "notes/" + std::to_string(i), d);
        }
        if (root.contains("sequences")) {
            const json& ss = root["sequences"];
            if (!ss.is_array()) Fail("sequences", "must be an array");
            for (size_t i = 0; ss.is_array() && i < ss.size(); ++i)
                ParseSequence(ss[i], "sequences/" + std::to_string(i), d);
        }
        // Asked only while nothing else has failed: a note dropped because of an earlier fault
        // would otherwise bring this second message with it.
        if (d.notes.empty() && ok_) Fail("", "has no notes");
        return ok_;
    }

  private:
    // Shared by instruments, notes and sequences, which all accept the voice settings directly. A
    // setting added to ApplyVoice must be added here too, or CheckKeys reports it as unknown.
    static constexpr const char* kVoiceKeys[] = {"comment", "wave",    "volume",  "attack",    "decay",
                                                 "sustain", "release", "slide",   "slideTime", "vibrato",
                                                 "lowpass", "duty",    "crackle", "detune"};

    // Returns false so that a caller can record the fault and leave in one statement. Clearing ok_
    // is what makes Parse return false in the end.
    bool Fail(const std::string& path, const std::string& what) {
        errors_.push_back(where_ + ": " + (path.empty() ? "" : path + ": ") + what);
        ok_ = false;
        return false;
    }

    // A key is accepted if it appears in at least one of the lists, so notes and sequences can
    // pass the voice keys together with their own. A misspelt key is thus an error and not a
    // silently ignored setting.
    void CheckKeys(const json& obj, const std::string& path,
                   std::initializer_list<std::span<const char* const>> lists) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (auto& list : lists)
                for (const char* k : list) known = known || it.key() == k;
            if (!known) Fail(Join(path, it.key()), "unknown key");
        }
    }

    static std::string Join(const std::string& a, const std::string& b) {
        return a.empty() ? b : a + "/" + b;
    }

    // Leaves out untouched on failure, so the caller's default or the inherited value stays in
    // place. Both bounds are inclusive.
    bool Number(const json& j, const std::string& path, float& out, float lo, float hi) {
        if (!j.is_number()) return Fail(path, "must be a number");
        double v = j.get<double>();
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is rejected as well.
        if (!(v >= lo && v <= hi)) {
            std::ostringstream s;
            s << "must be between " << lo << " and " << hi << ", got " << v;
            return Fail(path, s.str());
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Bool(const json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "must be true or false");
        out = j.get<bool>();
        return true;
    }

    // The 1 to 20000 Hz range applies to plain numbers; note names are limited by the octave check
    // in NoteFrequency instead.
    bool Pitch(const json& j, const std::string& path, float& hz) {
        if (j.is_number()) return Number(j, path, hz, 1, 20000);
        if (j.is_string()) {
            if (NoteFrequency(j.get<std::string>(), hz)) return true;
            return Fail(path,
                        "\"" + j.get<std::string>() + "\" is not a note name (like A4, C#5, Bb3) or Hz");
        }
        return Fail(path, "must be a note name or a frequency in Hz");
    }

    // Overwrites just the settings present in obj, which is how layering works: defaults first,
    // then the instrument, then the note or sequence. Times here are seconds and are not scaled by
    // beat_, so an attack keeps its length when the tempo changes.
    void ApplyVoice(const json& obj, const std::string& path, Voice& v) {
        if (obj.contains("wave")) {
            static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                  {"square", Wave::Square},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"saw", Wave::Saw},
                                                                  {"noise", Wave::Noise}};
            const json& w = obj["wave"];
            bool found = false;
            for (auto& [name, wave] : kWaves)
                if (w.is_string() && w.get<std::string>() == name) {
                    v.wave = wave;
                    found = true;
                }
            if (!found) Fail(Join(path, "wave"), "must be one of sine, square, triangle, saw, noise");
        }
        // Ties a key to the Voice member it sets and to its allowed range, so one loop can check
        // and store all the plain numbers.
        struct FloatKey {
            const char* key;
            float Voice::*member;
            float lo, hi;
        };
        static const FloatKey kFloats[] = {
            {"volume", &Voice::volume, 0, 16},       {"attack", &Voice::attack, 0, 60},
            {"decay", &Voice::decay, 0, 60},         {"sustain", &Voice::sustain, 0, 1},
            {"release", &Voice::release, 0, 60},     {"slide", &Voice::slide, -96, 96},
            {"slideTime", &Voice::slideTime, 0, 60}, {"lowpass", &Voice::lowpass, 0, 22000},
            {"duty", &Voice::duty, 0.01f, 0.99f},    {"crackle", &Voice::crackle, 0, 20000},
            {"detune", &Voice::detune, -1200, 1200},
        };
        for (auto& f : kFloats)
            if (obj.contains(f.key)) Number(obj[f.key], Join(path, f.key), v.*f.member, f.lo, f.hi);
        if (obj.contains("vibrato")) {
            const json& vib = obj["vibrato"];
            std::string p = Join(path, "vibrato");
            if (!vib.is_object()) {
                Fail(p, "must be an object with rate, depth and optional delay");
                return;
            }
            static const char* kVib[] = {"rate", "depth", "delay"};
            CheckKeys(vib, p, {kVib});
            // Merged one key at a time: a note that gives just a depth keeps the rate and delay of
            // its instrument.
            if (vib.contains("rate")) Number(vib["rate"], p + "/rate", v.vibratoRate, 0, 100);
            if (vib.contains("depth")) Number(vib["depth"], p + "/depth", v.vibratoDepth, 0, 24);
            if (vib.contains("delay")) Number(vib["delay"], p + "/delay", v.vibratoDelay, 0, 60);
        }
    }

    // The voice a note or sequence starts from: its instrument, or the default voice.
    bool BaseVoice(const json& obj, const std::string& path, Voice& v) {
        // No instrument is not a fault; v then keeps the defaults it was constructed with.
        if (!obj.contains("instrument")) return true;
        const json& i = obj["instrument"];
        if (!i.is_string()) return Fail(Join(path, "instrument"), "must be an instrument's name");
        auto it = instruments_.find(i.get<std::string>());
        if (it == instruments_.end())
            return Fail(Join(path, "instrument"), "no instrument \"" + i.get<std::string>() + "\"");
        v = it->second;
        return true;
    }

    void ParseNote(const json& n, const std::string& path, Description& d) {
        if (!n.is_object()) {
            Fail(path, "a note must be an object");
            return;
        }
        static const char* kNote[] = {"instrument", "pitch", "start", "duration"};
        CheckKeys(n, path, {kVoiceKeys, kNote});
        NoteEvent e;
        // Must come before ApplyVoice, because it replaces the whole voice and would wipe out the
        // note's own settings.
        if (!BaseVoice(n, path, e.voice)) return;
        ApplyVoice(n, path, e.voice);
        float start = 0, duration = 0;
        if (n.contains("start")) Number(n["start"], path + "/start", start, 0, 600);
        if (!n.contains("duration"))
            Fail(path, "a note needs a duration");
        else
            Number(n["duration"], path + "/duration", duration, 0.0001f, 600);
        if (n.contains("pitch"))
            Pitch(n["pitch"], path + "/pitch", e.hz);
        else if (e.voice.wave != Wave::Noise)
            Fail(path, "a note needs a pitch (only noise goes without)");
        e.start = start * beat_;
        e.duration = duration * beat_;
        // Added even when one of the fields above was rejected; that is harmless because ok_ is
        // already false and Synthesise drops the whole description.
        d.notes.push_back(e);
    }

    // A sequence is a line of steps: a note name (or "C4+E4+G4" for a chord; "x" for a noise
    // hit) starts notes one step long, "-" holds the notes before it one step longer, "." is a
    // step of rest and "|" marks a bar for the reader.
    void ParseSequence(const json& s, const std::string& path, Description& d) {
        if (!s.is_object()) {
            Fail(path, "a sequence must be an object");
            return;
        }
        static const char* kSeq[] = {"instrument", "start", "step", "pattern", "repeat"};
        CheckKeys(s, path, {kVoiceKeys, kSeq});
        Voice v;
        if (!BaseVoice(s, path, v)) return;
        ApplyVoice(s, path, v);
        float start = 0, step = 0, repeat = 1;
        if (s.contains("start")) Number(s["start"], path + "/start", start, 0, 600);
        if (!s.contains("step"))
            Fail(path, "a sequence needs a step length");
        else
            Number(s["step"], path + "/step", step, 0.001f, 600);
        if (s.contains("repeat")) Number(s["repeat"], path + "/repeat", repeat, 1, 1000);
        if (!s.contains("pattern") || !s["pattern"].is_string()) {
            Fail(Join(path, "pattern"), "a sequence needs a pattern text");
            return;
        }
        std::vector<std::string> tokens;
        std::istringstream in(s["pattern"].get<std::string>());
        // Splitting on whitespace means bars and extra spaces take no time, but a "|" has to stand
        // apart from its neighbours to be recognised.
        for (std::string t; in >> t;)
            if (t != "|") tokens.push_back(t);
        // Counted in beats and converted when a note is made. With tempo 120, step 0.5 and the
        // pattern "C4 - . E4", C4 starts at 0 and lasts 0.25 + 0.25 = 0.5 s, and E4 starts at beat
        // 1.5, which is 0.75 s.
        double t = start;
        // Indices and not pointers, because d.notes may move its elements as it grows.
        std::vector<size_t> sounding;  // indices in d.notes of the notes "-" extends
        // A fractional repeat is cut down: 2.5 plays the pattern twice. The list of sounding notes
        // is kept between passes, so a "-" at the start of the pattern holds the last notes of the
        // pass before.
        for (int r = 0; r < static_cast<int>(repeat); ++r)
            for (size_t k = 0; k < tokens.size(); ++k) {
                const std::string& tok = tokens[k];
                std::string where = path + "/pattern step " + std::to_string(k + 1);
                if (tok == ".") {
                    sounding.clear();
                } else if (tok == "-") {
                    // On the first pass there is nothing earlier to hold. Later passes skip the
                    // message, which also keeps one fault from being reported again for each
                    // repeat.
                    if (sounding.empty() && r == 0) Fail(where, "\"-\" holds nothing");
                    for (size_t i : sounding) d.notes[i].duration += step * beat_;
                } else {
                    sounding.clear();
                    std::istringstream chord(tok);
                    // All notes of a chord get the same start and all go into sounding, so a
                    // following "-" lengthens the whole chord.
                    for (std::string p; std::getline(chord, p, '+');) {
                        NoteEvent e;
                        e.voice = v;
                        if (p == "x") {  // an unpitched hit
                            if (v.wave != Wave::Noise) return void(Fail(where, "\"x\" is for noise only"));
                        } else if (!Pitch(json(p), where, e.hz)) {
                            return;
                        }
                        e.start = t * beat_;
                        e.duration = step * beat_;
                        sounding.push_back(d.notes.size());
                        d.notes.push_back(e);
                    }
                }
                t += step;
            }
    }

    std::string where_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
    double beat_ = 1;  // seconds per time unit: 1 without a tempo
    std::map<std::string, Voice> instruments_;
};

// Removes the step of a naive saw or square at a phase wrap (PolyBLEP), which keeps low buzzes
// from sounding gritty with aliases.
double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the wrap. At t = 0 this gives -1, which moves a saw from -1 to 0, the middle of
    // its jump; with dt = 0.1 and t = 0.05 it gives -0.25, so -0.9 becomes -0.65.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // The mirror image just before the wrap: with dt = 0.1 and t = 0.95 it gives 0.25, so a saw at
    // 0.9 is lowered to 0.65.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Level at t seconds into a note whose key is let go at gate. The attack is a straight line, while
// decay and release fall along a squared curve, fast at first and then flattening out. With the
// default voice, t = 0.055 is halfway through the decay and gives 0.8 + 0.2 * 0.25 = 0.85.
double EnvelopeAt(const Voice& v, double t, double gate) {
    auto held = [&](double tt) {
        // An attack or decay of 0 fails its comparison and is skipped, so neither division can be
        // by zero.
        if (tt < v.attack) return tt / v.attack;
        tt -= v.attack;
        if (tt < v.decay) {
            double x = 1 - tt / v.decay;
            return v.sustain + (1 - v.sustain) * x * x;
        }
        return static_cast<double>(v.sustain);
    };
    if (t < gate) return held(t);
    if (v.release <= 0) return 0;
    double x = (t - gate) / v.release;
    if (x >= 1) return 0;
    // The release starts from the level actually reached at gate, so a note shorter than its
    // attack fades from there without a jump.
    return held(gate) * (1 - x) * (1 - x);
}

// A small generator with fixed arithmetic, so noise does not depend on the standard library's
// random functions. The lowest 8 bits are dropped because they repeat after short periods in this
// kind of generator.
struct Lcg {
    uint32_t s;
    double Next() {  // -1..1
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    double Unit() { return (Next() + 1) * 0.5; }
};

// 32-bit FNV-1a. Unlike std::hash, its result is fixed by the algorithm, so a clip's noise stays
// the same across libraries and runs.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Adds one note to out, which must hold total samples. Sums are left unbounded here; scaling and
// clamping wait until all the notes are in.
void RenderNote(const NoteEvent& e, uint32_t seed, size_t total, bool loop, std::vector<double>& out) {
    const Voice& v = e.voice;
    const double sr = kAudioSampleRate;
    const double gate = e.duration;
    // The release sounds after the duration, so a note takes up more samples than its written
    // length.
    const size_t n = static_cast<size_t>(std::ceil((gate + v.release) * sr));
    const size_t first = static_cast<size_t>(std::llround(e.start * sr));
    const double slideTime = v.slideTime > 0 ? v.slideTime : gate + v.release;
    const double baseHz = e.hz * std::pow(2.0, v.detune / 1200.0);
    // Smoothing factor of each filter stage: a cut-off of 1000 Hz gives 1 - exp(-0.1425), about
    // 0.133, so a stage moves 13.3% of the way to its input per sample.
    const double lpA = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / sr) : 1;
    Lcg rng{seed ? seed : 1u};
    double phase = 0, lp1 = 0, lp2 = 0;
    size_t popLeft = 0;
    double popAmp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / sr;
        double hz = baseHz;
        // The slide stops at its target once slideTime has passed. A slide of 12 over 0.5 s is 6
        // semitones up at 0.25 s, a factor of about 1.414.
        if (v.slide != 0) hz *= std::pow(2.0, v.slide * std::min(t / slideTime, 1.0) / 12.0);
        if (v.vibratoDepth > 0 && t > v.vibratoDelay)
            hz *= std::pow(2.0,
                           v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * (t - v.vibratoDelay)) / 12.0);
        // Cycles per sample, capped at half the sample rate, the highest frequency the output can
        // carry. Summing dt into phase, instead of computing phase from t, keeps the wave
        // continuous while slide and vibrato change the pitch.
        const double dt = std::min(hz / sr, 0.5);
        double x = 0;
        switch (v.wave) {
            case Wave::Sine:
                x = std::sin(2 * kPi * phase);
                break;
            case Wave::Triangle:
                x = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Wave::Saw:
                x = 2 * phase - 1 - Blep(phase, dt);
                break;
            case Wave::Square:
                // A square has two jumps, so two corrections: the rise at phase 0, and the fall at
                // duty, shifted so that it lands on 0 for Blep. With duty 0.25, phase 0.25 maps to
                // 0 and the sample becomes -1 + 1 = 0, midway between the levels.
                x = (phase < v.duty ? 1 : -1) + Blep(phase, dt) -
                    Blep(std::fmod(phase + 1 - v.duty, 1.0), dt);
                break;
            case Wave::Noise:
                if (v.crackle > 0) {
                    // Sparse pops of a few milliseconds each at random times and strengths.
                    if (popLeft == 0 && rng.Unit() < v.crackle / sr) {
                        // Between 35 and 145 samples. A new pop is not drawn while one is
                        // sounding, so at high crackle values the real rate stays below the one
                        // asked for.
                        popLeft = static_cast<size_t>(sr * (0.0008 + 0.0025 * rng.Unit()));
                        popAmp = 0.3 + 0.7 * rng.Unit();
                    }
                    x = popLeft > 0 ? popAmp * rng.Next() : 0;
                    if (popLeft > 0) --popLeft;
                } else {
                    x = rng.Next();
                }
                break;
        }
        phase += dt;
        if (phase >= 1) phase -= std::floor(phase);
        if (v.lowpass > 0) {  // two one-pole stages: 12 dB per octave
            lp1 += lpA * (x - lp1);
            lp2 += lpA * (lp1 - lp2);
            x = lp2;
        }
        size_t at = first + i;
        // In a 2-second loop of 88200 samples, sample 88300 is added at 100. The remainder also
        // copes with tails longer than the whole loop. Without a loop, whatever lies past the end
        // is cut off.
        if (at >= total) {
            if (!loop) break;
            at %= total;  // the tail of a loop's last notes sounds again at its start
        }
        out[at] += x * EnvelopeAt(v, t, gate) * v.volume;
    }
}

// The outcome of one synthesis, failures included: a null clip is kept with its messages, so a
// broken description is reported again without being parsed again.
struct CacheEntry {
    std::shared_ptr<const ClipPcm> clip;
    std::vector<std::string> problems;
};

std::shared_ptr<const ClipPcm> Synthesise(const std::string& name, const std::string& text,
                                          const std::string& where, std::vector<std::string>& errors) {
    // The false turns off exceptions; broken text comes back as a discarded value and is reported
    // like other faults.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(where + ": not valid JSON");
        return nullptr;
    }
    Description d;
    Parser parser(where, errors);
    if (!parser.Parse(root, d)) return nullptr;

    const double sr = kAudioSampleRate;
    double end = 0;
    // The clip must last until the longest tail is over, and that need not belong to the note
    // listed last. A stated length takes precedence, even when it cuts notes short.
    for (auto& n : d.notes) end = std::max(end, n.start + n.duration + n.voice.release);
    const double seconds = d.length > 0 ? d.length : end;
    const size_t total = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * sr)));
    std::vector<double> mix(total, 0.0);
    uint32_t seed = Hash(name);
    // Each note has its own seed, so two noise notes at the same moment do not play identical
    // samples. Reordering the notes therefore changes how their noise sounds.
    for (size_t i = 0; i < d.notes.size(); ++i)
        RenderNote(d.notes[i], seed + 7919u * static_cast<uint32_t>(i), total, d.loop, mix);

    if (!d.loop) {  // a clip cut short by its length must not end in a click
        // At most 132 samples (3 ms). i counts back from the end, so the very last sample is
        // multiplied by 0.
        size_t fade = std::min<size_t>(total, static_cast<size_t>(0.003 * sr));
        for (size_t i = 0; i < fade; ++i) mix[total - 1 - i] *= static_cast<double>(i) / fade;
    }
    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    // Also guards the division by peak below.
    if (peak <= 0) {
        errors.push_back(where + ": is silent");
        return nullptr;
    }
    // A given peak replaces volume altogether: if the mix reaches 2.5 and peak is 0.5, the gain is
    // 0.2.
    double gain = d.peak > 0 ? d.peak / peak : d.volume;
    // With a peak the product is that peak, at most 1, so this is about clips scaled by volume. It
    // is a warning: the clip is still returned, with its excess clamped below.
    if (peak * gain > 1) {
        std::ostringstream s;
        s << where << ": peaks at " << peak * gain << " and is clipped; lower its volume or give a peak";
        errors.push_back(s.str());
    }
    auto clip = std::make_shared<ClipPcm>();
    clip->name = name;
    clip->loop = d.loop;
    clip->samples.resize(total);
    for (size_t i = 0; i < total; ++i) {
        double x = std::clamp(mix[i] * gain, -1.0, 1.0);
        // Scaling by 32767 on both sides keeps the range symmetric, and +1 still fits in 16 bits.
        clip->samples[i] = static_cast<int16_t>(std::lround(x * 32767));
    }
    return clip;
}

}  // namespace

// Accepts a capital letter, an optional "#" or "b", and an octave that may be negative. hz is
// written only on success.
bool NoteFrequency(const std::string& note, float& hz) {
    // Semitones above C, since octave numbers change at C and not at A.
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2) return false;
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semi;
        ++i;
    } else if (note[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= note.size()) return false;
    int octave = 0;
    bool negative = note[i] == '-';
    if (negative) ++i;
    if (i >= note.size()) return false;
    for (; i < note.size(); ++i) {
        if (note[i] < '0' || note[i] > '9') return false;
        octave = octave * 10 + (note[i] - '0');
    }
    if (negative) octave = -octave;
    if (octave > 10) return false;
    // MIDI numbering, where A4 is 69. For "Bb3" semi is 11 - 1 = 10, giving 12 * 4 + 10 = 58 and
    // about 233.08 Hz. "Cb4" has semi -1 and gives 59, the same as B3.
    int midi = 12 * (octave + 1) + semi;
    hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    return true;
}

std::shared_ptr<const ClipPcm> SynthesiseClipUncached(const std::string& name, const std::string& jsonText,
                                                      const std::string& where,
                                                      std::vector<std::string>& errors) {
    return Synthesise(name, jsonText, where, errors);
}

std::shared_ptr<const ClipPcm> SynthesiseClip(const std::string& name, const std::string& jsonText,
                                              const std::string& where, std::vector<std::string>& errors) {
    static std::mutex mutex;
    static std::map<std::string, CacheEntry> cache;
    // The name belongs in the key because it seeds the noise and is stored in the clip; the same
    // text under another name is another clip.
    std::string key = name + '\n' + jsonText;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end()) {
            errors.insert(errors.end(), it->second.problems.begin(), it->second.problems.end());
            return it->second.clip;
        }
    }
    // Gathered apart from errors, which may already hold messages about other clips that must not
    // end up in this entry.
    std::vector<std::string> problems;
    // Runs without the lock, or the workers of LoadClipDir would wait for one another. Two threads
    // may then synthesise the same key at once; the later one replaces the entry with equal
    // samples.
    auto clip = Synthesise(name, jsonText, where, problems);
    errors.insert(errors.end(), problems.begin(), problems.end());
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = CacheEntry{clip, problems};
    return clip;
}

std::vector<std::shared_ptr<const ClipPcm>> LoadClipDir(const std::string& dir,
                                                        std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<const ClipPcm>> out;
    // The overloads taking ec report failure through it where the plain ones would throw.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": no sounds folder");
        return out;
    }
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no particular order; sorting fixes the order of both clips and
    // messages.
    std::sort(files.begin(), files.end());
    // One worker per clip: the long music loops dominate, and they synthesise side by side.
    struct Job {
        std::shared_ptr<const ClipPcm> clip;
        std::vector<std::string> errors;
    };
    std::vector<std::future<Job>> jobs;
    for (auto& f : files) {
        // The path is captured by copy and each job fills its own Job, so the workers share no
        // list of messages.
        jobs.push_back(std::async(kBackgroundLaunch, [f] {
#ifdef __linux__
            // Below the game's own thread: on a busy machine the frames come first, the sounds
            // are ready a little later. (On Linux a thread has a niceness of its own.)
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
            Job job;
            std::ifstream in(f, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Catches a file that did not open. An empty file gets past this and is then reported
            // as not valid JSON.
            if (!in) {
                job.errors.push_back(f.string() + ": cannot be read");
                return job;
            }
            std::string where = "sounds/" + f.filename().string();
            job.clip = SynthesiseClip(f.stem().string(), text.str(), where, job.errors);
            return job;
        }));
    }
    for (auto& j : jobs) {  // gathered in file order, so results do not depend on timing
        Job job = j.get();
        errors.insert(errors.end(), job.errors.begin(), job.errors.end());
        // A broken file leaves its messages but no entry, so the result can be shorter than the
        // list of files.
        if (job.clip) out.push_back(job.clip);
    }
    return out;
}

// Bytes are written by shifting, lowest first as WAV requires, so the result does not depend on
// the machine's byte order.
std::string EncodeWav(const ClipPcm& clip) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string w;
    // 44 is the header: 12 bytes of RIFF, 24 of format and 8 of data heading.
    w.reserve(44 + dataBytes);
    w += "RIFF";
    // Counts what follows this field, hence 8 less than the whole file. One second of sound has
    // 88200 data bytes, so this is 88236 and the file is 88244 bytes long.
    u32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 1);  // mono
    u32(w, kAudioSampleRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // change together if the format does.
    u32(w, kAudioSampleRate * 2);
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, dataBytes);
    for (int16_t s : clip.samples) u16(w, static_cast<uint16_t>(s));
    return w;
}

}  // namespace aha
