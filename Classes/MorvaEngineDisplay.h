#pragma once
// The engine side of the shell's displays: the player-setting queries the surfaces read, the screen
// and orientation functions, and the functions the display connections call to make the engine's
// render-surface records around their GL names, make them the back buffer, copy an off-screen target
// onto the screen, detach cameras from a display that goes, rebuild the managed display list and own
// the GL context. The OpenGL ES functions take the context's API number (1 or 2: the OpenGL ES 2.0
// device's records, anything else the OpenGL ES 3.0 device's). Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Rect.h"

class LowerResBlitTexture;

namespace ios {
struct LastHeadingValues;
struct LastLocationValues;
class Event;
class Touch;
class View;
}  // namespace ios

// Player settings.
bool MorvaUse32BitDisplayBuffer();
bool MorvaUse24BitDepthBuffer();
bool MorvaUseOSAutorotation();
int32_t MorvaGetTargetResolution();
int32_t MorvaGetAccelerometerFrequency();
std::string MorvaGetLaunchStoryboardName();

// Screen and orientation.
void RequestMainScreenResolution(int32_t width, int32_t height);
void MorvaSetBackBufferSurfaces(void* color, void* depth);
int32_t MorvaGetRequestedOrientation();
bool MorvaIsAutorotationAllowed(int32_t bit);
void MorvaFinishRendering();

// Rendering surfaces and frames.
bool MorvaHasGLExtension(const char* name);
void* CreateDisplayColorSurface(int api, void* surface, uint32_t texture, uint32_t renderbuffer, int width, int height,
                                bool is32bitColor, int samples, bool backBuffer);
void* CreateDisplayDepthSurface(int api, void* surface, uint32_t texture, uint32_t renderbuffer, int width, int height,
                                bool is24bitDepth, int samples, bool backBuffer);
void DestroyDisplayColorSurface(int api, void* surface);
void DestroyDisplayDepthSurface(int api, void* surface);
void BindDisplaySurfaces(int api, void* color, void* depth, uint32_t framebuffer);
void SetDisplayBackBuffer(int api, void* color, void* depth);
void BlitDisplayTexture(uint32_t texture, int width, int height, int windowWidth, int windowHeight);
// The display's blit texture for copying a target onto the screen (each device's blit uses it): the
// render manager's window rect is the whole window while the copy draws and is put back when the
// scope ends. Texture() is null, and the failure reported, when the texture could not be made.
class DisplayBlitScope {
  public:
    DisplayBlitScope(int windowWidth, int windowHeight);
    ~DisplayBlitScope();
    DisplayBlitScope(const DisplayBlitScope&) = delete;
    DisplayBlitScope& operator=(const DisplayBlitScope&) = delete;
    LowerResBlitTexture* Texture() const { return m_Texture; }

  private:
    LowerResBlitTexture* m_Texture = nullptr;
    bool m_HasRenderManager = false;
    Rectf m_Previous;
};
void DetachCamerasFromDisplay(void* color, void* depth);
void RebuildDisplayList();
// The OpenGL ES devices' start: the main display's rendering and context; true when the probe's
// context exists.
bool InitGLESDeviceContext(int* width, int* height);
void AcquireGLESThreadOwnership();
void ReleaseGLESThreadOwnership();
// The window's context was lost and a new one is current: the engine makes its GPU objects again from what they
// kept, then the main display's surfaces are made again at their sizes.
void RebuildGraphicsAfterContextLoss();
bool IsGLESStateValid();
bool HandleInvalidGLESState(bool* reset);
void MorvaActivateDisplay(void* screen);
void* MorvaGetDisplaySurface(int index);
// The main display's rendering start from inside the device's creation: the rendering resolution
// asked of the screen manager, the main display's initRendering, its context current.
void MorvaInitMainDisplayRendering(int* width, int* height);

// The render plug-in's frame-resolved call, when it answers it.
void CallRenderPluginFrameResolved();

// Input forwarders.
void MorvaTouchesBegan(const std::vector<ios::Touch*>& touches, const ios::Event& event);
void MorvaTouchesMoved(const std::vector<ios::Touch*>& touches, const ios::Event& event);
void MorvaTouchesEnded(const std::vector<ios::Touch*>& touches, const ios::Event& event);
void MorvaTouchesCancelled(const std::vector<ios::Touch*>& touches, const ios::Event& event);
void MorvaSetViewTouchProcessing(const ios::View* view, int mode);
void MorvaDropViewTouchProcessing(const ios::View* view);
void MorvaSetJoystickAxis(int joystick, int axis, float value);
void MorvaSetJoystickKey(int key, bool pressed);
int MorvaGetKeyCodeForName(const char* name);
// Sensor forwarders into the engine's sensor state. The acceleration queue takes the reading's
// timestamp (seconds, any origin) and derives the time since the previous reading itself.
void MorvaQueueAcceleration(float x, float y, float z, double timestamp);
void MorvaSetLastLocation(const ios::LastLocationValues& location);
void MorvaSetLastHeading(const ios::LastHeadingValues& heading);
void MorvaSetGyroRotationRate(float x, float y, float z);
void MorvaSetGyroRotationRateUnbiased(float x, float y, float z);
void MorvaSetGravity(float x, float y, float z);
void MorvaSetUserAcceleration(float x, float y, float z);
void MorvaSetAttitude(float x, float y, float z, float w);
