// A Metal program text from a shader asset as the Metal device loads it: the kind by its prefix, the
// source compiled on the stand-in framework, then every fogged variant patched and built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "platform/metal/Metal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The module's device is the stand-in's; it lives for the whole run.
    static mtl::Device* s_FuzzMetalDevice = [] {
        mtl::Device* device = new mtl::Device();
        GetMetalModuleState().device = device;
        return device;
    }();
    (void)s_FuzzMetalDevice;
    std::string text(reinterpret_cast<const char*>(data), size);
    GpuProgramMetal* program = GpuProgramMetal::Create(text.c_str());
    for (int fog = -1; fog <= 4; ++fog) program->GetFunctionForFog(fog);
    // Asking again must not rebuild anything.
    for (int fog = 1; fog <= 3; ++fog) program->GetFunctionForFog(fog);
    delete program;
    std::string vertex = text, fragment = text;
    PatchVertexSourceForFog(vertex, int(size % 4));
    PatchFragmentSourceForFog(fragment);
    mtl::drainAutoreleasePool();
    return 0;
}
