// Display: the sizes, render buffers and resolution requests of the shell's displays, answered by the
// display manager through its services. Without a display manager (no shell) the calls report it and
// answer nothing.
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/DisplayServices.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/rendering/Display.h"

namespace MorvaEngine {
namespace {

// Returns the opposite of its argument, so a caller can leave on true. The flag is shared by all
// callers and never reset: if a size query and then a resolution request both find no service,
// both get true but only the first writes the error.
bool DisplayServicesMissing(bool installed) {
    static bool s_Reported = false;
    if (!installed && !s_Reported) {
        s_Reported = true;
        ErrorString("Display: no display manager answers for the displays");
    }
    return !installed;
}

// Also registered for the rendering size. The outputs are zeroed before the service is looked for,
// so without a display manager the caller reads 0 by 0 instead of whatever its variables held.
// Either pointer may be null here, and both are passed on to the service as they came.
void Display_GetSystemExtImpl(intptr_t display, int32_t* w, int32_t* h) {
    const ios::DisplayServices& services = ios::GetDisplayServices();
    if (w != nullptr) *w = 0;
    if (h != nullptr) *h = 0;
    if (DisplayServicesMissing(services.systemResolution != nullptr)) return;
    services.systemResolution(reinterpret_cast<void*>(display), w, h);
}

// Unlike the size query this does not return early when the service is missing: the locals stay
// null and are still written out, so the caller gets buffers with a zero pointer, not stale ones.
void Display_GetRenderingBuffersImpl(intptr_t display, RenderBuffer* color, RenderBuffer* depth) {
    const ios::DisplayServices& services = ios::GetDisplayServices();
    void* colorBuffer = nullptr;
    void* depthBuffer = nullptr;
    if (!DisplayServicesMissing(services.renderingBuffers != nullptr))
        services.renderingBuffers(reinterpret_cast<void*>(display), &colorBuffer, &depthBuffer);
    // The native buffer travels as an integer in the second member; the first is set to 0 in both
    // results.
    if (color != nullptr) *color = RenderBuffer{0, reinterpret_cast<intptr_t>(colorBuffer)};
    if (depth != nullptr) *depth = RenderBuffer{0, reinterpret_cast<intptr_t>(depthBuffer)};
}

// The width and height are passed on unchecked, zero and negative values included; any limit is up
// to the service.
void Display_SetRenderingResolutionImpl(intptr_t display, int32_t w, int32_t h) {
    const ios::DisplayServices& services = ios::GetDisplayServices();
    if (DisplayServicesMissing(services.setRenderingResolution != nullptr)) return;
    services.setRenderingResolution(reinterpret_cast<void*>(display), w, h);
}

// The service is tested directly, not through DisplayServicesMissing, so a missing one is passed
// over silently and does not use up the single error report.
void Display_ActivateDisplayImpl(intptr_t display) {
    const ios::DisplayServices& services = ios::GetDisplayServices();
    if (services.activate != nullptr) services.activate(reinterpret_cast<void*>(display));
}

}  // namespace

// The functions above have internal linkage, so managed code reaches them only through these
// registrations. One function may serve several calls, as the size query does.
void RegisterDisplayBindings() {
    RegisterICall<ICall::Display_GetSystemExtImpl>(&Display_GetSystemExtImpl);
    // Both sizes of a display are the screen's.
    RegisterICall<ICall::Display_GetRenderingExtImpl>(&Display_GetSystemExtImpl);
    // This call and the two below look up the services each time they run, so a display manager
    // that installs itself after registration is still found.
    RegisterICall<ICall::Display_GetRenderingBuffersImpl>(&Display_GetRenderingBuffersImpl);
    RegisterICall<ICall::Display_SetRenderingResolutionImpl>(&Display_SetRenderingResolutionImpl);
    RegisterICall<ICall::Display_ActivateDisplayImpl>(&Display_ActivateDisplayImpl);
}

}  // namespace MorvaEngine
