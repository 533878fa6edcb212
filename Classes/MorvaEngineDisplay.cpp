/*
 * Connects the engine's render device, render manager and input state to the shell's displays,
 * sensors and touches. At device start the main display is brought up at the requested resolution
 * and its GL context is kept for later thread hand-overs. The displays' GL names are then wrapped
 * in engine surface records, tied to a framebuffer and made the back buffer, which also sets the
 * window size. An off-screen target reaches the screen through one shared blit texture, under a
 * scope that swaps the window rect for the time of the copy. The surface functions pass records as
 * untyped pointers, so one display must use the same API number from creation to destruction.
 */
#include "Classes/MorvaEngineDisplay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Classes/DeviceIdentity.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaView.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SensorInput.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"

namespace {

// Null while no player settings exist; the queries below then answer false or 0.
const PlayerSettings* DisplaySettings() { return GetPlayerSettingsPtr(); }

// The EAGL API numbers 1 and 2 choose the OpenGL ES 2.0 device's records.
bool IsES2Records(int api) { return api <= 2; }

// Filled at device start, or by the first KeptMainContext() that finds a main context. Releasing a
// thread's ownership does not clear it, so the next acquire makes the same context current again.
ios::EAGLContext* s_KeptMainContext = nullptr;
bool s_ProbeContextExisted = false;

ios::EAGLContext* KeptMainContext() {
    // A null answer is not remembered: the lookup is repeated at each call until a main context
    // exists.
    if (s_KeptMainContext == nullptr) s_KeptMainContext = MorvaMainContext();
    return s_KeptMainContext;
}

}  // namespace

// --- Player settings ---------------------------------------------------------------------------------

bool MorvaUse32BitDisplayBuffer() { return DisplaySettings() != nullptr && DisplaySettings()->use32BitDisplayBuffer; }
bool MorvaUse24BitDepthBuffer() { return DisplaySettings() != nullptr && DisplaySettings()->use24BitDepthBuffer; }
bool MorvaUseOSAutorotation() { return DisplaySettings() != nullptr && DisplaySettings()->useOSAutorotation; }
int32_t MorvaGetTargetResolution() { return DisplaySettings() != nullptr ? DisplaySettings()->targetResolution : 0; }
int32_t MorvaGetAccelerometerFrequency() {
    return DisplaySettings() != nullptr ? DisplaySettings()->accelerometerFrequency : 0;
}
std::string MorvaGetLaunchStoryboardName() {
    const char* name = ios::LaunchStoryboardName();
    // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
    // string.
    return name != nullptr ? name : std::string();
}

// --- Screen and orientation ----------------------------------------------------------------------------

void RequestMainScreenResolution(int32_t width, int32_t height) {
    PrintToConsole("Requesting Resolution: %ux%u\n", unsigned(width), unsigned(height));
    ios::GetScreenManager().RequestResolution(width, height, 1, -1);
}

void MorvaSetBackBufferSurfaces(void* color, void* depth) {
    if (color == nullptr) return;
    // Every selected API other than OpenGL ES 2 takes the OpenGL ES 3.0 records here, so the
    // records passed in must have been created under the same split.
    const int api = MorvaSelectedRenderingAPI() == apiOpenGLES2 ? 2 : 3;
    SetDisplayBackBuffer(api, color, depth);
    // The size is read from the record itself, so the screen manager and the render manager's
    // window rect both follow the real back buffer and not the requested resolution. The pointer
    // is untyped: color must be the address of a RenderSurfaceBase.
    const RenderSurfaceBase* record = static_cast<const RenderSurfaceBase*>(color);
    ios::GetScreenManager().SetBackBufferSize(record->width, record->height);
    if (IsRenderManagerCreated())
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(record->width), float(record->height)));
}

int32_t MorvaGetRequestedOrientation() { return ios::GetScreenManager().GetRequestedOrientation(); }

// Takes a mask bit, not an orientation index. With several bits set, one match is enough; 0 always
// gives false.
bool MorvaIsAutorotationAllowed(int32_t bit) { return (ios::GetScreenManager().GetAutorotationMask() & bit) != 0; }

void MorvaFinishRendering() {
    if (IsGfxDevice()) GetGfxDevice().FinishRendering();
}

// --- Rendering surfaces ------------------------------------------------------------------------------

bool MorvaHasGLExtension(const char* name) { return QueryGLExtension(name); }

// The GL names already exist; this only puts an engine record around them. The API number decides
// the record's type, which the returned void pointer no longer shows, so the bind, back-buffer and
// destroy calls must be given the same number.
void* CreateDisplayColorSurface(int api, void* surface, uint32_t texture, uint32_t renderbuffer, int width, int height,
                                bool is32bitColor, int samples, bool backBuffer) {
    if (IsES2Records(api))
        return WrapMainColorSurface(static_cast<RenderSurfaceGLES*>(surface), texture, renderbuffer, width, height,
                                    is32bitColor, samples, backBuffer);
    return WrapMainColorSurfaceGLES30(static_cast<RenderSurfaceBase*>(surface), texture, renderbuffer, width, height,
                                      is32bitColor, samples, backBuffer);
}

// The wrappers get the stencil flag and not the depth size. A 24-bit request without packed
// depth-stencil therefore reaches them exactly like a request for less than 24 bits.
void* CreateDisplayDepthSurface(int api, void* surface, uint32_t texture, uint32_t renderbuffer, int width, int height,
                                bool is24bitDepth, int samples, bool backBuffer) {
    // A 24-bit depth buffer carries stencil where packed depth-stencil exists.
    const bool stencil = is24bitDepth && MorvaGLESPackedDepthStencilSupported();
    if (IsES2Records(api))
        return WrapMainDepthSurface(static_cast<RenderSurfaceGLES*>(surface), texture, renderbuffer, width, height,
                                    stencil, samples, backBuffer);
    return WrapMainDepthSurfaceGLES30(static_cast<RenderSurfaceBase*>(surface), texture, renderbuffer, width, height,
                                      stencil, samples, backBuffer);
}

// Null is accepted, so a display that never got one of its surfaces can be torn down by the same
// calls.
void DestroyDisplayColorSurface(int api, void* surface) {
    if (surface == nullptr) return;
    if (IsES2Records(api))
        DeleteMainSurfaceRecord(static_cast<RenderSurfaceGLES*>(surface));
    else
        DestroyMainSurfaceGLES30(static_cast<RenderSurfaceBase*>(surface));
}

// Colour and depth records of one API are released the same way, so the null check and the API
// split are shared.
void DestroyDisplayDepthSurface(int api, void* surface) { DestroyDisplayColorSurface(api, surface); }

void BindDisplaySurfaces(int api, void* color, void* depth, uint32_t framebuffer) {
    if (IsES2Records(api))
        RegisterFramebuffer(static_cast<RenderSurfaceGLES*>(color), static_cast<RenderSurfaceGLES*>(depth),
                            framebuffer);
    else
        RegisterFramebufferGLES30(static_cast<RenderSurfaceBase*>(color), static_cast<RenderSurfaceBase*>(depth),
                                  framebuffer);
}

void SetDisplayBackBuffer(int api, void* color, void* depth) {
    if (IsES2Records(api))
        SetMainSurfaces(static_cast<RenderSurfaceGLES*>(color), static_cast<RenderSurfaceGLES*>(depth));
    else
        SetMainSurfacesAndBindGLES30(static_cast<RenderSurfaceBase*>(color), static_cast<RenderSurfaceBase*>(depth));
}

namespace {
// The blit texture: a hidden texture without pixels of its own whose device texture is the shell's
// target, re-pointed at each blit.
int32_t s_DisplayBlitTextureID = 0;

// The instance ID is kept, not the pointer, so that destruction can ask whether the object still
// exists. There is room for one ID: a second texture created before the first is destroyed would
// take its place, and the first could no longer be found here.
void* CreateDisplayBlitTexture() {
    LowerResBlitTexture* texture = LowerResBlitTexture::Create();
    if (texture == nullptr) return nullptr;
    s_DisplayBlitTextureID = texture->GetInstanceID();
    return texture;
}
// The engine may have destroyed every object already (shutdown): only a texture still alive goes.
void DestroyDisplayBlitTexture(void*) {
    if (Morva::Object* texture = FindObjectFromInstanceID(s_DisplayBlitTextureID)) DestroySingleObject(texture);
    s_DisplayBlitTextureID = 0;
}
}  // namespace

// When the texture is missing the constructor leaves before m_HasRenderManager is set, so the
// destructor has nothing to put back. Callers must check Texture() before drawing.
DisplayBlitScope::DisplayBlitScope(int windowWidth, int windowHeight) {
    // The cast is valid because CreateDisplayBlitTexture returns exactly a LowerResBlitTexture
    // pointer as void; another factory would have to do the same.
    m_Texture = static_cast<LowerResBlitTexture*>(ios::GetBlitTexture());
    if (m_Texture == nullptr) {
        ErrorString("The display's blit texture could not be made");
        return;
    }
    m_HasRenderManager = IsRenderManagerCreated();
    if (!m_HasRenderManager) return;
    m_Previous = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0, 0, float(windowWidth), float(windowHeight)));
}

DisplayBlitScope::~DisplayBlitScope() {
    // Tests the flag from construction, so only a rect that was really saved is restored. The
    // render manager must therefore live as long as the scope.
    if (m_HasRenderManager) GetRenderManager().SetWindowRect(m_Previous);
}

// The target's size and the window's size are independent. For a 512 by 384 target in a 1024 by
// 768 window, the blit texture is described as 512 by 384 while the window rect and viewport cover
// 1024 by 768. Empty targets and a missing device return before the window rect is touched.
void BlitDisplayTexture(uint32_t texture, int width, int height, int windowWidth, int windowHeight) {
    if (!IsGfxDevice() || width <= 0 || height <= 0) return;
    // Has to stay alive until the blit below has been issued, because its end restores the former
    // window rect.
    DisplayBlitScope scope(windowWidth, windowHeight);
    LowerResBlitTexture* blit = scope.Texture();
    if (blit == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    // Size and texel size of the target, no pixels kept; the device texture is the shell's.
    blit->SetSize(width, height);
    device.RegisterNativeTexture(blit->GetTextureID(), intptr_t(texture));
    device.SetViewport(0, 0, windowWidth, windowHeight);
    const float black[4] = {0, 0, 0, 0};
    device.Clear(1, black, 1.0f, 0);
    ImageFilters::Blit(blit, nullptr);
}

void DetachCamerasFromDisplay(void* color, void* depth) {
    // Waits until the GL has completed all earlier commands, so none of them still uses the
    // surfaces when the caller goes on to remove them. This happens even without a render manager.
    glFinish();
    if (!IsRenderManagerCreated()) return;
    std::vector<Morva::Camera*> cameras;
    GetRenderManager().GetAllCameras(cameras);
    for (Morva::Camera* camera : cameras) {
        if (camera == nullptr) continue;
        // One matching buffer is enough: depth is compared first, then the four colour slots until
        // one matches. A null argument matches nothing; otherwise a camera without a depth buffer
        // would count as using a display that has none.
        bool uses = camera->GetTargetDepthBuffer() == depth && depth != nullptr;
        for (int i = 0; i < 4 && !uses; ++i) uses = camera->GetTargetColorBuffer(i) == color && color != nullptr;
        if (uses) camera->SetTargetTexture(0);
    }
}

// --- Context ownership -------------------------------------------------------------------------------

void MorvaInitMainDisplayRendering(int* width, int* height) {
    unsigned resolutionW = 0, resolutionH = 0;
    MorvaGetRenderingResolution(&resolutionW, &resolutionH);
    const int32_t w = int32_t(resolutionW), h = int32_t(resolutionH);
    // The request goes out before the display starts, and also when there is no display manager or
    // main display.
    RequestMainScreenResolution(w, h);
    if (DisplayManager::Exists()) {
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay()) {
            main->initRendering();
            // Only an OpenGL ES display has a context to make current.
            if (main->surface() != nullptr && main->surface()->api != apiMetal && main->surfaceGLES() != nullptr)
                MorvaSetCurrentContext(main->surfaceGLES()->context);
        }
    }
    // Reports the resolution that was asked for, not the size of the surface the display ended up
    // with.
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

bool InitGLESDeviceContext(int* width, int* height) {
    // Taken before the display starts and returned unchanged at the end. It speaks for the probe's
    // context alone, whatever happens to the main context in between.
    s_ProbeContextExisted = MorvaGetEAGLContext() != nullptr;
    int w = 0, h = 0;
    MorvaInitMainDisplayRendering(&w, &h);
    // Read afresh, not through KeptMainContext(), so a repeated device start replaces the context
    // kept from the previous one.
    s_KeptMainContext = MorvaMainContext();
    if (s_KeptMainContext == nullptr) s_KeptMainContext = MorvaMainContext();
    MorvaSetCurrentContext(s_KeptMainContext);
    // A first value from the requested resolution; MorvaSetBackBufferSurfaces later replaces it
    // with the size of the real back buffer.
    if (IsRenderManagerCreated()) GetRenderManager().SetWindowRect(Rectf(0, 0, float(w), float(h)));
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return s_ProbeContextExisted;
}

// A GL context is current per thread. For a hand-over, the old thread releases first and the new
// one then acquires, so that the two never issue commands on the same context at once.
void AcquireGLESThreadOwnership() { MorvaSetCurrentContext(KeptMainContext()); }
void ReleaseGLESThreadOwnership() { MorvaSetCurrentContext(nullptr); }
void RebuildGraphicsAfterContextLoss() {
    if (IsGfxDevice()) GetRealGfxDevice().ReloadResources();
    // After the engine's objects: a dead name it deleted on the way must not have been one of these.
    ios::RemakeMainGLDisplayBuffers();
    if (DisplayManager::Exists())
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay()) main->recreateSurfaceAfterContextLoss();
    // Comes last because remaking the buffers and surfaces changes GL bindings; state the device
    // had cached before that could no longer be relied on.
    if (IsGfxDevice()) GetRealGfxDevice().InvalidateState();
}

bool IsGLESStateValid() { return true; }
bool HandleInvalidGLESState(bool* reset) {
    if (reset != nullptr) *reset = false;
    return true;
}

void MorvaActivateDisplay(void*) {}
void* MorvaGetDisplaySurface(int) { return nullptr; }

void CallRenderPluginFrameResolved() { CallRenderPlugin("onFrameResolved"); }

// --- Input forwarders ----------------------------------------------------------------------------------

void MorvaTouchesBegan(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    // Began, moved, ended and cancelled all take this same path. The phase is not passed on, so it
    // has to be found in the touches themselves.
    ios::UpdateTouches(touches, event.allTouches);
}
void MorvaTouchesMoved(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    ios::UpdateTouches(touches, event.allTouches);
}
void MorvaTouchesEnded(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    ios::UpdateTouches(touches, event.allTouches);
}
void MorvaTouchesCancelled(const std::vector<ios::Touch*>& touches, const ios::Event& event) {
    ios::UpdateTouches(touches, event.allTouches);
}
void MorvaSetViewTouchProcessing(const ios::View* view, int mode) { ios::SetViewTouchProcessing(view, mode); }
void MorvaDropViewTouchProcessing(const ios::View* view) { ios::DropViewTouchProcessing(view); }

void MorvaSetJoystickAxis(int joystick, int axis, float value) {
    // Input that arrives before the input manager exists is dropped, not queued; the same holds
    // for the keys below.
    if (InputManager* input = GetInputManagerPtr()) input->SetJoystickAxis(joystick, axis, value);
}
void MorvaSetJoystickKey(int key, bool pressed) {
    if (InputManager* input = GetInputManagerPtr()) input->SetKeyState(key, pressed);
}
int MorvaGetKeyCodeForName(const char* name) { return name != nullptr ? KeyCodeFromName(name) : 0; }

void MorvaQueueAcceleration(float x, float y, float z, double timestamp) {
    ios::QueueAccelerationEvent(x, y, z, timestamp);
}
void MorvaSetLastLocation(const ios::LastLocationValues& location) { ios::SetLastLocation(location); }
void MorvaSetLastHeading(const ios::LastHeadingValues& heading) { ios::SetLastHeading(heading); }

namespace {
// One motion reading into a copy of the stored values, then the copy stored.
template <class Update>
void UpdateMorvaMotionValues(Update update) {
    // The store takes the whole set of values, so it starts from the current ones; a fresh set
    // would wipe the other sensors' readings. Read and write are separate steps, and two threads
    // updating at once could lose a reading, so keep these calls on one thread.
    ios::MotionSensorValues values = ios::GetMotionSensorValues();
    update(values);
    ios::SetMotionSensorValues(values);
}
// The parameter is a reference to an array of exactly three floats, so an array of another length
// is rejected when compiling.
void AssignMorvaTriple(float (&to)[3], float x, float y, float z) { to[0] = x, to[1] = y, to[2] = z; }
}  // namespace

void MorvaSetGyroRotationRate(float x, float y, float z) {
    UpdateMorvaMotionValues([&](ios::MotionSensorValues& v) { AssignMorvaTriple(v.rotationRate, x, y, z); });
}
void MorvaSetGyroRotationRateUnbiased(float x, float y, float z) {
    UpdateMorvaMotionValues([&](ios::MotionSensorValues& v) { AssignMorvaTriple(v.unbiasedRotationRate, x, y, z); });
}
void MorvaSetGravity(float x, float y, float z) {
    UpdateMorvaMotionValues([&](ios::MotionSensorValues& v) { AssignMorvaTriple(v.gravity, x, y, z); });
}
void MorvaSetUserAcceleration(float x, float y, float z) {
    UpdateMorvaMotionValues([&](ios::MotionSensorValues& v) { AssignMorvaTriple(v.userAcceleration, x, y, z); });
}
void MorvaSetAttitude(float x, float y, float z, float w) {
    // Attitude has a fourth component, so it is written out here and not through
    // AssignMorvaTriple.
    UpdateMorvaMotionValues([&](ios::MotionSensorValues& v) {
        v.attitude[0] = x, v.attitude[1] = y, v.attitude[2] = z, v.attitude[3] = w;
    });
}

// --- Installation ----------------------------------------------------------------------------------------

void InstallMorvaDisplayBlitTexture() {
    ios::BlitTextureFactory factory;
    // The two functions belong together: destruction finds the texture by the ID that creation
    // stored, so replace both or neither.
    factory.create = &CreateDisplayBlitTexture;
    factory.destroy = &DestroyDisplayBlitTexture;
    ios::SetBlitTextureFactory(factory);
}
