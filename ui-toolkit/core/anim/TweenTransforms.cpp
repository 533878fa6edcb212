/*
 * Animates a transform's position, its local rotation, or its whole pose towards another
 * transform. Position and rotation blend stored values and write them through set_value, whereas
 * the pose tween reads its end transforms again at each step and so follows them if they move. The
 * position tween also has to choose between world space, local space and moving an anchored
 * rectangle, and its reads and writes must agree on that choice. Each Begin fills in the ends
 * after the base class has prepared the component.
 */
#include "platform/managed/Binding.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenBegin.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenRotation.h"
#include "ui-toolkit/core/anim/TweenTransform.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIRect.h"

// --- TweenPosition ---

void TweenPosition::Awake() { mRect = GetComponent<UIRect>(); }

MorvaEngine::Transform* TweenPosition::get_cachedTransform() {
    if (!mTrans) mTrans = get_transform();
    return mTrans.Get();
}

TweenPosition::Vector3 TweenPosition::get_value() {
    managed::Ref<MorvaEngine::Transform> t(get_cachedTransform());
    // Has to use the same space as set_value, otherwise from and to would be measured in different
    // coordinates.
    return worldSpace ? t->get_position() : t->get_localPosition();
}

void TweenPosition::set_value(Vector3 value) {
    managed::Ref<MorvaEngine::Transform> t(get_cachedTransform());
    // World space takes priority over anchoring: with worldSpace set, even an anchored rectangle
    // is placed directly through its transform. mRect is filled in Awake only, so a rectangle
    // added to the object later is not noticed here.
    if (!mRect || !mRect->get_isAnchored() || worldSpace) {
        if (worldSpace) {
            t->set_position(value);
        } else {
            t->set_localPosition(value);
        }
        return;
    }
    // An anchored rectangle moves by the difference, its anchors with it.
    value = value - t->get_localPosition();
    // Only x and y are handed on, so a difference in z has no effect on an anchored rectangle.
    // Going from local x 10 to 25 passes 15.
    LiroMath::MoveRect(mRect.Get(), value.x, value.y);
}

// Not clamped: a curve that leaves 0..1 overshoots.
void TweenPosition::OnUpdate(float factor, bool) { set_value(from * (1.0f - factor) + to * factor); }

TweenPosition* TweenPosition::Begin(MorvaEngine::GameObject* go, float duration, Vector3 pos) {
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (comp == nullptr) return nullptr;
    // This overload leaves worldSpace alone, so a reused component reads and moves in the space it
    // was last set to.
    comp->from = comp->get_value();
    comp->to = pos;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

TweenPosition* TweenPosition::Begin(MorvaEngine::GameObject* go, float duration, Vector3 pos, bool worldSpace) {
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->worldSpace = worldSpace;
    // get_value chooses its space by the flag just set; read any earlier, the start could be in
    // the other space.
    comp->from = comp->get_value();
    comp->to = pos;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

// --- TweenRotation ---

MorvaEngine::Transform* TweenRotation::get_cachedTransform() {
    if (!mTrans) mTrans = get_transform();
    return mTrans.Get();
}

TweenRotation::Quaternion TweenRotation::get_value() {
    return managed::Ref<MorvaEngine::Transform>(get_cachedTransform())->get_localRotation();
}

void TweenRotation::set_value(Quaternion value) {
    managed::Ref<MorvaEngine::Transform>(get_cachedTransform())->set_localRotation(value);
}

void TweenRotation::OnUpdate(float factor, bool) {
    using MorvaEngine::Mathf;
    // Slerp turns the orientation as a whole, so 0 to 270 degrees about one axis goes 90 degrees
    // the other way.
    if (quaternionLerp) {
        set_value(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), factor));
    } else {
        // Each angle on its own: 0 to 270 passes 135, not the short way round.
        set_value(Quaternion::Euler(Mathf::Lerp(from.x, to.x, factor), Mathf::Lerp(from.y, to.y, factor),
                                    Mathf::Lerp(from.z, to.z, factor)));
    }
}

TweenRotation* TweenRotation::Begin(MorvaEngine::GameObject* go, float duration, Quaternion rot) {
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, duration);
    if (comp == nullptr) return nullptr;
    // The ends are stored as angles, so both rotations are converted. Several sets of angles can
    // describe one rotation, and the set returned here decides the path when each angle is blended
    // on its own.
    comp->from = comp->get_value().get_eulerAngles();
    comp->to = rot.get_eulerAngles();
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

// --- TweenTransform ---

void TweenTransform::OnUpdate(float factor, bool isFinished) {
    using MorvaEngine::Quaternion;
    // Tested at each step because the end transform can be destroyed while the tween runs; the
    // object then stays where it is.
    if (!to) return;
    // An empty mTrans doubles as the sign that no pose has been taken yet. Filling it anywhere
    // else would leave the three pose fields at their defaults.
    if (!mTrans) {
        // The start pose for when there is no start transform, taken once.
        mTrans = get_transform();
        mPos = mTrans->get_position();
        mRot = mTrans->get_rotation();
        mScale = mTrans->get_localScale();
    }
    const float rest = 1.0f - factor;
    if (from) {
        // The two weights add up to 1: x from 0 to 8 at factor 0.25 gives 2. Rotation cannot be
        // summed like this and uses Slerp.
        mTrans->set_position(from->get_position() * rest + to->get_position() * factor);
        mTrans->set_localScale(from->get_localScale() * rest + to->get_localScale() * factor);
        mTrans->set_rotation(Quaternion::Slerp(from->get_rotation(), to->get_rotation(), factor));
    } else {
        // The start is the stored pose and stays fixed, while the end is still read live.
        mTrans->set_position(mPos * rest + to->get_position() * factor);
        mTrans->set_localScale(mScale * rest + to->get_localScale() * factor);
        mTrans->set_rotation(Quaternion::Slerp(mRot, to->get_rotation(), factor));
    }
    // Comes after the pose has been written. In Update only the Once style passes isFinished as
    // true, so a looping tween does not get parented from there.
    if (parentWhenFinished && isFinished) mTrans->set_parent(to.Get());
}

TweenTransform* TweenTransform::Begin(MorvaEngine::GameObject* go, float duration, Transform* to) {
    // A null start makes OnUpdate use the object's own pose.
    return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(MorvaEngine::GameObject* go, float duration, Transform* from, Transform* to) {
    TweenTransform* comp = UITweener::Begin<TweenTransform>(go, duration);
    if (comp == nullptr) return nullptr;
    // Assigned even when null, which clears a start transform left over from an earlier run of the
    // same component.
    comp->from = from;
    comp->to = to;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenPosition) {
    using Vector3 = MorvaEngine::Vector3;
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(worldSpace);
    MORVA_METHOD(Awake);
    MORVA_GETTER(cachedTransform);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(position);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    // Begin is overloaded, so each signature is spelled out to select one.
    MORVA_OVERLOAD(Begin, (TweenPosition * (MorvaEngine::GameObject*, float, Vector3)));
    MORVA_OVERLOAD(Begin, (TweenPosition * (MorvaEngine::GameObject*, float, Vector3, bool)));
}

MORVA_BIND(TweenRotation) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(quaternionLerp);
    MORVA_GETTER(cachedTransform);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(rotation);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}

MORVA_BIND(TweenTransform) {
    using MorvaEngine::Transform;
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(parentWhenFinished);
    MORVA_OVERLOAD(Begin, (TweenTransform * (MorvaEngine::GameObject*, float, Transform*)));
    MORVA_OVERLOAD(Begin, (TweenTransform * (MorvaEngine::GameObject*, float, Transform*, Transform*)));
}
