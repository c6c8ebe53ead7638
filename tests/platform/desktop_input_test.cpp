/*
 * Drives the desktop input layer with hand-built SDL events and checks what the engine's input
 * then reports: touches, phases, acceleration, orientation, back key and typed text. In the
 * fixture tests an event goes through DesktopInput first, and its effect is read after a Frame,
 * which runs DesktopInputFrame and then one engine step. The input layer keeps its state outside
 * the engine, so the fixture resets it around each test. The remaining tests need no engine: they
 * hold the help texts against the key list, the controls document and the game's level hints, and
 * check where screenshots go.
 */
#include "platform/app/desktop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/app/render.h"
#include "platform/engine.h"
#include "support/temp_dir.h"

using namespace aha;

namespace {

// The game area sits at (10, 20) in the window, 540 x 960 like the camera, so a window
// point (10 + x, 20 + y) is viewport point (x, 960 - y).
constexpr int kX = 10, kY = 20, kW = 540, kH = 960;

// Headless engine on a temporary directory, plus helpers that turn short calls into SDL events.
// DesktopInput and its companions are free functions with no handle for their state, so a key or
// finger left down by one test would reach the next without the reset in both constructor and
// destructor.
class DesktopTest : public ::testing::Test {
  protected:
    DesktopTest() : dir("aha-desktop"), engine(test::HeadlessOptions(dir.path)) { DesktopInputReset(); }
    ~DesktopTest() override { DesktopInputReset(); }

    void Send(const SDL_Event& e) { DesktopInput(engine, e, kX, kY, kW, kH); }
    // Takes x and y relative to the top left of the game area, y down, and adds the area's offset
    // to get window coordinates. SDL_Event is a union, so motion and button events must each fill
    // their own member.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = kX + x;
            e.motion.y = kY + y;
            e.motion.which = which;
        } else {
            e.button.x = kX + x;
            e.button.y = kY + y;
            e.button.button = button;
            e.button.which = which;
        }
        Send(e);
    }
    void Key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    // x and y are fractions of the whole window, 0 to 1, as SDL reports touches, not pixels of the
    // game area as in Mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // One turn of the main loop. Events sent since the last call are seen together, so a test that
    // wants to observe a phase must call this between the events that cause it.
    void Frame() {
        DesktopInputFrame(engine);
        engine.Step();
    }
    Input& in() { return engine.input(); }

    // Declared before engine because the engine's options are built from dir.path; members are
    // destroyed in reverse, so the directory also outlives the engine.
    test::TempDir dir;
    Engine engine;
};

TEST_F(DesktopTest, LeftButtonIsFingerZeroInViewportPixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    Frame();
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).position, (Vec2{100, 60}));
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    Mouse(SDL_MOUSEMOTION, 120, 880);
    Frame();
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
    // The pointer went from viewport (100, 60) to (120, 80): window y fell from 900 to 880, which
    // is upwards, so the y delta is positive.
    EXPECT_EQ(in().GetTouch(0).deltaPosition, (Vec2{20, 20}));
    Mouse(SDL_MOUSEBUTTONUP, 120, 880);
    Frame();
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger is still listed for one frame with phase Ended, and is gone only in the
    // frame after.
    Frame();
    EXPECT_EQ(in().touchCount(), 0);

    Mouse(SDL_MOUSEMOTION, 200, 200);  // moving without a button places no finger
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(DesktopTest, SecondFingerSchemes) {
    struct Case {
        SDL_Keycode modifier;  // 0: none
        Uint8 button;
        Vec2 finger0, finger1;  // viewport, for a press at window (100, 860) -> (100, 100)
    };
    // With the press at (100, 100): Ctrl mirrors to (540 - 100, 960 - 100) = (440, 860), Shift
    // puts the second finger 80 to the right, and the right button puts the two fingers 60 either
    // side of the press, at 160 and 40.
    const Case cases[] = {
        {SDLK_LCTRL, SDL_BUTTON_LEFT, {100, 100}, {440, 860}},   // mirrored around the centre
        {SDLK_RSHIFT, SDL_BUTTON_LEFT, {100, 100}, {180, 100}},  // side by side
        {0, SDL_BUTTON_RIGHT, {160, 100}, {40, 100}},            // spread around the press point
    };
    for (const auto& c : cases) {
        if (c.modifier) Key(c.modifier, true);
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 860, c.button);
        if (c.modifier) Key(c.modifier, false);  // the scheme is fixed at the press
        Frame();
        ASSERT_EQ(in().touchCount(), 2) << c.modifier;
        EXPECT_EQ(in().GetTouch(0).position, c.finger0) << c.modifier;
        EXPECT_EQ(in().GetTouch(1).position, c.finger1) << c.modifier;
        // Finger 1 has phases of its own, which a second-finger pan follows.
        EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::Began) << c.modifier;
        Mouse(SDL_MOUSEMOTION, 130, 830);
        Frame();
        EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::Moved) << c.modifier;
        // No event was sent since the last frame, so the finger is held but unmoved and must turn
        // Stationary.
        Frame();
        EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::Stationary) << c.modifier;
        Mouse(SDL_MOUSEBUTTONUP, 130, 830, c.button);
        Frame();
        EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::Ended) << c.modifier;
        // Runs past the Ended frame so that the next case starts with no finger down.
        Frame();
        EXPECT_EQ(in().touchCount(), 0) << c.modifier;
    }
}

TEST_F(DesktopTest, RightDragTwistsAndWheelPinchesANode) {
    Node* n = engine.CreateNode("Sun");  // no touch area: takes every gesture
    n->twist = std::make_unique<TwistGestureView>();
    n->pinch = std::make_unique<PinchGestureView>();
    // Only one gesture is enabled at a time, so the two-finger drag can change nothing but
    // rotation here, and the wheel nothing but scale below.
    n->pinch->enabled = false;
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_RIGHT);
    Frame();
    Mouse(SDL_MOUSEMOTION, 270, 420);  // up by the spread: a quarter of a half turn
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 270, 420, SDL_BUTTON_RIGHT);
    Frame();
    // The drag rises 480 - 420 = 60 pixels, the same as each finger's distance from the press
    // point, and 180 / 4 gives 45 degrees.
    EXPECT_NEAR(n->localRotation, 45, 0.01f);

    n->twist->enabled = false;
    n->pinch->enabled = true;
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    w.wheel.mouseX = kX + 270;
    w.wheel.mouseY = kY + 480;
    Send(w);
    Frame();
    Frame();
    // Each wheel notch scales by 1.1, so two give 1.1 * 1.1 = 1.21. The notch back below divides
    // by 1.1 again and leaves 1.1.
    EXPECT_NEAR(n->localScale.x, 1.21f, 1e-3f);
    w.wheel.y = -1;
    Send(w);
    Frame();
    EXPECT_NEAR(n->localScale.x, 1.1f, 1e-3f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(in().touchCount(), 0);  // the wheel's fingers lift once it is quiet
}

TEST_F(DesktopTest, ShakeAndPoses) {
    Key(SDLK_s, true);
    Frame();
    EXPECT_EQ(in().acceleration(), (Vec3{0, 3, 0}));
    // The shake flips sign on each frame while S is held. A repeat that restarted it would give +3
    // again instead of the expected -3.
    Key(SDLK_s, true, true);  // key repeat changes nothing
    Frame();
    EXPECT_EQ(in().acceleration(), (Vec3{0, -3, 0}));
    Frame();
    EXPECT_EQ(in().acceleration(), (Vec3{0, 3, 0}));
    Key(SDLK_s, false);
    Frame();
    EXPECT_EQ(in().acceleration(), (Vec3{0, -1, 0}));

    struct Case {
        SDL_Keycode key;
        DeviceOrientation o;
        Vec3 g;
    };
    const Case cases[] = {
        {SDLK_f, DeviceOrientation::FaceDown, {0, 0, 1}},
        {SDLK_u, DeviceOrientation::PortraitUpsideDown, {0, 1, 0}},
        {SDLK_l, DeviceOrientation::LandscapeLeft, {-1, 0, 0}},
        {SDLK_p, DeviceOrientation::Portrait, {0, -1, 0}},
    };
    // Key down and key up both arrive before the frame, so the pose has to outlast the key, unlike
    // the shake, which ends on release. Gravity is one unit along the axis that points down in
    // that pose.
    for (const auto& c : cases) {
        Key(c.key, true);
        Key(c.key, false);
        Frame();
        EXPECT_EQ(in().deviceOrientation(), c.o);
        EXPECT_EQ(in().acceleration(), c.g);
    }
    Key(SDLK_f, true);
    Key(SDLK_s, true);
    Frame();
    // Ending a shake must return to the pose chosen last, not to upright portrait; portrait would
    // read (0, -1, 0).
    Key(SDLK_s, false);
    Frame();
    EXPECT_EQ(in().acceleration(), (Vec3{0, 0, 1}));  // back to rest face down
}

TEST_F(DesktopTest, BackKeyAndTyping) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        Key(k, true);
        Frame();
        EXPECT_TRUE(in().backKeyDown()) << k;
        Key(k, false);
        Frame();
        EXPECT_FALSE(in().backKeyDown()) << k;
    }

    Node* f = engine.CreateNode("Field");
    f->ui = true;
    f->inputField = std::make_unique<InputFieldView>();
    // A press and release in the middle of the window's game area, a frame apart, puts the field
    // into typing.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    Frame();
    ASSERT_TRUE(in().typing());
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "sfu12", sizeof(t.text.text));
    Send(t);
    for (SDL_Keycode k : {SDLK_s, SDLK_f, SDLK_u}) Key(k, true);  // letters type, they do not shake
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_BACKSPACE, true, true);  // held: repeats delete
    Frame();
    // The text comes from the SDL_TEXTINPUT event alone: the S, F and U key events add no letters,
    // and the two Backspace events, one of them a repeat, remove "2" and "1" from "sfu12".
    EXPECT_EQ(f->inputField->text, "sfu");
    EXPECT_FALSE(in().backKeyDown());
    EXPECT_EQ(in().deviceOrientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(in().acceleration(), (Vec3{0, -1, 0}));
    Key(SDLK_RETURN, true);
    // Checked without a Frame in between: Return ends typing while its event is being handled.
    EXPECT_FALSE(in().typing());
    Key(SDLK_s, false);
    Key(SDLK_f, false);
    Key(SDLK_u, false);
}

TEST_F(DesktopTest, TouchFingersTakeFreeSlots) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 99, 0, 1);
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    // Without a window the game area is taken as centred in it.
    EXPECT_EQ(in().GetTouch(0).position, (Vec2{270, 480}));
    // A centred area implies a window of 540 + 2 * 10 by 960 + 2 * 20, or 560 x 1000. The fraction
    // (0, 1) is window point (0, 1000), thus (-10, 980) in the area and (-10, 960 - 980) in the
    // viewport. Points outside the area are not clamped.
    EXPECT_EQ(in().GetTouch(1).position, (Vec2{-10, -20}));
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Frame();
    Frame();
    ASSERT_EQ(in().touchCount(), 1);
    // GetTouch takes a position in the list of current touches, while fingerId is the slot. Finger
    // 99 keeps slot 1 although it is now first in the list.
    EXPECT_EQ(in().GetTouch(0).fingerId, 1);
    Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f);  // the freed slot 0 is taken again
    Frame();
    EXPECT_EQ(in().GetTouch(0).fingerId, 0);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    for (int id = 1; id <= 6; ++id) Finger(SDL_FINGERDOWN, 1000 + id, 0.5f, 0.5f);  // more than five
    Frame();
    // Two fingers are already down, so six more exceed the slots; the surplus must be dropped
    // without disturbing the count.
    EXPECT_EQ(in().touchCount(), Input::kMaxFingers);
}

TEST_F(DesktopTest, FocusLossLiftsWhatIsHeld) {
    Key(SDLK_LCTRL, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Key(SDLK_s, true);
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    // No key up or button up follows: the focus event alone has to release the button, the shake
    // key and the modifier. Two frames are needed for the fingers to pass through Ended and
    // vanish.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
    Frame();
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_EQ(in().acceleration(), (Vec3{0, -1, 0}));
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // Ctrl is no longer taken as held
    Frame();
    EXPECT_EQ(in().touchCount(), 1);
}

}  // namespace

namespace {

// Every key the window answers is named both in the H overlay and in the desktop-controls page.
TEST(DesktopHelp, EveryKeyIsListedInTheOverlayAndTheDocument) {
    std::string help;
    for (const auto& line : DesktopHelpLines()) help += line + "\n";
    std::ifstream f(std::string(AHA_SOURCE_DIR) + "/docs/desktop-controls.md");
    std::stringstream doc;
    doc << f.rdbuf();
    // A file that cannot be opened also reads as empty, so this stops the test before it reports
    // every key as missing.
    ASSERT_FALSE(doc.str().empty());
    for (const char* key :
         {"H", "S", "F", "U", "P", "L", "R", "Escape", "Backspace", "Enter", "F3", "F4", "F12"}) {
        std::string k = key;
        // The key must stand as a word of its own: "F" is not satisfied by "F3", nor "H" by
        // "Hold".
        std::regex word("(^|[^A-Za-z0-9])" + k + "([^A-Za-z0-9]|$)");
        EXPECT_TRUE(std::regex_search(help, word)) << "the overlay does not name " << k;
        EXPECT_NE(doc.str().find("**" + k + "**"), std::string::npos) << "the document does not name " << k;
    }
}

// A level whose hint tells of a phone trick gets the overlay's line naming the key for it.
TEST(DesktopHelp, ALevelHintOfAPhoneTrickNamesItsKey) {
    const struct {
        const char* hint;
        const char* key;  // "" : no line
    } cases[] = {
        {"Turn your phone face down, then tap two turtles.", "F lays"},
        {"Turn the phone upside down first. There are 14.", "U turns"},
        {"Turn your phone upside down so the tear runs back.", "U turns"},
        {"No opener needed: shake your phone hard, as you would shake the bottle.", "hold S"},
        {"Pinch the sun much, much bigger.", "mouse wheel"},
        {"Drag the baby into the cot.", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string line = DesktopHelpForHint(c.hint);
        if (!*c.key)
            EXPECT_EQ(line, "") << c.hint;
        else
            EXPECT_NE(line.find(c.key), std::string::npos) << c.hint << " -> " << line;
    }
    // Every hint of the game that turns or shakes the phone is covered.
    std::ifstream f(std::string(AHA_SOURCE_DIR) + "/content/data/level_texts.json");
    std::string row;
    int tricks = 0;
    // Matches line by line, so a hint has to sit on one line with its name. Group 1 runs to the
    // last quote on that line.
    std::regex trick("\"hint\": \"(.*(upside down|face down|shake|[Pp]inch).*)\"");
    while (std::getline(f, row)) {
        std::smatch m;
        if (!std::regex_search(row, m, trick)) continue;
        ++tricks;
        EXPECT_NE(DesktopHelpForHint(m[1]), "") << m[1];
    }
    // Keeps the loop from passing without checking anything, as it would if the file failed to
    // open or its layout no longer fitted the pattern.
    EXPECT_GT(tricks, 0);
}

TEST(DesktopHelp, F12ScreenshotsGoBesideTheBinary) {
    std::string path = DesktopScreenshotPath(42);
    std::filesystem::path p(path);
    EXPECT_EQ(p.filename(), "shot-42.png");
    EXPECT_EQ(p.parent_path().filename(), "screenshots");
    // /proc/self/exe is Linux's link to the running executable. Both sides are canonicalised so
    // that links or dot segments in either path cannot make equal directories differ.
    EXPECT_EQ(
        std::filesystem::weakly_canonical(p.parent_path().parent_path()),
        std::filesystem::weakly_canonical(std::filesystem::read_symlink("/proc/self/exe").parent_path()));
    // The directory has to exist once the path has been handed out, even though no image is
    // written here.
    EXPECT_TRUE(std::filesystem::is_directory(p.parent_path()));
}

}  // namespace
