// Content files: scenes, templates, assets and animation clips in JSON under content/.
//
// A file is parsed once into a Proto whose values are already typed and whose references are
// already node indices, so that instantiating a template is a plain copy. A fault in a file is
// reported with the file, the path inside it and what is wrong; the faulty field or view is
// left out and the rest of the file still loads.
#include "platform/content/content.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <variant>

#include "platform/base/json_read.h"
#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/content/banner_check.h"
#include "platform/content/view_keys.h"

namespace aha {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// FormatOk compares against this one number, so raising it refuses every content file that still
// carries the old one.
constexpr int kFormat = 1;

// Names of what a JSON value is, in the words of the format (a "list", a "text").
std::string KindOf(const Json& j) {
    // The JSON library stores a whole number as unsigned when it is not negative and as signed
    // otherwise. Both are one kind to someone writing a file, so they share a name here.
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "int";
        case Json::value_t::number_float:
            return "float";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "list";
        case Json::value_t::object:
            return "object";
        default:
            return "?";
    }
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Takes #rrggbb or #rrggbbaa with letters in either case; six digits leave alpha at 1. For
// "#ff8000" the outer loop starts at 1, 3 and 5 and finds 255, 128 and 0, which gives about 1,
// 0.5, 0 and 1. One character that is not a hex digit refuses the whole text.
std::optional<Color> ParseColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int v = 0;
        for (size_t d = i; d < i + 2; ++d) {
            // tolower is only defined for values an unsigned char can hold. A byte of UTF-8 text
            // above 127 may be negative as a plain char, hence the cast before the call.
            char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[d])));
            int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            v = v * 16 + digit;
        }
        c[k] = static_cast<float>(v) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

std::string Lower(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Gives the whole file as bytes, or nullopt when it is not a regular file or cannot be opened. The
// error_code form keeps a missing path from throwing, and binary mode keeps line ends untouched,
// so the offsets the JSON reader counts are those of the file.
std::optional<std::string> ReadText(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A text at the top of a JSON file ("scene", "asset"), read without parsing the file as
// content; nullopt when the file is unreadable or has no such text.
// A top-level text of a file (a scene's name, an asset's class), read without building the
// document: the reader stops at the key, which the generators write first, so the main scene
// is not parsed once just for its name.
std::optional<std::string> TopText(const fs::path& p, const char* key) {
    auto text = ReadText(p);
    if (!text) return std::nullopt;
    // A handler that keeps no document. depth counts the open objects and arrays, and atKey is
    // true only between the wanted key and the value right after it; a value of another type
    // clears it, so the key then counts as absent.
    struct Reader : nlohmann::json_sax<Json> {
        const char* wanted = nullptr;
        int depth = 0;
        bool atKey = false;
        std::optional<std::string> found;
        bool Value() {
            atKey = false;
            return true;
        }
        bool null() override { return Value(); }
        bool boolean(bool) override { return Value(); }
        bool number_integer(number_integer_t) override { return Value(); }
        bool number_unsigned(number_unsigned_t) override { return Value(); }
        bool number_float(number_float_t, const string_t&) override { return Value(); }
        bool binary(binary_t&) override { return Value(); }
        bool string(string_t& v) override {
            if (atKey) {
                found = v;
                // Returning false makes the library stop, so whatever follows this value is not
                // looked at, not even for syntax faults.
                return false;  // found: stop reading
            }
            return true;
        }
        bool start_object(std::size_t) override {
            atKey = false;
            ++depth;
            return true;
        }
        bool end_object() override {
            --depth;
            return true;
        }
        bool start_array(std::size_t) override {
            atKey = false;
            ++depth;
            return true;
        }
        bool end_array() override {
            --depth;
            return true;
        }
        bool key(string_t& k) override {
            // Depth 1 is the outermost object. A key of the same name inside a node further down
            // is passed over.
            atKey = depth == 1 && k == wanted;
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
            return false;
        }
    } reader;
    reader.wanted = key;
    // The last argument lifts the demand that nothing follows the document. The result is ignored
    // on purpose: found stays empty after a syntax fault just as it does when the key is missing
    // or holds no text, and callers treat these alike.
    Json::sax_parse(*text, &reader, nlohmann::detail::input_format_t::json, false);
    return reader.found;
}

// Worded to stand before "argument" in a message, as in "takes an int argument" or "takes no
// argument".
const char* ArgTypeName(ArgType t) {
    switch (t) {
        case ArgType::None:
            return "no";
        case ArgType::Int:
            return "an int";
        case ArgType::Float:
            return "a float";
        case ArgType::Text:
            return "a text";
        case ArgType::Node:
            return "a node";
    }
    return "?";
}

// Moves the node indices of a value copied from a nested template into the including file.
void OffsetValue(Value& v, int base) {
    // A template numbers its nodes from 0, but its copy is appended at base: a reference to node 2
    // in a copy placed at 10 becomes 12. A reference to no node is -1 and must stay so. Lists and
    // records are searched to any depth, since a reference may sit inside them.
    if ((v.type == FieldType::Node || v.type == FieldType::Controller) && v.node >= 0) v.node += base;
    for (auto& e : v.list) OffsetValue(e, base);
    for (auto& [name, e] : v.record) OffsetValue(e, base);
}

}  // namespace

// ---- shared state of one content folder ------------------------------------------------------
namespace {
// The faults met by a file read on a worker thread, kept for the thread that takes the file.
struct Deferred {
    std::vector<ContentError> errors, warnings;
};
// Null except while a read ahead is running, when it points at that read's own fault lists.
// Record, Warn and Settle test it to tell which side they are on. Where there are no threads the
// task runs inside Settle's wait, on the game thread, and the pointer serves in the same way.
thread_local Deferred* deferred = nullptr;

// An asset file's class and the values its fields are set to, read but not built; info is null
// when the file is broken (its faults say why).
struct AssetDraft {
    const ClassInfo* info = nullptr;
    // The declarations are pointed at rather than copied, so the class they belong to must outlive
    // the draft.
    std::vector<std::pair<const FieldDecl*, Value>> values;
};
}  // namespace

// Everything remembered about one content folder. Results are stored even when they are null, so a
// broken file is parsed and reported once and then answered from the cache until Clear empties it.
struct Content::Impl {
    Content* owner = nullptr;
    // A file read ahead on a worker thread (Prefetch) holds this while it reads; every public
    // call on the game thread first waits for such reads to end (Settle) and then holds it.
    std::recursive_mutex lock;
    // Kept behind a unique_ptr so that its address never changes: the task writes into faults
    // through a plain pointer while the list that holds it grows or is swapped away.
    struct Ahead {
        std::string file;
        std::future<void> done;
        Deferred faults;
    };
    std::mutex aheadLock;  // for `ahead` alone, so that asking whether a read is done never waits
    std::vector<std::unique_ptr<Ahead>> ahead;
    bool quiet = false;  // the content check collects faults without logging them
    std::map<std::string, std::shared_ptr<const Proto>> protos;  // null: the file is broken
    std::map<std::string, ClipPtr> clips;                        // clip files under anims/
    std::map<std::string, std::unique_ptr<Asset>> assets;        // null: the file is broken
    // Asset files read ahead of their scene on a worker, each with the faults its reading met,
    // until the scene's building asks for them: the game thread builds them without reading.
    struct ReadAhead {
        AssetDraft draft;
        Deferred faults;
    };
    std::map<std::string, ReadAhead> readAssets;
    std::vector<std::unique_ptr<Asset>>
        retired;  // assets from before Clear(): controllers may still point at them
    std::map<std::string, std::string> assetClasses;  // asset file -> its class name, "" when unreadable
    // Clip name -> whether it passed, so the folder is asked once per name.
    std::map<std::string, bool> sounds;
    std::vector<std::string> loading;  // files being parsed, outermost first: include cycles
    bool scenesScanned = false;
    std::vector<std::pair<std::string, std::string>> scenes;  // scene name, file; in file order

    fs::path Full(const std::string& file) const { return fs::path(owner->dir_) / file; }
    bool FileExists(const std::string& file) const {
        std::error_code ec;
        return !file.empty() && fs::is_regular_file(Full(file), ec);
    }
    // During a read ahead the faults only go into that read's list, and the worker touches neither
    // the log nor errors_. Settle, or LoadAsset for a file read ahead, calls this again later with
    // deferred null, and only then are they logged and kept.
    void Record(std::vector<ContentError>& errors) {
        if (deferred) {
            deferred->errors.insert(deferred->errors.end(), errors.begin(), errors.end());
            return;
        }
        for (auto& e : errors) {
            if (!quiet) LogError("content: " + e.ToString());
            owner->errors_.push_back(e);
        }
    }
    void Record(ContentError e) {
        std::vector<ContentError> one{std::move(e)};
        Record(one);
    }
    // Warnings take the same two routes as faults but are not logged; CheckAll hands them out to a
    // caller who asks.
    void Warn(ContentError e) { (deferred ? deferred->warnings : owner->warnings_).push_back(std::move(e)); }
    // Reads every template a scene refers to, in its fields or in the assets they name (the level
    // catalogue names all forty levels), so that building it reads none. Assets themselves are
    // built where the scene is (they are game objects), from their files as read here.
    void ReadAheadWhatItUses(const Proto& proto);

    // Waits for the files being read ahead, and records their faults on this thread.
    void Settle() {
        if (deferred) return;  // the reading worker's own calls
        // The list is taken over in one step and the waiting is done outside aheadLock, so that
        // lock is only held for moments. What remains is an empty list, on which a nested or later
        // call returns at once.
        std::vector<std::unique_ptr<Ahead>> done;
        {
            std::lock_guard<std::mutex> hold(aheadLock);
            done.swap(ahead);
        }
        if (done.empty()) return;
        // Waiting has to come before lock is taken: a task on its own thread needs that lock to
        // finish, and waiting while holding it would never end. Under a deferred launch this wait
        // is what runs the task at all.
        for (auto& a : done) a->done.wait();
        std::lock_guard<std::recursive_mutex> hold(lock);
        for (auto& a : done) {
            Record(a->faults.errors);
            for (auto& w : a->faults.warnings) owner->warnings_.push_back(std::move(w));
        }
    }
    bool SoundExists(const std::string& name) {
        // The answer holds until Clear, so a sound file added or removed in the meantime is not
        // noticed before then.
        auto it = sounds.find(name);
        if (it != sounds.end()) return it->second;
        std::error_code ec;
        // Without a sounds folder (test fixtures) clip names cannot be checked.
        bool ok = !fs::is_directory(Full("sounds"), ec) ||
                  fs::is_regular_file(Full("sounds/" + name + ".json"), ec);
        sounds[name] = ok;
        return ok;
    }
    // The class an asset file declares, read without building the asset: templates may refer
    // to assets that refer back to them.
    std::string AssetClassOf(const std::string& file) {
        // A built asset answers from its class. An entry that is null, for a file that is broken
        // or just being loaded, falls through to the name in the file, which is read once and
        // remembered, as "" when there is none.
        auto a = assets.find(file);
        if (a != assets.end() && a->second && a->second->classInfo) return a->second->classInfo->name;
        auto it = assetClasses.find(file);
        if (it != assetClasses.end()) return it->second;
        std::string cls = TopText(Full(file), "asset").value_or("");
        assetClasses[file] = cls;
        return cls;
    }
    void ScanScenes() {
        // The flag is set before the work, so a missing scenes folder is looked for once and not
        // again at each lookup. Clear resets it.
        if (scenesScanned) return;
        scenesScanned = true;
        scenes.clear();
        std::error_code ec;
        fs::path dir = Full("scenes");
        if (!fs::is_directory(dir, ec)) return;
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files.push_back(e.path().filename().string());
        // Directory order differs between systems. Sorting fixes the order of scenes and with it
        // which file wins when two carry the same name.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            // A scene file without a readable name goes by its file name: scenes/Menu.json becomes
            // "Menu".
            std::string name = TopText(dir / f, "scene").value_or(fs::path(f).stem().string());
            scenes.emplace_back(name, "scenes/" + f);
        }
    }
    // The file's JSON; nullopt, with the fault in errs, when it is missing or broken.
    std::optional<Json> ReadDoc(const std::string& file, std::vector<ContentError>& errs) const;
    ClipPtr LoadClipFile(const std::string& file);
    Asset* LoadAsset(const std::string& file);
};

// ---- the parser of one file --------------------------------------------------------------------
namespace {

// element counts only for a List. refClass narrows a Controller or an Asset, supplies the fields
// of a Record, and is passed on to the elements of a list.
struct Field {  // what a value must be: a field declaration, a list element or a record field
    FieldType type;
    FieldType element = FieldType::Bool;
    const ClassInfo* refClass = nullptr;
};

// Reads one file and is then thrown away. A tree is read in passes: BuildTree lays out all nodes,
// ReadControllers says which controllers they have, ReadNode and ReadOverrides fill in fields and
// views, and RunContentRules judges the result. The order matters, because a reference can only be
// checked once what it points at is known. Faults are added to the caller's list as they are met
// and reading goes on where it can.
class Parser {
  public:
    Parser(Content::Impl& impl, std::string file, std::vector<ContentError>& errors)
        : impl_(impl), file_(std::move(file)), errors_(errors) {}

    std::shared_ptr<Proto> ParseFile(const Json& doc);
    std::shared_ptr<Clip> ParseClipFile(const Json& doc);
    // Both halves in one go, for a file that was not read ahead.
    Asset* ParseAssetFile(const Json& doc) { return BuildAsset(ReadAssetFile(doc)); }
    // An asset file's class and the field values it sets, read and checked but not built (a
    // file read ahead of its scene is built on the game thread without being read again).
    AssetDraft ReadAssetFile(const Json& doc);
    Asset* BuildAsset(AssetDraft draft);

  private:
    // One node written in this file, remembered between the passes. A nested template adds all its
    // nodes to proto_ but only one of these, for its root. json points into the document, which
    // must therefore live until the parse is over.
    struct Built {
        const Json* json;
        std::string path;
        int index;
        bool instance;  // a nested template's root: only the overrides are read
        size_t instanceSize = 0;
        std::vector<int> controllerOf;  // per entry of "controllers": index in the node's list, -1 skipped
    };

    void Err(const std::string& path, const std::string& what) { errors_.push_back({file_, path, what}); }
    void RunContentRules();
    void WrongType(const std::string& path, const std::string& expected, const Json& found) {
        Err(path, "wrong type: expected " + expected + ", found " + KindOf(found));
    }
    // Files of another version are refused whole: their keys may mean something else.
    bool FormatOk(const Json& doc, bool required) {
        // Clip files may leave the version out, hence required; a version that is present must
        // match for them too.
        if (!doc.contains("format") && !required) return true;
        if (doc.contains("format") && doc["format"] == kFormat) return true;
        Err("format", "wrong format version: expected " + std::to_string(kFormat) + ", found " +
                          (doc.contains("format") ? doc["format"].dump() : "none"));
        return false;
    }
    void UnknownKey(const std::string& path, const std::string& key, const char* in) {
        Err(path.empty() ? key : path + "/" + key, std::string("unknown key ") + Quote(key) + " in " + in);
    }
    // False, with the fault reported, when what must be an object (a file, a list entry) is not.
    bool IsObject(const Json& j, const std::string& path, const char* what) {
        if (j.is_object()) return true;
        Err(path, std::string("not an object: ") + what + " is an object, found " + KindOf(j));
        return false;
    }
    // The registered class named cls; null, with the fault reported, when there is none.
    const ClassInfo* FindClass(const std::string& cls, const std::string& path) {
        const ClassInfo* info = ClassDB::Find(cls);
        if (!info) Err(path, "unknown class " + Quote(cls));
        return info;
    }

    // ---- plain values ----
    bool ReadBool(const Json& j, const std::string& path, bool& out) {
        // WrongType returns nothing, so the comma reports the fault and then yields false; the
        // readers below use the same form. After a fault out keeps what it held, which is the
        // default in a fresh instance.
        if (!j.is_boolean()) return WrongType(path, "bool", j), false;
        out = j.get<bool>();
        return true;
    }
    bool ReadInt(const Json& j, const std::string& path, int& out) {
        // A float such as 1.0 is refused even though it is whole. The range test looks at each way
        // of storing a whole number separately, because an unsigned one may not fit int64:
        // 3000000000 is reported as out of range instead of wrapping to a negative int.
        if (!j.is_number_integer()) return WrongType(path, "int", j), false;
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                   : (j.get<int64_t>() > INT_MAX || j.get<int64_t>() < INT_MIN))
            return Err(path, "int out of range"), false;
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }
    // Whole numbers count as numbers too, so 2 serves as well as 2.0.
    bool ReadFloat(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) return WrongType(path, "float", j), false;
        out = j.get<float>();
        return true;
    }
    bool ReadString(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return WrongType(path, "text", j), false;
        out = j.get<std::string>();
        return true;
    }
    bool ReadColor(const Json& j, const std::string& path, Color& out) {
        if (!j.is_string()) return WrongType(path, "colour \"#rrggbb\"", j), false;
        auto c = ParseColor(j.get<std::string>());
        if (!c)
            return Err(path,
                       "malformed colour " + Quote(j.get<std::string>()) + ": expected #rrggbb or #rrggbbaa"),
                   false;
        out = *c;
        return true;
    }
    bool ReadNumbers(const Json& j, const std::string& path, size_t minCount, size_t maxCount, float* out,
                     size_t* count = nullptr) {
        std::string expected = minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                                    : "a list of " + std::to_string(minCount) + " to " +
                                                          std::to_string(maxCount) + " numbers";
        if (!j.is_array()) return WrongType(path, expected, j), false;
        if (j.size() < minCount || j.size() > maxCount)
            return Err(path,
                       "wrong type: expected " + expected + ", found a list of " + std::to_string(j.size())),
                   false;
        // Every entry is checked before the first is written, so a bad one leaves out untouched.
        // Places beyond the end of a shorter list keep what the caller put there: [1, 2] read as a
        // pos leaves z at its 0.
        for (size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_number()) return WrongType(path + "/" + std::to_string(i), "float", j[i]), false;
        for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
        if (count) *count = j.size();
        return true;
    }
    bool ReadVec2(const Json& j, const std::string& path, Vec2& out) {
        float v[2];
        if (!ReadNumbers(j, path, 2, 2, v)) return false;
        out = {v[0], v[1]};
        return true;
    }
    bool ReadPoints(const Json& j, const std::string& path, size_t minCount, std::vector<Vec2>& out) {
        if (!j.is_array()) return WrongType(path, "a list of [x, y] points", j), false;
        if (j.size() < minCount)
            return Err(path, "expected at least " + std::to_string(minCount) + " points, found " +
                                 std::to_string(j.size())),
                   false;
        // Filled on the side and moved over at the end, so one bad point leaves the caller's list
        // as it was.
        std::vector<Vec2> pts(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadVec2(j[i], path + "/" + std::to_string(i), pts[i])) return false;
        out = std::move(pts);
        return true;
    }
    // all becomes the permitted names joined by |, which both messages show. The comparison is
    // exact, so a name in the wrong case is an unknown value.
    bool ReadEnum(const Json& j, const std::string& path, const EnumSlot& out) {
        std::string all;
        for (auto& n : *out.names) all += (all.empty() ? "" : "|") + std::string(n.name);
        if (!j.is_string()) return WrongType(path, all, j), false;
        for (auto& n : *out.names)
            if (j.get<std::string>() == n.name) return out.Set(n.value), true;
        Err(path, "unknown value " + Quote(j.get<std::string>()) + ": expected " + all);
        return false;
    }
    // Keys whose value is one plain value read straight into a member: a table of them
    // (view_keys.h) takes the place of an if per key, and a key reads exactly as the reader of
    // its member's type.
    void ReadPlain(const Json& j, const std::string& path, bool& out) { ReadBool(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, int& out) { ReadInt(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, float& out) { ReadFloat(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, std::string& out) { ReadString(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, Color& out) { ReadColor(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, Vec2& out) { ReadVec2(j, path, out); }
    void ReadPlain(const Json& j, const std::string& path, const EnumSlot& out) { ReadEnum(j, path, out); }
    // False when the table has no entry for k; a wrong value is reported, and the key counts as
    // read. The tables are read into fresh instances, so a value the same as the member held
    // before is the default, written where it could be left out.
    bool ReadSlot(const KeyTable& table, const std::string& k, const Json& v, const std::string& path) {
        for (const auto& slot : table) {
            if (k != slot.key) continue;
            // A failed read also leaves the member as it was, which would look like a value
            // written at its default. Comparing the number of faults before and after tells the
            // two apart.
            size_t faults = errors_.size();
            std::visit(
                [&](const auto& out) {
                    // Decided at compile time for each kind of slot: an enum is reached through
                    // Get and Set, while the others are pointers to the member itself.
                    if constexpr (std::is_same_v<std::decay_t<decltype(out)>, EnumSlot>) {
                        int before = out.Get();
                        ReadPlain(v, path, out);
                        if (errors_.size() == faults && out.Get() == before) AtDefault(path);
                    } else {
                        auto before = *out;
                        ReadPlain(v, path, *out);
                        if (errors_.size() == faults && *out == before) AtDefault(path);
                    }
                },
                slot.out);
            return true;
        }
        return false;
    }
    // Content leaves defaults out (docs/content-format.md): a value written at its default is
    // only a warning, since the file still means what it says.
    void AtDefault(const std::string& path) {
        impl_.Warn({file_, path, "written at its default: leave it out"});
    }
    // out is set before the file is looked for, so a caller must go by the result and not by
    // whether out is filled.
    bool ReadFile(const Json& j, const std::string& path, const char* what, std::string& out) {
        if (!ReadString(j, path, out)) return false;
        if (!impl_.FileExists(out))
            return Err(path, std::string("missing ") + what + " " + Quote(out)), false;
        return true;
    }

    // ---- pictures and views ----
    bool PictureKey(const std::string& k, const Json& v, const std::string& path, Picture& pic);
    void ReadPicture(const Json& j, const std::string& path, Picture& pic);
    void ReadShape(const Json& j, const std::string& path, Shape& s);
    void ReadView(int node, const std::string& key, const Json& v, const std::string& path);
    void ReadAnimator(int node, const Json& j, const std::string& path, AnimatorView& a);
    bool ReadClip(int node, const Json& j, const std::string& path, const std::string& name, ClipPtr& out);
    std::shared_ptr<Clip> ParseClip(const Json& j, const std::string& path);
    ClipPtr FitClip(int node, ClipPtr clip, const std::string& path);
    void ReadBindings(const Json& j, const std::string& path, std::vector<ProtoBinding>& out);

    // ---- the tree ----
    void BuildTree(const Json& j, int parent, const std::string& path);
    // The keys a node and a template instance share: the transform (and the rule that pos and
    // anchored exclude each other). Every other key, but the skipped ones, goes to other(k, v, path).
    void ReadNodeKeys(Built& b, std::initializer_list<std::string_view> skipped,
                      const std::function<void(const std::string&, const Json&, const std::string&)>& other);
    void ReadNode(Built& b);
    void ReadControllers(Built& b);
    void ReadControllerFields(Built& b);
    void ReadOverrides(Built& b);
    bool TransformKey(ProtoNode& pn, const std::string& k, const Json& v, const std::string& path);
    int Resolve(int from, const std::string& p) const;
    bool ReadRef(const Json& j, const std::string& path, int& out);
    bool ReadValue(const Json& j, const Field& f, const std::string& path, Value& out);
    static Field FieldOf(const FieldDecl& d) { return {d.type, d.elementType, d.refClass}; }
    // Reads an object of field values of cls, each at path/<field>; a field cls does not
    // declare is reported as a field unknown to `owner`. add(decl, key, value) keeps a good one.
    template <class Add>
    void ReadFields(const Json& j, const ClassInfo& cls, const std::string& owner, const std::string& path,
                    Add&& add) {
        // Each field stands alone: an unknown or unreadable one is reported and left out while the
        // ones after it are still read.
        for (const auto& el : j.items()) {
            std::string p = path + "/" + el.key();
            const FieldDecl* decl = cls.FindField(el.key());
            if (!decl) {
                Err(p, "unknown field " + Quote(el.key()) + " of " + owner);
                continue;
            }
            Value v;
            if (!ReadValue(el.value(), FieldOf(*decl), p, v)) continue;
            // Only a warning: a value equal to the class's own default is still kept below.
            if (const Value* d = cls.DefaultOf(*decl); d && SameValue(v, *d, *decl)) AtDefault(p);
            add(decl, el.key(), std::move(v));
        }
    }
    const OpDecl* FindOp(int node, const ClassInfo* filter, const std::string& method,
                         const std::string& path);
    bool FitArg(const OpDecl* op, const Json* arg, const std::string& path, ProtoBinding& pb);

    Content::Impl& impl_;
    std::string file_;
    std::vector<ContentError>& errors_;
    // BuildTree appends to its node list, so no reference into the list may be held across a call
    // that adds nodes. Once the tree is built the list no longer grows, and the later passes rely
    // on that.
    Proto proto_;
    // For each node, the indices of its children in file order. It must grow in step with
    // proto_.nodes, since Resolve uses one index for both.
    std::vector<std::vector<int>> children_;
    // The nodes written in this file, in the order they were met; the later passes go through
    // these rather than through proto_.nodes.
    std::vector<Built> built_;
    // Makes ReadValue refuse node and controller references: an asset file has no tree to look
    // them up in.
    bool inAsset_ = false;
};

// ---- tree ------------------------------------------------------------------------------------
void Parser::BuildTree(const Json& j, int parent, const std::string& parentPath) {
    // Adds the node and all below it depth first, so a parent always has a lower index than its
    // children. Only the root has parent -1 and an empty parentPath. Names, parents and copies of
    // templates are settled here; the remaining keys wait in built_ until the whole tree stands.
    auto childPath = [&](const std::string& name) {
        return parentPath.empty() ? "root" : parentPath + "/children/" + name;
    };
    // A node without a usable name goes by its place among its siblings: many share "Node".
    std::string byIndex = parentPath.empty()
                              ? "root"
                              : parentPath + "/children[" + std::to_string(children_[parent].size()) + "]";
    if (!j.is_object()) return Err(byIndex, "not an object: a node is an object, found " + KindOf(j));
    std::string name = "Node";
    bool named = false;
    // The comma assigns the name and yields true, so name only changes when the value is a text.
    // Otherwise the node is called "Node", the fault is reported under its place among its
    // siblings, and it still loads.
    if (j.contains("name")) named = j["name"].is_string() && (name = j["name"].get<std::string>(), true);
    std::string path = named ? childPath(name) : byIndex;
    if (j.contains("name") && !named) WrongType(path + "/name", "text", j["name"]);

    // The place the next node takes. For a template it is also the amount by which all indices in
    // the copy are shifted.
    int index = static_cast<int>(proto_.nodes.size());
    if (j.contains("template")) {
        std::string ref;
        if (!ReadString(j["template"], path + "/template", ref)) return;
        std::shared_ptr<const Proto> nested;
        // loading lists the files whose parse is under way, so meeting one of them again is a
        // cycle: when A includes B and B includes A, the message reads A -> B -> A. The test must
        // come before LoadProto, which has nothing cached for an unfinished file and would go
        // round without end.
        if (std::find(impl_.loading.begin(), impl_.loading.end(), ref) != impl_.loading.end()) {
            std::string chain;
            for (auto& f : impl_.loading) chain += f + " -> ";
            return Err(path + "/template", "include cycle: " + chain + ref);
        }
        if (!impl_.FileExists(ref)) return Err(path + "/template", "missing template " + Quote(ref));
        nested = impl_.owner->LoadProto(ref);
        if (!nested || nested->nodes.empty())
            return Err(path + "/template",
                       "template " + Quote(ref) + " could not be loaded (see its own faults)");
        if (!named) path = childPath(nested->nodes[0].name);
        for (size_t i = 0; i < nested->nodes.size(); ++i) {
            // The nested Proto is cached and shared with others, so its nodes are copied and
            // renumbered. With a template placed at index 5 under node 2, its root gets parent 2,
            // and a node whose parent was 0 gets parent 5.
            ProtoNode pn = nested->nodes[i];
            pn.parent = i == 0 ? parent : pn.parent + index;
            // Bindings and controller values hold node indices as well and need the same shift. A
            // new kind of list or index added to ProtoNode has to be handled here, or it will
            // point at the wrong node in every file that nests a template.
            for (auto* list : {&pn.onClick, &pn.onDown, &pn.onUp, &pn.onSlide, &pn.onEndEdit})
                for (auto& b : *list) {
                    // No test for -1 is needed, because ReadBindings keeps no binding without a
                    // target node.
                    b.node += index;
                    OffsetValue(b.arg, index);
                }
            for (auto& c : pn.controllers)
                for (auto& [decl, value] : c.values) OffsetValue(value, index);
            proto_.nodes.push_back(std::move(pn));
            children_.emplace_back();
            if (i == 0) {
                if (parent >= 0) children_[parent].push_back(index);
            } else {
                children_[proto_.nodes.back().parent].push_back(index + static_cast<int>(i));
            }
        }
        // A name beside the template renames the copy's root; the nodes below keep the names the
        // template gave them.
        if (named) proto_.nodes[index].name = name;
        built_.push_back({&j, path, index, true, nested->nodes.size(), {}});
        // ReadOverrides skips both keys without a word, so this is the place where they are
        // reported.
        for (auto& key : {"children", "controllers"})
            if (j.contains(key)) Err(path + "/" + key, std::string("a template instance cannot add ") + key);
        return;
    }

    ProtoNode pn;
    pn.name = name;
    pn.parent = parent;
    proto_.nodes.push_back(std::move(pn));
    children_.emplace_back();
    if (parent >= 0) children_[parent].push_back(index);
    built_.push_back({&j, path, index, false, 0, {}});
    if (!j.contains("children")) return;
    const Json& ch = j["children"];
    if (!ch.is_array()) return WrongType(path + "/children", "a list of nodes", ch);
    // Passes the index and not a reference to the node, since each call may make the node list
    // move.
    for (auto& c : ch) BuildTree(c, index, path);
}

int Parser::Resolve(int from, const std::string& p) const {
    // Follows a path downwards from a node and gives the index it ends at, or -1. Empty parts and
    // "." stay where they are, so "" is the node itself and "a//b" is the same as "a/b". There is
    // no step upwards. When siblings share a name, the first in file order is taken.
    if (from < 0 || from >= static_cast<int>(proto_.nodes.size())) return -1;
    int cur = from;
    size_t start = 0;
    // For "Panel/Ok" start goes 0, 6, 9, and 9 is past the length of 8. An empty path takes one
    // round with an empty part and ends at from.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (!part.empty() && part != ".") {
            int next = -1;
            for (int c : children_[cur])
                if (proto_.nodes[c].name == part) {
                    next = c;
                    break;
                }
            if (next < 0) return -1;
            cur = next;
        }
        start = end + 1;
    }
    return cur;
}

bool Parser::ReadRef(const Json& j, const std::string& path, int& out) {
    // Null and an empty text are good values meaning no node, so they give true with -1; callers
    // that need a node must test for it. Paths start at the root of the file, whichever node holds
    // the reference, and can only be resolved after BuildTree has finished.
    out = -1;
    if (j.is_null()) return true;
    if (!j.is_string()) return WrongType(path, "node path", j), false;
    std::string p = j.get<std::string>();
    if (p.empty()) return true;
    out = Resolve(0, p);
    if (out < 0) return Err(path, "dangling reference: no node at " + Quote(p)), false;
    return true;
}

// The result says whether the key belongs to the transform, not whether its value was good. A bad
// value has been reported already and must not be called an unknown key as well.
bool Parser::TransformKey(ProtoNode& pn, const std::string& k, const Json& v, const std::string& path) {
    std::string p = path + "/" + k;
    if (k == "active") {
        ReadBool(v, p, pn.active);
    } else if (k == "pos") {
        float f[3] = {0, 0, 0};
        if (ReadNumbers(v, p, 2, 3, f)) pn.position = {f[0], f[1], f[2]};
    } else if (k == "anchored") {
        Vec2 a;
        // Pixels become world units: [96, -192] gives 0.5 and -1. With only two numbers to go by,
        // z is left as it stands, which on a template instance is the template's own.
        if (ReadVec2(v, p, a)) pn.position = {a.x / kPixelsPerUnit, a.y / kPixelsPerUnit, pn.position.z};
    } else if (k == "rot") {
        ReadFloat(v, p, pn.rotation);
    } else if (k == "scale") {
        float f[3] = {1, 1, 1};
        size_t n = 0;
        // One number scales all three axes. A pair leaves z at the 1 it starts with, so [2, 3]
        // becomes 2, 3, 1.
        if (v.is_number()) {
            float s = v.get<float>();
            pn.scale = {s, s, s};
        } else if (ReadNumbers(v, p, 2, 3, f, &n)) {
            pn.scale = {f[0], f[1], f[2]};
        }
    } else {
        return false;
    }
    return true;
}

void Parser::ReadNodeKeys(
    Built& b, std::initializer_list<std::string_view> skipped,
    const std::function<void(const std::string&, const Json&, const std::string&)>& other) {
    const Json& j = *b.json;
    ProtoNode& pn = proto_.nodes[b.index];
    // Both keys are still read below, and as items come in file order the later one settles x and
    // y.
    if (j.contains("pos") && j.contains("anchored"))
        Err(b.path + "/anchored", "give either pos (world units) or anchored (pixels), not both");
    for (const auto& el : j.items()) {
        const std::string& k = el.key();
        if (std::find(skipped.begin(), skipped.end(), k) != skipped.end()) continue;
        size_t faults = errors_.size();
        if (TransformKey(pn, k, el.value(), b.path)) {
            // On a template instance these keys override the template root's values: never
            // defaults there.
            const ProtoNode fresh;
            // pos and anchored both end up in position, so one comparison serves the two.
            bool same = k == "active"  ? pn.active == fresh.active
                        : k == "rot"   ? pn.rotation == fresh.rotation
                        : k == "scale" ? pn.scale == fresh.scale
                                       : pn.position == fresh.position;
            if (!b.instance && errors_.size() == faults && same) AtDefault(b.path + "/" + k);
            continue;
        }
        other(k, el.value(), b.path + "/" + k);
    }
}

void Parser::ReadNode(Built& b) {
    ProtoNode& pn = proto_.nodes[b.index];
    auto own = [&](const std::string& k, const Json& v, const std::string& p) {
        // Plain members come from the table. Only the keys it does not know go on to the special
        // cases below.
        if (ReadSlot(KeysOf(pn), k, v, p)) {
            return;
        } else if (k == "sortOrder") {  // none and 0 differ: 0 is a draw-order group of its own
            int order = 0;
            if (ReadInt(v, p, order)) pn.sortGroup.emplace().order = order;
        } else if (k == "sprite" || k == "text" || k == "image" || k == "button" || k == "pointer" ||
                   k == "input" || k == "collider" || k == "body" || k == "animator" || k == "animation" ||
                   k == "skeleton" || k == "audio" || k == "particles" || k == "twist" || k == "pinch") {
            // ReadView goes through the keys of the value and takes it for an object, so other
            // types must be turned away here.
            if (!v.is_object()) return WrongType(p, "object", v);
            ReadView(b.index, k, v, p);
        } else {
            UnknownKey(b.path, k, "a node");
        }
    };
    ReadNodeKeys(b, {"name", "children", "controllers"}, own);
    ReadControllerFields(b);
}

void Parser::ReadControllers(Built& b) {
    // Settles which controllers each node has, without their fields, so that a field anywhere in
    // the file can be checked against a controller on another node. controllerOf gets an entry for
    // each one in the list, good or bad: with a broken one between two good ones it reads 0, -1,
    // 1, and the fields later find their own controller.
    const Json& j = *b.json;
    if (b.instance || !j.contains("controllers")) return;
    const Json& list = j["controllers"];
    std::string path = b.path + "/controllers";
    if (!list.is_array()) return WrongType(path, "a list of controllers", list);
    ProtoNode& pn = proto_.nodes[b.index];
    for (size_t i = 0; i < list.size(); ++i) {
        // Starts as skipped and is overwritten at the end of the round, so each continue in
        // between leaves it right.
        b.controllerOf.push_back(-1);
        const Json& c = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!IsObject(c, p, "a controller")) continue;
        std::string cls;
        if (!c.contains("class")) {
            Err(p, "a controller needs a class");
            continue;
        }
        if (!ReadString(c["class"], p + "/class", cls)) continue;
        // Once the class is known, faults name it instead of its number in the list.
        p = path + "/" + cls;
        const ClassInfo* info = FindClass(cls, p);
        if (!info) continue;
        if (info->kind != ClassInfo::Kind::Controller || !info->createController) {
            Err(p, Quote(cls) + " is not a controller class");
            continue;
        }
        ProtoController pc;
        pc.cls = info;
        if (c.contains("enabled") && ReadBool(c["enabled"], p + "/enabled", pc.enabled) &&
            pc.enabled == ProtoController{}.enabled)
            AtDefault(p + "/enabled");
        b.controllerOf.back() = static_cast<int>(pn.controllers.size());
        pn.controllers.push_back(std::move(pc));
    }
}

void Parser::ReadControllerFields(Built& b) {
    const Json& j = *b.json;
    // A value that is no list has been reported by ReadControllers, so it is passed over quietly
    // here.
    if (!j.contains("controllers") || !j["controllers"].is_array()) return;
    const Json& list = j["controllers"];
    for (size_t i = 0; i < list.size() && i < b.controllerOf.size(); ++i) {
        int ci = b.controllerOf[i];
        if (ci < 0) continue;
        ProtoController& pc = proto_.nodes[b.index].controllers[ci];
        std::string p = b.path + "/controllers/" + pc.cls->name;
        for (const auto& el : list[i].items()) {
            const std::string& k = el.key();
            if (k == "class" || k == "enabled") continue;
            if (k != "fields") {
                UnknownKey(p, k, "a controller");
                continue;
            }
            if (!el.value().is_object()) {
                WrongType(p + "/fields", "object", el.value());
                continue;
            }
            ReadFields(el.value(), *pc.cls, pc.cls->name, p + "/fields",
                       [&](const FieldDecl* decl, const std::string&, Value v) {
                           pc.values.emplace_back(decl, std::move(v));
                       });
        }
    }
}

void Parser::ReadOverrides(Built& b) {
    // This is the copy made by BuildTree, so an override changes this one instance and not the
    // cached template.
    ProtoNode& pn = proto_.nodes[b.index];
    auto own = [&](const std::string& k, const Json& v, const std::string& p) {
        if (k == "text") {
            std::string text;
            if (!ReadString(v, p, text)) return;
            // The instance's label: on its root, or the first node below that has one.
            TextView* label = nullptr;
            // The nodes of the copy lie side by side from b.index on, so this range covers all of
            // them and no others. Depth-first order makes the first match the root or the one met
            // first in file order.
            for (size_t i = b.index; i < b.index + b.instanceSize && !label; ++i)
                if (proto_.nodes[i].text) label = &*proto_.nodes[i].text;
            if (label)
                label->text = text;
            else
                Err(p, "the template has no text label to set");
        } else if (k == "fields") {
            if (!v.is_object()) return WrongType(p, "object of \"Class.field\": value", v);
            for (const auto& f : v.items()) {
                std::string fp = p + "/" + f.key();
                // Split at the first dot: "Door.speed" is the field speed on the controller Door.
                size_t dot = f.key().find('.');
                if (dot == std::string::npos) {
                    Err(fp, "an override names Class.field");
                    continue;
                }
                std::string cls = f.key().substr(0, dot), field = f.key().substr(dot + 1);
                const ClassInfo* info = FindClass(cls, fp);
                if (!info) continue;
                ProtoController* target = nullptr;
                // Only controllers on the root itself are searched. IsA lets the key name a base
                // class, and the field is then looked up on the controller's real class, so fields
                // a derived class declares can be reached too.
                for (auto& c : pn.controllers)
                    if (c.cls->IsA(info)) {
                        target = &c;
                        break;
                    }
                if (!target) {
                    Err(fp, "the template root has no " + cls + " controller");
                    continue;
                }
                const FieldDecl* decl = target->cls->FindField(field);
                if (!decl) {
                    Err(fp, "unknown field " + Quote(field) + " of " + target->cls->name);
                    continue;
                }
                Value val;
                if (!ReadValue(f.value(), FieldOf(*decl), fp, val)) continue;
                auto& values = target->values;
                // A value the template set for this field is replaced where it stands, so the
                // override does not leave two entries for one field.
                auto it =
                    std::find_if(values.begin(), values.end(), [&](auto& e) { return e.first == decl; });
                if (it != values.end())
                    it->second = std::move(val);
                else
                    values.emplace_back(decl, std::move(val));
            }
        } else {
            Err(p, Quote(k) +
                       " cannot be set on a template instance (only name, active, pos, anchored, rot, "
                       "scale, text and fields)");
        }
    };
    ReadNodeKeys(b, {"template", "name", "children", "controllers"}, own);
}

std::shared_ptr<Proto> Parser::ParseFile(const Json& doc) {
    // Null is for a file that cannot be used at all: not an object, another version, no root, or a
    // root that could not be built. Lesser faults are reported and the rest is still returned, so
    // a caller cannot take a result as proof that the file had none.
    if (!IsObject(doc, "(file)", "a content file")) return nullptr;
    if (!FormatOk(doc, true)) return nullptr;
    bool sceneFile = file_.rfind("scenes/", 0) == 0;
    for (const auto& el : doc.items()) {
        const std::string& k = el.key();
        if (k == "format" || k == "root") continue;
        if (k == "scene" && sceneFile) {
            std::string name;
            if (ReadString(el.value(), "scene", name) && name.empty())
                Err("scene", "the scene name is empty");
            continue;
        }
        if (k == "scene")
            Err("scene", "only files under scenes/ carry a scene name");
        else
            UnknownKey("", k, "a scene or template file");
    }
    if (sceneFile && !doc.contains("scene")) Err("scene", "a scene file needs \"scene\": \"<Name>\"");
    if (!doc.contains("root")) return Err("root", "the file has no root node"), nullptr;
    proto_.path = file_;
    // From here on the node list has its full length, which the passes below need in order to hold
    // references into it.
    BuildTree(doc["root"], -1, "");
    // The root itself was refused, for instance because it names a template that could not be
    // loaded; that fault is already in the list.
    if (proto_.nodes.empty()) return nullptr;
    // Controllers first: field references and bindings look at the controllers of any node.
    for (auto& b : built_) ReadControllers(b);
    for (auto& b : built_) {
        if (b.instance)
            ReadOverrides(b);
        else
            ReadNode(b);
    }
    // Has to come last: a rule is given the whole tree and must see field values from every node.
    RunContentRules();
    return std::make_shared<Proto>(std::move(proto_));
}

// The classes' own rules, on the controllers written in this file (a nested template's were
// run when that file was read).
void Parser::RunContentRules() {
    // A rule may report a fault at any node index. Nodes written in this file are found here; one
    // from inside a nested template is not, and its fault is placed on the controller whose rule
    // is running. The pointers hold because built_ no longer changes.
    std::map<int, const std::string*> pathOf;
    for (auto& b : built_) pathOf[b.index] = &b.path;
    for (auto& b : built_) {
        if (b.instance) continue;
        for (auto& pc : proto_.nodes[b.index].controllers) {
            auto fault = [&](int at, const std::string& sub, const std::string& what) {
                auto it = pathOf.find(at);
                std::string base = it != pathOf.end() ? *it->second : b.path + "/controllers/" + pc.cls->name;
                Err(sub.empty() ? base : base + "/" + sub, what);
            };
            ContentRuleCheck check{proto_, b.index, pc, fault};
            // Goes from the class itself up through its bases, so inherited rules are run as well,
            // the most derived first.
            for (const ClassInfo* c = pc.cls; c; c = c->base)
                if (c->contentRule) c->contentRule(check);
        }
    }
}

// ---- values ------------------------------------------------------------------------------------
bool Parser::ReadValue(const Json& j, const Field& f, const std::string& path, Value& out) {
    // Reset before reading, but a failure may leave it half filled: a missing asset, for example,
    // has its name in s by then. Callers must drop the value on false, or replace it as the list
    // case does.
    out = Value(f.type);
    switch (f.type) {
        case FieldType::Bool:
            return ReadBool(j, path, out.b);
        case FieldType::Int:
            return ReadInt(j, path, out.i);
        case FieldType::Float:
            return ReadFloat(j, path, out.f);
        case FieldType::Text:
            return ReadString(j, path, out.s);
        case FieldType::Node:
        case FieldType::Controller: {
            if (inAsset_) return Err(path, "an asset cannot refer to nodes"), false;
            if (!ReadRef(j, path, out.node)) return false;
            if (f.type == FieldType::Controller && f.refClass) {
                out.className = f.refClass->name;
                // No node is accepted, but a node that is named must have a controller of this
                // class or of one derived from it. This is why ReadControllers goes over the whole
                // file before any field is read.
                if (out.node >= 0) {
                    bool has = false;
                    for (auto& c : proto_.nodes[out.node].controllers) has = has || c.cls->IsA(f.refClass);
                    if (!has)
                        return Err(path, "dangling reference: node " + Quote(j.get<std::string>()) +
                                             " has no " + f.refClass->name + " controller"),
                               false;
                }
            }
            return true;
        }
        case FieldType::Template:
        case FieldType::Asset: {
            // Null and an empty text both mean "none" and pass without a look at the disk.
            if (j.is_null()) return true;
            if (!ReadString(j, path, out.s)) return false;
            if (out.s.empty()) return true;
            const char* what = f.type == FieldType::Template ? "template" : "asset";
            if (!impl_.FileExists(out.s))
                return Err(path, std::string("missing ") + what + " " + Quote(out.s)), false;
            // The class is looked up with ClassDB::Find and not FindClass, so that one message can
            // say both what the file holds and what was expected.
            if (f.type == FieldType::Asset && f.refClass) {
                std::string cls = impl_.AssetClassOf(out.s);
                const ClassInfo* info = ClassDB::Find(cls);
                if (!info || !info->IsA(f.refClass))
                    return Err(path, "asset " + Quote(out.s) + " is " +
                                         (cls.empty() ? "unreadable" : "a " + cls) + ", expected a " +
                                         f.refClass->name),
                           false;
            }
            return true;
        }
        case FieldType::Picture:
            if (!j.is_object()) return WrongType(path, "picture object", j), false;
            // Faults inside the picture are reported there and the value is still kept, with as
            // much of it as could be read.
            ReadPicture(j, path, out.picture);
            return true;
        case FieldType::Clip:
            if (!ReadString(j, path, out.s)) return false;
            if (!out.s.empty() && !impl_.SoundExists(out.s))
                return Err(path, "missing sound " + Quote(out.s) + " (no sounds/" + out.s + ".json)"), false;
            return true;
        case FieldType::Record: {
            std::string name = f.refClass ? f.refClass->name : "record";
            if (!j.is_object()) return WrongType(path, name + " object", j), false;
            if (!f.refClass) return Err(path, "record class not registered"), false;
            // Record fields go by name rather than by declaration, and a bad one is left out
            // without refusing the record.
            ReadFields(j, *f.refClass, name, path, [&](const FieldDecl*, const std::string& key, Value v) {
                out.record.emplace_back(key, std::move(v));
            });
            return true;
        }
        case FieldType::List: {
            if (!j.is_array())
                return WrongType(path, std::string("a list of ") + FieldTypeName(f.element), j), false;
            // A bad entry stays as a default one, so the entries after it keep their places
            // (the level list is indexed by level number).
            for (size_t i = 0; i < j.size(); ++i) {
                Value e;
                if (!ReadValue(j[i], {f.element, FieldType::Bool, f.refClass}, path + "/" + std::to_string(i),
                               e)) {
                    // Starts again from a default, because the failed read may have left a name or
                    // a node behind that must not be used. For a list of three with a bad second
                    // entry, the third is still found at index 2.
                    e = Value(f.element);
                    if (f.element == FieldType::Controller && f.refClass) e.className = f.refClass->name;
                    e.s.clear();
                    e.node = -1;
                }
                out.list.push_back(std::move(e));
            }
            return true;
        }
    }
    return false;
}

// ---- pictures --------------------------------------------------------------------------------
void Parser::ReadShape(const Json& j, const std::string& path, Shape& s) {
    if (!j.is_object()) return WrongType(path, "shape object", j);
    for (const auto& el : j.items()) {
        const std::string& k = el.key();
        const Json& v = el.value();
        std::string p = path + "/" + k;
        if (ReadSlot(KeysOf(s), k, v, p)) continue;
        if (k == "points")
            ReadPoints(v, p, 2, s.points);
        else
            UnknownKey(path, k, "a shape");
    }
    // Checked after all keys, since kind may be written after points. ReadPoints asks for only 2
    // because it cannot tell which shape it is reading for: a polygon of 2 points passes there and
    // is reported here.
    if ((s.kind == Shape::Kind::Polygon && s.points.size() < 3) ||
        (s.kind == Shape::Kind::Line && s.points.size() < 2))
        Err(path + "/points", s.kind == Shape::Kind::Polygon ? "a polygon needs at least 3 points"
                                                             : "a line needs at least 2 points");
}

bool Parser::PictureKey(const std::string& k, const Json& v, const std::string& path, Picture& pic) {
    // True means the key belongs to a picture, even if its value was bad; that keeps a reported
    // fault from being followed by one about an unknown key. Views that mix picture keys with
    // their own use this directly.
    if (k != "emoji" && k != "image" && k != "shape") return false;
    std::string p = path + "/" + k;
    // kind is only set once a key has been read well, so an image can still fill the picture after
    // an emoji that failed.
    if (pic.kind != Picture::Kind::None) {
        Err(p, "a picture is one of emoji, image or shape, not several");
        return true;
    }
    if (k == "emoji") {
        if (ReadString(v, p, pic.emoji)) {
            if (pic.emoji.empty())
                Err(p, "the emoji is empty");
            else
                pic.kind = Picture::Kind::Emoji;
        }
    } else if (k == "image") {
        std::string file;
        if (!ReadFile(v, p, "image file", file)) return true;
        // Compared in lower case, so photo.PNG passes.
        std::string ext = Lower(fs::path(file).extension().string());
        if (ext != ".png" && ext != ".svg") {
            Err(p, "an image is a PNG or SVG file, found " + Quote(file));
            return true;
        }
        pic.kind = Picture::Kind::Image;
        pic.file = file;
    } else {
        Shape s;
        ReadShape(v, p, s);
        // A shape with faults inside it is still taken. Only a value that is no object leaves the
        // picture without a kind.
        if (v.is_object()) {
            pic.kind = Picture::Kind::Shape;
            pic.shape = std::move(s);
        }
    }
    return true;
}

void Parser::ReadPicture(const Json& j, const std::string& path, Picture& pic) {
    for (const auto& el : j.items())
        if (!PictureKey(el.key(), el.value(), path, pic)) UnknownKey(path, el.key(), "a picture");
}

// ---- views -------------------------------------------------------------------------------------
void Parser::ReadView(int node, const std::string& key, const Json& j, const std::string& path) {
    // The caller has made sure that the value is an object. Bindings such as onClick are stored on
    // the node and not in the view they are written under, so they are written as they are read.
    ProtoNode& pn = proto_.nodes[node];
    // Every key of the view: the plain ones from the table, the others by handle, which says
    // whether it knew the key; one neither knows is reported as an unknown key of `what`.
    auto each = [&](const char* what, const KeyTable& plain, auto&& handle) {
        // The slots of a table point into the view being filled, so that view must stay where it
        // is until this loop is done; only then is it moved into the node.
        for (const auto& el : j.items()) {
            std::string p = path + "/" + el.key();
            if (!ReadSlot(plain, el.key(), el.value(), p) && !handle(el.key(), el.value(), p))
                UnknownKey(path, el.key(), what);
        }
    };
    auto none = [](const std::string&, const Json&, const std::string&) { return false; };
    if (key == "sprite") {
        SpriteView s;
        // Hands on path and not the longer one with the key, because PictureKey appends the key
        // itself.
        each("a sprite", KeysOf(s), [&](const std::string& k, const Json& v, const std::string&) {
            return PictureKey(k, v, path, s.picture);
        });
        pn.sprite = std::move(s);
    } else if (key == "text") {
        TextView t;
        each("a text", KeysOf(t), none);
        pn.text = std::move(t);
    } else if (key == "image") {
        ImageView im;
        each("an image", KeysOf(im), [&](const std::string& k, const Json& v, const std::string&) {
            return PictureKey(k, v, path, im.picture);
        });
        pn.image = std::move(im);
    } else if (key == "button") {
        ButtonView bt;
        each("a button", KeysOf(bt), [&](const std::string& k, const Json& v, const std::string& p) {
            if (k == "onClick") return ReadBindings(v, p, pn.onClick), true;
            return false;
        });
        pn.button = std::move(bt);
    } else if (key == "pointer") {
        pn.pointerEvents.emplace();
        PointerEventsView& pe = *pn.pointerEvents;
        each("pointer events", KeysOf(pe), [&](const std::string& k, const Json& v, const std::string& p) {
            if (k == "onDown") return ReadBindings(v, p, pn.onDown), true;
            if (k == "onUp") return ReadBindings(v, p, pn.onUp), true;
            if (k == "onSlide") return ReadBindings(v, p, pn.onSlide), true;
            return false;
        });
    } else if (key == "input") {
        InputFieldView in;
        each("an input field", KeysOf(in), [&](const std::string& k, const Json& v, const std::string& p) {
            if (k == "onEndEdit") return ReadBindings(v, p, pn.onEndEdit), true;
            return false;
        });
        pn.inputField = std::move(in);
    } else if (key == "collider") {
        ColliderView c;
        int shapes = 0;
        each("a collider", KeysOf(c), [&](const std::string& k, const Json& v, const std::string& p) {
            using K = ColliderView::Kind;
            if (k == "box" || k == "circle" || k == "polygon") {
                // Counts shape keys whether or not they are read well, so a circle after a broken
                // box is refused too. This is stricter than a picture, where a failed kind leaves
                // room for another.
                if (++shapes > 1)
                    return Err(p, "a collider is one of box, circle or polygon, not several"), true;
                if (k == "box" && ReadVec2(v, p, c.size)) c.kind = K::Box;
                if (k == "circle" && ReadFloat(v, p, c.radius)) c.kind = K::Circle;
                if (k == "polygon" && ReadPoints(v, p, 3, c.points)) c.kind = K::Polygon;
                return true;
            }
            return false;
        });
        pn.collider = std::move(c);
    } else if (key == "body") {
        BodyView bd;
        each("a body", KeysOf(bd), none);
        pn.body = std::move(bd);
    } else if (key == "animator") {
        ReadAnimator(node, j, path, pn.animator.emplace());
    } else if (key == "animation") {
        SimpleAnimationView a;
        each("an animation", KeysOf(a), [&](const std::string& k, const Json& v, const std::string& p) {
            if (k == "clip") return ReadClip(node, v, p, "", a.clip), true;
            return false;
        });
        // A clip that was written but could not be read has its own fault, so this one is only for
        // a missing key. In both cases the node gets no animation.
        if (!a.clip && !j.contains("clip")) Err(path, "an animation needs a clip");
        if (a.clip) pn.simpleAnimation = std::move(a);
    } else if (key == "skeleton") {
        SkeletonView s;
        // There are no plain keys here, hence the empty table. A clip that fails is left out of
        // the map and the others stay.
        each("a skeleton", {}, [&](const std::string& k, const Json& v, const std::string& p) {
            if (k != "animations") return false;
            if (!v.is_object()) return WrongType(p, "object of named clips", v), true;
            for (const auto& el : v.items()) {
                ClipPtr clip;
                if (ReadClip(node, el.value(), p + "/" + el.key(), el.key(), clip))
                    s.animations[el.key()] = clip;
            }
            return true;
        });
        pn.skeleton = std::move(s);
    } else if (key == "audio") {
        AudioView a;
        each("an audio view", KeysOf(a), [&](const std::string& k, const Json& v, const std::string& p) {
            if (k == "clip") {
                // The fault is reported, but the name stays in the view.
                if (ReadString(v, p, a.clip) && !a.clip.empty() && !impl_.SoundExists(a.clip))
                    Err(p, "missing sound " + Quote(a.clip) + " (no sounds/" + a.clip + ".json)");
                return true;
            }
            return false;
        });
        pn.audio = std::move(a);
    } else if (key == "particles") {
        ParticleView pv;
        each("particles", KeysOf(pv), [&](const std::string& k, const Json& v, const std::string&) {
            return PictureKey(k, v, path, pv.picture);
        });
        pn.particles = std::move(pv);
    } else if (key == "twist") {
        TwistGestureView t;
        each("a twist gesture", KeysOf(t), none);
        pn.twist = std::move(t);
    } else if (key == "pinch") {
        PinchGestureView t;
        each("a pinch gesture", KeysOf(t), none);
        pn.pinch = std::move(t);
    }
}

void Parser::ReadAnimator(int node, const Json& j, const std::string& path, AnimatorView& a) {
    // States are read inside this loop and defaults only after it, because a default names a state
    // and the file may put it first.
    for (const auto& el : j.items()) {
        const std::string& k = el.key();
        const Json& v = el.value();
        std::string p = path + "/" + k;
        if (k == "states") {
            if (!v.is_array()) {
                WrongType(p, "a list of states", v);
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& s = v[i];
                std::string sp = p + "/" + std::to_string(i);
                if (!IsObject(s, sp, "a state")) continue;
                AnimatorView::State st;
                if (!s.contains("name")) {
                    Err(sp, "a state needs a name");
                    continue;
                }
                if (!ReadString(s["name"], sp + "/name", st.name)) continue;
                if (st.name.empty()) {
                    Err(sp + "/name", "a state needs a name");
                    continue;
                }
                // From here on faults name the state, which stays right when others are put before
                // it.
                sp = p + "/" + st.name;
                bool ok = true;
                for (const auto& f : s.items()) {
                    std::string fp = sp + "/" + f.key();
                    if (f.key() == "name") continue;
                    size_t faults = errors_.size();
                    if (ReadSlot(KeysOf(st), f.key(), f.value(), fp)) {
                        // Four layers, to match the four entries of defaultStates, which are
                        // indexed by this number.
                        if (errors_.size() == faults && (st.layer < 0 || st.layer > 3))
                            Err(fp, "a layer is 0 to 3, found " + std::to_string(st.layer)), ok = false;
                    } else if (f.key() == "clip") {
                        // ReadClip stands on the left so that it runs, and reports what it finds,
                        // even when an earlier key has failed.
                        ok = ReadClip(node, f.value(), fp, st.name, st.clip) && ok;
                    } else {
                        UnknownKey(sp, f.key(), "a state");
                    }
                }
                // Layers may share a name (a play on a layer takes that layer's own), one layer may not.
                for (auto& other : a.states)
                    if (other.name == st.name && other.layer == st.layer)
                        Err(sp,
                            "two states named " + Quote(st.name) + " on layer " + std::to_string(st.layer)),
                            ok = false;
                if (!st.clip) {
                    // A state without keys holds the pose: an empty clip, so players never meet null.
                    auto empty = std::make_shared<Clip>();
                    empty->name = st.name;
                    empty->length = 0;
                    st.clip = empty;
                }
                // A state with a fault of its own is left out whole, so a default that names it is
                // then reported as dangling.
                if (ok) a.states.push_back(std::move(st));
            }
        } else if (k != "defaults" && !ReadSlot(KeysOf(a), k, v, p)) {
            UnknownKey(path, k, "an animator");
        }
    }
    // One entry per layer always, so players may index it by layer.
    a.defaultStates.assign(4, "");
    if (!j.contains("defaults")) return;
    const Json& d = j["defaults"];
    std::string p = path + "/defaults";
    if (!d.is_array()) return WrongType(p, "a list of state names, one per layer", d);
    if (d.size() > 4) return Err(p, "there are 4 layers, found " + std::to_string(d.size()) + " defaults");
    for (size_t layer = 0; layer < d.size(); ++layer) {
        std::string name;
        std::string lp = p + "/" + std::to_string(layer);
        // An empty name is how a list skips a layer: ["", "Idle"] sets a default for layer 1
        // alone.
        if (!ReadString(d[layer], lp, name) || name.empty()) continue;
        auto it = std::find_if(a.states.begin(), a.states.end(), [&](auto& s) { return s.name == name; });
        if (it == a.states.end())
            Err(lp, "dangling reference: no state named " + Quote(name));
        else if (it->layer != static_cast<int>(layer))
            Err(lp, "state " + Quote(name) + " is on layer " + std::to_string(it->layer) + ", not " +
                        std::to_string(layer));
        else
            a.defaultStates[layer] = name;
    }
}

// ---- clips -------------------------------------------------------------------------------------
namespace {
const std::vector<EnumName> kTrackProperties = [] {
    using P = Track::Property;
    return EnumNames<P>({{"position", P::Position},
                         {"anchored", P::AnchoredPosition},
                         {"scale", P::Scale},
                         {"rotation", P::Rotation},
                         {"color", P::Color},
                         {"alpha", P::Alpha},
                         {"active", P::Active},
                         {"takesPresses", P::TakesPresses}});
}();
}  // namespace

std::shared_ptr<Clip> Parser::ParseClip(const Json& j, const std::string& path) {
    auto clip = std::make_shared<Clip>();
    // Null is returned for this one reason. Every later fault drops a track or an event and the
    // rest of the clip stands.
    if (!j.is_object()) return WrongType(path, "clip object or anims/ file", j), nullptr;
    // False when a length was written but could not be read. The times are then not checked, since
    // each would be reported against a length the file never meant.
    bool lengthOk = true;
    // A clip file has nothing in front of its keys, so its paths start with the key itself and not
    // with a slash.
    auto where = [&](const std::string& p) { return path.empty() ? p : path + "/" + p; };
    for (const auto& el : j.items()) {
        const std::string& k = el.key();
        const Json& v = el.value();
        std::string p = where(k);
        size_t faults = errors_.size();
        if (ReadSlot(KeysOf(*clip), k, v, p)) {
            if (k != "length") continue;
            lengthOk = errors_.size() == faults;
            if (lengthOk && clip->length < 0) Err(p, "a clip's length cannot be negative"), clip->length = 0;
        } else if (k == "format" && path.empty()) {
            continue;  // clip files may carry the format version like every other file
        } else if (k != "tracks" && k != "events") {
            UnknownKey(path, k, "a clip");
        }
    }
    // The loop above only reads plain keys. Tracks and events had to wait, because length may be
    // written after them and their times are checked against it.
    float length = clip->length;
    if (j.contains("tracks")) {
        const Json& ts = j["tracks"];
        if (!ts.is_array()) {
            WrongType(where("tracks"), "a list of tracks", ts);
        } else {
            for (size_t i = 0; i < ts.size(); ++i) {
                const Json& t = ts[i];
                std::string tp = where("tracks/" + std::to_string(i));
                if (!IsObject(t, tp, "a track")) continue;
                Track tr;
                bool ok = true, hasProp = false;
                using P = Track::Property;
                for (const auto& el : t.items()) {
                    const std::string& k = el.key();
                    std::string p = tp + "/" + k;
                    if (k == "path")
                        ok = ReadString(el.value(), p, tr.path) && ok;
                    else if (k == "prop")
                        hasProp = ReadEnum(el.value(), p, EnumOf(&tr.property, kTrackProperties));
                    else if (ReadSlot(KeysOf(tr), k, el.value(), p))
                        continue;
                    else if (k != "keys")
                        UnknownKey(tp, k, "a track");
                }
                // Without a known property there is no telling how many values a key needs, so the
                // keys are not read. A prop that was written but wrong has been reported by
                // ReadEnum.
                if (!hasProp) {
                    if (!t.contains("prop")) Err(tp, "a track needs a prop");
                    continue;
                }
                const bool onOff = tr.property == P::Active || tr.property == P::TakesPresses;
                if (onOff) tr.step = true;  // on or off: nothing between
                if (!t.contains("keys") || !t["keys"].is_array()) {
                    if (t.contains("keys"))
                        WrongType(tp + "/keys", "a list of [t, v...] keys", t["keys"]);
                    else
                        Err(tp, "a track needs keys");
                    continue;
                }
                // How many values follow the time in a key. A position takes 2 or 3, so its whole
                // key has 3 or 4 entries. Rotation, alpha and the on-or-off properties keep the 1
                // set here.
                size_t minV = 1, maxV = 1;
                switch (tr.property) {
                    case P::Position:
                        minV = 2, maxV = 3;
                        break;
                    case P::AnchoredPosition:
                        minV = maxV = 2;
                        break;
                    case P::Scale:
                        minV = 1, maxV = 3;
                        break;
                    case P::Color:
                        minV = 3, maxV = 4;
                        break;
                    default:
                        break;
                }
                const Json& keys = t["keys"];
                for (size_t n = 0; n < keys.size(); ++n) {
                    const Json& key = keys[n];
                    std::string kp = tp + "/keys/" + std::to_string(n);
                    Track::Key tk;
                    // The short forms come first: [0, "#ff0000"] for a colour and [0, true] for on
                    // or off. Everything else is read as plain numbers, so [0, 1] is also good for
                    // an on-or-off track.
                    if (key.is_array() && key.size() == 2 && tr.property == P::Color && key[1].is_string()) {
                        Color c;
                        if (!ReadFloat(key[0], kp + "/0", tk.time) || !ReadColor(key[1], kp + "/1", c)) {
                            ok = false;
                            continue;
                        }
                        tk.v[0] = c.r, tk.v[1] = c.g, tk.v[2] = c.b, tk.v[3] = c.a;
                    } else if (key.is_array() && key.size() == 2 && onOff && key[1].is_boolean()) {
                        if (!ReadFloat(key[0], kp + "/0", tk.time)) {
                            ok = false;
                            continue;
                        }
                        tk.v[0] = key[1].get<bool>() ? 1.0f : 0.0f;
                    } else {
                        // Room for the time and the four values of a colour, the longest key there
                        // is.
                        float f[5] = {0, 0, 0, 0, 0};
                        size_t count = 0;
                        if (!ReadNumbers(key, kp, minV + 1, maxV + 1, f, &count)) {
                            ok = false;
                            continue;
                        }
                        tk.time = f[0];
                        for (size_t c = 1; c < count; ++c) tk.v[c - 1] = f[c];
                        // count includes the time. A scale key [1, 2] has count 2 and becomes 2,
                        // 2, 2 at time 1; [1, 2, 3] has count 3 and becomes 2, 3, 1. A colour with
                        // three values has count 4 and gets full alpha.
                        if (tr.property == P::Scale && count == 2) tk.v[1] = tk.v[2] = tk.v[0];
                        if (tr.property == P::Scale && count == 3) tk.v[2] = 1;
                        if (tr.property == P::Color && count == 4) tk.v[3] = 1;
                    }
                    // Two keys at the same time are allowed. A key at fault is still added, so
                    // that the next is compared with its true neighbour, but the track as a whole
                    // is then dropped.
                    if (!tr.keys.empty() && tk.time < tr.keys.back().time)
                        Err(kp, "keys out of time order"), ok = false;
                    // The margin lets a key at the very end pass when rounding puts it a hair
                    // beyond the length.
                    if (lengthOk && (tk.time < 0 || tk.time > length + 1e-4f))
                        Err(kp, "key time " + std::to_string(tk.time) + " is outside the clip (0 to " +
                                    std::to_string(length) + ")"),
                            ok = false;
                    tr.keys.push_back(tk);
                }
                if (ok) clip->tracks.push_back(std::move(tr));
            }
        }
    }
    if (j.contains("events")) {
        const Json& es = j["events"];
        // The tracks read so far are kept: only the events are lost.
        if (!es.is_array()) return WrongType(where("events"), "a list of events", es), clip;
        for (size_t i = 0; i < es.size(); ++i) {
            const Json& e = es[i];
            std::string ep = where("events/" + std::to_string(i));
            if (!IsObject(e, ep, "an event")) continue;
            AnimEvent ev;
            bool ok = true;
            for (const auto& el : e.items()) {
                const std::string& k = el.key();
                const Json& v = el.value();
                std::string p = ep + "/" + k;
                if (k == "time") {
                    ok = ReadFloat(v, p, ev.time) && ok;
                    if (lengthOk && (ev.time < 0 || ev.time > length + 1e-4f))
                        Err(p, "event time is outside the clip"), ok = false;
                } else if (k == "method") {
                    ok = ReadString(v, p, ev.method) && ok;
                } else if (k == "arg") {
                    // Tested before the general number case, which a whole number would also meet.
                    // The event then holds an int, and FitClip makes it a float where the
                    // operation wants one.
                    if (v.is_number_integer()) {
                        int n = 0;
                        ok = ReadInt(v, p, n) && ok;
                        ev.arg = n;
                    } else if (v.is_number()) {
                        ev.arg = v.get<float>();
                    } else if (v.is_string()) {
                        ev.arg = v.get<std::string>();
                    } else {
                        Err(p, "argument mismatch: an animation event takes a number or a text, found " +
                                   KindOf(v));
                        ok = false;
                    }
                } else {
                    UnknownKey(ep, k, "an event");
                }
            }
            // Asks ok first, so that a method of the wrong type is not reported a second time as
            // missing.
            if (ev.method.empty()) {
                if (ok) Err(ep, "an event needs a method");
                continue;
            }
            if (ok) clip->events.push_back(std::move(ev));
        }
    }
    return clip;
}

bool Parser::ReadClip(int node, const Json& j, const std::string& path, const std::string& name,
                      ClipPtr& out) {
    // A text names a clip file, which is loaded once and shared and goes by its path. An object is
    // a clip for this place alone and takes the name passed in: that of its state or skeleton
    // entry, or "" for an animation.
    ClipPtr clip;
    if (j.is_string()) {
        std::string file = j.get<std::string>();
        if (!impl_.FileExists(file)) return Err(path, "missing file " + Quote(file)), false;
        clip = impl_.LoadClipFile(file);
        if (!clip)
            return Err(path, "clip file " + Quote(file) + " could not be loaded (see its own faults)"), false;
    } else {
        auto c = ParseClip(j, path);
        if (!c) return false;
        c->name = name;
        clip = c;
    }
    // FitClip may report faults, but the clip is used all the same, so the result is true.
    out = FitClip(node, clip, path);
    return true;
}

// Checks a clip where it is used: its tracks must reach nodes below the animated node and its
// events must name operations of the animated node's controllers. Events on float operations
// written as whole numbers are made floats (on a copy: a clip file is shared).
ClipPtr Parser::FitClip(int node, ClipPtr clip, const std::string& path) {
    // Tracks that lead nowhere are reported and stay in the clip. Paths are followed from the
    // animated node, not from the root as references in fields are.
    for (size_t i = 0; i < clip->tracks.size(); ++i)
        if (Resolve(node, clip->tracks[i].path) < 0)
            Err(path + "/tracks/" + std::to_string(i) + "/path", "dangling reference: no node at " +
                                                                     Quote(clip->tracks[i].path) + " below " +
                                                                     Quote(proto_.nodes[node].name));
    // Made at the first event that needs changing. When there is none, the clip that came in is
    // handed back and goes on being shared.
    std::shared_ptr<Clip> copy;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const AnimEvent& ev = clip->events[i];
        std::string ep = path + "/events/" + std::to_string(i);
        // The first controller on the node that has the operation decides which argument is
        // expected.
        const OpDecl* op = nullptr;
        for (auto& c : proto_.nodes[node].controllers)
            if ((op = c.cls->FindOp(ev.method))) break;
        if (!op) {
            Err(ep + "/method", "unknown operation " + Quote(ev.method) + ": no controller on " +
                                    Quote(proto_.nodes[node].name) + " has it");
            continue;
        }
        // The variant's current alternative tells what the file gave; monostate is an event
        // without an argument.
        ArgType given = std::holds_alternative<std::monostate>(ev.arg) ? ArgType::None
                        : std::holds_alternative<int>(ev.arg)          ? ArgType::Int
                        : std::holds_alternative<float>(ev.arg)        ? ArgType::Float
                                                                       : ArgType::Text;
        if (given == op->arg) continue;
        // Works in this direction only: 2 will do for a float operation, but 2.5 for an int
        // operation is a mismatch.
        if (op->arg == ArgType::Float && given == ArgType::Int) {
            if (!copy) copy = std::make_shared<Clip>(*clip);
            copy->events[i].arg = static_cast<float>(std::get<int>(ev.arg));
            continue;
        }
        Err(ep + "/arg", "argument mismatch: " + ev.method + " takes " + ArgTypeName(op->arg) +
                             " argument, given " + ArgTypeName(given));
    }
    return copy ? copy : clip;
}

std::shared_ptr<Clip> Parser::ParseClipFile(const Json& doc) {
    if (!IsObject(doc, "(file)", "a clip file")) return nullptr;
    // A clip file may leave out its version, so a missing one is no fault here.
    if (!FormatOk(doc, false)) return nullptr;
    auto clip = ParseClip(doc, "");
    if (clip) clip->name = file_;
    return clip;
}

// ---- bindings ----------------------------------------------------------------------------------
const OpDecl* Parser::FindOp(int node, const ClassInfo* filter, const std::string& method,
                             const std::string& path) {
    // Separates the two messages below: the node has no controller of the wanted class, or it has
    // one but without this operation.
    bool classFound = false;
    for (auto& c : proto_.nodes[node].controllers) {
        if (filter && !c.cls->IsA(filter)) continue;
        classFound = true;
        if (auto* op = c.cls->FindOp(method)) return op;
    }
    const std::string& name = proto_.nodes[node].name;
    if (filter && !classFound)
        Err(path, "dangling reference: node " + Quote(name) + " has no " + filter->name + " controller");
    else
        Err(path, "unknown operation " + Quote(method) + ": no " + (filter ? filter->name : "controller") +
                      " on " + Quote(name) + " has it");
    return nullptr;
}

bool Parser::FitArg(const OpDecl* op, const Json* arg, const std::string& path, ProtoBinding& pb) {
    // Turns the written argument into a value of the type the operation takes. The type comes from
    // the operation and not from the file, so a whole number is good for a float, and a text is
    // never taken for a node.
    pb.argType = op->arg;
    pb.arg = Value();
    auto mismatch = [&](const std::string& found) {
        Err(path, "argument mismatch: " + op->name + " takes " + ArgTypeName(op->arg) + " argument, given " +
                      found);
        return false;
    };
    // Leaving the argument out is right only for an operation that takes none; giving one to such
    // an operation is a mismatch in turn.
    if (!arg) return op->arg == ArgType::None ? true : mismatch("none");
    const Json& a = *arg;
    switch (op->arg) {
        case ArgType::None:
            return mismatch(KindOf(a));
        case ArgType::Int:
            if (!a.is_number_integer()) return mismatch(KindOf(a));
            pb.arg = Value(FieldType::Int);
            return ReadInt(a, path, pb.arg.i);
        case ArgType::Float:
            if (!a.is_number()) return mismatch(KindOf(a));
            pb.arg = Value(FieldType::Float);
            pb.arg.f = a.get<float>();
            return true;
        case ArgType::Text:
            if (!a.is_string()) return mismatch(KindOf(a));
            pb.arg = Value(FieldType::Text);
            pb.arg.s = a.get<std::string>();
            return true;
        case ArgType::Node:
            // A node is written as an object with this single key, such as {"node": "Panel/Ok"},
            // to keep it apart from a text argument.
            if (!a.is_object() || !a.contains("node") || a.size() != 1)
                return mismatch(KindOf(a) + R"( (write {"node": "path"}))");
            pb.arg = Value(FieldType::Node);
            if (!ReadRef(a["node"], path + "/node", pb.arg.node)) return false;
            // ReadRef accepts null and an empty path as no node. That is fine for a field, but an
            // operation that takes a node must be given one.
            if (pb.arg.node < 0) return mismatch("no node");
            return true;
    }
    return false;
}

void Parser::ReadBindings(const Json& j, const std::string& path, std::vector<ProtoBinding>& out) {
    if (!j.is_array()) return WrongType(path, "a list of bindings", j);
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string p = path + "/" + std::to_string(i);
        if (!IsObject(b, p, "a binding")) continue;
        // An unknown key is reported without losing the binding; the faults further down leave it
        // out.
        for (const auto& el : b.items())
            if (el.key() != "target" && el.key() != "class" && el.key() != "method" && el.key() != "arg")
                UnknownKey(p, el.key(), "a binding");
        if (!b.contains("target") || !b.contains("method")) {
            Err(p, "a binding needs a target and a method");
            continue;
        }
        ProtoBinding pb;
        if (!ReadRef(b["target"], p + "/target", pb.node)) continue;
        if (pb.node < 0) {
            Err(p + "/target", "a binding needs a target node");
            continue;
        }
        // The class is optional. It decides between controllers on one node that have an operation
        // of the same name; without it the first that has the method is used.
        const ClassInfo* filter = nullptr;
        if (b.contains("class")) {
            if (!ReadString(b["class"], p + "/class", pb.className)) continue;
            filter = FindClass(pb.className, p + "/class");
            if (!filter) continue;
        }
        if (!ReadString(b["method"], p + "/method", pb.method)) continue;
        const OpDecl* op = FindOp(pb.node, filter, pb.method, p + "/method");
        if (!op) continue;
        if (!FitArg(op, b.contains("arg") ? &b["arg"] : nullptr, p + "/arg", pb)) continue;
        out.push_back(std::move(pb));
    }
}

// ---- assets ------------------------------------------------------------------------------------
AssetDraft Parser::ReadAssetFile(const Json& doc) {
    inAsset_ = true;
    // A draft without info tells BuildAsset that the file is broken. No asset is created here,
    // which is what lets this run on a worker.
    AssetDraft draft;
    if (!IsObject(doc, "(file)", "an asset file")) return draft;
    if (!FormatOk(doc, true)) return draft;
    for (const auto& el : doc.items())
        if (el.key() != "format" && el.key() != "asset" && el.key() != "fields")
            UnknownKey("", el.key(), "an asset file");
    std::string cls;
    if (!doc.contains("asset"))
        return Err("asset", "an asset file names its class: \"asset\": \"<Class>\""), draft;
    if (!ReadString(doc["asset"], "asset", cls)) return draft;
    const ClassInfo* info = FindClass(cls, "asset");
    if (!info) return draft;
    if (info->kind != ClassInfo::Kind::Asset || !info->createAsset)
        return Err("asset", Quote(cls) + " is not an asset class"), draft;
    if (doc.contains("fields")) {
        const Json& fs = doc["fields"];
        if (!fs.is_object()) {
            WrongType("fields", "object", fs);
        } else {
            ReadFields(fs, *info, cls, "fields", [&](const FieldDecl* decl, const std::string&, Value v) {
                draft.values.emplace_back(decl, std::move(v));
            });
        }
    }
    // Set only now, so each return above hands back a draft that builds to null. Fields that could
    // not be read do not count as broken: they are missing from values.
    draft.info = info;
    return draft;
}

Asset* Parser::BuildAsset(AssetDraft draft) {
    if (!draft.info) return nullptr;
    // Registered before its fields are applied: assets that refer to each other meet the
    // one being built rather than building it again.
    auto asset = draft.info->createAsset();
    asset->classInfo = draft.info;
    asset->path = file_;
    // The map takes ownership on the next line. The plain pointer stays good, since moving a
    // unique_ptr does not move the asset it holds.
    Asset* raw = asset.get();
    impl_.assets[file_] = std::move(asset);
    // Gives the fields a way to turn file names into templates and assets while they are applied.
    // That can lead back into Content and on to further files while this asset is half filled, so
    // the code around it must allow for nested loads.
    Resolver r;
    Content* owner = impl_.owner;
    r.templateAt = [owner](const std::string& p) { return owner->GetTemplate(p); };
    r.assetAt = [owner](const std::string& p) { return owner->GetAsset(p); };
    for (auto& [decl, value] : draft.values) decl->apply(raw, value, r);
    return raw;
}

// Parses JSON text; a syntax fault, a number no double holds or nesting past kMaxDepth is reported
// with the path where it was met and its line and column. The deepest real file nests about 20
// levels (a node costs two: itself and its children list); the tree builder and every reader
// after it walk the document recursively, so a far deeper file is refused here.
constexpr int kMaxDepth = 64;
std::optional<Json> ParseJson(const std::string& file, const std::string& text,
                              std::vector<ContentError>& errors) {
    JsonFault fault;
    if (auto doc = ReadOrderedJson(text, kMaxDepth, &fault)) return doc;
    errors.push_back({file, fault.path, fault.what});
    return std::nullopt;
}

// The readers test a value's type before they take it; should the JSON library still throw while
// a file is read, the file is refused with what it said instead of taking the game down.
template <class Parse>
auto Guarded(const std::string& file, std::vector<ContentError>& errs, Parse&& parse) -> decltype(parse()) {
    // The empty braces give a null pointer from the parsers and a draft without a class from
    // ReadAssetFile, and callers take both for a broken file. Only the JSON library's own
    // exceptions are caught here.
    try {
        return parse();
    } catch (const Json::exception& e) {
        errs.push_back({file, "(file)", std::string("unreadable value: ") + e.what()});
        return {};
    }
}

// Keeps the include stack right on every way out of a parse.
struct LoadingGuard {
    // The destructor removes whatever is last, so guards must end in the reverse order of their
    // making, as nested calls do. It also runs when an exception leaves the parse; a name left
    // behind would make a later include of that file look like a cycle.
    std::vector<std::string>& stack;
    LoadingGuard(std::vector<std::string>& s, const std::string& f) : stack(s) { stack.push_back(f); }
    ~LoadingGuard() { stack.pop_back(); }
};

}  // namespace

std::optional<Json> Content::Impl::ReadDoc(const std::string& file, std::vector<ContentError>& errs) const {
    auto text = ReadText(Full(file));
    if (!text) {
        errs.push_back({file, "(file)", "missing file"});
        return std::nullopt;
    }
    return ParseJson(file, *text, errs);
}

void Content::Impl::ReadAheadWhatItUses(const Proto& proto) {
    // Two lists to work through. Templates are only collected until the end. Asset files are read
    // one by one, and the values of each are searched in turn, which may add to both lists.
    std::vector<std::string> templates, assetFiles;
    std::function<void(const Value&)> walk = [&](const Value& v) {
        if (v.type == FieldType::Template && !v.s.empty()) templates.push_back(v.s);
        // An asset file is listed once, so the loop below ends even when assets name each other in
        // a circle. Templates may be listed twice, as LoadProto answers the second time from its
        // cache.
        if (v.type == FieldType::Asset && !v.s.empty() &&
            std::find(assetFiles.begin(), assetFiles.end(), v.s) == assetFiles.end())
            assetFiles.push_back(v.s);
        for (const Value& e : v.list) walk(e);
        for (const auto& [name, e] : v.record) walk(e);
    };
    for (const ProtoNode& n : proto.nodes)
        for (const ProtoController& c : n.controllers)
            for (const auto& [decl, v] : c.values) walk(v);
    for (size_t i = 0; i < assetFiles.size(); ++i) {  // grows as assets name assets
        const std::string file = assetFiles[i];       // the list grows below
        // Already built, or read ahead for an earlier scene.
        if (assets.count(file) || readAssets.count(file)) continue;
        // Its faults are reported when the asset is built, as if it were read then.
        ReadAhead read;
        // Warnings go wherever deferred points, so it is turned to this asset's own lists while
        // the file is read and then back to those of the read around it. LoadAsset later takes
        // faults and warnings from there.
        Deferred* outer = deferred;
        deferred = &read.faults;
        if (auto doc = ReadDoc(file, read.faults.errors))
            read.draft = Guarded(file, read.faults.errors,
                                 [&] { return Parser(*this, file, read.faults.errors).ReadAssetFile(*doc); });
        deferred = outer;
        for (const auto& [decl, v] : read.draft.values) walk(v);
        readAssets[file] = std::move(read);
    }
    // Parsing them now leaves them in protos, where GetTemplate finds them without reading. What
    // the fields of these templates name in turn is not followed.
    for (const std::string& t : templates)
        if (FileExists(t)) owner->LoadProto(t);
}

ClipPtr Content::Impl::LoadClipFile(const std::string& file) {
    auto it = clips.find(file);
    if (it != clips.end()) return it->second;
    std::vector<ContentError> errs;
    ClipPtr clip;
    if (auto doc = ReadDoc(file, errs))
        clip = Guarded(file, errs, [&] { return Parser(*this, file, errs).ParseClipFile(*doc); });
    // Stored even when null, so the file's faults are reported once, while each place that uses it
    // gets null and adds a fault of its own.
    clips[file] = clip;
    Record(errs);
    return clip;
}

Asset* Content::Impl::LoadAsset(const std::string& file) {
    auto it = assets.find(file);
    // This may be null for a broken file. It may also be an asset still being built, which is how
    // two assets that name each other end.
    if (it != assets.end()) return it->second.get();
    assets[file] = nullptr;  // a broken file is reported once
    std::vector<ContentError> errs;
    Asset* a = nullptr;
    auto ahead = readAssets.find(file);
    // The file was read by a worker, so the draft is taken from there and its faults become those
    // of this load. The entry is erased before building, so it is used once and a load nested in
    // the building does not meet it.
    if (ahead != readAssets.end()) {
        ReadAhead read = std::move(ahead->second);
        readAssets.erase(ahead);
        errs = std::move(read.faults.errors);
        for (auto& w : read.faults.warnings) Warn(std::move(w));
        a = Guarded(file, errs, [&] { return Parser(*this, file, errs).BuildAsset(std::move(read.draft)); });
    } else if (auto doc = ReadDoc(file, errs)) {
        a = Guarded(file, errs, [&] { return Parser(*this, file, errs).ParseAssetFile(*doc); });
    }
    Record(errs);
    return a;
}

// ---- Content -----------------------------------------------------------------------------------
Content::Content(std::string contentDir) : dir_(std::move(contentDir)), impl_(new Impl) {
    // Impl reaches the folder and the fault lists through this pointer, so the Content must stay
    // at one address for as long as it lives.
    impl_->owner = this;
}
Content::~Content() {
    // A read still under way uses this object and impl_, so it has to end before either goes away.
    impl_->Settle();
    delete impl_;
}

void Content::Prefetch(const std::string& file) {
    // Waits for an earlier read ahead, so only one is under way at a time.
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    // A file known to be broken is in the cache as well and is not tried again.
    if (impl_->protos.count(file)) return;
    auto a = std::make_unique<Impl::Ahead>();
    a->file = file;
    // Points at the object on the heap, so it stays good when a is moved into the list below.
    Deferred* faults = &a->faults;
    // A task that starts at once still has to wait for lock, which this call holds until it
    // returns; by then its entry is in the list. Without threads nothing runs here, and the work
    // is done when Settle first waits for it.
    a->done = std::async(kBackgroundLaunch, [this, file, faults] {
        std::lock_guard<std::recursive_mutex> held(impl_->lock);
        // Must be set before LoadProto. With it null, the Settle in there would take this very
        // task from the list and wait for it to end.
        deferred = faults;
        if (auto proto = LoadProto(file)) impl_->ReadAheadWhatItUses(*proto);
        // Without threads this runs on the game thread, whose later faults must be logged and kept
        // in the usual way.
        deferred = nullptr;
#ifdef __GLIBC__
        // The documents were read into this thread's own heap; what they left free there goes
        // back to the system rather than staying resident for the rest of the game.
        malloc_trim(0);
#endif
    });
    std::lock_guard<std::mutex> list(impl_->aheadLock);
    impl_->ahead.push_back(std::move(a));
}

bool Content::Prefetched(const std::string& file) {
    // True also for a file that was never asked for or has been settled: the question is whether a
    // call would have to wait for it. A task under a deferred launch does not count as ready, so
    // without threads this stays false until another call settles it.
    std::lock_guard<std::mutex> hold(impl_->aheadLock);
    for (auto& a : impl_->ahead)
        if (a->file == file && a->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    return true;
}

std::shared_ptr<const Proto> Content::LoadProto(const std::string& file) {
    // Settle comes before the lock, because a worker needs the lock to finish. The lock is
    // recursive since parsing comes back here for each nested template; in those calls the list of
    // reads is already empty, or deferred is set, and Settle returns at once.
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    auto it = impl_->protos.find(file);
    if (it != impl_->protos.end()) return it->second;
    std::vector<ContentError> errs;
    std::shared_ptr<const Proto> proto;
    if (auto doc = impl_->ReadDoc(file, errs)) {
        LoadingGuard guard(impl_->loading, file);
        proto = Guarded(file, errs, [&] { return Parser(*impl_, file, errs).ParseFile(*doc); });
    }
    // Stored only after the parse. Until then a file that includes itself is caught by the loading
    // list and not by this cache.
    impl_->protos[file] = proto;
    impl_->Record(errs);
    return proto;
}

Template Content::GetTemplate(const std::string& file) {
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    // The file name is carried along even when the Proto is null.
    return Template{file, LoadProto(file)};
}

Asset* Content::GetAsset(const std::string& file) {
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    return impl_->LoadAsset(file);
}

std::string Content::SceneFile(const std::string& sceneName) const {
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    impl_->ScanScenes();
    // The exact spelling is tried over all scenes before case is ignored, so with scenes "Menu"
    // and "menu" each is found by its own name. The result is empty when neither way finds one.
    for (auto& [name, file] : impl_->scenes)
        if (name == sceneName) return file;
    std::string wanted = Lower(sceneName);
    for (auto& [name, file] : impl_->scenes)
        if (Lower(name) == wanted) return file;
    return "";
}

std::vector<std::string> Content::SceneNames() const {
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    impl_->ScanScenes();
    std::vector<std::string> names;
    // Sorted by name for the caller, while scenes itself stays in file order, which SceneFile
    // depends on.
    for (auto& [name, file] : impl_->scenes) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const Proto> Content::ParseProto(const std::string& file, const std::string& jsonText,
                                                 std::vector<ContentError>& errors) {
    // Parses text from the caller as if it were the given file, without looking in protos or
    // storing the result there. The name still matters: it decides whether the rules for scene
    // files apply. Faults go to the caller's list and also through Record.
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    std::vector<ContentError> errs;
    std::shared_ptr<const Proto> proto;
    if (auto doc = ParseJson(file, jsonText, errs)) {
        // With the name on the stack, text that includes the file it stands for is reported as a
        // cycle.
        LoadingGuard guard(impl_->loading, file);
        proto = Guarded(file, errs, [&] { return Parser(*impl_, file, errs).ParseFile(*doc); });
    }
    errors.insert(errors.end(), errs.begin(), errs.end());
    impl_->Record(errs);
    return proto;
}

namespace {

// Screens and level pictures keep what a player reads or presses clear of the advert banner.
void CheckBanner(const std::string& rel, bool level, const fs::path& full,
                 std::vector<ContentError>& errors) {
    // Parsed without exceptions: broken text gives a value that is no object, for which both
    // checks return nothing. Its syntax fault is already known, because CheckAll loads the file
    // before it calls this.
    auto text = ReadText(full);
    Json doc = text ? Json::parse(*text, nullptr, false) : Json();
    for (auto& e : level ? CheckLevelUnderBanner(rel, doc) : CheckUnderBanner(rel, doc))
        errors.push_back(std::move(e));
}

}  // namespace

std::vector<ContentError> Content::CheckAll(std::vector<ContentError>* warnings) {
    // A checker of its own: the game's caches (and the assets its controllers point at) stay
    // as they are, and every file is read afresh.
    Content checker(dir_);
    // The caller gets the faults as a list, so they are not written to the log as well.
    checker.impl_->quiet = true;
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
        checker.errors_.push_back({".", "(folder)", "content folder " + Quote(dir_) + " not found"});
        return checker.errors_;
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        // Forward slashes on all systems, since the folder tests here and the scenes/ test in the
        // parser look for them.
        std::string rel = fs::relative(it->path(), dir_, ec).generic_string();
        if (it->is_directory() && rel == "sounds") {
            it.disable_recursion_pending();  // the sound descriptions are the mixer's own format
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(rel);
    }
    // Gives the report the same order on every machine.
    std::sort(files.begin(), files.end());
    for (auto& rel : files) {
        // A file directly in the content folder has no slash, so top is its whole name and it goes
        // to the last branch.
        std::string top = rel.substr(0, rel.find('/'));
        if (top == "scenes" || top == "levels" || top == "templates") {
            checker.LoadProto(rel);
            if (top == "scenes" || top == "levels")
                CheckBanner(rel, top == "levels", fs::path(dir_) / rel, checker.errors_);
        } else if (top == "data") {
            checker.GetAsset(rel);
        } else if (top == "anims") {
            checker.impl_->LoadClipFile(rel);
        } else {
            // Elsewhere the file says what it is.
            auto text = ReadText(fs::path(dir_) / rel);
            Json doc = text ? Json::parse(*text, nullptr, false) : Json();
            // Broken JSON parses to a value that is no object here, so it falls through to the
            // last message.
            if (doc.is_object() && doc.contains("root"))
                checker.LoadProto(rel);
            else if (doc.is_object() && doc.contains("asset"))
                checker.GetAsset(rel);
            else if (doc.is_object() && doc.contains("tracks"))
                checker.impl_->LoadClipFile(rel);
            else
                checker.errors_.push_back({rel, "(file)", "not a content file: no root, asset or tracks"});
        }
    }
    checker.impl_->ScanScenes();
    std::map<std::string, std::string> seen, seenLower;
    // Scenes come in file order, so of two that clash the later file gets the fault and the
    // message names the earlier one.
    for (auto& [name, file] : checker.impl_->scenes) {
        if (auto it = seen.find(name); it != seen.end()) {
            checker.errors_.push_back(
                {file, "scene", "scene name " + Quote(name) + " is also used by " + it->second});
            continue;
        }
        // An exact duplicate has left the round above, so a pair is reported only once. What
        // remains are names such as "Menu" and "menu", between which the second pass of SceneFile
        // would pick by file order.
        if (auto it = seenLower.find(Lower(name)); it != seenLower.end())
            checker.errors_.push_back({file, "scene",
                                       "scene name " + Quote(name) + " differs only in case from " +
                                           it->second + ": a lookup ignoring case is ambiguous"});
        seen[name] = file;
        seenLower.emplace(Lower(name), file);
    }
    if (warnings) warnings->insert(warnings->end(), checker.warnings_.begin(), checker.warnings_.end());
    return checker.errors_;
}

void Content::Clear() {
    impl_->Settle();
    std::lock_guard<std::recursive_mutex> hold(impl_->lock);
    // Templates and clips are held by shared pointers, so whoever still uses one keeps it alive;
    // only the cache lets go.
    impl_->protos.clear();
    impl_->clips.clear();
    // Assets were handed out as plain pointers, so they are set aside instead of destroyed.
    // Nothing is taken out of retired again: each Clear adds to it, and it is freed with this
    // Content.
    for (auto& [file, asset] : impl_->assets)
        if (asset) impl_->retired.push_back(std::move(asset));
    impl_->assets.clear();
    impl_->readAssets.clear();
    impl_->assetClasses.clear();
    impl_->sounds.clear();
    // The next lookup of a scene reads the folder again.
    impl_->scenesScanned = false;
    impl_->scenes.clear();
    errors_.clear();
    warnings_.clear();
}

}  // namespace aha
