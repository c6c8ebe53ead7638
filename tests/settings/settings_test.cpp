// The settings screen's switches and links, and the once-a-day rate prompt with the win
// screen's choice of when to offer it.
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/audio_manager.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "core/win.h"
#include "settings/rate_popup.h"
#include "settings/setting.h"
#include "support/fixture.h"

namespace aha {
namespace {

TEST(MyEscapeURL, EscapesMailLinkComponents) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"My Subject", "My%20Subject"},
        {"My Body\r\nFull of non-escaped chars", "My%20Body%0d%0aFull%20of%20non-escaped%20chars"},
        {"", ""},
        {"1+1 = 2", "1%2b1%20%3d%202"},  // a literal plus must not turn into a space
        {"a@b.c?x=1&y=2;z", "a%40b.c%3fx%3d1%26y%3d2%3bz"},
        {"<>'/\\!#%$,{}|^[]\"`:", "%3c%3e%27%2f%5c%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%22%60%3a"},
        {"keep-_.~*()09AZaz", "keep-_.~*()09AZaz"},
        {"tab\there\x7f", "tab%09here%7f"},
        {"caf\xc3\xa9 \xf0\x9f\x92\xa1", "caf%c3%a9%20%f0%9f%92%a1"},  // UTF-8 bytes, lower-case hex
    };
    for (const Case& c : cases) EXPECT_EQ(Setting::MyEscapeURL(c.in), c.out) << "input: " << c.in;
}

class SettingsScreen : public test::EngineTest {
  protected:
    void Open() {
        Boot("PlayOk");
        Frames(1);
        setting = FindController<Setting>();
        ASSERT_NE(setting, nullptr);
        root = FindController<RootGameobject>();
    }
    bool On(const std::string& target) { return Find(target) != nullptr; }
    Setting* setting = nullptr;
    RootGameobject* root = nullptr;
};

TEST_F(SettingsScreen, MusicOffSilencesBothMusicNodesAndTheHomeScreenLeavesThemOff) {
    Open();
    Node* music = setting->musicBG.get();
    Node* music2 = setting->musicBG2.get();
    ASSERT_TRUE(music && music2);
    EXPECT_TRUE(music->activeInHierarchy());  // the home screen started it
    setting->Mute();
    EXPECT_FALSE(Setting::musicOn);
    EXPECT_FALSE(music->activeSelf());
    EXPECT_FALSE(music2->activeSelf());
    EXPECT_FALSE(setting->muteSpriteOn->activeSelf());
    EXPECT_TRUE(setting->muteSpriteOff->activeSelf());
    Node* home = Need("HomeScr");
    home->SetActive(false);
    home->SetActive(true);
    Frames(1);
    EXPECT_FALSE(music->activeSelf()) << "the home screen started the music the player switched off";
    setting->Mute();  // on again: both come back, the second one too
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(music2->activeSelf());
    EXPECT_EQ(LastSound(), root->_audio->buttonClick.name);
}

TEST_F(SettingsScreen, SoundOffStopsEveryCueButLeavesTheMusicPlaying) {
    Open();
    setting->SoundOn();
    EXPECT_FALSE(Setting::isSoundOn);
    EXPECT_FALSE(setting->soundEff->activeSelf());
    EXPECT_TRUE(setting->soundOffSprite->activeSelf());
    EXPECT_FALSE(setting->soundOnSprite->activeSelf());
    EXPECT_TRUE(setting->musicBG->activeInHierarchy());
    size_t before = Sounds().size();
    setting->VibrateBtn();
    root->WrongEff(nullptr);
    root->_audio->PlayMusicClaim();
    Frames(2);
    EXPECT_EQ(Sounds().size(), before) << "a cue sounded with the sound effects off";
    setting->SoundOn();  // the switch's own click is the first cue heard again
    ASSERT_EQ(Sounds().size(), before + 1);
    EXPECT_EQ(Sounds().back(), root->_audio->buttonClick.name);
}

TEST_F(SettingsScreen, VibrationOffKeepsTheWrongMarkStill) {
    Open();
    root->WrongEff(nullptr);
    EXPECT_EQ(Vibrations(), 1);
    Tap("SettingScr/Card/VibrationRow/VibrationSwitch");
    EXPECT_FALSE(Setting::canVibrate);
    EXPECT_TRUE(On("VibrationSwitch/Off"));
    EXPECT_FALSE(On("VibrationSwitch/On"));
    root->WrongEff(nullptr);
    EXPECT_EQ(Vibrations(), 1);
}

TEST_F(SettingsScreen, SwitchesReadOnAfterARestartWhateverTheyWere) {
    Open();
    setting->Mute();
    setting->SoundOn();
    setting->VibrateBtn();
    Restart();
    Play("wait 0.1\nexpect state musicOn true\nexpect state isSoundOn true\nexpect state canVibrate true");
    Setting* fresh = FindController<Setting>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->muteSpriteOn->activeSelf());
    EXPECT_TRUE(fresh->soundEff->activeSelf());
    EXPECT_TRUE(fresh->canVibrateSpriteOn->activeSelf());
    EXPECT_TRUE(fresh->musicBG->activeSelf());
}

// ---- the rate prompt --------------------------------------------------------------------------
class RatePrompt : public test::EngineTest {
  protected:
    void Open(const std::string& date = "2026-06-15") {
        test::BootOptions o;
        o.scene = "PlayOk";
        o.date = date;
        Boot(o);
        Frames(1);
        popup = engine().FindController<RatePopup>(true);
        ASSERT_NE(popup, nullptr);
    }
    bool Shown() { return popup->node()->activeSelf(); }
    RatePopup* popup = nullptr;
};

TEST_F(RatePrompt, OncePerCalendarDayUntilRated) {
    struct Step {
        const char* date;
        const char* rated;  // "Rated" before the check, "" absent
        const char* lastDay;
        bool canShow;
    };
    const Step steps[] = {
        {"2026-06-15", "", "", true},               // fresh install
        {"2026-06-15", "", "20260615", false},      // shown today
        {"2026-06-16", "", "20260615", true},       // the next day
        {"2027-06-15", "", "20260615", true},       // same month and day a year later
        {"2026-06-16", "pref Rated 1", "", false},  // rated: never again
        {"2026-07-01", "pref Rated 1", "20260615", false},
    };
    Open();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.date) + " " + s.rated + " " + s.lastDay);
        engine().prefs().DeleteAll();
        Play(std::string("date ") + s.date);
        if (*s.rated) Play(s.rated);
        if (*s.lastDay) Play(std::string("pref ShowRatePopupDay \"") + s.lastDay + "\"");
        EXPECT_EQ(popup->CanShow(), s.canShow);
    }
}

TEST_F(RatePrompt, ShowMarksTheDaySoNoDoesNotAskAgainUntilTomorrow) {
    Open("2026-12-31");
    ASSERT_TRUE(popup->CanShow());
    popup->Show();
    EXPECT_TRUE(Shown());
    Play("expect pref ShowRatePopupDay \"20261231\"");
    EXPECT_FALSE(popup->CanShow());
    Tap("RatePopup/Card/NoBtn");
    EXPECT_FALSE(Shown());
    Play("expect pref Rated none\nexpect sound buttonClick");
    EXPECT_EQ(LastUrl(), "");
    Play("date 2027-01-01");
    EXPECT_TRUE(popup->CanShow());
}

TEST_F(RatePrompt, RateButtonOpensTheStoreAndEndsTheOffers) {
    Open();
    popup->Show();
    Tap("RatePopup/Card/RateBtn");
    EXPECT_FALSE(Shown());
    Play("expect pref Rated 1\nexpect url \"market://details?id=" AHA_PACKAGE_ID "\"");
    EXPECT_TRUE(LogHas("gg: url = market://details?id=" AHA_PACKAGE_ID));
    Play("date 2030-01-01");
    EXPECT_FALSE(popup->CanShow());
    Restart();
    EXPECT_FALSE(engine().FindController<RatePopup>(true)->CanShow()) << "Rated was not kept";
}

TEST(RatePopupLinks, BothRateButtonsOpenOneStorePageOfAValidPackage) {
    // The settings screen's rate button and the rate prompt build their links apart.
    EXPECT_EQ(RatePopup::RateURL(), Setting::StoreURL());
    const std::string prefix = "market://details?id=";
    const std::string url = RatePopup::RateURL();
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    // The build's package identifier must be one the store accepts: two or more dotted parts
    // of letters, digits and underscores, each starting with a letter.
    EXPECT_TRUE(std::regex_match(url.substr(prefix.size()),
                                 std::regex("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+")))
        << url;
    // This build ships on the Android store only: the iOS identifier has no say.
    EXPECT_EQ(RatePopup::GetURL("123456", "com.x.y"), RatePopup::GetURLAndroid("com.x.y"));
}

// The win screen offers the prompt after leaving levels 2, 5, 8, ...: it counts by the level
// that the previous next-level step removed.
class WinOffersThePrompt : public RatePrompt {
  protected:
    void Install(int n) {
        auto file = std::filesystem::path(dataDir()) / ("rate_level_" + std::to_string(n) + ".json");
        std::ofstream(file) << R"({"format":1,"root":{"name":"Level_)" << n
                            << R"(","controllers":[{"class":"Level"}]}})";
        DataGane::_dataSta->LevelList[n] = engine().content().GetTemplate(file.string());
    }
    // Wins the level in play and reports whether the prompt opened over the win screen.
    bool WinShowsPrompt() {
        Storage::SetWood(0);  // no boat between the levels: the next one starts at once
        FindController<RootGameobject>()->PlayWinEff(nullptr);
        GameManager::Win();
        Seconds(2.1f);
        EXPECT_TRUE(IsActive("WinScr"));
        bool before = Shown();
        Seconds(0.8f);
        EXPECT_FALSE(before) << "the prompt opened before its 0.7 s";
        bool shown = Shown();
        if (shown) popup->OnNoButtonClick();
        FindController<Win>()->NextLevelBtn(0);
        Seconds(1.0f);
        return shown;
    }
};

TEST_F(WinOffersThePrompt, AfterEveryThirdLevelAtMostOnceADay) {
    Open();
    ASSERT_NE(DataGane::_dataSta, nullptr);
    for (int n = 1; n <= 9; ++n) Install(n);
    Play("start 1\nframes 2");
    std::vector<int> shownAt;
    for (int n = 1; n <= 8; ++n) {
        if (n == 6) Play("date 2026-06-16");  // a new day before level 6 (level 5 was left)
        if (WinShowsPrompt()) shownAt.push_back(n);
    }
    // levels 3 and 6, after leaving 2 and 5; level 6 only because the day changed after level 3
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6}));
}

// A player who presses Next before the prompt's 0.7 s has left the win screen: the prompt does
// not open over the next level, and the day is not spent, so the next turn offers it.
TEST_F(WinOffersThePrompt, NextBeforeThePromptLeavesItForTheNextTurn) {
    Open();
    for (int n = 1; n <= 7; ++n) Install(n);
    Play("start 1\nframes 2");
    for (int n = 1; n <= 2; ++n) EXPECT_FALSE(WinShowsPrompt()) << n;
    Storage::SetWood(0);
    FindController<RootGameobject>()->PlayWinEff(nullptr);
    GameManager::Win();
    Seconds(2.4f);  // level 3's win screen has been up 0.3 s
    ASSERT_TRUE(IsActive("WinScr"));
    FindController<Win>()->NextLevelBtn(0);
    Seconds(1.5f);
    EXPECT_EQ(GameManager::currentLevel, 4);
    EXPECT_FALSE(Shown()) << "the prompt opened over level 4";
    Play("expect pref ShowRatePopupDay none");
    for (int n = 4; n <= 5; ++n) EXPECT_FALSE(WinShowsPrompt()) << n;
    EXPECT_TRUE(WinShowsPrompt()) << "level 6's win screen offers the prompt the day still has";
}

TEST_F(WinOffersThePrompt, SameDayTurnIsSkipped) {
    Open();
    for (int n = 1; n <= 7; ++n) Install(n);
    Play("start 1\nframes 2");
    std::vector<int> shownAt;
    for (int n = 1; n <= 6; ++n)
        if (WinShowsPrompt()) shownAt.push_back(n);
    EXPECT_EQ(shownAt, (std::vector<int>{3}));
}

}  // namespace
}  // namespace aha
