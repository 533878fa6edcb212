/*
 * Reads the engine's touch list once per frame in two independent components. InputController
 * gives each new touch one role by a raycast against the HUD, then tracks that role by finger id
 * until the touch ends, with -1 meaning that no finger holds it. FlickChecker ignores those roles
 * and keeps one record per finger id, comparing the finger with a smoothed copy of its path. Its
 * Awake must run before its Update, because it creates those records.
 */
#include "game/battle/quest/InputController.h"

#include "game/battle/hud/VirtualPad.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Games::QuestBattle {
namespace {
using MorvaEngine::TouchPhase;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
}  // namespace

// ---- InputController ----

void InputController::set_IsEnabled(bool value) {
    isEnabled = value;
    // Update returns early while disabled and so cannot hide the pad itself.
    if (!value) VirtualPad->Hide();
}

void InputController::ShowVirtualPad() { VirtualPad->get_gameObject()->SetActive(true); }
void InputController::HideVirtualPad() { VirtualPad->get_gameObject()->SetActive(false); }

void InputController::Update() {
    if (!isEnabled) return;
    isSubTouchInput = false;
    const int32_t count = MorvaEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        const MorvaEngine::Touch touch = MorvaEngine::Input::GetTouch(i);
        const int32_t finger = touch.get_fingerId();
        const Vector2 pos = touch.get_position();
        const Vector3 screen{pos.x, pos.y, 0};
        switch (touch.get_phase()) {
            case TouchPhase::Began: {
                MorvaEngine::RaycastHit hit{};
                if (MorvaEngine::Physics::Raycast(cameraUI->ScreenPointToRay(screen), &hit, 100.0f, UILayerMask)) {
                    if (UI::HitsButton(hit, attackButton.Get())) {
                        // The first finger owns the button until it lifts. If another HUD button
                        // has ended the attack meanwhile, a second finger landing here does not
                        // restart it.
                        if (attackFingerID == -1) {
                            attackFingerID = finger;
                            IsAttacking = true;
                        }
                    } else {
                        // Another HUD button under a finger ends the held attack at once.
                        IsAttacking = false;
                    }
                } else if (virtualPadFingerID == -1) {
                    virtualPadFingerID = finger;
                    VirtualPad->Show(cameraUI->ScreenToWorldPoint(screen));
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // No raycast here: the pad keeps following its finger even across a HUD button.
                if (finger == virtualPadFingerID) VirtualPad->Move(cameraUI->ScreenToWorldPoint(screen));
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Only the ids are cleared here; the pad and the attack are settled after the
                // loop. If finger 2 ends and finger 3, later in the list, begins off the HUD in
                // the same frame, the id goes 2, -1, 3 and the pad is not hidden.
                if (finger == virtualPadFingerID) virtualPadFingerID = -1;
                if (finger == attackFingerID) attackFingerID = -1;
                break;
        }
    }
    // Covers a touch that vanished without an Ended or Canceled phase; its stale id would block
    // every later finger from that role.
    if (count == 0) {
        virtualPadFingerID = -1;
        attackFingerID = -1;
    }
    if (virtualPadFingerID == -1 && VirtualPad->IsShown) VirtualPad->Hide();
    if (attackFingerID == -1) IsAttacking = false;
}

// ---- FlickChecker ----

void FlickChecker::Awake() {
    fingerInfos = managed::Array<FingerInfo*>::New(maxFinger);
    for (int32_t i = 0; i < maxFinger; ++i) (*fingerInfos)[i] = managed::New<FingerInfo>();
    IsUsedFlickGesture = false;
}

void FlickChecker::ReadLimits() {
    durationLimit = ::Vantor::Common::GameConstant::ControlDashFlickDulationLimit;
    lengthThreshold = ::Vantor::Common::GameConstant::ControlDashFlickLengthThreshold;
}

void FlickChecker::Update() {
    // Read again each frame, so a changed GameConstant applies without a restart.
    ReadLimits();
    if (fingerInfos == nullptr) managed::ThrowNullReference();
    const int32_t count = MorvaEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        const MorvaEngine::Touch touch = MorvaEngine::Input::GetTouch(i);
        const int32_t finger = touch.get_fingerId();
        // Only ids 0 to 9 have a record; a writer past them would overrun the array.
        if (finger < 0 || finger >= maxFinger) continue;
        // Indexed by finger id, not by i, since a touch's place in the list can change while it is
        // held.
        FingerInfo* info = (*fingerInfos)[finger];
        const Vector2 pos = touch.get_position();
        if (touch.get_phase() == TouchPhase::Began) {
            info->startTime = MorvaEngine::Time::get_time();
            info->startPos = pos;
            info->smoothPos = pos;
            continue;
        }
        // The smoothed point trails the finger: at a frame time of 0.02 s the factor is 0.1, so a
        // gap of 100 pixels shrinks to 90. Slow drags therefore leave a small gap and quick swipes
        // a large one.
        info->smoothPos = Vector2::Lerp(info->smoothPos, pos, MorvaEngine::Time::get_deltaTime() * 5.0f);
        const float height = float(MorvaEngine::Screen::get_height());
        // Both axes are divided by the height, so equal pixel distances weigh the same sideways
        // and upwards before the 1.1 factor. On a 1000 pixel high screen, a lag of 240 gives 0.24
        // sideways but 0.264 vertically.
        const Vector2 flick{(pos.x - info->smoothPos.x) / height, (pos.y - info->smoothPos.y) / height * 1.1f};
        // Despite its name, debugLen is the value tested against lengthThreshold below.
        debugLen = flick.get_magnitude();
        debugVec = flick;
        if (int32_t(touch.get_phase()) == checkPhase &&
            MorvaEngine::Time::get_time() - info->startTime < durationLimit && debugLen > lengthThreshold) {
            // Elapsed time now counts from zero, which closes this touch's window once game time
            // has passed durationLimit.
            info->startTime = 0;
            // Receivers get a unit direction only; the swipe's length is dropped.
            SendMessage(MORVA_LITERAL("OnFlick"), managed::Box(flick.get_normalized()));
            IsUsedFlickGesture = true;
        }
    }
}

}  // namespace Vantor::Games::QuestBattle

namespace qb = Vantor::Games::QuestBattle;

MORVA_BIND(qb::InputController) {
    MORVA_FIELD(VirtualPad);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(IsAttacking);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(attackButton);
    MORVA_FIELD(attackFingerID, managed::FieldAttr::Private);
    MORVA_FIELD(virtualPadFingerID, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(subTouchDeltaPosition);
    MORVA_STATIC_FIELD(isSubTouchInput);
    MORVA_STATIC_FIELD(isSubTouchDoubleTap);
    MORVA_PROPERTY(IsEnabled);
    MORVA_METHOD(ShowVirtualPad);
    MORVA_METHOD(HideVirtualPad);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::FingerInfo) {
    MORVA_FIELD(startTime);
    MORVA_FIELD(startPos);
    MORVA_FIELD(smoothPos);
}

MORVA_BIND(qb::FlickChecker) {
    MORVA_STATIC_FIELD(IsUsedFlickGesture);
    // A value set through this binding or the next lasts only until ReadLimits runs, in Start and
    // every Update.
    MORVA_FIELD(durationLimit, managed::FieldAttr::Private);
    MORVA_FIELD(lengthThreshold, managed::FieldAttr::Private);
    MORVA_FIELD(checkPhase, managed::FieldAttr::Private);
    MORVA_FIELD(fingerInfos, managed::FieldAttr::Private);
    MORVA_FIELD(debugVec, managed::FieldAttr::Private);
    MORVA_FIELD(debugLen, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}
