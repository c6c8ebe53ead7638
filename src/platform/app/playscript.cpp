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

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A target split into steps: "Row[2]/Button" -> {Row, 2}, {Button, 0}.
struct Step {
    std::string name;
    int index = 0;
};

// Splits "Name[k]" into Name and k; false when the brackets hold no whole number.
bool SplitIndex(std::string_view s, std::string& name, int& index) {
    index = 0;
    if (!s.empty() && s.back() == ']') {
        size_t open = s.rfind('[');
        if (open == std::string_view::npos) return false;
        if (!ParseInt(s.substr(open + 1, s.size() - open - 2), index) || index < 0) return false;
        s = s.substr(0, open);
    }
    name = std::string(s);
    return !name.empty();
}

// Nodes of the scene in scene order: roots in order, each depth first.
// Depth first in child order from the nodes on the stack (the first to visit on top),
// leaving out destroyed subtrees and, unless asked, inactive ones.
template <class F>
void WalkFrom(std::vector<Node*> stack, bool includeInactive, F&& f) {
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->destroyed() || (!includeInactive && !n->activeSelf())) continue;
        f(n);
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
    }
}

template <class F>
void ForEachNode(Engine& e, bool includeInactive, F&& f) {
    WalkFrom(std::vector<Node*>(e.roots().rbegin(), e.roots().rend()), includeInactive, f);
}

template <class F>
void ForEachBelow(Node* root, bool includeInactive, F&& f) {
    WalkFrom(std::vector<Node*>(root->children().rbegin(), root->children().rend()), includeInactive, f);
}

bool HasBinding(const Bindings& bs, const std::string& method) {
    for (auto& b : bs)
        if (b.op && b.op->name == method) return true;
    return false;
}

Node* NodeOfValue(const Value& v) {
    return v.external.get();
}

Node* Pick(const std::vector<Node*>& found, int index) {
    return index >= 0 && index < static_cast<int>(found.size()) ? found[index] : nullptr;
}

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
    if (s.front() == '+') s.remove_prefix(1);
#ifndef __cpp_lib_to_chars
    if constexpr (std::is_floating_point_v<T>) {
        // The browser build's library has from_chars for whole numbers only: floats go through
        // strtof, given only what from_chars would take (no spaces, hex, second sign or "inf").
        if (s.empty() || s.front() == '+' || s.find_first_not_of("0123456789.+-eE") != std::string_view::npos)
            return false;
        std::string text(s);
        char* end = nullptr;
        errno = 0;
        T v = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end)
                                       : static_cast<T>(std::strtod(text.c_str(), &end));
        if (end != text.c_str() + text.size() || errno == ERANGE) return false;
        out = v;
        return true;
    } else
#endif
    {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// ---- public helpers ---------------------------------------------------------------------------
bool ParseInt(std::string_view s, int& out) {
    return ParseNumber(s, out);
}

bool ParseFloat(std::string_view s, float& out) {
    return ParseNumber(s, out) && std::isfinite(out);
}

std::string PointTarget(Vec2 p) {
    return "at:" + ExactNumber(p.x) + "," + ExactNumber(p.y);
}

std::string ExactNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

bool WildcardMatch(std::string_view pattern, std::string_view text) {
    // Iterative glob with one back-track point: linear enough for log lines.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

ScriptHeader ReadScriptHeader(const std::string& text) {
    ScriptHeader h;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string_view s = Trim(line);
        if (s.empty()) continue;
        if (s.front() != '#') break;  // the header ends with the first command
        s = Trim(s.substr(1));
        auto take = [&](std::string_view key, std::string& out) {
            if (s.substr(0, key.size()) == key) out = std::string(Trim(s.substr(key.size())));
        };
        take("content:", h.content);
        take("scene:", h.scene);
    }
    return h;
}

Node* ResolveTargetNode(Engine& e, const std::string& target, bool includeInactive, std::string* error) {
    auto nomatch = [&]() -> Node* {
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
        if (!SplitIndex(std::string_view(target).substr(target.find(':') + 1), name, k)) return malformed();
        std::vector<Node*> found;
        ForEachNode(e, includeInactive, [&](Node* n) {
            if (matches(n, name)) found.push_back(n);
        });
        Node* n = Pick(found, k);
        return n ? n : nomatch();
    };
    if (target.rfind("at:", 0) == 0) {
        Fail(error, "a point names no node: " + Quote(target));
        return nullptr;
    }
    if (target.rfind("class:", 0) == 0) {
        return pickWhere([&](Node* n, const std::string& cls) {
            Controller* c = n->GetByClass(cls);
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
        if (!SplitIndex(std::string_view(target).substr(6), spec, k)) return malformed();
        size_t dot = spec.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size()) {
            Fail(error, "a field target is field:Class.field, not " + Quote(target));
            return nullptr;
        }
        std::string cls = spec.substr(0, dot), field = spec.substr(dot + 1);
        Controller* owner = nullptr;
        ForEachNode(e, includeInactive, [&](Node* n) {
            if (owner) return;
            Controller* c = n->GetByClass(cls);
            if (c && (includeInactive || c->isActiveAndEnabled())) owner = c;
        });
        if (!owner) return nomatch();
        const FieldDecl* decl = owner->classInfo() ? owner->classInfo()->FindField(field) : nullptr;
        if (!decl) {
            Fail(error, cls + " has no content field " + Quote(field));
            return nullptr;
        }
        Value v = decl->capture(owner, Capturer{});
        Node* n = nullptr;
        if (v.type == FieldType::List) {
            if (k >= 0 && k < static_cast<int>(v.list.size())) n = NodeOfValue(v.list[k]);
        } else if (k == 0) {
            n = NodeOfValue(v);
        }
        if (n && (n->destroyed() || (!includeInactive && !n->activeInHierarchy()))) n = nullptr;
        return n ? n : nomatch();
    }

    // A path of name substrings.
    std::vector<Step> steps;
    std::string_view rest = target;
    while (true) {
        size_t slash = rest.find('/');
        Step s;
        if (!SplitIndex(rest.substr(0, slash), s.name, s.index)) return malformed();
        steps.push_back(std::move(s));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    Node* at = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<Node*> found;
        auto consider = [&](Node* n) {
            if (static_cast<int>(found.size()) <= steps[i].index &&
                n->name.find(steps[i].name) != std::string::npos)
                found.push_back(n);
        };
        if (i == 0)
            ForEachNode(e, includeInactive, consider);
        else
            ForEachBelow(at, includeInactive, consider);
        at = Pick(found, steps[i].index);
        if (!at) return nomatch();
    }
    // A node under an inactive parent is skipped by the walk already; the root's own flag too.
    return at;
}

Vec2 NodePoint(Engine& e, Node* n) {
    if (n->collider && n->collider->enabled) {
        Rect b = e.physics().Bounds(n);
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
        if (comma == std::string_view::npos || !ParseFloat(Trim(xy.substr(0, comma)), p.x) ||
            !ParseFloat(Trim(xy.substr(comma + 1)), p.y)) {
            Fail(error, "malformed number in " + Quote(target));
            return std::nullopt;
        }
        return p;
    }
    Node* n = ResolveTargetNode(e, target, false, error);
    if (!n) return std::nullopt;
    return NodePoint(e, n);
}

// ---- the interpreter ----------------------------------------------------------------------------
struct PlayScript::Ctx {
    std::string file;
    int line = 0;
    std::vector<Token> tok;
    PlayResult Done(int code, const std::string& what) const {
        PlayResult r;
        r.code = code;
        r.line = line;
        r.message = file + ":" + std::to_string(line) + ": " + what;
        return r;
    }
    PlayResult Unrunnable(const std::string& what) const { return Done(2, what); }
    PlayResult Failed(const std::string& expected, const std::string& saw) const {
        return Done(1, "expected " + expected + ", saw " + saw);
    }
    size_t size() const { return tok.size(); }
    const std::string& at(size_t i) const { return tok[i].text; }
};

namespace {
// Tokens split on blanks; a double-quoted run (with \" and \\ escapes) stays one token.
bool Tokenize(std::string_view line, std::vector<std::pair<std::string, bool>>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        bool quoted = line[i] == '"', anyQuote = false;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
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
        out.emplace_back(std::move(tok), quoted && anyQuote);
    }
    return true;
}

Vec2 ToScreen(Engine& e, Vec2 world) {
    return e.camera().WorldToScreenPoint(Vec3(world, 0)).xy();
}

int FramesFor(float seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace

PlayScript::PlayScript(PlayHooks hooks) : hooks_(std::move(hooks)) {}
PlayScript::~PlayScript() = default;

bool PlayScript::quit() const {
    return Engine::HasCurrent() && Engine::Get().services().quitRequested();
}

void PlayScript::Step(int frames) {
    for (int i = 0; i < frames && !quit(); ++i) {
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
        ++lineNo;
        PlayResult r = RunLine(line, file, lineNo);
        if (r.code != 0) return r;
    }
    return {};
}

PlayResult PlayScript::RunLine(const std::string& line, const std::string& file, int lineNo) {
    Ctx c;
    c.file = file;
    c.line = lineNo;
    std::string_view s = Trim(line);
    if (s.empty() || s.front() == '#') return {};
    std::vector<std::pair<std::string, bool>> raw;
    std::string err;
    if (!Tokenize(s, raw, err)) return c.Unrunnable(err);
    for (auto& [t, q] : raw) c.tok.push_back({t, q});
    if (!Engine::HasCurrent()) return c.Unrunnable("no game is running");
    return Exec(c);
}

PlayResult PlayScript::Exec(Ctx& c) {
    Engine& e = Engine::Get();
    const std::string& cmd = c.at(0);
    auto need = [&](size_t min, size_t max) { return c.size() >= min && c.size() <= max; };
    auto usage = [&](const std::string& form) { return c.Unrunnable("usage: " + form); };
    // A length of time past a simulated day would overflow the frame count (or run for hours):
    // it is refused with the line, like a malformed number.
    auto badNumber = [&](const std::string& s) {
        float v;
        if (ParseFloat(s, v) && v > kMaxScriptSeconds)
            return c.Unrunnable("number " + Quote(s) + " out of range");
        return c.Unrunnable("malformed number " + Quote(s));
    };
    auto optSeconds = [&](size_t i, float def, float& out) {
        out = def;
        return i >= c.size() || (ParseFloat(c.at(i), out) && out >= 0 && out <= kMaxScriptSeconds);
    };
    auto point = [&](const std::string& target, Vec2& out, std::string& error) {
        auto p = ResolveTargetPoint(e, target, &error);
        if (p) out = *p;
        return p.has_value();
    };
    // Every command that needs frames refuses to run once the game has quit.
    static const char* const kFrameCommands[] = {
        "wait",  "frames",   "tap",   "press", "release",   "move",  "drag",        "press2",
        "move2", "release2", "pinch", "twist", "accel",     "shake", "orientation", "back",
        "type",  "advert",   "start", "rub",   "backspace", "clear"};
    for (const char* fc : kFrameCommands)
        if (cmd == fc && quit())
            return c.Unrunnable("the game has quit; " + cmd + " cannot run (restart first)");

    auto finger = [&](int f, bool down, Vec2 world) {
        fingers_[f].down = down;
        fingers_[f].world = world;
        e.input().SetFinger(f, down, ToScreen(e, world));
    };
    auto moveFinger = [&](int f, Vec2 to, float seconds) {
        Vec2 from = fingers_[f].world;
        int n = FramesFor(seconds);
        for (int i = 1; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            finger(f, true, from + (to - from) * t);
            Step();
        }
    };

    if (cmd == "wait") {
        float s;
        if (!need(2, 2)) return usage("wait SECONDS");
        if (!ParseFloat(c.at(1), s) || s < 0 || s > kMaxScriptSeconds) return badNumber(c.at(1));
        Step(static_cast<int>(std::lround(s * 60.0)));
        return {};
    }
    if (cmd == "frames") {
        int n;
        if (!need(2, 2)) return usage("frames N");
        if (!ParseInt(c.at(1), n) || n < 0) return badNumber(c.at(1));
        Step(n);
        return {};
    }
    if (cmd == "tap" || cmd == "press" || cmd == "press2") {
        if (!need(2, 2)) return usage(cmd + " TARGET");
        Vec2 p;
        std::string err;
        if (!point(c.at(1), p, err)) return c.Unrunnable(err);
        int f = cmd == "press2" ? 1 : 0;
        finger(f, true, p);
        Step();
        if (cmd == "tap") {
            finger(f, false, p);
            Step();
        }
        return {};
    }
    if (cmd == "release" || cmd == "release2") {
        if (!need(1, 1)) return usage(cmd);
        int f = cmd == "release2" ? 1 : 0;
        finger(f, false, fingers_[f].world);
        Step();
        return {};
    }
    if (cmd == "move" || cmd == "move2") {
        if (!need(2, 3)) return usage(cmd + " TARGET [SECONDS]");
        int f = cmd == "move2" ? 1 : 0;
        if (!fingers_[f].down)
            return c.Unrunnable(cmd + " needs a held finger (" + (f ? "press2" : "press") + " first)");
        float s;
        if (!optSeconds(2, 0.2f, s)) return badNumber(c.at(2));
        Vec2 p;
        std::string err;
        if (!point(c.at(1), p, err)) return c.Unrunnable(err);
        moveFinger(f, p, s);
        return {};
    }
    if (cmd == "drag") {
        if (!need(3, 4)) return usage("drag FROM TO [SECONDS]");
        float s;
        if (!optSeconds(3, 0.3f, s)) return badNumber(c.at(3));
        Vec2 a, b;
        std::string err;
        if (!point(c.at(1), a, err) || !point(c.at(2), b, err)) return c.Unrunnable(err);
        finger(0, true, a);
        Step();
        moveFinger(0, b, s);
        finger(0, false, b);
        Step();
        return {};
    }
    if (cmd == "pinch" || cmd == "twist") {
        if (!need(3, 4))
            return usage(cmd + (cmd == "pinch" ? " TARGET FACTOR [SECONDS]" : " TARGET DEGREES [SECONDS]"));
        float amount, s;
        if (!ParseFloat(c.at(2), amount) || (cmd == "pinch" && amount <= 0)) return badNumber(c.at(2));
        if (!optSeconds(3, 0.5f, s)) return badNumber(c.at(3));
        Vec2 centre;
        std::string err;
        if (!point(c.at(1), centre, err)) return c.Unrunnable(err);
        // Two fingers one world unit either side of the centre.
        auto place = [&](float t) {
            float radius = 1, angle = 0;
            if (cmd == "pinch")
                radius = 1 + (amount - 1) * t;
            else
                angle = amount * t * 3.14159265358979f / 180.0f;
            Vec2 d{radius * std::cos(angle), radius * std::sin(angle)};
            finger(0, true, centre + d);
            finger(1, true, centre - d);
        };
        place(0);
        Step();
        int n = FramesFor(s);
        for (int i = 1; i <= n; ++i) {
            place(static_cast<float>(i) / n);
            Step();
        }
        finger(0, false, fingers_[0].world);
        finger(1, false, fingers_[1].world);
        Step();
        return {};
    }
    if (cmd == "accel") {
        if (!need(4, 5)) return usage("accel X Y Z [SECONDS]");
        Vec3 g;
        if (!ParseFloat(c.at(1), g.x)) return badNumber(c.at(1));
        if (!ParseFloat(c.at(2), g.y)) return badNumber(c.at(2));
        if (!ParseFloat(c.at(3), g.z)) return badNumber(c.at(3));
        float s = 0;
        if (c.size() == 5 && (!ParseFloat(c.at(4), s) || s < 0 || s > kMaxScriptSeconds))
            return badNumber(c.at(4));
        e.input().SetAcceleration(g);
        Step(c.size() == 5 ? FramesFor(s) : 1);
        e.input().SetAcceleration({0, -1, 0});
        return {};
    }
    if (cmd == "shake") {
        if (!need(1, 2)) return usage("shake [SECONDS]");
        float s;
        if (!optSeconds(1, 1.0f, s)) return badNumber(c.at(1));
        int n = FramesFor(s);
        for (int i = 0; i < n && !quit(); ++i) {
            e.input().SetAcceleration({0, i % 2 == 0 ? 3.0f : -3.0f, 0});
            Step();
        }
        e.input().SetAcceleration({0, -1, 0});
        return {};
    }
    if (cmd == "orientation") {
        if (!need(2, 2)) return usage("orientation Portrait|PortraitUpsideDown|LandscapeLeft|...");
        DeviceOrientation o;
        if (!ParseOrientation(c.at(1), o)) return c.Unrunnable("unknown orientation " + Quote(c.at(1)));
        e.input().SetOrientation(o);
        Step();
        return {};
    }
    if (cmd == "back") {
        if (!need(1, 1)) return usage("back");
        e.input().PressBack();
        Step();
        return {};
    }
    if (cmd == "type") {
        if (c.size() < 3) return usage("type TARGET TEXT");
        Vec2 p;
        std::string err;
        if (!point(c.at(1), p, err)) return c.Unrunnable(err);
        std::string text = c.at(2);
        for (size_t i = 3; i < c.size(); ++i) text += " " + c.at(i);
        finger(0, true, p);
        Step();
        finger(0, false, p);
        Step();
        if (!e.input().TypeText(text)) return c.Unrunnable("no input field took the focus at " + c.at(1));
        Step();
        return {};
    }
    if (cmd == "backspace") {
        int n = 1;
        if (!need(1, 2)) return usage("backspace [N]");
        if (c.size() == 2 && (!ParseInt(c.at(1), n) || n < 1)) return badNumber(c.at(1));
        for (int i = 0; i < n; ++i) {
            if (!e.input().KeyBackspace())
                return c.Unrunnable("backspace needs a focused input field (type first)");
            Step();
        }
        return {};
    }
    if (cmd == "clear") {
        if (!need(2, 2)) return usage("clear TARGET");
        Vec2 p;
        std::string err;
        if (!point(c.at(1), p, err)) return c.Unrunnable(err);
        finger(0, true, p);
        Step();
        finger(0, false, p);
        Step();
        Node* f = e.input().focusedField();
        if (!f) return c.Unrunnable("no input field took the focus at " + c.at(1));
        // One backspace a frame, as a player holding the key would.
        while (!f->inputField->text.empty()) {
            e.input().KeyBackspace();
            Step();
        }
        return {};
    }
    if (cmd == "rub") {
        if (!need(2, 4)) return usage("rub TARGET [STROKES] [SECONDS]");
        int strokes = 6;
        if (c.size() >= 3 && (!ParseInt(c.at(2), strokes) || strokes < 1)) return badNumber(c.at(2));
        float s;
        if (!optSeconds(3, 0.1f, s)) return badNumber(c.at(3));
        Vec2 p;
        std::string err;
        if (!point(c.at(1), p, err)) return c.Unrunnable(err);
        // Back and forth across the target, each stroke a little longer than its slide needs.
        float reach = 0.6f;
        if (Node* n = ResolveTargetNode(e, c.at(1), false, nullptr))
            for (Node* x = n; x; x = x->parent())
                if (x->pointerEvents && !x->pointerEvents->onSlide.empty()) {
                    reach = x->pointerEvents->slideDistance;
                    break;
                }
        Vec2 half{reach * 0.6f, 0};
        finger(0, true, p - half);
        Step();
        for (int i = 0; i < strokes; ++i) moveFinger(0, i % 2 == 0 ? p + half : p - half, s);
        finger(0, false, fingers_[0].world);
        Step();
        return {};
    }
    if (cmd == "focus") {
        if (!need(2, 2) || (c.at(1) != "lost" && c.at(1) != "gained")) return usage("focus lost|gained");
        e.SetFocus(c.at(1) == "gained");
        return {};
    }
    if (cmd == "app") {
        if (!need(2, 2) || (c.at(1) != "pause" && c.at(1) != "resume")) return usage("app pause|resume");
        e.SetPaused(c.at(1) == "pause");
        return {};
    }
    if (cmd == "date") {
        int y, m, d;
        if (!need(2, 2)) return usage("date YYYY-MM-DD");
        if (!Clock::ParseDate(c.at(1), y, m, d)) return c.Unrunnable("malformed date " + Quote(c.at(1)));
        e.clock().SetDate(y, m, d);
        return {};
    }
    if (cmd == "ads") {
        AdsFill f;
        if (!need(2, 2) || !ParseAdsFill(c.at(1), f)) return usage("ads fill|nofill|slow");
        e.ads().SetFill(f);
        return {};
    }
    if (cmd == "advert") {
        if (!need(2, 2) || c.at(1) != "close") return usage("advert close");
        // A tap that closes nothing (no advert, a countdown still running) is a player's
        // tap too: the following checks show what it did.
        e.ads().CloseFullScreen();
        Step();
        return {};
    }
    if (cmd == "pref") {
        if (!need(3, 3)) return usage("pref KEY VALUE");
        int v;
        if (c.tok[2].quoted)
            e.prefs().SetString(c.at(1), c.at(2));
        else if (ParseInt(c.at(2), v))
            e.prefs().SetInt(c.at(1), v);
        else
            return c.Unrunnable("pref value must be a whole number or a quoted text, not " + c.at(2));
        return {};
    }
    if (cmd == "start") {
        int n;
        if (!need(2, 2)) return usage("start N");
        if (!ParseInt(c.at(1), n)) return badNumber(c.at(1));
        if (!hooks_.startLevel) return c.Unrunnable("this game cannot start levels from a script");
        if (!hooks_.startLevel(e, n)) return c.Unrunnable("level " + c.at(1) + " could not be started");
        return {};
    }
    if (cmd == "restart") {
        if (!need(1, 1)) return usage("restart");
        if (!hooks_.restart) return c.Unrunnable("this host cannot restart the game");
        std::string err;
        if (!hooks_.restart(err)) return c.Unrunnable("restart failed: " + err);
        fingers_[0] = fingers_[1] = {};
        logCursor_ = 0;
        logEngine_ = Engine::HasCurrent() ? &Engine::Get() : nullptr;
        return {};
    }
    if (cmd == "screenshot") {
        if (!need(2, 2)) return usage("screenshot FILE");
        if (!e.renderer()) return c.Unrunnable("no renderer to take a screenshot with");
        std::filesystem::path p(c.at(1));
        if (!p.has_extension()) p += ".png";  // every screenshot is a PNG
        if (!p.has_parent_path() && !hooks_.screenshotDir.empty())
            p = std::filesystem::path(hooks_.screenshotDir) / p;
        if (!e.renderer()->SaveScreenshot(e, p.string()))
            return c.Unrunnable("could not write screenshot " + p.string());
        return {};
    }
    if (cmd == "expect") return Expect(c);
    return c.Unrunnable("unknown command " + Quote(cmd));
}

PlayResult PlayScript::Expect(Ctx& c) {
    Engine& e = Engine::Get();
    if (c.size() < 2) return c.Unrunnable("usage: expect WHAT ...");
    const std::string& what = c.at(1);
    auto need = [&](size_t min, size_t max) { return c.size() >= min && c.size() <= max; };
    auto usage = [&](const std::string& form) { return c.Unrunnable("usage: expect " + form); };
    auto badNumber = [&](const std::string& s) { return c.Unrunnable("malformed number " + Quote(s)); };
    auto find = [&](const std::string& t, bool all) { return ResolveTargetNode(e, t, all, nullptr); };
    // A target that is malformed (rather than simply absent) cannot be checked at all.
    auto malformed = [&](const std::string& t) -> std::optional<PlayResult> {
        std::string err;
        if (t.rfind("at:", 0) == 0) return c.Unrunnable("a point names no node: " + Quote(t));
        if (!ResolveTargetNode(e, t, true, &err) && err.rfind("no node", 0) != 0) return c.Unrunnable(err);
        return std::nullopt;
    };

    if (what == "active" || what == "inactive" || what == "exists" || what == "gone") {
        if (!need(3, 3)) return usage(what + " TARGET");
        const std::string& t = c.at(2);
        if (auto bad = malformed(t)) return *bad;
        Node* active = find(t, false);
        Node* any = find(t, true);
        if (what == "active" && !active)
            return c.Failed("active " + t, any ? "inactive" : "no node matching " + Quote(t));
        if (what == "inactive" && (active || !any))
            return c.Failed("inactive " + t, active ? "active" : "no node matching " + Quote(t));
        if (what == "exists" && !any) return c.Failed("a node matching " + Quote(t), "none");
        if (what == "gone" && any)
            return c.Failed("no node matching " + Quote(t), "node " + Quote(any->name));
        return {};
    }
    if (what == "text") {
        if (!need(4, 4)) return usage("text TARGET \"TEXT\"");
        const std::string& t = c.at(2);
        if (auto bad = malformed(t)) return *bad;
        Node* n = find(t, false);
        if (!n) return c.Failed("text " + Quote(c.at(3)) + " on " + t, "no active node matching " + Quote(t));
        // An input field shows what was typed into it; otherwise the label on T or below it.
        TextView* label = n->inputField ? nullptr : n->FindText();
        if (!label && !n->inputField) return c.Failed("text " + Quote(c.at(3)) + " on " + t, "no text label");
        const std::string& shown = label ? label->text : n->inputField->text;
        if (shown != c.at(3)) return c.Failed("text " + Quote(c.at(3)) + " on " + t, Quote(shown));
        return {};
    }
    if (what == "pref") {
        if (!need(4, 4)) return usage("pref KEY VALUE|none");
        const std::string& key = c.at(2);
        const std::string& want = c.at(3);
        bool has = e.prefs().HasKey(key);
        // The store does not say a value's kind: an integer reads the same with any default.
        bool isInt = has && e.prefs().GetInt(key, 0) == e.prefs().GetInt(key, 1);
        std::string saw = !has    ? "none"
                          : isInt ? std::to_string(e.prefs().GetInt(key))
                                  : Quote(e.prefs().GetString(key));
        if (!c.tok[3].quoted && want == "none") {
            if (has) return c.Failed("pref " + key + " none", saw);
            return {};
        }
        if (c.tok[3].quoted) {
            if (!has || isInt || e.prefs().GetString(key) != want)
                return c.Failed("pref " + key + " " + Quote(want), saw);
            return {};
        }
        int v;
        if (!ParseInt(want, v)) return badNumber(want);
        if (!isInt || e.prefs().GetInt(key) != v) return c.Failed("pref " + key + " " + want, saw);
        return {};
    }
    if (what == "state") {
        if (!need(4, 4)) return usage("state NAME VALUE");
        if (!hooks_.readState) return c.Unrunnable("this game has no readable state");
        auto v = hooks_.readState(c.at(2));
        if (!v) return c.Unrunnable("unknown state " + Quote(c.at(2)));
        float a, b;
        bool same = *v == c.at(3) || (ParseFloat(*v, a) && ParseFloat(c.at(3), b) && a == b);
        if (!same) return c.Failed("state " + c.at(2) + " " + c.at(3), *v);
        return {};
    }
    if (what == "near" || what == "scale") {
        if (!need(4, 5)) return usage(what + " TARGET X,Y [TOLERANCE]");
        const std::string& t = c.at(2);
        const std::string& xy = c.at(3);
        size_t comma = xy.find(',');
        Vec2 want;
        if (comma == std::string::npos || !ParseFloat(xy.substr(0, comma), want.x) ||
            !ParseFloat(xy.substr(comma + 1), want.y))
            return badNumber(xy);
        float tol = what == "near" ? 0.05f : 0.01f;
        if (c.size() == 5 && (!ParseFloat(c.at(4), tol) || tol < 0)) return badNumber(c.at(4));
        if (auto bad = malformed(t)) return *bad;
        Node* n = find(t, false);
        std::string expected = what + " " + t + " " + xy + " (within " + Num(tol) + ")";
        if (!n) return c.Failed(expected, "no active node matching " + Quote(t));
        Vec2 saw = what == "near" ? n->position().xy() : n->localScale.xy();
        if (std::fabs(saw.x - want.x) > tol || std::fabs(saw.y - want.y) > tol)
            return c.Failed(expected, Num(saw.x) + "," + Num(saw.y));
        return {};
    }
    if (what == "sound") {
        if (!need(3, 3)) return usage("sound CLIP");
        std::string clip = hooks_.soundClipForField ? hooks_.soundClipForField(c.at(2)) : c.at(2);
        const std::string& last = e.audio().lastEffect();
        if (last != clip) return c.Failed("sound " + clip, last.empty() ? "no sound" : last);
        return {};
    }
    if (what == "vibrations") {
        int n;
        if (!need(3, 3)) return usage("vibrations N");
        if (!ParseInt(c.at(2), n)) return badNumber(c.at(2));
        if (e.services().vibrations() != n)
            return c.Failed(std::to_string(n) + " vibrations", std::to_string(e.services().vibrations()));
        return {};
    }
    if (what == "url" || what == "shared") {
        if (!need(3, 3)) return usage(what + " \"PATTERN\"");
        const std::string& last = what == "url" ? e.services().lastURL() : e.services().lastShared();
        if (!WildcardMatch(c.at(2), last))
            return c.Failed(what + " " + Quote(c.at(2)), last.empty() ? "none" : Quote(last));
        return {};
    }
    if (what == "log") {
        if (!need(3, 3)) return usage("log \"PATTERN\"");
        if (logEngine_ != &e) {
            logEngine_ = &e;
            logCursor_ = 0;
        }
        const auto& lines = e.log().lines();
        std::string pattern = "*" + c.at(2) + "*";
        bool found = false;
        for (size_t i = logCursor_; i < lines.size() && !found; ++i) found = WildcardMatch(pattern, lines[i]);
        size_t from = logCursor_;
        logCursor_ = lines.size();
        if (!found)
            return c.Failed("a log line with " + Quote(c.at(2)),
                            from == lines.size() ? "no new log lines"
                                                 : std::to_string(lines.size() - from) +
                                                       " other lines, the last " + Quote(lines.back()));
        return {};
    }
    if (what == "advert") {
        if (!need(3, 3)) return usage("advert interstitial|rewarded|none");
        const std::string& want = c.at(2);
        if (want != "interstitial" && want != "rewarded" && want != "none")
            return usage("advert interstitial|rewarded|none");
        std::string kind = e.ads().FullScreenKind();
        if (kind != want) return c.Failed("advert " + want, kind);
        return {};
    }
    if (what == "banner") {
        if (!need(3, 3) || (c.at(2) != "shown" && c.at(2) != "hidden")) return usage("banner shown|hidden");
        bool shown = e.ads().BannerShown();
        if (shown != (c.at(2) == "shown")) return c.Failed("banner " + c.at(2), shown ? "shown" : "hidden");
        return {};
    }
    if (what == "level") {
        int n;
        if (!need(3, 3)) return usage("level N");
        if (!ParseInt(c.at(2), n)) return badNumber(c.at(2));
        if (!hooks_.levelContainer) return c.Unrunnable("this game has no level container");
        Node* container = hooks_.levelContainer(e);
        if (!container) return c.Failed("level " + c.at(2), "no level container in the scene");
        std::string saw;
        for (Node* child : container->children()) {
            if (child->destroyed()) continue;
            if (DigitsOf(child->name) == n) return {};
            saw += (saw.empty() ? "" : ", ") + child->name;
        }
        return c.Failed("level " + c.at(2), saw.empty() ? "an empty level container" : saw);
    }
    return c.Unrunnable("unknown check " + Quote("expect " + what));
}

}  // namespace aha
