// STUB
#include "platform/app.h"
namespace aha {
int RunApp(int, char**, const AppConfig& c) { if (c.registerTypes) c.registerTypes(); return 0; }
}  // namespace aha
