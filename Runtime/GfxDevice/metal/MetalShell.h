#pragma once
// What the Metal device asks of the application shell, installed by the shell when it chooses Metal
// (tests install a small shell of their own). An empty entry answers nil / does nothing.

namespace mtl {
class Bundle;
class CommandQueue;
class Device;
}  // namespace mtl

struct MetalShellServices {
    // Asks the main display to start rendering; answers the screen size.
    void (*startAppShellRendering)(int* outWidth, int* outHeight) = nullptr;
    mtl::Bundle* (*getMetalFrameworkBundle)() = nullptr;
    mtl::Device* (*getMetalDevice)() = nullptr;
    // The main display surface's command queue (fetched again at every frame start).
    mtl::CommandQueue* (*getMainDisplayCommandQueue)() = nullptr;
    // The display manager's start-of-frame-rendering notification.
    void (*startFrameRendering)() = nullptr;
    // The shell's present of the main display, through its application controller.
    void (*presentFrameViaAppController)() = nullptr;
    // Whether the system version is 8.1 or later (depth-stencil faces are exchanged before it).
    bool systemVersion81OrLater = true;
};

MetalShellServices& GetMetalShellServices();
void SetMetalShellServices(const MetalShellServices& services);

// Registers the Metal device for renderer 16 and the Metal program texts.
void RegisterGfxDeviceMetal();
