/*
 * Runs the app with the game's configuration and returns RunApp's result.
 */
#include "game_config.h"

int main(int argc, char** argv) {
    return aha::RunApp(argc, argv, aha::GameConfig());
}
