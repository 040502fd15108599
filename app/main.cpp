/*
 * Turns the command line into an exit status: 2 for a parse error, 0 once help or version is
 * printed, otherwise whatever the game run returns.
 */
#include <cstdio>

#include "app/command_line.h"
#include "app/game.h"
#include "build_settings.h"

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lawn-defence: %s\n\n%s", parsed.error.c_str(),
                     app::usageText().c_str());
        return 2;
    }
    // Help wins when both are given.
    if (parsed.options.help) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("lawn-defence %s\n", build_settings::kVersion);
        return 0;
    }
    return app::runGame(parsed.options);
}
