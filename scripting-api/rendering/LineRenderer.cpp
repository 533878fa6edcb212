/*
 * Carries a line's widths, colours and points to the engine. The public setters, inline in the
 * class, pass the renderer as an explicit self to the private static forwarders here, and each
 * forwarder invokes its own ICallCell slot.
 */
#include "scripting-api/rendering/LineRenderer.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

void LineRenderer::INTERNAL_CALL_SetWidth(LineRenderer* self, float start, float end) {
    ICallCell<ICall::LineRenderer_INTERNAL_CALL_SetWidth>::Invoke(self, start, end);
}
// start and end point at SetColors' own by-value parameters, so the pointers hold only until that
// call returns.
void LineRenderer::INTERNAL_CALL_SetColors(LineRenderer* self, Color* start, Color* end) {
    ICallCell<ICall::LineRenderer_INTERNAL_CALL_SetColors>::Invoke(self, start, end);
}
void LineRenderer::INTERNAL_CALL_SetPosition(LineRenderer* self, int32_t index, Vector3* position) {
    ICallCell<ICall::LineRenderer_INTERNAL_CALL_SetPosition>::Invoke(self, index, position);
}

MORVA_BIND(LineRenderer) {
    using namespace managed;
    // The forwarders take self as an ordinary first parameter, so they are bound with Static,
    // unlike the three public setters.
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(SetWidth);
    MORVA_METHOD(SetColors);
    MORVA_METHOD(SetPosition);
    MORVA_METHOD(INTERNAL_CALL_SetWidth, kPrivateStatic);
    MORVA_METHOD(INTERNAL_CALL_SetColors, kPrivateStatic);
    MORVA_METHOD(INTERNAL_CALL_SetPosition, kPrivateStatic);
}

void RegisterLineRendererApiClasses() { managed::ClassList<LineRenderer>::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
