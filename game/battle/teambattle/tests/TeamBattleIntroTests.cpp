// The team battle HUD's intro on the stepped clock: the steps by team effects (two without any), a tap that
// runs every end action once and starts the fight (a second one ignored), the player's panel ending the
// appear step early, a hidden slot not holding up the frame animation, and the enhancement panels' lines,
// slots and mirrored places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/EnhanceUI.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "game/common/AspectCameras.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/UpdateTask.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace teambattleintrotest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Model::Orvels::MTeamEffect;
using namespace Vantor::Games::TeamBattleCore::UI;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent) go->get_transform()->set_parent(parent->get_transform());
    return go;
}
// Creates a named child and returns the new component on it, which saves a local for each object
// when the HUD is wired below.
template <class T>
T* On(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

// Only the hit points, the attack and the critical bonus can be set; the remaining bonuses are 0,
// which the line list has to leave out.
MTeamEffect* Effect(int hp, int crt, int atk = 0) {
    return managed::New<MTeamEffect>(1, S(""), S("effect_name"), S(""), S(""), S(""), MTeamEffect::Nullable{}, S(""),
                                     S(""), S(""), 0, hp, 0, atk, 0, crt);
}

// Gives the object an animator end report that no real animator drives. A step that waits for it
// therefore runs to its time limit, unless a test calls Finished by hand.
Vantor::Common::AnimatorFinishedEventBridge* Bridge(GameObject* go) {
    auto* bridge = go->AddComponent<Vantor::Common::AnimatorFinishedEventBridge>();
    bridge->forceDestroy = false;
    return bridge;
}

class TeamBattleIntroTest : public gametest::GameWorldTest {
  protected:
    // Builds one side's panel with all its children. It always has three character slots, whatever
    // the team's size, so a smaller team leaves slots that Setup must hide.
    TeamUI* Panel(GameObject* parent, const char* name) {
        GameObject* go = Child(parent, name);
        auto* panel = go->AddComponent<TeamUI>();
        panel->widget = go->AddComponent<UIWidget>();
        panel->bgSprite = On<UISprite>(go, "Bg");
        panel->playerNameLabel = On<UILabel>(go, "Name");
        panel->animatorBridge = Bridge(go);
        for (int i = 0; i < 3; ++i) {
            GameObject* slotGo = Child(go, "Slot");
            auto* slot = slotGo->AddComponent<CharacterUI>();
            GameObject* thumbGo = Child(slotGo, "Thumbnail");
            auto* thumb = thumbGo->AddComponent<CharacterThumbnailUI>();
            thumb->widget = thumbGo->AddComponent<UIWidget>();
            thumb->battleFrame = On<UISprite>(thumbGo, "Frame");
            thumb->hpGauge = On<UIProgressBar>(thumbGo, "Gauge");
            thumb->thumbnailHolder = On<Vantor::Common::CharacterThumbnailHolder>(thumbGo, "Holder");
            // The holder gets a view of its own, placed below it, so that the slot has a thumbnail
            // without any character picture being loaded.
            thumb->thumbnailHolder->set_Thumbnail(
                On<Vantor::Common::CharacterThumbnailView>(thumb->thumbnailHolder->get_gameObject(), "View"));
            thumb->thumbnailEffect = On<CharacterThumbnailEffectUI>(thumbGo, "Effect");
            slot->thumbnail = thumb;
            panel->characters->Add(slot);
        }
        GameObject* bombs = Child(go, "SoulBombs");
        panel->soulBombs = bombs->AddComponent<SoulBombsUI>();
        panel->soulBombs->widget = bombs->AddComponent<UIWidget>();
        for (int i = 0; i < 3; ++i) panel->soulBombs->sprites->Add(On<UISprite>(bombs, "Bomb"));
        return panel;
    }
    // A tactics panel with its labels and its own animator report; the two sides each get a
    // separate one.
    TacticsEnhanceUI* Tactics(GameObject* parent) {
        auto* t = On<TacticsEnhanceUI>(parent, "Tactics");
        t->titleBg = On<UISprite>(t->get_gameObject(), "Bg");
        t->titleLabel = On<UILabel>(t->get_gameObject(), "Title");
        t->descriptionLabel = On<UILabel>(t->get_gameObject(), "Description");
        t->animatorBridge = Bridge(t->get_gameObject());
        return t;
    }
    // Builds three effect slots with three lines each. Both numbers are upper limits: Setup is
    // expected to cut the lists down to what the team really has, which the tests read back from
    // the counts.
    TeamEffectsEnhanceUI* Effects(GameObject* parent) {
        auto* e = On<TeamEffectsEnhanceUI>(parent, "TeamEffects");
        for (int i = 0; i < 3; ++i) {
            auto* single = On<TeamEffectsSingleUI>(e->get_gameObject(), "Single");
            single->widget = single->get_gameObject()->AddComponent<UIWidget>();
            single->title = On<UILabel>(single->get_gameObject(), "Title");
            single->animatorBridge = Bridge(single->get_gameObject());
            for (int j = 0; j < 3; ++j) {
                auto* line = On<TeamEffectsDescriptionItemUI>(single->get_gameObject(), "Line");
                line->iconSprite = On<UISprite>(line->get_gameObject(), "Icon");
                line->attributeLabel = On<UILabel>(line->get_gameObject(), "Attribute");
                line->valueLabel = On<UILabel>(line->get_gameObject(), "Value");
                single->descriptionItems->Add(line);
            }
            e->teamEffectsSingles->Add(single);
        }
        return e;
    }
    // Wires the whole HUD but doesn't set it up; each test calls Setup with its own sides and then
    // StartAnimation. The team panels hang under the game widget, while the enhancement panels and
    // the tap area sit directly under the root.
    TeamBattleUI* Hud() {
        GameObject* root = Child(nullptr, "TeamBattleUI");
        auto* hud = root->AddComponent<TeamBattleUI>();
        hud->gameWidget = On<UIWidget>(root, "Game");
        hud->myTeamUi = Panel(hud->gameWidget->get_gameObject(), "MyTeam");
        hud->opponentTeamUi = Panel(hud->gameWidget->get_gameObject(), "OpponentTeam");
        GameObject* enhance = Child(root, "Enhance");
        hud->enhanceUi = enhance->AddComponent<EnhanceUI>();
        hud->enhanceUi->title = On<EnhanceTitleUI>(enhance, "Title");
        hud->enhanceUi->title->finishedEventBridge = Bridge(hud->enhanceUi->title->get_gameObject());
        hud->enhanceUi->myTeamTactics = Tactics(enhance);
        hud->enhanceUi->opponentTeamTactics = Tactics(enhance);
        hud->enhanceUi->myTeamTeamEffects = Effects(enhance);
        hud->enhanceUi->opponentTeamTeamEffects = Effects(enhance);
        hud->tapAreaButton = On<UIButton>(root, "TapArea");
        return hud;
    }
    // Describes one side. The characters carry nothing but their side, as the intro needs only
    // their number, and each effect has a single bonus of 5 hit points, so it fills exactly one
    // line.
    TeamSetupInfo* Side(bool isMine, int characters, int effects) {
        auto* info = managed::New<TeamSetupInfo>();
        info->IsMine = isMine;
        info->PlayerName = S(isMine ? "Me" : "Rival");
        for (int i = 0; i < characters; ++i) {
            auto* c = managed::New<CharacterSetupInfo>();
            c->IsMine = isMine;
            info->Characters->Add(c);
        }
        for (int i = 0; i < effects; ++i) info->TeamEffects->Add(Effect(5, 0));
        return info;
    }
    // Steps of 1/100 s.
    void Run(double seconds) { Frames(int(seconds * 100 + 0.5), 0.01); }
};

TEST_F(TeamBattleIntroTest, StepsRunInTurnAndTheFightBeginsAfterThem) {
    // Without effects one step waits behind the running one and the fight starts at 4.0 s. An
    // effect on either side adds one more step and 3.0 s, which makes 7.0. The last row has two
    // effects on one side and still takes 7.0 s, so the time doesn't grow with their number.
    const struct {
        int myEffects, opponentEffects;
        int queued;       // after the first step started
        double fightsAt;  // seconds of the intro
    } cases[] = {{0, 0, 1, 4.0}, {1, 0, 2, 7.0}, {0, 2, 2, 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.myEffects) + "/" + std::to_string(c.opponentEffects));
        TeamBattleUI* hud = Hud();
        hud->Setup(Side(true, 3, c.myEffects), Side(false, 3, c.opponentEffects));
        EXPECT_EQ(U(hud->get_MyTeamUi()->get_PlayerName()), "Me");
        int fights = 0;
        // The first step starts inside this call, which is why the queue already holds one step
        // less than the intro has.
        hud->StartAnimation(managed::NewDelegate<System::Action>([&] { ++fights; }));
        EXPECT_EQ(hud->taskManager->get_QueuedCount(), c.queued);
        // The fight is bracketed: 0.1 s before the expected time it must not have begun and a tap
        // would still be accepted, and 0.1 s after it must have begun exactly once.
        Run(c.fightsAt - 0.1);
        EXPECT_EQ(fights, 0);
        EXPECT_EQ(hud->get_CurrentState(), TeamBattleUI::State::CanSkipAnimation);
        Run(0.2);
        EXPECT_EQ(fights, 1);
        EXPECT_EQ(hud->get_CurrentState(), TeamBattleUI::State::PlayBattle);
        // The tap area is switched off with the start of the fight, so it can't catch touches
        // meant for the battle.
        EXPECT_FALSE(hud->tapAreaButton->get_gameObject()->get_activeSelf());
    }
}

TEST_F(TeamBattleIntroTest, ATapRunsEveryEndActionOnceAndASecondTapDoesNothing) {
    TeamBattleUI* hud = Hud();
    hud->Setup(Side(true, 3, 1), Side(false, 3, 1));
    int fights = 0;
    hud->StartAnimation(managed::NewDelegate<System::Action>([&] { ++fights; }));
    // Half a second in, the first step is still running and the others wait in the queue. The tap
    // therefore has to carry out the end of steps that never started as well.
    Run(0.5);
    // The enhancement panels show during their steps only; the tap hides them at once.
    hud->enhanceUi->myTeamTactics->get_gameObject()->SetActive(true);
    hud->enhanceUi->myTeamTeamEffects->get_gameObject()->SetActive(true);
    hud->OnClickTapArea();
    // The checks follow the tap without a frame between them, so the end actions have to run
    // inside the call and not on the next update.
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(hud->get_CurrentState(), TeamBattleUI::State::PlayBattle);
    EXPECT_FALSE(hud->enhanceUi->myTeamTactics->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->enhanceUi->myTeamTeamEffects->get_gameObject()->get_activeSelf());
    EXPECT_EQ(hud->taskManager->get_QueuedCount(), 0);
    // The second tap comes after the state has left CanSkipAnimation. The 8.0 s that follow are
    // longer than the full 7.0 s intro, so a step left behind by the first tap would show up as a
    // second fight.
    hud->OnClickTapArea();
    Run(8.0);
    EXPECT_EQ(fights, 1);
}

TEST_F(TeamBattleIntroTest, ThePlayersPanelEndsTheAppearStepEarlyAndASlowOneIsCut) {
    // In the first row the player's animator reports at 0.6 s and ends the step there. In the
    // second it never reports, and the step is cut at 1.0 s.
    const struct {
        double reportAt;  // the player's panel's animator reports its end (0: never)
        double stepEnds;
    } cases[] = {{0.6, 0.6}, {0.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportAt);
        TeamBattleUI* hud = Hud();
        hud->Setup(Side(true, 3, 0), Side(false, 3, 0));
        // The callback may be null; the steps run all the same.
        hud->StartAnimation(nullptr);
        // The step is remembered by its pointer, so the test can tell when the task manager has
        // moved on and can still read the old step's state afterwards.
        Vantor::Common::UpdateTask* appear = hud->taskManager->get_CurrentTask();
        if (c.reportAt > 0) {
            Run(c.reportAt);
            hud->myTeamUi->animatorBridge->Finished();
        }
        // For the row that never reports this runs 0.95 s, just short of the cut, where the step
        // must still be the current one. The next 0.1 s goes past 1.0 s.
        Run(c.stepEnds - (c.reportAt > 0 ? c.reportAt : 0) - 0.05);
        if (c.reportAt == 0) {
            EXPECT_EQ(hud->taskManager->get_CurrentTask(), appear);
        }
        Run(0.1);
        EXPECT_NE(hud->taskManager->get_CurrentTask(), appear);
        // Ending early and being cut both count as completed, so nothing that reads the state can
        // tell the two apart.
        EXPECT_EQ(appear->get_CurrentState(), Vantor::Common::UpdateTask::State::Completed);
    }
}

TEST_F(TeamBattleIntroTest, AHiddenSlotDoesNotHoldUpTheFrameAnimation) {
    TeamBattleUI* hud = Hud();
    // Two characters for three slots: index 2 is hidden by Setup, index 1 is the last one shown.
    hud->Setup(Side(true, 2, 0), Side(false, 3, 0));
    EXPECT_FALSE(hud->myTeamUi->get_Characters()->get_Item(2)->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(hud->myTeamUi->get_Characters()->get_Item(1)->get_gameObject()->get_activeSelf());
    // The soul-bomb gauge is invisible through the intro and reaches full alpha only when the
    // panel changes to its battle look.
    EXPECT_FLOAT_EQ(hud->myTeamUi->get_SoulBombs()->get_Alpha(), 0.0f);
    hud->StartAnimation(nullptr);
    hud->OnClickTapArea();
    // Without a callback the state stays StartBattle, but the panels change all the same.
    EXPECT_EQ(hud->get_CurrentState(), TeamBattleUI::State::StartBattle);
    Run(2.0);
    // Two slide-outs and two frame animations.
    EXPECT_EQ(hud->completedCount, 4);
    EXPECT_FLOAT_EQ(hud->myTeamUi->get_SoulBombs()->get_Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(hud->myTeamUi->get_Characters()->get_Item(0)->get_Thumbnail()->hpGauge->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(hud->myTeamUi->bgSprite->get_alpha(), 0.0f);
}

TEST_F(TeamBattleIntroTest, TeamEffectLinesListNonZeroBonusesInOrderWithTheirSignColour) {
    // Hit points 5 and critical -3 give two lines; the bonuses at 0 give none. A negative bonus is
    // still a bonus and keeps its line, and the order is fixed, with hit points before critical.
    auto* items = TeamEffectsSingleUI::GetDescriptionItemsFromModel(Effect(5, -3));
    ASSERT_EQ(items->get_Count(), 2);
    EXPECT_EQ(U(items->get_Item(0)->IconName), "ico_hp");
    EXPECT_EQ(items->get_Item(0)->Value, 5);
    EXPECT_EQ(U(items->get_Item(1)->IconName), "ico_critical");
    EXPECT_EQ(items->get_Item(1)->Value, -3);

    TeamEffectsEnhanceUI* panel = Effects(Child(nullptr, "Enhance"));
    // The side is created without effects so that the one added next is its only effect and lands
    // in slot 0.
    TeamSetupInfo* info = Side(true, 1, 0);
    info->TeamEffects->Add(Effect(5, -3));
    panel->Setup(info);
    TeamEffectsSingleUI* single = panel->teamEffectsSingles->get_Item(0);
    // The slot was built with three lines and the effect has two, so Setup must also shorten the
    // list.
    ASSERT_EQ(single->descriptionItems->get_Count(), 2);
    // The plus sign is written out for gains; the minus comes with the number itself.
    EXPECT_EQ(U(single->descriptionItems->get_Item(0)->valueLabel->get_text()), "+5");
    EXPECT_EQ(U(single->descriptionItems->get_Item(1)->valueLabel->get_text()), "-3");
    // Only the red part is compared, which is enough to tell the two colours apart: full for a
    // loss, none for a gain.
    EXPECT_FLOAT_EQ(single->descriptionItems->get_Item(1)->valueLabel->get_color().r, 1.0f);
    EXPECT_FLOAT_EQ(single->descriptionItems->get_Item(0)->valueLabel->get_color().r, 0.0f);
}

TEST_F(TeamBattleIntroTest, EffectSlotsFollowTheEffectCountAndMirrorBetweenTheSides) {
    // The slot count is the effect count, limited to the three slots the panel has, so four
    // effects still give three. With the same count the two sides differ only in the sign of the
    // horizontal place; the vertical one is equal.
    const struct {
        bool isMine;
        int effects;
        int slots;
        int firstH, firstV;
    } cases[] = {
        {true, 4, 3, -48, 64}, {false, 3, 3, 48, 64}, {true, 2, 2, -16, 40},
        {false, 2, 2, 16, 40}, {true, 1, 1, 0, 0},    {true, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.effects) + (c.isMine ? " mine" : " opponent"));
        TeamEffectsEnhanceUI* panel = Effects(Child(nullptr, "Enhance"));
        panel->Setup(Side(c.isMine, 1, c.effects));
        ASSERT_EQ(panel->get_TeamEffectsCount(), c.slots);
        EXPECT_EQ(panel->get_IsSkipAnimation(), c.slots == 0);
        if (c.slots == 0) {
            int calls = 0;
            // With nothing to show, the callback has to come from inside the call, as no frame
            // runs before the check. A step waiting for both sides would otherwise hang on the
            // empty one.
            panel->PlayAnimation(managed::NewDelegate<System::Action>([&] { ++calls; }));
            EXPECT_EQ(calls, 1) << "a side without slots reports at once";
            continue;
        }
        UIWidget* first = panel->teamEffectsSingles->get_Item(0)->widget.Get();
        // The anchors lie one unit to each side of the slot's centre. For the first row, centre
        // -48 and 64, that gives left -49, right -47, top 65 and bottom 63.
        EXPECT_EQ(first->leftAnchor->absolute, c.firstH - 1);
        EXPECT_EQ(first->rightAnchor->absolute, c.firstH + 1);
        EXPECT_EQ(first->topAnchor->absolute, c.firstV + 1);
        EXPECT_EQ(first->bottomAnchor->absolute, c.firstV - 1);
        // The slots are laid out symmetrically around the middle, so the last one has both signs
        // turned. In the first row its centre is 48 and -64, which gives left 47 and bottom -65. A
        // single slot is first and last at once and sits at 0.
        if (c.slots > 1) {
            UIWidget* last = panel->teamEffectsSingles->get_Item(c.slots - 1)->widget.Get();
            EXPECT_EQ(last->leftAnchor->absolute, -c.firstH - 1);
            EXPECT_EQ(last->bottomAnchor->absolute, -c.firstV - 1);
        }
    }
}

TEST_F(TeamBattleIntroTest, BuffIconsFollowTheItemsContentTypesAndAPointUpHasNone) {
    GameObject* root = Child(nullptr, "BuffItemsUI");
    auto* buffs = root->AddComponent<BuffItemsUI>();
    buffs->widget = root->AddComponent<UIWidget>();
    // One sprite more than there are items, so the fourth shows that a slot without an item is
    // switched off.
    for (int i = 0; i < 4; ++i) buffs->buffItemSprites->Add(On<UISprite>(root, "Buff"));
    TeamSetupInfo* info = Side(true, 1, 0);
    // A known type, a type that deliberately has no icon, and a type the lookup doesn't know. The
    // point-up comes second on purpose: its slot stays empty and the item after it doesn't move
    // up.
    for (const char* type : {"atk_up", "team_battle_point_up", "mystery"}) {
        auto* item = managed::New<Vantor::Menus::QuestStageSelect::Prepare::QuestItemItemModel>();
        item->data = managed::New<Vantor::Model::Orvels::MImmediatelyContentShop>(1, S(""), S(""), S(""), S("coin"), 10,
                                                                                  S(type), S("10"));
        info->BuffItems->Add(item);
    }
    buffs->Setup(info);
    const struct {
        bool enabled;
        const char* sprite;
    } slots[] = {{true, "ico_attack"}, {false, nullptr}, {true, ""}, {false, nullptr}};
    // A null name in the table means that the name isn't checked, as the sprite is off. An empty
    // one means that the sprite is on but must have no name, which is the case of the unknown
    // type.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        UISprite* sprite = buffs->buffItemSprites->get_Item(i);
        EXPECT_EQ(sprite->get_enabled(), slots[i].enabled);
        if (slots[i].sprite != nullptr && *slots[i].sprite != 0) {
            EXPECT_EQ(U(sprite->get_spriteName()), slots[i].sprite);
        } else if (slots[i].sprite != nullptr) {
            EXPECT_TRUE(System::String::IsNullOrEmpty(sprite->get_spriteName())) << "an unknown type has no icon";
        }
    }
    // The lookup is static and can be asked without a panel.
    EXPECT_EQ(U(BuffItemsUI::SpriteNameOf(S("sp_up"))), "ico_skillpoint");
}

}  // namespace
}  // namespace teambattleintrotest
