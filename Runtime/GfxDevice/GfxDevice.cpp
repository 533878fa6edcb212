// The device accessors and the plug-in render-event table. Only pointers and virtual calls: the base
// behaviour lives with the devices in the graphics library.
#include "Runtime/GfxDevice/GfxDevice.h"

#include <vector>

#include "Runtime/Core/Threads/Thread.h"

namespace {
GfxDevice* s_GlobalGfxDevice = nullptr;
GfxDevice* s_RealGfxDevice = nullptr;
pthread_t s_GfxDeviceOwnerThread{};
int s_GfxThreadingMode = kGfxThreadingModeDirect;
std::vector<PluginRenderEventFunction>& PluginRenderCallbacks() {
    static std::vector<PluginRenderEventFunction> s_Callbacks;
    return s_Callbacks;
}
}  // namespace

bool IsGfxDevice() { return s_GlobalGfxDevice != nullptr; }
GfxDevice& GetGfxDevice() { return *s_GlobalGfxDevice; }
GfxDevice* GetUncheckedGfxDevice() { return s_GlobalGfxDevice; }
void SetGfxDevice(GfxDevice* device) { s_GlobalGfxDevice = device; }
GfxDevice& GetRealGfxDevice() { return s_RealGfxDevice != nullptr ? *s_RealGfxDevice : *s_GlobalGfxDevice; }

void SetRealGfxDevice(GfxDevice* device) {
    s_RealGfxDevice = device;
    SetGfxDeviceOwnerThread();
}

void SetGfxDeviceOwnerThread() { s_GfxDeviceOwnerThread = Thread::GetCurrentThreadID(); }

void DestroyRealGfxDevice() {
    if (s_RealGfxDevice == nullptr) return;
    if (s_GlobalGfxDevice == s_RealGfxDevice) s_GlobalGfxDevice = nullptr;
    delete s_RealGfxDevice;
    s_RealGfxDevice = nullptr;
}

void DestroyGfxDevice() {
    // The global device goes first: a device client stops its render thread and deletes the real device
    // it stands in front of, clearing the real pointer, so nothing is deleted while that thread runs.
    GfxDevice* global = s_GlobalGfxDevice;
    s_GlobalGfxDevice = nullptr;
    if (global != s_RealGfxDevice) delete global;
    delete s_RealGfxDevice;
    s_RealGfxDevice = nullptr;
}

void SetGfxThreadingMode(int mode) { s_GfxThreadingMode = mode; }
int GetGfxThreadingMode() { return s_GfxThreadingMode; }

void RegisterPluginRenderEvent(PluginRenderEventFunction callback) { PluginRenderCallbacks().push_back(callback); }

void DispatchPluginRenderEvent(int eventID) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetRealGfxDevice();
    for (PluginRenderEventFunction callback : PluginRenderCallbacks()) {
        if (callback == nullptr) continue;
        device.BeforePluginRender();
        callback(eventID);
        device.AfterPluginRender();
    }
}
