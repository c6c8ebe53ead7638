// STUB
#include "platform/render.h"
namespace aha {
// Reports a fixed 540 by 960 surface without drawing: Init succeeds whatever size it is given, the
// stats keep their initial values and screenshots fail.
struct Renderer::Impl { RenderStats stats; };
Renderer::Renderer() : impl_(new Impl) {}
Renderer::~Renderer() { delete impl_; }
bool Renderer::Init(bool, int, int) { return true; }
void Renderer::Shutdown() {}
int Renderer::width() const { return 540; }
int Renderer::height() const { return 960; }
void Renderer::Draw(Engine&) {}
bool Renderer::SaveScreenshot(Engine&, const std::string&) { return false; }
// No event is read and the answer stays true, so a loop waiting for false here would not end.
bool Renderer::PumpEvents(Engine&) { return true; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
void Renderer::ShowHelp(bool) {}
}  // namespace aha
