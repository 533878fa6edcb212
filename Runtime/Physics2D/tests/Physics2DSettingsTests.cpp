// 2D physics settings and material, the world's step, its contact filter and the level-unload reset.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"

namespace {

// Puts a settings object into its global manager slot before each test and records the bodies made
// through Body, so that TearDown can empty the world again.
class Physics2DWorldTest : public physicstest::PhysicsWorld {
  protected:
    void SetUp() override {
        PhysicsWorld::SetUp();
        m_Settings = CreateObject<Physics2DSettings>();
        SetGlobalManagerAt(kPhysics2DSettings, m_Settings);
        m_Settings->AwakeAfterLoad(0);
    }
    void TearDown() override {
        // The bodies go first because RecreateWorldIfEmpty keeps a world that still has one. The
        // settings are still in their slot while the world is rebuilt, and the slot is emptied
        // before the object it pointed to is destroyed.
        if (b2World* world = GetPhysics2DWorld()) {
            for (b2Body* body : m_Bodies) world->DestroyBody(body);
        }
        m_Bodies.clear();
        RecreateWorldIfEmpty();
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings);
        PhysicsWorld::TearDown();
    }
    b2Body* Body(b2BodyType type, float x, float y, bool sensor = false) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        b2Body* body = GetPhysics2DWorld()->CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents, so this is a 1 by 1 box. The local shape may go out of
        // scope afterwards because CreateFixture clones it.
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        m_Bodies.push_back(body);
        return body;
    }
    Physics2DSettings* m_Settings = nullptr;
    std::vector<b2Body*> m_Bodies;
};

TEST_F(Physics2DWorldTest, SettingsClampAndTheLayerMatrixIsNotSymmetric) {
    // Each value lies outside its range: 0 and -3 iterations rise to 1, a penetration of 2 drops
    // to 1, and a sleep time of 0 becomes 0.0001.
    m_Settings->m_VelocityIterations = 0;
    m_Settings->m_PositionIterations = -3;
    m_Settings->m_MinPenetrationForPenalty = 2;
    m_Settings->m_TimeToSleep = 0;
    m_Settings->CheckConsistency();
    EXPECT_EQ(m_Settings->m_VelocityIterations, 1);
    EXPECT_EQ(m_Settings->m_PositionIterations, 1);
    EXPECT_EQ(m_Settings->m_MinPenetrationForPenalty, 1.0f);
    EXPECT_EQ(m_Settings->m_TimeToSleep, 0.0001f);

    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(31, 31));
    // Clears bit 5 in row 3. The query reads the row of its first argument, so (3, 5) is ignored
    // while (5, 3) reads row 5, where bit 3 is still set.
    m_Settings->m_LayerCollisionMatrix[3] &= ~(1u << 5);
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(3, 5));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(5, 3));
    physicstest::CapturedLogs().clear();
    // One number of each pair lies outside 0 to 31, on either side and in either position. Each
    // query logs once and answers "not ignored", which gives the count of 3 from the log cleared
    // above.
    for (auto pair : {std::pair<int, int>{32, 0}, {0, 32}, {-1, 0}})
        EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(pair.first, pair.second));
    EXPECT_EQ(CountLogs("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"), 3);

    // A short stored matrix: the missing layers collide, nothing past the end is read.
    m_Settings->m_LayerCollisionMatrix.assign(2, 0u);
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(1, 4));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(20, 4));
    // Reset grows the two zero rows to 32: rows 0 and 1 stay zero, and the added rows have every
    // bit set, so their layers collide with everything.
    m_Settings->Reset();
    EXPECT_EQ(m_Settings->m_LayerCollisionMatrix.size(), 32u);
    EXPECT_EQ(m_Settings->m_LayerCollisionMatrix[1], 0u) << "Reset keeps loaded entries";
    EXPECT_EQ(m_Settings->m_LayerCollisionMatrix[31], 0xffffffffu);
    // The lookup goes by class and current field name and yields the older names accepted for it.
    // It is asserted first because the next check dereferences it.
    const auto* old = FindAllowedNameConversions("Physics2DSettings", "m_ChangeStopsCallbacks");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->count("m_DeleteStopsCallbacks"), 1u);
}

TEST_F(Physics2DWorldTest, TuningValuesAreWrittenInRadiansAndSquares) {
    // 180 degrees becomes pi and a translation of 3 is stored as 9. The angular sleep tolerance is
    // not set here, so its 2 degrees (about 0.035 radians) come from the default settings.
    m_Settings->m_MaxRotationSpeed = 180;
    m_Settings->m_MaxTranslationSpeed = 3;
    m_Settings->ApplyTuningValues();
    const Physics2DTuning& t = GetPhysics2DTuning();
    EXPECT_NEAR(t.maxRotation, 3.14159265f, 1e-5f);
    EXPECT_NEAR(t.maxRotationSquared, 3.14159265f * 3.14159265f, 1e-4f);
    EXPECT_EQ(t.maxTranslationSquared, 9.0f);
    EXPECT_NEAR(t.angularSleepTolerance, 2 * 3.14159265f / 180, 1e-6f);
}

TEST_F(Physics2DWorldTest, GravityWakesDynamicBodiesUnlessItIsZero) {
    b2Body* falling = Body(b2_dynamicBody, 0, 5);
    b2Body* floating = Body(b2_dynamicBody, 3, 5);
    floating->SetGravityScale(0);
    b2Body* inverted = Body(b2_dynamicBody, 6, 5);
    inverted->SetGravityScale(-1);
    // New bodies start awake, so they are put to sleep by hand; otherwise the IsAwake checks would
    // prove nothing about ApplyGravity.
    for (b2Body* body : {falling, floating, inverted}) body->SetAwake(false);
    m_Settings->m_Gravity[0] = 0;
    m_Settings->m_Gravity[1] = 0;
    m_Settings->ApplyGravity();
    EXPECT_FALSE(falling->IsAwake());
    // With gravity on, the gravity scale decides: 1 and -1 both give a force and wake the body,
    // while a scale of 0 cancels it and the body sleeps on.
    m_Settings->m_Gravity[1] = -5;
    m_Settings->ApplyGravity();
    EXPECT_TRUE(falling->IsAwake());
    EXPECT_FALSE(floating->IsAwake());
    EXPECT_TRUE(inverted->IsAwake());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -5.0f);
    uint64_t steps = GetPhysics2DManager()->GetStepCount();
    // Drives the step through the player loop's callback, as a running game does; one fixed update
    // must count as exactly one step and move the falling body below its start at 5.
    GetPlayerLoopCallbacks().Physics2DFixedUpdate();
    EXPECT_EQ(GetPhysics2DManager()->GetStepCount(), steps + 1);
    EXPECT_LT(falling->GetPosition().y, 5.0f);
}

TEST_F(Physics2DWorldTest, StaticPairsNeverCollideUnlessOneIsASensor) {
    // The boxes are 1 wide with centres at most 0.4 apart, so they all overlap and a refusal below
    // comes from the body types, not from distance.
    b2Body* a = Body(b2_staticBody, 0, 0);
    b2Body* b = Body(b2_staticBody, 0.2f, 0);
    b2Body* kinematic = Body(b2_kinematicBody, 0.1f, 0);
    b2Body* sensor = Body(b2_staticBody, 0.3f, 0, true);
    b2Body* dynamic = Body(b2_dynamicBody, 0.4f, 0);
    EXPECT_FALSE(Physics2DShouldCollide(a->GetFixtureList(), b->GetFixtureList()));
    EXPECT_FALSE(Physics2DShouldCollide(a->GetFixtureList(), kinematic->GetFixtureList()));
    EXPECT_TRUE(Physics2DShouldCollide(a->GetFixtureList(), sensor->GetFixtureList()));
    EXPECT_TRUE(Physics2DShouldCollide(a->GetFixtureList(), dynamic->GetFixtureList()));
}

TEST_F(Physics2DWorldTest, LevelUnloadRecreatesOnlyAnEmptyWorld) {
    b2World* before = GetPhysics2DWorld();
    b2Body* body = Body(b2_dynamicBody, 0, 0);
    RecreateWorldIfEmpty();
    EXPECT_EQ(GetPhysics2DWorld(), before) << "a world with a body is kept";
    GetPhysics2DWorld()->DestroyBody(body);
    // The body was destroyed by hand, so its pointer must leave the list or TearDown would destroy
    // it a second time.
    m_Bodies.clear();
    // ApplyGravity is not called after this change, so finding -2 in the world shows that the
    // recreated world took its gravity from the settings.
    m_Settings->m_Gravity[1] = -2;
    RecreateWorldIfEmpty();
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -2.0f);
    // A fresh world already holds one body, so a world counts as empty with a body count of 1, not
    // 0.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1) << "the ground body";
}

// A plain TEST, as a material needs the physics engine but no world or settings. A friction of -1
// is raised to 0, and a bounciness of 1e9 is cut to 100000.
TEST(PhysicsMaterial2DTest, DefaultsAndClamps) {
    physicstest::EnsurePhysicsEngine();
    PhysicsMaterial2D* material = CreateObject<PhysicsMaterial2D>();
    EXPECT_EQ(material->friction, 0.4f);
    material->friction = -1;
    material->bounciness = 1e9f;
    material->CheckConsistency();
    EXPECT_EQ(material->friction, 0.0f);
    EXPECT_EQ(material->bounciness, 100000.0f);
    DestroySingleObject(material);
}

}  // namespace
