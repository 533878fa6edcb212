/*
 * Moves an object along a cubic curve in a set time. StartCurve builds the curve and stores the
 * reciprocal of the duration; Update turns elapsed seconds into the curve's 0 to 1 parameter,
 * places the object and stops once the time has passed.
 */
#include "game/menus/character-powerup/BezierCurve.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/Transform.h"

using MorvaEngine::Vector3;

namespace Vantor::Menus::LimitBreak {

Vector3 Bezier::GetPointAtTime(float t) {
    // b0 to b3 hold the points the coefficients were last built from, so an unchanged curve skips
    // the rebuild.
    if (p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) SetConstant();
    const float t2 = t * t;
    const float t3 = t2 * t;
    return Vector3{Ax * t3 + Bx * t2 + Cx * t + p0.x, Ay * t3 + By * t2 + Cy * t + p0.y,
                   Az * t3 + Bz * t2 + Cz * t + p0.z};
}

void Bezier::SetConstant() {
    // Inner control points are relative: p0 + p1 leaves the start, p3 + p2 arrives at the end.
    Cx = 3.0f * p1.x;
    // For x values p0 = 0, p1 = 1, p2 = -1, p3 = 10 the inner points are 1 and 9, so Cx = 3, Bx =
    // 21, Ax = -14; at t = 1 they sum to 10, which is p3.
    Bx = 3.0f * ((p3.x + p2.x) - (p0.x + p1.x)) - Cx;
    Ax = p3.x - p0.x - Cx - Bx;
    Cy = 3.0f * p1.y;
    By = 3.0f * ((p3.y + p2.y) - (p0.y + p1.y)) - Cy;
    Ay = p3.y - p0.y - Cy - By;
    Cz = 3.0f * p1.z;
    Bz = 3.0f * ((p3.z + p2.z) - (p0.z + p1.z)) - Cz;
    Az = p3.z - p0.z - Cz - Bz;
    b0 = p0;
    b1 = p1;
    b2 = p2;
    b3 = p3;
}

}  // namespace Vantor::Menus::LimitBreak

void BezierCurve::StartCurve(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    bezier = managed::New<Vantor::Menus::LimitBreak::Bezier>(p0, p1, p2, p3);
    t = 0.0f;
    mDuration = 1.0f / Duration;
}

void BezierCurve::Update() {
    if (!bezier) return;
    get_transform()->set_position(bezier->GetPointAtTime(mDuration * t));
    t += MorvaEngine::Time::get_deltaTime();
    if (t > Duration) {
        t = 0.0f;
        // Disabling comes before the callback, so a callback that starts another flight can enable
        // the component again.
        set_enabled(false);
        if (EndCallback) EndCallback->Invoke();
    }
}

MORVA_BIND(Vantor::Menus::LimitBreak::Bezier) {
    MORVA_FIELD(p0);
    MORVA_FIELD(p1);
    MORVA_FIELD(p2);
    MORVA_FIELD(p3);
    MORVA_FIELD(b0, managed::FieldAttr::Private);
    MORVA_FIELD(b1, managed::FieldAttr::Private);
    MORVA_FIELD(b2, managed::FieldAttr::Private);
    MORVA_FIELD(b3, managed::FieldAttr::Private);
    MORVA_METHOD(GetPointAtTime).Params("t");
}

MORVA_BIND(BezierCurve) {
    MORVA_FIELD(Duration);
    MORVA_FIELD(EndCallback);
    MORVA_FIELD(bezier, managed::FieldAttr::Private);
    MORVA_FIELD(t, managed::FieldAttr::Private);
    MORVA_FIELD(mDuration, managed::FieldAttr::Private);
    MORVA_METHOD(StartCurve).Params("p0, p1, p2, p3");
    MORVA_METHOD(Update);
}
