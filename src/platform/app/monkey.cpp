/*
 * Plays the game with random but seeded input until a frame budget is spent or something goes
 * wrong. Next makes up one move as play-script text, aimed mostly at what Touchables finds on
 * screen; Do runs it line by line through the hooks and records it. After a failure Stop reports
 * the reason and can write the recorded lines as a script that replays the run. All random choices
 * draw from one generator, so adding or removing a draw changes everything a seed does afterwards.
 */
#include "platform/app/monkey.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "platform/app/playscript.h"
#include "platform/engine.h"

namespace aha {
namespace {

// Points to a thousandth and times to a hundredth keep the replay script readable.
std::string At(Vec2 p) {
    // For example, x = 1.23456 becomes 1.235. The rounding happens before the line runs, so the
    // run and its replay use the same numbers.
    return PointTarget({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
}

std::string Seconds(float s) {
    return ExactNumber(std::round(s * 100) / 100);
}

class Monkey {
  public:
    Monkey(const MonkeyOptions& o, const MonkeyHooks& h) : o_(o), h_(h), rng_(o.seed) {}

    // Returns 0 when the budget is used up without a fault, 1 for a fault and 2 when a line could
    // not run.
    int Run() {
        uint64_t start = h_.frame();
        // 3600 frames to a minute, 60 a second: half a minute is 1800 frames. The budget is
        // checked between moves, so the last move may run past it.
        uint64_t budget = static_cast<uint64_t>(o_.minutes * 3600.0);
        if (o_.level > 0) {
            Engine& e = h_.engine();
            int stored = e.prefs().GetInt("level", 0);
            // The stored level is raised when too low and never lowered. These lines go through
            // Do, so the replay begins with them too.
            if (stored < o_.level && !Do("pref level " + std::to_string(o_.level))) return Stop(2);
            if (!Do("start " + std::to_string(o_.level))) return Stop(2);
        }
        while (h_.frame() - start < budget) {
            if (!h_.fault().empty()) return Stop(1);
            // Do returns false both for a fault and for a line that failed; a fault takes
            // precedence and gives code 1.
            if (!Do(Next())) return Stop(h_.fault().empty() ? 2 : 1);
        }
        if (!h_.fault().empty()) return Stop(1);
        std::printf(
            "monkey: %.1f simulated minutes (%llu frames), seed %u, %s: every invariant held; %zu inputs\n",
            o_.minutes, static_cast<unsigned long long>(h_.frame() - start), o_.seed, Where().c_str(),
            lines_.size());
        return 0;
    }

  private:
    std::string Where() const {
        return o_.level > 0 ? "level " + std::to_string(o_.level) : "from the home screen";
    }

    // Runs a line (a few, joined by newlines) and keeps it for the replay. A game that has quit
    // is started again, as a player opens it again.
    bool Do(const std::string& lines) {
        size_t from = 0;
        while (from <= lines.size()) {
            size_t end = lines.find('\n', from);
            if (end == std::string::npos) end = lines.size();
            std::string line = lines.substr(from, end - from);
            from = end + 1;
            if (line.empty()) continue;
            // Looked at before every line, since any line of a move may make the game quit. The
            // restart is recorded at that place, so that the replay restarts there as well.
            if (h_.engine().services().quitRequested()) {
                if (h_.run("restart") != 0) return Fail("restart");
                lines_.push_back("restart");
            }
            int code = h_.run(line);
            // Such a line is left out of the record, and the move goes on with its next line after
            // a restart.
            if (h_.engine().services().quitRequested() && code == 2) continue;  // refused: it ran no frame
            // Recorded before the checks, so the line that brought out the fault is the last one
            // in the replay.
            lines_.push_back(line);
            if (code != 0) return Fail(line);
            if (!h_.fault().empty()) return false;
        }
        return true;
    }
    bool Fail(const std::string& line) {
        error_ = "the line \"" + line + "\" could not run";
        return false;
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    // What a finger could touch now: buttons that take a press, colliders, pointer targets, on
    // the screen (a screen slid out of view is out of a finger's reach).
    std::vector<Vec2> Touchables() {
        // An object counts when its point is within half the camera's width and height of the
        // camera's position. Destroyed and inactive nodes are skipped.
        Engine& e = h_.engine();
        const Camera& c = e.camera();
        float w = c.worldWidth() / 2, hh = c.worldHeight() / 2;
        std::vector<Vec2> out;
        e.WalkAll([&](Node* n) {
            if (n->destroyed() || !n->activeInHierarchy()) return;
            if (!(n->button && n->button->interactable) && !(n->collider && n->collider->enabled) &&
                !n->pointerEvents)
                return;
            Vec2 p = NodePoint(e, n);
            if (std::abs(p.x - c.position.x) <= w && std::abs(p.y - c.position.y) <= hh) out.push_back(p);
        });
        return out;
    }
    Vec2 Anywhere() {
        const Camera& c = h_.engine().camera();
        float w = c.worldWidth() / 2, hh = c.worldHeight() / 2;
        return {c.position.x + Uniform(-w, w), c.position.y + Uniform(-hh, hh)};
    }
    // Mostly something on screen, now and then anywhere at all.
    Vec2 Spot() {
        auto t = Touchables();
        // One time in five, or when nothing can be touched, the point is random. Otherwise it lies
        // up to 0.15 world units off the target on each axis, so edges and near misses are tried
        // too.
        if (t.empty() || Chance(0.2f)) return Anywhere();
        Vec2 p = t[Pick(static_cast<int>(t.size()))];
        return {p.x + Uniform(-0.15f, 0.15f), p.y + Uniform(-0.15f, 0.15f)};
    }

    // Makes the text of one move, of one or more lines. Moves that press, pause or lose focus also
    // contain the line that ends this, so the next move starts with no finger left down.
    std::string Next() {
        static const char* const kOrientations[] = {"Portrait",      "Portrait",       "PortraitUpsideDown",
                                                    "LandscapeLeft", "LandscapeRight", "FaceDown",
                                                    "FaceUp"};
        struct Weighted {
            int weight;
            int kind;
        };
        // Pairs of weight and kind. The weights add up to 91, so a tap comes about one time in
        // three.
        static const Weighted kinds[] = {{30, 0}, {14, 1}, {8, 2}, {5, 3}, {4, 4},  {4, 5},
                                         {4, 6},  {3, 7},  {4, 8}, {2, 9}, {1, 10}, {12, 11}};
        int total = 0;
        for (auto& k : kinds) total += k.weight;
        // Walks the table, taking off each weight passed. For r = 44, 30 leaves 14, which is not
        // below 14; 14 more leaves 0, which is below 8, so the kind is 2, the hold.
        int r = Pick(total), kind = 0;
        for (auto& k : kinds) {
            if (r < k.weight) {
                kind = k.kind;
                break;
            }
            r -= k.weight;
        }
        switch (kind) {
            case 0:
                return "tap " + At(Spot());
            case 1:
                return "drag " + At(Spot()) + " " + At(Chance(0.5f) ? Spot() : Anywhere()) + " " +
                       Seconds(Uniform(0.05f, 1.2f));
            case 2:  // a hold, moving a little or not at all
                return "press " + At(Spot()) + "\nwait " + Seconds(Uniform(0.2f, 3.0f)) + "\nrelease";
            case 3:  // a second finger while the first is down
                return "press " + At(Spot()) + "\npress2 " + At(Spot()) + "\nmove2 " + At(Anywhere()) + " " +
                       Seconds(Uniform(0.05f, 0.6f)) + "\nrelease2\nrelease";
            case 4:
                return "pinch " + At(Spot()) + " " + Seconds(Uniform(0.3f, 2.5f)) + " " +
                       Seconds(Uniform(0.1f, 1));
            case 5:
                return "twist " + At(Spot()) + " " + Seconds(Uniform(-180, 180)) + " " +
                       Seconds(Uniform(0.1f, 1));
            case 6:
                return "shake " + Seconds(Uniform(0.1f, 1.5f));
            case 7:
                // Portrait is listed twice, giving it two chances in seven. The line does not turn
                // the phone back, so later moves are tried in the new pose.
                return "orientation " + std::string(kOrientations[Pick(7)]) + "\nwait " +
                       Seconds(Uniform(0.1f, 2));
            case 8:
                return "back";
            case 9:
                return "app pause\nwait " + Seconds(Uniform(0.1f, 1)) + "\napp resume";
            case 10:
                return "focus lost\nwait " + Seconds(Uniform(0.1f, 1)) + "\nfocus gained";
            default:
                return "wait " + Seconds(Uniform(0.05f, 2));
        }
    }

    // Reports the fault for code 1 and the failed line otherwise, then hands the code back for Run
    // to return. With no script name only the message is written.
    int Stop(int code) {
        std::string why = code == 1 ? h_.fault() : error_;
        std::fprintf(stderr, "monkey: seed %u, %s, frame %llu: %s\n", o_.seed, Where().c_str(),
                     static_cast<unsigned long long>(h_.faultFrame ? h_.faultFrame() : h_.frame()),
                     why.c_str());
        if (o_.failScript.empty()) return code;
        std::ofstream out(o_.failScript);
        // The header lines start with # and give the command for the same run and the one for the
        // replay. Seed and date appear in both, as the run depends on them.
        out << "# monkey: aha --headless --fresh --monkey " << o_.minutes << " --seed " << o_.seed;
        if (o_.level > 0) out << " --level " << o_.level;
        out << " --date " << o_.date << "\n# " << why << "\n# replay: aha --headless --fresh --seed "
            << o_.seed << " --date " << o_.date << " --script " << o_.failScript << "\n";
        for (auto& l : lines_) out << l << "\n";
        std::fprintf(stderr, "monkey: the input so far is in %s\n", o_.failScript.c_str());
        return code;
    }

    MonkeyOptions o_;
    MonkeyHooks h_;
    std::mt19937 rng_;
    std::vector<std::string> lines_;
    std::string error_;
};

}  // namespace

int RunMonkey(const MonkeyOptions& options, const MonkeyHooks& hooks) {
    return Monkey(options, hooks).Run();
}

}  // namespace aha
