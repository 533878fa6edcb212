// The quest tutorial over stand-in managers and HUD: the HP floor of a tenth (the death notice too), quest 1-2's
// input locked until the character change, a missing text suppressing its whole prompt, and the text for a
// character without EX once the boss is at 70 % HP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleTutorial.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace questbattletutorialtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Games::QuestBattle::QuestBattleTutorial;
using Vantor::Games::QuestBattle::QuestBattleTutorialStates;
using Vantor::Managers::TutorialStep;
namespace ui = Vantor::Games::QuestBattle::UI;
namespace chars = Vantor::Games::QuestBattle::Characters;

// The four keys these cases let the tutorial look up. Three of the values are compared word for
// word further down, so a changed string here has to change there as well. The missing-text case
// swaps in a table that has none of these keys.
const rewardstest::Texts kTexts = {
    {"tutorial_quest_1_1_player_has_been_found", "Tap to attack"},
    {"tutorial_quest_1_2_character_change", "Tap the portrait to change"},
    {"tutorial_quest_1_2_no_ex_character", "This character has no EX"},
    {"tutorial_quest_1_2_press_ex_attack", "Press EX"},
};

// Every case writes its texts, sets the tutorial step and then calls Open, in that order. The
// members hold what Open built, so they are null until it has run and point at the newest set when
// a case opens twice.
class QuestBattleTutorialTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_UserType(0);  // in the tutorial
        Vantor::Common::User::set_Player(player);
    }
    void TearDown() override {
        // Statics outlive a test. Open assigns the HUD, pad, input and manager instances by hand,
        // so they are cleared by hand too; otherwise the next case could find objects of this one.
        // The base TearDown comes last, after nothing static points into the world any more.
        Vantor::Managers::TutorialManager::ResetForTests();
        ui::TutorialUI::s_instance = nullptr;
        ui::UIController::s_instance = nullptr;
        ui::VirtualPad::s_instance = nullptr;
        Vantor::Games::QuestBattle::PlayerController::s_instance = nullptr;
        Vantor::Managers::PlayablesManager::Instance = nullptr;
        Vantor::Managers::BossManager::Instance = nullptr;
        UserWorldTestOf::TearDown();
    }
    void Texts(const rewardstest::Texts& texts) { WriteMaster(rewardstest::RewardsMaster(texts)); }
    static void Step(TutorialStep step) { Vantor::Managers::TutorialManager::get_Instance()->set_CurrentStep(step); }

    // The object is switched off before the component goes on, because the other order would add
    // it to a live object and let its start-up run. The price is that such a component does not
    // register itself, which is why Open fills the singleton fields directly.
    template <class T>
    static T* Asleep(const char* name, GameObject* parent = nullptr) {
        GameObject* go = Child(parent, name);
        go->SetActive(false);  // their own start-up is not what these cases show
        return go->AddComponent<T>();
    }
    // Unlike Asleep, this leaves the object active, with the sprite in place before the overlay
    // component is added. Open hides the overlays later, once all their parts are assigned.
    template <class T>
    static T* OverlayOf(GameObject* parent, const char* name) {
        GameObject* go = Child(parent, name);
        go->AddComponent<UISprite>();
        return go->AddComponent<T>();
    }
    static ui::CharacterStatus* Status(int hp, int hpMax, bool ex = false) {
        auto* status = managed::New<ui::CharacterStatus>();
        status->set_HPMax(hpMax);
        status->set_HP(hp);
        status->HasEx = ex;
        return status;
    }
    // The HUD, the overlays, the pad, the player input, the managers and the tutorial, as a tutorial play has them.
    QuestBattleTutorial* Open(ui::CharacterStatus* playerStatus) {
        GameObject* overlays = Child(nullptr, "TutorialUI");
        tutorialUI_ = overlays->AddComponent<ui::TutorialUI>();
        tutorialUI_->FingerTapPointUI = OverlayOf<ui::FingerTapPointUI>(overlays, "TapPoint");
        tutorialUI_->FingerTapPointUI->pointer1Sprite = Part<UISprite>(overlays, "Glow");
        tutorialUI_->FingerTapPointUI->pointer2Sprite = Part<UISprite>(overlays, "Ring");
        tutorialUI_->GuideArrowUI = OverlayOf<ui::GuideArrowUI>(overlays, "Arrow");
        tutorialUI_->FingerMoveUI = OverlayOf<ui::FingerMoveUI>(overlays, "Move");
        tutorialUI_->FingerMoveUI->fingerSprite = Part<UISprite>(overlays, "MoveHand");
        tutorialUI_->TutorialDialogBoxUI = OverlayOf<ui::TutorialDialogBoxUI>(overlays, "Dialog");
        tutorialUI_->TutorialDialogBoxUI->textLabel = Part<UILabel>(overlays, "Text");
        tutorialUI_->FadeForCharaChange = Part<UITexture>(overlays, "Fade");
        tutorialUI_->FadeForCharaChange->get_gameObject()->SetActive(false);
        // Everything starts hidden, so a later Shown() that returns true can only come from a
        // prompt the tutorial displayed. The fade above is switched off for the same reason.
        for (ui::TutorialUIBase* o :
             std::vector<ui::TutorialUIBase*>{tutorialUI_->FingerTapPointUI.Get(), tutorialUI_->GuideArrowUI.Get(),
                                              tutorialUI_->FingerMoveUI.Get(), tutorialUI_->TutorialDialogBoxUI.Get()})
            o->get_gameObject()->SetActive(false);

        hud_ = Asleep<ui::UIController>("UIController");
        ui::UIController::s_instance = hud_;
        hud_->AttackUI = Asleep<ui::AttackUI>("AttackUI");
        hud_->CharacterStatusUI = Asleep<ui::CharacterStatusUI>("CharacterStatusUI");
        ui::VirtualPad::s_instance = Asleep<ui::VirtualPad>("VirtualPad");
        Vantor::Games::QuestBattle::PlayerController::s_instance =
            Asleep<Vantor::Games::QuestBattle::PlayerController>("PlayerController");
        // Switched on explicitly, so that finding it off after QuestStart proves the tutorial
        // locked it, and not that it merely began that way.
        Vantor::Games::QuestBattle::PlayerController::s_instance->IsEnabled = true;
        auto* playables = Asleep<Vantor::Managers::PlayablesManager>("PlayablesManager");
        Vantor::Managers::PlayablesManager::Instance = playables;
        playable_ = Asleep<chars::Playable>("Playable");
        playable_->CharacterStatus = playerStatus;
        // This first assignment happens before the tutorial exists, so it cannot be taken for the
        // player's character change. Moved below the tutorial's creation, it might count as the
        // change that quest 1-2 waits for.
        playables->set_Playable(playable_);
        bosses_ = Asleep<Vantor::Managers::BossManager>("BossManager");
        Vantor::Managers::BossManager::Instance = bosses_;

        // Created last: the frame after it runs Start, which picks up the singletons, so each of
        // them must already be assigned. Initialize follows only once that frame is over.
        auto* tutorial = Child(nullptr, "QuestBattleController")->AddComponent<QuestBattleTutorial>();
        Frame();  // its Start takes the singletons
        tutorial->Initialize(nullptr, nullptr);
        return tutorial;
    }
    bool Shown(ui::TutorialUIBase* overlay) { return overlay->get_gameObject()->get_activeSelf(); }

    ui::TutorialUI* tutorialUI_ = nullptr;
    ui::UIController* hud_ = nullptr;
    chars::Playable* playable_ = nullptr;
    Vantor::Managers::BossManager* bosses_ = nullptr;
};

TEST_F(QuestBattleTutorialTest, TheControlledCharacterNeverStaysBelowATenthOfItsHp) {
    Texts(kTexts);
    Step(TutorialStep::Quest1_1);
    // The maximum is 1005 and not a round 1000 to pin the rounding: a tenth is 100.5, and the
    // expected floor is 100, so the fraction is dropped.
    ui::CharacterStatus* status = Status(1000, 1005);
    QuestBattleTutorial* tutorial = Open(status);
    struct Case {
        int hp, after;
    };
    // The values sit on both sides of the floor: 0 and 99 are lifted to 100, 100 is already
    // enough, and 640 must come through unchanged, which shows that the rule never lowers HP. The
    // check follows a frame, since the per-frame update does the lifting.
    for (const Case& c : {Case{0, 100}, Case{99, 100}, Case{100, 100}, Case{640, 640}}) {
        SCOPED_TRACE(c.hp);
        status->set_HP(c.hp);
        Frame();
        EXPECT_EQ(status->get_HP(), c.after);
    }
    // The death notice is answered the same way: the character stays in play.
    status->set_HP(0);
    // No frame runs between the notice and the check, so the handler itself has to restore the HP;
    // the per-frame floor tested above cannot be what does it.
    Vantor::Managers::PlayablesManager::get_Instance()->OnPlayableKilled->Invoke(playable_);
    EXPECT_EQ(status->get_HP(), 100);
    EXPECT_EQ(Vantor::Managers::PlayablesManager::get_Instance()->get_Playable(), playable_);
    (void)tutorial;
}

TEST_F(QuestBattleTutorialTest, InQuestOneTwoOnlyTheCharacterChangeIsPossibleUntilMade) {
    Texts(kTexts);
    Step(TutorialStep::Quest1_2);
    QuestBattleTutorial* tutorial = Open(Status(500, 500));
    tutorial->QuestStart();
    EXPECT_FALSE(ui::VirtualPad::get_Instance()->IsActive);
    EXPECT_FALSE(hud_->AttackUI->IsActive);
    // Even the character change is off at first. It opens only together with its prompt, so a
    // player cannot make the change before being told about it.
    EXPECT_FALSE(hud_->IsEnabledCharacterChange);
    EXPECT_FALSE(Vantor::Games::QuestBattle::PlayerController::get_Instance()->IsEnabled);
    // At 60 frames a second, 70 frames are about 1.17 seconds, a little past the one-second delay,
    // so the check does not depend on the exact frame in which the prompt appears.
    Frames(70);  // the prompt a second later
    EXPECT_TRUE(hud_->IsEnabledCharacterChange);
    EXPECT_TRUE(tutorialUI_->FadeForCharaChange->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(tutorialUI_->TutorialDialogBoxUI->get_Text()), "Tap the portrait to change");
    // The prompt unlocks the change and nothing else: the pad stays off until the change is really
    // made.
    EXPECT_FALSE(ui::VirtualPad::get_Instance()->IsActive);

    // The same playable is assigned again. The tutorial reacts to the assignment and does not ask
    // whether the character differs, so one playable is enough to stand for the change.
    Vantor::Managers::PlayablesManager::get_Instance()->set_Playable(playable_);  // the change made
    EXPECT_TRUE(tutorial->hasPerformedCharacterChange);
    EXPECT_TRUE(ui::VirtualPad::get_Instance()->IsActive);
    EXPECT_TRUE(hud_->AttackUI->IsActive);
    EXPECT_TRUE(Vantor::Games::QuestBattle::PlayerController::get_Instance()->IsEnabled);
    EXPECT_FALSE(tutorialUI_->FadeForCharaChange->get_gameObject()->get_activeSelf());
}

TEST_F(QuestBattleTutorialTest, AMissingTextSuppressesItsWholePrompt) {
    // Both passes run the same checks with withText as the expected value. The pass without text
    // goes first, and each pass builds its own HUD and tutorial through Open, so the members refer
    // to the current pass.
    for (bool withText : {false, true}) {
        SCOPED_TRACE(withText);
        Texts(withText ? kTexts : rewardstest::Texts{{"unrelated", "x"}});
        Step(TutorialStep::Quest1_1);
        QuestBattleTutorial* tutorial = Open(Status(500, 500));
        GameObject* buttons = Child(nullptr, "Buttons");
        // The prompt is placed by the attack button, so the button must be assigned before the
        // call. It hangs under its own parent because the finger's position is compared with that
        // parent.
        hud_->AttackUI->attackButton = Part<UISprite>(buttons, "Attack");
        tutorial->DisplayAttackInstruction();
        EXPECT_EQ(tutorial->CurrentState == QuestBattleTutorialStates::DisplayAttackInstruction, withText);
        EXPECT_EQ(Shown(tutorialUI_->FingerTapPointUI.Get()), withText);
        EXPECT_EQ(Shown(tutorialUI_->GuideArrowUI.Get()), withText);
        if (withText) {
            // On the button's parent, the arrow 100 above it; the attack button ends the prompt.
            EXPECT_EQ(tutorialUI_->FingerTapPointUI->get_transform()->get_position(),
                      buttons->get_transform()->get_position());
            tutorial->AttackButtonPressed();
            EXPECT_EQ(tutorial->CurrentState, QuestBattleTutorialStates::Wait);
        }
        // The character-change prompt likewise.
        Step(TutorialStep::Quest1_2);
        // Reset by hand so that the flag read after the call is the prompt's own doing. With the
        // text it turns on; without it the flag stays as set here.
        hud_->IsEnabledCharacterChange = false;
        tutorial->DisplayCharacterChangeInstruction();
        EXPECT_EQ(hud_->IsEnabledCharacterChange, withText);
    }
}

TEST_F(QuestBattleTutorialTest, WithoutAnExSkillTheBossAtSeventyPercentBringsTheNoExText) {
    Texts(kTexts);
    Step(TutorialStep::Quest1_2);
    QuestBattleTutorial* tutorial = Open(Status(500, 500, false));
    auto* boss = Asleep<chars::Enemy>("Boss");
    boss->CharacterStatus = Status(1000, 1000);
    bosses_->latestDisplayedBoss = boss;
    // The state is set directly instead of playing up to the boss. Together with
    // latestDisplayedBoss this is what the next frame's HP check works from.
    tutorial->CurrentState = QuestBattleTutorialStates::FightingBoss;
    // 701 of 1000 is 70.1 %, still above the limit, and nothing shows. 700 is exactly 70 % and
    // already counts, so the comparison includes the limit itself.
    boss->CharacterStatus->set_HP(701);
    Frame();
    EXPECT_FALSE(Shown(tutorialUI_->TutorialDialogBoxUI.Get()));
    boss->CharacterStatus->set_HP(700);
    Frame();
    EXPECT_TRUE(Shown(tutorialUI_->TutorialDialogBoxUI.Get()));
    EXPECT_EQ(U(tutorialUI_->TutorialDialogBoxUI->get_Text()), "This character has no EX");
    // This variant is text only: there is no button to point at, so the finger stays hidden. The
    // EX flag stays false too, which leaves the real EX prompt free to appear later in this test.
    EXPECT_FALSE(Shown(tutorialUI_->FingerTapPointUI.Get()));
    EXPECT_FALSE(tutorial->hasDisplayedEXAttackInstruction);

    // A character with EX gets the EX prompt instead, once.
    GameObject* buttons = Child(nullptr, "Buttons");
    hud_->AttackUI->exButton = Part<UISprite>(buttons, "EX");
    // Only HasEx changes here. The boss is still at 700, so the next frame finds the same HP
    // condition and takes the other branch.
    playable_->CharacterStatus->HasEx = true;
    Frame();
    EXPECT_TRUE(tutorial->hasDisplayedEXAttackInstruction);
    EXPECT_EQ(U(tutorialUI_->TutorialDialogBoxUI->get_Text()), "Press EX");
    EXPECT_TRUE(Shown(tutorialUI_->FingerTapPointUI.Get()));
    tutorial->ExButtonPressed(nullptr);
    EXPECT_TRUE(tutorial->hasPerformedExAttack);
    EXPECT_EQ(tutorial->CurrentState, QuestBattleTutorialStates::Wait);
}

}  // namespace
}  // namespace questbattletutorialtest
