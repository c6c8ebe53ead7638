// Progress-store keys, level-object name tags and the game phase.
#pragma once

namespace aha {

struct Constants {
    // progress-store keys
    static constexpr const char* Idea = "idea";
    static constexpr const char* Level = "level";
    static constexpr const char* CurrentLevel = "currentLevel";
    static constexpr const char* Wood = "wood";
    static constexpr const char* WoodPhase = "WoodPhase";
    static constexpr const char* BoardPiece = "BoardPiece";
    static constexpr const char* ComingSoon = "CommingSoon";  // the stored key is spelt this way
    static constexpr const char* Today = "today";
    static constexpr const char* Current = "currentDayGetBonus";
    // level-object name tags, matched as substrings of node names
    static constexpr const char* Drag = "@DRAG";
    static constexpr const char* DropWinPos = "@DropWinPos";
    static constexpr const char* DragMeToWin = "DragMeToWin";
    static constexpr const char* TapMeToWin = "TapMeToWin";
    static constexpr const char* TapToCollect = "@TAPTOCOLLECT";
    static constexpr const char* TapToTrigger = "TapToTrigger";
    static constexpr const char* CollideMeToWin = "CollideMeToWin";
    static constexpr const char* DropTrigger = "@DROPTRIGGER";
    static constexpr const char* Hold = "@HOLD";
    // not one of the shared tags, but the drop target of several later levels (29 to 36)
    static constexpr const char* Drop = "@DROP";

    enum class GamePhase { Play_Phase = 0, Menu_Phase = 1 };
    static const char* Name(GamePhase p) { return p == GamePhase::Play_Phase ? "Play_Phase" : "Menu_Phase"; }
};

}  // namespace aha
