// The play-script interpreter: parsing, targets, input commands, checks and their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/sample_controllers.h"
#include "support/fixture.h"

namespace aha {
namespace {

// Both parsers must use up the whole text: surrounding spaces, trailing letters, hexadecimal and
// the words nan and inf are refused, though the C library's own float parsing takes several of
// these.
TEST(PlayScriptText, StrictNumbers) {
    struct Case {
        const char* text;
        bool isInt, isFloat;
    };
    // The long run of nines is too large for an int but is still a valid float, so the two answers
    // differ there. The exponent form counts as a float and not as a whole number.
    const Case cases[] = {
        {"12", true, true},    {"-3", true, true},           {"+4", true, true},    {"1.5", false, true},
        {"1e3", false, true},  {"", false, false},           {"1x", false, false},  {" 1", false, false},
        {"1 ", false, false},  {"nan", false, false},        {"inf", false, false}, {"0x10", false, false},
        {"--1", false, false}, {"99999999999", false, true},
    };
    for (auto& c : cases) {
        int i;
        float f;
        EXPECT_EQ(ParseInt(c.text, i), c.isInt) << '"' << c.text << '"';
        EXPECT_EQ(ParseFloat(c.text, f), c.isFloat) << '"' << c.text << '"';
    }
}

TEST(PlayScriptText, Wildcards) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A pattern has to cover the whole text, so the trailing space in "exact " spoils the match. A
    // star may stand for nothing at all, and the pieces between stars must come in order: "a-c-b"
    // fails because the text does not end in c.
    const Case cases[] = {
        {"market://details?id=*", "market://details?id=com.ahagames.aha", true},
        {"market://details?id=*", "https://play.google.com", false},
        {"*", "", true},
        {"", "", true},
        {"", "x", false},
        {"a*b*c", "a-b-b-c", true},
        {"a*b*c", "a-c-b", false},
        {"*gg*load*", "gg banner loaded", true},
        {"exact", "exact ", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

TEST(PlayScriptText, HeaderLines) {
    // Header keys are read from the comment lines above the first command, with spaces around the
    // value trimmed. Blank lines do not end the header, but a command does, so the second content
    // line is not looked at.
    ScriptHeader h = ReadScriptHeader(
        "# a sample walkthrough\n"
        "#   content:  tests/fixtures/sample  \n"
        "\n"
        "# scene: Sample\n"
        "tap AddButton\n"
        "# content: ignored/after/the/first/command\n");
    EXPECT_EQ(h.content, "tests/fixtures/sample");
    EXPECT_EQ(h.scene, "Sample");
    EXPECT_EQ(ReadScriptHeader("wait 1\n# scene: Late\n").scene, "");
}

// A small hand-built scene: no content files needed.
class PlayScriptTest : public test::EngineTest {
  protected:
    // Builds a tree with deliberate duplicates: two nodes named Row, each holding a Button, so
    // that indexed targets have something to choose between. The extra nodes cover an inactive
    // branch, a controller with a field, and a bound click.
    void SetUp() override {
        EngineTest::SetUp();
        Boot();
        Engine& e = engine();
        root = e.CreateNode("Root");
        Node* row0 = e.CreateNode("Row", root);
        Node* row1 = e.CreateNode("Row", root);
        e.CreateNode("Button", row0)->localPosition = {1, 0, 0};
        Node* b1 = e.CreateNode("Button", row1);
        b1->localPosition = {2, 0, 0};
        b1->text = std::make_unique<TextView>();
        b1->text->text = "Go on";
        // Moves the second row up by 1, which puts its button at (2, 1) in the world while its
        // local position stays (2, 0). Tests that tap or measure Button[1] rely on this.
        row1->localPosition = {0, 1, 0};
        Node* off = e.CreateNode("Off Switch", root);
        off->SetActive(false);
        // Active itself but under an inactive parent, so it counts as inactive and is passed over
        // when targets are numbered.
        e.CreateNode("ButtonUnderOff", off);
        counterNode = e.CreateNode("Counter", root);
        counter = counterNode->Add<SampleCounter>();
        // Serves two purposes: "field:SampleCounter.label" resolves to the second button, and the
        // counter's text is written there.
        counter->label = b1;
        counterNode->localScale = {2, 0.5f, 1};
        Node* add = e.CreateNode("AddKey", root);
        add->button = std::make_unique<ButtonView>();
        // Binds the click to the counter's Add operation, found by name; this is what "bound:Add"
        // searches for.
        add->button->onClick.push_back({counter, ClassDB::Find("SampleCounter")->FindOp("Add"), {}});
    }
    // These point into the scene of the engine that SetUp booted. The restart command replaces
    // that engine, so they must not be used after it.
    Node* root = nullptr;
    Node* counterNode = nullptr;
    SampleCounter* counter = nullptr;
};

TEST_F(PlayScriptTest, TargetForms) {
    Engine& e = engine();
    struct Case {
        const char* target;
        std::string path;  // "" : no node
    };
    // Walks up through the parents, putting each name in front, and gives "Root/Row/Button" for
    // either button. That is why Button[1] needs a separate check by position.
    auto pathOf = [](Node* n) {
        std::string p;
        for (; n; n = n->parent()) p = n->name + (p.empty() ? "" : "/" + p);
        return p;
    };
    const Case cases[] = {
        {"Button", "Root/Row/Button"},
        {"Button[1]", "Root/Row/Button"},  // the second row's: checked by position below
        {"Button[2]", ""},                 // the one under the inactive switch does not count
        {"Row[1]/Button", "Root/Row/Button"},
        {"Row/Nothing", ""},
        {"\"Off Switch\"", ""},
        {"class:SampleCounter", "Root/Counter"},
        {"class:SampleCounter[1]", ""},
        {"class:NoSuchClass", ""},
        {"field:SampleCounter.label", "Root/Row/Button"},
        {"bound:Add", "Root/AddKey"},
        {"bound:Reset", ""},
    };
    for (auto& c : cases) {
        std::string target = c.target;
        // Quotes belong to the script's syntax and are removed before a target is resolved, so the
        // helper is given the bare name with its space.
        if (target.front() == '"') target = target.substr(1, target.size() - 2);
        Node* n = ResolveTargetNode(e, target);
        EXPECT_EQ(n ? pathOf(n) : "", c.path) << c.target;
    }
    EXPECT_EQ(ResolveTargetNode(e, "Button[1]")->position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(ResolveTargetNode(e, "Off Switch", true)->name, "Off Switch") << "inactive nodes on request";
    // A point target needs no node. The result is dereferenced directly, so a failed parse here
    // would break the test itself.
    EXPECT_EQ(*ResolveTargetPoint(e, "at:-1.5,2"), (Vec2{-1.5f, 2}));
    std::string err;
    // With a semicolon in place of the comma there is no point to return, and the reason goes to
    // the optional error string.
    EXPECT_FALSE(ResolveTargetPoint(e, "at:1;2", &err));
    EXPECT_NE(err.find("malformed"), std::string::npos) << err;
}

TEST_F(PlayScriptTest, ExitCodesAndMessages) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\njump 3", 2, "inline:2: unknown command \"jump\""},
        {"tap Nowhere", 2, "inline:1: no node matches \"Nowhere\""},
        {"wait 1s", 2, "inline:1: malformed number \"1s\""},
        {"frames -2", 2, "inline:1: malformed number \"-2\""},
        {"frames 99999999999", 2, "inline:1: number \"99999999999\" out of range"},
        {"wait 1e30", 2, "inline:1: number \"1e30\" out of range"},
        {"shake 1e30", 2, "inline:1: number \"1e30\" out of range"},
        {"drag Button Button 1e30", 2, "inline:1: number \"1e30\" out of range"},
        {"accel 0 -1 0 1e30", 2, "inline:1: number \"1e30\" out of range"},
        {"expect near Button 1;0", 2, "inline:1: malformed number \"1;0\""},
        {"tap \"Button", 2, "inline:1: unclosed quote"},
        {"move Button", 2, "inline:1: move needs a held finger (press first)"},
        {"pref level twelve", 2, "inline:1: pref value must be a whole number or a quoted text, not twelve"},
        {"expect text Button[1] \"Go\"", 1, "inline:1: expected text \"Go\" on Button[1], saw \"Go on\""},
        {"# comment\n\nexpect active Missing", 1,
         "inline:3: expected active Missing, saw no node matching \"Missing\""},
        {"expect active ButtonUnderOff", 1, "inline:1: expected active ButtonUnderOff, saw inactive"},
        {"expect inactive Counter", 1, "inline:1: expected inactive Counter, saw active"},
        {"expect inactive Typo", 1, "inline:1: expected inactive Typo, saw no node matching \"Typo\""},
        {"expect gone Row", 1, "inline:1: expected no node matching \"Row\", saw node \"Row\""},
        {"expect scale Counter 2,1", 1, "inline:1: expected scale Counter 2,1 (within 0.01), saw 2,0.5"},
        {"expect vibrations 1", 1, "inline:1: expected 1 vibrations, saw 0"},
        {"expect pref level 3", 1, "inline:1: expected pref level 3, saw none"},
        {"expect level 4", 1, "inline:1: expected level 4, saw no level container in the scene"},
        {"expect colour Button red", 2, "inline:1: unknown check \"expect colour\""},
        // The usage errors come from each command's usage: too few or too many arguments, a
        // word that must be one of a few, the optional ones, a command that takes the rest.
        {"wait", 2, "inline:1: usage: wait SECONDS"},
        {"release now", 2, "inline:1: usage: release"},
        {"focus maybe", 2, "inline:1: usage: focus lost|gained"},
        {"ads fill now", 2, "inline:1: usage: ads fill|nofill|slow"},
        {"rub Button 2 0.1 x", 2, "inline:1: usage: rub TARGET [STROKES] [SECONDS]"},
        {"type Button", 2, "inline:1: usage: type TARGET TEXT"},
        {"orientation", 2, "inline:1: usage: orientation Portrait|PortraitUpsideDown|LandscapeLeft|..."},
        {"orientation Sideways", 2, "inline:1: unknown orientation \"Sideways\""},
        {"expect", 2, "inline:1: usage: expect WHAT ..."},
        {"expect near Button", 2, "inline:1: usage: expect near TARGET X,Y [TOLERANCE]"},
        {"expect banner up", 2, "inline:1: usage: expect banner shown|hidden"},
        {"expect pref level", 2, "inline:1: usage: expect pref KEY VALUE|none"},
    };
    // All rows run on one engine, so what a script leaves behind is seen by those after it. The
    // refused "pref level twelve" must store nothing, for example, because a later row expects
    // that key to read as none. New rows should not disturb vibrations, prefs or the scene.
    for (auto& c : cases) {
        PlayResult r = TryPlay(c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_EQ(r.message, c.message) << c.script;
    }
}

TEST_F(PlayScriptTest, ChecksThatHold) {
    // These calls go straight to the services, so the vibration, url and shared checks have
    // something recorded to read.
    engine().services().Vibrate();
    engine().services().OpenURL("market://details?id=com.ahagames.aha");
    engine().services().Share("I solved level 3 of Aha!");
    // The button stands at (2, 1): (2.04, 0.96) is close enough by default, while (2.5, 1) is 0.5
    // away and needs the explicit 0.6. Row[1] has no text of its own, so the text check has to
    // find it on the button below. The exists check accepts a node under an inactive parent, which
    // the active check would not.
    Play(
        "expect active Button[1]\n"
        "expect inactive \"Off Switch\"\n"
        "expect exists ButtonUnderOff\n"
        "expect gone Nothing\n"
        "expect text Row[1] \"Go on\"\n"
        "expect near Button[1] 2,1\n"
        "expect near Button[1] 2.04,0.96\n"
        "expect near Button[1] 2.5,1 0.6\n"
        "expect scale Counter 2,0.5\n"
        "expect vibrations 1\n"
        "expect url \"market://details?id=*\"\n"
        "expect shared \"*level 3*\"\n"
        "pref level 12\n"
        "pref name \"Tom Smith\"\n"
        "expect pref level 12\n"
        "expect pref name \"Tom Smith\"\n"
        "expect pref wood none\n");
    // Unquoted digits are stored as a number and quoted text as a string, and the pref checks keep
    // the two kinds apart.
    EXPECT_EQ(engine().prefs().GetInt("level"), 12);
    EXPECT_EQ(TryPlay("expect pref level \"12\"").code, 1) << "a number is not a text";
    EXPECT_EQ(TryPlay("expect pref name 12").message, "inline:1: expected pref name 12, saw \"Tom Smith\"");
}

TEST_F(PlayScriptTest, TheRunStopsAtTheFirstFailure) {
    PlayResult r = TryPlay("pref a 1\nexpect pref a 2\npref a 3\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.line, 2);
    // Still 1: the first line took effect, and the third never ran because the check between them
    // failed.
    EXPECT_EQ(engine().prefs().GetInt("a"), 1);
}

TEST_F(PlayScriptTest, LogChecksLookOnlyAtNewLines) {
    LogInfo("gg banner loaded");
    Play("expect log \"gg*loaded\"");
    PlayResult r = TryPlay("expect log \"gg*loaded\"");
    EXPECT_EQ(r.code, 1) << "the line was used up by the previous check";
    EXPECT_EQ(r.message, "inline:1: expected a log line with \"gg*loaded\", saw no new log lines");
    LogInfo("gg interstitial loaded");
    // Has no stars yet matches part of a longer line, so log patterns may match anywhere in a
    // line, unlike WildcardMatch, which must cover all of the text.
    Play("expect log \"interstitial\"");
}

TEST_F(PlayScriptTest, WaitAndFramesAdvanceTheClock) {
    uint64_t f0 = engine().frame();
    Play("wait 0.5\nframes 3\nwait 0");
    // At 60 frames a second, 0.5 s is 30 frames; three more make 33, and a wait of 0 adds none.
    EXPECT_EQ(engine().frame() - f0, 33u);
}

TEST_F(PlayScriptTest, TheGameHooks) {
    int started = 0;
    PlayHooks hooks;
    // Returning false is how the game refuses a level, and the runner turns that into an error
    // message. The lambda holds a reference to started, which must outlive the script.
    hooks.startLevel = [&](Engine&, int n) {
        started = n;
        return n <= 40;
    };
    // An empty optional means the name is unknown, which is reported differently from a value that
    // does not match.
    hooks.readState = [](const std::string& name) -> std::optional<std::string> {
        if (name == "GamePhase") return "Play_Phase";
        if (name == "seconsPlaying") return "12";
        return std::nullopt;
    };
    hooks.soundClipForField = [](const std::string& field) { return field == "tap" ? "click" : field; };
    PlayScript bare;  // a host without the game's hooks refuses what needs them
    // Run is given no name for the script here, so its messages begin with "script" where the
    // fixture's begin with "inline".
    EXPECT_EQ(bare.Run("start 3").message, "script:1: this game cannot start levels from a script");
    EXPECT_EQ(bare.Run("expect state isWin true").message, "script:1: this game has no readable state");
    EXPECT_EQ(bare.Run("restart").message, "script:1: this host cannot restart the game");

    PlayScript script(hooks);
    // "12.0" has to agree with the state text "12", so numeric values are compared as numbers and
    // not letter by letter.
    EXPECT_EQ(script.Run("start 7\nexpect state GamePhase Play_Phase\nexpect state seconsPlaying 12.0").code,
              0);
    EXPECT_EQ(started, 7);
    EXPECT_EQ(script.Run("start 41").message, "script:1: level 41 could not be started");
    EXPECT_EQ(script.Run("expect state isWin true").message, "script:1: unknown state \"isWin\"");
    engine().audio().PlayEffect("click");
    EXPECT_EQ(script.Run("expect sound tap").code, 0) << "the field name maps to its clip";
    // "right" maps to itself and differs from the clip that was played. The message still reports
    // click, so the check before it did not use the sound up, as a log check does with its lines.
    EXPECT_EQ(script.Run("expect sound right").message, "script:1: expected sound right, saw click");
}

TEST_F(PlayScriptTest, LevelContainer) {
    // The level is read from the child of the Level node beneath the level screen, at whatever
    // number its name carries.
    Node* screen = engine().CreateNode("SelectLevelScr");
    Node* container = engine().CreateNode("Level", engine().CreateNode("Panel", screen));
    engine().CreateNode("Level_12(Clone)", container);
    Play("expect level 12");
    // Level 1 must not be satisfied by Level_12, so the whole number is compared and not just its
    // first digit.
    EXPECT_EQ(TryPlay("expect level 1").message, "inline:1: expected level 1, saw Level_12(Clone)");
}

TEST_F(PlayScriptTest, AfterQuitOnlyChecksRun) {
    engine().Quit();
    // Checks, app events and prefs need no running frames and are still accepted after the quit.
    Play("expect active Counter\napp pause\npref a 1");
    // Each of these would have to advance or act on the game, so they are refused with code 2.
    for (const char* line : {"wait 1", "tap Counter", "advert close", "start 3"}) {
        PlayResult r = TryPlay(line);
        EXPECT_EQ(r.code, 2) << line;
        // Takes the text up to the first space, since the message names the command without its
        // arguments: "advert close" is reported as advert.
        std::string cmd = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_EQ(r.message, "inline:1: the game has quit; " + cmd + " cannot run (restart first)");
    }
}

// The guide's tables of commands and checks name exactly the commands the runner knows.
TEST(PlayScriptHelp, TheGuideAndTheTableNameTheSameCommands) {
    std::ifstream f(std::string(AHA_SOURCE_DIR) + "/docs/playscript.md");
    ASSERT_TRUE(f) << "docs/playscript.md";
    // The first cell of each row of the Commands and Checks sections: `wait S`, `press T` /
    // `release`, `expect near T X,Y [TOL]`; a command is its first word, a check its first two.
    std::set<std::string> documented;
    std::string line, section;
    while (std::getline(f, line)) {
        // A level-two heading switches the section, and rows under other headings are ignored.
        if (line.rfind("## ", 0) == 0) section = line.substr(3);
        // Demanding a backtick right after the opening bar skips the tables' heading and separator
        // rows.
        if ((section != "Commands" && section != "Checks") || line.rfind("| `", 0) != 0) continue;
        std::string cell;
        // Copies the first cell up to the next bar. A backslash makes the following character
        // literal, so an escaped bar inside a usage such as "lost\|gained" does not end the cell
        // early.
        for (size_t i = 1; i < line.size() && line[i] != '|'; ++i)
            cell += line[i] == '\\' ? line[++i] : line[i];
        // Goes through the backticked pieces in pairs: a cell holding `press T` / `release` yields
        // press and release. Setting open to the closing tick at the end makes the next search
        // begin beyond it.
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            size_t close = cell.find('`', open + 1);
            std::istringstream words(cell.substr(open + 1, close - open - 1));
            std::string name, what;
            words >> name;
            // Checks share the word expect, so the second word is joined on, giving names such as
            // "expect near" that match the command table.
            if (name == "expect" && words >> what) name += " " + what;
            // The guide may list the comment sign in its table, but it is not a command and the
            // runner's table has no entry to pair it with.
            if (name != "#") documented.insert(name);
            open = close;
        }
    }
    std::set<std::string> known;
    for (const PlayCommandInfo& c : PlayCommands()) known.insert(std::string(c.name));
    // The names are compared in both directions, so neither an undocumented command nor a stale
    // row in the guide gets through.
    for (const auto& name : known)
        EXPECT_TRUE(documented.count(name)) << name << " is missing from docs/playscript.md";
    for (const auto& name : documented)
        EXPECT_TRUE(known.count(name)) << name << " is documented but unknown";
    std::string help = PlayScriptHelp();
    // Expects two spaces, the name, then a space and the usage; a command without a usage has no
    // space looked for after its name.
    for (const PlayCommandInfo& c : PlayCommands())
        EXPECT_NE(help.find("  " + std::string(c.name) + (c.usage.empty() ? "" : " ") + std::string(c.usage)),
                  std::string::npos)
            << c.name << " has no usage line in the help";
}

TEST_F(PlayScriptTest, RestartKeepsTheStoreAndTheClock) {
    Play("date 2026-03-14\npref level 5\nwait 2");
    // Taken after the wait, so the comparison below covers the time that has passed as well as the
    // date that was set.
    DateTime before = engine().clock().Now();
    Play("restart");
    // engine() is asked again after the restart, because a reference kept from before would belong
    // to the engine that was replaced.
    EXPECT_EQ(engine().prefs().GetInt("level"), 5) << "the store was saved and read again";
    DateTime after = engine().clock().Now();
    EXPECT_EQ((std::vector<int>{after.year, after.month, after.day}), (std::vector<int>{2026, 3, 14}));
    EXPECT_EQ(engine().clock().Now(), before);
    EXPECT_EQ(Find("Counter"), nullptr) << "a new engine, nothing of the old scene";
}

// Input through the interpreter: what the game's controllers then read.
class InputProbe : public Controller {
  public:
    // Samples the input once per frame, so the length of a list is a number of frames. Press and
    // release positions are converted from screen to world, which lets the tests compare them with
    // node positions.
    void Update() override {
        auto& in = Engine::Get().input();
        accelY.push_back(in.acceleration().y);
        if (in.GetMouseButtonDown())
            downs.push_back(Engine::Get().camera().ScreenToWorldPoint(Vec3(in.mousePosition())).xy());
        if (in.GetMouseButtonUp())
            ups.push_back(Engine::Get().camera().ScreenToWorldPoint(Vec3(in.mousePosition())).xy());
        touches.push_back(in.touchCount());
        orientation = in.deviceOrientation();
        if (in.backKeyDown()) ++backs;
    }
    std::vector<float> accelY;
    std::vector<Vec2> downs, ups;
    std::vector<int> touches;
    // Keeps the latest reading only, unlike the lists, which hold one entry per frame or event.
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    int backs = 0;
};

TEST_F(PlayScriptTest, InputCommandsReachTheGame) {
    auto* probe = engine().CreateNode("Probe")->Add<InputProbe>();
    Frames(1);
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; };

    uint64_t f0 = engine().frame();
    Play("tap Button[1]");
    EXPECT_EQ(engine().frame() - f0, 2u) << "down one frame, up the next";
    ASSERT_EQ(probe->downs.size(), 1u);
    ASSERT_EQ(probe->ups.size(), 1u);
    // The tap lands at the button's world position, its local (2, 0) raised by its row's 1.
    EXPECT_TRUE(near(probe->downs[0], {2, 1})) << probe->downs[0].x << "," << probe->downs[0].y;

    probe->accelY.clear();
    Play("shake 0.05\nframes 1");
    // 0.05 s is three frames, in which the shake swings between 3 and -3. The extra frame shows
    // the reading back at its resting -1.
    EXPECT_EQ(probe->accelY, (std::vector<float>{3, -3, 3, -1}));
    probe->accelY.clear();
    Play("accel 0 0.5 0 0.05\nframes 1");
    // A steady reading is held for the same three frames and then let go, instead of staying in
    // force for the commands that follow.
    EXPECT_EQ(probe->accelY, (std::vector<float>{0.5f, 0.5f, 0.5f, -1}));

    probe->touches.clear();
    Play("pinch Counter 2 0.1");
    EXPECT_EQ(probe->touches.front(), 2) << "two fingers down from the first frame";
    Play("orientation PortraitUpsideDown\nback");
    EXPECT_EQ(probe->orientation, DeviceOrientation::PortraitUpsideDown);
    EXPECT_EQ(probe->backs, 1);
    EXPECT_EQ(TryPlay("orientation Sideways").code, 2);

    probe->downs.clear();
    probe->ups.clear();
    f0 = engine().frame();
    Play("drag at:0,0 at:1,-1 0.1");
    // 0.1 s makes six frames of movement, and the press and the release take one each.
    EXPECT_EQ(engine().frame() - f0, 8u) << "press, six steps of move, release";
    ASSERT_EQ(probe->ups.size(), 1u);
    // The finger has to reach the end point before it lifts, as the release is where a drop would
    // be judged.
    EXPECT_TRUE(near(probe->ups[0], {1, -1}));
}

TEST_F(PlayScriptTest, TapOnAButtonClicksIt) {
    Node* key = Find("AddKey");
    // A tap goes through the screen like a real one, so the button needs a rectangle large enough
    // to be hit before its click can run.
    key->ui = true;
    key->rectSize = {200, 200};
    // The same button is reached by name and by its bound operation, one count each. The counter
    // writes to its label, so the second row's "Go on" becomes "Count: 2".
    Play("tap AddKey\ntap bound:Add\nexpect text Row[1] \"Count: 2\"");
    EXPECT_EQ(counter->count, 2);
}

TEST_F(PlayScriptTest, TypeFocusesTheFieldAndTypes) {
    Node* field = engine().CreateNode("Answer", root);
    field->ui = true;
    field->rectSize = {300, 120};
    field->localPosition = {0, -3, 0};
    field->inputField = std::make_unique<InputFieldView>();
    // The text argument takes the rest of the line, so the space in "4 2" reaches the field
    // without quotes.
    Play("type Answer 4 2\nexpect text Answer \"4 2\"");
    EXPECT_EQ(field->inputField->text, "4 2");
    // The command taps first and types afterwards. With no field under the point there is no
    // focus, and it stops with an error instead of losing the text.
    EXPECT_EQ(TryPlay("type at:4,4 12").message, "inline:1: no input field took the focus at at:4,4");
}

TEST_F(PlayScriptTest, AdvertChecksReadTheScreen) {
    // Closing when no advert is up should be harmless, and the last check confirms that the state
    // has not changed.
    Play("expect advert none\nexpect banner hidden\nadvert close\nexpect advert none");
    EXPECT_EQ(TryPlay("expect banner shown").message, "inline:1: expected banner shown, saw hidden");
    // The word popup is not one the check knows, so this is a script error with code 2 and not a
    // failed check.
    EXPECT_EQ(TryPlay("expect advert popup").code, 2);
}

TEST_F(PlayScriptTest, ScreenshotsGoToTheirFolder) {
    // The engine here has no renderer, so the command must answer with a message instead of
    // producing a picture.
    EXPECT_EQ(TryPlay("screenshot shot.png").message, "inline:1: no renderer to take a screenshot with");
}

}  // namespace
}  // namespace aha
