#include "game_config.h"

#include <climits>
#include <memory>

#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/pause.h"
#include "core/root_gameobject.h"
#include "platform/app/playscript.h"
#include "platform/engine.h"
#include "progression/daily.h"
#include "register_game_types.h"
#include "screens/home_screen.h"
#include "screens/level_btn.h"
#include "settings/setting.h"

namespace aha {
namespace {

bool StartLevel(Engine& engine, int n) {
    Node* screen = engine.FindContains("SelectLevelScr", true);
    if (!screen) return false;
    // A waiting daily bonus opens itself a second after the main scene starts; a player closes
    // it before going to the grid, and so does this.
    if (auto* daily = engine.FindController<Daily>(true)) {
        while (daily->canGetDaily && engine.unscaledTime() - engine.sceneStartTime() < 1.5) engine.Step();
        // Open, or still sliding in from below the screen.
        if (Node* d = daily->node(); d->activeInHierarchy() && d->anchoredPosition().y > -1500) {
            daily->Back();
            engine.StepFrames(30);
        }
    }
    // A level being played is left through the pause screen's level-grid button, as a player
    // would: the grid's buttons are switched off while a level covers them.
    if (auto* root = engine.FindController<RootGameobject>();
        root && root->pause && LiveLevel(root->node())) {
        root->pause->Level();
        engine.StepFrames(45);
    }
    // Bring the grid up from the home screen first, as a player would.
    if (screen->anchoredPosition().x != 0 || !screen->activeInHierarchy()) {
        if (auto* home = engine.FindController<HomeScreen>()) home->PlayBtn();
        engine.StepFrames(30);
    }
    LevelBtn* found = nullptr;
    screen->Walk([&](Node* node) {
        if (found || !node->activeInHierarchy()) return;
        if (auto* b = node->Get<LevelBtn>())
            if (DigitsOf(node->name) == n) found = b;
    });
    if (!found) return false;
    found->StartGame();
    return true;
}

std::string ClipForField(const std::string& field) {
    if (Engine::HasCurrent())
        if (auto* audio = Engine::Get().FindController<AudioManager>(true)) return audio->ClipOfField(field);
    return field;
}

// The levels the catalogue has no template for yet, as "11-40".
std::vector<std::string> ContentNotes(Content& content) {
    auto* data = dynamic_cast<Data*>(content.GetAsset("data/levels.json"));
    if (!data) return {"the level catalogue data/levels.json is missing"};
    std::string missing;
    int runStart = 0;
    for (int n = 1; n <= 41; ++n) {
        bool has = n <= 40 && n < static_cast<int>(data->LevelList.size()) && data->LevelList[n];
        if (!has && n <= 40 && !runStart) runStart = n;
        if ((has || n == 41) && runStart) {
            if (!missing.empty()) missing += ", ";
            missing += runStart == n - 1 ? std::to_string(runStart)
                                         : std::to_string(runStart) + "-" + std::to_string(n - 1);
            runStart = 0;
        }
    }
    if (missing.empty()) return {"all 40 levels have a template"};
    return {"levels without a template yet (refused with a message when started): " + missing};
}

// What the player sees, for the frame-time run: the topmost of the transition, the popups,
// the screens that slide over the picture, then the level, the grid or the home screen.
// Level templates stand under "Level" below the level grid "SelectLevelScr" (a destroyed
// scene's grid, still there until the end of its frame, does not count).
Node* LevelContainer(Engine& engine) {
    std::vector<Node*> stack(engine.roots().rbegin(), engine.roots().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->destroyed()) continue;
        if (n->name == "SelectLevelScr") return n->FindDeep("Level");
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::string ScreenOf(Engine& engine) {
    if (engine.sceneName() != "PlayOk" || engine.roots().empty()) return engine.sceneName();
    Node* root = engine.roots().front();
    const Camera& cam = engine.camera();
    auto shown = [&](const char* name) -> Node* {
        for (int i = 0; i < root->childCount(); ++i) {
            Node* n = root->child(i);
            if (n->name != name) continue;
            if (!n->activeInHierarchy()) return nullptr;
            // A sliding screen counts from the moment it enters the camera's view.
            Rect r = n->WorldRect();
            float halfW = cam.worldWidth() / 2, halfH = cam.worldHeight() / 2;
            bool overlaps = r.x < cam.position.x + halfW && r.x + r.w > cam.position.x - halfW &&
                            r.y < cam.position.y + halfH && r.y + r.h > cam.position.y - halfH;
            return overlaps ? n : nullptr;
        }
        return nullptr;
    };
    static const std::pair<const char*, const char*> kOnTop[] = {
        {"TransMask", "transition"},        {"QuitPopup", "quit popup"}, {"RatePopup", "rate popup"},
        {"NoLevelPopup", "no-level popup"}, {"WinScr", "win popup"},     {"PauseScr", "pause"},
        {"SkipScr!Skip", "skip"},           {"BoatScr", "boat"},         {"DailyScr", "daily"},
        {"SettingScr", "settings"},
    };
    for (auto& [node, screen] : kOnTop)
        if (shown(node)) return screen;
    if (Node* select = shown("SelectLevelScr")) {
        for (int i = 0; i < select->childCount(); ++i) {
            Node* container = select->child(i);
            if (container->name != "Level") continue;
            for (int k = 0; k < container->childCount(); ++k) {
                Node* level = container->child(k);
                if (level->activeInHierarchy() && !level->destroyed())
                    return "level " + std::to_string(DigitsOf(level->name));
            }
        }
        return "level grid";
    }
    return "home";
}

// Error lines the game writes on purpose: the splash's name and its load progress, the scene
// name a reload writes, level 38's note of a ghost dragged rather than tapped, a level that is
// not built yet.
bool KnownErrorLine(const std::string& line) {
    if (line == "SPLASH" || line == "PlayOk" || line == "PlayOK" || line == "Splash") return true;
    if (line == "CANNOT CLICK") return true;
    if (!line.empty() && line.find_first_not_of("0123456789.e-+") == std::string::npos) return true;
    return WildcardMatch("level * is not available yet", line);
}

// What random play must never do to the game: ideas below zero, the highest level going down,
// two levels at once in the level container, a level left under the menus.
std::function<std::string(Engine&)> MonkeyInvariants() {
    auto highest = std::make_shared<int>(INT_MIN);
    auto underMenu = std::make_shared<int>(0);  // frames with a level in the menu phase
    return [highest, underMenu](Engine& e) -> std::string {
        Prefs& p = e.prefs();
        if (p.HasKey(Constants::Idea) && p.GetInt(Constants::Idea, 0) < 0)
            return "ideas below 0: " + std::to_string(p.GetInt(Constants::Idea, 0));
        int level = p.GetInt(Constants::Level, 0);
        if (level < *highest)
            return "the highest level went down from " + std::to_string(*highest) + " to " +
                   std::to_string(level);
        *highest = level;
        auto* root = e.FindController<RootGameobject>(true);
        if (!root || !root->level) return "";
        int levels = LevelsIn(root->level.get());
        std::string names;
        for (Node* c : root->level->children())
            if (!c->destroyed() && c->name.find("Level") != std::string::npos)
                names += (names.empty() ? "" : ", ") + c->name;
        if (levels > 1) return std::to_string(levels) + " levels in the level container: " + names;
        // Leaving for the grid sets the menu phase at once and removes the level as the slide
        // begins (0.2 s): a level still there a second later is left under the menus.
        *underMenu = levels == 1 && GameManager::GamePhase == "Menu_Phase" ? *underMenu + 1 : 0;
        if (*underMenu > 60)
            return "the phase has been Menu_Phase for a second with " + names + " in the level container";
        return "";
    };
}

}  // namespace

AppConfig GameConfig() {
    AppConfig c;
    c.registerTypes = RegisterGameTypes;
    c.firstScene = "Splash";
    c.waitForScene = "PlayOk";  // scripts and `start N` are written for the main scene
    c.resetStatics = ResetGameStatics;
    c.startLevel = StartLevel;
    c.readState = ReadGameStatic;
    c.soundClipForField = ClipForField;
    c.contentNotes = ContentNotes;
    c.monkeyInvariants = MonkeyInvariants;
    c.knownErrorLine = KnownErrorLine;
    c.screenOf = ScreenOf;
    c.levelContainer = LevelContainer;
    return c;
}

}  // namespace aha
