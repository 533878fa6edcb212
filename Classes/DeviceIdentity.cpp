/*
 * Answers the engine's device queries from the ios layer and works out the main display's
 * rendering size. That size takes the screen size in pixels, the targetResolution setting and the
 * device generation, and RenderingResolutionFor combines them. The text getters hand out pointers
 * into strings they do not give away, so callers must not free them.
 */
#include "Classes/DeviceIdentity.h"

#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Views.h"

namespace {
MorvaMainDisplaySizeQuery s_MainDisplaySizeQuery = nullptr;

void MainScreenModeSize(float* width, float* height) {
    const ios::Screen& screen = ios::Screen::Main();
    const float scale = ios::MainScreenNativeScale();
    *width = screen.Bounds().size.width * scale;
    *height = screen.Bounds().size.height * scale;
}
}  // namespace

const char* MorvaDeviceIdText() { return ios::DeviceIdentifier().c_str(); }
const char* MorvaSystemName() { return ios::SystemName().c_str(); }
const char* MorvaSystemVersion() { return ios::SystemVersion().c_str(); }
const char* MorvaHardwareModel() { return ios::HardwareModel().c_str(); }
int MorvaDeviceModelClass() { return ios::DeviceGeneration(); }
float MorvaDeviceDPI() { return ios::DeviceDpi(); }

void SetMorvaMainDisplaySizeQuery(MorvaMainDisplaySizeQuery query) { s_MainDisplaySizeQuery = query; }

void MorvaGetRenderingResolution(unsigned* width, unsigned* height) {
    float screenWidth = 0, screenHeight = 0;
    (s_MainDisplaySizeQuery ? s_MainDisplaySizeQuery : &MainScreenModeSize)(&screenWidth, &screenHeight);
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int32_t target = settings != nullptr ? settings->targetResolution : 0;
    int32_t w = 0, h = 0;
    ios::RenderingResolutionFor(target, ios::DeviceGeneration(), screenWidth, screenHeight, w, h);
    // A negative side would wrap to a huge unsigned value, so -1 is reported as 0. Either pointer
    // may be null.
    if (width != nullptr) *width = w > 0 ? unsigned(w) : 0u;
    if (height != nullptr) *height = h > 0 ? unsigned(h) : 0u;
}
