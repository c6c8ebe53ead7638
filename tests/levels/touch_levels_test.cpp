// Levels 16, 17, 21, 22, 25 and 26 (the touch-mode members): what their walkthroughs cannot pin
// down. Content rules on the real templates made faulty, the race's figure crossing first, the
// pan's limits, two fingers on the chain and a dragonfly exactly at the meadow's height.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/level_17.h"
#include "levels/level_21.h"
#include "levels/level_26.h"
#include "support/fixture.h"

namespace aha {
namespace {

class TouchLevels : public test::EngineTest {};

// ---- content rules --------------------------------------------------------------------------

using RuleCase = test::LevelRule;

TEST_F(TouchLevels, ContentRulesNameTheFileAndPath) {
    Boot();
    const RuleCase cases[] = {
        {17, "", "", "", ""},
        {17, "\"Spot#3\"", "\"Spot3\"", "root/children/Story/controllers/Level_17_DragDrop", "\"#3\""},
        {17, "\"Chip@DRAG\"", "\"Chick@DRAG\"", "root/children/Story/controllers/Level_17_DragDrop",
         "\"Chip\" and \"@DRAG\""},
        {17, ",\n       \"trigger7\": \"Story/Family\"", "",
         "root/children/Story/controllers/Level_17_DragDrop/fields/trigger7", "is not set"},
        {17, "\"trigger7\"", "\"count\": 6, \"trigger7\"",
         "root/children/Story/controllers/Level_17_DragDrop/fields/count", "only goes up"},
        {21, "\"dogMove\": \"Dog\"", "\"dogMove\": \"Boy\"",
         "root/controllers/Level_21_DragDrop/fields/dogMove", "has no \"Dog\""},
        {22, "\"button\": \"BuildBtn\"", "\"button\": \"BuildBtn\", \"count\": 7",
         "root/controllers/Level_22_Tap_DragDrop/fields/count", "could never be finished"},
        {25, "@!Buble", "@Bubble", "root/controllers/Level_25_MoveDog", "\"@!Buble\""},
        {26, "\"dragonfly3\": \"DragonFly3@DRAG\"", "\"dragonfly3\": \"Sun@DRAG\"",
         "root/controllers/Level_26_MoveDrag/fields/dragonfly3", "never checks the heights"},
        {16, "Goat+@DRAG", "Goat@DRAG", "root/controllers/Level_16_DragDrop", "\"Goat+\""},
    };
    for (const RuleCase& c : cases) ExpectLevelRule(c.level, c.from, c.to, c.path, c.fault);
}

// ---- level 21: the race -------------------------------------------------------------------

TEST_F(TouchLevels, Level21FigureCrossingFirstLosesButNotOnceTheDogIsFed) {
    for (bool fed : {false, true}) {
        SCOPED_TRACE(fed ? "dog fed" : "dog running");
        StartLevel(21);
        Node* level = Need("Level_21");
        if (fed) Drag("Sausage@DRAG", "Bowl#Meat");
        EXPECT_EQ(GameManager::isWin, fed);
        // The boy just short of the line, well ahead of the dog.
        Node* boy = Need("Boy");
        boy->SetPosition({boy->position().x, -1.49f, 0});
        Frames(2);
        auto* dog = FindController<Level_21_DragDrop>()->dogMove.get();
        EXPECT_FALSE(dog->canMove);
        EXPECT_EQ(LastSound() == "wrong", !fed);
        Seconds(3.1f);
        if (fed) {
            EXPECT_TRUE(IsActive("WinScr"));
        } else {
            // a fresh copy replaced the lost level, its runners back at the start
            Node* fresh = Need("Level_21");
            EXPECT_NE(fresh, level);
            EXPECT_TRUE(FindController<Level_21_DragDrop>()->dogMove->canMove);
            EXPECT_NEAR(Need("Boy")->position().y, 2.6f, 0.2f);
        }
    }
}

// ---- level 17: two fingers, and the pan's limits ------------------------------------------

TEST_F(TouchLevels, Level17SecondFingerFreezesTheDragAndTheReleaseIsNotSeen) {
    StartLevel(17);
    Vec2 chick = WorldPoint("Chip@DRAG");
    Press("Chip@DRAG");
    Press(Vec2{1.5f, -3.0f}, 1);
    MoveTo(Vec2{chick.x - 1, chick.y}, 0.2f, 0);  // with two down the chick does not follow
    EXPECT_NEAR(Need("Chip@DRAG")->position().x, chick.x, 0.01f);
    Release(0);  // lifted while finger 1 is down: the drop is not seen
    Frames(2);
    auto* drag = FindController<Level_17_DragDrop>();
    EXPECT_EQ(drag->currentSelected.get(), Need("Chip@DRAG"));
    // Finger 1, alone now, carries the chick with its old grab offset and drops it.
    MoveTo("Spot#4", 0.3f, 1);
    Release(1);
    Frames(2);
    EXPECT_EQ(drag->count, 1);
    EXPECT_TRUE(IsActive("InFrame4"));
}

TEST_F(TouchLevels, Level17PanOvershootsALimitByOneMoveAtMost) {
    StartLevel(17);
    Node* yard = Need("Farmyard");
    for (float dx : {6.0f, -12.0f}) {
        SCOPED_TRACE(dx);
        Press(Vec2{0, -2}, 0);
        Press(Vec2{0.5f, -2}, 1);
        MoveTo(Vec2{0.5f + dx, -2}, 1.0f, 1);  // 60 steps of dx / 60
        Release(1);
        Release(0);
        Frames(2);
        float step = std::abs(dx) / 60;
        if (dx > 0) {
            EXPECT_GT(yard->position().x, 2.6f);
            EXPECT_LE(yard->position().x, 2.6f + step + 0.01f);
        } else {
            EXPECT_LT(yard->position().x, -1.0f);
            EXPECT_GE(yard->position().x, -1.0f - step - 0.01f);
        }
        EXPECT_EQ(yard->position().y, 0);
    }
}

// ---- level 26: the height test ------------------------------------------------------------

TEST_F(TouchLevels, Level26DragonflyExactlyAtTheMeadowCounts) {
    const struct {
        float y3;
        bool wins;
    } cases[] = {{-0.79f, false}, {-0.8f, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.y3);
        StartLevel(26);
        auto* level = FindController<Level_26_MoveDrag>();
        level->dragonfly1->SetPosition({0, -2, 0});
        level->dragonfly2->SetPosition({1, -3, 0});
        level->dragonfly3->SetPosition({-1, c.y3, 0});
        level->CheckPos();
        EXPECT_EQ(GameManager::isWin, c.wins);
        EXPECT_EQ(IsActive("Smoke"), c.wins);
    }
}

}  // namespace
}  // namespace aha
