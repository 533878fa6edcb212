// The limit break's result animation on a stepped clock: the state machine's steps, the flights staggered by
// 0.1 s from 0.55 s after "Resulting", the gauge started by the first arrival with one loop per level gained, and
// the stop that consumes the materials; without a gain the animation stops at the first arrival.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/I18n.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/BezierCurve.h"
#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using MorvaEngine::GameObject;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::LimitBreak;

class LimitBreakAnimationTest : public CharacterDetailWorld {
  protected:
    static CharacterModel* Alice(int32_t level, int32_t exp) {
        return Owned(R"({"id":1,"m_character_id":401,"rarity":4,"chara_identity_id":"alice","limit_break_level":)" +
                     std::to_string(level) + R"(,"limit_break_exp":)" + std::to_string(exp) + "}");
    }
    // The tab's info view with a gauge, the chosen row, a trajectory template and the base's anchor, and the
    // animation view, over a view model of Alice at level 1 with 150 experience and three chosen spares.
    void Build(bool withEffect = false) {
        GameObject* root = Node(nullptr, "Tab");
        if (withEffect) info_effect = MakeEffect();
        prefabs_.emplace_back(root);
        info = root->AddComponent<LimitBreakInfoView>();
        GameObject* gaugeObject = Node(root, "Gauge");
        auto* gauge = gaugeObject->AddComponent<LimitBreakGaugeView>();
        gauge->maxGaugeWidth = 300;
        gauge->gaugeBar = Part<UISprite>(gaugeObject, "Bar");
        auto* width = gauge->gaugeBar->get_gameObject()->AddComponent<TweenWidth>();
        width->duration = 0.2f;
        gaugeObject->AddComponent<GaugeTweener>()->tweener = width;
        info->gauge = gauge;
        info->selectedCharacterThumbnailGrid = Part<UIGrid>(root, "SelectedCharacterThumbnailGrid");
        info->selectedCharacterThumbnailPrefab =
            Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/CharacterThumbnailSmall"));
        prefabs_.emplace_back(info->selectedCharacterThumbnailPrefab.Get());
        GameObject* trajectory = Node(nullptr, "Trajectory");
        trajectory->SetActive(false);
        trajectory->AddComponent<BezierCurve>();
        prefabs_.emplace_back(trajectory);
        info->trajectoryEffectPrefab = trajectory;
        info->baseCharacterPos = Node(root, "Base")->get_transform();
        info->baseCharacterPos->set_position(MorvaEngine::Vector3{3, 0, 0});
        if (info_effect != nullptr) {
            info->levelUpEffectManager = info_effect;
            info->animationRootTrans = Node(root, "AnimationRoot")->get_transform();
        }
        anim = Node(root, "Anim")->AddComponent<LimitBreakAnimView>();
        model = managed::New<LimitBreakViewModel>(Alice(1, 150));
        LimitBreakViewCommand::Create(model);
        LimitBreakApiCommand::Create(model->BaseCharacter->get_Value(), model);
        anim->Initialize(model->AnimeState);
        info->Initialize(model, nullptr);
        for (int32_t id : {5, 6, 7})
            model->SelectedCharacters->Add(Owned(R"({"id":)" + std::to_string(id) + R"(,"m_character_id":201})"));
    }
    BezierCurve* Flight(int num) {
        GameObject* go = GameObject::Find(System::String::New("Trajectory(Clone)" + std::to_string(num)));
        return go != nullptr ? go->GetComponent<BezierCurve>() : nullptr;
    }
    void UntilResulting() {
        for (int i = 0; i < 10 && model->AnimeState->get_Value() != AnimationState::Resulting; ++i) Frame(0.05);
        ASSERT_EQ(model->AnimeState->get_Value(), AnimationState::Resulting);
    }

    // The level-up effect as its prefab holds it: the manager, the controller with a four-mark panel, its UI.
    LimitBreakEffectManager* MakeEffect() {
        GameObject* effect = Node(nullptr, "LevelUp");
        prefabs_.emplace_back(effect);
        auto* manager = effect->AddComponent<LimitBreakEffectManager>();
        auto* controller = effect->AddComponent<LimitBreakEffectController>();
        manager->Controller = controller;
        manager->UI = Node(effect, "UI");
        GameObject* panelObject = Node(manager->UI.Get(), "Panel");
        auto* panel = panelObject->AddComponent<LimitBreakEffectPanel>();
        panel->panelLabel = Part<UILabel>(panelObject, "Message");
        panel->ProgressList = managed::New<LimitBreakEffectPanel::Marks>();
        for (int i = 0; i < 4; ++i) {
            GameObject* markObject = Node(panelObject, "Mark");
            auto* mark = markObject->AddComponent<LimitBreakPanelProgress>();
            mark->blank = Part<UISprite>(markObject, "Blank");
            mark->on = Part<UISprite>(markObject, "On");
            mark->up = Part<UISprite>(markObject, "Up");
            mark->effect = Part<UISprite>(markObject, "Effect");
            panel->ProgressList->Add(mark);
        }
        controller->LimitBreakPanel = panel;
        return manager;
    }

    LimitBreakEffectManager* info_effect = nullptr;
    LimitBreakInfoView* info = nullptr;
    LimitBreakAnimView* anim = nullptr;
    LimitBreakViewModel* model = nullptr;
};

TEST_F(LimitBreakAnimationTest, FlightsStartStaggeredAndTheFirstArrivalRunsTheGaugeThroughEveryLevel) {
    Build();
    ASSERT_EQ(info->get_SelectedThumbnails()->Count(), 3);
    model->BaseCharacter->set_Value(Alice(3, 380));
    EXPECT_EQ(model->AnimeState->get_Value(), AnimationState::Start);
    EXPECT_NE(anim, nullptr);
    UntilResulting();
    double t = 0;
    auto step = [&](double until) {
        while (t + 1e-6 < until) {
            Frame(0.05);
            t += 0.05;
        }
    };
    step(0.5);
    ASSERT_NE(Flight(0), nullptr);  // released at 0.15 s, not yet flying
    EXPECT_EQ(Flight(0)->get_Elapsed(), 0.0f);
    step(0.6);
    EXPECT_GT(Flight(0)->get_Elapsed(), 0.0f);
    EXPECT_EQ(Flight(1)->get_Elapsed(), 0.0f);
    step(0.7);
    EXPECT_GT(Flight(1)->get_Elapsed(), 0.0f);
    EXPECT_EQ(Flight(2)->get_Elapsed(), 0.0f);
    step(1.0);
    EXPECT_EQ(info->get_TempAnimLv(), 0);  // the gauge waits for the first arrival
    EXPECT_EQ(model->AnimeState->get_Value(), AnimationState::Resulting);
    step(3.0);
    // 150 -> 380: two full loops (levels 2 and 3), then the last leg; the stop consumes the materials.
    EXPECT_EQ(info->get_TempAnimLv(), 3);
    EXPECT_TRUE(info->get_LimitBreakLvUpFlg());
    EXPECT_EQ(model->AnimeState->get_Value(), AnimationState::Stop);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 0);
    EXPECT_EQ(info->gauge->get_CurrentValue(), 380);
}

TEST_F(LimitBreakAnimationTest, WithoutAGainTheAnimationStopsAtTheFirstArrival) {
    Build();
    model->BaseCharacter->set_Value(Alice(1, 150));
    UntilResulting();
    Frames(22, 0.05);  // the first flight lands at about 1.05 s
    EXPECT_EQ(model->AnimeState->get_Value(), AnimationState::Stop);
    EXPECT_FALSE(info->get_LimitBreakLvUpFlg());
    EXPECT_EQ(info->get_TempAnimLv(), 1);
}

}  // namespace
}  // namespace characterdetailtest

namespace characterdetailtest {
namespace {

// The limit-break button: nothing without a material, the rarity warning first (whose "No" sends nothing), then the
// coin check against the preview's price.
TEST_F(LimitBreakAnimationTest, TheButtonWarnsAboutRareMaterialsAndChecksTheCoinsBeforeSending) {
    SetPlayer(250, 0, 100);
    model = nullptr;
    Build();  // three rarity-2 spares chosen, each priced at level 1 (200 coins)
    EXPECT_EQ(info->get_SimulatorResult().NecessaryCoin, 600);
    info->OnReleaseLimitBreakBtn();
    EXPECT_EQ(Popup().message, "Too few coins");  // 250 of 600
    PressLeftOrMiddle();
    ClearPopups();
    model->SelectedCharacters->Add(Owned(R"({"id":8,"m_character_id":401,"rarity":4,"chara_identity_id":"bob"})"));
    info->OnReleaseLimitBreakBtn();
    EXPECT_EQ(Popup().title, "Warning");
    EXPECT_EQ(Popup().message, "Rare materials");
    PressLeftOrMiddle();  // "ui_no"
    ClearPopups();
    Settle();
    EXPECT_EQ(Server().RequestCount("limit_break/execute"), 0u);
    SetPlayer(5000, 0, 100);
    Server().Fail("limit_break/execute", 5103, "error_exception_not-enough-coin");
    info->OnReleaseLimitBreakBtn();
    PressRight();  // "ui_yes": the coin check passes and the request goes out
    Pump([&] { return Server().RequestCount("limit_break/execute") == 1u; });
    EXPECT_EQ(Server().Requests().back().Field("material_character_ids"), "5,6,7,8");
    model->SelectedCharacters->Clear();
    ClearPopups();
    info->OnReleaseLimitBreakBtn();  // nothing chosen: nothing happens
    EXPECT_FALSE(Popup().shown);
}

}  // namespace
}  // namespace characterdetailtest

namespace characterdetailtest {
namespace {

// Two levels gained from level 1: the level-up effect shows, mark 0 lit, and its "LevelUp"s 0.8 s apart from 1 s
// after it starts make mark 1 pulse, then turn it steady while mark 2 pulses.
TEST_F(LimitBreakAnimationTest, TheLevelUpEffectStepsItsMarksFromTheOldLevel) {
    Build(true);
    LimitBreakEffectManager* effect = info->get_LevelUpEffectManager();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect, info_effect);  // the tab's own copy
    EXPECT_FALSE(info->get_LevelUpEffectObject()->get_activeSelf());
    LimitBreakEffectPanel* panel = effect->Controller->LimitBreakPanel.Get();
    auto state = [panel](int i) { return (*panel->ProgressList)[i]->get_State(); };
    model->BaseCharacter->set_Value(Alice(3, 380));
    for (int i = 0; i < 200 && model->AnimeState->get_Value() != AnimationState::Stop; ++i) Frame(0.02);
    ASSERT_EQ(model->AnimeState->get_Value(), AnimationState::Stop);
    Frame(0.02);
    EXPECT_TRUE(info->get_LevelUpEffectObject()->get_activeSelf());
    EXPECT_EQ(state(0), LimitBreakProgressState::On);
    EXPECT_EQ(state(1), LimitBreakProgressState::Blank);
    EXPECT_EQ(panel->get_Level(), 1);
    Frames(45, 0.04);  // 1.8 s: the first "LevelUp" at 1.8 s
    EXPECT_EQ(state(1), LimitBreakProgressState::LevelUp);
    EXPECT_EQ(state(2), LimitBreakProgressState::Blank);
    Frames(20, 0.04);  // 2.6 s: the second
    EXPECT_EQ(state(1), LimitBreakProgressState::Up);
    EXPECT_EQ(state(2), LimitBreakProgressState::LevelUp);
    EXPECT_EQ(panel->get_Level(), 3);
}

}  // namespace
}  // namespace characterdetailtest
