/*
 * Exercises the game's sounds from JSON description to playback bookkeeping. Descriptions are
 * synthesised into 16-bit samples, which small measuring helpers reduce to a peak or a strongest
 * frequency for comparison with ranges. The fixture gives each of its tests an engine without an
 * audio device; a test sets up nodes, steps whole frames and then reads the playing flag, the
 * channel, the log and the list of started clips. Starting and stopping by node state shows only
 * after a step, so the order of changes and steps matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/sound/audio_synth.h"
#include "support/temp_dir.h"

using namespace aha;
namespace fs = std::filesystem;

namespace {

// Clip tests read the real content folder, so an edit to a sound there can make them fail without
// any code change.
const std::string kSounds = std::string(AHA_SOURCE_DIR) + "/content/sounds";

// Widening to int before taking the absolute value keeps -32768 from overflowing. Full scale is
// 32767, so a sample of -32768 would give slightly more than 1. An empty vector gives 0.
float Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak / 32767.0f;
}

// The strongest frequency between 40 Hz and 5 kHz in samples [from, to) seconds, by a
// Goertzel scan on a 1 % grid: good enough to tell a buzz from a chime.
float DominantHz(const std::vector<int16_t>& s, float from = 0, float to = 1e9f) {
    // Both ends are clamped to the sample count, which is how the huge default for the end comes
    // to mean "to the last sample".
    size_t a = std::min(s.size(), static_cast<size_t>(from * kAudioSampleRate));
    size_t b = std::min(s.size(), static_cast<size_t>(to * kAudioSampleRate));
    // Starting below zero lets the first frequency win even when its power is 0, so silence or an
    // empty range yields 40 Hz rather than 0.
    float best = 0, bestPower = -1;
    // The step is a ratio, so the error grows with pitch: near 440 Hz neighbours are about 4.4 Hz
    // apart, near 880 Hz about 8.8. Tolerances in the tests must be wider than that. The scan
    // makes some 490 passes over the range, which is costly for long clips.
    for (double hz = 40; hz < 5000; hz *= 1.01) {
        double w = 2 * std::cos(2 * 3.14159265358979 * hz / kAudioSampleRate), s1 = 0, s2 = 0;
        for (size_t i = a; i < b; ++i) {
            double s0 = s[i] / 32768.0 + w * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The squared magnitude at this frequency comes from the last two filter states alone; no
        // phase is needed to compare strengths.
        double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = static_cast<float>(hz);
        }
    }
    return best;
}

// The start must not lie after the end, as the clamped positions become an iterator range. A range
// wholly past the end of the clip is empty and gives 0.
float PeakIn(const std::vector<int16_t>& s, float from, float to) {
    size_t a = std::min(s.size(), static_cast<size_t>(from * kAudioSampleRate));
    size_t b = std::min(s.size(), static_cast<size_t>(to * kAudioSampleRate));
    return Peak(std::vector<int16_t>(s.begin() + a, s.begin() + b));
}

// The path passed here is the prefix that the tests of broken descriptions expect at the front of
// the error.
std::shared_ptr<const ClipPcm> Synth(const std::string& json, std::vector<std::string>& errors) {
    return SynthesiseClip("t", json, "sounds/t.json", errors);
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first argument of Init is true here to run without a device; the device test calls
        // Init again with false.
        engine = std::make_unique<Engine>(test::HeadlessOptions(dir.path));
        engine->audio().Init(true, kSounds);
    }
    // The engine is gone before the temporary folder it was given, which is destroyed later with
    // the fixture.
    void TearDown() override { engine.reset(); }
    // The view is filled in before any frame runs, so the first step already sees the clip and its
    // flags.
    Node* AudioNode(const std::string& name, const std::string& clip, bool loop, bool playOnEnable) {
        Node* n = engine->CreateNode(name);
        n->audio = std::make_unique<AudioView>();
        n->audio->clip = clip;
        n->audio->loop = loop;
        n->audio->playOnEnable = playOnEnable;
        return n;
    }
    // Counts over the whole log, so a result of 1 after several attempts shows that the later ones
    // added no line.
    int Warnings(const std::string& part) const {
        auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](auto& l) { return l.find(part) != std::string::npos; }));
    }
    Audio& audio() { return engine->audio(); }
    test::TempDir dir{"aha-audio"};
    std::unique_ptr<Engine> engine;
};

}  // namespace

// ---- the game's clips ----------------------------------------------------------------------

TEST_F(AudioTest, ClipsHaveTheirLengthLevelAndPitch) {
    struct Case {
        const char* clip;
        float minSeconds, maxSeconds;
        float minHz, maxHz;  // 0, 0: no single pitch to check (noise, music)
    };
    const Case cases[] = {
        {"right", 0.4f, 0.65f, 500, 5000},
        {"wrong", 0.3f, 0.4f, 40, 200},
        {"usekey", 0.2f, 0.5f, 1000, 5000},
        {"star", 0.25f, 0.6f, 0, 0},
        {"claim", 0.3f, 0.6f, 900, 5000},
        {"click", 0.03f, 0.05f, 0, 0},
        {"firework", 0.8f, 2.0f, 0, 0},
        {"woodhit", 0.3f, 0.8f, 40, 400},
        {"music1", 8, 16, 0, 0},
        {"music2", 8, 16, 0, 0},
    };
    // Compares the number of clips in the folder with the table, so adding a sound means adding a
    // row with its limits.
    EXPECT_EQ(audio().ClipNames().size(), std::size(cases)) << "a clip without a case below";
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto* s = audio().Samples(c.clip);
        ASSERT_NE(s, nullptr);
        // One sample per moment: the clips are mono, so size over rate is the length in seconds.
        float seconds = static_cast<float>(s->size()) / kAudioSampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // The lower bound catches a clip that is nearly silent, the upper one a clip that reaches
        // full scale, where clipping would begin.
        EXPECT_GT(Peak(*s), 0.2f);
        EXPECT_LT(Peak(*s), 0.99f);
        if (c.maxHz > 0) {
            float hz = DominantHz(*s);
            EXPECT_GE(hz, c.minHz);
            EXPECT_LE(hz, c.maxHz);
        }
    }
}

TEST_F(AudioTest, WrongBuzzSagsAndMusicLoopsJoin) {
    const auto& wrong = *audio().Samples("wrong");
    // The factor demands a fall of at least five grid steps, since 1.01 to the fourth is 1.041 and
    // to the fifth 1.051. Both windows fit, as the clip must last at least 0.3 s.
    EXPECT_GT(DominantHz(wrong, 0, 0.08f), DominantHz(wrong, 0.2f, 0.28f) * 1.05f);
    // Seamless: the step from the last sample back to the first is no larger than steps inside.
    for (const char* music : {"music1", "music2"}) {
        SCOPED_TRACE(music);
        const auto& s = *audio().Samples(music);
        int inside = 0;
        // The largest jump between neighbours serves as the clip's own yardstick for the seam. The
        // differences are computed as int, so opposite extremes cannot overflow.
        for (size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), inside);
        EXPECT_GT(PeakIn(s, 0, 0.05f), 0.02f) << "the loop should not open on silence";
    }
}

// ---- the description format ------------------------------------------------------------------

TEST(SoundDescription, BrokenDescriptionsNameTheirFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each description has one fault, so the first error is the one looked for. The key
    // misspellings are deliberate: an unknown key must be refused rather than ignored.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"notes":[]})", "has no notes"},
        {R"({"notes":[{"pitch":"H4","duration":0.1}]})", "notes/0/pitch: \"H4\" is not a note name"},
        {R"({"notes":[{"wave":"sine2","pitch":"A4","duration":0.1}]})", "notes/0/wave: must be one of"},
        {R"({"notes":[{"pitch":"A4","duration":0.1,"volum":1}]})", "notes/0/volum: unknown key"},
        {R"({"notes":[{"pitch":"A4"}]})", "notes/0: a note needs a duration"},
        {R"({"notes":[{"duration":0.1}]})", "needs a pitch"},
        {R"({"notes":[{"pitch":"A4","duration":-1}]})", "notes/0/duration: must be between"},
        {R"({"notes":[{"instrument":"piano","pitch":"A4","duration":0.1}]})", "no instrument \"piano\""},
        {R"({"loop":true,"notes":[{"pitch":"A4","duration":0.1}]})", "a loop needs a length"},
        {R"({"sequences":[{"step":1,"pattern":"- A4"}]})", "\"-\" holds nothing"},
        {R"({"sequences":[{"step":1,"pattern":"A4 x"}]})", "\"x\" is for noise only"},
        {R"({"notes":[{"pitch":"A4","duration":0.1,"vibrato":{"rate":5,"depht":1}}]})",
         "vibrato/depht: unknown key"},
        {R"({"notes":[{"pitch":"A4","duration":0.1,"volume":0}]})", "is silent"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_EQ(Synth(c.json, errors), nullptr);
        ASSERT_FALSE(errors.empty());
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(errors[0].rfind("sounds/t.json: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(SoundDescription, NoteNames) {
    struct Case {
        const char* name;
        float hz;  // 0: not a note
    };
    // The expected pitches are equal temperament on A4 = 440: C4 is nine semitones lower, 440 /
    // 2^(9/12) = 261.63. "Ab" is refused because it has a flat but no octave.
    const Case cases[] = {{"A4", 440}, {"C4", 261.63f}, {"C#5", 554.37f}, {"Bb3", 233.08f}, {"A0", 27.5f},
                          {"H4", 0},   {"A", 0},        {"Ab", 0},        {"4A", 0},        {"A4x", 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        float hz = 0;
        EXPECT_EQ(NoteFrequency(c.name, hz), c.hz > 0);
        if (c.hz > 0) {
            EXPECT_NEAR(hz, c.hz, 0.02f);
        }
    }
}

TEST(SoundDescription, SequenceStepsHoldsAndRestsFollowTheTempo) {
    // 120 beats a minute: a step of 0.25 beats lasts 0.125 s. A4 held two steps, a rest, A5.
    std::vector<std::string> errors;
    auto clip = Synth(R"({"tempo":120,"sequences":[{"step":0.25,"pattern":"A4 - . A5","release":0.01,
                          "attack":0.001,"sustain":1}]})",
                      errors);
    ASSERT_NE(clip, nullptr) << (errors.empty() ? "" : errors[0]);
    // Four steps make 0.5 s and the last note's release adds 0.01 s.
    EXPECT_NEAR(clip->seconds(), 0.5f + 0.01f, 0.002f);
    EXPECT_NEAR(DominantHz(clip->samples, 0.01f, 0.24f), 440, 10);
    // A4 ends at 0.25 s and its release at 0.26 s, while A5 begins at 0.375 s, so this window
    // holds only the rest.
    EXPECT_LT(PeakIn(clip->samples, 0.27f, 0.37f), 0.01f);
    EXPECT_NEAR(DominantHz(clip->samples, 0.38f, 0.49f), 880, 15);
}

TEST(SoundDescription, LoopTailsWrapToTheStartAndOneShotsAreCut) {
    // The note runs from 0.9 to 1.2 s in a clip of 1 s, and its release to 1.21 s, so about 0.21 s
    // hangs over the end. The text is a format string: a percent sign added to it would have to be
    // doubled.
    const char* base = R"({"length":1,"peak":0.8,"loop":%s,"notes":[{"pitch":"A4","start":0.9,"duration":0.3,
                          "release":0.01}]})";
    char json[256];
    std::vector<std::string> errors;
    std::snprintf(json, sizeof json, base, "true");
    auto loop = Synth(json, errors);
    std::snprintf(json, sizeof json, base, "false");
    auto once = Synth(json, errors);
    ASSERT_TRUE(loop && once) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(loop->loop);
    // The given length is exact: the overhanging tail is mixed into the start and does not
    // lengthen the loop.
    EXPECT_EQ(loop->samples.size(), static_cast<size_t>(kAudioSampleRate));
    EXPECT_GT(PeakIn(loop->samples, 0.0f, 0.15f), 0.5f);  // the note's last 0.2 s
    EXPECT_LT(PeakIn(loop->samples, 0.25f, 0.85f), 0.001f);
    EXPECT_LT(PeakIn(once->samples, 0.0f, 0.85f), 0.001f);
    EXPECT_LT(std::abs(once->samples.back()), 50) << "a cut one-shot fades out rather than clicking";
}

TEST(SoundDescription, TooLoudIsClampedAndReported) {
    std::vector<std::string> errors;
    auto clip = Synth(R"({"volume":3,"notes":[{"pitch":"A4","duration":0.1}]})", errors);
    // Unlike the broken descriptions, this one still yields a clip along with its error, so an
    // error does not by itself mean a null result.
    ASSERT_NE(clip, nullptr);
    // Exact equality holds only if the largest magnitude is 32767; a sample of -32768 would give
    // about 1.00003.
    EXPECT_EQ(Peak(clip->samples), 1.0f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("clipped"), std::string::npos);
}

// ---- channels and recording -------------------------------------------------------------------

TEST_F(AudioTest, EffectsAreRecordedAndUnknownClipsWarnOnce) {
    audio().PlayEffect("right");
    audio().PlayEffect("click", 0.5f);
    EXPECT_EQ(audio().lastEffect(), "click");
    audio().PlayEffect("trumpet");
    audio().PlayEffect("trumpet");
    EXPECT_EQ(audio().lastEffect(), "click");
    // The list keeps the order of starts and leaves out names that have no clip, just as the last
    // effect stays "click".
    EXPECT_EQ(audio().started(), (std::vector<std::string>{"right", "click"}));
    EXPECT_EQ(Warnings("no clip \"trumpet\""), 1);
    EXPECT_FALSE(audio().HasClip("trumpet"));
    EXPECT_FALSE(audio().hasDevice());

    // The name has already been reported through PlayEffect, so a view asking for it on three
    // frames must add no second warning.
    Node* n = AudioNode("Bad", "trumpet", true, true);
    engine->StepFrames(3);
    EXPECT_FALSE(n->audio->playing);
    EXPECT_EQ(Warnings("no clip \"trumpet\""), 1);
}

TEST_F(AudioTest, MusicPlaysWhileItsNodeIsActive) {
    Node* holder = engine->CreateNode("Screen");
    Node* music = AudioNode("BGMusic", "music1", true, true);
    music->SetParent(holder, false);
    // Switched off before the first frame, so playOnEnable has had no chance to start it.
    music->SetActive(false);
    engine->Step();
    EXPECT_FALSE(music->audio->playing);

    music->SetActive(true);
    engine->Step();
    EXPECT_TRUE(music->audio->playing);
    EXPECT_GT(music->audio->channel, 0) << "channel 0 belongs to the effects";
    // 1200 frames are 20 s at 60 a second, while the music clips may last at most 16 s.
    engine->StepFrames(60 * 20);  // longer than the loop
    EXPECT_TRUE(music->audio->playing);

    holder->SetActive(false);  // a parent switched off silences it too
    engine->Step();
    EXPECT_FALSE(music->audio->playing);
    EXPECT_EQ(music->audio->channel, -1);
    holder->SetActive(true);
    engine->Step();
    EXPECT_TRUE(music->audio->playing);
    // One entry for each activation; the loop's repeats are not recorded as starts.
    EXPECT_EQ(std::count(audio().started().begin(), audio().started().end(), "music1"), 2);

    engine->Destroy(music);
    engine->Step();
    engine->Step();
    EXPECT_TRUE(engine->FindContains("BGMusic", true) == nullptr);
    // Its channel is free again: a new view gets the lowest one.
    Node* other = AudioNode("Other", "music2", true, true);
    engine->Step();
    EXPECT_EQ(other->audio->channel, 1);
}

TEST_F(AudioTest, OneShotViewsEndAfterTheirClipAndStartOncePerActivation) {
    Node* knock = AudioNode("Knock", "woodhit", false, true);
    engine->Step();
    EXPECT_TRUE(knock->audio->playing);
    // Samples divided by samples per frame, rounded up so that a partly filled last frame counts:
    // 0.51 s is 30.6 frames and gives 31. The 60.0 keeps the division from truncating.
    int frames = static_cast<int>(std::ceil(audio().Samples("woodhit")->size() / (kAudioSampleRate / 60.0)));
    engine->StepFrames(frames);
    EXPECT_FALSE(knock->audio->playing);
    engine->StepFrames(60);
    EXPECT_FALSE(knock->audio->playing) << "not started again while the node stays active";
    EXPECT_EQ(audio().started(), (std::vector<std::string>{"woodhit"}));
}

TEST_F(AudioTest, PlayAndStopAViewBesideTheEffects) {
    Node* au2 = AudioNode("au2", "woodhit", true, false);
    engine->Step();
    EXPECT_FALSE(au2->audio->playing) << "only playOnEnable views start by themselves";

    audio().Play(au2);
    audio().PlayEffect("right");
    audio().PlayEffect("wrong");
    // Two seconds outlast the woodhit clip, so the view can still be playing only because it
    // loops.
    engine->StepFrames(120);
    EXPECT_TRUE(au2->audio->playing) << "cues on the effects channel leave the loop alone";
    int channel = au2->audio->channel;
    audio().Play(au2);  // again: restarts on the same channel
    EXPECT_EQ(au2->audio->channel, channel);
    audio().Stop(au2);
    engine->Step();
    EXPECT_FALSE(au2->audio->playing);
    // The second Play adds a second "woodhit", although it reused the channel; Stop adds nothing.
    EXPECT_EQ(audio().started(), (std::vector<std::string>{"woodhit", "right", "wrong", "woodhit"}));

    au2->SetActive(false);
    audio().Play(au2);
    EXPECT_FALSE(au2->audio->playing) << "an inactive node stays silent";
}

TEST_F(AudioTest, WithADeviceTheSameRulesHold) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never out of a developer's speakers
    // This replaces the fixture's silent setup. Init may succeed and still leave no device, which
    // is why the next line asks separately and skips.
    ASSERT_TRUE(audio().Init(false, kSounds));
    if (!audio().hasDevice()) GTEST_SKIP() << "no audio device here, not even the dummy one";
    Node* music = AudioNode("BGMusic", "music2", true, true);
    Node* knock = AudioNode("Knock", "woodhit", false, false);
    engine->Step();
    audio().Play(knock);
    audio().PlayEffect("firework");
    EXPECT_TRUE(music->audio->playing);
    EXPECT_TRUE(knock->audio->playing);
    EXPECT_NE(music->audio->channel, knock->audio->channel);
    // Frames never wait for the sounds; this does. A view started before they were ready
    // still ends on the frame it would have ended on.
    audio().ClipNames();
    // One second is longer than the 0.8 s allowed for woodhit, so the one-shot must have ended
    // while the music loops on.
    engine->StepFrames(60);
    EXPECT_FALSE(knock->audio->playing);
    music->SetActive(false);
    engine->Step();
    EXPECT_FALSE(music->audio->playing);
    EXPECT_EQ(audio().started(), (std::vector<std::string>{"music2", "woodhit", "firework"}));
    audio().Shutdown();
    EXPECT_FALSE(audio().hasDevice());
}

// Without the fixture nothing calls Init, so the first cue has to find the sounds by itself.
TEST(AudioLazy, CuesBeforeInitUseTheEngineSounds) {
    test::TempDir dir("aha-audio-lazy");
    Engine engine(test::HeadlessOptions(dir.path));
    engine.audio().PlayEffect("claim");
    EXPECT_EQ(engine.audio().lastEffect(), "claim");
}

// ---- WAV files for listening and for sox ------------------------------------------------------

TEST(AudioRender, EveryClipIsWrittenAsWav) {
    // AHA_SOUNDS_OUT keeps the files (tools/render_sounds sets it); otherwise a temp folder.
    const char* keep = std::getenv("AHA_SOUNDS_OUT");
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path out =
        keep ? fs::path(keep) : fs::path(::testing::TempDir()) / ("aha_wav_" + std::to_string(::getpid()));
    ASSERT_TRUE(RenderClipsToWav(kSounds, out.string()));
    std::vector<std::string> errors;
    // The clips are loaded a second time, apart from the rendering, to know which files and sizes
    // to expect.
    auto clips = LoadClipDir(kSounds, errors);
    ASSERT_FALSE(clips.empty());
    for (auto& clip : clips) {
        SCOPED_TRACE(clip->name);
        fs::path f = out / (clip->name + ".wav");
        ASSERT_TRUE(fs::exists(f));
        // A 44-byte header and two bytes a sample: 1000 samples make a file of 2044 bytes.
        EXPECT_EQ(fs::file_size(f), 44 + 2 * clip->samples.size());
        std::ifstream in(f, std::ios::binary);
        char head[12] = {};
        in.read(head, 12);
        // Bytes 4 to 7 between the two tags hold a size and are not compared.
        EXPECT_EQ(std::string(head, 4), "RIFF");
        EXPECT_EQ(std::string(head + 8, 4), "WAVE");
    }
    // A missing source folder must be reported as failure, not as a successful run that wrote
    // nothing.
    EXPECT_FALSE(RenderClipsToWav((out / "no-such-folder").string(), out.string()));
    if (!keep) fs::remove_all(out);
}
