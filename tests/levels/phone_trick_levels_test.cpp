// Levels 18, 20, 24, 28 and 32, won by holding the phone a certain way or by a pinch: what
// their walkthroughs cannot pin down. Content rules on the real templates made faulty, and the
// winning thresholds met exactly.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/level_18.h"
#include "levels/level_20.h"
#include "levels/level_32.h"
#include "support/fixture.h"

namespace aha {
namespace {

class PhoneTrickLevels : public test::EngineTest {};

using RuleCase = test::LevelRule;

TEST_F(PhoneTrickLevels, ContentRulesNameTheFileAndPath) {
    Boot();
    const RuleCase cases[] = {
        {20, "", "", "", ""},
        {32, "", "", "", ""},
        {18, "", "", "", ""},
        {24, "", "", "", ""},
        {28, "", "", "", ""},
        // a turtle is used by child index: on its back, on its feet, set straight
        {18, "\"TurtleList\": [", "\"TurtleList\": [\"Beach\", ", "root/children/Beach", "it has 0"},
        // a button bound to Unlock is an index into posList by its digits
        {24, "\"node\": \"4\"", "\"node\": \"Rat\"", "root/children/4/button/onClick/0",
         "button \"Rat\" has no digits"},
        {24, "\"normalEgg\": \"NestEgg\"", "",
         "root/children/Yard/controllers/Level_24_FlipDevice/fields/normalEgg", "is not set"},
        {28, "\"mask\": \"EyeMask\"", "\"mask\": \"TearEnd\"", "root/children/TearEnd", "needs a sprite"},
        // a pinch that stops above 0.1 leaves the tiger too big for ever (0.1 is the default)
        {20, "\"pinch\": {}", "\"pinch\": {\"min\": 0.11}", "root/children/Tiger/pinch/min",
         "could never be won"},
        {20, "\"pinch\": {", "\"scale\": [0.1, 0.1], \"pinch\": {", "root/children/Tiger/scale",
         "without a pinch"},
        {32, "\"max\": 160", "\"max\": 129", "root/children/Sun/pinch/max", "short of 130"},
        {32, "\"pinch\"", "\"twist\"", "root/children/Sun", "has no pinch"},
        {32, "\"Sun\": \"Sun\",", "", "root/controllers/Level_32_CheckZoom/fields/Sun", "is not set"},
    };
    for (const RuleCase& c : cases) ExpectLevelRule(c.level, c.from, c.to, c.path, c.fault);
}

// The thresholds themselves, met exactly and missed by a hair; level 32 reads the local
// scale, level 20 the world scale.
TEST_F(PhoneTrickLevels, WinningScalesAreMetExactly) {
    struct Case {
        int level;
        float scale, parentScale;
        bool wins;
    };
    const Case cases[] = {
        {32, 130, 1, true},    {32, 129.99f, 1, false}, {32, 100, 2, false},     // world 200, local 100
        {20, 0.1f, 1, true},   {20, 0.1001f, 1, false}, {20, 0.2f, 0.5f, true},  // world 0.1
        {20, 0.15f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.scale) + " x " +
                     std::to_string(c.parentScale));
        StartLevel(c.level);
        Node* n = Need(c.level == 32 ? "Sun" : "Tiger");
        n->parent()->localScale = {c.parentScale, c.parentScale, 1};
        n->localScale = {c.scale, c.scale, 1};
        Frames(1);
        if (c.level == 32) {
            EXPECT_EQ(FindController<Level_32_CheckZoom>()->iswin, c.wins);
            EXPECT_EQ(GameManager::isWin, c.wins);
            EXPECT_EQ(n->pinch->enabled, !c.wins);
        } else {
            EXPECT_EQ(FindController<Level_20_DragDropAllFalse>()->iswin, c.wins);
            EXPECT_EQ(n->pinch->enabled, !c.wins);
            Seconds(2.1f);
            EXPECT_EQ(GameManager::isWin, c.wins);
        }
    }
}

// The phone's pose turns the turtles the same way whether it comes from the accelerometer
// (a phone), from the orientation itself (the desktop keys, play scripts): face down only.
TEST_F(PhoneTrickLevels, Level18OnlyFaceDownTurnsTheTurtlesWhateverReportsIt) {
    struct Case {
        const char* what;
        bool fromAccel;
        Vec3 g;
        DeviceOrientation o;
        bool turns;
    };
    const Case cases[] = {
        {"accelerometer face down", true, {0, 0, 1}, {}, true},
        {"accelerometer face up", true, {0, 0, -1}, {}, false},
        {"accelerometer upside down", true, {0, 1, 0}, {}, false},
        {"accelerometer on its side", true, {1, 0, 0}, {}, false},
        {"orientation face down", false, {}, DeviceOrientation::FaceDown, true},
        {"orientation face up", false, {}, DeviceOrientation::FaceUp, false},
        {"orientation unknown", false, {}, DeviceOrientation::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(18);
        if (c.fromAccel) {
            engine().input().DeriveOrientationFromAccel(true);
            Accelerate(c.g, 0.2f);
        } else {
            SetOrientation(c.o);
            Frames(2);
        }
        auto* flip = FindController<Level_18_FlipDevice>();
        EXPECT_EQ(flip->flipedTurtle, c.turns);
        EXPECT_EQ(IsActive("Turtle2/OnFeet"), c.turns);
        EXPECT_EQ(IsActive("Turtle2/OnBack"), !c.turns);
        engine().input().DeriveOrientationFromAccel(false);
    }
}

// The crawl draws from all spots but the last; with a single spot that one is always drawn.
TEST_F(PhoneTrickLevels, Level18CrawlNeverDrawsTheLastSpot) {
    StartLevel(18);
    Node* turtle = Need("Turtle1");
    auto* t = turtle->Get<Level_18_Turtle>();
    ASSERT_EQ(t->pointCollider.size(), 5u);
    // Keep only free spots: the first is taken by nobody once its turtle is far away.
    Node* spot1 = t->pointCollider[0]->node();
    Node* last = t->pointCollider[4]->node();
    t->pointCollider = {t->pointCollider[3], t->pointCollider[4]};
    for (int i = 0; i < 12; ++i) {
        Tap("Turtle1");
        Seconds(1.2f);
        EXPECT_EQ(t->rd, 0);
        EXPECT_NE(turtle->position(), last->position());
    }
    // One spot: index 0 every time, and no draw past the list.
    t->pointCollider = {spot1->Get<Level_18_MoveAvoidCollider>()};
    Tap("Turtle1");
    Seconds(1.2f);
    EXPECT_EQ(t->rd, 0);
    EXPECT_NEAR(turtle->position().x, spot1->position().x, 1e-3f);
}

}  // namespace
}  // namespace aha
