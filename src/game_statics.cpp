// The game-wide statics, each listed once. A static's launch value is the one its definition
// gives: the list is made when the game registers its types, before any game code has run.
// The reset (play-script restart, tests) and the play scripts' state reader come from it.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data.h"
#include "core/game_manager.h"
#include "core/win.h"
#include "register_game_types.h"
#include "screens/home_screen.h"
#include "settings/setting.h"

namespace aha {
namespace {

struct GameStatic {
    const char* name;
    std::function<void()> reset;
    std::function<std::string()> read;  // null: not for play scripts (nodes, assets)
};

// Reset only: working links of the game (nodes, assets, flags) that scripts do not read.
template <class T>
GameStatic Kept(const char* name, T& var) {
    return {name, [&var, launch = var] { var = launch; }, nullptr};
}

// Reset, and read by play scripts (`expect state NAME VALUE`).
template <class T>
GameStatic Static(const char* name, T& var) {
    GameStatic s = Kept(name, var);
    if constexpr (std::is_same_v<T, bool>)
        s.read = [&var] { return std::string(var ? "true" : "false"); };
    else if constexpr (std::is_same_v<T, int>)
        s.read = [&var] { return std::to_string(var); };
    else if constexpr (std::is_same_v<T, std::string>)
        s.read = [&var] { return var; };
    return s;
}

const std::vector<GameStatic>& Statics() {
    static const std::vector<GameStatic> list = {
        Static("GamePhase", GameManager::GamePhase),
        Static("isWin", GameManager::isWin),
        Static("isIdeaRemove", GameManager::isIdeaRemove),
        Static("isPopupOpen", GameManager::isPopupOpen),
        Static("currentLevel", GameManager::currentLevel),
        Static("seconsPlaying", GameManager::seconsPlaying),
        Kept("WinScrSta", GameManager::WinScrSta),
        Kept("wonLevel", GameManager::wonLevel),
        Kept("transionGoSta", Win::transionGoSta),
        Kept("nextLevelPressed", Win::nextLevelPressed),
        Kept("_IdeaSt", HomeScreen::_IdeaSt),
        Kept("_IdeaSt2", HomeScreen::_IdeaSt2),
        Static("musicOn", Setting::musicOn),
        Static("isSoundOn", Setting::isSoundOn),
        Static("canVibrate", Setting::canVibrate),
        Kept("_dataSta", DataGane::_dataSta),
        Kept("_dataStringSta", DataGane::_dataStringSta),
    };
    return list;
}

}  // namespace

void CaptureGameStatics() {
    Statics();
}

void ResetGameStatics() {
    for (auto& s : Statics()) s.reset();
}

std::optional<std::string> ReadGameStatic(const std::string& name) {
    for (auto& s : Statics())
        if (s.read && name == s.name) return s.read();
    return std::nullopt;
}

}  // namespace aha
