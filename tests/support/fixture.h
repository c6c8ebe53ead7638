// The test fixture every game test is written with: boots scenes headless in a temporary data
// folder, steps frames, plays the player's part and reads what the game shows.
//
//   class HomeTest : public aha::test::EngineTest {};
//   TEST_F(HomeTest, PlayOpensTheGrid) {
//       Boot("PlayOk");
//       Tap("PlayBtn");
//       Seconds(0.5f);
//       EXPECT_TRUE(IsActive("SelectLevelScr"));
//       Play("expect text IdeaText \"2\"");     // any play-script line, checks included
//   }
//
// Targets are play-script targets: "Name", "Name[k]", "A/B", "class:Name",
// "field:Class.field[k]", "bound:Method", "at:X,Y".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/playscript.h"
#include "platform/engine.h"
#include "platform/registry/classdb.h"

namespace aha::test {

// What the game's tests boot with: its registration list, first scene and play-script hooks.
// Defaults to the game's own list and "Splash"; a test binary may fill in the hooks once.
AppConfig& GameConfig();
// Registers the sample and game classes once per test binary.
void RegisterTypesOnce();

std::string GameContentDir();    // content/ of the source tree
std::string SampleContentDir();  // tests/fixtures/sample

struct BootOptions {
    std::string scene;       // "" : no scene loaded
    std::string contentDir;  // "" : the game's content
    std::string date;        // "YYYY-MM-DD"
    uint32_t seed = 1;
    AdsFill ads = AdsFill::Fill;
};

// One row of a table of faulty level templates, for ExpectLevelRule.
struct LevelRule {
    int level;
    const char* from;   // a piece of the real template...
    const char* to;     // ...replaced by this
    const char* path;   // where the fault must be named ("" : no fault)
    const char* fault;  // a part of its text
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // ---- boot ----
    Engine& Boot(const std::string& scene = "", const std::string& contentDir = "");
    Engine& Boot(const BootOptions& options);
    // The app closes as a player closes it (store saved) and starts again with the same data
    // folder and date; game-wide statics reset through GameConfig().resetStatics.
    void Restart();
    Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }

    // ---- time ----
    void Frames(int n = 1);
    void Seconds(float s);  // s * 60 frames

    // ---- the player's hands (each takes at least one frame) ----
    void Tap(const std::string& target);
    void Tap(Vec2 world);
    void Press(const std::string& target, int finger = 0);
    void Press(Vec2 world, int finger = 0);
    void MoveTo(const std::string& target, float seconds = 0.2f, int finger = 0);
    void MoveTo(Vec2 world, float seconds = 0.2f, int finger = 0);
    void Release(int finger = 0);
    void Drag(const std::string& from, const std::string& to, float seconds = 0.3f);
    void Accelerate(Vec3 g, float seconds = 0);  // 0: one frame
    void Shake(float seconds = 1);
    void SetOrientation(DeviceOrientation o);
    void Back();

    // ---- play-script lines, inline ----
    // Runs the lines; any failure is a test failure carrying the script's message.
    void Play(const std::string& lines);
    // Runs the lines and hands back the result (for tests of failures).
    PlayResult TryPlay(const std::string& lines);

    // ---- reading the game ----
    Node* Find(const std::string& target, bool includeInactive = false);
    Node* Need(const std::string& target);  // a test failure when nothing matches
    bool IsActive(const std::string& target) { return Find(target) != nullptr; }
    std::string TextOf(const std::string& target);  // the label on the node or below it
    Vec2 WorldPoint(const std::string& target);
    template <class T>
    T* FindController(bool includeInactive = false) {
        return engine_->FindController<T>(includeInactive);
    }
    // A content field of the first active controller of a class, read through its declaration.
    std::optional<Value> Field(const std::string& className, const std::string& field);
    int FieldInt(const std::string& className, const std::string& field);
    float FieldFloat(const std::string& className, const std::string& field);
    bool FieldBool(const std::string& className, const std::string& field);
    std::string FieldText(const std::string& className, const std::string& field);
    Node* FieldNode(const std::string& className, const std::string& field, int index = 0);

    // ---- content rules ----
    // A real level template's text, content/levels/level_N.json.
    static std::string LevelFile(int n);
    // A level template made faulty: `from` (a piece of its text, "" : none) replaced by `to`,
    // then parsed. With `path` "" it must parse clean; otherwise it must give exactly one
    // fault, at that path, whose text holds `fault`.
    void ExpectLevelRule(int level, const std::string& from, const std::string& to, const std::string& path,
                         const std::string& fault);

    // Level n started from its grid button in the main scene, one second in.
    void StartLevel(int n) {
        Boot("PlayOk");
        Play("pref level " + std::to_string(n) + "\nstart " + std::to_string(n) + "\nwait 1");
    }

    const std::vector<std::string>& LogLines() { return engine_->log().lines(); }
    bool LogHas(const std::string& pattern);  // any line so far; `*` wildcards
    const std::vector<std::string>& Sounds() { return engine_->audio().started(); }
    const std::string& LastSound() { return engine_->audio().lastEffect(); }
    int Vibrations() { return engine_->services().vibrations(); }
    const std::string& LastUrl() { return engine_->services().lastURL(); }
    const std::string& LastShared() { return engine_->services().lastShared(); }

  private:
    void Launch(const DateTime* clock);
    void Input(const std::string& line);
    std::string dataDir_;
    BootOptions boot_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PlayScript> script_;
};

// A play-script target for a name that may hold blanks or quotes.
std::string Quoted(const std::string& target);

}  // namespace aha::test
