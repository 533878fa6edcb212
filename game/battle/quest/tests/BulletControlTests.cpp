// Projectiles through the physics world: the trigger box and the attacker's layer at set-up, straight flight
// at the projectile speed, the lifetime, boxes broken by the player's shots (a Stop shot ends there, a
// Continue one flies on) and never by an enemy's, and a laser's beam thinning from full to nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/quest/BulletControl.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/common/CharacterMenu.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/GameWorld.h"

namespace bulletcontroltest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::Battle::BulletControl;
using Vantor::Games::QuestBattle::Battle::CharacterType;
using Vantor::Games::QuestBattle::Battle::MapBox;
using Vantor::Games::QuestBattle::Characters::CharaBase;
using Vantor::Model::Orvels::ImpactType;

// The shooter, the shots and the boxes must agree on these numbers: SetUp hands all three to
// CharaBase, and Box() puts its object on the last one.
constexpr int32_t kPlayable = 8, kEnemy = 9, kBox = 12;

// The variable exists only for its initializer, which runs during static initialization, so the
// physics choice is made before any test body in this program starts.
[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // shots hit through trigger boxes
    return true;
}();

// The layer table is set through a static call on CharaBase and so outlives a test. Each test
// therefore installs its own after the base set-up and puts a default one back before the base
// tear-down.
class BulletControlTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        CharaBase::MapLayers layers;
        layers.Playable = kPlayable;
        layers.Enemy = kEnemy;
        layers.Box = kBox;
        CharaBase::SetMapLayers(layers);
    }
    void TearDown() override {
        CharaBase::SetMapLayers(CharaBase::MapLayers{});
        GameWorldTest::TearDown();
    }
    // Attacker is left unset, so a shot is told apart by OwnerType alone unless the test fills it
    // in. Speed 10 for a lifetime of 1 gives at most about 10 units of travel, which the frame
    // counts below rely on.
    static Attack Shot(ImpactType type, CharacterType owner = CharacterType::Player) {
        Attack attack{};
        attack.ProjectileType = type;
        attack.OwnerType = owner;
        attack.ProjectileSpeed = 10;
        attack.ProjectileLifetime = 1;
        attack.ProjectileWidth = 0.5f;
        attack.ProjectileHeight = 0.5f;
        attack.ProjectileLength = 0.5f;
        return attack;
    }
    // A shot at from heading along +z.
    BulletControl* Fire(Attack attack, Vector3 from, bool laser = false, GameObject* prefab = nullptr) {
        // A given prefab is used itself, not copied, so the layer and children the test put on it
        // are there when SetUp runs. The position is also set before SetUp, so the shot starts
        // from it.
        GameObject* go = prefab ? prefab : managed::New<GameObject>(S("Bullet"));
        go->get_transform()->set_position(from);
        auto* bullet = go->AddComponent<BulletControl>();
        bullet->SetUp(attack, laser);
        return bullet;
    }
    // The delegate keeps the pointer, so the counter must outlive the box. It counts instead of
    // setting a flag, so a box reported broken twice would show as 2.
    MapBox* Box(Vector3 at, int* broken) {
        auto* go = managed::New<GameObject>(S("Box"));
        go->set_layer(kBox);
        go->get_transform()->set_position(at);
        go->AddComponent<MorvaEngine::Animator>();
        auto* box = go->AddComponent<MapBox>();
        box->OnDestroyed = managed::NewDelegate<MapBox::Destroyed>([broken](MapBox*) { ++*broken; });
        return box;
    }
};

TEST_F(BulletControlTest, SetUpMakesTheTriggerBoxOnTheAttackersLayerAndTheShotFliesItsLifetime) {
    auto* shooter = managed::New<GameObject>(S("Shooter"));
    shooter->set_layer(kEnemy);
    shooter->AddComponent<MorvaEngine::Rigidbody>();
    auto* chara = shooter->AddComponent<CharaBase>();
    chara->BaseResourceSetup(nullptr);
    chara->BaseCommonSetup();
    Attack attack = Shot(ImpactType::Continue, CharacterType::Enemy);
    attack.Attacker = chara;
    BulletControl* bullet = Fire(attack, Vector3{0, 1, 0});
    GameObject* go = bullet->get_gameObject();
    EXPECT_EQ(go->get_layer(), kEnemy);
    auto* trigger = go->GetComponent<MorvaEngine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->get_isTrigger());
    EXPECT_FLOAT_EQ(trigger->get_size().z, 0.5f);

    // Without an attacker the prefab keeps its layer.
    auto* plain = managed::New<GameObject>(S("Plain"));
    // Layer 3 is none of the map layers set in SetUp, so finding it again shows that the shot left
    // the layer alone.
    plain->set_layer(3);
    Fire(Shot(ImpactType::Continue), Vector3{5, 1, 0}, false, plain);
    EXPECT_EQ(plain->get_layer(), 3);

    // 25 frames of 0.02 make 0.5 seconds, so z should be near 5. One frame covers 0.2 units, and
    // the tolerance of 0.25 allows for one step more or less.
    Frames(25, 0.02);  // half a second at 10 units a second
    EXPECT_NEAR(go->get_transform()->get_position().z, 5.0f, 0.25f);
    // 49 frames in all, 0.98 seconds: just short of the lifetime of 1. The four frames after the
    // check bring it to 1.06.
    Frames(24, 0.02);
    EXPECT_TRUE(managed::IsAlive(go));
    Frames(4, 0.02);  // past its lifetime
    EXPECT_FALSE(managed::IsAlive(go));
}

TEST_F(BulletControlTest, BoxesBreakUnderThePlayersShotsOnly) {
    struct Case {
        const char* what;
        ImpactType type;
        CharacterType owner;
        int broken;
        bool flies;
    };
    const Case cases[] = {
        {"a player's Stop shot breaks it and ends", ImpactType::Stop, CharacterType::Player, 1, false},
        {"a player's Continue shot breaks it and flies on", ImpactType::Continue, CharacterType::Player, 1, true},
        {"an enemy's shot passes", ImpactType::Stop, CharacterType::Enemy, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int broken = 0;
        // The shot covers about 6 units in its 30 frames, twice the distance to the box at z = 3.
        // Those 0.6 seconds are within its lifetime, so a shot that is gone by then was ended by
        // the box and not by age.
        MapBox* box = Box(Vector3{0, 0, 3}, &broken);
        Frame();  // the box's collider and body
        BulletControl* bullet = Fire(Shot(c.type, c.owner), Vector3{0, 1, 0});
        GameObject* go = bullet->get_gameObject();
        Frames(30, 0.02);  // past the box
        EXPECT_EQ(broken, c.broken);
        EXPECT_EQ(managed::IsAlive(go), c.flies);
        if (c.flies) {
            EXPECT_GT(go->get_transform()->get_position().z, 5.0f);
        }
        // A shot that flew on still has about 0.4 seconds to live, and an unbroken box would stand
        // in the next row's path while holding a pointer to this row's counter. Both go before the
        // next row.
        if (managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        if (managed::IsAlive(box)) MorvaEngine::Object::DestroyImmediate(box->get_gameObject());
    }
}

TEST_F(BulletControlTest, ALaserIsFullAtSetUpAndGoneAtItsEnd) {
    auto* go = managed::New<GameObject>(S("Laser"));
    auto* root = managed::New<GameObject>(S("Root"));
    auto* head = managed::New<GameObject>(S("Head"));
    root->get_transform()->set_parent(go->get_transform());
    head->get_transform()->set_parent(root->get_transform());
    BulletControl* bullet = Fire(Shot(ImpactType::Continue), Vector3{0, 1, 0}, true, go);
    EXPECT_TRUE(bullet->isLaser);
    EXPECT_NEAR(root->get_transform()->get_localScale().x, 1.0f, 0.05f);
    float last = 1.0f;
    // 48 frames are 0.96 seconds, so the laser is still within its lifetime at every read.
    // Comparing each width with the one before catches a beam that widens on the way, which a
    // check at the end alone would miss.
    for (int i = 0; i < 48; ++i) {
        Frame(0.02);
        const float width = root->get_transform()->get_localScale().x;
        EXPECT_LE(width, last + 1e-6f);
        last = width;
        // The root stays at the muzzle while the head follows the shot.
        EXPECT_NEAR(root->get_transform()->get_position().z, 0.0f, 1e-4f);
        // Root is a child of the moving object, so staying at z = 0 means its world position is
        // held against its parent's motion, while Head, a child of Root, still has to keep up with
        // the shot.
        EXPECT_NEAR(head->get_transform()->get_position().z, go->get_transform()->get_position().z, 1e-4f);
    }
    EXPECT_LT(last, 0.1f);

    // Without its "Head" a laser is drawn as an ordinary shot.
    auto* bare = managed::New<GameObject>(S("Bare"));
    // The laser argument is true here as well, so isLaser reports what SetUp found in the
    // hierarchy and not merely what was asked for.
    managed::New<GameObject>(S("Root"))->get_transform()->set_parent(bare->get_transform());
    EXPECT_FALSE(Fire(Shot(ImpactType::Continue), Vector3{}, true, bare)->isLaser);
}

TEST_F(BulletControlTest, AMenuModelsEffectWithOneChildFliesAsABullet) {
    auto* menu = managed::New<GameObject>(S("Model"))->AddComponent<Vantor::Common::CharacterMenuController>();
    auto* effect = managed::New<GameObject>(S("FX_SHOT"));
    auto* child = managed::New<GameObject>(S("Ball"));
    child->get_transform()->set_parent(effect->get_transform());
    child->get_transform()->set_position(Vector3{1, 2, 3});
    menu->ShootBullet(effect, Shot(ImpactType::Continue), nullptr, false);
    // The rest reads the child's new parent. Had the child stayed under the effect, the name check
    // below would pass on the effect itself, as both are called FX_SHOT.
    ASSERT_NE(child->get_transform()->get_parent(), effect->get_transform());
    GameObject* bullet = child->get_transform()->get_parent()->get_gameObject();
    EXPECT_EQ(gametest::U(bullet->get_name()), "FX_SHOT");
    EXPECT_FLOAT_EQ(bullet->get_transform()->get_position().y, 2.0f);
    EXPECT_NE(bullet->GetComponent<BulletControl>(), nullptr);
    Frame();
    EXPECT_FALSE(managed::IsAlive(effect));

    // Two children: the effect is left where it is, with no bullet.
    auto* two = managed::New<GameObject>(S("FX_TWO"));
    managed::New<GameObject>(S("A"))->get_transform()->set_parent(two->get_transform());
    managed::New<GameObject>(S("B"))->get_transform()->set_parent(two->get_transform());
    menu->ShootBullet(two, Shot(ImpactType::Continue), nullptr, false);
    Frame();
    EXPECT_TRUE(managed::IsAlive(two));
    // The count shows that neither child was moved to another parent, which the effect being alive
    // would not prove.
    EXPECT_EQ(two->get_transform()->get_childCount(), 2);
}

}  // namespace
}  // namespace bulletcontroltest
