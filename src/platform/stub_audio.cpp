// STUB
#include "platform/audio.h"
namespace aha {
// Records effect requests instead of making sound: PlayEffect adds each name to a list and keeps
// the latest apart, for started() and lastEffect() to read back.
struct Audio::Impl { std::vector<std::string> started; std::string last; };
Audio::Audio() : impl_(new Impl) {}
Audio::~Audio() { delete impl_; }
bool Audio::Init(bool, const std::string&) { return true; }
void Audio::Shutdown() {}
// Repeats are kept: playing "a", "b", "a" leaves three entries. HasClip is not asked, and nothing
// here empties the list.
void Audio::PlayEffect(const std::string& c, float) { impl_->started.push_back(c); impl_->last = c; }
void Audio::Play(Node*) {}
void Audio::Stop(Node*) {}
bool Audio::HasClip(const std::string&) const { return false; }
void Audio::Step() {}
const std::vector<std::string>& Audio::started() const { return impl_->started; }
const std::string& Audio::lastEffect() const { return impl_->last; }
}  // namespace aha
