#pragma once
// MorvaEngine.Display: the device's displays as scripts see them. The list holds one placeholder
// display (native pointer 0) until the shell rebuilds it by name through RecreateDisplayList, and
// then announces the change through FireDisplaysUpdated.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"

namespace MorvaEngine {

// A display's colour or depth buffer: the native handle in m_BufferPtr (a render texture's ID stays 0).
struct RenderBuffer {
    MORVA_VALUE_TYPE("MorvaEngine", RenderBuffer)
  public:
    int32_t m_RenderTextureInstanceID;
    intptr_t m_BufferPtr;
};

class Display;
using DisplayArray = managed::Array<Display*>;

class DisplaysUpdatedDelegate : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("MorvaEngine", DisplaysUpdatedDelegate, "Display/DisplaysUpdatedDelegate",
                      System::MulticastDelegate)
};

class Display : public System::Object {
    MORVA_CLASS("MorvaEngine", Display, System::Object)
  public:
    // The placeholder display.
    Display() = default;
    explicit Display(intptr_t nativeDisplay) : nativeDisplay(nativeDisplay) {}
    void Ctor() { nativeDisplay = 0; }
    void Ctor(intptr_t display) { nativeDisplay = display; }

    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    void Activate();
    void SetRenderingResolution(int32_t w, int32_t h);

    static Display* get_main();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // Called by the engine by name. An empty array keeps the current list and main display (a list
    // without a main display would leave `main` pointing outside it).
    // IntPtr[]: the shell makes the array of that class (void* is IntPtr's C++ type).
    static void RecreateDisplayList(managed::Array<void*>* nativeDisplay);
    static void FireDisplaysUpdated();

    // The placeholder list, as the class's static constructor makes it; run at registration and again
    // whenever the statics were cleared.
    static void EnsureDisplayStatics();

    intptr_t nativeDisplay = 0;
    static managed::StaticRoot<DisplayArray> displays;

  private:
    static void GetSystemExtImpl(intptr_t nativeDisplay, int32_t* w, int32_t* h);
    static void GetRenderingExtImpl(intptr_t nativeDisplay, int32_t* w, int32_t* h);
    static void GetRenderingBuffersImpl(intptr_t nativeDisplay, RenderBuffer* color, RenderBuffer* depth);
    static void SetRenderingResolutionImpl(intptr_t nativeDisplay, int32_t w, int32_t h);
    static void ActivateDisplayImpl(intptr_t nativeDisplay);

    static managed::StaticRoot<Display> _mainDisplay;
    static managed::StaticRoot<DisplaysUpdatedDelegate> onDisplaysUpdated;
};

void RegisterDisplayApiClasses();

}  // namespace MorvaEngine
