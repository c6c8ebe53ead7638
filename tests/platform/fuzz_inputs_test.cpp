// Inputs that once took the game down, kept under tests/fuzz/<harness>/ (a content file with a
// number beyond a double, nodes nested thousands deep, a store nested a hundred thousand
// deep), run through the same code the fuzzers run. A fault there aborts the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "targets.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ReplayKept(const std::string& harness, void (*run)(const std::string&)) {
    fs::path dir = fs::path(AHA_SOURCE_DIR) / "tests/fuzz" / harness;
    if (!fs::is_directory(dir)) return;
    for (auto& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().string());
        run(Bytes(e.path()));
    }
}

TEST(FuzzInputs, ContentFilesEndInContentErrors) {
    ReplayKept("content", fuzz::ContentInput);
}

TEST(FuzzInputs, StoreFilesOpenAndSurviveASave) {
    ReplayKept("store", fuzz::StoreInput);
}

TEST(FuzzInputs, PlayScriptsEndWithAnExitCode) {
    ReplayKept("playscript", [](const std::string& s) { (void)fuzz::PlayScriptInput(s); });
}

}  // namespace
}  // namespace aha
