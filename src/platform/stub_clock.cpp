// STUB
#include "platform/clock.h"
namespace aha {
// Gives fixed answers for time and chance: Now returns a default DateTime whatever was set or
// advanced.
Clock::Clock() {}
DateTime Clock::Now() const { return {}; }
void Clock::Set(const DateTime&) {}
void Clock::SetDate(int, int, int) {}
void Clock::Advance(double) {}
bool Clock::ParseDate(const std::string&, int&, int&, int&) { return false; }
void Random::Seed(uint32_t s) { state_ = s; }
// The state is not read, so the seed has no effect: Range(3, 10) gives 3 on each call.
int Random::Range(int a, int) { return a; }
float Random::Value() { return 0; }
}  // namespace aha
