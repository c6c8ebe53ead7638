#include "platform/app/app.h"

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/app/desktop_input.h"
#include "platform/app/frame_times.h"
#include "platform/app/monkey.h"
#include "platform/app/playscript.h"
#include "platform/app/render.h"
#include "platform/app/sample_controllers.h"
#include "platform/content/view_keys.h"
#include "platform/engine.h"
#include "platform/web/web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace aha {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Taken while static objects are built, before main: the start-up bench measures from here.
const SteadyClock::time_point kProcessStart = SteadyClock::now();

double MsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

constexpr const char* kUsage =
    "usage: aha [--headless] [--script FILE] [--fresh] [--data-dir DIR] [--date YYYY-MM-DD] [--seed N]\n"
    "           [--ads fill|nofill|slow] [--realtime] [--screenshots DIR] [--check-content]\n"
    "           [--dump-defaults FILE] [--content DIR] [--scene NAME] [--frames N] [--bench-startup] [--fps] "
    "[--ad-panel]\n"
    "           [--frame-times FILE [--frame-hashes]] [--store-trace FILE] [--monkey MINUTES [--level N] "
    "[--monkey-script "
    "FILE]]\n"
    "       aha --script-help    the play script's commands and checks, with their usage\n";

struct Options {
    bool headless = false, fresh = false, realtime = false, checkContent = false, benchStartup = false,
         fps = false, adPanel = false, frameHashes = false;
    std::string script, dataDir, date, screenshots, content, scene, frameTimes, storeTrace, dumpDefaults;
    uint32_t seed = 1;
    AdsFill ads = AdsFill::Fill;
    long frames = -1;    // headless without a script: stop after this many frames
    double monkey = -1;  // --monkey MINUTES
    int level = 0;       // --level N: the level the monkey starts in
    std::string monkeyScript;
};

// Returns 0 when parsed, else the exit code (the message is printed).
int ParseOptions(int argc, char** argv, Options& o) {
    auto fail = [](const std::string& what) {
        std::fprintf(stderr, "aha: %s\n%s", what.c_str(), kUsage);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fresh") {
            o.fresh = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--bench-startup") {
            o.benchStartup = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--ad-panel") {
            o.adPanel = true;
        } else if (a == "--frame-hashes") {
            o.frameHashes = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return -1;
        } else if (a == "--script-help") {
            std::printf("%s", PlayScriptHelp().c_str());
            return -1;
        } else if (a == "--script" || a == "--data-dir" || a == "--date" || a == "--screenshots" ||
                   a == "--content" || a == "--scene" || a == "--seed" || a == "--ads" || a == "--frames" ||
                   a == "--frame-times" || a == "--store-trace" || a == "--monkey" || a == "--level" ||
                   a == "--monkey-script" || a == "--dump-defaults") {
            if (!value(v) || v.empty()) return fail(a + " needs a value");
            if (a == "--script") o.script = v;
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--screenshots") o.screenshots = v;
            if (a == "--content") o.content = v;
            if (a == "--scene") o.scene = v;
            if (a == "--store-trace") o.storeTrace = v;
            if (a == "--frame-times") o.frameTimes = v;
            if (a == "--date") {
                int y, m, d;
                if (!Clock::ParseDate(v, y, m, d)) return fail("--date wants YYYY-MM-DD, not " + v);
                o.date = v;
            }
            if (a == "--seed") {
                int s;
                if (!ParseInt(v, s) || s < 0) return fail("--seed wants a whole number, not " + v);
                o.seed = static_cast<uint32_t>(s);
            }
            if (a == "--ads" && !ParseAdsFill(v, o.ads))
                return fail("--ads wants fill, nofill or slow, not " + v);
            if (a == "--monkey") {
                float m;
                if (!ParseFloat(v, m) || m <= 0 || m > 1e6f)
                    return fail("--monkey wants minutes above 0, not " + v);
                o.monkey = m;
            }
            if (a == "--level") {
                int n;
                if (!ParseInt(v, n) || n < 1) return fail("--level wants a level number, not " + v);
                o.level = n;
            }
            if (a == "--monkey-script") o.monkeyScript = v;
            if (a == "--dump-defaults") o.dumpDefaults = v;
            if (a == "--frames") {
                int n;
                if (!ParseInt(v, n) || n < 0) return fail("--frames wants a whole number, not " + v);
                o.frames = n;
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    if (o.fresh && !o.dataDir.empty()) return fail("--fresh and --data-dir cannot be used together");
    // Headless with nothing to play would run for ever in silence.
    if (o.headless && o.script.empty() && o.frames < 0 && !o.benchStartup && !o.checkContent && o.monkey <= 0)
        return fail(
            "--headless needs a play script to run (--script FILE), a number of frames (--frames N) or "
            "--monkey MINUTES");
    // A window draws on its own; timing its frames would draw every frame twice.
    if (!o.frameTimes.empty() && !o.headless) return fail("--frame-times needs --headless");
    if (o.frameHashes && o.frameTimes.empty()) return fail("--frame-hashes needs --frame-times FILE");
    return 0;
}

// A fresh progress store lives in a temporary folder that goes away with the run.
struct TempDir {
    std::string path;
    ~TempDir() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool MakeTempDir(TempDir& t) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "aha-fresh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    t.path = pattern;
    return true;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int CheckContent(const std::string& dir, const AppConfig& config) {
    Content content(dir);
    std::vector<ContentError> warnings;
    std::vector<ContentError> errors = content.CheckAll(&warnings);
    for (auto& e : EmojiFontFaults(dir)) errors.push_back(e);
    for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
    for (auto& w : warnings) std::printf("warning: %s\n", w.ToString().c_str());
    if (!warnings.empty()) std::printf("content: %zu warnings\n", warnings.size());
    if (config.contentNotes && fs::is_directory(dir))
        for (auto& line : config.contentNotes(content)) std::printf("content: %s\n", line.c_str());
    if (!errors.empty()) {
        std::printf("content: %zu faults\n", errors.size());
        return 1;
    }
    size_t files = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") ++files;
    if (ec || !fs::is_directory(dir)) {
        std::printf("content: cannot read the folder %s\n", dir.c_str());
        return 1;
    }
    std::printf("content: %zu files, no faults\n", files);
    return 0;
}

// A node a player could touch right now: the first scene is ready for input once one exists.
bool AcceptsInput(Engine& e) {
    bool found = false;
    e.WalkAll([&](Node* n) {
        if (found || n->destroyed() || !n->activeInHierarchy()) return;
        if ((n->button && n->button->interactable) || n->pointerEvents || n->inputField) found = true;
    });
    return found;
}

// One run of the game: the engine with its options, relaunched by a script's `restart`.
class Session {
  public:
    Session(const AppConfig& cfg, const Options& o, EngineOptions eo, std::string firstScene,
            FrameTimes* frameTimes)
        : cfg_(cfg),
          opts_(o),
          eo_(std::move(eo)),
          firstScene_(std::move(firstScene)),
          frameTimes_(frameTimes) {}
    ~Session() { Close(); }

    bool InitRenderer() {
        if (!renderer_.Init(opts_.headless)) {
            std::fprintf(stderr, "aha: could not open the %s\n",
                         opts_.headless ? "software renderer" : "window");
            return false;
        }
        rendererUp_ = true;
        // The game's frames make the pictures they are about to need on a worker.
        renderer_.SetLookAhead(true);
        return true;
    }

    bool Launch(const DateTime* clock, const AdsFill* fill, std::string& error) {
        engine_ = std::make_unique<Engine>(eo_);
        ++launches;
        Engine& e = *engine_;
        if (!opts_.script.empty() && opts_.headless) e.log().SetQuietInfo(true);
        if (clock) {
            e.clock().Set(*clock);
        } else if (opts_.headless) {
            // A headless run starts at noon of its day (the machine's, or --date's): a script's
            // minutes of play then never cross midnight because of when it happened to be run.
            DateTime noon = e.clock().Now();
            noon.hour = 12;
            noon.minute = noon.second = 0;
            e.clock().Set(noon);
        }
        if (fill) e.ads().SetFill(*fill);
        e.audio().Init(opts_.headless, e.content().dir() + "/sounds");
        e.SetRenderer(rendererUp_ ? &renderer_ : nullptr);
        if (frameTimes_ && rendererUp_) frameTimes_->Attach(e, renderer_);
        if (!e.LoadSceneNow(firstScene_)) {
            error = "no scene named " + firstScene_ + " in " + e.content().dir();
            return false;
        }
        return true;
    }

    // As a player closes the app: focus and pause callbacks, the store saved, then gone.
    void Close() {
        if (!engine_) return;
        engine_->SetFocus(false);
        engine_->SetPaused(true);
        engine_->Quit();
        engine_->audio().Shutdown();
        engine_.reset();
    }

    bool Restart(std::string& error) {
        DateTime now = engine_->clock().Now();
        AdsFill fill = engine_->ads().fill();
        Close();
        if (cfg_.resetStatics) cfg_.resetStatics();
        return Launch(&now, &fill, error);
    }

    Engine& engine() { return *engine_; }
    Renderer& renderer() { return renderer_; }
    bool windowClosed = false;
    uint64_t framesPaced = 0;  // frames stepped at real time by a script, restarts' waits too
    int launches = 0;          // engines made so far: a restart makes a new one

  private:
    const AppConfig& cfg_;
    const Options& opts_;
    EngineOptions eo_;
    std::string firstScene_;
    Renderer renderer_;
    bool rendererUp_ = false;
    FrameTimes* frameTimes_;
    std::unique_ptr<Engine> engine_;
};

// Keeps a loop at 60 frames per real second.
class Pacer {
  public:
    void Wait() {
        next_ += std::chrono::microseconds(16667);
        auto now = SteadyClock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else if (now - next_ > std::chrono::milliseconds(100))
            next_ = now;  // far behind (a breakpoint, a slow machine): do not rush to catch up
    }

  private:
    SteadyClock::time_point next_ = SteadyClock::now();
};

class FpsMeter {
  public:
    void Frame() {
        ++frames_;
        double ms = MsSince(start_);
        if (ms >= 1000) {
            std::printf("fps: %.1f\n", frames_ * 1000.0 / ms);
            std::fflush(stdout);
            frames_ = 0;
            start_ = SteadyClock::now();
        }
    }

  private:
    SteadyClock::time_point start_ = SteadyClock::now();
    long frames_ = 0;
};

// The window: draws at the display's rate and steps whole fixed frames of game time.
void WindowLoop(Session& s, bool fps) {
    FpsMeter meter;
    auto last = SteadyClock::now();
    double backlog = 0;
    constexpr int kMaxStepsPerLoop = 4;  // a slow frame never snowballs into more work
    while (true) {
        Engine& e = s.engine();
        if (!s.renderer().PumpEvents(e)) break;
        auto now = SteadyClock::now();
        backlog += std::chrono::duration<double>(now - last).count();
        last = now;
        int steps = 0;
        while (backlog >= kFrameSeconds && steps < kMaxStepsPerLoop && !e.services().quitRequested()) {
            DesktopInputFrame(e);
            e.Step();
            backlog -= kFrameSeconds;
            ++steps;
        }
        if (steps == kMaxStepsPerLoop) backlog = 0;
        if (e.services().quitRequested()) break;
        if (steps == 0) {
            // Nothing new to show: without vertical sync a draw would return at once and
            // the loop would spin a core drawing the same frame again.
            SDL_Delay(1);
            continue;
        }
        s.renderer().Draw(e);
        if (fps) meter.Frame();
    }
}

#ifdef __EMSCRIPTEN__
// The page: the browser calls one frame at a time (its animation frames), so the loop's state
// lives on the heap for as long as the page does.
struct WebLoop {
    AppConfig config;
    Options options;
    std::unique_ptr<Session> session;
    SteadyClock::time_point last = SteadyClock::now();
    double backlog = 0;
    FpsMeter meter;
};

void WebFrame(void* arg) {
    auto& w = *static_cast<WebLoop*>(arg);
    Session& s = *w.session;
    Engine& e = s.engine();
    s.renderer().PumpEvents(e);
    auto now = SteadyClock::now();
    w.backlog += std::chrono::duration<double>(now - w.last).count();
    w.last = now;
    constexpr int kMaxStepsPerLoop = 4;  // a tab coming back does not replay the time it was away
    int steps = 0;
    while (w.backlog >= kFrameSeconds && steps < kMaxStepsPerLoop && !e.services().quitRequested()) {
        DesktopInputFrame(e);
        WebInputFrame(e);
        e.Step();
        w.backlog -= kFrameSeconds;
        ++steps;
    }
    if (steps == kMaxStepsPerLoop) w.backlog = 0;
    if (steps > 0) {
        s.renderer().Draw(e);
        if (w.options.fps) w.meter.Frame();
    }
}

// Never returns: the browser runs the frames from here on.
int RunWebPage(const AppConfig& config, const Options& o, const EngineOptions& eo) {
    auto* w = new WebLoop{config, o, nullptr, SteadyClock::now(), 0, FpsMeter()};
    w->session = std::make_unique<Session>(w->config, w->options, eo,
                                           o.scene.empty() ? config.firstScene : o.scene, nullptr);
    if (!w->session->InitRenderer()) return 1;
    std::string err;
    if (!w->session->Launch(nullptr, nullptr, err)) {
        std::fprintf(stderr, "aha: %s\n", err.c_str());
        return 2;
    }
    WebAttach(&w->session->engine(), &w->session->renderer(), config.readState);
    emscripten_set_main_loop_arg(WebFrame, w, 0, 1);
    return 0;
}
#endif

int HeadlessLoop(Session& s, const Options& o) {
    Pacer pacer;
    auto start = SteadyClock::now();
    long n = 0;
    while (!s.engine().services().quitRequested() && (o.frames < 0 || n < o.frames)) {
        s.engine().Step();
        ++n;
        if (o.realtime) pacer.Wait();
    }
    if (o.fps) {
        double sec = MsSince(start) / 1000;
        std::printf("fps: %ld frames in %.3f s, %.0f frames/s\n", n, sec, sec > 0 ? n / sec : 0.0);
    }
    return 0;
}

int BenchStartup(Session& s, const Options& o) {
    double firstDrawn = -1, acceptsInput = -1;
    long frame = 0;
    Pacer pacer;
    constexpr long kLimit = 60 * 60;  // a minute of game time
    for (; frame < kLimit; ++frame) {
        Engine& e = s.engine();
        if (!o.headless && !s.renderer().PumpEvents(e)) break;
        e.Step();
        s.renderer().Draw(e);
        if (firstDrawn < 0) firstDrawn = MsSince(kProcessStart);
        if (AcceptsInput(e)) {
            acceptsInput = MsSince(kProcessStart);
            break;
        }
        if (!o.headless || o.realtime) pacer.Wait();
    }
    std::printf("startup: first frame drawn after %.1f ms\n", firstDrawn);
    if (acceptsInput < 0) {
        std::printf("startup: the first scene took no input within %ld frames\n", frame);
        return 1;
    }
    std::printf("startup: first scene accepts input after %.1f ms (frame %ld)\n", acceptsInput, frame + 1);
    return 0;
}

// The game's first scene may only lead to the one scripts are written for (a splash that
// loads the main scene): step until that one is active, as a player waits for it. A scene
// chosen on the command line or in the script's header is used as it is.
bool WaitForScene(Session& s, const Options& o, const AppConfig& cfg, const std::function<void()>& step,
                  std::string& error) {
    if (cfg.waitForScene.empty() || !o.scene.empty()) return true;
    constexpr int kLimit = 60 * 30;
    for (int i = 0; i < kLimit && s.engine().sceneName() != cfg.waitForScene; ++i) {
        if (s.engine().services().quitRequested()) break;
        if (step)
            step();
        else
            s.engine().Step();
    }
    if (s.engine().sceneName() == cfg.waitForScene) return true;
    error = "the scene " + cfg.waitForScene + " did not become active within 30 s (still on " +
            s.engine().sceneName() + ")";
    return false;
}

}  // namespace

PlayHooks PlayHooksOf(const AppConfig& cfg) {
    PlayHooks hooks;
    hooks.startLevel = cfg.startLevel;
    hooks.readState = cfg.readState;
    hooks.soundClipForField = cfg.soundClipForField;
    hooks.levelContainer = cfg.levelContainer;
    return hooks;
}

namespace {

// What a play script needs from this run: the game's hooks, the frame budget or real-time
// pacing, and a restart that waits for the game's scene again.
PlayHooks ScriptHooks(Session& s, const Options& o, const AppConfig& cfg) {
    PlayHooks hooks = PlayHooksOf(cfg);
    hooks.screenshotDir = o.screenshots;
    auto pacer = std::make_shared<Pacer>();
    if (o.frames >= 0) {
        // A budget of frames: past it the game quits, and the script stops at its next frame.
        auto spent = std::make_shared<long>(0);
        hooks.stepFrame = [&s, spent, limit = o.frames] {
            if (++*spent > limit) return s.engine().Quit();
            s.engine().Step();
        };
    } else if (!o.headless || o.realtime) {
        bool window = !o.headless;
        hooks.stepFrame = [&s, pacer, window] {
            Engine& e = s.engine();
            if (window && !s.windowClosed && !s.renderer().PumpEvents(e)) {
                s.windowClosed = true;
                e.Quit();  // the watcher closed the window: the script stops at its next frame
            }
            e.Step();
            if (window) s.renderer().Draw(e);
            ++s.framesPaced;
            pacer->Wait();
        };
    }
    hooks.restart = [&s, &o, &cfg, step = hooks.stepFrame](std::string& err) {
        return s.Restart(err) && WaitForScene(s, o, cfg, step, err);
    };
    return hooks;
}

int RunScript(Session& s, const Options& o, const std::string& text, const AppConfig& cfg) {
    PlayHooks hooks = ScriptHooks(s, o, cfg);
    std::string waitError;
    if (!WaitForScene(s, o, cfg, hooks.stepFrame, waitError)) {
        std::fprintf(stderr, "%s: %s\n", o.script.c_str(), waitError.c_str());
        return 2;
    }
    PlayScript script(hooks);
    auto start = SteadyClock::now();
    uint64_t paced0 = s.framesPaced;
    PlayResult r = script.Run(text, o.script);
    if (r.code != 0) {
        std::fprintf(stderr, "%s\n", r.message.c_str());
        return r.code;
    }
    if (s.windowClosed) {
        std::fprintf(stderr, "%s: the window was closed before the script ended\n", o.script.c_str());
        return 2;
    }
    if (o.fps) {
        double sec = MsSince(start) / 1000;
        std::printf("fps: %llu frames in %.3f s\n", static_cast<unsigned long long>(script.framesRun()), sec);
        // At real time (a window, --realtime) every frame stepped counts, a restart's wait for
        // the game's scene too: wall time over their game time says whether the run kept up.
        if (uint64_t paced = s.framesPaced - paced0; paced > 0)
            std::printf("real time: %llu frames stepped, %.3f s of game time in %.3f s: %.3fx\n",
                        static_cast<unsigned long long>(paced), paced / 60.0, sec, sec / (paced / 60.0));
    }
    return 0;
}

// The monkey: random input through the play-script interpreter, with the invariants checked
// after every frame (the game's own, and no error line in the log but the ones it means).
int RunMonkeyMode(Session& s, const Options& o, const AppConfig& cfg) {
    PlayHooks hooks = ScriptHooks(s, o, cfg);
    std::string waitError;
    if (!WaitForScene(s, o, cfg, hooks.stepFrame, waitError)) {
        std::fprintf(stderr, "monkey: %s\n", waitError.c_str());
        return 2;
    }
    auto game = cfg.monkeyInvariants ? cfg.monkeyInvariants() : std::function<std::string(Engine&)>();
    struct Watch {
        uint64_t frames = 0, faultFrame = 0;
        std::string fault;
        int launch = 0;
        size_t errorsSeen = 0;
    };
    auto w = std::make_shared<Watch>();
    auto check = [&s, &cfg, game, w]() -> std::string {
        Engine& e = s.engine();
        if (w->launch != s.launches) w->launch = s.launches, w->errorsSeen = 0;
        const auto& errors = e.log().errorLines();
        for (; w->errorsSeen < errors.size(); ++w->errorsSeen)
            if (!cfg.knownErrorLine || !cfg.knownErrorLine(errors[w->errorsSeen]))
                return "an error line in the log: " + errors[w->errorsSeen];
        return game ? game(e) : "";
    };
    auto inner = hooks.stepFrame;
    hooks.stepFrame = [&s, inner, check, w] {
        if (inner)
            inner();
        else
            s.engine().Step();
        ++w->frames;
        if (w->fault.empty() && !(w->fault = check()).empty()) w->faultFrame = w->frames;
    };
    PlayScript script(hooks);
    MonkeyOptions mo;
    mo.minutes = o.monkey;
    mo.seed = o.seed;
    mo.level = o.level;
    mo.date = o.date.empty() ? s.engine().clock().Now().Format("yyyy-MM-dd") : o.date;
    mo.failScript =
        o.monkeyScript.empty() ? "monkey-seed" + std::to_string(o.seed) + ".play" : o.monkeyScript;
    MonkeyHooks mh;
    mh.engine = [&s]() -> Engine& { return s.engine(); };
    int lineNo = 0;
    mh.run = [&script, &lineNo](const std::string& line) {
        PlayResult r = script.RunLine(line, "monkey", ++lineNo);
        if (r.code == 2 && !Engine::Get().services().quitRequested())
            std::fprintf(stderr, "%s\n", r.message.c_str());
        return r.code;
    };
    mh.fault = [w] { return w->fault; };
    mh.frame = [w] { return w->frames; };
    mh.faultFrame = [w] { return w->faultFrame; };
    return RunMonkey(mo, mh);
}

}  // namespace

int RunApp(int argc, char** argv, const AppConfig& config) {
    Options o;
    if (int rc = ParseOptions(argc, argv, o)) return rc < 0 ? 0 : rc;

    static bool registered = false;
    if (!registered) {
        RegisterSampleTypes();
        if (config.registerTypes) config.registerTypes();
        registered = true;
    }
    if (!o.dumpDefaults.empty()) {
        std::ofstream out(o.dumpDefaults, std::ios::binary);
        out << DumpDefaults();
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write the defaults\n", o.dumpDefaults.c_str());
            return 1;
        }
        return 0;
    }

    std::string scriptText;
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read the script\n", o.script.c_str());
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        scriptText = ss.str();
        ScriptHeader h = ReadScriptHeader(scriptText);
        if (o.content.empty()) o.content = h.content;
        if (o.scene.empty()) o.scene = h.scene;
    }

    std::string contentDir = o.content.empty() ? std::string(AHA_SOURCE_DIR) + "/content" : o.content;
    if (o.checkContent) return CheckContent(contentDir, config);
    if (!fs::is_directory(contentDir)) {
        std::fprintf(stderr, "aha: no content folder at %s\n", contentDir.c_str());
        return 2;
    }

    if (!o.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "aha: no display found; play headless with --headless (add --script FILE to drive it), "
                     "or run under a virtual display: xvfb-run aha\n");
        return 1;
    }

    TempDir fresh;
    EngineOptions eo;
    eo.headless = o.headless;
    eo.contentDir = contentDir;
    eo.seed = o.seed;
    eo.date = o.date;
    eo.ads = o.ads;
    eo.showFps = o.fps;
    eo.showAdPanel = o.adPanel;
    eo.storeTrace = o.storeTrace;
    if (o.fresh) {
        if (!MakeTempDir(fresh)) {
            std::fprintf(stderr, "aha: cannot make a temporary folder for --fresh\n");
            return 2;
        }
        eo.dataDir = fresh.path;
    } else if (!o.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.dataDir, ec);
        if (ec || !fs::is_directory(o.dataDir)) {
            std::fprintf(stderr, "aha: cannot use %s as the data folder: %s\n", o.dataDir.c_str(),
                         ec ? ec.message().c_str() : "not a folder");
            return 2;
        }
        eo.dataDir = o.dataDir;
    }
    if (!o.screenshots.empty()) {
        std::error_code ec;
        fs::create_directories(o.screenshots, ec);
    }

#ifdef __EMSCRIPTEN__
    if (!o.headless && o.script.empty() && !o.benchStartup) {
        // The page's progress store: the folder the page keeps in the browser's storage.
        if (eo.dataDir.empty()) eo.dataDir = kWebDataDir;
        return RunWebPage(config, o, eo);
    }
#endif
    int rc = 0;
    {
        std::unique_ptr<FrameTimes> times;
        if (!o.frameTimes.empty()) times = std::make_unique<FrameTimes>(config.screenOf, o.frameHashes);
        Session s(config, o, eo, o.scene.empty() ? config.firstScene : o.scene, times.get());
        if (!s.InitRenderer()) return 1;
        std::string err;
        if (!s.Launch(nullptr, nullptr, err)) {
            std::fprintf(stderr, "aha: %s\n", err.c_str());
            return 2;
        }
        if (o.benchStartup)
            rc = BenchStartup(s, o);
        else if (o.monkey > 0)
            rc = RunMonkeyMode(s, o, config);
        else if (!o.script.empty())
            rc = RunScript(s, o, scriptText, config);
        else if (o.headless)
            rc = HeadlessLoop(s, o);
        else
            WindowLoop(s, o.fps);
        s.Close();
        s.renderer().Shutdown();
        if (times && !times->Write(o.frameTimes)) {
            std::fprintf(stderr, "aha: cannot write the frame times to %s\n", o.frameTimes.c_str());
            if (rc == 0) rc = 2;
        }
    }
    return rc;
}

}  // namespace aha
