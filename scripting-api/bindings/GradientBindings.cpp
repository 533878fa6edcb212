// Gradient: the managed object's m_Ptr owns a native gradient value.
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Gradient.h"

namespace MorvaEngine {
namespace {
void Gradient_Init(Gradient* self) { RaiseNullExceptionIfNull(self)->m_Ptr = new Morva::Gradient(); }

// Runs on the finalizer thread: nothing else holds the value.
void Gradient_Cleanup(Gradient* self) {
    if (self == nullptr || self->m_Ptr == nullptr) return;
    delete static_cast<Morva::Gradient*>(self->m_Ptr);
    self->m_Ptr = nullptr;
}

Color Gradient_Evaluate(Gradient* self, float time) {
    if (self == nullptr || self->m_Ptr == nullptr) RaiseNullException("GetRef");
    ColorRGBAf c = static_cast<Morva::Gradient*>(self->m_Ptr)->EvaluateColor(time);
    return Color{c.r, c.g, c.b, c.a};
}
}  // namespace

void RegisterGradientBindings() {
    RegisterICall<ICall::Gradient_Init>(&Gradient_Init);
    RegisterICall<ICall::Gradient_Cleanup>(&Gradient_Cleanup);
    RegisterICall<ICall::Gradient_Evaluate>(&Gradient_Evaluate);
}

}  // namespace MorvaEngine
