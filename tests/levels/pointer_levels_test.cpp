// Levels 13, 29, 31, 33 and 34 (the pointer-mode members): what their walkthroughs cannot pin
// down. Content rules that name the file and path, the rat paths' own clocks, the held
// object's depth on real content, the exact count of the thought box, the hidden lid that
// stays selected.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/level_13.h"
#include "levels/level_31.h"
#include "levels/level_34.h"
#include "support/fixture.h"

namespace aha {
namespace {

class PointerLevels : public test::EngineTest {
  protected:
    void StartLevel(int n) {
        Boot("PlayOk");
        Play("pref level " + std::to_string(n) + "\nstart " + std::to_string(n) + "\nwait 1");
    }
};

// ---- content rules --------------------------------------------------------------------------

struct RuleCase {
    std::string json;  // the level's root node
    const char* what;
    const char* path;   // where the fault must be named ("" : no fault)
    const char* fault;  // a part of its text
};

std::string Sign(const char* name, bool wobble = false) {
    return std::string("{\"name\": \"") + name + "\", \"collider\": {\"circle\": 0.3}" +
           (wobble ? ", \"animation\": {\"clip\": {\"length\": 0.5, \"tracks\": []}}" : "") +
           ", \"button\": {\"onClick\": [{\"target\": \"Rat\", \"method\": \"Unlock\", \"arg\": {\"node\": "
           "\"" +
           name + "\"}}]}}";
}

std::string Level33(const std::string& signs, int entries) {
    std::string list;
    for (int i = 0; i < entries; ++i) list += std::string(i ? ", " : "") + "\"P\"";
    return "{\"name\": \"Level_33\", \"children\": [{\"name\": \"P\"}, " + signs +
           ", {\"name\": \"Rat\", \"controllers\": [{\"class\": \"Level_33_DragDropWin\", \"fields\": "
           "{\"posList\": [" +
           list + "]}}]}]}";
}

std::string Level29(int enable, int disable) {
    auto list = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"T\"";
        return s;
    };
    return "{\"name\": \"Level_29\", \"children\": [{\"name\": \"T\"}, {\"name\": \"Worm\", \"controllers\": "
           "[{\"class\": \"Level_29_TapDragDrop\", \"fields\": {\"enable\": [" +
           list(enable) + "], \"disable\": [" + list(disable) + "]}}]}]}";
}

std::string Level13(bool boxCollider, int rightWords) {
    std::string words;
    for (int i = 0; i < rightWords; ++i) words += std::string(i ? ", " : "") + "\"W\"";
    return std::string("{\"name\": \"Level_13\", \"children\": [{\"name\": \"W\"}, {\"name\": \"Box\"") +
           (boxCollider ? ", \"collider\": {\"box\": [2, 1]}" : "") +
           "}, {\"name\": \"Words\", \"controllers\": [{\"class\": \"Level_13_DragDrop\", \"fields\": "
           "{\"thinkBox\": \"Box\", \"wordZInList\": [" +
           words + "]}}]}]}";
}

TEST_F(PointerLevels, ContentRulesNameTheFileAndPath) {
    Boot();
    const RuleCase cases[] = {
        {Level33(Sign("0") + ", " + Sign("2", true) + ", " + Sign("4"), 5), "every sign names an entry", "",
         ""},
        {Level33(Sign("Go"), 5), "a sign without digits", "root/children/Go/button/onClick/0",
         "has no digits"},
        {Level33(Sign("4"), 4), "a sign past the end of posList", "root/children/4/button/onClick/0",
         "names posList entry 4, but posList has 4 entries"},
        {Level33(Sign("2"), 5), "sign 2 without its wobble", "root/children/2/button/onClick/0", "has none"},
        {Level29(2, 2), "both catch lists have two entries", "", ""},
        {Level29(1, 2), "one entry to show",
         "root/children/Worm/controllers/Level_29_TapDragDrop/fields/enable", "needs two entries"},
        {Level13(true, 3), "a box with a collider and three right words", "", ""},
        {Level13(false, 3), "a box without a collider",
         "root/children/Words/controllers/Level_13_DragDrop/fields/thinkBox", "has no collider"},
        {Level13(true, 2), "two right words",
         "root/children/Words/controllers/Level_13_DragDrop/fields/wordZInList",
         "needs at least three words"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContentError> errors;
        engine().content().ParseProto("levels/level_x.json", "{\"format\": 1, \"root\": " + c.json + "}",
                                      errors);
        if (!*c.path) {
            EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "levels/level_x.json");
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].what.find(c.fault), std::string::npos) << errors[0].what;
    }
}

// In the game a sign that names no entry stays where it is, with a line in the log.
TEST_F(PointerLevels, Level33SignPastPosListStaysAndLogs) {
    StartLevel(33);
    Node* sign = Need("Signs/1");
    sign->name = "9";
    Vec3 at = sign->position();
    Tap("Signs/9");
    Seconds(0.5f);
    EXPECT_TRUE(LogHas("level 33: sign \"9\" names no entry of posList*"));
    EXPECT_EQ(sign->position(), at);
    EXPECT_FALSE(GameManager::isWin);
}

// ---- level 33: each losing path ends on its own clock -----------------------------------------

TEST_F(PointerLevels, Level33PathsEndOnTheirOwnDelayNotOnTheRatsArrival) {
    struct Case {
        const char* sign;
        float end;          // seconds from the press to the loss
        const char* eaten;  // hidden at the end
        const char* last;   // the rat's last way point
    };
    for (const Case& c :
         {Case{"Signs/0", 2.0f, "Water", "PosRat/posRat3"}, Case{"Signs/4", 1.0f, "Corn", "PosRat/posRat4"},
          Case{"Signs/3", 2.0f, "Corn", "PosRat/posRat7"}}) {
        SCOPED_TRACE(c.sign);
        StartLevel(33);
        Vec3 last = Need(c.last)->position();
        Tap(c.sign);
        Seconds(c.end - 0.1f);
        EXPECT_TRUE(IsActive(c.eaten));
        EXPECT_NE(LastSound(), "wrong");
        Seconds(0.15f);
        EXPECT_FALSE(IsActive(c.eaten));
        EXPECT_EQ(LastSound(), "wrong");
        Vec3 rat = Need("Rat@DROP")->position();
        EXPECT_NEAR(rat.x, last.x, 0.01f);
        EXPECT_NEAR(rat.y, last.y, 0.01f);
    }
}

// ---- pointer press, hold and release on real content -------------------------------------------

TEST_F(PointerLevels, Level31RopeFollowsFlatWithItsGrabOffsetAndStays) {
    StartLevel(31);
    auto* ropes = FindController<Level_31_DragRope>();
    ASSERT_NE(ropes, nullptr);
    Node* rope = Need("Rope6@DROP");
    Vec3 start = rope->position();
    // near the rope's upper end, where it lies alone
    Vec2 grab{start.x - 0.34f, start.y + 0.93f};
    Press(grab);
    EXPECT_EQ(ropes->currentSelected.get(), rope);
    MoveTo(Vec2{grab.x + 1.0f, grab.y + 0.5f});
    EXPECT_FLOAT_EQ(rope->position().z, 0);
    EXPECT_NEAR(rope->position().x, start.x + 1.0f, 0.01f);
    EXPECT_NEAR(rope->position().y, start.y + 0.5f, 0.01f);
    Release();
    Frames(2);
    EXPECT_EQ(ropes->currentSelected.get(), nullptr);
    EXPECT_NEAR(rope->position().x, start.x + 1.0f, 0.01f);
    EXPECT_NE(LastSound(), "wrong");
}

// ---- level 13: the box takes exactly three right words --------------------------------------------

TEST_F(PointerLevels, Level13FourRightWordsInsideDoNotWin) {
    StartLevel(13);
    auto* box = FindController<Level_13_DragDrop>();
    ASSERT_NE(box, nullptr);
    box->wordZInList.push_back(Need("Word_SOUP@DRAG"));
    box->Point.clear();
    // Put straight in, so that no release counts three on the way.
    Need("Word_SOUP@DRAG")->SetPosition({-0.5f, 0.85f, 0});
    Need("Word_ICECREAM@DRAG")->SetPosition({-0.3f, 1.85f, 0});
    Need("Word_FAN@DRAG")->SetPosition({1.6f, 1.85f, 0});
    Need("Word_POOL@DRAG")->SetPosition({1.5f, 0.85f, 0});
    Play("drag Word_SCARF@DRAG at:-1.6,-2.4");
    EXPECT_EQ(box->countTextZIn, 4);
    EXPECT_FALSE(GameManager::isWin);
    Play("drag Word_SOUP@DRAG at:1.8,-0.6");
    EXPECT_EQ(box->countTextZIn, 3);
    EXPECT_TRUE(GameManager::isWin);
}

// ---- level 34: the lid put down hides and stays selected ----------------------------------------

TEST_F(PointerLevels, Level34HiddenLidStaysSelected) {
    StartLevel(34);
    auto* flies = FindController<Level_34_DragDropWin>();
    ASSERT_NE(flies, nullptr);
    Node* lid = Need("JarLid@DRAG");
    Play("drag JarLid@DRAG TableTop@DROP");
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(flies->currentSelected.get(), lid);
    EXPECT_EQ(flies->countFly, 0);
}

}  // namespace
}  // namespace aha
