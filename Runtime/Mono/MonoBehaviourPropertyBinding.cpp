#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

float MonoBehaviourPropertyBinding::GetFloatValue(Morva::Object* target) const {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(target);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(Morva::Object* target, float value) const {
    if (Morva::MonoBehaviour* behaviour = AsMonoBehaviour(target))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool pptrCurve) const {
    return attribute == "m_Enabled" && !pptrCurve;
}

const MonoBehaviourPropertyBinding& GetMonoBehaviourPropertyBinding() {
    static const MonoBehaviourPropertyBinding binding;
    return binding;
}
