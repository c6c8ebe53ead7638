// libFuzzer's entry for the content harness; the work is in content_target.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    aha::fuzz::ContentInput(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
