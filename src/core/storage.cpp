#include "core/storage.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/constants.h"
#include "platform/engine.h"
#include "screens/home_screen.h"

namespace aha {
namespace {
Prefs& P() {
    return Engine::Get().prefs();
}

// Counts only ever grow by small steps, but a store edited by hand (or an idea gift on top of
// an enormous count) must not wrap around to a negative number.
int Plus(int a, int b) {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// A count the game cannot have made (negative ideas, level 500) reads as the nearest sound one;
// said once in the log, until the stored value changes.
int ReadCount(const char* key, int def, int lo, int hi) {
    static std::map<std::string, int> told;
    int v = P().GetInt(key, def);
    int sound = std::clamp(v, lo, hi);
    if (sound != v) {
        auto it = told.find(key);
        if (it == told.end() || it->second != v)
            LogWarning(std::string("storage: \"") + key + "\" holds " + std::to_string(v) + "; read as " +
                       std::to_string(sound));
        told[key] = v;
    }
    return sound;
}
constexpr int kTopLevel = 41;  // level 40 finished
}  // namespace

void Storage::Awake() {
    if (GetMaxLevel() == 0) SetMaxLevel(1);
}

int Storage::GetIdea() {
    return ReadCount(Constants::Idea, 2, 0, INT_MAX);
}

void Storage::AddIdea(int value) {
    P().SetInt(Constants::Idea, Plus(GetIdea(), value));
    P().Save();
    HomeScreen::RefreshIdea();
}

void Storage::Remove1Idea() {
    P().SetInt(Constants::Idea, GetIdea() - 1);
    P().Save();
}

int Storage::GetMaxLevel() {
    return ReadCount(Constants::Level, 0, 0, kTopLevel);
}
void Storage::SetMaxLevel(int number) {
    P().SetInt(Constants::Level, number);
}

int Storage::GetCurrentLevel() {
    if (ReadCount(Constants::CurrentLevel, 0, 0, kTopLevel) == 0) SetCurrentLevel(1);
    return ReadCount(Constants::CurrentLevel, 0, 0, kTopLevel);
}
void Storage::SetCurrentLevel(int number) {
    P().SetInt(Constants::CurrentLevel, number);
}

int Storage::GetWood() {
    return ReadCount(Constants::Wood, 0, 0, INT_MAX);
}
void Storage::SetMoreWood1() {
    P().SetInt(Constants::Wood, Plus(GetWood(), 1));
}
void Storage::SetWood(int value) {
    P().SetInt(Constants::Wood, value);
}

int Storage::GetWoodPhase() {
    return ReadCount(Constants::WoodPhase, 0, 0, INT_MAX);
}
void Storage::SetWoodPhase(int value) {
    P().SetInt(Constants::WoodPhase, value);
}

int Storage::GetIsShowNewLevelComingSoon() {
    return P().GetInt(Constants::ComingSoon, 0);
}
void Storage::SetIsShowNewLevelComingSoon() {
    P().SetInt(Constants::ComingSoon, 1);
}

std::string Storage::GetDayTakeBonus() {
    return P().GetString(Constants::Today, "");
}
void Storage::SetDayTakeBonus(const std::string& a) {
    P().SetString(Constants::Today, a);
}

int Storage::GetDailyIndex() {
    return ReadCount(Constants::Current, 0, 0, 6);
}
void Storage::SetDailyIndex() {
    int v = GetDailyIndex();
    P().SetInt(Constants::Current, v >= 6 ? 0 : v + 1);
}

int Storage::GetBoardPiece() {
    return ReadCount(Constants::BoardPiece, 0, 0, INT_MAX);
}
void Storage::AddBoardPiece() {
    P().SetInt(Constants::BoardPiece, Plus(GetBoardPiece(), 1));
}

void IdeaCount::Show() {
    int ideas = Storage::GetIdea();
    if (ideas == shown_) return;
    TextView* t = node()->FindText();
    if (!t) return;
    t->text = std::to_string(ideas);
    shown_ = ideas;
}

}  // namespace aha
