/*
 * Presents the device's displays to scripts as Display objects, each wrapping a native pointer
 * that is handed to the internal calls. The list, the main display and the update event are
 * statics rooted in the engine image. EnsureDisplayStatics supplies a one-element placeholder
 * list, RecreateDisplayList swaps in the real one, and FireDisplaysUpdated then tells the
 * subscribers.
 */
#include "scripting-api/rendering/Display.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

managed::StaticRoot<DisplayArray> Display::displays{managed::StaticImage::Engine};
managed::StaticRoot<Display> Display::_mainDisplay{managed::StaticImage::Engine};
managed::StaticRoot<DisplaysUpdatedDelegate> Display::onDisplaysUpdated{managed::StaticImage::Engine};

void Display::EnsureDisplayStatics() {
    // Both roots must be set to skip the work. If either is null, both are rebuilt together, so
    // that the main display is again element 0 of the list.
    if (displays.Get() != nullptr && _mainDisplay.Get() != nullptr) return;
    DisplayArray* list = DisplayArray::New(1);
    (*list)[0] = managed::New<Display>();
    displays = list;
    _mainDisplay = (*list)[0];
}

// One internal call reports both extents, so each getter asks for the pair and drops the half it
// does not need. Both start at 0, which is the result if the call writes nothing.
int32_t Display::get_renderingWidth() {
    int32_t w = 0, h = 0;
    GetRenderingExtImpl(nativeDisplay, &w, &h);
    return w;
}
int32_t Display::get_renderingHeight() {
    int32_t w = 0, h = 0;
    GetRenderingExtImpl(nativeDisplay, &w, &h);
    return h;
}
int32_t Display::get_systemWidth() {
    int32_t w = 0, h = 0;
    GetSystemExtImpl(nativeDisplay, &w, &h);
    return w;
}
int32_t Display::get_systemHeight() {
    int32_t w = 0, h = 0;
    GetSystemExtImpl(nativeDisplay, &w, &h);
    return h;
}
// The colour and depth buffers also come as a pair; the zeroed locals give the unused one
// somewhere to be written.
RenderBuffer Display::get_colorBuffer() {
    RenderBuffer color{}, depth{};
    GetRenderingBuffersImpl(nativeDisplay, &color, &depth);
    return color;
}
RenderBuffer Display::get_depthBuffer() {
    RenderBuffer color{}, depth{};
    GetRenderingBuffersImpl(nativeDisplay, &color, &depth);
    return depth;
}
void Display::Activate() { ActivateDisplayImpl(nativeDisplay); }
void Display::SetRenderingResolution(int32_t w, int32_t h) { SetRenderingResolutionImpl(nativeDisplay, w, h); }

// Ensures the statics first, so a call made after they were cleared still gets the placeholder
// display, not null.
Display* Display::get_main() {
    EnsureDisplayStatics();
    return _mainDisplay.Get();
}
// The combined delegate has to be stored back, since the static root is what FireDisplaysUpdated
// reads.
void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value) {
    onDisplaysUpdated = managed::Combine(onDisplaysUpdated.Get(), value);
}
void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value) {
    onDisplaysUpdated = managed::Remove(onDisplaysUpdated.Get(), value);
}

// The parameter holds native pointers, one per display. Two entries give a list of two new Display
// objects, the first of which becomes the main display. Objects that scripts kept from the old
// list are not updated.
void Display::RecreateDisplayList(managed::Array<void*>* nativeDisplay) {
    EnsureDisplayStatics();
    const int32_t count = nativeDisplay != nullptr ? nativeDisplay->Length() : 0;
    // A null array counts as length 0 and also ends here, after the statics have been ensured, so
    // main still has a display to return.
    if (count == 0) return;
    DisplayArray* list = DisplayArray::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*list)[i] = managed::New<Display>(reinterpret_cast<intptr_t>((*nativeDisplay)[i]));
    // Published only once every element is filled, so displays never refers to a half-built list.
    displays = list;
    _mainDisplay = (*list)[0];
}
void Display::FireDisplaysUpdated() {
    // The root is null while nobody is subscribed. It is read once into a local, so the pointer
    // tested is the one invoked even if a handler changes the subscriptions.
    if (DisplaysUpdatedDelegate* handler = onDisplaysUpdated.Get()) handler->Invoke();
}

void Display::GetSystemExtImpl(intptr_t display, int32_t* w, int32_t* h) {
    ICallCell<ICall::Display_GetSystemExtImpl>::Invoke(display, w, h);
}
void Display::GetRenderingExtImpl(intptr_t display, int32_t* w, int32_t* h) {
    ICallCell<ICall::Display_GetRenderingExtImpl>::Invoke(display, w, h);
}
void Display::GetRenderingBuffersImpl(intptr_t display, RenderBuffer* color, RenderBuffer* depth) {
    ICallCell<ICall::Display_GetRenderingBuffersImpl>::Invoke(display, color, depth);
}
void Display::SetRenderingResolutionImpl(intptr_t display, int32_t w, int32_t h) {
    ICallCell<ICall::Display_SetRenderingResolutionImpl>::Invoke(display, w, h);
}
void Display::ActivateDisplayImpl(intptr_t display) { ICallCell<ICall::Display_ActivateDisplayImpl>::Invoke(display); }

MORVA_BIND(RenderBuffer) {
    using namespace managed;
    MORVA_FIELD(m_RenderTextureInstanceID, FieldAttr::Assembly);
    MORVA_FIELD(m_BufferPtr, FieldAttr::Assembly);
}

// The delegate type adds no members of its own, so there is nothing to list.
MORVA_BIND(DisplaysUpdatedDelegate) {}

MORVA_BIND(Display) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    MORVA_FIELD(nativeDisplay, FieldAttr::Assembly);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(intptr_t)), kCtor);
    MORVA_STATIC_FIELD(displays);
    MORVA_STATIC_FIELD(_mainDisplay, FieldAttr::Private);
    MORVA_STATIC_FIELD(onDisplaysUpdated, FieldAttr::Private);
    MORVA_GETTER(renderingWidth);
    MORVA_GETTER(renderingHeight);
    MORVA_GETTER(systemWidth);
    MORVA_GETTER(systemHeight);
    MORVA_GETTER(colorBuffer);
    MORVA_GETTER(depthBuffer);
    MORVA_METHOD(Activate);
    MORVA_METHOD(SetRenderingResolution);
    MORVA_GETTER(main, kStatic);
    MORVA_METHOD(add_onDisplaysUpdated, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(remove_onDisplaysUpdated, kStatic | MethodAttr::SpecialName);
    // Private to scripts, yet the engine looks up this method and FireDisplaysUpdated by name, so
    // neither may be renamed or left out here.
    MORVA_METHOD(RecreateDisplayList, kPrivateStatic);
    MORVA_METHOD(FireDisplaysUpdated, kPrivateStatic);
    MORVA_METHOD(GetSystemExtImpl, kPrivateStatic);
    MORVA_METHOD(GetRenderingExtImpl, kPrivateStatic);
    MORVA_METHOD(GetRenderingBuffersImpl, kPrivateStatic);
    MORVA_METHOD(SetRenderingResolutionImpl, kPrivateStatic);
    MORVA_METHOD(ActivateDisplayImpl, kPrivateStatic);
}

void RegisterDisplayApiClasses() {
    managed::ClassList<RenderBuffer, DisplaysUpdatedDelegate, Display>::Register(managed::GetEngineImage());
    // Runs after the registration because it creates a Display, whose class should be known to the
    // runtime by then.
    Display::EnsureDisplayStatics();
}

}  // namespace MorvaEngine
