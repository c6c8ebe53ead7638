#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace aha::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // Thrown rather than left empty: an engine given "" as its data folder would open the
    // player's own store. GoogleTest reports the throw as the test's failure.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

EngineOptions HeadlessOptions(const std::string& dataDir) {
    EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.echoLog = false;
    return o;
}

}  // namespace aha::test
