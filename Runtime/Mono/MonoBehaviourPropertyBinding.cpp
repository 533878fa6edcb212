/*
 * Lets an animation curve switch a script component on and off.
 * RegisterMonoBehaviourAnimationBinding hands one shared object to the animation system;
 * RecognizeAttribute turns the property name into a hash, Bind accepts a binding by that hash, and
 * ReadFloat and WriteFloat carry the flag as a float.
 */
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include <zlib.h>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace {

constexpr int kMonoBehaviourBindingClassID = 114;
constexpr char kEnabledAttributeName[] = "m_Enabled";

uint32_t EnabledAttributeHash() {
    // sizeof counts the terminating null, so 1 is taken off and just the 9 characters of the name
    // are hashed.
    static const uint32_t hash = uint32_t(
        crc32(0L, reinterpret_cast<const Bytef*>(kEnabledAttributeName), uInt(sizeof(kEnabledAttributeName) - 1)));
    return hash;
}

}  // namespace

float MonoBehaviourPropertyBinding::ReadFloat(const BoundProperty& property) const {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(property.target);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

// Values within 0.001 of zero switch the component off: 0.0005 disables it, while 0.5 and -1
// enable it. A target that is not a script component is left alone.
void MonoBehaviourPropertyBinding::WriteFloat(const BoundProperty& property, float value) const {
    if (Morva::MonoBehaviour* behaviour = AsMonoBehaviour(property.target))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                                                      GenericBinding& binding) const {
    if (attribute != kEnabledAttributeName || isReferenceCurve) return false;
    binding.attribute = EnabledAttributeHash();
    return true;
}

int32_t MonoBehaviourPropertyBinding::Bind(Morva::Object&, const GenericBinding& binding, BoundProperty&) const {
    if (binding.isPPtrCurve != 0 || binding.attribute != EnabledAttributeHash()) return kUnboundValue;
    return kBoolValueType;
}

const MonoBehaviourPropertyBinding& GetMonoBehaviourPropertyBinding() {
    static const MonoBehaviourPropertyBinding binding;
    return binding;
}

void RegisterMonoBehaviourAnimationBinding() {
    RegisterAnimationBinding(kMonoBehaviourBindingClassID, MonoBehaviourPropertyBinding::kCustomBindingType,
                             &GetMonoBehaviourPropertyBinding());
}
