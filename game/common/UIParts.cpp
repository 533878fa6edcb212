/*
 * Moves a spring panel a step closer to its target on each call, shifting its clip window the
 * other way, and binds the colour set next to it.
 */
#include "game/common/UIParts.h"

#include "platform/managed/Binding.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/interaction/UIScrollView.h"

void ExtSpringPanel::Start() {
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIScrollView>();
    mTrans = get_transform();
}

void ExtSpringPanel::AdvanceTowardsPosition() {
    // Covers a call that arrives before Start has cached the components.
    if (!mTrans) Start();
    bool finished = false;
    const MorvaEngine::Vector3 before = mTrans->get_localPosition();
    MorvaEngine::Vector3 after = LiroMath::SpringLerp(before, target, strength, RealTime::get_deltaTime());
    // The distance is squared: 3 units away gives 9 and lands, 4 units gives 16 and goes on.
    // Landing disables the component, which ends the movement.
    if ((after - target).get_sqrMagnitude() < kSnapSqrDistance) {
        after = target;
        set_enabled(false);
        finished = true;
    }
    mTrans->set_localPosition(after);
    const MorvaEngine::Vector3 offset = after - before;
    if (mPanel) {
        MorvaEngine::Vector2 clip = mPanel->get_clipOffset();
        // Moving the panel by +5 moves its clip by -5, so the visible window stays in place while
        // the content slides.
        clip.x -= offset.x;
        clip.y -= offset.y;
        mPanel->set_clipOffset(clip);
    }
    if (mDrag) mDrag->UpdateScrollbars(false);
    // Comes last so that listeners find the final position, clip and scrollbars.
    if (finished && onFinished != nullptr) NotifyFinished();
}

MORVA_BIND(Vantor::Common::UIParts) {
    // Abstract and sealed together are how .NET metadata marks a static class.
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Abstract | managed::TypeAttr::Sealed);
    MORVA_GETTER(EnableColor);
    MORVA_GETTER(DisableColor);
    MORVA_GETTER(DisableCharacterColor);
}

MORVA_BIND(ExtSpringPanel) {
    MORVA_FIELD(mPanel, managed::FieldAttr::Private);
    MORVA_FIELD(mTrans, managed::FieldAttr::Private);
    MORVA_FIELD(mDrag, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(AdvanceTowardsPosition, 0x4 | managed::MethodAttr::Virtual);
}
