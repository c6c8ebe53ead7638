#include "platform/app.h"
#include "register_game_types.h"

int main(int argc, char** argv) {
    aha::AppConfig config;
    config.registerTypes = aha::RegisterGameTypes;
    config.firstScene = "Splash";
    return aha::RunApp(argc, argv, config);
}
