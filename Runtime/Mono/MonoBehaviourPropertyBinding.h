#pragma once
// The animation binding of a script component's enabled state ("m_Enabled", a bool curve). The
// animation module registers it for class 114 (custom binding type 24) when it builds its binding
// cache; it holds no state.

#include <string>

namespace Morva {
class Object;
}

class MonoBehaviourPropertyBinding {
  public:
    static constexpr int kCustomBindingType = 24;
    static constexpr int kBoolValueType = 100001;

    float GetFloatValue(Morva::Object* target) const;  // 1 when enabled, else 0
    void SetFloatValue(Morva::Object* target, float value) const;
    void SetPPtrValue(Morva::Object*, int) const {}
    int GetPPtrValue(Morva::Object*) const { return 0; }
    bool GenerateBinding(const std::string& attribute, bool pptrCurve) const;
    int GetValueType() const { return kBoolValueType; }
    std::string SerializedPropertyPathToCurveAttribute(Morva::Object*, const char*) const { return std::string(); }
    std::string CurveAttributeToSerializedPath(Morva::Object*) const { return std::string(); }
};

const MonoBehaviourPropertyBinding& GetMonoBehaviourPropertyBinding();
