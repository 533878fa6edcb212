// The device accessors and the plug-in render-event table. Only pointers and virtual calls: the base
// behaviour lives with the devices in the graphics library.
#include "Runtime/GfxDevice/GfxDevice.h"

#include <vector>

#include "Runtime/Core/Threads/Thread.h"

GfxDevice* g_GlobalGfxDevice = nullptr;

namespace {
GfxDevice* s_RealGfxDevice = nullptr;
pthread_t s_GfxDeviceOwnerThread{};
int s_GfxThreadingMode = kGfxThreadingModeDirect;
std::vector<PluginRenderEventFunction>& PluginRenderCallbacks() {
    static std::vector<PluginRenderEventFunction> s_Callbacks;
    return s_Callbacks;
}
}  // namespace

void SetGfxDevice(GfxDevice* device) { g_GlobalGfxDevice = device; }
GfxDevice& GetRealGfxDevice() { return s_RealGfxDevice != nullptr ? *s_RealGfxDevice : *g_GlobalGfxDevice; }

void SetRealGfxDevice(GfxDevice* device) {
    s_RealGfxDevice = device;
    SetGfxDeviceOwnerThread();
}

void SetGfxDeviceOwnerThread() { s_GfxDeviceOwnerThread = Thread::GetCurrentThreadID(); }

void DestroyRealGfxDevice() {
    if (s_RealGfxDevice == nullptr) return;
    if (g_GlobalGfxDevice == s_RealGfxDevice) g_GlobalGfxDevice = nullptr;
    delete s_RealGfxDevice;
    s_RealGfxDevice = nullptr;
}

void DestroyGfxDevice() {
    // The global device goes first: a device client stops its render thread and deletes the real device
    // it stands in front of, clearing the real pointer, so nothing is deleted while that thread runs.
    GfxDevice* global = g_GlobalGfxDevice;
    g_GlobalGfxDevice = nullptr;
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
