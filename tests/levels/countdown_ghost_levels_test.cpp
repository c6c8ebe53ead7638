// Levels 30 and 38: what their walkthroughs cannot pin down. Content rules on the real
// templates made faulty, level 38's merge of a ghost that is still red and its drag note, and
// level 30's row check against a wolf only passing by.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_manager.h"
#include "levels/level_30.h"
#include "levels/level_38.h"
#include "support/fixture.h"

namespace aha {
namespace {

class CountdownGhostLevels : public test::EngineTest {};

using RuleCase = test::LevelRule;

TEST_F(CountdownGhostLevels, FaultyTemplatesAreNamed) {
    Boot();
    const RuleCase cases[] = {
        {30, "", "", "", ""},
        // a bar of scale 30 runs out in under four seconds
        {30, "234.1,", "30,", "root/children/TimeBar/scale", "at least 5 s"},
        {30, "\"name\": \"Square00\"", "\"name\": \"Square00@DROP\"",
         "root/children/Picture/children/Square00@DROP", "needs a Level_30_DropPos"},
        {30, "\"class\": \"Level_30_CheckColWolf\"", "\"class\": \"Level_30_DropPos\"",
         "root/children/wolf1@DRAG/children/SideL", "needs a Level_30_CheckColWolf"},
        {38, "", "", "", ""},
        {38, "\"ghost1\": \"RedGhost@DRAG@RED@GHOST1\"", "\"ghost1\": \"WinLosePos\"",
         "root/children/WinLosePos/sprite", "needs a sprite"},
    };
    for (const RuleCase& c : cases) ExpectLevelRule(c.level, c.from, c.to, c.path, c.fault);
}

// The red ghost merged while still red: the first tap on the pair greens it and hides the
// green one, the second (the last) wins.
TEST_F(CountdownGhostLevels, Level38PairMergedRedTakesBothTaps) {
    StartLevel(38);
    auto* level = FindController<Level_38_DoubleGhost>();
    ASSERT_NE(level, nullptr);
    Play("drag RedGhost GreenGhost\nexpect exists RedGhost@OVERLAY");
    Play("tap RedGhost@OVERLAY");
    EXPECT_EQ(level->countTap, 1);
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_FALSE(level->ghost2->activeSelf());
    EXPECT_TRUE(level->ghost1->sprite->picture == level->greenGhost);
    Play("tap RedGhost@OVERLAY");
    EXPECT_EQ(level->countTap, 0);
    EXPECT_TRUE(GameManager::isWin);
    EXPECT_FALSE(level->isLose);
}

// A second tap on the fading green ghost is not counted; a press that moves more than 0.3 is a
// drag that costs nothing, one that moves less is still a tap.
TEST_F(CountdownGhostLevels, Level38FadingGhostAndSlidingTapCostNothing) {
    StartLevel(38);
    auto* level = FindController<Level_38_DoubleGhost>();
    ASSERT_NE(level, nullptr);
    Play("tap GreenGhost\nframes 5\ntap GreenGhost");
    EXPECT_EQ(level->countTap, 1);
    Seconds(1);
    Play("drag RedGhost at:-0.95,0.35 0.1");
    EXPECT_EQ(level->countTap, 1);
    EXPECT_EQ(level->ghost1->name, "RedGhost@DRAG@RED@GHOST1");
    Play("drag RedGhost at:-1.05,0.35 0.1");
    EXPECT_EQ(level->countTap, 0);
    EXPECT_EQ(level->ghost1->name, "@GREEN_@DRAG");
    EXPECT_TRUE(level->isLose);
}

// Level 38 writes an error line for every ghost dragged rather than tapped, on purpose; the
// monkey soak, which drags ghosts all the time, must take it for no fault, and still fail on a
// missing advert object or level container.
TEST_F(CountdownGhostLevels, Level38DragNoteIsNoFaultForTheSoak) {
    StartLevel(38);
    Play("drag RedGhost at:-0.5,0.35 0.1");
    const auto& errors = engine().log().errorLines();
    ASSERT_NE(std::find(errors.begin(), errors.end(), "CANNOT CLICK"), errors.end());
    for (const auto& line : errors) EXPECT_TRUE(test::GameConfig().knownErrorLine(line)) << line;
    for (const char* fault : {"Need to add adsBase object", "the scene has no SelectLevelScr/Level container",
                              "CANNOT CLICK twice", "level 5 is not available"})
        EXPECT_FALSE(test::GameConfig().knownErrorLine(fault)) << fault;
}

// The row check reads the board as it stands after the snap, never flags that contacts left
// behind: wolf 2's right side still "touching" wolf 3 (as its contact reports it until the
// frame's physics) makes no row once wolf 3 is dropped on the square below instead.
TEST_F(CountdownGhostLevels, Level30RowIsTheBoardAfterTheSnap) {
    StartLevel(30);
    auto* board = FindController<Level_30_TapDragDrop>();
    ASSERT_NE(board, nullptr);
    Node* wolf2 = Need("wolf2@DRAG");
    Node* wolf3 = Need("wolf3@DRAG");
    auto* right = wolf2->child(1)->Get<Level_30_CheckColWolf>();
    ASSERT_NE(right, nullptr);
    Play("press wolf3@DRAG\nmove at:1.3,-1.3 0.1");
    right->isTouch = true;
    right->wolfTouch = wolf3;
    Play("release");
    EXPECT_EQ(board->countWin, 0);
    EXPECT_TRUE(wolf2->activeSelf());
    // back up and on beside the pair it makes the row in the drop's own frame
    Play("drag wolf3@DRAG Cell12@DROP\ndrag wolf3@DRAG Cell02@DROP");
    EXPECT_EQ(board->countWin, 1);
    EXPECT_FALSE(wolf2->activeSelf());
    EXPECT_EQ(board->wolfList.size(), 3u);
}

}  // namespace
}  // namespace aha
