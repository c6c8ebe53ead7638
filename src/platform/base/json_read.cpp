#include "platform/base/json_read.h"

#include <algorithm>
#include <vector>

namespace aha {
namespace {

// Builds the document with the library's own builder and keeps, beside it, where in the tree
// the reader is, so that a fault can name its place.
template <class Json>
class PathTracker {
  public:
    PathTracker(Json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(typename Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(typename Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Value() && Open(false) && dom_.start_object(n); }
    bool key(typename Json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Value() && Open(true) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t offset, const std::string& token, const Exception& ex) {
        if (what_.empty()) {
            std::string w = ex.what();
            // "[json.exception.parse_error.101] parse error at line 1, column 9: ..." reads better
            // without the library's tag; its own position, where it gives one, is kept.
            if (auto close = w.find("] "); w.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
                w = w.substr(close + 2);
            what_ = w;
            offset_ = offset >= token.size() ? offset - token.size() : 0;  // where the token starts
        }
        return false;
    }

    std::string Path() const {
        std::string p;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // An open list is inside its last value begun; the innermost one meets its fault in
            // the value it is reading next.
            bool innermost = i + 1 == frames_.size();
            std::string step = f.array ? std::to_string(innermost ? f.count : f.count - 1) : f.key;
            if (step.empty()) break;  // an object before its first key
            p += p.empty() ? step : "/" + step;
        }
        return p.empty() ? "(file)" : p;
    }
    const std::string& what() const { return what_; }
    std::size_t offset() const { return offset_; }

  private:
    struct Frame {
        bool array;
        int count = 0;  // values begun in an array
        std::string key;
    };
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool Open(bool array) {
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            what_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            offset_ = std::string::npos;
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    int maxDepth_;
    std::string what_;
    std::size_t offset_ = std::string::npos;
};

}  // namespace

template <class Json>
std::optional<Json> Read(const std::string& text, int maxDepth, JsonFault* fault) {
    Json doc;
    PathTracker<Json> sax(doc, maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &sax);
    } catch (const std::exception& e) {  // the reader promises not to throw; keep that promise here
        if (fault) *fault = {sax.Path(), std::string("broken JSON: ") + e.what()};
        return std::nullopt;
    }
    if (ok) return doc;
    if (fault) {
        std::string what = sax.what().empty() ? "not a JSON document" : sax.what();
        if (sax.offset() != std::string::npos && what.find(" at line ") == std::string::npos) {
            size_t upTo = std::min(sax.offset(), text.size());
            size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upTo), '\n');
            size_t lineStart = text.rfind('\n', upTo == 0 ? 0 : upTo - 1);
            size_t column = 1 + (lineStart == std::string::npos ? upTo : upTo - lineStart - 1);
            what += " at line " + std::to_string(line) + ", column " + std::to_string(column);
        }
        *fault = {sax.Path(), "broken JSON: " + what};
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJson(const std::string& text, int maxDepth, JsonFault* fault) {
    return Read<nlohmann::json>(text, maxDepth, fault);
}

std::optional<nlohmann::ordered_json> ReadOrderedJson(const std::string& text, int maxDepth,
                                                      JsonFault* fault) {
    return Read<nlohmann::ordered_json>(text, maxDepth, fault);
}

}  // namespace aha
