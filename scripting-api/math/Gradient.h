#pragma once
// MorvaEngine.Gradient: a managed handle that owns one native gradient value from its constructor
// to its finalizer.

#include "platform/managed/CoreTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

// Keys as scripts build them; no member of the API reads or writes a gradient's keys.
struct GradientColorKey {
    MORVA_VALUE_TYPE("MorvaEngine", GradientColorKey)
  public:
    Color color;
    float time;
};
struct GradientAlphaKey {
    MORVA_VALUE_TYPE("MorvaEngine", GradientAlphaKey)
  public:
    float alpha;
    float time;
};

// A marker attribute nothing in the player reads; its only member is the constructor.
class RPC : public System::Attribute {
    MORVA_CLASS("MorvaEngine", RPC, System::Attribute)
  public:
    void Ctor() {}
};

class Gradient : public System::Object {
    MORVA_CLASS("MorvaEngine", Gradient, System::Object)
  public:
    Gradient() : Gradient(managed::NoConstructorTag{}) { Ctor(); }
    explicit Gradient(managed::NoConstructorTag) {}
    void Ctor();
    // Runs on the finalizer thread; the native value is reachable from this object only.
    void Finalize();
    // NullReferenceException "GetRef" without a native value.
    Color Evaluate(float time);

    void* m_Ptr = nullptr;

  private:
    friend void RegisterGradientClass();
    void Init();
    void Cleanup();
};

void RegisterGradientClass();

}  // namespace MorvaEngine
