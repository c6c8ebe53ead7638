// libFuzzer's entry for the play-script harness; the work is in playscript_target.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // -1 keeps a skipped input out of the corpus
    return aha::fuzz::PlayScriptInput(std::string(reinterpret_cast<const char*>(data), size)) ? 0 : -1;
}
