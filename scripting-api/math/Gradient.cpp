#include "scripting-api/math/Gradient.h"

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Registration.h"
#include "scripting-api/object/InternalCallMarks.h"

namespace MorvaEngine {

void Gradient::Ctor() { Init(); }
void Gradient::Init() { ICallCell<ICall::Gradient_Init>::Invoke(this); }
void Gradient::Cleanup() { ICallCell<ICall::Gradient_Cleanup>::Invoke(this); }
void Gradient::Finalize() { Cleanup(); }
Color Gradient::Evaluate(float time) { return ICallCell<ICall::Gradient_Evaluate>::Invoke(this, time); }

void RegisterGradientClass() {
    using namespace managed;
    ValueTypeBuilder<GradientColorKey>(GetEngineImage(), "MorvaEngine", "GradientColorKey")
        .Field<&GradientColorKey::color>("color")
        .Field<&GradientColorKey::time>("time");
    ValueTypeBuilder<GradientAlphaKey>(GetEngineImage(), "MorvaEngine", "GradientAlphaKey")
        .Field<&GradientAlphaKey::alpha>("alpha")
        .Field<&GradientAlphaKey::time>("time");
    ClassBuilder<RPC, System::Attribute>(GetEngineImage(), "MorvaEngine", "RPC")
        .Method<&RPC::Ctor>(".ctor", MethodAttr::Public | MethodAttr::SpecialName);
    ClassBuilder<Gradient, System::Object>(GetEngineImage(), "MorvaEngine", "Gradient")
        .Field<&Gradient::m_Ptr>("m_Ptr", FieldAttr::Private)
        .Method<&Gradient::Ctor>(".ctor", MethodAttr::Public | MethodAttr::SpecialName)
        .Method<&Gradient::Init>("Init", MethodAttr::Private)
        .Attribute<WrapperlessIcall>()
        .Method<&Gradient::Cleanup>("Cleanup", MethodAttr::Private)
        .Attribute<WrapperlessIcall>()
        .Method<&Gradient::Evaluate>("Evaluate")
        .Attribute<WrapperlessIcall>();
}

}  // namespace MorvaEngine
