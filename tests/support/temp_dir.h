// A throwaway folder and the options of a quiet headless engine, for the platform tests that
// build an Engine by hand rather than through EngineTest.
//
//   TempDir dir("aha-input");
//   Engine engine(HeadlessOptions(dir.path));
#pragma once
#include <string>

#include "platform/engine.h"

namespace aha::test {

// A fresh folder of its own under the system's temp folder ("<prefix>-XXXXXX"), removed with
// everything in it when the object goes. Unique per object, so tests run side by side (ctest -j)
// never meet each other's store.
struct TempDir {
    explicit TempDir(const std::string& prefix = "aha-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// A headless engine that keeps its log off the test output, with its store in dataDir.
EngineOptions HeadlessOptions(const std::string& dataDir);

}  // namespace aha::test
