#include "Runtime/GfxDevice/GfxDevice.h"

#include <vector>

#include "Runtime/Core/Threads/Thread.h"

namespace {
GfxDevice* s_Device = nullptr;
GfxDevice* s_RealDevice = nullptr;
std::atomic<int> s_TextureIDCounter{10};
std::vector<PluginRenderEventFunction>& PluginCallbacks() {
    static std::vector<PluginRenderEventFunction> s_Callbacks;
    return s_Callbacks;
}
}  // namespace

GfxDevice::~GfxDevice() = default;

int GfxDevice::CreateTextureID() { return s_TextureIDCounter.fetch_add(1) + 1; }

void GfxDevice::IssuePluginEvent(int eventID) { DispatchPluginRenderEvent(eventID); }

bool IsGfxDevice() { return s_Device != nullptr; }
GfxDevice& GetGfxDevice() { return *s_Device; }
GfxDevice* GetUncheckedGfxDevice() { return s_Device; }
void SetGfxDevice(GfxDevice* device) { s_Device = device; }
GfxDevice& GetRealGfxDevice() { return s_RealDevice != nullptr ? *s_RealDevice : *s_Device; }
void SetRealGfxDevice(GfxDevice* device) { s_RealDevice = device; }

void DestroyGfxDevice() {
    if (s_RealDevice != nullptr && s_RealDevice != s_Device) delete s_RealDevice;
    s_RealDevice = nullptr;
    delete s_Device;
    s_Device = nullptr;
}

void RegisterPluginRenderEvent(PluginRenderEventFunction callback) { PluginCallbacks().push_back(callback); }

void DispatchPluginRenderEvent(int eventID) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    for (PluginRenderEventFunction callback : PluginCallbacks()) {
        if (callback == nullptr) continue;
        device.BeforePluginRender();
        callback(eventID);
        device.AfterPluginRender();
    }
}
