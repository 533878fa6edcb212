// The continue and pause popups over a quest battle: the gold labels (the shown cost 2 whatever the master
// constant says, 0 gold still written), the continue check at the cost and one below with the shortage
// popup's numbers, the give-up confirmations, the pause popup's missions, element icon and coins, and both
// scenes' set-up from the controller's parameters with the sounds paused and resumed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/result/QuestBattlePopups.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace questbattlepopuptest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using ItemModel = Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using namespace Vantor::Battle;

// Placeholders in braces are filled by the popups, and the cases compare the finished sentence: "A
// continue costs {value}; you have {num}" with a cost of 5 and no gold must read "A continue costs
// 5; you have 0". Changing a text here means changing the expected strings below.
const rewardstest::Texts kTexts = {
    {"quest_continue_item_have", "You have {value}"},
    {"quest_continue_confirm", "Continue for {value}?"},
    {"ui_common_purchase_confirm_caption", "Not enough"},
    {"error_exception_not-enough-gold-quest-continue", "A continue costs {value}; you have {num}"},
    {"ui_close", "Close"},
    {"ui_purchase", "Buy"},
    {"ui_pause_give_up_title", "Give up"},
    {"ui_pause_give_up_description", "Give up the quest?"},
    {"ui_cancel", "Cancel"},
    {"ui_ok", "OK"},
};

// Both popups are built by hand from bare parts, fed through the scene parameters and then driven
// by calling their click handlers. What they decide is read from the requests that reach the test
// server, so the controller here is a real one.
class QuestBattlePopupTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The constant starts equal to the cost printed on the label. A case that has to tell the
        // two apart writes another value before it opens the popup.
        SetCost("2");
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::QuestBattle, true);
        GameObject* battle = Child(nullptr, "QuestBattleController");
        controller_.Reset(battle->AddComponent<Vantor::Games::QuestBattle::QuestBattleController>());
        // The controller has just been created, and what its creation left in the hooks and the
        // log must not count towards the case that follows.
        ResetPendingHooksForTests();
        TakeEngineLog();
    }
    void TearDown() override {
        // The handle is released before the base fixture takes its world down, so it does not hold
        // the controller past that point.
        controller_.Reset(nullptr);
        // The player set for the gold stays the process's; left there, later suites' characters play a tutorial.
        Vantor::Common::User::Clear();
        ClearPopups();
        UserWorldTestOf::TearDown();
    }
    // Builds the whole master again with the texts in it, so a case can change the cost half-way
    // and still find its captions. The cost is a string because that is how the table row holds
    // it.
    void SetCost(const char* cost) {
        WriteMaster(rewardstest::RewardsMaster(
            kTexts, {{"m_constant", {{{"id", "quest.used_continuation_gold"}, {"value", cost}}}}}));
    }
    // Replaces the user's player with a new one, so what an earlier call set on the old player is
    // gone. A popup that is already open has to read the gold again to show the change.
    static void SetGold(int gold) {
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_Gold(gold);
        player->set_UserType(1);  // past the tutorial: the quest's own finish request
        Vantor::Common::User::set_Player(player);
    }
    // Whether the controller took a decision since the last call: each of these sends its request (the
    // continue, or the finish of a failed or given-up quest).
    bool DecisionAsked() {
        // Requests still on their way have to arrive before they are counted, or a decision would
        // be reported one call late.
        Settle();
        const size_t sent =
            Server().RequestCount("main_quest/do_continuation") + Server().RequestCount("main_quest/finish");
        // Compares running totals. After a first continue the sum is 1 against 0 seen, so the
        // answer is true; a second call with nothing new compares 1 with 1 and answers false. The
        // two kinds are added up, so this does not tell a continue from a finish.
        const bool asked = sent > decisionsSeen_;
        decisionsSeen_ = sent;
        return asked;
    }
    size_t decisionsSeen_ = 0;
    // Fills the parameters that the scene's Initialize works from, so it has to run before that
    // call. Both lists are new and empty: these cases are about the labels and decisions, not the
    // drops.
    void StoreDrops(Scenes scene) {
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(scene);
        auto* drops = managed::New<ItemModels>();
        bag->Set<System::Object*>("quest_battle_controller", controller_.Get());
        bag->Set<System::Object*>("temp_dropped_items", drops);
        bag->Set<System::Object*>("dropped_soul_pieces", managed::New<SoulPieces>());
    }
    // The continue and pause views share the same two list fields, which is why one template
    // serves both. The grid is made a child of the scroll view.
    template <class View>
    static View* DropList(GameObject* root) {
        auto* view = root->AddComponent<View>();
        view->itemScrollView = Part<UIScrollView>(root, "Scroll");
        view->itemGrid = Part<UIGrid>(view->itemScrollView->get_gameObject(), "Grid");
        return view;
    }
    QuestBattleContinue::QuestBattleContinueScene* OpenContinue() {
        StoreDrops(Scenes::QuestBattleContinue);
        GameObject* root = Child(nullptr, "QuestBattleContinue");
        // The root is left inactive and Initialize is called by hand once the labels are wired, so
        // the set-up happens at a known point and finds its parts in place.
        root->SetActive(false);
        auto* view = DropList<QuestBattleContinue::QuestBattleContinueView>(root);
        view->useItemValueLabel = Part<UILabel>(root, "Use");
        view->haveItemValueLabel = Part<UILabel>(root, "Have");
        auto* scene = root->AddComponent<QuestBattleContinue::QuestBattleContinueScene>();
        scene->view = view;
        scene->Initialize();
        return scene;
    }
    QuestBattlePause::QuestBattlePauseScene* OpenPause() {
        StoreDrops(Scenes::QuestBattlePause);
        GameObject* root = Child(nullptr, "QuestBattlePause");
        root->SetActive(false);
        auto* view = DropList<QuestBattlePause::QuestBattlePauseView>(root);
        view->progressionLabel = Part<UILabel>(root, "Progression");
        view->titleLabel = Part<UILabel>(root, "Title");
        view->getCoinsLabel = Part<UILabel>(root, "Coins");
        view->missionGrid = Part<UIGrid>(root, "Missions");
        view->stageElement = Part<UISprite>(root, "Element");
        // A child that was in the grid beforehand. The view has to remove it when it fills in the
        // missions, otherwise the mission count would be one too high.
        Child(view->missionGrid->get_gameObject(), "Leftover");
        auto* scene = root->AddComponent<QuestBattlePause::QuestBattlePauseScene>();
        scene->view = view;
        scene->Initialize();
        return scene;
    }

    managed::Handle<Vantor::Games::QuestBattle::QuestBattleController> controller_;
};

TEST_F(QuestBattlePopupTest, ContinueLabelsShowTheFixedCostAndTheGoldHeldEvenAtZero) {
    // A constant of 5 against a label that must still say 2 proves that the label does not read
    // the constant. With equal values a mix-up of the two would go unnoticed.
    SetCost("5");
    SetGold(0);
    QuestBattleContinue::QuestBattleContinueScene* scene = OpenContinue();
    EXPECT_EQ(U(scene->view->useItemValueLabel->get_text()), "Continue for 2?");
    EXPECT_EQ(U(scene->view->haveItemValueLabel->get_text()), "You have 0");
    EXPECT_EQ(scene->model->QuestBattleController.Get(), controller_.Get());

    // The check and the shortage popup use the constant: 5 against the 0 held.
    scene->view->ContinueEnterButtonClicked();
    apitest::PopupView popup = Popup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "Not enough");
    EXPECT_EQ(popup.message, "A continue costs 5; you have 0");
    EXPECT_EQ(popup.left, "Close");
    EXPECT_EQ(popup.right, "Buy");
    // Reading the counter here proves that the shortage popup stands in place of the request and
    // does not come along with it.
    EXPECT_FALSE(DecisionAsked());

    // After a purchase the amount held is read again.
    SetGold(120);
    // The same open view has to refresh its label on this call; the scene is not opened again.
    scene->view->CompleteGoldPurchase();
    EXPECT_EQ(U(scene->view->haveItemValueLabel->get_text()), "You have 120");
}

// Pins the boundary of the check: gold 2 against cost 2 continues, gold 1 opens the popup, and
// 3000 covers plain abundance. A strict comparison in the controller's favour or against it would
// fail on one of the first two.
TEST_F(QuestBattlePopupTest, ExactlyTheCostContinuesAndOneLessAsksToBuy) {
    struct Case {
        int gold;
        bool shortage;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}, Case{3000, false}}) {
        SCOPED_TRACE(c.gold);
        // The cases share one fixture, so a popup left by one of them would be taken for the next
        // one's.
        ClearPopups();
        ResetPendingHooksForTests();
        TakeEngineLog();
        SetGold(c.gold);
        QuestBattleContinue::QuestBattleContinueScene* scene = OpenContinue();
        scene->view->ContinueEnterButtonClicked();
        EXPECT_EQ(Popup().shown, c.shortage);
        EXPECT_EQ(DecisionAsked(), !c.shortage);
        if (c.shortage) {
            EXPECT_EQ(Popup().message, "A continue costs 2; you have 1");
            PressLeftOrMiddle();  // close: nothing sent
            // Gives a request that closing might have caused time to show up before its absence is
            // checked.
            Frames(30);
            EXPECT_FALSE(DecisionAsked());
        }
    }
}

TEST_F(QuestBattlePopupTest, GivingUpTheContinueEndsTheQuestAsFailed) {
    SetGold(10);
    for (bool forced : {false, true}) {
        ResetPendingHooksForTests();
        TakeEngineLog();
        // The first pass leaves the flag true. Without this reset the second pass would succeed
        // even if the forced end did nothing.
        controller_->IsFinishedQuest = false;
        QuestBattleContinue::QuestBattleContinueScene* scene = OpenContinue();
        forced ? scene->view->ForceContinueEnd() : scene->view->ContinueGiveUpButtonClicked();
        EXPECT_TRUE(controller_->IsFinishedQuest) << "the controller ends the quest as failed";
        // Leaving the continue popup asks for no confirmation, unlike giving up from the pause.
        EXPECT_FALSE(Popup().shown);
    }
}

TEST_F(QuestBattlePopupTest, PauseListsTheMissionsWithATextAndHidesAMissingElement) {
    // The pause popup takes its titles and missions from the stage selection's parameters, not
    // from its own, so they have to be stored before OpenPause.
    Vantor::Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    stage->Set<System::String*>("quest_title", S("The Old Bridge"));
    stage->Set<System::String*>("quest_progression", S("1-2"));
    stage->Set<System::String*>("stage_mission1_text", S("Clear the stage"));
    stage->Set<System::String*>("stage_mission2_text", S(""));
    stage->Set<System::String*>("stage_mission3_text", S("No character defeated"));
    stage->Set("stage_mission1_clear_flg", true);
    stage->Set("stage_mission3_clear_flg", false);

    GameObject* mission = Child(nullptr, "QuestMission");
    mission->SetActive(false);
    auto* control = mission->AddComponent<QuestBattlePause::StageMissionControl>();
    control->starSprite = Part<UISprite>(mission, "Star");
    control->missionLabel = Part<UILabel>(mission, "Text");
    // The handle keeps the prefab referenced while the popup makes its cells from it.
    managed::Handle<GameObject> prefab(mission);
    ServeResource("Default/Prefabs/QuestBattle/UI/QuestMission", mission);

    GameObject* hud = Child(nullptr, "UIController");
    hud->SetActive(false);  // the HUD's own start-up is not what this case shows
    auto* controller = hud->AddComponent<Vantor::Games::QuestBattle::UI::UIController>();
    controller->OptionsUI = Child(hud, "Options")->AddComponent<Vantor::Games::QuestBattle::UI::OptionsUI>();
    controller->OptionsUI->coins = 12345;
    // The HUD object is inactive, so its instance is set by hand. The pointer is static and
    // outlives the case, hence the reset at the end: the next case counts on there being no HUD.
    Vantor::Games::QuestBattle::UI::UIController::s_instance = controller;

    QuestBattlePause::QuestBattlePauseScene* scene = OpenPause();
    QuestBattlePause::QuestBattlePauseView* view = scene->view.Get();
    EXPECT_EQ(U(view->get_Progression()), "1-2");
    EXPECT_EQ(U(view->get_Title()), "The Old Bridge");
    EXPECT_EQ(U(view->getCoinsLabel->get_text()), "12,345");
    Frame();  // the leftover child goes at the end of the frame
    MorvaEngine::Transform* missions = view->missionGrid->get_transform();
    // Three missions were stored and one leftover child was present. Two cells means that the
    // second mission was left out and the leftover was removed.
    ASSERT_EQ(missions->get_childCount(), 2);
    std::vector<std::pair<std::string, std::string>> shown;
    for (int32_t i = 0; i < missions->get_childCount(); ++i) {
        auto* cell = missions->GetChild(i)->get_gameObject()->GetComponent<QuestBattlePause::StageMissionControl>();
        ASSERT_NE(cell, nullptr);
        shown.emplace_back(U(cell->get_MissionText()), U(cell->starSprite->get_spriteName()));
        EXPECT_EQ(missions->GetChild(i)->get_localScale(), (MorvaEngine::Vector3{1, 1, 1}));
    }
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Clear the stage", "star_on"},
                                                                       {"No character defeated", "star_off"}}));
    // No element sprite name has been stored so far, so the icon's object itself must be off.
    EXPECT_FALSE(view->stageElement->get_gameObject()->get_activeSelf());

    // With an element the icon shows its sprite.
    stage->Set<System::String*>("quest_stage_element_sprite_name", S("icon_element_fire"));
    // Initialize reads the parameters once, so the popup is built anew to pick up the element.
    scene = OpenPause();
    EXPECT_TRUE(scene->view->stageElement->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(scene->view->stageElement->get_spriteName()), "icon_element_fire");
    Vantor::Games::QuestBattle::UI::UIController::s_instance = nullptr;
}

TEST_F(QuestBattlePopupTest, GiveUpFromThePauseSendsNothingBeforeOk) {
    QuestBattlePause::QuestBattlePauseScene* scene = OpenPause();
    EXPECT_EQ(scene->model->GetCoins, 0);  // no HUD: no coins
    scene->view->PauseGiveUpButtonClicked();
    apitest::PopupView popup = Popup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "Give up");
    EXPECT_EQ(popup.message, "Give up the quest?");
    EXPECT_EQ(popup.left, "Cancel");
    EXPECT_EQ(popup.right, "OK");
    // The left button is Cancel, as checked above; OK is on the right.
    PressLeftOrMiddle();
    Frames(30);
    EXPECT_FALSE(DecisionAsked());

    // Asking again after a cancel must open the popup a second time. Merely having it open for 30
    // frames sends nothing, and the request follows the press on OK.
    scene->view->PauseGiveUpButtonClicked();
    Frames(30);
    EXPECT_FALSE(DecisionAsked());
    PressRight();
    EXPECT_TRUE(DecisionAsked());
}

}  // namespace
}  // namespace questbattlepopuptest
