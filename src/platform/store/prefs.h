// The persistent progress store: integers and texts by key. Nothing is lost: changed values
// are written at the end of the frame they changed in (and on Save, quit and app pause) to a
// temporary file, synced and renamed over the store; a damaged store falls back to the last
// good copy.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace aha {

class Prefs {
  public:
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Opens (or creates) the store in dir. Reads what is there; never throws.
    void Open(const std::string& dir);
    const std::string& dir() const { return dir_; }

    bool HasKey(const std::string& key) const;
    std::vector<std::string> Keys() const;  // every key, in order
    int GetInt(const std::string& key, int def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save();          // writes now when anything changed
    void FlushIfDirty();  // the engine's end-of-frame write
    bool dirty() const { return dirty_; }
    bool saveFailing() const { return saveFailing_; }  // the last save could not be written
    // Appends a line to file before each save, with every value, and one after it is complete:
    //   {"saving": N, "values": {key: int or text, ...}}   then   {"saved": N}
    // so that a process that kills the game can tell what the store on disk must hold.
    void TraceSaves(const std::string& file);

  private:
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value> values_;
    std::string dir_;
    bool dirty_ = false;
    bool mainGood_ = false;     // the store file on disk is a verified good copy (safe to back up)
    bool saveFailing_ = false;  // the last save failed; warn once per run of failures
    int traceFd_ = -1;
    long saves_ = 0;
    void Trace(const std::string& line);
};

}  // namespace aha
