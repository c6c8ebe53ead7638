// STUB: replaced by the tween library.
#include "platform/tween.h"
namespace aha {
struct Tweens::Impl {};
Tweens::Tweens() : impl_(new Impl) {}
Tweens::~Tweens() { delete impl_; }
void Tweens::Step(float) {}
void Tweens::Clear() {}
}  // namespace aha
