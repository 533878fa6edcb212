/*
 * Ties a native gradient to the life of a managed object: construction runs Init, finalization
 * runs Cleanup, and Evaluate asks the native side for a colour in between. Each call passes the
 * object itself, which carries the native pointer in m_Ptr.
 */
#include "scripting-api/math/Gradient.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/InternalCallMarks.h"

namespace MorvaEngine {

// The C++ default constructor ends here as well. An object made with NoConstructorTag skips Init
// and keeps a null m_Ptr.
void Gradient::Ctor() { Init(); }
void Gradient::Init() { ICallCell<ICall::Gradient_Init>::Invoke(this); }
void Gradient::Cleanup() { ICallCell<ICall::Gradient_Cleanup>::Invoke(this); }
void Gradient::Finalize() { Cleanup(); }
Color Gradient::Evaluate(float time) { return ICallCell<ICall::Gradient_Evaluate>::Invoke(this, time); }

MORVA_BIND(GradientColorKey) {
    MORVA_FIELD(color);
    MORVA_FIELD(time);
}

MORVA_BIND(GradientAlphaKey) {
    MORVA_FIELD(alpha);
    MORVA_FIELD(time);
}

MORVA_BIND(RPC) { MORVA_CTOR(); }

MORVA_BIND(Gradient) {
    using namespace managed;
    // Bound as private, although the C++ member is public.
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(Init, MethodAttr::Private).Attribute<WrapperlessIcall>();
    MORVA_METHOD(Cleanup, MethodAttr::Private).Attribute<WrapperlessIcall>();
    MORVA_METHOD(Evaluate).Attribute<WrapperlessIcall>();
}

// The two key structs and the RPC attribute are registered together with Gradient.
void RegisterGradientClass() {
    using namespace managed;
    managed::ClassList<GradientColorKey, GradientAlphaKey, RPC, Gradient>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
