/*
 * Turns the shell's rendering API number into a renderer, builds that renderer's device and
 * installs it as the current one. InitializeGfxDevice drives the sequence: choose the renderer,
 * compute the creation flags, create the device, install it, then derive the deferred-lighting
 * capability. Creation goes through a constructor table that the back ends must have filled
 * beforehand. A second table holds the reload hooks that ReloadGraphicsResources runs. The
 * remaining helpers adapt projection matrices and resolve or bind fixed-function texture stages.
 */
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"

namespace {
// GfxConstructorSlot supplies the index, so another renderer needs both an entry here and a case
// there.
GfxDeviceConstructor s_GfxDeviceConstructors[3] = {nullptr, nullptr, nullptr};  // 8, 11, 16
// A hook sits at the bit number of its flag: kReloadTextures is 4, or 1 << 2, so its hook is entry
// 2.
void (*s_GfxReloadHooks[4])() = {nullptr, nullptr, nullptr, nullptr};           // 1, 2, 4, 8

// Gives -1 for a renderer without a table entry, kGfxRendererNull included; both callers test the
// sign before they index.
int GfxConstructorSlot(int renderer) {
    switch (renderer) {
        case kGfxRendererGLES20:
            return 0;
        case kGfxRendererGLES30:
            return 1;
        case kGfxRendererMetal:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

int GetRendererForRenderingAPI(int renderingAPI) {
    switch (renderingAPI) {
        case kRenderingAPIOpenGLES2:
            return kGfxRendererGLES20;
        case kRenderingAPIOpenGLES3:
            return kGfxRendererGLES30;
        case kRenderingAPIMetal:
            return kGfxRendererMetal;
        default:
            return kGfxRendererNull;
    }
}

// A second registration for the same renderer replaces the first, and a renderer without a slot is
// ignored silently.
void RegisterGfxDeviceConstructor(int renderer, GfxDeviceConstructor constructor) {
    int slot = GfxConstructorSlot(renderer);
    if (slot >= 0) s_GfxDeviceConstructors[slot] = constructor;
}

GfxDevice* CreateRealGfxDevice(int renderer) {
    int slot = GfxConstructorSlot(renderer);
    if (slot < 0) return nullptr;
    // Every back end registers with the graphics classes at start-up; asking before that is a start-up
    // order fault, reported instead of answered with an empty device.
    if (s_GfxDeviceConstructors[slot] == nullptr) {
        ReportLogFormat(kLogModeError,
                        "No graphics device of renderer %d is registered: RegisterGraphicsClasses must run before "
                        "a device is made",
                        renderer);
        return nullptr;
    }
    return s_GfxDeviceConstructors[slot]();
}

// Request 1 forces the threaded wish and 2 suppresses it; otherwise it needs an interactive run on
// more than one processor. The direct bit is decided separately, so both can be set: renderer 8,
// request 0, interactive, 4 processors gives 1 | 4 = 5, and InitializeGfxDevice then tests the
// direct bit first.
int ComputeGfxDeviceCreationFlags(int renderer, int threadingRequest, bool interactive, int processorCount) {
    bool threaded = threadingRequest == 1 || (processorCount > 1 && interactive && threadingRequest != 2);
    int flags = threaded ? kGfxCreateThreadedWish : 0;
    bool clientCapable = renderer == 0 || renderer == 1 || renderer == 2 || renderer == 6 || renderer == 12 ||
                         renderer == 13 || renderer == 14;
    if (renderer == kGfxRendererMetal || !clientCapable || threadingRequest == 0) flags |= kGfxCreateDirect;
    return flags;
}

bool InitializeGfxDevice(int selectedRenderingAPI, int physicalMemoryMB) {
    // The threading request word is cleared before the flags are built, so every renderer here is
    // created directly: no client and no render thread, whatever the threaded wish says.
    int threadingRequest = 0;
    int renderer = GetRendererForRenderingAPI(selectedRenderingAPI);
    int flags = ComputeGfxDeviceCreationFlags(renderer, threadingRequest, IsInteractiveMode(), GetProcessorCount());
    GfxDevice* device = nullptr;
    if ((flags & kGfxCreateDirect) != 0) {
        device = CreateRealGfxDevice(renderer);
    } else {
        // A client in front of the real device, with a render thread when the threaded wish holds.
        device = CreateClientGfxDevice(renderer, uint32_t(flags), 0, nullptr);
        if (device != nullptr)
            SetGfxThreadingMode((flags & kGfxCreateThreadedWish) != 0 ? kGfxThreadingModeThreaded
                                                                      : kGfxThreadingModeNonThreaded);
    }
    // Runs for a null device too: an API outside 2 to 4 maps to renderer 4, which has no slot, so
    // null is installed and the function returns false.
    SetGfxDevice(device);
    DeriveDeferredLightingSupport(GetGraphicsCaps(), physicalMemoryMB);
    return device != nullptr;
}

// The flag is compared whole, not as a mask, so each hook needs its own call; a combined value
// such as 6 registers nothing. Passing null removes a hook.
void SetGraphicsResourceReloadHook(int flag, void (*reload)()) {
    if (flag == kReloadRenderTextures) s_GfxReloadHooks[0] = reload;
    if (flag == kReloadShaders) s_GfxReloadHooks[1] = reload;
    if (flag == kReloadTextures) s_GfxReloadHooks[2] = reload;
    if (flag == kReloadFonts) s_GfxReloadHooks[3] = reload;
}

void ReloadGraphicsResources(int flags) {
    // Textures first, then shaders, then render textures.
    if ((flags & kReloadTextures) != 0 && s_GfxReloadHooks[2] != nullptr) s_GfxReloadHooks[2]();
    if ((flags & kReloadShaders) != 0 && s_GfxReloadHooks[1] != nullptr) s_GfxReloadHooks[1]();
    // Fonts come last. With flags 7 the hooks run in the order 2, 1, 0, and a flag whose hook is
    // null is skipped.
    if ((flags & kReloadRenderTextures) != 0 && s_GfxReloadHooks[0] != nullptr) s_GfxReloadHooks[0]();
    if ((flags & kReloadFonts) != 0 && s_GfxReloadHooks[3] != nullptr) s_GfxReloadHooks[3]();
}

namespace {
bool s_GfxContextLosable = false;
}

void SetGfxContextLosable(bool losable) { s_GfxContextLosable = losable; }
bool IsGfxContextLosable() { return s_GfxContextLosable; }

// Edits the matrix in place, so with non-OpenGL conventions it must run just once per projection;
// a second call would halve the depth range again.
void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY) {
    if (usesOpenGLConventions) return;
    if (invertY)
        for (int column = 0; column < 4; ++column) matrix.Get(1, column) = -matrix.Get(1, column);
    // New z is half of old z plus half of w. For a point with w = 1, z = -1 becomes 0 and z = 1
    // stays 1. Row 3 is only read, so the columns can be handled in any order.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

void ApplyTexEnvData(int unit, int samplerUnit, const Tintora::TexEnvData& data) {
    GfxDevice& device = GetRealGfxDevice();
    // The low four bits hold the dimension and the next four a value passed on to the texture
    // transform: flags 0x12 gives dimension 2 and value 1.
    int dimension = data.flags & 0xF;
    device.SetTexture(kShaderFragment, unit, samplerUnit, data.textureID, dimension, data.mipBias);
    if (unit < 8)
        device.SetTextureTransform(unit, dimension, (data.flags >> 4) & 0xF,
                                   (data.flags & Tintora::kTexEnvDataIdentityFlag) != 0, data.matrix);
}

void PrepareTextureStageEnvData(const Tintora::TextureBinding& stage, const Tintora::PropertySheet* props,
                                Tintora::TexEnvData& out) {
    // A stage takes its property's texture whatever its dimension (no dimension would match none and
    // leave every stage on the default texture).
    Tintora::TexEnv* env = Tintora::PropertySheet::GetTextureWithFallback(props, stage.textureName, kTexEnvDimAny);
    if (env != nullptr)
        env->PrepareData(stage.textureName, stage.matrixName, props, &out);
    else
        std::memset(&out, 0, sizeof(Tintora::TexEnvData));
}

void PrepareTextureStageConstantColor(const Tintora::TextureBinding& stage, const Tintora::PropertySheet* props,
                                      float out[4]) {
    const Tintora::VectorVal& c = stage.constantColor;
    // A whole-vector property takes precedence, and the four components are then not looked at. If
    // the lookup yields null, out keeps the caller's contents.
    if (c.name != -1) {
        const float* v = Tintora::PropertySheet::GetVectorWithFallback(props, c.name);
        if (v != nullptr) std::memcpy(out, v, 16);
        return;
    }
    // Literals and properties can be mixed, since each component is decided by its own name.
    const Tintora::FloatVal* parts[4] = {&c.x, &c.y, &c.z, &c.w};
    for (int k = 0; k < 4; ++k)
        out[k] =
            parts[k]->name != -1 ? Tintora::PropertySheet::GetFloatWithFallback(props, parts[k]->name) : parts[k]->val;
}
