#pragma once
// The animation binding of a script component's enabled state ("m_Enabled", a bool curve). The
// script component class registers it for class 114 under custom binding type 24 when it starts
// (its post-initialise step); it holds no state.

#include "Runtime/Core/Objects/AnimationBinding.h"

class MonoBehaviourPropertyBinding final : public IAnimationBinding {
  public:
    static constexpr int kCustomBindingType = 24;

    float ReadFloat(const BoundProperty& property) const override;  // 1 when enabled, else 0
    void WriteFloat(const BoundProperty& property, float value) const override;
    void WriteReference(const BoundProperty&, int32_t) const override {}
    int32_t ReadReference(const BoundProperty&) const override { return 0; }
    // "m_Enabled" on a float curve; the attribute is the CRC-32 of the name.
    bool RecognizeAttribute(const std::string& attribute, bool isReferenceCurve,
                            GenericBinding& binding) const override;
    int32_t Bind(Morva::Object& target, const GenericBinding& binding, BoundProperty& property) const override;
};

const MonoBehaviourPropertyBinding& GetMonoBehaviourPropertyBinding();
// The script component class's post-initialise step.
void RegisterMonoBehaviourAnimationBinding();
