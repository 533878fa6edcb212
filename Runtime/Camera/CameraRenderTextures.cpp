// Cameras and render textures meet here: the camera's render-texture table (target textures, depth
// passes, the active target) over RenderTexture and the temporary pool, and the render manager's
// answers to what render textures ask of it (the back-buffer viewport, the current camera's size).

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// Turns an instance id into a texture pointer. Id 0 stands for no texture and skips the lookup;
// the other helpers go through here and test for null themselves.
Morva::RenderTexture* CameraRTFromID(int32_t instanceID) {
    return instanceID != 0 ? PPtr<Morva::RenderTexture>(instanceID).Get() : nullptr;
}

bool CameraRTIsRenderTexture(int32_t id) { return CameraRTFromID(id) != nullptr; }

// Both outputs are always written, so an id that resolves to nothing reads as a 0 by 0 texture.
void CameraRTGetSize(int32_t id, int* width, int* height) {
    Morva::RenderTexture* texture = CameraRTFromID(id);
    *width = texture != nullptr ? texture->GetWidth() : 0;
    *height = texture != nullptr ? texture->GetHeight() : 0;
}

RenderSurfaceHandle CameraRTColorSurface(int32_t id) {
    Morva::RenderTexture* texture = CameraRTFromID(id);
    return texture != nullptr ? texture->GetColorSurface() : nullptr;
}

RenderSurfaceHandle CameraRTDepthSurface(int32_t id) {
    Morva::RenderTexture* texture = CameraRTFromID(id);
    return texture != nullptr ? texture->GetDepthSurface() : nullptr;
}

// An unresolved id answers 1, not 0, so a caller can use the result directly as a sample count.
int CameraRTAntiAliasing(int32_t id) {
    Morva::RenderTexture* texture = CameraRTFromID(id);
    return texture != nullptr ? texture->GetAntiAliasing() : 1;
}

// Create runs only when the texture isn't created yet, so repeated calls are cheap. False means
// either that the id resolves to nothing or that creation failed.
bool CameraRTCreate(int32_t id) {
    Morva::RenderTexture* texture = CameraRTFromID(id);
    return texture != nullptr && (texture->IsCreated() || texture->Create());
}

// Id 0 is passed on as null, not ignored. CameraRTGetActive reports 0 when nothing is active, so a
// saved id can be handed back here to restore the earlier state.
void CameraRTSetActive(int32_t id) { Morva::RenderTexture::SetActive(CameraRTFromID(id)); }

int32_t CameraRTGetActive() {
    Morva::RenderTexture* active = Morva::RenderTexture::GetActive();
    return active != nullptr ? active->GetInstanceID() : 0;
}

// Borrows a texture from the pool and returns its id, or 0 if the pool gives none. The borrower
// returns it through CameraRTReleaseTemporary.
int32_t CameraRTGetTemporary(int width, int height, int depthBits, int format, int antiAliasing) {
    Morva::RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        width, height, DepthBitsToDepthFormat(depthBits), format, 0, kRTReadWriteDefault, antiAliasing);
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

void CameraRTReleaseTemporary(int32_t id) {
    if (Morva::RenderTexture* texture = CameraRTFromID(id)) GetRenderBufferManager().ReleaseTempBuffer(texture);
}

void CameraRTSetPointFiltering(int32_t id) {
    if (Morva::RenderTexture* texture = CameraRTFromID(id)) texture->SetFilterMode(kTexFilterNearest);
}

void CameraRTSetGlobal(int32_t id, const char* name) {
    if (Morva::RenderTexture* texture = CameraRTFromID(id)) texture->SetGlobalShaderProperty(name);
}

bool CameraRTEnabled() { return Morva::RenderTexture::IsEnabled(); }

// Rounds the window rectangle to pixels first and flips it after, since the flip works on whole
// pixels. On false, out is left untouched.
bool RenderManagerBackBufferViewport(RectInt& out) {
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr || !IsGfxDevice()) return false;
    out = FlipScreenRectIfNeeded(GetGfxDevice(), RoundRectf(manager->GetWindowRect()));
    return true;
}

bool RenderManagerCurrentCameraPixelRect(Rectf& out) {
    RenderManager* manager = GetRenderManagerPtr();
    Morva::Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr) return false;
    out = camera->GetScreenViewportRect(true);
    return true;
}

// What a grab pass needs of the current camera: the size to grab (the active render texture's, else
// the camera's pixel rectangle), the render rectangle, HDR and the projection.
bool GrabPassCurrentCamera(Tintora::GrabCameraInfo& out) {
    RenderManager* manager = GetRenderManagerPtr();
    Morva::Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // Leaves before anything is written, so out holds meaningful values only when the result is
    // true.
    if (camera == nullptr) return false;
    // The active texture wins over the camera's rectangle, because a grab reads from whatever is
    // being rendered into.
    if (Morva::RenderTexture* active = Morva::RenderTexture::GetActive()) {
        out.width = active->GetWidth();
        out.height = active->GetHeight();
    } else {
        const Rectf pixels = camera->GetScreenViewportRect(true);
        // The size is cut to whole pixels, so a width of 99.9 gives 99, while the render rectangle
        // below goes through RoundRectf, which rounds its edges.
        out.width = int(pixels.width);
        out.height = int(pixels.height);
    }
    const RectInt rect = RoundRectf(camera->GetRenderRectangle());
    out.rect[0] = rect.x;
    out.rect[1] = rect.y;
    out.rect[2] = rect.width;
    out.rect[3] = rect.height;
    out.hdr = camera->IsUsingHDRThisRender();
    // The byte count comes from the destination, so out.projection must have the same layout and
    // element type as the matrix.
    std::memcpy(out.projection, camera->GetProjectionMatrix().GetPtr(), sizeof(out.projection));
    // The GL devices draw upright into both the back buffer and render textures.
    out.verticalFlip = false;
    return true;
}

}  // namespace

// Connects the helpers above to the code that calls them through function pointers. Until it has
// run, those callers can't reach these functions.
void InstallCameraRenderTextureHooks() {
    // Static because the table is handed over by address and has to outlive this call.
    static CameraRenderTextureHooks hooks;
    hooks.isRenderTexture = &CameraRTIsRenderTexture;
    hooks.getSize = &CameraRTGetSize;
    hooks.colorSurface = &CameraRTColorSurface;
    hooks.depthSurface = &CameraRTDepthSurface;
    hooks.antiAliasing = &CameraRTAntiAliasing;
    hooks.create = &CameraRTCreate;
    hooks.setActive = &CameraRTSetActive;
    hooks.getActive = &CameraRTGetActive;
    hooks.getTemporary = &CameraRTGetTemporary;
    hooks.releaseTemporary = &CameraRTReleaseTemporary;
    hooks.setPointFiltering = &CameraRTSetPointFiltering;
    hooks.setGlobalShaderProperty = &CameraRTSetGlobal;
    hooks.isEnabled = &CameraRTEnabled;
    SetCameraRenderTextureHooks(&hooks);
    // This table is held by reference, so the two assignments take effect in place and need no
    // setter.
    RenderTextureRenderManagerHooks& manager = GetRenderTextureRenderManagerHooks();
    manager.getBackBufferViewport = &RenderManagerBackBufferViewport;
    manager.getCurrentCameraPixelRect = &RenderManagerCurrentCameraPixelRect;
    // The pool installs its half of the grab services once; the current camera is added here.
    InstallRenderBufferManagerSeams();
    // This is a copy, taken after the pool has installed its entries so that they are kept. Adding
    // the camera entry changes only the copy, which is why it must be passed to
    // SetGrabPassServices afterwards.
    Tintora::GrabPassServices grab = GetRenderTextureGrabPassServices();
    grab.getCurrentCamera = &GrabPassCurrentCamera;
    Tintora::SetGrabPassServices(grab);
    // Comes last, once the grab services are complete.
    FillPendingHook(PendingHook::ShaderGrabTextures);
}
