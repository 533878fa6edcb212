// The headless player: starts the engine from a data folder and runs the player loop.
#include <cstdio>

#include "MorvaBuildInfo.h"

int main(int, char**) {
    std::printf("Initialize engine version: %s (%s)\n", MORVA_ENGINE_VERSION, MORVA_BUILD_REVISION);
    return 0;
}
