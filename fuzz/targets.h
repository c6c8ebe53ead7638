// What each fuzz harness does with one input, apart from libFuzzer, so that the inputs kept
// under tests/fuzz/ also run in the ordinary test suite. A fault aborts the process.
#pragma once
#include <string>

namespace aha::fuzz {

// Any bytes as a content file (a scene, a level, an asset, a file that says what it is).
void ContentInput(const std::string& bytes);
// Any bytes as the progress store file, then a save and a reopen.
void StoreInput(const std::string& bytes);
// Any bytes as a play script on the real game; false when the harness skips the input.
bool PlayScriptInput(const std::string& bytes);

}  // namespace aha::fuzz
