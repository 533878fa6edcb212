/*
 * Runs the sequence that closes a team battle and then calls the caller's callback. The base class
 * supplies a coroutine that waits for a delay or a tap and then runs the completed delegate. The
 * win has two stages: the cut-in plays until its white flash, then the field is rearranged and the
 * base wait starts, with Finish as its end. The lose reports from the end of its cut-in instead
 * and leaves the base wait without a callback. Controller, HUD and sound manager are looked up at
 * each use, and a step whose object is absent is skipped.
 */
#include "game/battle/teambattle/UI/CutInResult.h"

#include <cmath>

#include "game/battle/managers/CutInManagers.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/UI/HudCallbacks.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "game/common/CameraInfo.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"

namespace Vantor::Games::TeamBattleCore {

using MorvaEngine::Vector3;
using UI::CallIfSet;
using ::Vantor::Common::SeEvent;
using ::Vantor::Common::SoundManager;

namespace cutinresult {
// Null without a battle controller; the callers test for that and leave out the camera step.
CameraController* Camera() {
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    return core != nullptr ? core->get_MainCamera() : nullptr;
}
Character::Team* MyTeam() {
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    return core != nullptr ? core->get_MyTeam() : nullptr;
}
SoundManager* Sound() { return SoundManager::get_Instance(); }
::Vantor::Managers::CutInEffectManager* CutInPlayer() {
    UI::UiController* hud = UI::UiController::get_Instance();
    return hud != nullptr ? hud->get_CutInEffectManager() : nullptr;
}
}  // namespace cutinresult
using namespace cutinresult;

// ---- the wait ----

void CutInResult::StartCutIn(System::Action* onCompleted) {
    completed = onCompleted;
    // The flag and the callback are set before the coroutine starts, because its first check may
    // already read them.
    isCancel = false;
    StartCoroutine(CutInCoroutine());
}

void CutInResult::Update() {
    // The flag test lets one tap through per wait; later taps do nothing until isCancel is cleared
    // again.
    if (!isCancel && MorvaEngine::Input::GetMouseButtonDown(0)) CancelCutIn();
}

managed::Enumerator CutInResult::CutInCoroutine() {
    const float start = MorvaEngine::Time::get_time();
    while (true) {
        // The delay must be exceeded, not just reached. With a delay of 0.0 the wait ends at the
        // first check after the clock has moved on from start.
        if (isCancel || MorvaEngine::Time::get_time() - start > completedDelay) {
            System::Action* done = completed.Get();
            // Cleared before the call, so a callback that starts a new wait does not have its own
            // delegate wiped afterwards.
            completed = nullptr;
            CallIfSet(done);
            co_return;
        }
        co_yield nullptr;
    }
}

// ---- win ----

float CutInResultWin::LineUpWidth(int32_t aspectRatio) {
    using Aspect = ::Vantor::Common::CameraInfo::AspectRatio;
    // The value scales the x positions in SetupMyTeamCharacters. The outer two characters stand at
    // 0.866 times it: about 1.39 by default, 1.21 for 3:2 and 1.04 for 4:3.
    switch (static_cast<Aspect>(aspectRatio)) {
        case Aspect::Aspect_3_2:
            return 1.4f;
        case Aspect::Aspect_4_3:
            return 1.2f;
        default:
            return 1.6f;
    }
}

float CutInResultWin::LineUpWidth() {
    return LineUpWidth(static_cast<int32_t>(::Vantor::Common::CameraInfo::get_AspectRatio()));
}

void CutInResultWin::StartCutIn(System::Action* onCompleted) {
    // The caller's callback waits here until Finish, because completed is needed for the pose's
    // own wait.
    onFinished = onCompleted;
    ::Vantor::Managers::CutInEffectManager* cutIns = CutInPlayer();
    // The end of the cut-in is of no interest here, hence the empty delegate; the white flash is
    // what moves the sequence on.
    cutInEffect = cutIns != nullptr ? cutIns->PlayYouWinCutIn(managed::NewDelegate<System::Action>([] {})) : nullptr;
    if (SoundManager* sound = Sound(); sound != nullptr) sound->PlayResultBGM();
    UI::ResultWinEventBridge* bridge =
        cutInEffect ? cutInEffect->GetComponentInChildren<UI::ResultWinEventBridge>() : nullptr;
    // Without a cut-in whose animation reaches a white flash the pose would never come: it comes at once.
    if (bridge == nullptr) {
        OnWhiteFlash();
        return;
    }
    bridge->OnWhiteFlash = managed::NewDelegate<System::Action>(this, &CutInResultWin::OnWhiteFlash);
}

void CutInResultWin::OnWhiteFlash() {
    if (SoundManager* sound = Sound(); sound != nullptr) sound->PlaySe(SeEvent::TeamMatchWin01, nullptr);
    // Set before SetupMyTeamCharacters, so it is already in force when the winner poses start.
    if (TeamBattleCoreController* core = TeamBattleCoreController::get_Existing(); core != nullptr)
        core->set_ForcePlayCharacterSoundOnlyLeader(true);
    SetUpCamera();
    DisableOtherMapObject();
    SetupMyTeamCharacters();
    completedDelay = WaitTime;
    // Timeout and tap both end in Finish, which stops the camera before the caller hears of it.
    completed = managed::NewDelegate<System::Action>(this, &CutInResultWin::Finish);
    // Cleared at the flash, so a tap made during the cut-in does not cut the pose's wait short.
    isCancel = false;
    StartCoroutine(CutInCoroutine());
}

void CutInResultWin::SetUpCamera() {
    if (CameraController* camera = Camera(); camera != nullptr)
        camera->StartResult(StartRotate, EndRotate, StartHeight, EndHeght, StartDistance, EndDistance, LerpCoeffecient,
                            get_LookAtPoint());
}

void CutInResultWin::DisableOtherMapObject() {
    if (TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
        core != nullptr && core->get_OpponentTeam() != nullptr) {
        // Opponents and active soul bombs are only deactivated, not destroyed, and nothing in this
        // class switches them on again.
        for (Character::Character* c : *core->get_OpponentTeam()->get_Characters())
            c->get_gameObject()->SetActive(false);
    }
    for (Item::SoulBomb* box : *SoulBombsManager::get_Instance()->GetActiveSoulBombAll())
        box->get_gameObject()->SetActive(false);
}

void CutInResultWin::SetupMyTeamCharacters() {
    Character::Team* team = MyTeam();
    if (team == nullptr) return;
    const float w = LineUpWidth();
    auto* characters = team->get_Characters();
    for (int32_t i = 0; i < characters->get_Count(); ++i) {
        Character::Character* c = characters->get_Item(i);
        // Places the characters 120 degrees apart on an ellipse, starting at the 90 degree point.
        // With w = 1.6, index 0 stands at x 0, z -0.7, index 1 at x -1.39, z -1.9 and index 2 at x
        // 1.39, z -1.9. A fourth would land on the first one's spot.
        const float angle = (120.0f * float(i) + 90.0f) * 3.14159265f / 180.0f;
        const Vector3 position{w * std::cos(angle), -0.1f, 0.8f * std::sin(angle) - 1.5f};
        // Dead ones too: the whole side poses.
        c->get_gameObject()->SetActive(true);
        c->get_transform()->set_position(position);
        c->WinnerPose(true);
        // The target lies one unit along +z from the character's own position, so all of them face
        // the same way instead of towards a shared point.
        c->LookAt(position + Vector3{0, 0, 1});
    }
}

// Does not report by itself: it sets the flag, and the coroutine then runs Finish. StopResult is
// therefore called twice after a tap and has to tolerate that.
void CutInResultWin::CancelCutIn() {
    if (Character::Team* team = MyTeam(); team != nullptr) {
        for (Character::Character* c : *team->get_Characters()) c->PlayAnimation(MORVA_LITERAL("Clear"), 1.0f);
    }
    if (CameraController* camera = Camera(); camera != nullptr) camera->StopResult();
    isCancel = true;
}

void CutInResultWin::Finish() {
    if (CameraController* camera = Camera(); camera != nullptr) camera->StopResult();
    System::Action* done = onFinished.Get();
    // Emptied before the call, so the caller is told once per sequence.
    onFinished = nullptr;
    CallIfSet(done);
}

// ---- lose ----

void CutInResultLose::StartCutIn(System::Action* onCompleted) {
    // The delegate below may run long after this method has returned, so it captures its own
    // reference to the callback.
    managed::Ref<System::Action> done = onCompleted;
    // The result follows the end of the lose cut-in (at once without the cut-in player or its prefab).
    auto* ended = managed::NewDelegate<System::Action>([done] {
        if (SoundManager* lose = Sound(); lose != nullptr) lose->PlayLoseBGM();
        CallIfSet(done.Get());
    });
    if (::Vantor::Managers::CutInEffectManager* cutIns = CutInPlayer()) {
        cutIns->PlayYouLoseCutIn(ended);
    } else {
        ended->Invoke();
    }
    SoundManager* sound = Sound();
    if (sound != nullptr) {
        sound->PlaySe(SeEvent::TeamBattleLose, nullptr);
        sound->StopBGM();
        sound->Play(MORVA_LITERAL("Play_BGM08_LOSE"), nullptr);
    }
    // The cut-in's end does the reporting, so the base wait gets no callback. A tap ends that wait
    // but does not bring the result forward.
    completed = nullptr;
    isCancel = false;
    StartCoroutine(CutInCoroutine());
}

}  // namespace Vantor::Games::TeamBattleCore

using namespace Vantor::Games::TeamBattleCore;

MORVA_BIND(CutInResult) {
    // The C++ class has no pure virtual method; the managed side is told here that only the
    // derived classes are meant to be created.
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(completed);
    MORVA_FIELD(isCancel);
    MORVA_FIELD(completedDelay, managed::FieldAttr::Family);
    MORVA_METHOD(StartCutIn, managed::kVirtualMethod);
    MORVA_METHOD(CancelCutIn, managed::kVirtualMethod);
    MORVA_METHOD(Update);
    MORVA_METHOD(CutInCoroutine);
}

MORVA_BIND(CutInResultWin) {
    MORVA_FIELD(cutInEffect);
    MORVA_METHOD(StartCutIn, managed::kVirtualMethod);
    MORVA_METHOD(CancelCutIn, managed::kVirtualMethod);
    MORVA_METHOD(OnWhiteFlash);
    MORVA_METHOD(SetUpCamera);
    MORVA_METHOD(DisableOtherMapObject);
    MORVA_METHOD(SetupMyTeamCharacters);
}

// Only StartCutIn is overridden; cancelling uses the base version, which just sets the flag.
MORVA_BIND(CutInResultLose) { MORVA_METHOD(StartCutIn, managed::kVirtualMethod); }
