#pragma once
// Synchronous level loading for the headless player until the preload queue and level loading are
// built: reads every object of a level file through the persistent manager on the main thread. It
// does not unload the previous level, integrate within a time budget or collect unused assets.

// Level 0: the objects of "mainData" that are not global managers.
bool StandInLoadFirstLevel();
// Level N >= 1 from "level{N-1}" (with "sharedassets{N}.assets" when present).
bool StandInLoadLevel(int level);
