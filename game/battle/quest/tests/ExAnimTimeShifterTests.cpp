// The EX cut-in's time shifter: with the time scale at 0 its particles still move by real time, while a
// system with emission off is left alone; and the follow-friend record.
#include <gtest/gtest.h>

#include "game/battle/quest/ExAnimTimeShifter.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "testsupport/GameWorld.h"

namespace battletimeshiftertest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::ParticleSystem;
using Vantor::Games::QuestBattle::Characters::ExAnimTimeShifter;
using Vantor::Games::QuestBattle::Characters::FollowFriendInfo;

// Drives the shifter inside a stepped game world with the time scale at 0. A cut-in object gets
// child particle systems, each holding one hand-placed particle, and the shifter is added only
// after the children exist and time has stopped. Movement is read back as the particle's x before
// and after the frames, so any change comes from real time and not from game time. The
// follow-friend test shares nothing with this fixture except the game world it makes sure of.
class ExAnimTimeShifterTest : public gametest::GameWorldTest {
  protected:
    void TearDown() override {
        // The test leaves the time scale at 0, so it goes back to 1 before the base teardown and
        // later tests run at normal speed.
        SetTimeScale(1.0f);
        GameWorldTest::TearDown();
    }
    // A system below the cut-in holding one particle that moves 1 along x per second.
    ParticleSystem* MovingSystem(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(parent->get_transform());
        auto* ps = go->AddComponent<ParticleSystem>();
        auto* one = managed::Array<ParticleSystem::Particle>::New(1);
        ParticleSystem::Particle& p = (*one)[0];
        p.m_Velocity = MorvaEngine::Vector3{1, 0, 0};
        p.m_Size = 1;
        // Far longer than the half second stepped, so the particle cannot expire before its
        // position is read.
        p.m_Lifetime = 100;
        p.m_StartLifetime = 100;
        ps->SetParticles(one, 1);
        return ps;
    }
    static float X(ParticleSystem* ps) {
        auto* out = managed::Array<ParticleSystem::Particle>::New(1);
        // With no live particle the result is -1, which fails the distance check instead of
        // reading an empty slot.
        if (ps->GetParticles(out) < 1) return -1;
        return (*out)[0].m_Position.x;
    }
};

TEST_F(ExAnimTimeShifterTest, CutInKeepsPlayingOnRealTimeWhileTheGameStands) {
    auto* cutIn = managed::New<GameObject>(S("ExCutIn"));
    ParticleSystem* moving = MovingSystem(cutIn, "moving");
    ParticleSystem* muted = MovingSystem(cutIn, "muted");
    muted->set_enableEmission(false);
    MovingSystem(cutIn, "hidden")->get_gameObject()->SetActive(false);
    auto* animatorObject = managed::New<GameObject>(S("model"));
    animatorObject->get_transform()->set_parent(cutIn->get_transform());
    animatorObject->AddComponent<MorvaEngine::Animator>();  // switched to unscaled time
    // Also the reference for the muted system, whose particle was built with the same values.
    const float x0 = X(moving);

    SetTimeScale(0.0f);
    auto* shifter = cutIn->AddComponent<ExAnimTimeShifter>();
    EXPECT_EQ(shifter->particleSystems->Length(), 3);  // the inactive one too
    ASSERT_NE(shifter->animations.Get(), nullptr);
    Frames(30, 1.0 / 60.0);
    // 30 frames of 1/60 s at 1 unit per second give 0.5; the tolerance is three frames' worth of
    // movement.
    EXPECT_NEAR(X(moving) - x0, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(X(muted), x0);
}

TEST(FollowFriendInfoTest, KeepsTheFriendsNameAndCharacter) {
    gametest::EnsureGameWorld();
    auto* model = managed::New<Vantor::Model::CharacterModel>();
    auto* info = managed::New<FollowFriendInfo>(S("Rin"), model);
    EXPECT_EQ(gametest::U(info->get_Name()), "Rin");
    // Compares pointers: the record hands back the very model it was given.
    EXPECT_EQ(info->get_CharaModel(), model);
    info->set_Name(S("Kai"));
    info->set_CharaModel(nullptr);
    EXPECT_EQ(gametest::U(info->get_Name()), "Kai");
    EXPECT_EQ(info->get_CharaModel(), nullptr);
}

}  // namespace
}  // namespace battletimeshiftertest
