/*
 * Animates one popup in and out and tells the caller when the movement is over. Initialize must
 * come first, since both frame calls choose their animation by the stored info and reach the side
 * containers through the script it looks up. Each frame call stores the handler, records the rest
 * scale and positions if that has not happened yet, and starts a tween. The tween reports by
 * message name to OnCompleteTransition, which starts WaitForComplete, and that coroutine calls the
 * handler. Types without an animation leave out the tween part of this path.
 */
#include "game/common/UI/PopupSceneTransition.h"

#include "framework/core/lang/Callables.h"
#include "game/common/BaseScene.h"
#include "game/common/TransitionUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace Vantor::Common::UI {

namespace {
using MorvaEngine::Vector3;
using Utils::TransitionUtils;
constexpr Vector3 kZeroScale{0.0f, 0.0f, 0.0f};
// Tweens reach their end method by this text, so it has to match the name bound for
// OnCompleteTransition at the end of the file.
System::String* CompleteMessage() { return MORVA_LITERAL("OnCompleteTransition"); }
Vector3 Shifted(Vector3 v, float dx) { return Vector3{v.x + dx, v.y, v.z}; }
}  // namespace

void PopupSceneTransition::Initialize(Scenes scene, PopupInfo info) {
    scene_ = scene;
    info_ = info;
    popupSceneScript = get_gameObject()->GetComponentInChildren<BasePopupScene>();
    panel = get_gameObject()->GetComponent<UIPanel>();
}

// Keeps the first reading for good. A later one could catch the popup at scale zero or a container
// 1000 units aside, and the next frame in would then end there. The two side positions are taken
// together, when both containers are alive.
void PopupSceneTransition::StoreOriginalParams(MorvaEngine::GameObject* containerL,
                                               MorvaEngine::GameObject* containerR) {
    if (isSetOrgParams) return;
    scaleOrg = get_transform()->get_localScale();
    if (managed::IsAlive(containerL) && managed::IsAlive(containerR)) {
        sideLPosOrg = containerL->get_transform()->get_localPosition();
        sideRPosOrg = containerR->get_transform()->get_localPosition();
    }
    isSetOrgParams = true;
}

void PopupSceneTransition::FrameIn(CompleteHandler* onComplete) {
    completeHandler = onComplete;
    MorvaEngine::GameObject* self = get_gameObject();
    MorvaEngine::GameObject* containerL = popupSceneScript ? popupSceneScript->ContainerL.Get() : nullptr;
    MorvaEngine::GameObject* containerR = popupSceneScript ? popupSceneScript->ContainerR.Get() : nullptr;
    // Has to run before the switch: several cases set the scale to zero at once, and zero would
    // then be stored as the rest scale.
    StoreOriginalParams(containerL, containerR);
    switch (info_.Type) {
        case PopupTransitionType::Scale:
            get_transform()->set_localScale(kZeroScale);
            // Of the scaling cases this one passes scaleOrg, so its end scale may differ per axis.
            // The three below are driven through SetScale, which gives all axes one value.
            TransitionUtils::PopupScaleIn(self, scaleOrg, CompleteMessage(), self);
            break;
        case PopupTransitionType::ScaleLarge:
            get_transform()->set_localScale(kZeroScale);
            TransitionUtils::LargePopupFadeIn(self, MORVA_LITERAL("SetScale"), MORVA_LITERAL("SetAlpha"),
                                              CompleteMessage());
            break;
        case PopupTransitionType::ScaleMedium:
            get_transform()->set_localScale(kZeroScale);
            SetAlpha(0.0f);
            TransitionUtils::MediumPopupFadeIn(self, MORVA_LITERAL("SetScale"), MORVA_LITERAL("SetAlpha"),
                                               CompleteMessage());
            break;
        case PopupTransitionType::ScaleSmall:
            get_transform()->set_localScale(kZeroScale);
            TransitionUtils::SmallPopupFadeIn(self, MORVA_LITERAL("SetScale"), CompleteMessage(), self);
            break;
        case PopupTransitionType::Side:
            SideIn();
            break;
        case PopupTransitionType::None:
        default:
            // Nothing moves here, so the wait is started directly and the handler is called later,
            // not from inside FrameIn.
            StartCoroutine(WaitForComplete(CompleteWaitTime));
            break;
    }
}

void PopupSceneTransition::FrameOut(CompleteHandler* onComplete) {
    completeHandler = onComplete;
    MorvaEngine::GameObject* self = get_gameObject();
    MorvaEngine::GameObject* containerL = popupSceneScript ? popupSceneScript->ContainerL.Get() : nullptr;
    MorvaEngine::GameObject* containerR = popupSceneScript ? popupSceneScript->ContainerR.Get() : nullptr;
    StoreOriginalParams(containerL, containerR);
    switch (info_.Type) {
        case PopupTransitionType::Scale:
            TransitionUtils::PopupScaleOut(self, kZeroScale, CompleteMessage(), self);
            break;
        case PopupTransitionType::ScaleLarge:
            TransitionUtils::LargePopupFadeOut(self, MORVA_LITERAL("SetAlpha"), CompleteMessage());
            break;
        case PopupTransitionType::ScaleMedium:
            TransitionUtils::MediumPopupFadeOut(self, MORVA_LITERAL("SetAlpha"), CompleteMessage());
            break;
        case PopupTransitionType::ScaleSmall:
            TransitionUtils::SmallPopupFadeOut(self, MORVA_LITERAL("SetAlpha"), CompleteMessage(), self);
            break;
        case PopupTransitionType::Side:
            SideOut();
            break;
        case PopupTransitionType::None:
        default:
            // Unlike the frame in, there is no wait: the handler runs before FrameOut returns. A
            // null handler is skipped.
            if (CompleteHandler* handler = completeHandler.Get()) handler->Invoke(this);
            break;
    }
}

// A side popup whose prefab lacks its left half has nothing to move: it frames like a popup without
// animation instead of failing half-way.
void PopupSceneTransition::SideIn() {
    MorvaEngine::GameObject* containerL = popupSceneScript ? popupSceneScript->ContainerL.Get() : nullptr;
    if (!managed::IsAlive(containerL)) {
        StartCoroutine(WaitForComplete(CompleteWaitTime));
        return;
    }
    // With a rest x of -200 the left half jumps to -1200 and slides back to -200; a right half
    // resting at 200 comes in from 1200.
    containerL->get_transform()->set_localPosition(Shifted(sideLPosOrg, -SideOffset));
    TransitionUtils::MoveIn(containerL, sideLPosOrg, TransitionUtils::PopupScaleTime, CompleteMessage(),
                            get_gameObject());
    // The script needs no second check, since a live left container can only have come from it.
    // The left move alone gets this object as receiver of the end message, so the pair reports
    // once and a missing right half does not hold the report back.
    if (MorvaEngine::GameObject* containerR = popupSceneScript->ContainerR.Get(); managed::IsAlive(containerR)) {
        containerR->get_transform()->set_localPosition(Shifted(sideRPosOrg, SideOffset));
        TransitionUtils::MoveIn(containerR, sideRPosOrg, TransitionUtils::PopupScaleTime, MORVA_LITERAL(""), nullptr);
    }
}

void PopupSceneTransition::SideOut() {
    MorvaEngine::GameObject* containerL = popupSceneScript ? popupSceneScript->ContainerL.Get() : nullptr;
    if (!managed::IsAlive(containerL)) {
        if (CompleteHandler* handler = completeHandler.Get()) handler->Invoke(this);
        return;
    }
    // Puts the container back at rest in case an earlier move left it elsewhere, so the way out is
    // exactly SideOffset long.
    containerL->get_transform()->set_localPosition(sideLPosOrg);
    TransitionUtils::MoveOut(containerL, Shifted(sideLPosOrg, -SideOffset), TransitionUtils::PopupScaleTime,
                             CompleteMessage(), get_gameObject());
    if (MorvaEngine::GameObject* containerR = popupSceneScript->ContainerR.Get(); managed::IsAlive(containerR)) {
        containerR->get_transform()->set_localPosition(sideRPosOrg);
        TransitionUtils::MoveOut(containerR, Shifted(sideRPosOrg, SideOffset), TransitionUtils::PopupScaleTime,
                                 MORVA_LITERAL(""), nullptr);
    }
}

void PopupSceneTransition::SetScale(float scale) { get_transform()->set_localScale(Vector3{scale, scale, scale}); }

void PopupSceneTransition::SetAlpha(float value) {
    // A popup without a UIPanel on its own object ignores alpha messages; its transition still
    // runs to the end.
    if (panel) panel->set_alpha(value);
}

void PopupSceneTransition::OnCompleteTransition() { StartCoroutine(WaitForComplete(CompleteWaitTime)); }

managed::Enumerator PopupSceneTransition::WaitForComplete(float waitTime) {
    // A wait begun at 20.0 s ends at the first resume at or after 20.1 s, so slow frames can
    // lengthen it but not shorten it.
    const float end = MorvaEngine::Time::get_realtimeSinceStartup() + waitTime;
    while (end > MorvaEngine::Time::get_realtimeSinceStartup()) co_yield nullptr;
    // The field is read after the wait, so the handler stored by the latest frame call gets the
    // report.
    if (CompleteHandler* handler = completeHandler.Get()) handler->Invoke(this);
    co_yield nullptr;
}

MORVA_BIND(PopupSceneTransition) {
    using namespace managed;
    MORVA_METHOD(Initialize).Params("scene, info");
    MORVA_METHOD(FrameIn).Params("onComplete");
    MORVA_METHOD(FrameOut).Params("onComplete");
    MORVA_GETTER(Scene);
    MORVA_GETTER(Info);
    MORVA_PROPERTY(Tag);
    // Reached by name as tween messages.
    MORVA_METHOD(SetScale, MethodAttr::Private).Params("scale");
    MORVA_METHOD(SetAlpha, MethodAttr::Private).Params("value");
    MORVA_METHOD(OnCompleteTransition, MethodAttr::Private);
    MORVA_METHOD(WaitForComplete, MethodAttr::Private).Params("waitTime");
}

}  // namespace Vantor::Common::UI
