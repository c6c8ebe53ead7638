// STUB
#include "platform/content.h"
namespace aha {
// Serves no content: protos and assets come back null, scene names empty, and CheckAll reports no
// errors because it looks at nothing.
struct Content::Impl {};
Content::Content(std::string d) : dir_(std::move(d)), impl_(new Impl) {}
Content::~Content() { delete impl_; }
std::shared_ptr<const Proto> Content::LoadProto(const std::string&) { return nullptr; }
// The file name is kept although the proto beside it is null, so a filled-in name does not prove
// that anything was loaded.
Template Content::GetTemplate(const std::string& f) { return Template{f, LoadProto(f)}; }
Asset* Content::GetAsset(const std::string&) { return nullptr; }
std::string Content::SceneFile(const std::string&) const { return ""; }
std::vector<std::string> Content::SceneNames() const { return {}; }
std::shared_ptr<const Proto> Content::ParseProto(const std::string&, const std::string&, std::vector<ContentError>&) { return nullptr; }
std::vector<ContentError> Content::CheckAll() { return {}; }
void Content::Clear() {}
}  // namespace aha
