#pragma once
// A cubic curve whose inner control points are given relative to its ends, and the component that flies its
// object along one in a set time (the limit break's material flights, the growth board's effects).
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
}

namespace Vantor::Menus::LimitBreak {

// Passes through p0 at t = 0 and p3 at t = 1; the inner control points are p0 + p1 and p3 + p2.
class Bezier : public System::Object {
    MORVA_CLASS("Vantor.Menus.LimitBreak", Bezier, System::Object)
  public:
    Bezier() = default;
    Bezier(MorvaEngine::Vector3 p0, MorvaEngine::Vector3 p1, MorvaEngine::Vector3 p2, MorvaEngine::Vector3 p3)
        : p0(p0), p1(p1), p2(p2), p3(p3) {}

    // The coefficients follow the control values: they are rebuilt when one changed since the last call.
    MorvaEngine::Vector3 GetPointAtTime(float t);

    MorvaEngine::Vector3 p0{};
    MorvaEngine::Vector3 p1{};
    MorvaEngine::Vector3 p2{};
    MorvaEngine::Vector3 p3{};

  private:
    void SetConstant();

    MorvaEngine::Vector3 b0{};
    MorvaEngine::Vector3 b1{};
    MorvaEngine::Vector3 b2{};
    MorvaEngine::Vector3 b3{};
    float Ax = 0, Ay = 0, Az = 0, Bx = 0, By = 0, Bz = 0, Cx = 0, Cy = 0, Cz = 0;
};

}  // namespace Vantor::Menus::LimitBreak

class BezierCurve : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", BezierCurve, MorvaEngine::MonoBehaviour)
  public:
    // Duration is read by StartCurve, so it is set first.
    void StartCurve(MorvaEngine::Vector3 p0, MorvaEngine::Vector3 p1, MorvaEngine::Vector3 p2, MorvaEngine::Vector3 p3);
    // Places the object, then counts the frame; past Duration the component disables itself and calls back.
    void Update();

    float Duration = 0.0f;
    managed::Ptr<System::Action> EndCallback;

    float get_Elapsed() const { return t; }

  private:
    managed::Ptr<Vantor::Menus::LimitBreak::Bezier> bezier;
    float t = 0.0f;
    float mDuration = 0.0f;
};
