// The progress store on disk.
//
// File: <dir>/prefs.json, a JSON document
//   {"format": 1, "checksum": "fnv1a64:<16 hex>", "values": [{"k": key, "i": int | "t": text}, ...]}
// The checksum covers the compact dump of "values", so the check does not depend on how the
// file is laid out. Keys and texts that are not valid UTF-8 are stored as hex ("kx", "tx") so
// that any bytes come back exactly.
//
// A save never leaves the store half-written: the new document goes to prefs.json.tmp, is
// synced, the current good file is kept as prefs.json.bak (a hard link, so no copy), and the
// temporary file is renamed over prefs.json; then the folder is synced. A process killed at any
// point leaves either the old or the new prefs.json, both complete.
#include "platform/store/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/json_read.h"
#include "platform/base/log.h"
#include "platform/web/web.h"

namespace aha {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kFormat = 1;
constexpr const char* kFile = "prefs.json";

uint64_t Fnv1a64(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string ChecksumOf(const json& values) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "fnv1a64:%016llx",
                  static_cast<unsigned long long>(Fnv1a64(values.dump())));
    return buf;
}

// Whether the JSON writer takes the text as it is (valid UTF-8).
bool WritableAsText(const std::string& s) {
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string ToHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool FromHex(const std::string& h, std::string& out) {
    if (h.size() % 2) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < h.size(); i += 2) {
        int a = nibble(h[i]), b = nibble(h[i + 1]);
        if (a < 0 || b < 0) return false;
        out += static_cast<char>(a * 16 + b);
    }
    return true;
}

void PutText(json& entry, const char* plain, const char* hex, const std::string& s) {
    if (WritableAsText(s))
        entry[plain] = s;
    else
        entry[hex] = ToHex(s);
}

bool GetText(const json& entry, const char* plain, const char* hex, std::string& out) {
    if (auto it = entry.find(plain); it != entry.end() && it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    if (auto it = entry.find(hex); it != entry.end() && it->is_string())
        return FromHex(it->get<std::string>(), out);
    return false;
}

enum class ReadResult { Missing, Ok, Bad };

template <class Map>
ReadResult ReadStore(const std::string& path, Map& out, std::string& why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return ReadResult::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return ReadResult::Bad;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.empty()) {
        why = "empty";
        return ReadResult::Bad;
    }
    // The store is three levels deep; anything much deeper is not ours.
    json doc = ReadJson(text, 8, nullptr).value_or(json());
    if (!doc.is_object()) {
        why = "not a store document (truncated or garbage)";
        return ReadResult::Bad;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) {
        why = "no format version";
        return ReadResult::Bad;
    }
    if (format->get<int64_t>() != kFormat) {
        why = "unknown format version " + std::to_string(format->get<int64_t>());
        return ReadResult::Bad;
    }
    auto values = doc.find("values");
    auto sum = doc.find("checksum");
    if (values == doc.end() || !values->is_array() || sum == doc.end() || !sum->is_string()) {
        why = "values or checksum missing";
        return ReadResult::Bad;
    }
    if (sum->get<std::string>() != ChecksumOf(*values)) {
        why = "checksum mismatch";
        return ReadResult::Bad;
    }
    // The checksum holds, so this is the file as it was written (or as someone edited it): one
    // entry the game cannot take costs that key alone, which then reads as its default.
    Map result;
    for (size_t n = 0; n < values->size(); ++n) {
        const json& e = (*values)[n];
        std::string key;
        if (!e.is_object() || !GetText(e, "k", "kx", key)) {
            LogWarning("prefs: " + path + ": entry " + std::to_string(n) + " has no key; left out");
            continue;
        }
        if (auto i = e.find("i"); i != e.end()) {
            bool fits = i->is_number_unsigned() ? i->get<uint64_t>() <= INT32_MAX
                                                : i->is_number_integer() && i->get<int64_t>() >= INT32_MIN &&
                                                      i->get<int64_t>() <= INT32_MAX;
            if (!fits) {
                LogWarning("prefs: " + path + ": the value under " + key + " (" +
                           i->dump(-1, ' ', false, json::error_handler_t::replace) +
                           ") is not a 32-bit integer; the key reads as its default");
                continue;
            }
            result[key] = static_cast<int32_t>(i->get<int64_t>());
            continue;
        }
        std::string t;
        if (!GetText(e, "t", "tx", t)) {
            LogWarning("prefs: " + path + ": no value under " + key + "; the key reads as its default");
            continue;
        }
        result[key] = std::move(t);
    }
    out = std::move(result);
    return ReadResult::Ok;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes a whole file and syncs it to the disk. On failure returns the reason.
std::string WriteSynced(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::string("open ") + path + ": " + std::strerror(errno);
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) return std::string("write ") + path + ": " + std::strerror(err);
    return "";
}

void SyncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Keeps the current store file as the backup. A hard link shares the file's blocks, so the
// backup costs nothing; where links are not supported the file is copied.
std::string KeepBackup(const std::string& main, const std::string& bak) {
    std::string tmp = bak + ".tmp";
    ::unlink(tmp.c_str());
    if (::link(main.c_str(), tmp.c_str()) != 0) {
        std::ifstream in(main, std::ios::binary);
        if (!in) return std::string("read ") + main + ": " + std::strerror(errno);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err = WriteSynced(tmp, ss.str());
        if (!err.empty()) return err;
    }
    if (::rename(tmp.c_str(), bak.c_str()) != 0)
        return std::string("rename ") + tmp + ": " + std::strerror(errno);
    return "";
}

}  // namespace

Prefs::Prefs() = default;
Prefs::~Prefs() {
    if (traceFd_ >= 0) ::close(traceFd_);
}

void Prefs::TraceSaves(const std::string& file) {
    if (traceFd_ >= 0) ::close(traceFd_);
    traceFd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (traceFd_ < 0) LogWarning("prefs: cannot write the save trace " + file + ": " + std::strerror(errno));
}

// One write a line, straight to the file: a killed process loses none that it wrote.
void Prefs::Trace(const std::string& line) {
    if (traceFd_ >= 0) WriteAll(traceFd_, line + "\n");
}

void Prefs::Open(const std::string& dir) {
    values_.clear();
    dirty_ = false;
    mainGood_ = false;
    saveFailing_ = false;
    dir_ = dir;
    try {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) LogWarning("prefs: cannot create the store folder " + dir + " (" + ec.message() + ")");
        std::string main = (fs::path(dir) / kFile).string(), bak = main + ".bak";
        std::string why;
        ReadResult r = ReadStore(main, values_, why);
        if (r == ReadResult::Ok) {
            mainGood_ = true;
            return;
        }
        std::string whyBak;
        ReadResult rb = ReadStore(bak, values_, whyBak);
        if (r == ReadResult::Missing && rb == ReadResult::Missing) return;  // a fresh install
        std::string what =
            r == ReadResult::Missing ? main + " is missing" : main + " is damaged (" + why + ")";
        if (r == ReadResult::Bad) {
            // Keep the damaged file for a look later; the next save must not take it as the backup.
            std::string aside = main + ".damaged";
            if (::rename(main.c_str(), aside.c_str()) == 0) what += ", kept as " + aside;
        }
        if (rb == ReadResult::Ok) {
            dirty_ = true;  // write a good main file at the next flush
            LogWarning("prefs: " + what + "; restored " + std::to_string(values_.size()) + " keys from " +
                       bak);
        } else {
            values_.clear();
            std::string bakState =
                rb == ReadResult::Missing ? "no backup" : "the backup is damaged too (" + whyBak + ")";
            LogWarning("prefs: " + what + " and " + bakState + "; starting with an empty store");
        }
    } catch (const std::exception& e) {
        values_.clear();
        LogWarning(std::string("prefs: could not open the store in ") + dir + " (" + e.what() +
                   "); starting with an empty store");
    }
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    for (auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(static_cast<int32_t>(value))) return;
    values_[key] = static_cast<int32_t>(value);
    dirty_ = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(value)) return;
    values_[key] = value;
    dirty_ = true;
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Prefs::Save() {
    if (!dirty_) return;
    if (dir_.empty()) {  // never opened: the values live in memory only
        dirty_ = false;
        return;
    }
    std::string err;
    try {
        json values = json::array();
        for (auto& [key, value] : values_) {
            json e = json::object();
            PutText(e, "k", "kx", key);
            if (auto* i = std::get_if<int32_t>(&value))
                e["i"] = *i;
            else
                PutText(e, "t", "tx", std::get<std::string>(value));
            values.push_back(std::move(e));
        }
        json doc = {{"format", kFormat}, {"checksum", ChecksumOf(values)}, {"values", values}};
        if (traceFd_ >= 0) {
            json all = json::object();
            for (auto& [key, value] : values_) std::visit([&, &k = key](auto& v) { all[k] = v; }, value);
            Trace(json{{"saving", saves_ + 1}, {"values", all}}.dump(-1, ' ', false,
                                                                     json::error_handler_t::replace));
        }
        std::string main = (fs::path(dir_) / kFile).string(), tmp = main + ".tmp", bak = main + ".bak";
        err = WriteSynced(tmp, doc.dump(1) + "\n");
        if (err.empty() && mainGood_) err = KeepBackup(main, bak);
        if (err.empty() && ::rename(tmp.c_str(), main.c_str()) != 0)
            err = "rename " + tmp + ": " + std::strerror(errno);
        if (err.empty()) SyncDir(dir_);
#ifdef __EMSCRIPTEN__
        // The page's files live in memory: the browser's storage has them once copied there.
        if (err.empty()) WebPersistStore();
#endif
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!err.empty()) {
        // Keep the values dirty so the next frame tries again; say so once, not every frame.
        if (!saveFailing_) LogWarning("prefs: could not save the store (" + err + "); will retry");
        saveFailing_ = true;
        return;
    }
    Trace("{\"saved\": " + std::to_string(++saves_) + "}");
    if (saveFailing_) LogInfo("prefs: the store is saved again");
    saveFailing_ = false;
    mainGood_ = true;
    dirty_ = false;
}

void Prefs::FlushIfDirty() {
    if (dirty_) Save();
}

}  // namespace aha
