// The battle's effect manager over a scene built in code: bursts move their emitter and obey the quality
// gates, line effects come from their templates, paths of hits, statuses and icons by table, the heal
// effect's prefab and lifetime, the damage-label pool, the ambient switch, the preload lists with their
// repeats, and the preload coroutine's frame yields; the drop prefab paths and the pooled lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/DropPrefabPaths.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/User.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "platform/managed/Array.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace battleeffectmanagertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::ParticleSystem;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using Vantor::Games::QuestBattle::EffectLifeTime;
using Vantor::Games::QuestBattle::Animations::MotionSetting;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Battle::AttackEffectType;
using Vantor::Games::QuestBattle::Battle::PresentBoxHelper;
using Vantor::Games::QuestBattle::Battle::SoulpieceColor;
using Vantor::Games::QuestBattle::Battle::SoulpieceHelper;
using Vantor::Games::QuestBattle::Battle::StateEffectType;
using Vantor::Managers::AmbientEffectType;
using Vantor::Managers::EffectManager;
using Vantor::Managers::ParticleEffectType;
using Vantor::Model::Orvels::MItemSoulPieceCategory;

// Managed strings are copied into std::string so that whole lists compare by content, not by
// pointer, and print readably when a check fails.
std::vector<std::string> Texts(EffectManager::StringList* list) {
    std::vector<std::string> out;
    for (System::String* s : *list) out.push_back(U(s));
    return out;
}

// The preload lists hold the same path several times on purpose of the check: the number of
// repeats is what the tests look at, so this counts equal entries instead of testing for presence.
int Count(const std::vector<std::string>& list, const std::string& path) {
    return int(std::count(list.begin(), list.end(), path));
}

// rfind with position 0 can match only at the very start, so this is a starts-with test. It looks
// at direct children only. Asking for "line0(Clone)" leaves out the template "line0", which sits
// under the same parent.
int ChildrenNamed(MorvaEngine::Transform* parent, const std::string& prefix) {
    int n = 0;
    for (int32_t i = 0; i < parent->get_childCount(); ++i) {
        if (U(parent->GetChild(i)->get_gameObject()->get_name()).rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

// The manager as the scene prefab carries it: one emitter per particle and dust type, ambient systems,
// six line templates, two sub templates and nine status prefabs.
class EffectManagerTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Both switches are global and read by the manager at each effect, so they are remembered
        // here and set to known values: effects on, sub effects off. Tests in this fixture may
        // change them freely.
        quality_ = GameConstant::IsQualityEffect;
        subFx_ = GameConstant::IsUseSubFx;
        GameConstant::IsQualityEffect = true;
        GameConstant::IsUseSubFx = false;
        auto* go = managed::New<GameObject>(S("EffectManager"));
        // The object is inactive while its fields are filled, because a component added to an
        // active object wakes at once and Awake would then find no emitters or templates to
        // silence.
        go->SetActive(false);
        manager_ = go->AddComponent<EffectManager>();
        manager_->Particles = Systems(go, "burst", 12);
        manager_->WalkDustFxPrfbs = Systems(go, "dust", 4);
        manager_->Ambients = Systems(go, "ambient", 3);
        // The weather systems start hidden, so one that is active later was shown by the manager's
        // switch.
        for (ParticleSystem* ps : *manager_->Ambients) ps->get_gameObject()->SetActive(false);
        manager_->lineFxPrfbs = Templates(go, "line", 6);
        manager_->subFxPrfbs = Templates(go, "sub", 2);
        manager_->fxStaPrfbs = Templates(go, "sta", 9);
        go->SetActive(true);  // Awake
    }
    // TearDown also runs after a failed ASSERT, so the two switches come back in any case. Other
    // global switches are not covered: a test that changes one has to restore it itself.
    void TearDown() override {
        GameConstant::IsQualityEffect = quality_;
        GameConstant::IsUseSubFx = subFx_;
        GameWorldTest::TearDown();
    }
    static managed::Array<ParticleSystem*>* Systems(GameObject* parent, const char* name, int32_t n) {
        auto* systems = managed::Array<ParticleSystem*>::New(n);
        for (int32_t i = 0; i < n; ++i) {
            auto* go = managed::New<GameObject>(S((std::string(name) + std::to_string(i)).c_str()));
            go->get_transform()->set_parent(parent->get_transform());
            (*systems)[i] = go->AddComponent<ParticleSystem>();
        }
        return systems;
    }
    // The number in a name is the slot in the array, so a clone's name tells which template it
    // came from: "line4(Clone)" was made from lineFxPrfbs[4].
    static managed::Array<GameObject*>* Templates(GameObject* parent, const char* name, int32_t n) {
        auto* templates = managed::Array<GameObject*>::New(n);
        for (int32_t i = 0; i < n; ++i) {
            auto* go = managed::New<GameObject>(S((std::string(name) + std::to_string(i)).c_str()));
            go->get_transform()->set_parent(parent->get_transform());
            (*templates)[i] = go;
        }
        return templates;
    }
    // The enum value is used directly as the slot in Particles, so the order of the array has to
    // follow the order of the enum.
    ParticleSystem* Burst(ParticleEffectType type) { return (*manager_->Particles)[int32_t(type)]; }

    EffectManager* manager_ = nullptr;
    bool quality_ = true;
    bool subFx_ = false;
};

// The emitters must not emit by themselves and the line templates must not be seen; they work only
// as sources for bursts and clones. The label list already exists but is empty until the resource
// preload fills it.
TEST_F(EffectManagerTest, AwakePublishesTheManagerAndSilencesItsTemplates) {
    EXPECT_EQ(EffectManager::get_Instance(), manager_);
    for (ParticleSystem* ps : *manager_->Particles) EXPECT_FALSE(ps->get_enableEmission());
    for (ParticleSystem* ps : *manager_->WalkDustFxPrfbs) EXPECT_FALSE(ps->get_enableEmission());
    for (GameObject* line : *manager_->lineFxPrfbs) EXPECT_FALSE(line->get_activeSelf());
    EXPECT_EQ(manager_->damageUIs->get_Count(), 0);
}

TEST_F(EffectManagerTest, TheHudSparkleDrawsOnTheGameManagersUiLayerOnlyInAQuest) {
    manager_->Start();  // no game manager: left on its layer
    EXPECT_EQ(Burst(ParticleEffectType::KiraShineForUI)->get_gameObject()->get_layer(), 0);
    // The layer table is shared by the whole process and may have been filled by an earlier test,
    // so it is registered only if the name is still unknown, which NameToLayer reports as a
    // negative number.
    if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
    auto* game = managed::New<GameObject>(S("GameManager"))->AddComponent<Vantor::Managers::GameManager>();
    Vantor::Games::QuestBattle::Characters::CharaBase::SetMapLayers({});  // the layers other suites' characters see
    ASSERT_EQ(game->get_LayerUI(), 5);
    // Start is called by hand a second time, now with a game manager in the scene. Only the
    // sparkle for the UI may change its layer; the ordinary one beside it has to stay on layer 0.
    manager_->Start();
    EXPECT_EQ(Burst(ParticleEffectType::KiraShineForUI)->get_gameObject()->get_layer(), 5);
    EXPECT_EQ(Burst(ParticleEffectType::KiraShine)->get_gameObject()->get_layer(), 0);
}

TEST_F(EffectManagerTest, BurstsMoveTheirEmitterAndObeyTheQualityGates) {
    const Vector3 at{1, 2, 3};
    manager_->EmitHitFlash(at);
    // No frame runs in this test, so particles do not age and the counts add up over the calls.
    // One hit flash is one flash particle and six sparks.
    EXPECT_EQ(Burst(ParticleEffectType::HitFlash)->get_particleCount(), 1);
    EXPECT_EQ(Burst(ParticleEffectType::Spark)->get_particleCount(), 6);
    EXPECT_EQ(Burst(ParticleEffectType::Spark)->get_transform()->get_position().z, 3.0f);

    // Sub effects are off by default; the walking dust needs its own flag.
    manager_->EmitSpread(at);
    manager_->EmitWalkingSmork(at);
    EXPECT_EQ(Burst(ParticleEffectType::Spread)->get_particleCount(), 0);
    EXPECT_EQ((*manager_->WalkDustFxPrfbs)[1]->get_particleCount(), 0);
    manager_->EmitSimpleSmork(at, 4);  // the current dust (BrownSmork), raised by 0.05
    EXPECT_EQ((*manager_->WalkDustFxPrfbs)[1]->get_particleCount(), 4);
    EXPECT_FLOAT_EQ((*manager_->WalkDustFxPrfbs)[1]->get_transform()->get_position().y, 2.05f);

    // Effects off: the gated bursts do nothing, the ungated ones still burst.
    GameConstant::IsQualityEffect = false;
    manager_->EmitHitFlash(at);
    manager_->EmitKiraShine(at, 3);
    manager_->EmitWindStorm(at);
    manager_->EmitGuardCrush(at);
    // The count of 1 is the particle left from the first flash above, which shows that the gated
    // call added none. The three ungated bursts start from zero, and the shine gives exactly the 3
    // it was asked for.
    EXPECT_EQ(Burst(ParticleEffectType::HitFlash)->get_particleCount(), 1);
    EXPECT_EQ(Burst(ParticleEffectType::KiraShine)->get_particleCount(), 3);
    EXPECT_EQ(Burst(ParticleEffectType::WindStorm)->get_particleCount(), 2);
    EXPECT_EQ(Burst(ParticleEffectType::GuardCrush)->get_particleCount(), 60);
    // With effects off the calls that hand back an object give null, so their callers have to cope
    // with null even when the path is right.
    EXPECT_EQ(manager_->EmitFromAB(S("Effects/Game/Common/Battle/FX_CMN/FX_CMN_003"), at), nullptr);
    EXPECT_EQ(manager_->GetStatusEffectInstance(StateEffectType::Brn, false), nullptr);
    EXPECT_EQ(manager_->LoadStatusEffectUi(StateEffectType::Brn, false), nullptr);
}

TEST_F(EffectManagerTest, StrikeLinesComeFromTheirTemplatesUnderTheManager) {
    MorvaEngine::Transform* own = manager_->get_transform();
    // The emitters and templates are children of the manager too. Clones are added behind them, so
    // counting from this number on visits clones only.
    const int before = own->get_childCount();
    manager_->EmitHitPowerStrike(Vector3{0, 0, 0}, 3);
    EXPECT_EQ(ChildrenNamed(own, "line0(Clone)"), 6);
    EXPECT_EQ(ChildrenNamed(own, "line1(Clone)"), 3);
    EXPECT_EQ(Burst(ParticleEffectType::Spark)->get_particleCount(), 15);
    for (int32_t i = before; i < own->get_childCount(); ++i) {
        GameObject* line = own->GetChild(i)->get_gameObject();
        // The templates were switched off by Awake and a clone takes over that state, so each line
        // has to be activated after it is made or it would never be drawn.
        EXPECT_TRUE(line->get_activeSelf());
        const float scale = line->get_transform()->get_localScale().x;
        EXPECT_GE(scale, 0.5f);
        EXPECT_LE(scale, 1.5f);
    }
    // A strike of strength 0 adds no lines: the total stays at the 6 + 3 = 9 clones of the first
    // strike.
    manager_->EmitHitPowerStrike(Vector3{0, 0, 0}, 0);
    EXPECT_EQ(own->get_childCount(), before + 9);
    manager_->EmitGuardStrike(Vector3{0, 0, 0}, true);
    EXPECT_EQ(ChildrenNamed(own, "line4(Clone)"), 10);
    EXPECT_EQ(Burst(ParticleEffectType::GuardFlashOrange)->get_particleCount(), 1);
}

TEST_F(EffectManagerTest, SubEffectsAndTheCriticalSlashFollowTheirGatesAndPlacement) {
    manager_->HiddingShadow = Templates(manager_->get_gameObject(), "shadow", 1)->Get()[0];
    auto* dasher = managed::New<GameObject>(S("dasher"));
    dasher->get_transform()->set_position(Vector3{3, 0, 1});
    // TearDown does not restore this switch, so the test keeps the old value and puts it back in
    // its last line. The checks in between are EXPECTs, which do not leave the test early.
    const bool critical = GameConstant::IsFxEmitCriticalHit;
    GameConstant::IsFxEmitCriticalHit = false;
    manager_->EmitCriticalSlash(Vector3{0, 1, 0});
    manager_->EmitDashEffect(dasher->get_transform());
    manager_->EmitCriticalSpark(Vector3{0, 1, 0});
    MorvaEngine::Transform* own = manager_->get_transform();
    EXPECT_EQ(ChildrenNamed(own, "line5(Clone)"), 0);
    // Sub effects have no parent, so the count by children of the manager cannot see them. This
    // one searches the whole scene and compares the full name, which leaves the templates out.
    auto clones = [](const char* name) {
        int n = 0;
        for (GameObject* go : *MorvaEngine::Object::FindObjectsOfType<GameObject>()) n += U(go->get_name()) == name;
        return n;
    };
    EXPECT_EQ(clones("sub0(Clone)") + clones("sub1(Clone)"), 0);  // sub effects are off by default

    // The test hook turns sub effects on; the slash needs its own flag.
    manager_->EmitTest(3, Vector3{0, 0, 0});
    EXPECT_TRUE(GameConstant::IsUseSubFx);
    GameConstant::IsFxEmitCriticalHit = true;
    manager_->EmitCriticalSlash(Vector3{0, 1, 0});
    EXPECT_EQ(ChildrenNamed(own, "line5(Clone)"), 1);
    manager_->EmitDashEffect(dasher->get_transform());
    manager_->EmitCriticalSpark(Vector3{0, 1, 0});
    for (GameObject* go : *MorvaEngine::Object::FindObjectsOfType<GameObject>()) {
        const std::string name = U(go->get_name());
        if (name != "sub0(Clone)" && name != "sub1(Clone)") continue;
        EXPECT_EQ(go->get_transform()->get_parent(), nullptr) << name;  // not parented, not scaled
        EXPECT_EQ(go->get_transform()->get_localScale().x, 1.0f) << name;
        if (name == "sub0(Clone)") {
            // The dash effect appears where the dasher stands, at x = 3, although it is not
            // attached to it and will not follow it.
            EXPECT_EQ(go->get_transform()->get_position().x, 3.0f);
        }
    }
    EXPECT_EQ(clones("sub0(Clone)"), 1);
    EXPECT_EQ(clones("sub1(Clone)"), 4);
    GameObject* shadow = manager_->CreateHiddingShadow();
    EXPECT_EQ(shadow->get_transform()->get_position().y, 0.0f);
    GameConstant::IsFxEmitCriticalHit = critical;
}

// The attack's own path comes first; without one the effect type picks the family and the button
// picks the weight. Punch gives 003 on the normal button and 004 on SP1; Sword gives 012 and, on
// Ex, 013. A punch on SP1 with its own path gets that path and not 004.
TEST_F(EffectManagerTest, HitPathsFollowTheAttacksOwnPathOrItsTypeAndWeight) {
    struct Case {
        AttackButtonType button;
        AttackEffectType type;
        const char* unique;
        const char* expected;
    };
    const Case cases[] = {
        {AttackButtonType::Normal, AttackEffectType::Punch, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_003"},
        {AttackButtonType::SP1, AttackEffectType::Punch, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_004"},
        {AttackButtonType::Normal, AttackEffectType::Sword, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_012"},
        {AttackButtonType::Ex, AttackEffectType::Sword, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_013"},
        {AttackButtonType::Normal, AttackEffectType::Bow, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_016"},
        {AttackButtonType::SP3, AttackEffectType::Spell, nullptr, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_015"},
        {AttackButtonType::Normal, AttackEffectType::Heal, nullptr, ""},
        {AttackButtonType::SP2, AttackEffectType::Heal, nullptr, ""},
        {AttackButtonType::SP1, AttackEffectType::Punch, "FX/own_hit", "FX/own_hit"},
    };
    for (const Case& c : cases) {
        // The attack is zeroed for each case, so the three fields set below are all that can
        // decide the path.
        Attack atk{};
        atk.AttackButtonType = c.button;
        atk.EffectType = c.type;
        atk.UniqueHitFxPath = c.unique ? S(c.unique) : nullptr;
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(U(EffectManager::GetEffectPath(atk)), c.expected);
    }

    // With sub effects on, a heavy attack without its own path draws the power strike, a normal one the
    // normal strike; a heavy attack with its own path draws only that path.
    GameConstant::IsUseSubFx = true;
    MorvaEngine::Transform* own = manager_->get_transform();
    Attack heavy{};
    heavy.AttackButtonType = AttackButtonType::SP1;
    heavy.EffectType = AttackEffectType::Heal;
    heavy.UniqueHitFxPath = S("");
    manager_->EmitHitEffectFx(Vector3{0, 0, 0}, heavy);
    EXPECT_EQ(ChildrenNamed(own, "line0(Clone)"), 6);
    heavy.UniqueHitFxPath = S("FX/own_hit");
    manager_->EmitHitEffectFx(Vector3{0, 0, 0}, heavy);
    // The count is still the 6 from the call before: the lines stay in the scene, so an unchanged
    // number means that the second attack drew no power strike.
    EXPECT_EQ(ChildrenNamed(own, "line0(Clone)"), 6);
    Attack normal{};
    normal.EffectType = AttackEffectType::Heal;
    manager_->EmitHitEffectFx(Vector3{0, 0, 0}, normal);
    // The normal strike draws from another template, so its three lines cannot be confused with
    // those left by the heavy attack.
    EXPECT_EQ(ChildrenNamed(own, "line3(Clone)"), 3);
}

// The path functions are static, so these tests need a running world but no manager, and do
// without the fixture's emitters and templates.
TEST(EffectManagerPathTest, StatusEffectAndIconPathsByType) {
    gametest::EnsureGameWorld();
    const char* fx = "Effects/Game/Common/Battle/FX_STA/";
    const char* ui = "Default/Prefabs/Effects/GUI/CorePart/";
    struct Case {
        StateEffectType type;
        const char *effect, *released, *icon, *large;
    };
    // Only Frz has a separate effect for the release, 005 after 004; the others use one effect for
    // both. Each large icon is numbered six above its small one, such as 008 and 014 for Frz.
    const Case cases[] = {
        {StateEffectType::Cnf, "FX_STA_002", "FX_STA_002", "UI_QAT_012", "UI_QAT_018"},
        {StateEffectType::Frz, "FX_STA_004", "FX_STA_005", "UI_QAT_008", "UI_QAT_014"},
        {StateEffectType::Par, "FX_STA_003", "FX_STA_003", "UI_QAT_011", "UI_QAT_017"},
        {StateEffectType::Brn, "FX_STA_006", "FX_STA_006", "UI_QAT_009", "UI_QAT_015"},
        {StateEffectType::Psn, "FX_STA_001", "FX_STA_001", "UI_QAT_010", "UI_QAT_016"},
        {StateEffectType::Spd, "FX_STA_007", "FX_STA_007", "UI_QAT_013", "UI_QAT_019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        EXPECT_EQ(U(EffectManager::GetStatusEffectPath(c.type, false)), std::string(fx) + c.effect);
        EXPECT_EQ(U(EffectManager::GetStatusEffectPath(c.type, true)), std::string(fx) + c.released);
        EXPECT_EQ(U(EffectManager::GetStatusEffectUiPath(c.type, false)), std::string(ui) + c.icon);
        EXPECT_EQ(U(EffectManager::GetStatusEffectUiPath(c.type, true)), std::string(ui) + c.large);
    }
    // States without an effect answer in two ways: the effect path is the bare folder, not null,
    // while the icon path is null. A null check alone therefore does not tell that there is no
    // effect.
    for (StateEffectType none : {StateEffectType::none, StateEffectType::Rcv}) {
        EXPECT_EQ(U(EffectManager::GetStatusEffectPath(none, false)), fx);
        EXPECT_EQ(EffectManager::GetStatusEffectUiPath(none, false), nullptr);
    }
}

TEST(EffectManagerPathTest, DropPrefabPathsByRarityAndSoulPieceKind) {
    gametest::EnsureGameWorld();
    const char* boxes = "Default/Prefabs/Effects/Game/Common/Battle/DropItem/";
    // Rarities 3 to 5 have a box each. The values on either side, 2 and 6, both give the white
    // one, so a rarity outside that range still yields a usable path.
    const std::pair<int, const char*> rarities[] = {
        {5, "ItemBoxGold"}, {4, "ItemBoxSilver"}, {3, "ItemBoxBronze"}, {2, "ItemBoxWhite"}, {6, "ItemBoxWhite"}};
    for (auto [rarity, name] : rarities)
        EXPECT_EQ(U(PresentBoxHelper::GetPresentPrefabPath(rarity)), std::string(boxes) + name);
    struct Case {
        const char *type, *size, *number;
        SoulpieceColor color;
    };
    // The type sets the colour, and type and size together set the number. Letter case matters for
    // the path: "HP" with LARGE gives 007, the number of the small hp piece, while "hp" with LARGE
    // gives 017 in the preload test below. The colour is green either way.
    const Case cases[] = {
        {"hp", "SMALL", "007", SoulpieceColor::Green},   {"hp", "MIDDLE", "012", SoulpieceColor::Green},
        {"sp", "LARGE", "016", SoulpieceColor::Purple},  {"atk", "middle", "005", SoulpieceColor::Red},
        {"def", "LARGE", "014", SoulpieceColor::Blue},   {"crt", "MIDDLE", "013", SoulpieceColor::Orange},
        {"exp", "LARGE", "021", SoulpieceColor::Yellow}, {"HP", "LARGE", "007", SoulpieceColor::Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.size);
        auto* category = managed::New<MItemSoulPieceCategory>(3, 23, S(c.type), S(c.size));
        EXPECT_EQ(U(SoulpieceHelper::GetSoulpiecePrefabPath(category)),
                  std::string("Effects/Game/Common/Battle/FX_ITM/FX_ITM_") + c.number);
        EXPECT_EQ(SoulpieceHelper::GetSoulpieceColor(category), c.color);
    }
}

TEST_F(EffectManagerTest, HealEffectPicksItsPrefabAndEndsAfterThreeSeconds) {
    // The code "TVQ" has a prefab of its own in the last slot; other codes share the one before
    // it. The result is the template itself, not a clone.
    EXPECT_EQ(manager_->GetHealEffect(S("TVQ")), (*manager_->fxStaPrfbs)[8]);
    EXPECT_EQ(manager_->GetHealEffect(S("ABC")), (*manager_->fxStaPrfbs)[7]);
    EXPECT_EQ(manager_->GetHealEffect(S("")), (*manager_->fxStaPrfbs)[7]);
    auto* target = managed::New<GameObject>(S("healed"));
    target->get_transform()->set_position(Vector3{4, 0, 4});
    manager_->AddHealEffect(S("TVQ"), target->get_transform());
    ASSERT_EQ(target->get_transform()->get_childCount(), 1);
    EXPECT_EQ(target->get_transform()->GetChild(0)->get_position().x, 4.0f);
    // The two checks bracket the lifetime of three seconds: after 170 frames the effect is still
    // there, and after 190 frames, about 3.17 s, it is gone.
    Frames(170);  // 2.83 s
    EXPECT_EQ(target->get_transform()->get_childCount(), 1);
    Frames(20);
    EXPECT_EQ(target->get_transform()->get_childCount(), 0);
}

// The coin test (emitter test 5) drops five bound coins half a unit above the controlled character, and nothing
// while there is none (between a character's death and the next one); a developer key's drop likewise.
TEST_F(EffectManagerTest, TheBoundCoinTestDropsFiveCoinsAboveTheControlledCharacterOnly) {
    // The template is an object in the scene as well, but its name lacks the "(Clone)" ending, so
    // the search below counts only dropped coins.
    auto* coin = managed::New<GameObject>(S("BoundCoinTemplate"));
    manager_->BoundCoin = coin;
    auto coins = [] {
        std::vector<Vector3> at;
        for (GameObject* go : *MorvaEngine::Object::FindObjectsOfType<GameObject>())
            if (U(go->get_name()) == "BoundCoinTemplate(Clone)") at.push_back(go->get_transform()->get_position());
        return at;
    };
    manager_->EmitTest(5);
    EXPECT_TRUE(GameConstant::IsUseSubFx);
    EXPECT_TRUE(coins().empty()) << "no party";
    Vantor::Common::User::set_CanUseExCount(0);
    // The party exists from here on but has no controlled character yet, which is a separate case
    // from having no party at all, and both must drop nothing.
    auto* party = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<Vantor::Managers::PlayablesManager>();
    manager_->EmitTest(5);
    manager_->DropAtPlayable(6);
    EXPECT_TRUE(coins().empty()) << "no controlled character";
    auto* body = managed::New<GameObject>(S("Chara"));
    body->SetActive(false);  // a stand-in body: its steps never run
    body->get_transform()->set_position(Vector3{1, 0, 2});
    party->set_Playable(body->AddComponent<Vantor::Games::QuestBattle::Characters::Playable>());
    manager_->EmitTest(5);
    // The earlier calls dropped nothing, so the five coins all come from the last one. The body
    // stands at (1, 0, 2), and half a unit above it is y = 0.5.
    const std::vector<Vector3> dropped = coins();
    ASSERT_EQ(dropped.size(), 5u);
    for (const Vector3& at : dropped) {
        EXPECT_FLOAT_EQ(at.x, 1);
        EXPECT_FLOAT_EQ(at.y, 0.5f);
        EXPECT_FLOAT_EQ(at.z, 2);
    }
}

TEST_F(EffectManagerTest, AmbientSwitchShowsTheWantedWeatherAndHidesThePrevious) {
    // The wanted weather is a plain field that the manager compares with the previous one in its
    // update, so a change shows only after a frame. The enum value is the slot in Ambients: Snow
    // is 2 and Leaf is 1.
    manager_->CurrentAmbientType = AmbientEffectType::Snow;
    Frame();
    EXPECT_TRUE((*manager_->Ambients)[2]->get_gameObject()->get_activeSelf());
    manager_->CurrentAmbientType = AmbientEffectType::Leaf;
    Frame();
    EXPECT_TRUE((*manager_->Ambients)[1]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*manager_->Ambients)[2]->get_gameObject()->get_activeSelf());
    manager_->CurrentAmbientType = AmbientEffectType::none;
    Frame();
    EXPECT_FALSE((*manager_->Ambients)[1]->get_gameObject()->get_activeSelf());
    // The remembered type has to follow the change to none as well, or the next switch would start
    // from a weather that is already hidden.
    EXPECT_EQ(manager_->beforeAmbientType, AmbientEffectType::none);
}

TEST_F(EffectManagerTest, PreloadListsRepeatFrequentEffectsAndShrinkWithEffectsOff) {
    auto* settings = managed::New<EffectManager::MotionSettingList>();
    // The text describes two motions, the 2 in its third line. Attack1 has two events, an effect
    // and a sound, and Skill has one effect. Only the effects may reach the path list.
    settings->Add(managed::New<MotionSetting>(
        S("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n2\n"
          "Attack1,attack1,2\nOnEffect,0.1,Default/Prefabs/FX/slash,0,0,0,0,0,0,se\nOnSound,0.2,,,,,,,,se\n"
          "Skill,skill,1\nOnEffect,0.3,Default/Prefabs/FX/skill,0,0,0,0,0,0,se\n")));
    manager_->soulPieceCategories->Add(managed::New<MItemSoulPieceCategory>(3, 23, S("hp"), S("LARGE")));

    const std::vector<std::string> motion = Texts(manager_->GetMotionSettingAssetBundleEffectPaths(settings));
    // The attack's effect is listed twice and the skill's once, so more copies of the frequent one
    // are prepared. The leading "Default/Prefabs/" is cut off, as bundle paths are given without
    // it.
    EXPECT_EQ(motion, (std::vector<std::string>{"FX/slash", "FX/slash", "FX/skill"}));

    std::vector<std::string> bundles = Texts(manager_->GetQuestBattleAssetBundleEffectPaths(settings));
    EXPECT_EQ(bundles[0], "QuestBattle/Items/ITM_BOUND_COMMON");
    EXPECT_EQ(bundles[1], "Effects/Game/Common/Battle/FX_ITM/FX_ITM_017");
    EXPECT_EQ(Count(bundles, "QuestBattle/Items/ITM_BOUND_COIN"), 10);
    EXPECT_EQ(Count(bundles, "Effects/Game/Common/Battle/FX_PBL/FX_HLG_001_pfb"), 3);
    EXPECT_EQ(Count(bundles, "Effects/Game/Common/Battle/FX_STA/FX_STA_009"), 6);
    EXPECT_EQ(Count(bundles, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_101"), 6);
    EXPECT_EQ(Count(bundles, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_017"), 20);
    EXPECT_EQ(Count(bundles, "Effects/Game/Common/FX_0075_WZD/FX_0075_WZD_007"), 20);
    // The sum is 338: the common item and the one soul piece, ten coins, 15 entries, 6 x 18, 20 x
    // 10, and the three motion effects, which come last.
    EXPECT_EQ(bundles.size(), 2u + 10u + 15u + 6u * 18u + 20u * 10u + 3u);
    EXPECT_EQ(bundles.back(), "FX/skill");

    std::vector<std::string> resources = Texts(manager_->GetQuestBattleResourcesEffectPaths());
    // One target guide, twelve battle effects and six small status icons make 19 entries, so the
    // icons take the places 13 to 18.
    ASSERT_EQ(resources.size(), 1u + 12u + 6u);
    EXPECT_EQ(resources[0], "Default/Prefabs/Effects/Game/Common/Battle/GV TargetCursol");
    EXPECT_EQ(resources[1], "Default/Prefabs/Effects/Game/Common/Battle/FX_CMN/FX_CMN_003");
    EXPECT_EQ(resources[2], "Default/Prefabs/Effects/Game/Common/Battle/FX_CMN/FX_CMN_008");
    EXPECT_EQ(resources[13], "Default/Prefabs/Effects/GUI/CorePart/UI_QAT_008");
    EXPECT_EQ(resources[18], "Default/Prefabs/Effects/GUI/CorePart/UI_QAT_013");

    const std::vector<std::string> team = Texts(manager_->GetTeamBattleAssetBundleCommonEffectPaths());
    EXPECT_EQ(team.size(), 4u + 27u + 50u);
    EXPECT_EQ(Texts(manager_->GetTeamBattleResourcesEffectPaths()).back(),
              "Default/Prefabs/Effects/GUI/CorePart/UI_QAT_019");
    // The download list is the common team list of 81 entries plus the three motion effects. The
    // cache list is empty even with effects on.
    EXPECT_EQ(Texts(manager_->GetDownloadTeamBattleAssetBundleEffectPaths(settings)).size(), team.size() + 3u);
    EXPECT_EQ(manager_->GetCacheTeamBattleAssetBundleEffectPaths(settings)->get_Count(), 0);

    // Effects off: only what the drops need and the target guide.
    GameConstant::IsQualityEffect = false;
    EXPECT_EQ(Texts(manager_->GetQuestBattleResourcesEffectPaths()),
              (std::vector<std::string>{"Default/Prefabs/Effects/Game/Common/Battle/GV TargetCursol"}));
    // The 12 left are the first two entries of the full list and the ten coins; the motion effects
    // go as well. The team battle lists have no such remainder and become empty.
    EXPECT_EQ(Texts(manager_->GetQuestBattleAssetBundleEffectPaths(settings)).size(), 12u);
    EXPECT_EQ(manager_->GetTeamBattleResourcesEffectPaths()->get_Count(), 0);
    EXPECT_EQ(manager_->GetDownloadTeamBattleAssetBundleEffectPaths(settings)->get_Count(), 0);
}

// A served effect and label prefab; the coroutine is stepped by hand so each yield is seen.
class EffectPreloadTest : public EffectManagerTest {
  protected:
    void SetUp() override {
        EffectManagerTest::SetUp();
        // A managed exception while building is caught and turned into a failed check with its
        // text. The message is read only when the check fails, so a null exception is never
        // followed.
        System::Exception* e = managed::CatchManaged([&] { Build(); });
        ASSERT_EQ(e, nullptr) << U(e->get_Message());
    }
    // The effect carries a label as a child so that the test can see the preload strip widgets
    // from what it draws. The label prefab must be served before a resource preload runs, because
    // that is where the pool is filled from.
    void Build() {
        effect_ = managed::New<GameObject>(S("fx"));
        effect_->SetActive(false);
        auto* widget = managed::New<GameObject>(S("hud"));
        widget->get_transform()->set_parent(effect_->get_transform());
        widget->AddComponent<UILabel>();
        label_ = managed::New<GameObject>(S("DamageUI"));
        label_->SetActive(false);
        label_->AddComponent<UILabel>();
        ServeResource("Default/Prefabs/QuestBattle/UI/DamageUI", label_);
    }
    // The number of effects being drawn (each with its two-frame lifetime) after each step of the coroutine.
    static int Drawn() { return MorvaEngine::Object::FindObjectsOfType<EffectLifeTime>()->Length(); }
    // The result has one number for each yield and one more for the work done after the last
    // yield. No frame runs between the steps, so nothing drawn expires and the numbers can only
    // grow, even from one run to the next.
    std::vector<int> Steps(managed::Enumerator routine) {
        std::vector<int> drawn;
        while (routine->MoveNext()) drawn.push_back(Drawn());
        drawn.push_back(Drawn());
        return drawn;
    }
    // All paths lead to the same prefab, so only their number matters. With n = 0 a preload draws
    // no effect and just fills the label pool.
    EffectManager::StringList* Paths(int n) {
        auto* paths = managed::New<EffectManager::StringList>();
        for (int i = 0; i < n; ++i) {
            const std::string path = "Default/Prefabs/Effects/Test/fx" + std::to_string(i);
            ServeResource(path.c_str(), effect_);
            paths->Add(S(path.c_str()));
        }
        return paths;
    }
    GameObject* effect_ = nullptr;
    GameObject* label_ = nullptr;
};

TEST_F(EffectPreloadTest, ResourcePreloadYieldsByStepsAndFillsTheLabelPool) {
    // The labels are attached to an object of this name, so it has to be in the scene before the
    // preload starts.
    auto* container = managed::New<GameObject>(S("DamagesUI"));
    EXPECT_EQ(Steps(manager_->LoadResourcesEffects(Paths(3), 5)), (std::vector<int>{1, 3}));
    // The second run starts with the 3 effects still there. It yields after its first effect, 3 +
    // 1 = 4, and then after every six more: 10, 16, 22, 28. The last five bring it to 3 + 30 = 33.
    EXPECT_EQ(Steps(manager_->LoadResourcesEffects(Paths(30), 5)), (std::vector<int>{4, 10, 16, 22, 28, 33}));
    // Each drawn effect lost its widgets, stands 10 in front of the camera (none here: the world's origin) and
    // ends after two frames.
    EffectLifeTime* drawn = MorvaEngine::Object::FindObjectsOfType<EffectLifeTime>()->Get()[0];
    Frame();  // destroyed widgets go at the end of the frame
    EXPECT_EQ(drawn->get_gameObject()->GetComponentInChildren<UILabel>(), nullptr);
    EXPECT_EQ(drawn->get_transform()->get_localPosition().z, 10.0f);
    // The lifetime starts at two frames and the one frame above has used up one of them.
    EXPECT_EQ(drawn->lifeFrame, 1);

    ASSERT_EQ(manager_->damageUIs->get_Count(), 24);  // twelve per run
    for (UILabel* label : *manager_->damageUIs) {
        // An alpha of 0 marks a label as free, so each new one must start that way or the pool
        // would take it for busy.
        EXPECT_EQ(label->get_alpha(), 0.0f);
        EXPECT_EQ(label->get_transform()->get_parent(), container->get_transform());
    }
}

TEST_F(EffectPreloadTest, DamageLabelsComeFromThePoolUntilEveryOneIsBusy) {
    Steps(manager_->LoadResourcesEffects(Paths(0), 5));
    ASSERT_EQ(manager_->damageUIs->get_Count(), 12);
    // The pool is searched from the front, so with every label free the first one is handed out.
    GameObject* first = manager_->DamageUIObject();
    EXPECT_EQ(first, manager_->damageUIs->get_Item(0)->get_gameObject());
    // Raising the alpha is what marks a label as busy. With all twelve busy, each further request
    // makes a new object instead of reusing one that is still on screen.
    for (UILabel* label : *manager_->damageUIs) label->set_alpha(1);
    GameObject* fresh = manager_->DamageUIObject();
    GameObject* another = manager_->DamageUIObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, another);
    EXPECT_EQ(manager_->damageUIs->get_Count(), 12);  // fresh labels stay outside the pool
    manager_->damageUIs->get_Item(5)->set_alpha(0);
    // A label is back in use as soon as its alpha returns to 0; the search passes the five busy
    // ones before it.
    EXPECT_EQ(manager_->DamageUIObject(), manager_->damageUIs->get_Item(5)->get_gameObject());
}

TEST_F(EffectPreloadTest, BundlePreloadSkipsWhatDoesNotLoadAndLifetimesCountFramesOrSeconds) {
    auto* paths = managed::New<EffectManager::StringList>();
    paths->Add(S("Effects/Nowhere/fx"));
    // The path loads nothing, yet the coroutine still yields once and runs to its end with no
    // effect drawn, so one bad path does not stop a preload.
    EXPECT_EQ(Steps(manager_->LoadAssetBundleEffects(paths, 5)), (std::vector<int>{0, 0}));
    EXPECT_EQ(manager_->EmitFromAB(S("Effects/Nowhere/fx"), Vector3{0, 0, 0}), nullptr);
    EXPECT_EQ(manager_->CreateSkillEffect(S("9999")), nullptr);

    // Nothing is served under this name yet, so the call has to pass without making anything. The
    // same call after serving makes one object, and the single lifetime found below proves that
    // the first made none.
    manager_->InstantiateBattleObjectWithLifeTime(S("Test"), S("fx0"), 1.0f, Vector3{1, 2, 3});
    ServeResource("Default/Prefabs/Effects/Game/Common/Battle/Test/fx0", effect_);
    manager_->InstantiateBattleObjectWithLifeTime(S("Test"), S("fx0"), 1.0f, Vector3{1, 2, 3});
    auto* lives = MorvaEngine::Object::FindObjectsOfType<EffectLifeTime>();
    ASSERT_EQ(lives->Length(), 1);
    EXPECT_EQ((*lives)[0]->lifeTime, 1.0f);
    EXPECT_EQ((*lives)[0]->get_transform()->get_position().y, 2.0f);
}

}  // namespace
}  // namespace battleeffectmanagertest
