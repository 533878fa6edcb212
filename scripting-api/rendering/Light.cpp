/*
 * Forwards a light's colour and shadow kind from the script-facing members to the engine through
 * ICallCell slots, and binds those members for the managed image. Colour crosses by pointer
 * through a private INTERNAL_ pair, while the shadow kind crosses as a plain int32_t. The light
 * getters of Component and GameObject are defined here too, but the Light binding does not list
 * them.
 */
#include "scripting-api/rendering/Light.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"

namespace MorvaEngine {

Color Light::get_color() {
    // Value-initialised because the engine answers through the pointer; a call that writes nothing
    // still returns a defined colour.
    Color value{};
    INTERNAL_get_color(&value);
    return value;
}
void Light::set_color(Color value) { INTERNAL_set_color(&value); }
void Light::INTERNAL_get_color(Color* value) { ICallCell<ICall::Light_INTERNAL_get_color>::Invoke(this, value); }
void Light::INTERNAL_set_color(Color* value) { ICallCell<ICall::Light_INTERNAL_set_color>::Invoke(this, value); }
LightShadows Light::get_shadows() {
    return static_cast<LightShadows>(ICallCell<ICall::Light_get_shadows>::Invoke(this));
}
void Light::set_shadows(LightShadows value) {
    ICallCell<ICall::Light_set_shadows>::Invoke(this, static_cast<int32_t>(value));
}

Light* Component::get_light() { return ICallCell<ICall::Component_get_light>::Invoke(this); }
Light* GameObject::get_light() { return ICallCell<ICall::GameObject_get_light>::Invoke(this); }

MORVA_BIND(Light) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_PROPERTY(color);
    MORVA_PROPERTY(shadows);
    MORVA_METHOD(INTERNAL_get_color, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_set_color, MethodAttr::Private);
}

void RegisterLightApiClasses() { managed::ClassList<LightShadows, Light>::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
