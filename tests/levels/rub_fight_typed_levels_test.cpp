// Levels 11, 27, 35, 37 and 40: what their walkthroughs cannot pin down. Content rules on the
// real templates made faulty, what makes a stroke a rub, and the typed answer's exact match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "levels/level_11.h"
#include "levels/level_37.h"
#include "levels/level_40.h"
#include "support/fixture.h"

namespace aha {
namespace {

class RubFightTypedLevels : public test::EngineTest {};

using RuleCase = test::LevelRule;

TEST_F(RubFightTypedLevels, ContentRulesNameTheFileAndPath) {
    Boot();
    const RuleCase cases[] = {
        {11, "", "", "", ""},
        {11, "\"cui_rom_gay_activate\": {", "\"cui_rom_rub\": {",
         "root/children/FireView/skeleton/animations", "no animation \"cui_rom_gay_activate\""},
        {11, "\"onSlide\"", "\"onDown\"", "root/controllers/Level_11_FastSlideDetect",
         "bound to SlideDetect"},
        {27, "", "", "", ""},
        {27, "\"anim_2\": {", "\"anim_3\": {", "root/children/Fighter/skeleton/animations", "\"anim_2\""},
        {27, "\"enemyHPbar\": \"HPBars/OgreHP@DRAG2/Fill\"", "\"enemyHPbar\": \"HPBars\"",
         "root/controllers/Level_27_HPExchange/fields/enemyHPbar", "no sprite"},
        {35, "", "", "", ""},
        {35, "\"name\": \"Spoon@DRAG\"", "\"name\": \"Ladle@DRAG\"",
         "root/controllers/Level_35_DragDropManyThing", "\"Spoon\" and \"@DRAG\""},
        {37, "", "", "", ""},
        {37, "\"input\": \"AnswerBar/AnswerField\"", "\"input\": \"WinLosePos\"",
         "root/controllers/Level_37_CheckInputField/fields/input", "no input field"},
        {40, "", "", "", ""},
    };
    for (const RuleCase& c : cases) ExpectLevelRule(c.level, c.from, c.to, c.path, c.fault);
}

// A slide counts a stroke over the rub spot that is long and quick enough, once per stroke.
TEST_F(RubFightTypedLevels, Level11CountsQuickStrokesOverTheSpotOnce) {
    struct Case {
        const char* what;
        float fromX;
        std::vector<float> toX;  // the finger's stops, one stroke each
        float seconds;           // per stroke
        int rubs;
    };
    // The spot is 2 units wide around x 0; the slide needs 0.5 units within 0.3 s.
    const Case cases[] = {
        {"one quick stroke", -0.3f, {0.3f}, 0.1f, 1},
        {"one slow stroke", -0.3f, {0.3f}, 0.6f, 0},
        {"a quick stroke too short", -0.15f, {0.15f}, 0.05f, 0},
        {"one long quick stroke", -0.8f, {0.8f}, 0.2f, 1},
        {"three quick strokes back and forth", -0.3f, {0.3f, -0.3f, 0.3f}, 0.1f, 3},
        {"a quick stroke mostly off the spot", 0.7f, {1.8f}, 0.1f, 0},
    };
    const float y = -1.15f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(11);
        Drag("Straw!Grass@DRAG", "FirePlace#GrassPos");
        Drag("Stick!Stick@DRAG", "StickSpot#StickPos");
        auto* level = FindController<Level_11_FastSlideDetect>();
        ASSERT_TRUE(level && level->isAbleToWin);
        Press(Vec2{c.fromX, y});
        for (float x : c.toX) MoveTo(Vec2{x, y}, c.seconds);
        Release();
        EXPECT_EQ(level->count, c.rubs);
    }
}

// The answer is compared as typed: no trimming, no number parsing.
TEST_F(RubFightTypedLevels, TypedAnswersMustMatchExactly) {
    struct Case {
        int level;
        const char* typed;
        bool wins;
    };
    const Case cases[] = {
        {37, "", false},     {37, " 104", false}, {37, "0104", false}, {37, "104.0", false},
        {37, "104 ", false}, {37, "104", true},   {40, "98.", false},  {40, "098", false},
        {40, "?", false},    {40, "98", true},
    };
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " \"" + c.typed + "\"");
        if (started != c.level) {
            StartLevel(c.level);
            started = c.level;
        }
        TypedAnswerLevel* level =
            c.level == 37 ? static_cast<TypedAnswerLevel*>(FindController<Level_37_CheckInputField>())
                          : FindController<Level_40_TAPFUKINEASY>();
        ASSERT_TRUE(level && level->input && level->input->inputField);
        level->input->inputField->text = c.typed;
        int before = Vibrations();
        level->CheckField();
        EXPECT_EQ(GameManager::isWin, c.wins);
        EXPECT_EQ(Vibrations(), before + (c.wins ? 0 : 1));
        // level 37 keeps what was typed; level 40 answers a wrong one with "?"
        std::string shown = c.level == 40 && !c.wins ? "?" : c.typed;
        EXPECT_EQ(level->input->inputField->text, shown);
    }
}

}  // namespace
}  // namespace aha
