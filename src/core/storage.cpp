#include "core/storage.h"

#include "core/constants.h"
#include "platform/engine.h"
#include "screens/home_screen.h"

namespace aha {
namespace {
Prefs& P() {
    return Engine::Get().prefs();
}
}  // namespace

void Storage::Awake() {
    if (GetMaxLevel() == 0) SetMaxLevel(1);
}

int Storage::GetIdea() {
    return P().GetInt(Constants::Idea, 2);
}

void Storage::AddIdea(int value) {
    P().SetInt(Constants::Idea, value + GetIdea());
    P().Save();
    HomeScreen::RefreshIdea();
}

void Storage::Remove1Idea() {
    P().SetInt(Constants::Idea, GetIdea() - 1);
    P().Save();
}

int Storage::GetMaxLevel() {
    return P().GetInt(Constants::Level, 0);
}
void Storage::SetMaxLevel(int number) {
    P().SetInt(Constants::Level, number);
}

int Storage::GetCurrentLevel() {
    if (P().GetInt(Constants::CurrentLevel, 0) == 0) SetCurrentLevel(1);
    return P().GetInt(Constants::CurrentLevel, 0);
}
void Storage::SetCurrentLevel(int number) {
    P().SetInt(Constants::CurrentLevel, number);
}

int Storage::GetWood() {
    return P().GetInt(Constants::Wood, 0);
}
void Storage::SetMoreWood1() {
    P().SetInt(Constants::Wood, GetWood() + 1);
}
void Storage::SetWood(int value) {
    P().SetInt(Constants::Wood, value);
}

int Storage::GetWoodPhase() {
    return P().GetInt(Constants::WoodPhase, 0);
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
    return P().GetInt(Constants::Current, 0);
}
void Storage::SetDailyIndex() {
    int v = GetDailyIndex();
    P().SetInt(Constants::Current, v >= 6 ? 0 : v + 1);
}

int Storage::GetBoardPiece() {
    return P().GetInt(Constants::BoardPiece, 0);
}
void Storage::AddBoardPiece() {
    P().SetInt(Constants::BoardPiece, GetBoardPiece() + 1);
}

}  // namespace aha
