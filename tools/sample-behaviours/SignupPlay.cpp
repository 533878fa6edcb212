#include "tools/sample-behaviours/SignupPlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/common/TutorialManager.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/signup/SignupScene.h"
#include "game/model/QuestStage.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Sample {
namespace {
using MorvaEngine::Vector3;

std::string StepName() {
    return managed::ToUTF8(
        managed::Box(Vantor::Managers::TutorialManager::get_Instance()->get_CurrentStep())->ToString());
}

// Where the thumb plants the pad, in parts of the view's width and height: the first where no HUD widget takes it.
constexpr std::pair<float, float> kPadPlaces[] = {{0.5f, 0.4f}, {0.3f, 0.3f}, {0.6f, 0.6f}, {0.3f, 0.6f}, {0.5f, 0.2f}};
// How far the finger drags the pad, in pixels, and how long it rests before it leans there and takes to lean, in
// seconds (a slide within the flick's quarter second dashes).
constexpr float kPadReach = 80.0f;
constexpr float kPadRest = 0.3f;
// Frames the attack button is held before the finger lets go and turns the character towards its goal again.
constexpr int32_t kAttackHold = 45;
// Frames without coming nearer after which the finger walks round, and how long it does.
constexpr int32_t kStuckFrames = 90;
constexpr int32_t kDetourFrames = 40;
}  // namespace

void SignupFinger::Awake() {
    // The tutorial's first quest is a level of its own: the finger goes along to see it load.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void SignupFinger::Update() {
    if (PersonDrives()) return WatchHands();
    if (PlayDrives()) return;
    using Vantor::Menus::Signup::SignupScene;
    using Vantor::Menus::Signup::SignupView;
    if (stage_ == Stage::Done) {
        if (SampleRoute() == "newaccount") RouteStopped();
        return;
    }
    if (Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
        Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) {
        waited_ = 0;
        return;
    }
    switch (stage_) {
        case Stage::Type: {
            // The view is set up by the screen's last task (its whitelist read from then on).
            auto* screen = FindScreen<SignupScene>();
            SignupView* view = managed::IsAlive(screen) ? screen->view.Get() : nullptr;
            if (!managed::IsAlive(view) || !screen->get_IsCompleted() || !Shown(view->inputName.Get()) ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            SayProgress("Finger: types \"Aoi\" into the sign-up's name field and submits it");
            view->inputName->set_value(MORVA_LITERAL("Aoi"));
            view->OnInputChange();
            view->OnSubmit();
            stage_ = Stage::Count;
            return;
        }
        case Stage::Count: {
            auto* view = FindScreen<SignupView>();
            if (!managed::IsAlive(view) || !Shown(view->nameCount.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Sign-up: the name \"" + managed::ToUTF8(view->inputName->get_value()) +
                        "\", the count says \"" + managed::ToUTF8(view->nameCount->get_text()) + "\"");
            stage_ = view->signupButton && Tap(view->signupButton->get_transform(), "the sign-up button") ? Stage::Quest
                                                                                                          : Stage::Done;
            return;
        }
        case Stage::Quest: {
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (!managed::IsAlive(battle)) return;
            SayProgress("Sign-up: the tutorial's first quest has loaded for stage " + std::to_string(battle->stageId) +
                        ", play log " + std::to_string(battle->playLogId) + ", tutorial step " + StepName());
            stage_ = Stage::Fight;
            return;
        }
        case Stage::Fight:
            Fight();
            return;
        case Stage::Result: {
            // The tutorial's arrow points at the result's home button once its exits can be pressed.
            auto* result = FindScreen<Vantor::Games::QuestBattle::Result::QuestResultViewController>();
            if (!managed::IsAlive(result) || result->currentPhase < 7 || result->bottomButtons == nullptr ||
                result->bottomButtons->Length() < 2 || !managed::IsAlive((*result->bottomButtons)[1]) ||
                ++waited_ < interval)
                return;
            waited_ = 0;
            SayProgress("Sign-up: the result shows \"" + managed::ToUTF8(result->UiStageTitle->get_text()) +
                        "\", clear time \"" + managed::ToUTF8(result->UiClearTime->get_text()) + "\"");
            stage_ = Tap((*result->bottomButtons)[1]->get_transform(), "the result's home button") ? Stage::Home
                                                                                                   : Stage::Done;
            return;
        }
        case Stage::Home: {
            // The home page plays the step's story, then points at the gacha button it leaves switched on.
            auto* home = FindScreen<Vantor::Menus::MyPage::MyPageScene>();
            if (!managed::IsAlive(home) || TapsHeldBack() || !home->arrowPointGacha ||
                home->arrowPointGacha->get_transform()->get_childCount() == 0 || ++waited_ < interval)
                return;
            SayProgress("Sign-up: the home page has opened at tutorial step " + StepName() +
                        ", its arrow pointing at the gacha button");
            if (SampleRoute() == "newaccount") RouteFinished("the home page at the tutorial's gacha step");
            stage_ = Stage::Done;
            return;
        }
        case Stage::Done:
            return;
    }
}

void SignupFinger::WatchHands() {
    using namespace Vantor::Games::QuestBattle;
    auto* battle = QuestBattleController::get_Instance();
    auto* input = managed::IsAlive(battle) ? FindScreen<InputController>() : nullptr;
    if (!managed::IsAlive(input) || !input->cameraUI || !input->attackButton || !input->VirtualPad) return;
    // What a person sees: the battle answers once it is controllable and no theater, popup or loading indicator
    // is over it. The screen change's curtain is left out here: in a window the battle's slide-in can finish with
    // the curtain's record still kept (the person sees and plays the field), which holds the stand-in fingers'
    // taps back but is nothing a person waits for.
    const bool overlaid = Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
                          Vantor::Menus::CharacterTheater::CharacterTheaterController::get_Playing() != nullptr ||
                          Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup();
    if (!saidButton_ && battle->get_IsControllableOnQuest() && !overlaid) {
        saidButton_ = true;
        // In screen points from the bottom left, as the touches come.
        const Vector3 button = input->cameraUI->WorldToScreenPoint(input->attackButton->get_position());
        SayProgress("Battle: the tutorial's battle takes touches, the attack button at " +
                    std::to_string(int(button.x + 0.5f)) + "," + std::to_string(int(button.y + 0.5f)));
    }
    if (!saidTogether_ && input->IsAttacking && input->VirtualPad->IsShown) {
        saidTogether_ = true;
        SayProgress("Battle: the pad and the attack are held together");
    }
}

void SignupFinger::Touch(float x, float y, int32_t phase) {
    touchX_ = x;
    touchY_ = y;
    TouchAt(x, y, phase);
}

void SignupFinger::Lift() {
    if (hand_ == Hand::Off) return;
    TouchAt(touchX_, touchY_, ios::kTouchEnded);
    hand_ = Hand::Off;
    held_ = 0;
}

// One frame of the tutorial's battle as a player's thumb plays it: the pad towards the goal (the nearest enemy, else
// box, else the block's end), the attack button held while an enemy or box is in reach.
void SignupFinger::Fight() {
    using namespace Vantor::Games::QuestBattle;
    auto* battle = QuestBattleController::get_Instance();
    if (!managed::IsAlive(battle)) return;
    if (battle->questBlockSequence != nullptr && battle->questBlockSequence->GetCurrentBlockIndex() != block_) {
        block_ = battle->questBlockSequence->GetCurrentBlockIndex();
        auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
        SayProgress("Sign-up: the tutorial's battle is at block " + std::to_string(block_) + " of " +
                    std::to_string(battle->questBlockSequence->GetCurrentStageBlockCount()) + " with " +
                    std::to_string(enemies != nullptr ? enemies->get_Count() : 0) + " enemies");
    }
    if (battle->IsFinishedQuest) {
        Lift();
        SayProgress("Sign-up: the tutorial's first quest is finished");
        waited_ = 0;
        stage_ = Stage::Result;
        return;
    }
    auto* playables = Vantor::Managers::PlayablesManager::get_Instance();
    Characters::Playable* playable = playables != nullptr ? playables->get_Playable() : nullptr;
    auto* input = FindScreen<InputController>();
    if (!battle->get_IsControllableOnQuest() || TapsHeldBack() || !managed::IsAlive(playable) ||
        !managed::IsAlive(input) || !input->cameraUI || !input->attackButton) {
        Lift();
        return;
    }
    const Vector3 own = playable->get_transform()->get_position();
    bool strike = true;
    MorvaEngine::GameObject* goal = Vantor::Managers::EnemiesManager::GetClosestEnemy(own);
    if (goal == nullptr) goal = Vantor::Managers::BoxManager::GetClosestBox(own);
    if (goal == nullptr) {
        auto* events = Vantor::Managers::EventsManager::get_Instance();
        goal = events != nullptr ? events->get_MainEventBox() : nullptr;
        strike = false;
    }
    if (goal == nullptr) {
        Lift();
        return;
    }
    Vector3 to = goal->get_transform()->get_position() - own;
    to.y = 0;
    const float distance = to.get_magnitude();
    auto* attacks = playable->get_AllNormalAttacks();
    const float reach = attacks != nullptr && attacks->get_Count() > 0 ? (*attacks)[0].get_AttackRange() : 2.0f;
    // In reach: the attack's range from the goal's edge (a boss stands wide).
    float edge = 0;
    if (auto* body = goal->GetComponent<MorvaEngine::Collider>()) {
        const Vector3 extents = body->get_bounds().get_extents();
        edge = std::max(extents.x, extents.z);
    }
    // A goal it cannot come nearer to (a boss against the wall) is struck from where the character stands.
    // Then it walks round (a detour) before trying again.
    const bool blocked = stuck_ >= kStuckFrames / 2 && stuck_ < kStuckFrames && distance < 5.0f;
    // From there, or near a goal the normal attack does not reach, the first heavy attack goes first once charged (the
    // tutorial points at it by the boss): a tap on its button.
    if (hand_ == Hand::Heavy) return Lift();
    auto* hud = UI::UIController::get_Instance();
    UI::AttackUI* attackUi = managed::IsAlive(hud) ? hud->AttackUI.Get() : nullptr;
    UI::ChargeButton* charge = attackUi != nullptr ? attackUi->heavyAttack1ChargeButton.Get() : nullptr;
    UISprite* heavy = attackUi != nullptr ? attackUi->get_HeavyAttack1Button() : nullptr;
    if (!blocked) heavyTried_ = false;
    if (strike && blocked && !heavyTried_ && hand_ == Hand::Off && Shown(heavy) && managed::IsAlive(charge) &&
        charge->get_AttackCT() != nullptr && charge->get_AttackCT()->get_IsClickable()) {
        const Vector3 button = input->cameraUI->WorldToScreenPoint(heavy->get_transform()->get_position());
        if (!heavyTapped_)
            SayProgress("Sign-up: the finger taps the heavy attack, " + std::to_string(int(distance + 0.5f)) +
                        " from " + managed::ToUTF8(goal->get_name()));
        heavyTapped_ = true;
        heavyTried_ = true;
        Touch(button.x, button.y, ios::kTouchBegan);
        hand_ = Hand::Heavy;
        return;
    }
    if (strike && (distance < std::max(reach, 1.5f) + edge || blocked)) {
        if (!blocked) stuck_ = 0;
        if (hand_ == Hand::Pad) return Lift();
        if (hand_ == Hand::Attack) {
            if (++held_ < kAttackHold) return;
            Lift();  // a breath to face the goal again
            if (blocked) stuck_ = kStuckFrames;
            return;
        }
        const Vector3 button = input->cameraUI->WorldToScreenPoint(input->attackButton->get_position());
        Touch(button.x, button.y, ios::kTouchBegan);
        hand_ = Hand::Attack;
        held_ = 0;
        return;
    }
    if (hand_ == Hand::Attack) return Lift();
    // Walking round whatever stands in the way: a quarter turn for a while when the goal has come no nearer.
    if ((own - lastPlace_).get_magnitude() > 0.3f) {
        lastPlace_ = own;
        if (stuck_ < kStuckFrames) stuck_ = 0;
    }
    if (++stuck_ >= kStuckFrames + kDetourFrames) stuck_ = 0;
    Vector3 heading = to.get_normalized();
    if (stuck_ >= kStuckFrames) heading = Vector3{-heading.z, 0, heading.x};
    if (hand_ == Hand::Off) {
        // A thumb goes down where no HUD widget takes it (a tutorial overlay can cover the middle).
        for (const auto& [px, py] : kPadPlaces) {
            const Vector3 place{float(MorvaEngine::Screen::get_width()) * px,
                                float(MorvaEngine::Screen::get_height()) * py, 0};
            MorvaEngine::RaycastHit hit{};
            if (MorvaEngine::Physics::Raycast(input->cameraUI->ScreenPointToRay(place), &hit, 100.0f,
                                              InputController::UILayerMask))
                continue;
            padAt_ = place;
            padSince_ = MorvaEngine::Time::get_time();
            Touch(place.x, place.y, ios::kTouchBegan);
            hand_ = Hand::Pad;
            return;
        }
        return;
    }
    // A touch the pad did not take (it went down as something was shown there) is lifted and tried again.
    if (input->virtualPadFingerID == -1 && ++held_ > 5) return Lift();
    const float x = padAt_.x, y = padAt_.y;
    // The pad reads the drag mirrored: a world direction D is a drag of -D on the view.
    // The thumb rests a moment, then leans over: a quick slide at once would be a flick, which dashes.
    const float lean = std::clamp((MorvaEngine::Time::get_time() - padSince_ - kPadRest) / kPadRest, 0.0f, 1.0f);
    Touch(x - heading.x * kPadReach * lean, y - heading.z * kPadReach * lean, ios::kTouchMoved);
    if (input->virtualPadFingerID != -1) held_ = 0;
}

MORVA_BIND(SignupFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
