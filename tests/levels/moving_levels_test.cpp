// Levels 14, 19 and 23, whose objects move on their own: what their walkthroughs cannot pin
// down. Content rules on the real templates made faulty, and the egg let go exactly at an end
// of the nest's range.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/level_19.h"
#include "levels/level_23.h"
#include "support/fixture.h"

namespace aha {
namespace {

class MovingLevels : public test::EngineTest {};

using RuleCase = test::LevelRule;

TEST_F(MovingLevels, FaultyTemplatesAreNamed) {
    Boot();
    const RuleCase cases[] = {
        {14, "", "", "", ""},
        {14, "\"Up\",\n      \"Down\"", "\"Up\",\n      \"Dwn\"",
         "root/controllers/Level_14_DragDropAxisLimit/fields/moveDir/2", "no direction"},
        {14, "Top#Wall3@DRAG", "Top#Wall@DRAG", "root/controllers/Level_14_DragDropAxisLimit", "\"#Wall3\""},
        {19, "", "", "", ""},
        {19, "\"textFire\": \"QuestionLine@TEXT\"", "\"textFire\": \"WinPos\"",
         "root/children/Shooter/controllers/Level_19_ShootBird/fields/textFire", "\"@TEXT\""},
        {23, "", "", "", ""},
        {23, "\"bird\": \"Air/Bird\"", "\"bird\": \"Air/Bird/Fly\"",
         "root/children/Air/children/Bird/children/Fly", "two children"},
        {23, "\"egg\": \"Air/Bird/Egg\"", "\"egg\": \"Sun\"", "root/children/Sun", "grandparent"},
        {23, "\"egg\": \"Air/Bird/Egg\"", "\"egg\": \"Air/Bird/Flap\"",
         "root/children/Air/children/Bird/children/Flap", "no sprite"},
    };
    for (const RuleCase& c : cases) ExpectLevelRule(c.level, c.from, c.to, c.path, c.fault);
}

// A touch on bird k sends the three others off, never bird k itself.
TEST_F(MovingLevels, Level19TouchingABirdSendsTheOthersOff) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("bird " + std::to_string(k));
        StartLevel(19);
        auto* level = FindController<Level_19_DragDropAllFalse>();
        ASSERT_NE(level, nullptr);
        std::vector<Vec3> before;
        for (auto& b : level->BirdList) before.push_back(b->position());
        Tap(level->BirdList[k]->position().xy());
        Seconds(3.1f);
        for (int i = 0; i < 4; ++i) {
            float moved = (level->BirdList[i]->position() - before[i]).length();
            if (i == k)
                EXPECT_LT(moved, 0.001f) << "bird " << i;
            else
                EXPECT_GT(moved, 5.0f) << "bird " << i;
        }
    }
}

// The nest's range takes in its two ends; a hair outside either is a broken egg.
TEST_F(MovingLevels, Level23EggAtEitherEndOfTheNestLandsInIt) {
    struct Case {
        const char* end;
        float past;  // beyond that end, outwards
        bool lands;
    };
    for (const Case& k : {Case{"RimRight", 0, true}, Case{"RimLeft", 0, true}, Case{"RimRight", 0.01f, false},
                          Case{"RimLeft", 0.01f, false}}) {
        SCOPED_TRACE(std::string(k.end) + (k.past > 0 ? " passed" : " exactly"));
        StartLevel(23);
        auto* level = FindController<Level_23_TapBird>();
        ASSERT_NE(level, nullptr);
        float x = Need(k.end)->position().x + (std::string(k.end) == "RimRight" ? k.past : -k.past);
        // the egg rides under the bird: the bird is brought so that the egg is at x
        Node* egg = level->egg.get();
        Node* bird = level->bird.get();
        bird->SetPosition(bird->position() + Vec3{x - egg->position().x, 0, 0});
        for (int i = 0; i < Level_23_TapBird::kTapsToDrop; ++i) level->PlayerFire();
        ASSERT_TRUE(level->isOver);
        Seconds(3.2f);
        EXPECT_EQ(GameManager::isWin, k.lands);
        EXPECT_EQ(IsActive("EggInNest"), k.lands);
    }
}

}  // namespace
}  // namespace aha
