// Any bytes as the progress store file: the game opens it without crashing, keeps what it can,
// and what it kept survives a save and a reopen exactly, from a file that then opens clean.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "platform/engine.h"
#include "support/temp_dir.h"
#include "targets.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::variant<int, std::string>>;

Snapshot Read(aha::Prefs& p) {
    Snapshot s;
    for (auto& key : p.Keys()) {
        int a = p.GetInt(key, INT_MIN), b = p.GetInt(key, INT_MAX);
        if (a == b)
            s[key] = a;
        else
            s[key] = p.GetString(key);
    }
    return s;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "store fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

void aha::fuzz::StoreInput(const std::string& bytes) {
    aha::test::TempDir dir("aha-fuzz-store");
    std::ofstream(dir.file("prefs.json"), std::ios::binary) << bytes;
    Snapshot kept;
    {
        aha::Engine e(aha::test::HeadlessOptions(dir.path));
        kept = Read(e.prefs());
        e.prefs().SetInt("fuzz: saved once", 1);  // makes the save happen
        e.prefs().Save();
        kept["fuzz: saved once"] = 1;
    }
    fs::remove(dir.file("prefs.json.damaged"));
    aha::Engine again(aha::test::HeadlessOptions(dir.path));
    for (auto& line : again.log().lines())
        if (line.rfind("prefs:", 0) == 0) Fault("the saved store does not open clean: " + line);
    if (fs::exists(dir.file("prefs.json.damaged"))) Fault("the saved store was set aside");
    if (Read(again.prefs()) != kept) Fault("the values read back differ from the ones saved");
}
