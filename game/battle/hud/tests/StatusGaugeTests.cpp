// The HUD's gauges and panels: the boss's stacked bars by the split constant (capped at five, one bar per
// update, one bar with an error line when the constant or the maximum cannot split), a gauge made from its
// prefab following its status, the trailing HP bar and heal numbers of a character panel, the buff icons'
// packing, the low-HP border's pulse and the friend's tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace battlestatusgaugetest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::MasterTable;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Games::QuestBattle::UI;

// Sprites and labels hang on child objects of their own, so a test can read the place or active
// state of one without touching the parent or its neighbours.
UISprite* SpriteOn(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->set_parent(parent->get_transform());
    return go->AddComponent<UISprite>();
}

UILabel* LabelOn(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->set_parent(parent->get_transform());
    return go->AddComponent<UILabel>();
}

// The value column is TEXT even for numbers, so a row can hold "lots" or "fast" and the reading
// code has to turn it into a number itself. An empty row list stands for a missing constant.
MasterTable Constants(std::vector<std::vector<std::optional<std::string>>> rows) {
    return MasterTable{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, std::move(rows)};
}

// Gauges and panels are put together by hand, with just the sprites and labels a test touches.
// Time moves through Frame and Frames, 60 to the second, so a duration is checked by counting
// frames.
class StatusGaugeTest : public masterdatatest::MasterGameWorldTest {
  protected:
    CharacterStatus* Status(int hpMax, int hp) {
        // Set directly: a player's maximum is capped at 9999 by its setter, a boss's figures come whole.
        auto* status = managed::New<CharacterStatus>();
        // Plain field writes tell no listener, unlike set_HP, so the figures can be filled in
        // before a gauge hears of them.
        status->hpMax = hpMax;
        status->hp = hp;
        return status;
    }
    // The gauge made here is not hooked to a status: the tests call StatusUpdated or Initialize
    // themselves, which keeps the number of updates exact. The sprite pattern is left as the
    // component sets it.
    BossGaugeUI* Boss() {
        auto* go = managed::New<GameObject>(S("BossGaugeUI"));
        auto* gauge = go->AddComponent<BossGaugeUI>();
        gauge->gaugeForeground = SpriteOn(go, "front");
        gauge->GaugeBackGround = SpriteOn(go, "back");
        return gauge;
    }
};

TEST_F(StatusGaugeTest, BossBarsSplitByTheConstantAndMoveOneBarPerUpdate) {
    WriteMasterDatabase({Constants({{"boss_hp_gauge_split_num", "10000", ""}})});
    BossGaugeUI* gauge = Boss();
    CharacterStatus* status = Status(25000, 25000);
    // No Initialize comes first: the first update builds the bar list. 25000 over a split of 10000
    // is two and a half bars, rounded up to three.
    gauge->StatusUpdated(status);
    ASSERT_EQ(gauge->gaugeList->get_Count(), 3);
    // 25000 / 3 is 8333 in whole numbers, so the bars start at 0, 8333 and 16666. The top one ends
    // at the maximum itself, not at 24999, and is one point wider. Neighbours share a bound, so no
    // hit point falls between two bars.
    const int bounds[3][2] = {{0, 8333}, {8333, 16666}, {16666, 25000}};
    for (int i = 0; i < 3; ++i) {
        BossGauge* bar = gauge->gaugeList->get_Item(i);
        EXPECT_EQ(bar->get_MinHP(), bounds[i][0]);
        EXPECT_EQ(bar->get_HPMax(), bounds[i][1]);
        EXPECT_EQ(U(bar->get_SpriteName()), "gauge_boss" + std::to_string(i + 1));
    }
    // The list runs from the lowest bar up, so a full boss stands at the last index. The
    // background wears the sprite of the bar beneath, the one that shows as the front bar drains.
    EXPECT_EQ(gauge->currentGaugeIndex, 2);
    EXPECT_EQ(U(gauge->gaugeForeground->get_spriteName()), "gauge_boss3");
    EXPECT_EQ(U(gauge->GaugeBackGround->get_spriteName()), "gauge_boss2");
    EXPECT_EQ(gauge->gaugeForeground->get_fillAmount(), 1.0f);

    // 8000 from the top: one bar down, shown empty; the next update reaches the lowest bar.
    status->set_HP(8000);
    // 8000 is already below the middle bar's minimum of 8333, which is why this bar reads 0 while
    // the boss still has hit points.
    gauge->StatusUpdated(status);
    EXPECT_EQ(gauge->currentGaugeIndex, 1);
    EXPECT_EQ(gauge->gaugeForeground->get_fillAmount(), 0.0f);
    gauge->StatusUpdated(status);
    EXPECT_EQ(gauge->currentGaugeIndex, 0);
    // Fill is counted within the bar, here 8000 of 8333 or about 0.96. The lowest bar has nothing
    // beneath it, so the background object is switched off.
    EXPECT_NEAR(gauge->gaugeForeground->get_fillAmount(), 8000.0f / 8333.0f, 1e-5f);
    EXPECT_FALSE(gauge->GaugeBackGround->get_gameObject()->get_activeSelf());

    status->set_HP(0);
    gauge->StatusUpdated(status);
    // The check waits a frame, so a removal put off to the end of the frame counts as well.
    Frame();
    EXPECT_FALSE(managed::IsAlive(gauge));  // a boss gauge ends itself at 0 HP
}

// A gauge made from a prefab that leaves the sprite pattern out holds an empty pattern, not none: its bars still take
// the "gauge_boss{0}" sprites (an empty name drew no bar at all over the boss cut-in).
TEST_F(StatusGaugeTest, AnEmptySpritePatternNamesTheDefaultBars) {
    WriteMasterDatabase({Constants({{"boss_hp_gauge_split_num", "10000", ""}})});
    BossGaugeUI* gauge = Boss();
    gauge->spriteNameBossGauge = System::String::Empty();
    // 15000 over 10000 rounds up to two bars. Sprite numbers start at 1 and list indices at 0, so
    // the top bar, index 1, is "gauge_boss2".
    gauge->StatusUpdated(Status(15000, 15000));
    ASSERT_EQ(gauge->gaugeList->get_Count(), 2);
    EXPECT_EQ(U(gauge->gaugeList->get_Item(0)->get_SpriteName()), "gauge_boss1");
    EXPECT_EQ(U(gauge->gaugeForeground->get_spriteName()), "gauge_boss2");
    EXPECT_EQ(U(gauge->GaugeBackGround->get_spriteName()), "gauge_boss1");
    EXPECT_EQ(gauge->gaugeForeground->get_fillAmount(), 1.0f);
}

TEST_F(StatusGaugeTest, BossBarsAreCappedAtFive) {
    WriteMasterDatabase({Constants({{"boss_hp_gauge_split_num", "1000", ""}})});
    BossGaugeUI* gauge = Boss();
    // 25000 / 1000 asks for 25 bars. The cap leaves five and the split is worked out again as
    // 25000 / 5 = 5000, so the bars still cover the whole maximum and the top one starts at 4 x
    // 5000 = 20000.
    gauge->StatusUpdated(Status(25000, 25000));
    ASSERT_EQ(gauge->gaugeList->get_Count(), 5);
    EXPECT_EQ(gauge->splitHPNum, 5000);
    EXPECT_EQ(gauge->gaugeList->get_Item(4)->get_MinHP(), 20000);
}

TEST_F(StatusGaugeTest, UnsplittableBossGetsOneBarAndOneErrorLine) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::optional<std::string>>> rows;
        int hpMax;
    };
    // The first four cases spoil the constant. The last has a good constant and a maximum of 0, so
    // its single bar runs from 0 to 0.
    const Case cases[] = {
        {"no constant", {}, 3000},
        {"zero", {{"boss_hp_gauge_split_num", "0", ""}}, 3000},
        {"negative", {{"boss_hp_gauge_split_num", "-5", ""}}, 3000},
        {"not a number", {{"boss_hp_gauge_split_num", "lots", ""}}, 3000},
        {"maximum 0", {{"boss_hp_gauge_split_num", "1000", ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMasterDatabase({Constants(c.rows)});
        // Each case writes a new table, and records cached by the case before could otherwise
        // answer in its place.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        // Emptied before the gauge is made, so the count below holds this case's lines alone.
        TakeEngineLog();
        BossGaugeUI* gauge = Boss();
        gauge->Initialize(Status(c.hpMax, c.hpMax));
        ASSERT_EQ(gauge->gaugeList->get_Count(), 1);
        EXPECT_EQ(gauge->gaugeList->get_Item(0)->get_HPMax(), c.hpMax);
        EXPECT_EQ(gauge->gaugeList->get_Item(0)->get_MinHP(), 0);
        int errors = 0;
        // The comparison adds 0 or 1 per line. Exactly one is wanted: neither silence nor a
        // repeat.
        for (const std::string& line : TakeEngineLog()) errors += line.find("boss gauge: one bar") != std::string::npos;
        EXPECT_EQ(errors, 1);
    }
}

TEST_F(StatusGaugeTest, GaugeFromItsPrefabFollowsItsStatus) {
    GameObject* prefab = managed::New<GameObject>(S("FriendGaugeUI"));
    // The template stays inactive so that it does not run as a gauge of its own; the copy must
    // still come out visible.
    prefab->SetActive(false);
    auto* gauge = prefab->AddComponent<EnemyGaugeUI>();
    gauge->gaugeForeground = SpriteOn(prefab, "front");
    gauge->levelLabel = LabelOn(prefab, "x");
    // The gauge is asked for below without "Default/Prefabs/", so the test also covers how the
    // short name is turned into the full path.
    ServeResource("Default/Prefabs/QuestBattle/UI/FriendGaugeUI", prefab);
    auto* parent = managed::New<GameObject>(S("gauges"));
    auto* target = managed::New<GameObject>(S("friend"));
    CharacterStatus* status = Status(1000, 750);
    status->set_Level(42);
    GaugeUI* made = GaugeUI::CreateGaugeUI(S("QuestBattle/UI/FriendGaugeUI"), parent->get_transform(),
                                           target->get_transform(), status);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, gauge);
    EXPECT_EQ(made->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(made->Target.Get(), target->get_transform());
    EXPECT_EQ(U(made->levelLabel->get_text()), "Lv.42");
    EXPECT_EQ(made->get_HP(), 750);
    EXPECT_EQ(made->gaugeForeground->get_fillAmount(), 0.75f);
    EXPECT_TRUE(made->get_IsVisible());
    // StatusUpdated is not called here: the fill can follow only because CreateGaugeUI hooked the
    // copy to the status. -3 becomes 0.
    status->set_HP(-3);  // the status clamps; the gauge hears
    EXPECT_EQ(made->gaugeForeground->get_fillAmount(), 0.0f);
    made->set_IsVisible(false);
    // Hiding is told by position: the gauge is moved to local y 1000.
    EXPECT_EQ(made->get_transform()->get_localPosition().y, 1000.0f);
}

TEST_F(StatusGaugeTest, APanelWhoseTrailSpeedDoesNotReadStandsItsTrailStill) {
    WriteMasterDatabase({Constants({{"quest.ui.hp_background_reduction_speed", "fast", ""}})});
    // Both logs are emptied after the database is written, so lines from the set-up are not taken
    // for the panel's.
    TakeLoggerLines();
    TakeEngineLog();
    GameObject* go = managed::New<GameObject>(S("Panel"));
    go->SetActive(false);
    auto* panel = go->AddComponent<StatusUI>();
    go->SetActive(true);  // Awake reads the constant
    // An unreadable speed counts as 0, so the trail loses nothing per second and the panel works
    // on with a single warning.
    EXPECT_EQ(panel->hpBackGroundReductionSpeed, 0.0f);
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("quest.ui.hp_background_reduction_speed: \"fast\"; the hit point trail stands still"),
              std::string::npos)
        << warnings[0];
    for (const std::string& line : TakeEngineLog())
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;  // nothing raised out of Awake
}

TEST_F(StatusGaugeTest, PanelTrailsLossesAndShowsHealsForTwoSeconds) {
    WriteMasterDatabase({Constants({{"quest.ui.hp_background_reduction_speed", "0.5", ""}})});
    GameObject* go = managed::New<GameObject>(S("Panel"));
    // The object stays inactive until its sprites and labels are set, so Awake finds them in
    // place.
    go->SetActive(false);
    auto* panel = go->AddComponent<StatusUI>();
    panel->hp_bar = SpriteOn(go, "bar");
    panel->hp_bar_background = SpriteOn(go, "trail");
    panel->hp_points = LabelOn(go, "points");
    panel->healPoints = LabelOn(go, "heal");
    panel->characterElementTypeSprite = SpriteOn(go, "element");
    go->SetActive(true);
    EXPECT_EQ(panel->hpBackGroundReductionSpeed, 0.5f);
    CharacterStatus* status = Status(1000, 1000);
    status->set_CharacterElementType(Vantor::Common::CharacterElementType::Atk);
    panel->characterStatus = status;
    panel->UpdateHPBar();
    panel->UpdateHPPoints();
    panel->UpdateCharacterElement();
    EXPECT_EQ(U(panel->hp_points->get_text()), "1000 / 1000");
    EXPECT_EQ(U(panel->characterElementTypeSprite->get_spriteName()), "ch_element_3_m");

    status->set_HP(500);
    // The front bar jumps to 500 / 1000 at once, while the trail moves with the frames and still
    // reads 1.0.
    panel->UpdateHPBar();
    EXPECT_EQ(panel->hp_bar->get_fillAmount(), 0.5f);
    EXPECT_EQ(panel->hp_bar_background->get_fillAmount(), 1.0f);
    Frames(30);  // half a second at 0.5 per second
    // Half a second at 0.5 takes 0.25 off 1.0. One frame is worth about 0.008, so the tolerance
    // allows for two frames more or less.
    EXPECT_NEAR(panel->hp_bar_background->get_fillAmount(), 0.75f, 0.02f);
    status->set_HP(900);  // a heal lifts the trailing bar with the bar
    panel->UpdateHPBar();
    Frame();
    // 0.9 lies above the trail's 0.75, so the trail is raised to it. Having met the bar it falls
    // no further, hence the exact comparison after a frame.
    EXPECT_EQ(panel->hp_bar_background->get_fillAmount(), 0.9f);

    panel->DisplayHealPoints(120, false);
    EXPECT_EQ(U(panel->healPoints->get_text()), "+120");
    EXPECT_TRUE(panel->healPoints->get_gameObject()->get_activeSelf());
    // The limit is tested from both sides: still shown after 120 frames, gone by 123.
    Frames(120);  // 2.0 s
    EXPECT_TRUE(panel->healPoints->get_gameObject()->get_activeSelf());
    Frames(3);
    EXPECT_FALSE(panel->healPoints->get_gameObject()->get_activeSelf());
}

TEST_F(StatusGaugeTest, BuffIconsPackFromTheLeftThenFriendThenExperience) {
    GameObject* go = managed::New<GameObject>(S("Buffs"));
    auto* buffs = go->AddComponent<BuffItemsUI>();
    buffs->buffIconExpSprite = SpriteOn(go, "exp");
    buffs->buffIconHpSprite = SpriteOn(go, "hp");
    buffs->buffIconCriticalSprite = SpriteOn(go, "crt");
    buffs->buffIconAttackSprite = SpriteOn(go, "atk");
    buffs->buffIconDefenceSprite = SpriteOn(go, "def");
    buffs->buffIconFrindSprite = SpriteOn(go, "friend");
    auto* items = managed::New<System::Collections::Generic::List<int32_t>>();
    for (int id : {2, 9, 1}) items->Add(id);
    // The first flag is the friend's icon, the second the experience icon. Id 9 shows no icon and
    // leaves no gap: the other two ids fill x 0 and 28, and the friend follows at 2 x 28 = 56.
    buffs->SetBuffItemsIcon(true, false, items);
    auto x = [](UISprite* s) { return s->get_transform()->get_localPosition().x; };
    EXPECT_EQ(x(buffs->buffIconAttackSprite.Get()), 0.0f);
    EXPECT_EQ(x(buffs->buffIconHpSprite.Get()), 28.0f);
    EXPECT_EQ(x(buffs->buffIconFrindSprite.Get()), 56.0f);
    EXPECT_EQ(buffs->buffIconFrindSprite->get_alpha(), 1.0f);
    for (UISprite* off :
         {buffs->buffIconExpSprite.Get(), buffs->buffIconCriticalSprite.Get(), buffs->buffIconDefenceSprite.Get()})
        EXPECT_EQ(off->get_alpha(), 0.0f);
    // A null list counts as no buffs. Experience moves up to the first place, and the attack icon
    // left from the call before is cleared.
    buffs->SetBuffItemsIcon(false, true, nullptr);
    EXPECT_EQ(x(buffs->buffIconExpSprite.Get()), 0.0f);
    EXPECT_EQ(buffs->buffIconAttackSprite->get_alpha(), 0.0f);
}

TEST_F(StatusGaugeTest, LowHpBorderPulsesWhileShownAndTheFriendTagStartsHidden) {
    GameObject* go = managed::New<GameObject>(S("Warning"));
    go->SetActive(false);
    auto* warning = go->AddComponent<LowHPWarningEffect>();
    warning->lowHPWarningTopSprite = SpriteOn(go, "top");
    warning->lowHPWarningBottomSprite = SpriteOn(go, "bottom");
    go->SetActive(true);
    Frame();
    EXPECT_FALSE(warning->lowHPWarningTopSprite->get_gameObject()->get_activeSelf());
    warning->Show();
    ASSERT_TRUE(warning->topTweenColor);
    // Kept to tell a pulse that goes on from one made anew. PingPong towards alpha 0 fades the
    // border out and back for as long as it is shown.
    TweenColor* first = warning->topTweenColor.Get();
    EXPECT_EQ(first->style, UITweenerStyle::PingPong);
    EXPECT_EQ(first->to.a, 0.0f);
    warning->Show();
    EXPECT_EQ(warning->topTweenColor.Get(), first);  // one pulse per showing
    warning->Hide();
    // Hide ends the pulse for good, so the next Show has to make another; the old one is checked a
    // frame later, when a delayed removal has run.
    Frame();
    EXPECT_FALSE(managed::IsAlive(first));
    EXPECT_FALSE(warning->lowHPWarningBottomSprite->get_gameObject()->get_activeSelf());
    warning->Show();
    EXPECT_NE(warning->topTweenColor.Get(), first);

    GameObject* tagObject = managed::New<GameObject>(S("Tag"));
    auto* tag = tagObject->AddComponent<FriendName>();
    tag->nameLabel = LabelOn(tagObject, "name");
    auto* friendObject = managed::New<GameObject>(S("friend"));
    // Init writes the name but leaves the label's object off until the tag is made visible.
    tag->Init(friendObject->get_transform(), S("Sora"), 2.5f);
    EXPECT_EQ(U(tag->nameLabel->get_text()), "Sora");
    EXPECT_FALSE(tag->get_IsVisible());
    EXPECT_FALSE(tag->nameLabel->get_gameObject()->get_activeSelf());
    tag->set_IsVisible(true);
    EXPECT_TRUE(tag->nameLabel->get_gameObject()->get_activeSelf());
}

}  // namespace
}  // namespace battlestatusgaugetest
