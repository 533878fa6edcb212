// The team battle's HUD widgets on the stepped clock: name labels taken from the pool (alignment and mirrored
// offset by side, an empty name never shown, a full pool warning), the soul-bomb gauge's slot names, the HP
// gauge's rate, the sparkle's delay and stop, and a thumbnail's frame animation (a hidden slot reports at
// once, a shown one after the frame fade and the gauge fill).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/common/CharacterThumbnail.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace teambattlehudtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Games::TeamBattleCore::UI;

// With a null parent the object stays a root of its own; otherwise it is hung under the parent's
// transform.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent) go->get_transform()->set_parent(parent->get_transform());
    return go;
}

class TeamBattleHudTest : public gametest::GameWorldTest {
  protected:
    // Builds a pool with the given number of labels. Each one starts with old text and full alpha,
    // so the empty name and zero alpha seen later have to come from the pool's own clearing and
    // can't be the defaults of a new label.
    PlayerNameContainUI* Pool(int labels) {
        GameObject* root = Child(nullptr, "PlayerNameContainUI");
        auto* pool = root->AddComponent<PlayerNameContainUI>();
        for (int i = 0; i < labels; ++i) {
            GameObject* go = Child(root, "PlayerName");
            auto* item = go->AddComponent<PlayerNameUI>();
            item->label = go->AddComponent<UILabel>();
            item->label->set_text(S("left over"));
            item->label->set_alpha(1.0f);
            pool->playerNames->Add(item);
        }
        // Awake is called by hand, and only after the list is filled, so that it meets every
        // label.
        pool->Awake();
        return pool;
    }
    // Wires a complete thumbnail slot by hand. The gauge starts at 0 so that a test can watch it
    // fill, and the sparkle sits on an object of its own below the effect component, which lets
    // the effect switch it off without switching itself off.
    CharacterThumbnailUI* Thumbnail(bool active) {
        GameObject* root = Child(nullptr, "CharacterThumbnailUI");
        auto* thumb = root->AddComponent<CharacterThumbnailUI>();
        thumb->widget = root->AddComponent<UIWidget>();
        thumb->battleFrame = Child(root, "Frame")->AddComponent<UISprite>();
        GameObject* gauge = Child(root, "Gauge");
        thumb->hpGauge = gauge->AddComponent<UIProgressBar>();
        thumb->hpGauge->set_value(0.0f);
        thumb->thumbnailHolder = Child(root, "Holder")->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
        GameObject* effect = Child(root, "Effect");
        thumb->thumbnailEffect = effect->AddComponent<CharacterThumbnailEffectUI>();
        thumb->thumbnailEffect->effectGameObject = Child(effect, "Sparkle");
        // The active flag is set last, once every part is in place, so a hidden slot differs from
        // a shown one in this flag alone.
        root->SetActive(active);
        return thumb;
    }
};

TEST_F(TeamBattleHudTest, NameLabelsAlignAndMirrorBySideAndStayInvisibleUntilTheFight) {
    PlayerNameContainUI* pool = Pool(2);
    GameObject* mine = Child(nullptr, "Mine");
    GameObject* theirs = Child(nullptr, "Theirs");
    // The pool's offset and the one given to SetupItem add up: y becomes 0.5 + 0.5 = 1.0 on both
    // sides. The call's x is 0, so the expected x is the pool's 0.5 for the player and its mirror,
    // -0.5, for the opponent.
    pool->offset = Vector3{0.5f, 0.5f, 0.0f};
    const struct {
        GameObject* character;
        bool isMine;
        UIWidgetPivot pivot;
        float offsetX;
        int32_t depth;
    } cases[] = {
        {mine, true, UIWidgetPivot::Right, 0.5f, 4012},
        {theirs, false, UIWidgetPivot::Left, -0.5f, 4011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isMine ? "mine" : "opponent");
        // Both rows use the same pool, so the second call also has to find a label other than the
        // one the first call took.
        PlayerNameUI* item = pool->SetupItem(c.character->get_transform(), c.isMine, S("Rival"), Vector3{0, 0.5f, 0});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label->get_pivot(), c.pivot);
        EXPECT_FLOAT_EQ(item->offset3d.x, c.offsetX);
        EXPECT_FLOAT_EQ(item->offset3d.y, 1.0f);
        EXPECT_EQ(item->get_Depth(), c.depth);
        EXPECT_EQ(U(item->get_PlayerName()), "Rival");
        // Taken, but not visible before the fight.
        EXPECT_FLOAT_EQ(item->get_TextAlpha(), PlayerNameContainUI::BoundAlpha);
        EXPECT_EQ(item->target3d.Get(), c.character->get_transform());
    }
    // Both labels are in use although they are still almost invisible, so being taken can't depend
    // on a label being readable.
    EXPECT_EQ(pool->FindNotUseItem(), nullptr);
    // A full pool answers with null instead of reusing a label, so callers have to check the
    // result. Exactly one warning is expected for this line and the lookup above together.
    EXPECT_EQ(pool->SetupItem(mine->get_transform(), true, S("Third"), Vector3{}), nullptr);
    const auto warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no free label"), std::string::npos) << warnings[0];

    pool->StartBattle();
    Frames(30);
    for (PlayerNameUI* item : *pool->playerNames) EXPECT_FLOAT_EQ(item->get_TextAlpha(), 1.0f);
    // Ending the battle is what gives labels back: nothing here releases them one by one, the
    // fade-out does it.
    pool->EndBattle();
    Frames(30);
    // Faded out, the labels are free again.
    EXPECT_NE(pool->FindNotUseItem(), nullptr);
}

TEST_F(TeamBattleHudTest, AnEmptyNameIsNeverShown) {
    PlayerNameContainUI* pool = Pool(2);
    // The old text and alpha that Pool wrote are gone before any name has been set.
    EXPECT_EQ(U(pool->playerNames->get_Item(0)->get_PlayerName()), "");
    EXPECT_FLOAT_EQ(pool->playerNames->get_Item(0)->get_TextAlpha(), 0.0f);
    // SetupItem takes the first free label, index 0, and leaves index 1 without a name.
    // StartBattle then fades in the first one only; without that distinction an unused label would
    // be brought to full alpha too.
    pool->SetupItem(Child(nullptr, "Mine")->get_transform(), true, S("Me"), Vector3{});
    pool->StartBattle();
    Frames(30);
    EXPECT_FLOAT_EQ(pool->playerNames->get_Item(0)->get_TextAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(pool->playerNames->get_Item(1)->get_TextAlpha(), 0.0f);
}

TEST_F(TeamBattleHudTest, SoulBombSlotsTurnOnByCountAndRepeatingChangesNothing) {
    GameObject* root = Child(nullptr, "SoulBombsUI");
    auto* gauge = root->AddComponent<SoulBombsUI>();
    gauge->widget = root->AddComponent<UIWidget>();
    for (int i = 0; i < 4; ++i) gauge->sprites->Add(Child(root, "Bomb")->AddComponent<UISprite>());
    gauge->Setup();
    // Reads the sprite names afresh on each call, so the same expression can be compared before
    // and after an update.
    auto names = [&] {
        std::vector<std::string> out;
        for (UISprite* s : *gauge->sprites) out.push_back(U(s->get_spriteName()));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"skill_empty", "skill_empty", "skill_empty", "skill_empty"}));
    // Two bombs of four light the slots from the front. The name's number is the slot's position
    // counted from 1, so slots 0 and 1 become skill_on1 and skill_on2, and the other two keep the
    // empty name.
    gauge->UpdateSoulBombCount(2, 4);
    const std::vector<std::string> two{"skill_on1", "skill_on2", "skill_empty", "skill_empty"};
    EXPECT_EQ(names(), two);
    gauge->UpdateSoulBombCount(2, 4);
    EXPECT_EQ(names(), two);
    // The index counts from 0: with two bombs, index 1 is the last lit slot and index 2 the first
    // empty one. Indexes below 0 or past the last slot answer false rather than reading outside
    // the list.
    EXPECT_TRUE(gauge->IsEnableSoulBomb(1));
    EXPECT_FALSE(gauge->IsEnableSoulBomb(2));
    EXPECT_FALSE(gauge->IsEnableSoulBomb(4)) << "outside the gauge";
    EXPECT_FALSE(gauge->IsEnableSoulBomb(-1));
    // The count can also go down, and slots that were lit must then return to the empty name.
    gauge->UpdateSoulBombCount(0, 4);
    EXPECT_EQ(names()[0], "skill_empty");
}

TEST_F(TeamBattleHudTest, HpGaugeShowsTheRateAndZeroForAZeroMaximum) {
    CharacterThumbnailUI* thumb = Thumbnail(true);
    const struct {
        int32_t hp, hpMax;
        // The last two rows have a maximum of 0, where a plain division would give NaN for 0/0 and
        // infinity for 7/0; the gauge must show 0 instead. All rows share one thumbnail, and the
        // row before them leaves the gauge at 1.0, so the 0 has to be written and can't be a
        // leftover.
        float value;
    } cases[] = {{50, 100, 0.5f}, {100, 100, 1.0f}, {0, 0, 0.0f}, {7, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.hpMax));
        thumb->UpdateHp(c.hp, c.hpMax);
        EXPECT_FLOAT_EQ(thumb->hpGauge->get_value(), c.value);
    }
}

TEST_F(TeamBattleHudTest, SparkleStartsAfterItsDelayAndStopsAfterItsPlayTime) {
    CharacterThumbnailUI* thumb = Thumbnail(true);
    CharacterThumbnailEffectUI* effect = thumb->thumbnailEffect.Get();
    // Setup has to switch the sparkle off, since the object was created without touching its
    // active flag.
    effect->Setup();
    EXPECT_FALSE(effect->effectGameObject->get_activeSelf());
    thumb->PlayStatusUpEffect(0.4f);
    // The delay is 0.4 s. After 35 steps, 0.35 s, it still waits; after 45, 0.45 s, it plays;
    // after 100, 1.0 s, it has stopped. The checks keep a distance from the switch itself so that
    // rounding in the summed steps can't decide the outcome.
    Frames(35, 0.01);
    EXPECT_EQ(effect->state, CharacterThumbnailEffectUI::State::Delay);
    Frames(10, 0.01);
    EXPECT_EQ(effect->state, CharacterThumbnailEffectUI::State::Play);
    EXPECT_TRUE(effect->effectGameObject->get_activeSelf());
    Frames(55, 0.01);
    EXPECT_EQ(effect->state, CharacterThumbnailEffectUI::State::Stop);
    EXPECT_FALSE(effect->effectGameObject->get_activeSelf());
}

TEST_F(TeamBattleHudTest, FrameAnimationReportsOnceAfterFadeAndFillAndAtOnceForAHiddenSlot) {
    int hiddenCalls = 0;
    // No frame runs between this call and the check, so the hidden slot has to report from inside
    // the call itself. A team that waits for all its slots relies on this.
    Thumbnail(false)->StartAppearFrameAnimation(managed::NewDelegate<System::Action>([&] { ++hiddenCalls; }), 0.2f,
                                                0.4f);
    EXPECT_EQ(hiddenCalls, 1);

    CharacterThumbnailUI* thumb = Thumbnail(true);
    // The fade is measured from a frame that is fully transparent at the start.
    thumb->battleFrame->set_alpha(0.0f);
    int calls = 0;
    thumb->StartAppearFrameAnimation(managed::NewDelegate<System::Action>([&] { ++calls; }), 0.2f, 0.4f);
    // 0.1 s is half of the 0.2 s fade. The wide bounds only ask for a value on the way and don't
    // fix the curve.
    Frames(10, 0.01);
    EXPECT_GT(thumb->battleFrame->get_alpha(), 0.2f);
    EXPECT_LT(thumb->battleFrame->get_alpha(), 0.8f);
    // At 0.25 s the fade is over but the gauge, given 0.4 s, is not full yet, so the callback must
    // still be waiting.
    Frames(15, 0.01);
    EXPECT_FLOAT_EQ(thumb->battleFrame->get_alpha(), 1.0f);
    EXPECT_LT(thumb->hpGauge->get_value(), 0.9f);
    EXPECT_EQ(calls, 0);
    // 0.65 s in all is just past the 0.2 s fade plus the 0.4 s fill. The further 0.2 s below shows
    // that the finished animation doesn't report again.
    Frames(40, 0.01);
    EXPECT_FLOAT_EQ(thumb->hpGauge->get_value(), 1.0f);
    EXPECT_EQ(calls, 1);
    Frames(20, 0.01);
    EXPECT_EQ(calls, 1);
}

TEST_F(TeamBattleHudTest, AStrongHitShakesTheThumbnailFartherThanANormalOne) {
    // Returns the largest distance on x or y that the view moved from its start during one shake.
    // Each call builds a thumbnail of its own, so the strong and the normal hit can't add up.
    auto shake = [&](bool strong) {
        CharacterThumbnailUI* thumb = Thumbnail(true);
        GameObject* view = Child(thumb->get_gameObject(), "View");
        thumb->thumbnailHolder->set_Thumbnail(view->AddComponent<Vantor::Common::CharacterThumbnailView>());
        const Vector3 start = view->get_transform()->get_position();
        thumb->OnCollidedAttackCharacter(nullptr, strong);
        float most = 0.0f;
        // The position is sampled once per step for 0.3 s, so the true peak may fall between two
        // samples. That is why the checks below use ranges and not exact distances.
        for (int i = 0; i < 30; ++i) {
            Frame(0.01);
            const Vector3 p = view->get_transform()->get_position();
            most = std::max({most, std::fabs(p.x - start.x), std::fabs(p.y - start.y)});
        }
        EXPECT_FLOAT_EQ(view->get_transform()->get_position().x, start.x) << "back where it started";
        return most;
    };
    const float strong = shake(true);
    const float normal = shake(false);
    // The small addition allows for float rounding in the position. A strong hit must go beyond
    // 0.02, which is the most a normal one may reach, so the two ranges don't overlap.
    EXPECT_LE(strong, 0.05f + 1e-6f);
    EXPECT_GT(strong, 0.02f);
    EXPECT_LE(normal, 0.02f + 1e-6f);
    EXPECT_GT(normal, 0.0f);
}

}  // namespace
}  // namespace teambattlehudtest
