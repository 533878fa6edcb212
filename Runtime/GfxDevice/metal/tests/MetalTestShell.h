#pragma once
// A small application shell for the Metal device's tests: it owns the stand-in framework's device,
// bundle and command queue, installs itself as the device's shell, makes the back-buffer surfaces
// and runs frames the way the real shell does (start, draw, take and commit the command buffer).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "platform/metal/Metal.h"

class MetalTestShell {
  public:
    // with: which of the shell's Metal objects exist.
    explicit MetalTestShell(bool withDevice = true, bool withBundle = true, int width = 64, int height = 32);
    ~MetalTestShell();

    // Creates the device through the device factory (null when it refuses).
    GfxDeviceMetal* CreateDevice();
    GfxDeviceMetal& Device() { return *m_Device; }
    // StartMetalFrame with the shell's surfaces, then the device's BeginFrame.
    void StartFrame(int frame);
    // Takes the command buffer, commits it; returns it (kept alive by the shell) for inspection.
    mtl::CommandBuffer* FinishFrame();
    // A colour (and, with samples above 1, its resolve) or depth surface of the device's own making.
    RenderSurfaceMetal* MakeColorSurface(int width, int height, int samples = 1, uint32_t flags = 0);
    RenderSurfaceMetal* MakeDepthSurface(int width, int height, int depthFormat = 2);

    mtl::Device* metalDevice = nullptr;
    mtl::Bundle* bundle = nullptr;
    mtl::CommandQueue* queue = nullptr;
    RenderSurfaceMetal backColor;
    RenderSurfaceMetal backDepth;
    int startNotifications = 0;
    int presents = 0;
    std::vector<mtl::CommandBuffer*> finished;  // retained

  private:
    GfxDeviceMetal* m_Device = nullptr;
    std::vector<RenderSurfaceHandle> m_Surfaces;
};

class GpuProgramMetal;
class GpuProgramParameters;
// A translated vertex and fragment program pair (the vertex one reads the MVP matrix from a 64-byte
// uniform block) with its parameter lists, bound to the device with position at slot 1.
struct MetalTestPrograms {
    MetalTestPrograms();
    ~MetalTestPrograms();
    void Bind(GfxDeviceMetal& device);
    GpuProgramMetal* vertex = nullptr;
    GpuProgramMetal* fragment = nullptr;
    GpuProgramParameters* vertexParams = nullptr;
    GpuProgramParameters* fragmentParams = nullptr;
};
extern const char* const kMetalTestVertexText;
extern const char* const kMetalTestFragmentText;

// What goes to the console and the log while it lives.
class MetalCapturedOutput {
  public:
    MetalCapturedOutput();
    ~MetalCapturedOutput();
    // Log messages (errors, warnings) and, separately, console prints containing the fragment.
    size_t Count(const std::string& fragment) const;
    size_t ConsoleCount(const std::string& fragment) const;
    std::vector<std::string> log;
    std::vector<std::string> console;
};

// Recorded lines of a command buffer that start with the prefix.
std::vector<std::string> MetalCommandsStartingWith(const mtl::CommandBuffer* buffer, const std::string& prefix);
