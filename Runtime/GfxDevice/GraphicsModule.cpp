#include "Runtime/GfxDevice/GraphicsModule.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"

namespace {
void CleanupGraphicsNameTables() { ShaderKeyword::Cleanup(); }
bool GraphicsSupportsLinearColorSpace() { return GetGraphicsCaps().hasSRGBReadWrite; }
const char* GraphicsUnsupportedReason() {
    const char* reason = GetGPUUnsupportedReason(GetGraphicsCaps());
    return reason != nullptr && reason[0] != '\0' ? reason : nullptr;
}
}  // namespace

void RegisterGraphicsClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    // Before any property name is interned, so the device's built-in names get their flagged IDs.
    BuiltinShaderParams::InstallIntoPropertyNames();
    RegisterTextureClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterSpriteClasses();
    Morva::RegisterParticleClasses();
    RegisterCullingDataClasses();
    RegisterCameraClasses();
    RegisterLightingClasses();
    RegisterGlslGpuProgramsGLES();
    // The OpenGL ES 2.0 and 3.0 devices answer InitializeGfxDevice for their APIs.
    RegisterGfxDeviceGLES20();
    RegisterGfxDeviceGLES30();
    // The Metal device answers for Metal once the shell installs its Metal services.
    RegisterGfxDeviceMetal();
    // The keyword table goes with the other shader name tables at shutdown.
    RegisterInitializeAndCleanupCallbacks(nullptr, &CleanupGraphicsNameTables, 0);
    // The global property sheet and the default texture environments exist once graphics started.
    GetGlobalCallbacks()[kGraphicsInitialized].Register(&Tintora::StaticInitialize);
    GetPlayerSeams().supportsLinearColorSpace = &GraphicsSupportsLinearColorSpace;
    GetPlayerSeams().checkGraphicsCapabilities = &GraphicsUnsupportedReason;
}
