// The HUD's root and top bar: the touch lock of the event camera (a second lock a no-op, the unlock always
// repairing), portrait taps and swaps refused for a dead reserve, the low-HP warning strictly below 0.3 of the
// maximum and hidden at 0, the capped counters with digit grouping (and the quest records reading and writing
// the coin counter), the auto-play time with the tutorial's stand-in button, the chat button in store review,
// the loading overlay's clamp, the debug colour code, the icon pop; the element effects by the element table,
// one at a time for half a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace hudcontrollertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace qb = Vantor::Games::QuestBattle;
namespace qui = Vantor::Games::QuestBattle::UI;
using Vantor::Menus::Quest::QuestRecords;

// Makes an object with one component of type T on it. The parent is set before the component is
// added, so under an inactive parent the component is not woken until that parent is switched on.
// Under an active parent, or with a null one, which leaves the object at the scene's top level, it
// wakes at once, before the caller has filled its fields.
template <class T>
T* On(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->set_parent(parent->get_transform());
    return go->AddComponent<T>();
}

// Builds the HUD by hand instead of from a prefab: each helper makes the objects, adds the
// components and fills the references that a scene would otherwise supply.
class HudTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The records are one shared instance, so counts left by an earlier test would spoil the
        // checks for exactly 0 and for elapsed auto time.
        QuestRecords::get_Instance()->Reset();
    }

    // The bar's references are filled in only after its component is added, so nothing should use
    // the bar until this returns. With an active parent the caller still has to run a frame before
    // relying on what the components do at their start.
    qui::OptionsUI* TopBar(GameObject* parent) {
        auto* bar = On<qui::OptionsUI>(parent, "OptionsUI");
        GameObject* go = bar->get_gameObject();
        bar->pauseButton = On<UISprite>(go, "Pause");
        bar->presentBoxIcon = On<UISprite>(go, "BoxIcon");
        bar->coinsIcon = On<UISprite>(go, "CoinIcon");
        bar->presentBoxLabel = On<UILabel>(go, "BoxLabel");
        bar->coinsLabel = On<UILabel>(go, "CoinLabel");
        bar->chatButton = managed::New<GameObject>(S("Chat"));
        bar->chatButton->get_transform()->set_parent(go->get_transform());
        // The auto button gets a frame object of its own as parent, because the tutorial switches
        // off the button's parent and not just the button. Hung directly on the bar, the button
        // would take the whole bar with it.
        auto* frame = managed::New<GameObject>(S("AutoFrame"));
        frame->get_transform()->set_parent(go->get_transform());
        auto* autoButton = On<qui::AutoModeButtonUI>(frame, "Auto");
        autoButton->autoplayButton = autoButton->get_gameObject()->AddComponent<UISprite>();
        autoButton->playingEffect = managed::New<GameObject>(S("Playing"));
        autoButton->clickEffect = On<MorvaEngine::ParticleSystem>(autoButton->get_gameObject(), "Click");
        bar->AutoModeButton = autoButton;
        return bar;
    }

    // Makes a panel with five slots and five effects, the count it needs to wake without logging
    // errors. Under an inactive parent it wakes only when that parent does.
    qb::ElementCompatibilityUI* ElementPanel(GameObject* parent) {
        auto* go = managed::New<GameObject>(S("ElementCompatibilityUI"));
        if (parent != nullptr) go->get_transform()->set_parent(parent->get_transform());
        // Both lists have to be full when the panel wakes, since it checks their counts then. It
        // is therefore switched off before the component is added and switched on again as the
        // last step.
        go->SetActive(false);
        auto* panel = go->AddComponent<qb::ElementCompatibilityUI>();
        panel->elementTransforms = managed::New<System::Collections::Generic::List<MorvaEngine::Transform*>>();
        panel->uiQAT = managed::New<System::Collections::Generic::List<GameObject*>>();
        for (int i = 0; i < 5; ++i) {
            auto* slot = managed::New<GameObject>(S(("element_" + std::to_string(i + 1)).c_str()));
            slot->get_transform()->set_parent(go->get_transform());
            slot->get_transform()->set_localPosition(Vector3{float(10 * i), 0, 0});
            panel->elementTransforms->Add(slot->get_transform());
            // The effects start without a parent; SetEffectParent later hangs them on one of the
            // slots.
            auto* effect = managed::New<GameObject>(S(("effect_" + std::to_string(i)).c_str()));
            panel->uiQAT->Add(effect);
        }
        go->SetActive(true);
        return panel;
    }

    // The HUD with its sections; three panels whose statuses are set directly (portraits need the models).
    qui::UIController* Hud() {
        auto* root = managed::New<GameObject>(S("UI Root"));
        // The root stays inactive while everything is wired, so the controller and its sections
        // wake together at the end with their references in place.
        root->SetActive(false);
        auto* cameraGo = managed::New<GameObject>(S("Camera"));
        cameraGo->get_transform()->set_parent(root->get_transform());
        cameraGo->AddComponent<MorvaEngine::Camera>();
        auto* uiCamera = cameraGo->AddComponent<UICamera>();
        // A mask other than 0 lets the tests tell a locked camera, whose mask is 0, from a
        // restored one. The controller keeps this value as its default mask.
        uiCamera->eventReceiverMask.set_value(32);
        auto* hud = root->AddComponent<qui::UIController>();
        hud->uiCamera = uiCamera;
        hud->OptionsUI = TopBar(root);
        hud->AttackUI = On<qui::AttackUI>(root, "AttackUI");
        hud->ComboUI = On<qui::ComboUI>(root, "ComboUI");
        // Starts hidden, so a test that finds it active after Show knows that Show switched it on.
        hud->ComboUI->get_gameObject()->SetActive(false);
        hud->StatusUIParent = managed::New<GameObject>(S("Status"));
        hud->StatusUIParent->get_transform()->set_parent(root->get_transform());
        hud->StatusUIs = managed::Array<qui::StatusUI*>::New(3);
        for (int i = 0; i < 3; ++i) {
            GameObject* panelGo = managed::New<GameObject>(S(("StatusUI" + std::to_string(i)).c_str()));
            panelGo->SetActive(false);  // not woken: its Awake reads a master constant
            panelGo->get_transform()->set_parent(hud->StatusUIParent->get_transform());
            auto* panel = panelGo->AddComponent<qui::StatusUI>();
            auto* status = managed::New<qui::CharacterStatus>();
            status->hpMax = 1000;
            status->hp = 1000;
            // The index marks who is who: as long as the main panel's status still has index 0, no
            // swap has taken place.
            status->Index = i;
            panel->characterStatus = status;
            (*hud->StatusUIs)[i] = panel;
        }
        auto* warning = On<qui::LowHPWarningEffect>(root, "LowHP");
        warning->lowHPWarningTopSprite = On<UISprite>(warning->get_gameObject(), "Top");
        warning->lowHPWarningBottomSprite = On<UISprite>(warning->get_gameObject(), "Bottom");
        hud->lowHPWarningEffect = warning;
        // This parent and the one for the damage numbers lie outside the root, so Hide has to deal
        // with them by themselves; switching off objects under the root would not touch them.
        hud->friendNameParent = managed::New<GameObject>(S("FriendNames"));
        hud->damageUIParent = managed::New<GameObject>(S("DamagesUI"));
        auto* input = On<qb::InputController>(root, "InputController");
        // The pad also lies outside the root and starts switched off. It is reached through the
        // input controller, so finding it active after Show proves that Show went that way.
        auto* pad = On<qui::VirtualPad>(nullptr, "VirtualPad");
        pad->get_gameObject()->SetActive(false);
        input->VirtualPad = pad;
        hud->inputController = input;
        elements = ElementPanel(root);
        // Wakes the whole tree in one go. The frame after it lets the components run their first
        // update, so callers get a HUD that has already started.
        root->SetActive(true);
        Frame();
        return hud;
    }

    // Reads the top sprite alone, and its own active flag, so the state of its parents does not
    // matter.
    bool WarningShown(qui::UIController* hud) {
        return hud->lowHPWarningEffect->lowHPWarningTopSprite->get_gameObject()->get_activeSelf();
    }

    // Filled by Hud() and null in tests that do not call it; those make their own panel with
    // ElementPanel.
    qb::ElementCompatibilityUI* elements = nullptr;
};

TEST_F(HudTest, ASecondLockIsANoOpAndTheUnlockAlwaysRestoresMaskAndCamera) {
    qui::UIController* hud = Hud();
    EXPECT_EQ(hud->defaultEventMask, 32);
    MorvaEngine::Camera* camera = hud->uiCamera->get_cachedCamera();
    // True switches the camera off as well as clearing the mask, so the mask goes from 32 to 0 and
    // nothing of the UI is drawn.
    hud->LockUiEvent(true);
    EXPECT_EQ(hud->uiCamera->eventReceiverMask.get_value(), 0);
    EXPECT_FALSE(camera->get_enabled());
    hud->LockUiEvent(false);  // returns at once: the camera stays off
    EXPECT_FALSE(camera->get_enabled());
    // Brings back both the mask and the camera, although the latest lock call asked to keep the
    // view. The unlock does not depend on the argument of any lock before it.
    hud->UnlockUiEvent();
    EXPECT_EQ(hud->uiCamera->eventReceiverMask.get_value(), 32);
    EXPECT_TRUE(camera->get_enabled());
    // A lock that keeps the view only masks; an unlock without a lock changes nothing visible.
    hud->LockUiEvent(false);
    EXPECT_TRUE(camera->get_enabled());
    EXPECT_EQ(hud->uiCamera->eventReceiverMask.get_value(), 0);
    // The first call ends the lock and the second finds none. The mask must still be 32
    // afterwards, so unlocking once too often is harmless.
    hud->UnlockUiEvent();
    hud->UnlockUiEvent();
    EXPECT_EQ(hud->uiCamera->eventReceiverMask.get_value(), 32);
}

TEST_F(HudTest, PortraitTapsRaiseTheirActionOnlyWhileChangesAreAllowedAndADeadReserveIsNotSwapped) {
    qui::UIController* hud = Hud();
    std::vector<std::string> log;
    // The handlers hold the local log by reference, so they may be raised only while this test
    // body is running.
    hud->OnSwitchToSubCharacter1 = managed::NewDelegate<System::Action>([&log] { log.push_back("sub1"); });
    hud->OnSwitchToSubCharacter2 = managed::NewDelegate<System::Action>([&log] { log.push_back("sub2"); });
    hud->OnTeamChanged = managed::NewDelegate<qui::UIController::TeamChangedHandler>(
        [&log](int32_t index) { log.push_back("team " + std::to_string(index)); });
    hud->SubCharacter1Pressed();
    hud->SubCharacter2Pressed();
    // The press after this must add nothing: the log keeps exactly the two entries made while
    // changes were still allowed.
    hud->IsEnabledCharacterChange = false;
    hud->SubCharacter1Pressed();
    EXPECT_EQ(log, (std::vector<std::string>{"sub1", "sub2"}));
    log.clear();
    // Both reserves dead: no swap, no count, no event.
    hud->get_SecondaryStatus()->characterStatus->hp = 0;
    hud->get_ThirdStatus()->characterStatus->hp = 0;
    // Unlike the presses above, these calls carry out the swap themselves. A successful one would
    // show in three places: a "team" entry in the log, the count of player changes and the index
    // of the main status.
    hud->SwitchToSubCharacter1();
    hud->SwitchToSubCharacter2();
    hud->SwitchToAvailableCharacter();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(QuestRecords::get_Instance()->get_CountPlayerChange(), 0);
    EXPECT_EQ(hud->get_MainStatus()->get_CharacterStatus()->Index, 0);
}

TEST_F(HudTest, TheLowHpWarningShowsStrictlyBelowThreeTenthsAndHidesAtZero) {
    qui::UIController* hud = Hud();
    // With a maximum of 1000 the limit lies at 300: 299 is a share of 0.299 and shows the warning,
    // while 300 is exactly 0.3 and does not.
    struct Case {
        int32_t hp;
        bool shown;
    };
    // The first four values alternate between shown and hidden, so from the second to the fourth
    // each one has to change the state left by the one before. A warning that is switched in one
    // direction only would fail.
    for (const Case& c : {Case{299, true}, Case{300, false}, Case{1, true}, Case{0, false}, Case{1000, false}}) {
        SCOPED_TRACE(c.hp);
        hud->get_MainStatus()->characterStatus->hp = c.hp;
        // The main panel's HP update reaches the warning (the argument is not read).
        hud->get_MainStatus()->OnHpUpdated->Invoke(-1);
        EXPECT_EQ(WarningShown(hud), c.shown);
    }
}

TEST_F(HudTest, TheCountersAreCappedAndGroupedAndTheRecordsReadAndWriteTheCoins) {
    qui::UIController* hud = Hud();
    qui::OptionsUI* bar = hud->OptionsUI.Get();
    // 120 is above the cap, so the bar keeps 99. The stored value and the label are checked apart,
    // since the number must be capped itself and not just in its text.
    bar->set_PresentBox(120);
    EXPECT_EQ(bar->get_PresentBox(), 99);
    EXPECT_EQ(U(bar->presentBoxLabel->get_text()), "99");
    // 12345 is cut to 9999 first and then grouped, which gives "9,999" and not "12,345".
    bar->set_Coins(12345);
    EXPECT_EQ(bar->get_Coins(), 9999);
    EXPECT_EQ(U(bar->coinsLabel->get_text()), "9,999");
    bar->set_Coins(-5);  // no lower clamp
    EXPECT_EQ(U(bar->coinsLabel->get_text()), "-5");
    bar->set_Coins(1234);
    // Nothing here writes to the records directly: the 1234 set on the bar is what they must
    // return, and the same number has to appear in their JSON.
    EXPECT_EQ(QuestRecords::get_Instance()->get_Coins(), 1234);
    EXPECT_NE(U(QuestRecords::get_Instance()->ToJson()).find("\"get_coins\":1234"), std::string::npos);
    // The icons pop when the pick-ups ignite them.
    EXPECT_NE(bar->presentBoxIcon->get_gameObject()->GetComponent<IconUITween>(), nullptr);
    // TopBar does not add this component, so finding it on the icon means that the bar put it
    // there itself.
    EXPECT_NE(bar->coinsIcon->get_gameObject()->GetComponent<IconUITween>(), nullptr);
}

TEST_F(HudTest, AutoPlayTimeCountsWhileTheButtonIsOnAndTheTutorialsStandInStartsOff) {
    qui::UIController* hud = Hud();
    qui::AutoModeButtonUI* button = hud->OptionsUI->AutoModeButton.Get();
    // With the button off, time must not count: the total is still exactly 0 after ten frames.
    Frames(10);
    EXPECT_EQ(QuestRecords::get_Instance()->get_CountAutoTime(), 0.0f);
    button->set_IsAutoMode(true);
    EXPECT_EQ(U(button->autoplayButton->get_spriteName()), "bt_auto_on");
    EXPECT_TRUE(button->playingEffect->get_activeSelf());
    Frames(30);
    // Thirty frames at 60 a second make 0.5 s. The tolerance of 0.02 s is a little more than one
    // frame of about 0.017 s, so it does not matter whether the frame of the switch is counted.
    EXPECT_NEAR(QuestRecords::get_Instance()->get_CountAutoTime(), 0.5f, 0.02f);
    button->set_IsAutoMode(false);
    EXPECT_EQ(U(button->autoplayButton->get_spriteName()), "bt_auto_off");
    EXPECT_FALSE(button->playingEffect->get_activeSelf());

    // The total still holds the half second from above; clearing it lets the second half of the
    // test start from 0 again.
    QuestRecords::get_Instance()->Reset();
    // Hides the pause button, the chat button and the frame around the auto button, and puts
    // another button in the bar's AutoModeButton field. The pointer taken earlier still refers to
    // the old one, which is how the two can be compared.
    hud->SetUIForTutorial();
    EXPECT_FALSE(hud->OptionsUI->pauseButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->OptionsUI->chatButton->get_activeSelf());
    EXPECT_FALSE(button->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    qui::AutoModeButtonUI* standIn = hud->OptionsUI->AutoModeButton.Get();
    ASSERT_NE(standIn, button);
    Frames(10);
    EXPECT_EQ(QuestRecords::get_Instance()->get_CountAutoTime(), 0.0f);
    standIn->set_IsAutoMode(true);  // the controller's toggle
    Frames(30);
    EXPECT_NEAR(QuestRecords::get_Instance()->get_CountAutoTime(), 0.5f, 0.02f);
}

TEST_F(HudTest, TheAutoButtonShowsAStateSetWhileItWasHiddenOnceItIsShown) {
    // The controller applies the saved auto choice while the top bar is still hidden under the start cut-in; the
    // button's first frame comes only when the bar is shown, and must leave the state's effect in place.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        auto* root = managed::New<GameObject>(S("Root"));
        qui::OptionsUI* bar = TopBar(root);
        qui::AutoModeButtonUI* button = bar->AutoModeButton.Get();
        // Starting from the wrong state means the final check can pass only if the button really
        // switched the effect, and not because it happened to be right already.
        button->playingEffect->SetActive(!on);  // the opposite of the state, whatever the scene left
        // Hiding has to come before any frame is run. Otherwise the button would have had its
        // first frame before the state is set, and the case under test would not arise.
        bar->Hide();
        button->set_IsAutoMode(on);
        Frame();
        bar->Show();
        // This is the button's first frame while visible. If its start-up reset the effect or the
        // sprite, the state set while it was hidden would be lost here.
        Frame();
        EXPECT_EQ(button->get_IsAutoMode(), on);
        EXPECT_EQ(U(button->autoplayButton->get_spriteName()), on ? "bt_auto_on" : "bt_auto_off");
        EXPECT_EQ(button->playingEffect->get_activeSelf(), on);
    }
}

TEST_F(HudTest, TheChatButtonIsHiddenInStoreReviewAndLeftAsTheSceneSetItOtherwise) {
    for (bool review : {true, false}) {
        SCOPED_TRACE(review);
        // The preference is written before the bar is built, so the bar finds it whenever it looks
        // during its start. The loop ends with false, so the preference is not left on.
        Vantor::Common::PlayerPrefsManager::SetBool(S("apple_review"), review);
        auto* root = managed::New<GameObject>(S("Root"));
        qui::OptionsUI* bar = TopBar(root);
        Frame();
        // TopBar creates the chat object active. Without review it must stay so, and with review
        // the bar has to switch it off.
        EXPECT_EQ(bar->chatButton->get_activeSelf(), !review);
    }
}

TEST_F(HudTest, ShowAndHideSwitchTheSectionsAndHidingClearsTheDamageNumbers) {
    qui::UIController* hud = Hud();
    // Stands in for a damage number that is still on screen. Hide must make it invisible through
    // its alpha while the object stays alive and active.
    auto* number = On<UILabel>(hud->damageUIParent.Get(), "Damage");
    hud->Hide();
    EXPECT_FALSE(hud->AttackUI->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->OptionsUI->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->StatusUIParent->get_activeSelf());
    EXPECT_FALSE(hud->friendNameParent->get_activeSelf());
    EXPECT_FALSE(elements->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->inputController->VirtualPad->get_gameObject()->get_activeSelf());
    EXPECT_EQ(number->get_alpha(), 0.0f);
    EXPECT_TRUE(number->get_gameObject()->get_activeSelf());  // nothing is destroyed
    hud->Show();
    EXPECT_TRUE(hud->AttackUI->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(hud->OptionsUI->AutoModeButton->get_gameObject()->get_activeSelf());
    // Hud() leaves this section switched off, so Show activates it whatever its state was before.
    EXPECT_TRUE(hud->ComboUI->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(elements->get_gameObject()->get_activeSelf());
    // Effect 0 is the one seen when no hit effect is playing, so a panel that comes back after
    // being hidden has to have it on.
    EXPECT_TRUE((*elements->uiQAT)[0]->get_activeSelf());  // the resting effect
    EXPECT_TRUE(hud->inputController->VirtualPad->get_gameObject()->get_activeSelf());
}

TEST_F(HudTest, TheLoadingOverlayClampsItsPercentAndPrefixesItsText) {
    auto* go = managed::New<GameObject>(S("LoadingUI"));
    auto* loading = go->AddComponent<qui::LoadingUI>();
    loading->state = On<UILabel>(go, "State");
    loading->progressBar = On<UISprite>(go, "Bar");
    loading->progress = On<UILabel>(go, "Percent");
    loading->konAnim = On<MorvaEngine::Animator>(go, "Kon");
    struct Case {
        float in;
        const char* text;
        float scale;
    };
    // The input is a percentage and the bar's scale is that value divided by 100: 42.5 gives
    // 0.425. 150 is cut to 100 and -3 is raised to 0, and text and scale must agree on the clamped
    // value.
    for (const Case& c : {Case{150, "100.00%", 1.0f}, Case{-3, "0.00%", 0.0f}, Case{42.5f, "42.50%", 0.425f}}) {
        SCOPED_TRACE(c.in);
        loading->SetProgress(c.in);
        EXPECT_EQ(U(loading->progress->get_text()), c.text);
        EXPECT_NEAR(loading->progressBar->get_transform()->get_localScale().x, c.scale, 1e-5f);
        // Only the width follows the progress; the height stays at full scale.
        EXPECT_EQ(loading->progressBar->get_transform()->get_localScale().y, 1.0f);
    }
    loading->SetText(S("Loading"));
    // The square in front is added by SetText and is not part of the text passed in.
    EXPECT_EQ(U(loading->state->get_text()), "□Loading");
}

TEST_F(HudTest, DebugLinesCarryTheToolkitsColourCode) {
    // The list is shared by all callers, so it is emptied first; otherwise older lines would shift
    // the indexes and the count below.
    qui::QuestDebugView::get_debugDataList()->Clear();
    qui::QuestDebugView::AddDebugData(S("hp"), S("120"), MorvaEngine::Color{1, 0.5f, 0, 1});
    qui::QuestDebugView::AddDebugData(S("speed"), 2.5f, MorvaEngine::Color{0, 0, 1, 1});
    auto* list = qui::QuestDebugView::get_debugDataList();
    ASSERT_EQ(list->get_Count(), 2);
    // The colour is written as six hex digits without alpha. A channel is multiplied by 255 and
    // cut down, not rounded: 0.5 gives 127.5 and then 7F, where rounding up would give 80.
    EXPECT_EQ(U(list->get_Item(0)), "[FF7F00]hp 120");
    EXPECT_EQ(U(list->get_Item(1)), "[0000FF]speed 2.5");
}

TEST_F(HudTest, TheIconPopStartsLargeWobblesAndSettlesAndIgnitingAgainRestarts) {
    auto* go = managed::New<GameObject>(S("Icon"));
    // A resting scale other than 1 shows that the pop multiplies the icon's own scale: 2 times 1.5
    // gives the 3 expected below, where a fixed start would give 1.5.
    go->get_transform()->set_localScale(Vector3{2, 2, 2});
    auto* pop = go->AddComponent<IconUITween>();
    Frames(2);
    EXPECT_EQ(go->get_transform()->get_localScale().x, 2.0f);  // at rest
    pop->Ignite();
    Frame();
    EXPECT_NEAR(go->get_transform()->get_localScale().z, 3.0f, 1e-4f);  // 1.5 times at progress 0
    Frames(30);
    // Restarts half a second after the first ignition. The scale must be 3 again, so the pop
    // starts from the resting scale of 2 and not from whatever it had reached by then.
    pop->Ignite();
    Frame();
    EXPECT_NEAR(go->get_transform()->get_localScale().z, 3.0f, 1e-4f);
    Frames(60);
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 2.0f, 1e-4f);
}

TEST_F(HudTest, AGaugeFollowsItsTargetThroughBothCamerasAndHidesThreeSecondsAfterItWasShown) {
    qui::UIController* hud = Hud();
    auto* mainGo = managed::New<GameObject>(S("Main Camera"));
    // The main camera is looked up by its tag, so the tag is set on the engine object behind the
    // wrapper; the name alone would not make it the main camera.
    static_cast<Morva::GameObject*>(GetCachedPtrFromScriptingWrapper(mainGo))->SetTag(kMainCameraTag);
    mainGo->AddComponent<MorvaEngine::Camera>();
    auto* hudCameraGo = managed::New<GameObject>(S("HUD Camera"));
    // Moved far from the main camera, so a gauge near x 100 must have been converted into the HUD
    // camera's space. A position copied straight from the enemy would be near 0.
    hudCameraGo->get_transform()->set_position(Vector3{100, 0, -10});
    auto* hudCamera = hudCameraGo->AddComponent<MorvaEngine::Camera>();
    hudCamera->set_orthographic(true);
    hudCamera->set_orthographicSize(1);
    hud->CurrentUICamera = hudCamera;
    auto* enemy = managed::New<GameObject>(S("Enemy"));
    enemy->get_transform()->set_position(Vector3{0, 0, 10});  // the main camera's centre
    auto* gaugeGo = managed::New<GameObject>(S("EnemyGauge"));
    auto* gauge = gaugeGo->AddComponent<qui::EnemyGaugeUI>();
    gauge->gaugeForeground = On<UISprite>(gaugeGo, "Front");
    gauge->Target = enemy->get_transform();
    Frame();  // Start hides a gauge that is not always shown
    auto* status = managed::New<qui::CharacterStatus>();
    status->hpMax = 100;
    status->hp = 80;
    gauge->StatusUpdated(status);  // a hit shows it
    // The hit only makes the gauge visible; its position follows the target in the next update.
    // The enemy is at the main camera's centre, so the gauge lands at the HUD camera's centre, x
    // 100 and y 0.
    Frame();
    EXPECT_NEAR(gaugeGo->get_transform()->get_position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(gaugeGo->get_transform()->get_position().y, 0.0f, 1e-3f);
    // The target moves right of the centre: the gauge follows to the right of the HUD camera's centre.
    enemy->get_transform()->set_position(Vector3{2, 0, 10});
    Frame();
    EXPECT_GT(gaugeGo->get_transform()->get_position().x, 100.2f);
    // A second hit does not restart the count: three seconds after it was first shown it hides.
    Frames(60);
    gauge->StatusUpdated(status);
    // With the 60 frames before the second hit this makes 3 s since the first. Had that hit
    // restarted the count, the gauge would stay visible for about one more second and the check
    // below would fail.
    Frames(120);
    EXPECT_FALSE(gauge->get_IsVisible());
    // A hidden gauge is moved far up instead of being switched off, so its object stays active and
    // the next hit can bring it back.
    EXPECT_EQ(gaugeGo->get_transform()->get_localPosition().y, 1000.0f);
    gauge->StatusUpdated(status);
    Frame();
    EXPECT_TRUE(gauge->get_IsVisible());
    EXPECT_GT(gaugeGo->get_transform()->get_position().x, 100.2f);
}

TEST_F(HudTest, TheGoalArrowBlinksAFifthOfASecondOnAndOff) {
    auto* go = managed::New<GameObject>(S("NavigationArrow"));
    auto* arrow = go->AddComponent<qui::NavigationArrow>();
    arrow->icon = On<UISprite>(go, "Icon");
    Frame();
    EXPECT_FALSE(arrow->icon->get_enabled());
    arrow->set_Show(true);
    EXPECT_TRUE(arrow->icon->get_enabled());
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        // Steps of 0.1 s sample each 0.2 s phase twice. The icon is on after 0.1 s, off at 0.2 and
        // 0.3, on at 0.4 and 0.5, off at 0.6 and 0.7, and on again at 0.8.
        Frame(0.1);
        seen.push_back(arrow->icon->get_enabled());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, true, false, false, true}));
    arrow->set_Show(false);
    // Half a second spans more than two blink phases, so a blink that went on after being switched
    // off would have turned the icon back on by now.
    Frames(30);
    EXPECT_FALSE(arrow->icon->get_enabled());
}

TEST_F(HudTest, ItemNoticesRunOneAfterAnotherAndTheNextStartsWhileThePreviousFades) {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(1);
    (*keys)[0] = MorvaEngine::Keyframe::Make(0, 1);
    // A curve with a single key has that key's value at any time, so this one is always 1, while
    // the empty curve used for the position shift gives 0. The notice then keeps its alpha, size
    // and place throughout.
    auto* one = managed::New<MorvaEngine::AnimationCurve>(keys);
    auto* root = managed::New<GameObject>(S("ItemInfos"));
    root->SetActive(false);
    auto* container = root->AddComponent<GetItemInfosContainerUI>();
    auto* templ = managed::New<GameObject>(S("Info"));
    templ->get_transform()->set_parent(root->get_transform());
    // The offset shows up again in the queued notice, whose x must be 5: a notice takes its place
    // from the template.
    templ->get_transform()->set_localPosition(Vector3{5, 6, 0});
    auto* notice = templ->AddComponent<GetItemInfoUI>();
    notice->label = On<UILabel>(templ, "Label");
    notice->iconSprite = On<UISprite>(templ, "Icon");
    notice->backSprite = On<UISprite>(templ, "Back");
    notice->alphaShift = one;
    notice->positionShift = managed::New<MorvaEngine::AnimationCurve>();
    notice->sizeShift = one;
    notice->verticalShift = one;
    container->baseInfoItem = templ;
    root->SetActive(true);
    // The container hides its template when it wakes, so that only the copies made by a push are
    // ever seen.
    EXPECT_FALSE(templ->get_activeSelf());
    container->PushItemInfo(S("sp_001"), S("item_name_1"));
    container->PushItemInfo(S("sp_002"), S("item_name_2"));
    auto* queue = container->viewsQueue;
    ASSERT_EQ(queue->get_Count(), 2);
    GetItemInfoUI* first = queue->get_Item(0);
    GetItemInfoUI* second = queue->get_Item(1);
    EXPECT_EQ(U(first->iconSprite->get_spriteName()), "icon_sp_001");
    EXPECT_EQ(first->get_transform()->get_localPosition().x, 5.0f);
    // Pushing only puts a notice in the queue; it is the container's next update that starts the
    // first one.
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    Frame();
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // With another waiting the first runs at three times its speed: 0.9 of its 1.5 s in 0.45 s.
    Frames(25);
    // 26 frames have passed since the push, about 0.43 s, which is just short of the 0.45 s at
    // which the second may start.
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // 31 frames in all, about 0.52 s. Without the hurry 0.9 of 1.5 s would take 1.35 s, so the
    // second notice could not be active yet.
    Frames(5);
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(managed::IsAlive(first));  // still fading out
    Frames(20);
    // The pointer itself does not become null when the object is destroyed, so the test has to ask
    // whether it is still alive.
    EXPECT_FALSE(managed::IsAlive(first));
    EXPECT_TRUE(managed::IsAlive(second));
}

// A bonus notice template under an inactive container: label 100 wide at x 40, link icon 20 wide at x 20,
// frame 30 wide; the curves hold alpha 1 and no offsets.
struct EnhanceNotices {
    EnhanceInfosContainerUI* container;
    // Kept at hand so a test can check that laying out a notice changes the copy and leaves this
    // one as it was.
    GameObject* templ;
};

EnhanceNotices MakeEnhanceNotices() {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(1);
    (*keys)[0] = MorvaEngine::Keyframe::Make(0, 1);
    auto* one = managed::New<MorvaEngine::AnimationCurve>(keys);
    auto* zero = managed::New<MorvaEngine::AnimationCurve>();
    auto* root = managed::New<GameObject>(S("EnhanceInfos"));
    // Inactive until the template is complete and assigned, so the container does not wake with an
    // empty baseInfoItem.
    root->SetActive(false);
    auto* container = root->AddComponent<EnhanceInfosContainerUI>();
    auto* templ = managed::New<GameObject>(S("Info"));
    templ->get_transform()->set_parent(root->get_transform());
    auto* notice = templ->AddComponent<EnhanceInfoUI>();
    auto* holderGo = managed::New<GameObject>(S("Thumbnail"));
    holderGo->SetActive(false);  // no thumbnail prefab in this world
    holderGo->get_transform()->set_parent(templ->get_transform());
    notice->thumbnail = holderGo->AddComponent<Vantor::Common::CommonThumbnailHolder>();
    notice->label = On<UILabel>(templ, "Label");
    // The three widths differ, so each layout result shows which parts were counted: label 100,
    // link icon 20 and frame 30 make 150 with everything visible.
    notice->label->set_width(100);
    notice->label->get_transform()->set_localPosition(Vector3{40, 0, 0});
    notice->iconSprite = On<UISprite>(templ, "Icon");
    notice->iconSprite->set_width(20);
    notice->iconSprite->get_transform()->set_localPosition(Vector3{20, 0, 0});
    notice->backSprite = On<UISprite>(templ, "Back");
    notice->frameSprite = On<UISprite>(templ, "Frame");
    notice->frameSprite->set_width(30);
    notice->flashLineSprite = On<UISprite>(templ, "FlashLine");
    notice->flashFrameSprite = On<UISprite>(templ, "FlashFrame");
    notice->alphaShift = one;
    notice->flashAlpha = one;
    notice->positionShift = zero;
    notice->verticalShift = zero;
    container->baseInfoItem = templ;
    root->SetActive(true);
    return {container, templ};
}

TEST_F(HudTest, BonusNoticesLayOutByOwnAndLinkedShares) {
    // A part that is not shown gives its width back. Without the icon the label moves from 40 to
    // 20; without the frame the label moves to 10 and the icon from 20 to -10; without both the
    // label is at 40 - 20 - 30 = -10. The strip widths follow in the same way: 170, 148, 137 and
    // 115.
    struct Case {
        float mine, link;
        int32_t strip;  // int(width x 1.1) + 5
        float labelX, iconX;
        bool icon, frame;
    } cases[] = {
        {0.1f, 0.05f, int32_t(150 * 1.1f) + 5, 40, 20, true, true},
        {0.1f, 0, int32_t(130 * 1.1f) + 5, 20, 20, false, true},
        {0, 0.05f, int32_t(120 * 1.1f) + 5, 10, -10, true, false},
        {0, 0, int32_t(100 * 1.1f) + 5, -10, -10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mine " << c.mine << " link " << c.link);
        // Each case gets a container of its own, so its queue holds just the one notice being
        // checked.
        EnhanceNotices n = MakeEnhanceNotices();
        auto* data = managed::New<qb::EnhanceData>(S("Guard"), c.mine + c.link, c.mine, c.link);
        n.container->PushEnhanceInfo(90001, data);
        ASSERT_EQ(n.container->viewsQueue->get_Count(), 1);
        EnhanceInfoUI* info = n.container->viewsQueue->get_Item(0);
        // The number shown is the sum of both shares, and it is followed by the fullwidth percent
        // sign, not the ASCII one.
        EXPECT_EQ(U(info->label->get_text()), "Guard " + std::to_string(data->sumVal) + "\uFF05");
        EXPECT_EQ(info->backSprite->get_width(), c.strip);
        EXPECT_EQ(info->flashLineSprite->get_width(), c.strip);
        EXPECT_FLOAT_EQ(info->label->get_transform()->get_localPosition().x, c.labelX);
        EXPECT_FLOAT_EQ(info->iconSprite->get_transform()->get_localPosition().x, c.iconX);
        EXPECT_EQ(info->iconSprite->get_enabled(), c.icon);
        EXPECT_EQ(info->frameSprite->get_enabled(), c.frame);
        // The flash around the frame goes with the frame: it is enabled exactly when there is an
        // own share.
        EXPECT_EQ(info->flashFrameSprite->get_enabled(), c.frame);
        EXPECT_EQ(info->thumbnail->get_gameObject()->get_activeSelf(), false);
        // The template is untouched: the next notice starts from its layout.
        EXPECT_FLOAT_EQ(n.templ->GetComponent<EnhanceInfoUI>()->label->get_transform()->get_localPosition().x, 40);
        EXPECT_FALSE(info->get_gameObject()->get_activeSelf());
        // The strip's alpha is already set while the notice waits in the queue. It is 0.66
        // although the alpha curve is 1, so the strip stays partly transparent.
        EXPECT_NEAR(info->backSprite->get_alpha(), 0.66f, 1e-5f);
    }
}

TEST_F(HudTest, BonusNoticesPushedTogetherRunOneAfterAnotherTheFirstHurrying) {
    EnhanceNotices n = MakeEnhanceNotices();
    auto* data = managed::New<qb::EnhanceData>(S("Guard"), 0.1f, 0.1f, 0.0f);
    n.container->PushEnhanceInfo(90001, data);
    n.container->PushEnhanceInfo(90002, data);
    EnhanceInfoUI* first = n.container->viewsQueue->get_Item(0);
    EnhanceInfoUI* second = n.container->viewsQueue->get_Item(1);
    Frame();
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // 1.5 times its speed while the second waits: 0.9 of its 2 s in 1.2 s (1.8 s at normal speed).
    Frames(66);
    // 67 frames, about 1.12 s, have run: still short of the 1.2 s at which the first reaches 0.9.
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // 77 frames, about 1.28 s, lie past 1.2 s but well before the 1.8 s of normal speed, so the
    // second can be active only if the first really hurried.
    Frames(10);
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(managed::IsAlive(first));  // fading out beside the second
    EXPECT_FALSE(first->IsNextExist && first->progress <= 0.9f);
    // 97 frames, about 1.62 s. A notice that did not hurry would last 2 s and still be alive here.
    Frames(20);
    EXPECT_FALSE(managed::IsAlive(first));
    EXPECT_TRUE(managed::IsAlive(second));
    // Nothing waits behind the second, so it has no reason to hurry.
    EXPECT_FALSE(second->IsNextExist);
}

// ---- Element effects ----

TEST_F(HudTest, ElementEffectsFollowTheTableAndOnePlaysAtATimeForHalfASecond) {
    using E = Vantor::Common::CharacterElementType;
    struct Case {
        const char* name;
        bool attack;  // a player's hit on an enemy, else an enemy's on a player
        // The order depends on the call: for an attack the first value is the attacker, for damage
        // it is the victim. "Def victim of Hp" is therefore 4, 1.
        int32_t first, second;
        int effect;  // -1: none
    };
    // Effects 1 and 2 mark a player's hit with the better and the worse element, 3 and 4 the same
    // for an enemy's hit. The rows show a ring in which Hp beats Def, Def beats Atk and Atk beats
    // Hp, while Sp and Crt each beat the other. Equal elements, 0 and values outside the table
    // play nothing.
    const Case cases[] = {
        {"Sp hits Crt", true, 2, 5, 1},           {"Crt hits Sp", true, 5, 2, 1},
        {"Hp hits Def", true, 1, 4, 1},           {"Hp hits Atk", true, 1, 3, 2},
        {"Atk hits Def", true, 3, 4, 2},          {"equal elements", true, 3, 3, -1},
        {"Sp never disfavoured", true, 2, 1, -1}, {"None attacker", true, 0, 4, -1},
        {"out of range", true, 9, 4, -1},         {"Def victim of Hp", false, 4, 1, 3},
        {"Hp victim of Def", false, 1, 4, 4},     {"Sp victim of Crt", false, 2, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each row, because an effect blocks others for half a second and would
        // swallow the next row's hit.
        qb::ElementCompatibilityUI* panel = ElementPanel(nullptr);
        panel->SetEffectParent(E::Atk);
        if (c.attack)
            panel->EmitAttackEffect(c.first, c.second);
        else
            panel->EmitDamageEffect(c.first, c.second);
        // Starts at 1 because effect 0 is the resting one. For a row with -1 no index matches, so
        // all four hit effects have to be off.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ((*panel->uiQAT)[k]->get_activeSelf(), k == c.effect) << k;
        MorvaEngine::Object::DestroyImmediate(panel->get_gameObject());
        for (int k = 0; k < 5; ++k) MorvaEngine::Object::DestroyImmediate((*panel->uiQAT)[k]);
    }
    qb::ElementCompatibilityUI* panel = ElementPanel(nullptr);
    // Element values start at 1 and slots at 0, so Def, which is 4, belongs to slot 3.
    panel->SetEffectParent(E::Def);
    // The effects sit on the element's slot at its origin.
    EXPECT_EQ((*panel->uiQAT)[1]->get_transform()->get_parent(), (*panel->elementTransforms)[3]);
    EXPECT_TRUE((*panel->uiQAT)[0]->get_activeSelf());
    panel->EmitAttackEffect(2, 5);
    Frames(12);  // 0.2 s: a second favoured hit is dropped
    // Hp hitting Atk would normally play effect 2. Effect 1 has run for only 0.2 s, so this hit is
    // dropped for good and is not played later.
    panel->EmitAttackEffect(1, 3);
    EXPECT_TRUE((*panel->uiQAT)[1]->get_activeSelf());
    EXPECT_FALSE((*panel->uiQAT)[2]->get_activeSelf());
    // 32 frames since the first hit, about 0.53 s.
    Frames(20);  // past 0.5 s the effect ends
    EXPECT_FALSE((*panel->uiQAT)[1]->get_activeSelf());
    // The same hit that was dropped above is accepted now, and its effect is on at once, without
    // waiting for a frame.
    panel->EmitAttackEffect(1, 3);
    EXPECT_TRUE((*panel->uiQAT)[2]->get_activeSelf());
}

TEST_F(HudTest, AnElementPanelWithoutFiveEntriesLogsTwoErrorLines) {
    auto* go = managed::New<GameObject>(S("Elements"));
    go->SetActive(false);
    auto* panel = go->AddComponent<qb::ElementCompatibilityUI>();
    panel->elementTransforms = managed::New<System::Collections::Generic::List<MorvaEngine::Transform*>>();
    panel->uiQAT = managed::New<System::Collections::Generic::List<GameObject*>>();
    // Five effects but only one slot: one list of the right length is not enough, both have to
    // match.
    for (int i = 0; i < 5; ++i) panel->uiQAT->Add(managed::New<GameObject>(S("fx")));
    panel->elementTransforms->Add(go->get_transform());
    // Empties the log first, so the count of two below covers only what the panel writes when it
    // wakes.
    TakeLoggerLines();
    go->SetActive(true);
    const std::vector<std::string> errors = TakeLoggerLines("Error");
    // Stops the test if the count is wrong, since the two lines are indexed next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Not correct uiQAT or elementTransforms"), std::string::npos);
    EXPECT_NE(errors[1].find("uiQAT count is 5. elementTransforms count is 1"), std::string::npos);
}

}  // namespace
}  // namespace hudcontrollertest
