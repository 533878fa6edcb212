#pragma once
// The shell's device values as the engine reads them: identifier, system name and version, hardware
// model, device generation, pixel density and the main display's rendering resolution. Each is
// computed once and kept (platform/ios/DeviceInfo.h); a value the system did not give is asked again.

#include <cstdint>

const char* MorvaDeviceIdText();
const char* MorvaSystemName();
const char* MorvaSystemVersion();
const char* MorvaHardwareModel();
int MorvaDeviceModelClass();
float MorvaDeviceDPI();
// The main display's rendering size in pixels for the player setting targetResolution (the screen's
// size when there are no player settings).
void MorvaGetRenderingResolution(unsigned* width, unsigned* height);

// Where the main display's size in pixels comes from. Until the display manager answers (it installs
// its query), the main screen's bounds times its native scale, the size of its current mode.
typedef void (*MorvaMainDisplaySizeQuery)(float* width, float* height);
void SetMorvaMainDisplaySizeQuery(MorvaMainDisplaySizeQuery query);
