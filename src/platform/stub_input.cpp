// STUB
#include "platform/input.h"
namespace aha {
// Reads touches and pointer flags from members that nothing here changes, since SetFinger,
// ClearAll and BeginFrame are empty. A touch index out of range, negative ones included, gives a
// default Touch.
Touch Input::GetTouch(int i) const { return i >= 0 && i < touchCount() ? touches_[i] : Touch{}; }
bool Input::GetMouseButtonDown(int) const { return pointerDown_; }
bool Input::GetMouseButton(int) const { return pointerHeld_; }
bool Input::GetMouseButtonUp(int) const { return pointerUp_; }
void Input::SetFinger(int, bool, Vec2) {}
void Input::ClearAll() {}
void Input::BeginFrame() {}
Node* Input::selected() const { return nullptr; }
void Input::SetSelected(Node*) {}
}  // namespace aha
