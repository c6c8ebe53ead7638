// The clip synthesiser: turns a short JSON description (notes, waveforms, envelopes, slides,
// vibrato, low-pass) into 16-bit mono samples at 44100 Hz. No SDL here, so the tests and the
// WAV renderer use it without an audio device. docs/sounds.md describes the format.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace aha {

inline constexpr int kAudioSampleRate = 44100;

struct ClipPcm {
    std::string name;
    std::vector<int16_t> samples;  // mono
    bool loop = false;             // the description asks for a seamless loop
    float seconds() const { return static_cast<float>(samples.size()) / kAudioSampleRate; }
};

// Synthesises one description. name is the clip name (the file name without ".json"); where
// names the file in messages. Returns null and appends messages to errors when the description
// is broken; a clip that had to be clamped is returned, with a message.
std::shared_ptr<const ClipPcm> SynthesiseClip(const std::string& name, const std::string& jsonText,
                                              const std::string& where, std::vector<std::string>& errors);

// The same, past the process cache: the synthesis itself every time (the benchmark times it).
std::shared_ptr<const ClipPcm> SynthesiseClipUncached(const std::string& name, const std::string& jsonText,
                                                      const std::string& where,
                                                      std::vector<std::string>& errors);

// Every "*.json" under dir, by clip name. Results are kept for the run of the process, keyed by
// the description's text, so engines created again and again (tests) synthesise each clip once.
std::vector<std::shared_ptr<const ClipPcm>> LoadClipDir(const std::string& dir,
                                                        std::vector<std::string>& errors);

// A complete RIFF/WAVE file (PCM, 16-bit, mono, 44100 Hz) of the clip.
std::string EncodeWav(const ClipPcm& clip);

// Frequency in Hz of a note name ("A4", "C#5", "Bb3"); false when it is not one.
bool NoteFrequency(const std::string& note, float& hz);

}  // namespace aha
