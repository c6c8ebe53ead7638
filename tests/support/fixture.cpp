/*
 * Drives a headless engine for tests by turning calls into play-script lines and reading back
 * nodes, fields and logs. SetUp registers the types and makes a data folder; Boot must then run
 * before input, stepping or reading, since the engine and script do not exist until Launch builds
 * them. The player's actions go through Input to the script, while Frames and Seconds step the
 * engine directly. Boot replaces both engine and script, Restart only the engine, and the data
 * folder lasts until TearDown.
 */
#include "support/fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_config.h"
#include "platform/app/sample_controllers.h"
#include "register_game_types.h"

namespace aha::test {

namespace fs = std::filesystem;

// Returns one shared object by reference, so a hook a test binary sets here is seen by later
// calls. The leading `::` is needed: without it the initializer would call this same function.
AppConfig& GameConfig() {
    // The game's own list, first scene and play-script hooks.
    static AppConfig config = ::aha::GameConfig();
    return config;
}

// registerTypes is read only on the first call, so it must be set before the first test's SetUp.
void RegisterTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSampleTypes();
    if (GameConfig().registerTypes) GameConfig().registerTypes();
}

std::string GameContentDir() {
    return std::string(AHA_SOURCE_DIR) + "/content";
}
std::string SampleContentDir() {
    return std::string(AHA_SOURCE_DIR) + "/tests/fixtures/sample";
}

// A name with no blank, tab or quote passes unchanged, even with a backslash in it. Otherwise it
// is wrapped and escaped: `My "A"` becomes `"My \"A\""`.
std::string Quoted(const std::string& target) {
    if (target.find_first_of(" \t\"") == std::string::npos) return target;
    std::string out = "\"";
    for (char c : target) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

namespace {
std::string Point(Vec2 p) {
    return PointTarget(p);
}
std::string SecondsText(float s) {
    return ExactNumber(s);
}
}  // namespace

void EngineTest::SetUp() {
    RegisterTypesOnce();
    // mkdtemp writes the final name over the X's, so it needs a writable string, which then holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "aha-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary data folder";
    dataDir_ = pattern;
}

// The engine goes before the folder it was given for its data. If SetUp failed, dataDir_ is empty
// and nothing is removed; the error_code keeps a failed removal from throwing.
void EngineTest::TearDown() {
    script_.reset();
    engine_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

Engine& EngineTest::Boot(const std::string& scene, const std::string& contentDir) {
    BootOptions o;
    o.scene = scene;
    o.contentDir = contentDir;
    return Boot(o);
}

Engine& EngineTest::Boot(const BootOptions& options) {
    // Kept because Restart launches again from the same scene, content, seed and ads. The data
    // folder is not emptied here, so a second Boot in one test meets the files of the first.
    boot_ = options;
    script_.reset();
    engine_.reset();
    // Every boot is a fresh launch of the process: game-wide statics start over.
    if (GameConfig().resetStatics) GameConfig().resetStatics();
    Launch(nullptr);
    return *engine_;
}

// A null clock leaves the engine with the date from the boot options; Restart passes the time it
// saved instead.
void EngineTest::Launch(const DateTime* clock) {
    EngineOptions eo;
    eo.headless = true;
    eo.contentDir = boot_.contentDir.empty() ? GameContentDir() : boot_.contentDir;
    eo.dataDir = dataDir_;
    eo.seed = boot_.seed;
    eo.date = boot_.date;
    eo.ads = boot_.ads;
    engine_ = std::make_unique<Engine>(eo);
    engine_->log().SetQuietInfo(true);
    // Set before the scene loads, so the scene starts at the restored time.
    if (clock) engine_->clock().Set(*clock);
    engine_->audio().Init(true, engine_->content().dir() + "/sounds");
    if (!boot_.scene.empty()) {
        EXPECT_TRUE(engine_->LoadSceneNow(boot_.scene)) << "scene " << boot_.scene << " did not load";
    }
    // Restart can be called by the script's own hook while a line is running, so the existing
    // script must survive; rebuilding it would destroy the object in mid-call.
    if (!script_) {
        PlayHooks hooks = PlayHooksOf(GameConfig());
        hooks.screenshotDir = dataDir_;
        hooks.restart = [this](std::string&) {
            Restart();
            return true;
        };
        script_ = std::make_unique<PlayScript>(hooks);
    }
}

// Does nothing before the first Boot. An Engine reference or Node pointer obtained earlier is dead
// afterwards; fetch it again through engine() or Find.
void EngineTest::Restart() {
    if (!engine_) return;
    // Must be read before the engine is destroyed.
    DateTime now = engine_->clock().Now();
    engine_->SetFocus(false);
    engine_->SetPaused(true);
    engine_->Quit();
    engine_.reset();
    if (GameConfig().resetStatics) GameConfig().resetStatics();
    Launch(&now);
}

void EngineTest::Frames(int n) {
    engine_->StepFrames(n);
}
void EngineTest::Seconds(float s) {
    // Rounds to the nearest frame, so a product just under a whole number loses none: 0.5 s gives
    // 30.5, cut to 30. Below about 0.0083 s no frame runs.
    engine_->StepFrames(static_cast<int>(s * 60 + 0.5f));
}

// A failing line is recorded without stopping the test, so later steps still run.
void EngineTest::Input(const std::string& line) {
    PlayResult r = script_->RunLine(line, "input");
    if (r.code != 0) ADD_FAILURE() << r.message;
}

void EngineTest::Tap(const std::string& target) {
    Input("tap " + Quoted(target));
}
void EngineTest::Tap(Vec2 world) {
    Input("tap " + Point(world));
}
// Finger 0 is the plain command; any other number selects the second finger.
void EngineTest::Press(const std::string& target, int finger) {
    Input((finger ? "press2 " : "press ") + Quoted(target));
}
void EngineTest::Press(Vec2 world, int finger) {
    Input((finger ? "press2 " : "press ") + Point(world));
}
void EngineTest::MoveTo(const std::string& target, float seconds, int finger) {
    Input((finger ? "move2 " : "move ") + Quoted(target) + " " + SecondsText(seconds));
}
void EngineTest::MoveTo(Vec2 world, float seconds, int finger) {
    Input((finger ? "move2 " : "move ") + Point(world) + " " + SecondsText(seconds));
}
void EngineTest::Release(int finger) {
    Input(finger ? "release2" : "release");
}
void EngineTest::Drag(const std::string& from, const std::string& to, float seconds) {
    Input("drag " + Quoted(from) + " " + Quoted(to) + " " + SecondsText(seconds));
}
void EngineTest::Accelerate(Vec3 g, float seconds) {
    char buf[128];
    // Nine significant digits carry a float through text without loss.
    std::snprintf(buf, sizeof buf, "accel %.9g %.9g %.9g", g.x, g.y, g.z);
    Input(seconds > 0 ? std::string(buf) + " " + SecondsText(seconds) : std::string(buf));
}
void EngineTest::Shake(float seconds) {
    Input("shake " + SecondsText(seconds));
}
void EngineTest::SetOrientation(DeviceOrientation o) {
    Input(std::string("orientation ") + OrientationName(o));
}
void EngineTest::Back() {
    Input("back");
}

PlayResult EngineTest::TryPlay(const std::string& lines) {
    return script_->Run(lines, "inline");
}

void EngineTest::Play(const std::string& lines) {
    PlayResult r = TryPlay(lines);
    if (r.code != 0) ADD_FAILURE() << r.message;
}

Node* EngineTest::Find(const std::string& target, bool includeInactive) {
    return ResolveTargetNode(*engine_, target, includeInactive);
}

Node* EngineTest::Need(const std::string& target) {
    std::string err;
    Node* n = ResolveTargetNode(*engine_, target, false, &err);
    if (!n) ADD_FAILURE() << err;
    return n;
}

// A missing node is already reported by Need, so only a node without a label adds a failure here.
std::string EngineTest::TextOf(const std::string& target) {
    Node* n = Need(target);
    TextView* t = n ? n->FindText() : nullptr;
    if (n && !t) ADD_FAILURE() << target << " has no text label";
    return t ? t->text : "";
}

Vec2 EngineTest::WorldPoint(const std::string& target) {
    std::string err;
    auto p = ResolveTargetPoint(*engine_, target, &err);
    if (!p) ADD_FAILURE() << err;
    return p.value_or(Vec2{});
}

std::optional<Value> EngineTest::Field(const std::string& className, const std::string& field) {
    ::aha::Controller* owner = nullptr;
    // The walk is not cut short; once owner is set, the remaining nodes are skipped, which keeps
    // the first match.
    engine_->WalkAll([&](Node* n) {
        if (owner || n->destroyed() || !n->activeInHierarchy()) return;
        if (auto* c = n->GetByClass(className); c && c->isActiveAndEnabled()) owner = c;
    });
    if (!owner) {
        ADD_FAILURE() << "no active " << className;
        return std::nullopt;
    }
    const FieldDecl* decl = owner->classInfo() ? owner->classInfo()->FindField(field) : nullptr;
    if (!decl) {
        ADD_FAILURE() << className << " has no content field " << field;
        return std::nullopt;
    }
    return decl->capture(owner, Capturer{});
}

// Reads the integer slot without converting, so the field must be of that type. A failed lookup
// has already been reported and gives 0.
int EngineTest::FieldInt(const std::string& c, const std::string& f) {
    auto v = Field(c, f);
    return v ? v->i : 0;
}
float EngineTest::FieldFloat(const std::string& c, const std::string& f) {
    auto v = Field(c, f);
    return v ? v->f : 0;
}
bool EngineTest::FieldBool(const std::string& c, const std::string& f) {
    auto v = Field(c, f);
    return v && v->b;
}
std::string EngineTest::FieldText(const std::string& c, const std::string& f) {
    auto v = Field(c, f);
    return v ? v->s : "";
}
// index counts only for a list; out of range gives null with no failure recorded.
Node* EngineTest::FieldNode(const std::string& c, const std::string& f, int index) {
    auto v = Field(c, f);
    if (!v) return nullptr;
    if (v->type == FieldType::List)
        return index >= 0 && index < static_cast<int>(v->list.size()) ? v->list[index].external.get()
                                                                      : nullptr;
    return v->external.get();
}

bool EngineTest::LogHas(const std::string& pattern) {
    for (auto& line : LogLines())
        if (WildcardMatch("*" + pattern + "*", line)) return true;
    return false;
}

// A file that cannot be opened gives an empty string, which ExpectLevelRule rejects.
std::string EngineTest::LevelFile(int n) {
    std::ifstream f(std::string(AHA_SOURCE_DIR) + "/content/levels/level_" + std::to_string(n) + ".json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void EngineTest::ExpectLevelRule(int level, const std::string& from, const std::string& to,
                                 const std::string& path, const std::string& fault) {
    SCOPED_TRACE("level " + std::to_string(level) + ": " + from);
    std::string json = LevelFile(level);
    ASSERT_FALSE(json.empty());
    // Only the first occurrence is replaced, so `from` must be long enough to pick the right one.
    // When it is empty, `to` is ignored and the template is parsed as it stands.
    if (!from.empty()) {
        size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << "not in the template";
        json.replace(at, from.size(), to);
    }
    std::vector<ContentError> errors;
    engine().content().ParseProto("levels/level_x.json", json, errors);
    if (path.empty()) {
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
        return;
    }
    // Fatal, because the lines below index errors[0].
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(errors[0].path, path);
    EXPECT_NE(errors[0].what.find(fault), std::string::npos) << errors[0].what;
}

}  // namespace aha::test
