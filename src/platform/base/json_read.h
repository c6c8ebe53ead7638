// JSON text read into a document without ever throwing or recursing per nesting level: content
// files and the progress store come from outside the program, so every fault the JSON library can
// meet (bad syntax, a number beyond a double, nesting deep enough to exhaust the stack of whoever
// walks the tree later) comes back as a message with the path where it was met.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace aha {

struct JsonFault {
    std::string path;  // where in the document, as "root/children/3/pos"; "(file)" at the top
    std::string what;  // "broken JSON: ... at line L, column C"
};

// Null, with the fault filled in, when text is not one JSON document nested at most maxDepth
// objects and arrays deep.
std::optional<nlohmann::json> ReadJson(const std::string& text, int maxDepth, JsonFault* fault);
// The same, keeping the keys in the order the file has them (content files), built directly
// rather than copied from a document of the other kind.
std::optional<nlohmann::ordered_json> ReadOrderedJson(const std::string& text, int maxDepth,
                                                      JsonFault* fault);

}  // namespace aha
