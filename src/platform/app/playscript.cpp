/*
 * Runs a play script line by line against the current engine, turning words into finger, sensor,
 * key and app events or into checks of what the game shows. RunLine trims and splits a line into a
 * Ctx, and Exec finds its row in kCommands, tests the arguments against the row's usage text and
 * calls the row's function. Targets become nodes by a depth-first walk of the scene, and points by
 * way of those nodes or of plain coordinates. Finger positions and the log cursor live in the
 * PlayScript, so they carry over from one line to the next. Result code 0 means carry on, 1 a
 * check that did not hold, 2 a line that could not run; Run stops at the first code that is not 0.
 */
#include "platform/app/playscript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <type_traits>

#include "platform/app/render.h"
#include "platform/engine.h"
#include "platform/registry/classdb.h"

namespace aha {
namespace {

// ---- small text helpers ---------------------------------------------------------------------
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// For messages only: quotes inside s are not escaped, so the result need not read back as a script
// token.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Six significant digits, for messages: 0.1f prints as "0.1", where ExactNumber gives
// "0.100000001".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A target split into steps: "Row[2]/Button" -> {Row, 2}, {Button, 0}.
struct Step {
    // Matched as a substring of the node's name, so "Row" also finds "RowHeader".
    std::string name;
    // Zero-based among the matches in walk order; a step without brackets means the first match.
    int index = 0;
};

// Splits "Name[k]" into Name and k; false when the brackets hold no whole number.
bool SplitIndex(std::string_view s, std::string& name, int& index) {
    // Set before anything can fail, so a name without brackets comes out with index 0.
    index = 0;
    if (!s.empty() && s.back() == ']') {
        size_t open = s.rfind('[');
        if (open == std::string_view::npos) return false;
        // For "Row[2]" the size is 6 and open is 3, so one character from position 4 is read: "2".
        // "Row[]" leaves an empty number and is refused, as is a negative index.
        if (!ParseInt(s.substr(open + 1, s.size() - open - 2), index) || index < 0) return false;
        s = s.substr(0, open);
    }
    name = std::string(s);
    // "[2]" alone is refused here: an empty name would match every node as a substring.
    return !name.empty();
}

// Nodes of the scene in scene order: roots in order, each depth first.
// Depth first in child order from the nodes on the stack (the first to visit on top),
// leaving out destroyed subtrees and, unless asked, inactive ones.
template <class F>
void WalkFrom(std::vector<Node*> stack, bool includeInactive, F&& f) {
    // The stack holds what is still to visit, next node on top. With roots A, B and A's children
    // a1, a2 the order is A, a1, a2, B.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Skipping a node also skips what is below it, since its children are never pushed. That
        // is why testing the node's own flag is enough: a node reached from the roots has active
        // ancestors.
        if (n->destroyed() || (!includeInactive && !n->activeSelf())) continue;
        f(n);
        // Pushed last to first so that the first child is popped first; pushing in forward order
        // would reverse siblings and change what every [k] refers to.
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
    }
}

template <class F>
void ForEachNode(Engine& e, bool includeInactive, F&& f) {
    // Built from the reversed roots for the same reason as the children: the first root has to end
    // up on top of the stack.
    WalkFrom(std::vector<Node*>(e.roots().rbegin(), e.roots().rend()), includeInactive, f);
}

template <class F>
void ForEachBelow(Node* root, bool includeInactive, F&& f) {
    // The root itself is neither visited nor tested, so "A/A" needs a second match below the first
    // one.
    WalkFrom(std::vector<Node*>(root->children().rbegin(), root->children().rend()), includeInactive, f);
}

bool HasBinding(const Bindings& bs, const std::string& method) {
    for (auto& b : bs)
        if (b.op && b.op->name == method) return true;
    // A binding without an op is passed over, so it matches no method name.
    return false;
}

Node* NodeOfValue(const Value& v) {
    return v.external.get();
}

Node* Pick(const std::vector<Node*>& found, int index) {
    // An index past the matches gives null, which callers report as no match; it does not wrap or
    // clamp.
    return index >= 0 && index < static_cast<int>(found.size()) ? found[index] : nullptr;
}

// Callers that do not care about the reason pass a null error. The constant false lets a bool
// function return the failure in one step.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// The longest stretch of simulated time one script command may take: one day.
constexpr float kMaxScriptSeconds = 24 * 3600;

// The whole of s as one number, a leading '+' allowed.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    // from_chars does not take a leading '+', so it is dropped here; a '+' alone leaves an empty
    // text, which both branches refuse.
    if (s.front() == '+') s.remove_prefix(1);
#ifndef __cpp_lib_to_chars
    if constexpr (std::is_floating_point_v<T>) {
        // The browser build's library has from_chars for whole numbers only: floats go through
        // strtof, given only what from_chars would take (no spaces, hex, second sign or "inf").
        if (s.empty() || s.front() == '+' || s.find_first_not_of("0123456789.+-eE") != std::string_view::npos)
            return false;
        // strtof needs a terminated string, and s may be a slice from the middle of a longer line,
        // so it is copied.
        std::string text(s);
        char* end = nullptr;
        errno = 0;
        T v = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end)
                                       : static_cast<T>(std::strtod(text.c_str(), &end));
        // Stopping before the end means trailing text such as "12x". ERANGE refuses values the
        // type cannot hold, such as 1e50 for a float.
        if (end != text.c_str() + text.size() || errno == ERANGE) return false;
        out = v;
        return true;
    } else
#endif
    {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Both tests are needed: from_chars is content with the leading digits of "12x", and only
        // the end pointer shows that something was left over.
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// ---- public helpers ---------------------------------------------------------------------------
bool ParseInt(std::string_view s, int& out) {
    // Nothing but a whole number passes: "3.0" is refused because parsing stops at the point.
    // Callers that accept blanks around a number trim first.
    return ParseNumber(s, out);
}

bool ParseFloat(std::string_view s, float& out) {
    // from_chars accepts "inf" and "nan" for floats; the finite test keeps them out of times and
    // coordinates. Since it runs after the parse, out may have been written even when the result
    // is false.
    return ParseNumber(s, out) && std::isfinite(out);
}

std::string PointTarget(Vec2 p) {
    // Written in the form ResolveTargetPoint reads, with enough digits that the point comes back
    // as the same floats.
    return "at:" + ExactNumber(p.x) + "," + ExactNumber(p.y);
}

std::string ExactNumber(float v) {
    char buf[32];
    // Nine significant digits are enough for any float to survive the trip through text and back
    // unchanged.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

bool WildcardMatch(std::string_view pattern, std::string_view text) {
    // Iterative glob with one back-track point: linear enough for log lines.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    // '*' is tested before the plain comparison, so a star in the pattern is always a wildcard.
    // Example "a*bc" on "abbc": after the star, "b" matches but "c" meets the second "b", so the
    // match goes back to the star, which now swallows one "b", and "bc" matches the rest.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and where its run begins; a later star replaces it, because a
            // match up to the later star never needs the earlier one lengthened.
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Lets the last star take one more character and tries again just after it. mark only
            // moves forward, so the loop ends.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up; the pattern matches only if nothing but stars remained, since a star
    // may stand for nothing.
    return p == pattern.size();
}

ScriptHeader ReadScriptHeader(const std::string& text) {
    ScriptHeader h;
    std::istringstream in(text);
    std::string line;
    // Blank lines do not end the header, and other '#' lines are ignored. If a key occurs twice,
    // the later line wins.
    while (std::getline(in, line)) {
        std::string_view s = Trim(line);
        if (s.empty()) continue;
        if (s.front() != '#') break;  // the header ends with the first command
        s = Trim(s.substr(1));
        auto take = [&](std::string_view key, std::string& out) {
            // The key has to start the comment's text: "# scene: X" counts, "# the scene: X" does
            // not. A key with nothing after it stores an empty string.
            if (s.substr(0, key.size()) == key) out = std::string(Trim(s.substr(key.size())));
        };
        take("content:", h.content);
        take("scene:", h.scene);
    }
    return h;
}

Node* ResolveTargetNode(Engine& e, const std::string& target, bool includeInactive, std::string* error) {
    auto nomatch = [&]() -> Node* {
        // Malformed tells an absent node from an unusable target by this text starting with "no
        // node"; rewording it would turn failed checks (code 1) into unrunnable lines (code 2).
        Fail(error, "no node matches " + Quote(target));
        return nullptr;
    };
    auto malformed = [&]() -> Node* {
        Fail(error, "malformed target " + Quote(target));
        return nullptr;
    };
    // "kind:Name[k]": the k-th node of the walk that matches(node, Name).
    auto pickWhere = [&](auto&& matches) -> Node* {
        std::string name;
        int k;
        // The name starts after the first colon, so "class:Row[1]" gives the name "Row" and k = 1.
        if (!SplitIndex(std::string_view(target).substr(target.find(':') + 1), name, k)) return malformed();
        std::vector<Node*> found;
        ForEachNode(e, includeInactive, [&](Node* n) {
            // The index counts nodes, not bindings or controllers: a node that matches in two ways
            // takes one place.
            if (matches(n, name)) found.push_back(n);
        });
        Node* n = Pick(found, k);
        return n ? n : nomatch();
    };
    // Refused here and handled in ResolveTargetPoint; otherwise "at:1,2" would be searched for as
    // part of a node's name.
    if (target.rfind("at:", 0) == 0) {
        Fail(error, "a point names no node: " + Quote(target));
        return nullptr;
    }
    if (target.rfind("class:", 0) == 0) {
        return pickWhere([&](Node* n, const std::string& cls) {
            Controller* c = n->GetByClass(cls);
            // A disabled controller on an active node does not count unless inactive nodes are
            // wanted as well.
            return c && (includeInactive || c->isActiveAndEnabled());
        });
    }
    if (target.rfind("bound:", 0) == 0) {
        return pickWhere([&](Node* n, const std::string& method) {
            return (n->button && HasBinding(n->button->onClick, method)) ||
                   (n->pointerEvents && (HasBinding(n->pointerEvents->onDown, method) ||
                                         HasBinding(n->pointerEvents->onUp, method) ||
                                         HasBinding(n->pointerEvents->onSlide, method)));
        });
    }
    if (target.rfind("field:", 0) == 0) {
        std::string spec;
        int k;
        // 6 is the length of "field:". The brackets come off before the split at the dot, so
        // "field:Board.cells[2]" gives class Board, field cells and k = 2.
        if (!SplitIndex(std::string_view(target).substr(6), spec, k)) return malformed();
        size_t dot = spec.find('.');
        // npos, 0 and the last position are all refused: a missing dot, class or field name cannot
        // be looked up.
        if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size()) {
            Fail(error, "a field target is field:Class.field, not " + Quote(target));
            return nullptr;
        }
        std::string cls = spec.substr(0, dot), field = spec.substr(dot + 1);
        Controller* owner = nullptr;
        ForEachNode(e, includeInactive, [&](Node* n) {
            // The first owner in walk order is kept. The index does not choose among several
            // controllers of the class; it picks an element of a list field.
            if (owner) return;
            Controller* c = n->GetByClass(cls);
            if (c && (includeInactive || c->isActiveAndEnabled())) owner = c;
        });
        if (!owner) return nomatch();
        const FieldDecl* decl = owner->classInfo() ? owner->classInfo()->FindField(field) : nullptr;
        // The class is in the scene but lacks the field. The message does not begin as an absence
        // does, so a check on it, even "expect gone", is unrunnable instead of passing on a
        // mistyped name.
        if (!decl) {
            Fail(error, cls + " has no content field " + Quote(field));
            return nullptr;
        }
        Value v = decl->capture(owner, Capturer{});
        Node* n = nullptr;
        // A list takes k as its element; a single value accepts only k = 0, so "[1]" on a field
        // that is no list finds nothing.
        if (v.type == FieldType::List) {
            if (k >= 0 && k < static_cast<int>(v.list.size())) n = NodeOfValue(v.list[k]);
        } else if (k == 0) {
            n = NodeOfValue(v);
        }
        // The node comes from a field, not from the walk, so it may be destroyed or sit under an
        // inactive parent. The whole hierarchy has to be asked here.
        if (n && (n->destroyed() || (!includeInactive && !n->activeInHierarchy()))) n = nullptr;
        return n ? n : nomatch();
    }

    // A path of name substrings.
    std::vector<Step> steps;
    std::string_view rest = target;
    while (true) {
        size_t slash = rest.find('/');
        Step s;
        // With no slash left, substr(0, npos) takes the rest as the last step. An empty step, as
        // in "A//B" or "A/", fails in SplitIndex.
        if (!SplitIndex(rest.substr(0, slash), s.name, s.index)) return malformed();
        steps.push_back(std::move(s));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // The node the path has reached; each later step searches below it, at any depth, not just
    // among its direct children.
    Node* at = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<Node*> found;
        auto consider = [&](Node* n) {
            // Nothing is collected beyond the match that is needed: for index 2 the list stops at
            // three nodes, though the walk itself runs on.
            if (static_cast<int>(found.size()) <= steps[i].index &&
                n->name.find(steps[i].name) != std::string::npos)
                found.push_back(n);
        };
        if (i == 0)
            ForEachNode(e, includeInactive, consider);
        else
            ForEachBelow(at, includeInactive, consider);
        // Each step settles on one node and there is no going back: "Row/Button" looks below the
        // first Row only, even if just the second Row has a Button. Write "Row[1]/Button" for that
        // one.
        at = Pick(found, steps[i].index);
        if (!at) return nomatch();
    }
    // A node under an inactive parent is skipped by the walk already; the root's own flag too.
    return at;
}

// Chooses where a finger should land on a node: the middle of its collider if that has a size,
// else the middle of the button's rectangle, else the node's own position.
Vec2 NodePoint(Engine& e, Node* n) {
    if (n->collider && n->collider->enabled) {
        Rect b = e.physics().Bounds(n);
        // Bounds with no width and no height give no useful middle, so the choice falls through to
        // the button or the position.
        if (b.w > 0 || b.h > 0) return {b.x + b.w / 2, b.y + b.h / 2};
    }
    if (n->button) {
        Rect r = n->WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    return n->position().xy();
}

std::optional<Vec2> ResolveTargetPoint(Engine& e, const std::string& target, std::string* error) {
    if (target.rfind("at:", 0) == 0) {
        std::string_view xy = std::string_view(target).substr(3);
        size_t comma = xy.find(',');
        Vec2 p;
        // Blanks around each number are trimmed, which matters for a quoted target such as "at:1,
        // 2"; unquoted, the blank would already have split it into two words.
        if (comma == std::string_view::npos || !ParseFloat(Trim(xy.substr(0, comma)), p.x) ||
            !ParseFloat(Trim(xy.substr(comma + 1)), p.y)) {
            Fail(error, "malformed number in " + Quote(target));
            return std::nullopt;
        }
        return p;
    }
    // Inactive nodes are left out: a player cannot touch what is not on screen, so input at a
    // hidden node ends the line with an error.
    Node* n = ResolveTargetNode(e, target, false, error);
    if (!n) return std::nullopt;
    return NodePoint(e, n);
}

namespace {
// Tokens split on blanks; a double-quoted run (with \" and \\ escapes) stays one token.
bool Tokenize(std::string_view line, std::vector<std::pair<std::string, bool>>& out, std::string& error) {
    size_t i = 0;
    // Each pass reads one token. A backslash is special only inside quotes and only before a quote
    // or another backslash; elsewhere it stays in the text.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        // Only a token that begins with a quote counts as quoted. ab"c d" becomes the single token
        // "abc d" but is not marked quoted.
        bool quoted = line[i] == '"', anyQuote = false;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                // The quotes themselves are dropped and blanks up to the closing one are kept, so
                // "" yields an empty token that still counts as an argument.
                anyQuote = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '\\' && i + 1 < line.size() &&
                        (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        tok += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        ++i;
                        closed = true;
                        break;
                    } else {
                        tok += line[i++];
                    }
                }
                if (!closed) {
                    error = "unclosed quote";
                    return false;
                }
            } else {
                tok += line[i++];
            }
        }
        // The flag outlives the quotes because commands need it: pref stores "5" as text but 5 as
        // an integer.
        out.emplace_back(std::move(tok), quoted && anyQuote);
    }
    return true;
}

Vec2 ToScreen(Engine& e, Vec2 world) {
    // Script points lie on the plane z = 0 and go through the camera as it stands now, so the same
    // world point may give another screen point in a later frame.
    return e.camera().WorldToScreenPoint(Vec3(world, 0)).xy();
}

int FramesFor(float seconds) {
    // 0.2 seconds is 12 frames. At least one is returned, so a gesture of 0 seconds still reaches
    // its end, and callers can divide by the count.
    return std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace

// ---- the interpreter ----------------------------------------------------------------------------
// One line being run: its words, where its arguments start (after "expect WHAT" for a check)
// and the steps that commands share.
struct PlayScript::Ctx {
    // A reference, because fingers, log cursor and frame count have to outlast this line's Ctx.
    PlayScript& script;
    std::string file;
    int line = 0;
    std::vector<Token> tok;
    // Index of the first argument in tok: 1 for "tap X", 2 for "expect text X" (set by Exec), so
    // arg(0) is X for both.
    size_t first = 1;

    PlayResult Done(int code, const std::string& what) const {
        PlayResult r;
        r.code = code;
        r.line = line;
        r.message = file + ":" + std::to_string(line) + ": " + what;
        return r;
    }
    PlayResult Unrunnable(const std::string& what) const { return Done(2, what); }
    // Code 1 is for a check that ran and did not hold; Unrunnable's code 2 is for a line that
    // could not be carried out at all.
    PlayResult Failed(const std::string& expected, const std::string& saw) const {
        return Done(1, "expected " + expected + ", saw " + saw);
    }
    // The line's first word ("tap", "expect") and the arguments after the command's words.
    const std::string& name() const { return tok[0].text; }
    size_t args() const { return tok.size() - first; }
    // No bounds test of its own: FitsUsage has already made sure the required arguments exist, and
    // optional ones must be compared with args() first.
    const std::string& arg(size_t i) const { return tok[first + i].text; }
    bool quoted(size_t i) const { return tok[first + i].quoted; }

    // A length of time past a simulated day would overflow the frame count (or run for hours):
    // it is refused with the line, like a malformed number.
    PlayResult BadNumber(const std::string& s) const {
        // Parsed again only to choose the wording: 90000 is a good number but above 86400, so it
        // is "out of range", while "abc" or -1 is "malformed".
        float v;
        if (ParseFloat(s, v) && v > kMaxScriptSeconds)
            return Unrunnable("number " + Quote(s) + " out of range");
        return Unrunnable("malformed number " + Quote(s));
    }
    // Argument i as a length of time, def when the line stops before it.
    bool OptSeconds(size_t i, float def, float& out) const {
        out = def;
        // A missing argument leaves def in out and succeeds. One that is present must be from 0 up
        // to a day; otherwise the caller reports it through BadNumber.
        return i >= args() || (ParseFloat(arg(i), out) && out >= 0 && out <= kMaxScriptSeconds);
    }
    bool Point(const std::string& target, Vec2& out, std::string& error) const {
        auto p = ResolveTargetPoint(Engine::Get(), target, &error);
        if (p) out = *p;
        return p.has_value();
    }

    void Step(int frames = 1) { script.Step(frames); }
    bool Quit() const { return script.quit(); }
    const PlayHooks& hooks() const { return script.hooks_; }
    bool Held(int f) const { return script.fingers_[f].down; }
    // Holds the last place even after the finger lifts, so ask Held first when a finger on the
    // screen is needed.
    Vec2 FingerAt(int f) const { return script.fingers_[f].world; }
    // Stores the world position for later moves and hands the screen position to the input. No
    // frame runs here: the caller must Step before changing the finger again, or the game never
    // sees this state.
    void Finger(int f, bool down, Vec2 world) {
        script.fingers_[f].down = down;
        script.fingers_[f].world = world;
        Engine& e = Engine::Get();
        e.input().SetFinger(f, down, ToScreen(e, world));
    }
    // The held finger slides to `to` in a straight line, one step a frame.
    void MoveFinger(int f, Vec2 to, float seconds) {
        Vec2 from = FingerAt(f);
        int n = FramesFor(seconds);
        // Starts at 1 because the finger already stood at `from` in an earlier frame. Over 0.2
        // seconds the steps are 1/12, 2/12 up to 12/12, so the last one arrives at `to`.
        for (int i = 1; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            Finger(f, true, from + (to - from) * t);
            Step();
        }
    }
    // A new engine after `restart`: no finger held, the log read from its start.
    void Relaunched() {
        script.fingers_[0] = script.fingers_[1] = {};
        script.logCursor_ = 0;
        // The old engine is gone by now; keeping its address could make a new engine at the same
        // address look like the one already read.
        script.logEngine_ = Engine::HasCurrent() ? &Engine::Get() : nullptr;
    }
    // The log lines written since the previous `expect log`, as [from, lines.size()).
    size_t TakeNewLog(const std::vector<std::string>& lines) {
        Engine& e = Engine::Get();
        // Notices an engine replaced by some other way than the restart command: its log is a
        // different one, so reading starts at the top.
        if (script.logEngine_ != &e) {
            script.logEngine_ = &e;
            script.logCursor_ = 0;
        }
        size_t from = script.logCursor_;
        // Moves past all present lines whether or not the check then finds its pattern.
        script.logCursor_ = lines.size();
        return from;
    }
};

namespace {
using Ctx = PlayScript::Ctx;

// ---- commands -----------------------------------------------------------------------------------
PlayResult Wait(Ctx& c) {
    float s;
    if (!ParseFloat(c.arg(0), s) || s < 0 || s > kMaxScriptSeconds) return c.BadNumber(c.arg(0));
    // Unlike a gesture, a wait may round to no frame at all: 0.005 seconds is 0.3 of a frame and
    // runs none.
    c.Step(static_cast<int>(std::lround(s * 60.0)));
    return {};
}

PlayResult Frames(Ctx& c) {
    int n;
    if (!ParseInt(c.arg(0), n) || n < 0) return c.BadNumber(c.arg(0));
    c.Step(n);
    return {};
}

// Finger f goes down at the target; a tap lifts it in the next frame.
PlayResult Press(Ctx& c, int f, bool lift) {
    Vec2 p;
    std::string err;
    if (!c.Point(c.arg(0), p, err)) return c.Unrunnable(err);
    c.Finger(f, true, p);
    // The frame between down and up is what makes it a press; without it the input would be
    // overwritten by the lift before a frame ran.
    c.Step();
    if (lift) {
        // Lifts at the point worked out before the press, even if the node moved in between.
        c.Finger(f, false, p);
        c.Step();
    }
    return {};
}

PlayResult Release(Ctx& c, int f) {
    // Lifts where the finger last was, so no movement is added in the last frame. A finger that is
    // not held is accepted too.
    c.Finger(f, false, c.FingerAt(f));
    c.Step();
    return {};
}

PlayResult Move(Ctx& c, int f) {
    // The slide starts from the finger's stored position, which is stale or the origin when it is
    // not held.
    if (!c.Held(f))
        return c.Unrunnable(c.name() + " needs a held finger (" + (f ? "press2" : "press") + " first)");
    float s;
    if (!c.OptSeconds(1, 0.2f, s)) return c.BadNumber(c.arg(1));
    Vec2 p;
    std::string err;
    if (!c.Point(c.arg(0), p, err)) return c.Unrunnable(err);
    c.MoveFinger(f, p, s);
    return {};
}

PlayResult Drag(Ctx& c) {
    float s;
    if (!c.OptSeconds(2, 0.3f, s)) return c.BadNumber(c.arg(2));
    Vec2 a, b;
    std::string err;
    // Both ends are resolved before the press. The finger therefore goes to where TO stood at that
    // moment, even if the press moves or hides that node.
    if (!c.Point(c.arg(0), a, err) || !c.Point(c.arg(1), b, err)) return c.Unrunnable(err);
    c.Finger(0, true, a);
    c.Step();
    c.MoveFinger(0, b, s);
    c.Finger(0, false, b);
    c.Step();
    return {};
}

// Two fingers one world unit either side of the target: apart or together (pinch), or turned
// about it (twist), then lifted.
PlayResult TwoFingers(Ctx& c, bool pinch) {
    float amount, s;
    // A pinch factor must be above zero, as the fingers would otherwise meet or cross. A twist may
    // be negative, which turns it clockwise.
    if (!ParseFloat(c.arg(1), amount) || (pinch && amount <= 0)) return c.BadNumber(c.arg(1));
    if (!c.OptSeconds(2, 0.5f, s)) return c.BadNumber(c.arg(2));
    Vec2 centre;
    std::string err;
    if (!c.Point(c.arg(0), centre, err)) return c.Unrunnable(err);
    // Places both fingers for the fraction t of the gesture, opposite each other around the
    // centre. Pinch 2 takes the radius from 1 through 1.5 at t = 0.5 to 2, doubling the distance
    // from 2 to 4 units; twist 90 has turned 45 degrees at t = 0.5.
    auto place = [&](float t) {
        float radius = 1, angle = 0;
        if (pinch)
            radius = 1 + (amount - 1) * t;
        else
            angle = amount * t * 3.14159265358979f / 180.0f;
        Vec2 d{radius * std::cos(angle), radius * std::sin(angle)};
        c.Finger(0, true, centre + d);
        c.Finger(1, true, centre - d);
    };
    // One frame with the fingers in their starting places, so the game has a distance and an angle
    // to measure the change from. The default 0.5 seconds therefore takes 1 + 30 + 1 = 32 frames.
    place(0);
    c.Step();
    int n = FramesFor(s);
    for (int i = 1; i <= n; ++i) {
        place(static_cast<float>(i) / n);
        c.Step();
    }
    c.Finger(0, false, c.FingerAt(0));
    c.Finger(1, false, c.FingerAt(1));
    c.Step();
    return {};
}

PlayResult Accel(Ctx& c) {
    Engine& e = Engine::Get();
    Vec3 g;
    if (!ParseFloat(c.arg(0), g.x)) return c.BadNumber(c.arg(0));
    if (!ParseFloat(c.arg(1), g.y)) return c.BadNumber(c.arg(1));
    if (!ParseFloat(c.arg(2), g.z)) return c.BadNumber(c.arg(2));
    float s = 0;
    bool timed = c.args() == 4;
    // The range is tested here because OptSeconds would not tell "no time given" (one frame) from
    // a time that was.
    if (timed && (!ParseFloat(c.arg(3), s) || s < 0 || s > kMaxScriptSeconds)) return c.BadNumber(c.arg(3));
    e.input().SetAcceleration(g);
    c.Step(timed ? FramesFor(s) : 1);
    // Back to rest, or the game would go on reading this tilt in the commands that follow.
    e.input().SetAcceleration({0, -1, 0});
    return {};
}

PlayResult Shake(Ctx& c) {
    Engine& e = Engine::Get();
    float s;
    if (!c.OptSeconds(0, 1.0f, s)) return c.BadNumber(c.arg(0));
    int n = FramesFor(s);
    for (int i = 0; i < n && !c.Quit(); ++i) {
        // Even frames pull up, odd ones down, so the reading jumps by 6 g from each frame to the
        // next.
        e.input().SetAcceleration({0, i % 2 == 0 ? 3.0f : -3.0f, 0});
        c.Step();
    }
    e.input().SetAcceleration({0, -1, 0});
    return {};
}

PlayResult Orientation(Ctx& c) {
    DeviceOrientation o;
    if (!ParseOrientation(c.arg(0), o)) return c.Unrunnable("unknown orientation " + Quote(c.arg(0)));
    Engine::Get().input().SetOrientation(o);
    c.Step();
    return {};
}

PlayResult Back(Ctx& c) {
    Engine::Get().input().PressBack();
    c.Step();
    return {};
}

// A tap at the target: how a player gives an input field the focus.
bool TapAt(Ctx& c, std::string& err) {
    // Repeats Press's tap but returns the error text, so that type and clear can go on in the same
    // line after it.
    Vec2 p;
    if (!c.Point(c.arg(0), p, err)) return false;
    c.Finger(0, true, p);
    c.Step();
    c.Finger(0, false, p);
    c.Step();
    return true;
}

PlayResult Type(Ctx& c) {
    std::string err;
    if (!TapAt(c, err)) return c.Unrunnable(err);
    std::string text = c.arg(1);
    // Unquoted words are joined by one blank each, so a longer run of blanks in the text survives
    // only inside quotes.
    for (size_t i = 2; i < c.args(); ++i) text += " " + c.arg(i);
    // Refusal means the tap focused no field. That is an error of the script, not a failed check,
    // hence code 2.
    if (!Engine::Get().input().TypeText(text))
        return c.Unrunnable("no input field took the focus at " + c.arg(0));
    c.Step();
    return {};
}

PlayResult Backspace(Ctx& c) {
    int n = 1;
    if (c.args() == 1 && (!ParseInt(c.arg(0), n) || n < 1)) return c.BadNumber(c.arg(0));
    for (int i = 0; i < n; ++i) {
        // Asked again for each press, since the game may take the focus away in any of the frames
        // between.
        if (!Engine::Get().input().KeyBackspace())
            return c.Unrunnable("backspace needs a focused input field (type first)");
        c.Step();
    }
    return {};
}

PlayResult Clear(Ctx& c) {
    std::string err;
    if (!TapAt(c, err)) return c.Unrunnable(err);
    Node* f = Engine::Get().input().focusedField();
    if (!f) return c.Unrunnable("no input field took the focus at " + c.arg(0));
    // One backspace a frame, as a player holding the key would.
    while (!f->inputField->text.empty()) {
        Engine::Get().input().KeyBackspace();
        c.Step();
    }
    return {};
}

PlayResult Rub(Ctx& c) {
    int strokes = 6;
    if (c.args() >= 2 && (!ParseInt(c.arg(1), strokes) || strokes < 1)) return c.BadNumber(c.arg(1));
    float s;
    if (!c.OptSeconds(2, 0.1f, s)) return c.BadNumber(c.arg(2));
    Vec2 p;
    std::string err;
    if (!c.Point(c.arg(0), p, err)) return c.Unrunnable(err);
    // Back and forth across the target, each stroke a little longer than its slide needs.
    float reach = 0.6f;
    // The slide binding may sit on a parent, so the search climbs to the nearest one and takes its
    // distance. A point target or a node without such a binding keeps 0.6.
    if (Node* n = ResolveTargetNode(Engine::Get(), c.arg(0), false, nullptr))
        for (Node* x = n; x; x = x->parent())
            if (x->pointerEvents && !x->pointerEvents->onSlide.empty()) {
                reach = x->pointerEvents->slideDistance;
                break;
            }
    // Half a stroke each side makes a full one 1.2 times the reach: at 0.6 the finger goes from
    // -0.36 to +0.36, 0.72 units, which passes the slide distance with some to spare.
    Vec2 half{reach * 0.6f, 0};
    c.Finger(0, true, p - half);
    c.Step();
    // Begins on the left, so even strokes go right and odd ones go left; with the default 6 the
    // finger ends where it began.
    for (int i = 0; i < strokes; ++i) c.MoveFinger(0, i % 2 == 0 ? p + half : p - half, s);
    c.Finger(0, false, c.FingerAt(0));
    c.Step();
    return {};
}

PlayResult Focus(Ctx& c) {
    // One comparison is enough, as FitsUsage lets only "lost" or "gained" through. No frame runs;
    // the effect on later frames shows after a wait or a gesture.
    Engine::Get().SetFocus(c.arg(0) == "gained");
    return {};
}

PlayResult App(Ctx& c) {
    Engine::Get().SetPaused(c.arg(0) == "pause");
    return {};
}

PlayResult Date(Ctx& c) {
    int y, m, d;
    if (!Clock::ParseDate(c.arg(0), y, m, d)) return c.Unrunnable("malformed date " + Quote(c.arg(0)));
    Engine::Get().clock().SetDate(y, m, d);
    return {};
}

PlayResult Ads(Ctx& c) {
    AdsFill f = AdsFill::Fill;
    ParseAdsFill(c.arg(0), f);  // one of the words its usage allows
    Engine::Get().ads().SetFill(f);
    return {};
}

PlayResult Advert(Ctx& c) {
    // A tap that closes nothing (no advert, a countdown still running) is a player's tap too:
    // the following checks show what it did.
    Engine::Get().ads().CloseFullScreen();
    c.Step();
    return {};
}

PlayResult Pref(Ctx& c) {
    Engine& e = Engine::Get();
    int v;
    // The quotes decide the kind: pref KEY "5" stores text, pref KEY 5 an integer. Bare words are
    // refused instead of being guessed as text.
    if (c.quoted(1))
        e.prefs().SetString(c.arg(0), c.arg(1));
    else if (ParseInt(c.arg(1), v))
        e.prefs().SetInt(c.arg(0), v);
    else
        return c.Unrunnable("pref value must be a whole number or a quoted text, not " + c.arg(1));
    return {};
}

PlayResult Start(Ctx& c) {
    int n;
    if (!ParseInt(c.arg(0), n)) return c.BadNumber(c.arg(0));
    // The hook comes from the host, and games without levels may leave it empty.
    if (!c.hooks().startLevel) return c.Unrunnable("this game cannot start levels from a script");
    if (!c.hooks().startLevel(Engine::Get(), n))
        return c.Unrunnable("level " + c.arg(0) + " could not be started");
    return {};
}

PlayResult Restart(Ctx& c) {
    if (!c.hooks().restart) return c.Unrunnable("this host cannot restart the game");
    std::string err;
    if (!c.hooks().restart(err)) return c.Unrunnable("restart failed: " + err);
    // Only after the restart has succeeded: the new engine has seen no finger and its log is
    // unread. The row has no kFrames flag, so this can run after the game has quit.
    c.Relaunched();
    return {};
}

PlayResult Screenshot(Ctx& c) {
    Engine& e = Engine::Get();
    if (!e.renderer()) return c.Unrunnable("no renderer to take a screenshot with");
    std::filesystem::path p(c.arg(0));
    if (!p.has_extension()) p += ".png";  // every screenshot is a PNG
    // A name with a folder of its own is used as written; only a bare file name moves to the
    // screenshot folder.
    if (!p.has_parent_path() && !c.hooks().screenshotDir.empty())
        p = std::filesystem::path(c.hooks().screenshotDir) / p;
    if (!e.renderer()->SaveScreenshot(e, p.string()))
        return c.Unrunnable("could not write screenshot " + p.string());
    return {};
}

// ---- checks -------------------------------------------------------------------------------------
Node* Find(const std::string& t, bool includeInactive) {
    // Drops the error text, so checks call Malformed first; otherwise a misspelt target would pass
    // "expect gone".
    return ResolveTargetNode(Engine::Get(), t, includeInactive, nullptr);
}

// A target that is malformed (rather than simply absent) cannot be checked at all.
std::optional<PlayResult> Malformed(Ctx& c, const std::string& t) {
    std::string err;
    if (t.rfind("at:", 0) == 0) return c.Unrunnable("a point names no node: " + Quote(t));
    // Searches inactive nodes too, so a hidden node counts as found. A plain "no node" error lets
    // the check go on and decide for itself what absence means.
    if (!ResolveTargetNode(Engine::Get(), t, true, &err) && err.rfind("no node", 0) != 0)
        return c.Unrunnable(err);
    return std::nullopt;
}

// `expect active|inactive|exists|gone T`: which one is the check's second word.
PlayResult ExpectPresence(Ctx& c) {
    const std::string& what = c.tok[1].text;
    const std::string& t = c.arg(0);
    if (auto bad = Malformed(c, t)) return *bad;
    // Two searches are needed: with inactive nodes included, the first match may be hidden while a
    // later one is active. "inactive" therefore means that `any` was found and `active` was not.
    Node* active = Find(t, false);
    Node* any = Find(t, true);
    if (what == "active" && !active)
        return c.Failed("active " + t, any ? "inactive" : "no node matching " + Quote(t));
    if (what == "inactive" && (active || !any))
        return c.Failed("inactive " + t, active ? "active" : "no node matching " + Quote(t));
    if (what == "exists" && !any) return c.Failed("a node matching " + Quote(t), "none");
    if (what == "gone" && any) return c.Failed("no node matching " + Quote(t), "node " + Quote(any->name));
    return {};
}

PlayResult ExpectText(Ctx& c) {
    const std::string& t = c.arg(0);
    const std::string& want = c.arg(1);
    if (auto bad = Malformed(c, t)) return *bad;
    Node* n = Find(t, false);
    if (!n) return c.Failed("text " + Quote(want) + " on " + t, "no active node matching " + Quote(t));
    // An input field shows what was typed into it; otherwise the label on T or below it.
    TextView* label = n->inputField ? nullptr : n->FindText();
    if (!label && !n->inputField) return c.Failed("text " + Quote(want) + " on " + t, "no text label");
    const std::string& shown = label ? label->text : n->inputField->text;
    // Exact comparison, case and blanks included; there are no wildcards here.
    if (shown != want) return c.Failed("text " + Quote(want) + " on " + t, Quote(shown));
    return {};
}

PlayResult ExpectPref(Ctx& c) {
    Engine& e = Engine::Get();
    const std::string& key = c.arg(0);
    const std::string& want = c.arg(1);
    bool has = e.prefs().HasKey(key);
    // The store does not say a value's kind: an integer reads the same with any default.
    bool isInt = has && e.prefs().GetInt(key, 0) == e.prefs().GetInt(key, 1);
    std::string saw = !has    ? "none"
                      : isInt ? std::to_string(e.prefs().GetInt(key))
                              : Quote(e.prefs().GetString(key));
    // Unquoted none asks for an absent key; "none" in quotes looks for that text in the store.
    if (!c.quoted(1) && want == "none") {
        if (has) return c.Failed("pref " + key + " none", saw);
        return {};
    }
    if (c.quoted(1)) {
        // Kinds have to agree: a stored integer 5 does not satisfy "5" in quotes, nor does stored
        // text satisfy a bare 5.
        if (!has || isInt || e.prefs().GetString(key) != want)
            return c.Failed("pref " + key + " " + Quote(want), saw);
        return {};
    }
    int v;
    if (!ParseInt(want, v)) return c.BadNumber(want);
    if (!isInt || e.prefs().GetInt(key) != v) return c.Failed("pref " + key + " " + want, saw);
    return {};
}

PlayResult ExpectState(Ctx& c) {
    if (!c.hooks().readState) return c.Unrunnable("this game has no readable state");
    auto v = c.hooks().readState(c.arg(0));
    if (!v) return c.Unrunnable("unknown state " + Quote(c.arg(0)));
    float a, b;
    // Text is compared first, then both sides as numbers, so a state that reads "3" satisfies 3.0.
    bool same = *v == c.arg(1) || (ParseFloat(*v, a) && ParseFloat(c.arg(1), b) && a == b);
    if (!same) return c.Failed("state " + c.arg(0) + " " + c.arg(1), *v);
    return {};
}

// `expect near T X,Y [TOL]` (world position) and `expect scale T X,Y [TOL]` (local scale).
PlayResult ExpectVector(Ctx& c, bool near) {
    const std::string& t = c.arg(0);
    const std::string& xy = c.arg(1);
    size_t comma = xy.find(',');
    Vec2 want;
    if (comma == std::string::npos || !ParseFloat(xy.substr(0, comma), want.x) ||
        !ParseFloat(xy.substr(comma + 1), want.y))
        return c.BadNumber(xy);
    // Becomes the tolerance only when the line gives none; BadNumber ends the check if the third
    // argument cannot be read.
    float tol = near ? 0.05f : 0.01f;
    if (c.args() == 3 && (!ParseFloat(c.arg(2), tol) || tol < 0)) return c.BadNumber(c.arg(2));
    if (auto bad = Malformed(c, t)) return *bad;
    Node* n = Find(t, false);
    std::string expected = c.tok[1].text + " " + t + " " + xy + " (within " + Num(tol) + ")";
    if (!n) return c.Failed(expected, "no active node matching " + Quote(t));
    Vec2 saw = near ? n->position().xy() : n->localScale.xy();
    // Each axis is tested alone, so the tolerance is a square and not a circle: being off by 0.04
    // on both axes passes at 0.05 although the distance is about 0.057.
    if (std::fabs(saw.x - want.x) > tol || std::fabs(saw.y - want.y) > tol)
        return c.Failed(expected, Num(saw.x) + "," + Num(saw.y));
    return {};
}

PlayResult ExpectSound(Ctx& c) {
    // With the hook the argument is a field name to be turned into a clip; without it the argument
    // is the clip name itself.
    std::string clip = c.hooks().soundClipForField ? c.hooks().soundClipForField(c.arg(0)) : c.arg(0);
    const std::string& last = Engine::Get().audio().lastEffect();
    if (last != clip) return c.Failed("sound " + clip, last.empty() ? "no sound" : last);
    return {};
}

PlayResult ExpectVibrations(Ctx& c) {
    int n;
    if (!ParseInt(c.arg(0), n)) return c.BadNumber(c.arg(0));
    int saw = Engine::Get().services().vibrations();
    if (saw != n) return c.Failed(std::to_string(n) + " vibrations", std::to_string(saw));
    return {};
}

// `expect url "…"` / `expect shared "…"`: the last URL opened or text shared.
PlayResult ExpectService(Ctx& c, bool url) {
    Services& s = Engine::Get().services();
    const std::string& last = url ? s.lastURL() : s.lastShared();
    // The pattern has to cover the whole text, unlike expect log, which puts a star on both ends.
    if (!WildcardMatch(c.arg(0), last))
        return c.Failed(c.tok[1].text + " " + Quote(c.arg(0)), last.empty() ? "none" : Quote(last));
    return {};
}

PlayResult ExpectLog(Ctx& c) {
    const auto& lines = Engine::Get().log().lines();
    // Taking the lines uses them up, also those after the match and those of a failed check. To
    // find two lines from the same stretch, use one pattern or run the check between them.
    size_t from = c.TakeNewLog(lines);
    std::string pattern = "*" + c.arg(0) + "*";
    for (size_t i = from; i < lines.size(); ++i)
        if (WildcardMatch(pattern, lines[i])) return {};
    return c.Failed("a log line with " + Quote(c.arg(0)),
                    from == lines.size() ? "no new log lines"
                                         : std::to_string(lines.size() - from) + " other lines, the last " +
                                               Quote(lines.back()));
}

PlayResult ExpectAdvert(Ctx& c) {
    std::string kind = Engine::Get().ads().FullScreenKind();
    if (kind != c.arg(0)) return c.Failed("advert " + c.arg(0), kind);
    return {};
}

PlayResult ExpectBanner(Ctx& c) {
    bool shown = Engine::Get().ads().BannerShown();
    if (shown != (c.arg(0) == "shown")) return c.Failed("banner " + c.arg(0), shown ? "shown" : "hidden");
    return {};
}

PlayResult ExpectLevel(Ctx& c) {
    int n;
    if (!ParseInt(c.arg(0), n)) return c.BadNumber(c.arg(0));
    if (!c.hooks().levelContainer) return c.Unrunnable("this game has no level container");
    Node* container = c.hooks().levelContainer(Engine::Get());
    if (!container) return c.Failed("level " + c.arg(0), "no level container in the scene");
    std::string saw;
    for (Node* child : container->children()) {
        // Destroyed children can still be listed under the container, and an old level must not
        // count as standing.
        if (child->destroyed()) continue;
        if (DigitsOf(child->name) == n) return {};
        // Gathers the names passed over, so a failure says which levels are there instead.
        saw += (saw.empty() ? "" : ", ") + child->name;
    }
    return c.Failed("level " + c.arg(0), saw.empty() ? "an empty level container" : saw);
}

// ---- the table ----------------------------------------------------------------------------------
// Every command and check of the format, in the order the help lists them. The usage is the
// command's arguments as "usage: ..." names them: a word in [brackets] may be left out, a word
// in lower case is written as it is (one of those between |), and the last argument of a
// kRest command takes the rest of the line.
enum Flags : unsigned {
    // Without this refusal such a command would seem to succeed after a quit, since Step then runs
    // no frames.
    kFrames = 1,  // needs frames: refused once the game has quit
    // Lifts the upper limit on arguments in FitsUsage; the command itself joins the extra words.
    kRest = 2,
};

struct Command {
    std::string_view name;   // "tap"; a check: "expect text"
    std::string_view usage;  // "TARGET [SECONDS]"
    unsigned flags;
    // A plain function pointer, so the lambdas in the table cannot capture; they fix an argument
    // such as the finger number.
    PlayResult (*run)(Ctx&);
    std::string_view help;
};

// The usage text is not just for the help: FitsUsage counts its words and checks the lower-case
// ones, so editing it changes which lines are accepted. Checks stay together at the end because
// PlayScriptHelp prints their heading once, before the first of them.
const Command kCommands[] = {
    {"wait", "SECONDS", kFrames, Wait, "advance SECONDS seconds of game time (60 frames a second)"},
    {"frames", "N", kFrames, Frames, "advance N frames"},
    {"tap", "TARGET", kFrames, [](Ctx& c) { return Press(c, 0, true); },
     "finger 0 (and the pointer) goes down at TARGET for one frame and lifts in the next; a tap on a "
     "button clicks it"},
    {"press", "TARGET", kFrames, [](Ctx& c) { return Press(c, 0, false); },
     "finger 0 (and the pointer) goes down at TARGET and stays down"},
    {"release", "", kFrames, [](Ctx& c) { return Release(c, 0); }, "finger 0 (and the pointer) lifts"},
    {"move", "TARGET [SECONDS]", kFrames, [](Ctx& c) { return Move(c, 0); },
     "the held finger 0 moves to TARGET in a straight line over SECONDS (default 0.2), one step a frame"},
    {"drag", "FROM TO [SECONDS]", kFrames, Drag,
     "press FROM, move to TO over SECONDS (default 0.3), release"},
    {"press2", "TARGET", kFrames, [](Ctx& c) { return Press(c, 1, false); },
     "finger 1, the second finger, goes down at TARGET and stays down"},
    {"move2", "TARGET [SECONDS]", kFrames, [](Ctx& c) { return Move(c, 1); },
     "the held finger 1 moves to TARGET over SECONDS (default 0.2)"},
    {"release2", "", kFrames, [](Ctx& c) { return Release(c, 1); }, "finger 1 lifts"},
    {"pinch", "TARGET FACTOR [SECONDS]", kFrames, [](Ctx& c) { return TwoFingers(c, true); },
     "two fingers placed around TARGET move apart (FACTOR > 1) or together (FACTOR < 1) by FACTOR over "
     "SECONDS (default 0.5), then lift"},
    {"twist", "TARGET DEGREES [SECONDS]", kFrames, [](Ctx& c) { return TwoFingers(c, false); },
     "two fingers placed around TARGET turn by DEGREES, counter-clockwise positive, over SECONDS "
     "(default 0.5), then lift"},
    {"accel", "X Y Z [SECONDS]", kFrames, Accel,
     "the accelerometer reads (X, Y, Z) in g for SECONDS (default one frame), then rests at (0, -1, 0)"},
    {"shake", "[SECONDS]", kFrames, Shake,
     "the accelerometer's y alternates +3 and -3 g every frame for SECONDS (default 1)"},
    {"orientation", "Portrait|PortraitUpsideDown|LandscapeLeft|...", kFrames, Orientation,
     "the device orientation becomes Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, "
     "FaceDown or Unknown, and stays"},
    {"back", "", kFrames, Back, "the back key is pressed for one frame"},
    {"type", "TARGET TEXT", kFrames | kRest, Type,
     "focus the input field at TARGET and type TEXT (appended to what the field holds; a number field "
     "drops what is not a digit)"},
    {"backspace", "[N]", kFrames, Backspace,
     "the Backspace key N times (default 1), one frame each, on the focused input field"},
    {"clear", "TARGET", kFrames, Clear,
     "focus the input field at TARGET and delete its text one Backspace a frame, as a player holding the "
     "key"},
    {"rub", "TARGET [STROKES] [SECONDS]", kFrames, Rub,
     "a rub or a stir: finger 0 strokes across TARGET and back STROKES times (default 6), each stroke over "
     "SECONDS (default 0.1) and 1.2 times the slide distance of TARGET's slide binding, then lifts"},
    {"focus", "lost|gained", 0, Focus, "the app's focus callback"},
    {"app", "pause|resume", 0, App, "the app's pause callback"},
    {"date", "YYYY-MM-DD", 0, Date, "the local date jumps to that day, time of day kept"},
    {"ads", "fill|nofill|slow", 0, Ads, "how the simulated advert network answers from now on, as --ads"},
    {"advert", "close", kFrames, Advert,
     "a player's tap on the close control of the full-screen advert on screen (a rewarded advert's works "
     "once its countdown has run)"},
    {"pref", "KEY VALUE", 0, Pref,
     "write the progress store (test set-up; a number is stored as an integer, a quoted text as text)"},
    {"start", "N", kFrames, Start,
     "as the player's tap on level button N of the level grid, the grid brought up first as a player "
     "would"},
    {"restart", "", 0, Restart,
     "the app quits as a player closes it (store saved) and starts again from the splash with the same "
     "data dir and simulated clock"},
    {"screenshot", "FILE", 0, Screenshot,
     "write the current frame as a PNG (FILE without an extension gets .png, without a folder goes into "
     "the --screenshots folder)"},

    {"expect active", "TARGET", 0, ExpectPresence, "TARGET is active in the hierarchy"},
    {"expect inactive", "TARGET", 0, ExpectPresence, "a node matches TARGET but none of them is active"},
    {"expect exists", "TARGET", 0, ExpectPresence, "a node matches TARGET, active or not"},
    {"expect gone", "TARGET", 0, ExpectPresence, "no node matches TARGET"},
    {"expect text", "TARGET \"TEXT\"", 0, ExpectText,
     "the text label on TARGET, or on its first descendant that has one, shows exactly TEXT"},
    {"expect pref", "KEY VALUE|none", 0, ExpectPref,
     "the progress store holds that value (none: the key is absent)"},
    {"expect state", "NAME VALUE", 0, ExpectState, "a game-wide static has that value"},
    {"expect near", "TARGET X,Y [TOLERANCE]", 0, [](Ctx& c) { return ExpectVector(c, true); },
     "TARGET's world position is within TOLERANCE (default 0.05) of (X, Y)"},
    {"expect scale", "TARGET X,Y [TOLERANCE]", 0, [](Ctx& c) { return ExpectVector(c, false); },
     "TARGET's local scale x and y are within TOLERANCE (default 0.01) of those"},
    {"expect sound", "CLIP", 0, ExpectSound,
     "CLIP (an AudioManager clip field name, such as wrong) is the clip last started on the effects channel"},
    {"expect vibrations", "N", 0, ExpectVibrations, "the phone has vibrated N times since start"},
    {"expect url", "\"PATTERN\"", 0, [](Ctx& c) { return ExpectService(c, true); },
     "the last URL opened matches PATTERN, where * stands for any run of characters"},
    {"expect shared", "\"PATTERN\"", 0, [](Ctx& c) { return ExpectService(c, false); },
     "the last text handed to the share sheet matches PATTERN (* as above)"},
    {"expect log", "\"PATTERN\"", 0, ExpectLog,
     "a log line containing PATTERN (* as above) was written since the previous expect log"},
    {"expect advert", "interstitial|rewarded|none", 0, ExpectAdvert,
     "the full-screen advert on screen is of that kind, or there is none"},
    {"expect banner", "shown|hidden", 0, ExpectBanner, "the advert banner is shown or hidden"},
    {"expect level", "N", 0, ExpectLevel,
     "a level whose node name has the digits N stands under the level container"},
};

const Command* FindCommand(std::string_view name) {
    // Whole names only, no abbreviations. The pointer goes into the static table and so stays
    // good.
    for (const Command& cmd : kCommands)
        if (cmd.name == name) return &cmd;
    return nullptr;
}

// Splits on blanks.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = Trim(s);
        if (s.empty()) return out;
        // Only a space ends a word; Trim on the next pass removes the rest of the gap.
        size_t sp = s.find(' ');
        out.push_back(s.substr(0, sp));
        if (sp == std::string_view::npos) return out;
        s.remove_prefix(sp);
    }
}

// A word written as it is: only lower-case letters and the | between choices.
bool IsKeyword(std::string_view w) {
    return !w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyz|") == std::string_view::npos;
}

// Whether the line's arguments fit the command's usage: their count, and the words that
// must be written as they are.
bool FitsUsage(const Command& cmd, const Ctx& c) {
    std::vector<std::string_view> words = Words(cmd.usage);
    size_t min = 0;
    // Words in brackets are optional, so "TARGET [STROKES] [SECONDS]" takes one to three
    // arguments. Arguments are matched by position, so optional words belong at the end.
    for (auto w : words)
        if (w.front() != '[') ++min;
    if (c.args() < min || (!(cmd.flags & kRest) && c.args() > words.size())) return false;
    for (size_t i = 0; i < words.size() && i < c.args(); ++i) {
        std::string_view w = words[i];
        if (w.front() == '[') w = w.substr(1, w.size() - 2);
        if (!IsKeyword(w)) continue;
        bool listed = false;
        // Tries each choice between the bars. For "lost|gained" the passes cover positions 0 to 4
        // and 5 to 11; then at becomes 12, past the size of 11, and the loop ends.
        for (size_t at = 0; at <= w.size() && !listed;) {
            size_t bar = std::min(w.find('|', at), w.size());
            listed = w.substr(at, bar - at) == c.arg(i);
            at = bar + 1;
        }
        if (!listed) return false;
    }
    return true;
}

std::string UsageOf(const Command& cmd) {
    return std::string(cmd.name) + (cmd.usage.empty() ? "" : " ") + std::string(cmd.usage);
}
}  // namespace

std::vector<PlayCommandInfo> PlayCommands() {
    std::vector<PlayCommandInfo> out;
    for (const Command& cmd : kCommands)
        out.push_back({cmd.name, cmd.usage, cmd.help, (cmd.flags & kFrames) != 0});
    return out;
}

std::string PlayScriptHelp() {
    // Help lines start in one column; a usage too long for it has its line below.
    constexpr size_t kMaxColumn = 36;
    size_t width = 0;
    // The column is as wide as the longest usage of up to 36 characters. "expect scale TARGET X,Y
    // [TOLERANCE]" sets it to 35, so help texts start after 39 characters.
    for (const Command& cmd : kCommands)
        if (UsageOf(cmd).size() <= kMaxColumn) width = std::max(width, UsageOf(cmd).size());
    std::string out =
        "Play-script commands, one a line (aha --headless --fresh --script FILE.play; the format is in "
        "docs/playscript.md).\nA TARGET is a node name's text, Text[k], A/B, class:Name, field:Class.field, "
        "bound:Method or at:X,Y.\n\n";
    bool checks = false;
    for (const Command& cmd : kCommands) {
        if (!checks && cmd.name.rfind("expect ", 0) == 0) {
            checks = true;
            out += "\nChecks (exit 1 when one does not hold):\n";
        }
        std::string usage = UsageOf(cmd);
        bool below = usage.size() > width;
        // Both cases reach the same column: two leading blanks, the usage and the padding make
        // width + 4, which is also the indent of the line below a long usage.
        out += "  " + usage +
               (below ? "\n" + std::string(width + 4, ' ') : std::string(width + 2 - usage.size(), ' ')) +
               std::string(cmd.help) + "\n";
    }
    return out;
}

PlayScript::PlayScript(PlayHooks hooks) : hooks_(std::move(hooks)) {}
PlayScript::~PlayScript() = default;

bool PlayScript::quit() const {
    // Without an engine the answer is false; RunLine refuses that case with its own message.
    return Engine::HasCurrent() && Engine::Get().services().quitRequested();
}

void PlayScript::Step(int frames) {
    // quit() is asked before each frame, so a long wait ends right after the frame in which the
    // game asks to quit, and the remaining frames are dropped without an error.
    for (int i = 0; i < frames && !quit(); ++i) {
        // A host with its own frame loop steps through the hook in place of the engine's plain
        // Step; either way the frame is counted below.
        if (hooks_.stepFrame)
            hooks_.stepFrame();
        else
            Engine::Get().Step();
        ++frames_;
    }
}

PlayResult PlayScript::Run(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counts blank lines and comments as well, so the number in a message is the one an editor
        // shows.
        ++lineNo;
        PlayResult r = RunLine(line, file, lineNo);
        if (r.code != 0) return r;
    }
    return {};
}

PlayResult PlayScript::RunLine(const std::string& line, const std::string& file, int lineNo) {
    Ctx c{*this, file, lineNo, {}};
    std::string_view s = Trim(line);
    // Comes before the test for an engine, so blank lines and comments succeed even when no game
    // is running. '#' starts a comment only at the front of a line; after a command it is an
    // ordinary argument.
    if (s.empty() || s.front() == '#') return {};
    std::vector<std::pair<std::string, bool>> raw;
    std::string err;
    if (!Tokenize(s, raw, err)) return c.Unrunnable(err);
    for (auto& [t, q] : raw) c.tok.push_back({t, q});
    if (!Engine::HasCurrent()) return c.Unrunnable("no game is running");
    return Exec(c);
}

PlayResult PlayScript::Exec(Ctx& c) {
    const std::string& word = c.name();
    const Command* cmd = nullptr;
    if (word == "expect") {
        if (c.tok.size() < 2) return c.Unrunnable("usage: expect WHAT ...");
        // Must be set before FitsUsage and the command run, as both count arguments from here.
        c.first = 2;
        cmd = FindCommand("expect " + c.tok[1].text);
        if (!cmd) return c.Unrunnable("unknown check " + Quote("expect " + c.tok[1].text));
    } else {
        cmd = FindCommand(word);
        if (!cmd) return c.Unrunnable("unknown command " + Quote(word));
    }
    // Tested before the usage, so after a quit the message names the real obstacle. Checks and
    // other commands without the flag can still look at the final state.
    if ((cmd->flags & kFrames) && quit())
        return c.Unrunnable("the game has quit; " + word + " cannot run (restart first)");
    if (!FitsUsage(*cmd, c)) return c.Unrunnable("usage: " + UsageOf(*cmd));
    return cmd->run(c);
}

}  // namespace aha
