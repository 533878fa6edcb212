#pragma once
// Device creation at start-up and the device helpers shared by every back end.

#include "Runtime/GfxDevice/GfxDevice.h"

class Matrix4x4f;

// The rendering APIs the application shell chooses between.
enum { kRenderingAPIOpenGLES2 = 2, kRenderingAPIOpenGLES3 = 3, kRenderingAPIMetal = 4 };
// The renderer of an API: 2 -> 8, 3 -> 11, 4 -> 16, anything else 4 (no device).
int GetRendererForRenderingAPI(int renderingAPI);

// Device constructors by renderer; each back end registers its own when it is built.
typedef GfxDevice* (*GfxDeviceConstructor)();
void RegisterGfxDeviceConstructor(int renderer, GfxDeviceConstructor constructor);
// 8, 11, 16 -> a new device of that back end (null while it is not registered); anything else null.
GfxDevice* CreateRealGfxDevice(int renderer);

// Creation flags: bit 0 the threaded wish, bit 2 create the real device directly.
enum { kGfxCreateThreadedWish = 1 << 0, kGfxCreateDirect = 1 << 2 };
// The creation flags for a renderer and threading request word (2 a request to stay unthreaded).
int ComputeGfxDeviceCreationFlags(int renderer, int threadingRequest, bool interactive, int processorCount);

// Creates the device for the shell's rendering API and installs it, then derives deferred-lighting
// support (the shell passes its physical memory; 0 unknown); true when a device exists.
bool InitializeGfxDevice(int selectedRenderingAPI, int physicalMemoryMB = 0);

// What ReloadGraphicsResources reloads, in this order: 4 textures, 2 shaders, 1 render textures, 8 the dynamic fonts'
// glyphs (their texture keeps none: the glyphs are drawn again).
enum { kReloadRenderTextures = 1, kReloadShaders = 2, kReloadTextures = 4, kReloadFonts = 8 };
// The subsystems that own those resources register the reload each flag runs.
void SetGraphicsResourceReloadHook(int flag, void (*reload)());
void ReloadGraphicsResources(int flags);
// A context the system can take away (a desktop window's): textures then keep their pixels after upload, so the
// reload after a loss can make them again. Off by default, as on a device whose context stays.
void SetGfxContextLosable(bool losable);
bool IsGfxContextLosable();

// Turns a projection into the one the GPU receives: unchanged with OpenGL conventions; otherwise row 1
// negated when invertY, then clip depth moved from -1..1 to 0..1.
void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY);

namespace Tintora {
class PropertySheet;
struct TexEnvData;
struct TextureBinding;
}  // namespace Tintora
// Binds a prepared texture environment on the real device (fragment stage); units 0-7 get its
// texture transform too.
void ApplyTexEnvData(int unit, int samplerUnit, const Tintora::TexEnvData& data);
// A fixed-function texture stage resolved against the properties, as every device's texture combiners
// take it: the environment of the stage's texture property, whatever its dimension (all zeros without
// one), and the constant colour (a whole vector property, or four literal-or-property components).
void PrepareTextureStageEnvData(const Tintora::TextureBinding& stage, const Tintora::PropertySheet* props,
                                Tintora::TexEnvData& out);
void PrepareTextureStageConstantColor(const Tintora::TextureBinding& stage, const Tintora::PropertySheet* props,
                                      float out[4]);
