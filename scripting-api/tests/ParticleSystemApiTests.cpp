// Particle systems as scripts see them: play and stop with and without the systems below, the
// start settings, Emit, Simulate with a restart, and particles copied out and back as records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace ParticleSystemApiSuite {
using MParticleSystem = MorvaEngine::ParticleSystem;
using MParticle = MorvaEngine::ParticleSystem::Particle;

// Keeps the instance IDs of the objects made, in order of creation, and offers each system in two
// forms: NativeOf for the engine component and ManagedOf for its script wrapper.
class ParticleSystemApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    void TearDown() override {
        // Outstanding update jobs are finished first, so that none is still working on a system
        // while it is destroyed.
        Morva::ParticleSystem::FinishUpdateJobs();
        // Children go with their parents: destroy from the last made.
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (Morva::Object* o = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(o, true);
    }
    // A game object with a particle system (or a plain one), below parent when given. The system
    // emits nothing on its own and its particles live long, so counts change only through the calls.
    Morva::GameObject& NewObject(const char* name, bool withSystem = true, Morva::GameObject* parent = nullptr) {
        Morva::GameObject* go = withSystem ? CreateGameObject(name, "Transform", "ParticleSystem", nullptr)
                                           : CreateGameObject(name, "Transform", nullptr);
        objects_.push_back(go->GetInstanceID());
        if (parent != nullptr)
            go->QueryComponent<Morva::Transform>()->SetParent(parent->QueryComponent<Morva::Transform>());
        if (withSystem) {
            Morva::ParticleSystem& ps = NativeOf(*go);
            ps.GetEmissionModule().data.rate.SetScalar(0.0f);
            ps.GetInitialModule().startLifetime.SetScalar(100.0f);
            ps.GetSettings().playOnAwake = false;
            // The system is created with its defaults and only then set up, so it is stopped and
            // emptied here. Each test then starts from a system that is not playing and holds no
            // particles.
            ps.Stop();
            ps.Clear(true);
        }
        return *go;
    }
    // Dereferences the result without a test, so the object must have a particle system. Do not
    // call it for objects made with withSystem false or after the component was destroyed.
    static Morva::ParticleSystem& NativeOf(Morva::GameObject& go) {
        return *static_cast<Morva::ParticleSystem*>(go.FindComponentOfClass(Morva::ParticleSystem::kClassID));
    }
    static MParticleSystem* ManagedOf(Morva::GameObject& go) {
        return static_cast<MParticleSystem*>(GetScriptingWrapper(&NativeOf(go)));
    }
    // Derives the fields from the index, so that a shifted or swapped record shows. With a
    // sizeBase of 1, record 3 has position x 3, velocity y 3, size 4 and random seed 10. The base
    // lets a test tell two sets of records apart.
    static managed::Array<MParticle>* Records(int32_t length, float sizeBase) {
        auto* array = managed::Array<MParticle>::New(length);
        for (int32_t i = 0; i < length; ++i) {
            MParticle& p = (*array)[i];
            p.m_Position = MorvaEngine::Vector3{float(i), 0, 0};
            p.set_velocity(MorvaEngine::Vector3{0, float(i), 0});
            p.set_size(sizeBase + float(i));
            p.m_Color = MorvaEngine::Color32{10, 20, 30, 255};
            p.m_RandomSeed = 7u + uint32_t(i);
            p.m_Lifetime = 3.0f;
            p.m_StartLifetime = 5.0f;
        }
        return array;
    }
    std::vector<int32_t> objects_;
};

TEST_F(ParticleSystemApiTest, PlayStopEmitAndStartSettings) {
    Morva::GameObject& go = NewObject("Root");
    MParticleSystem* ps = ManagedOf(go);
    ASSERT_NE(ps, nullptr);
    // The component's wrapper is the script class itself.
    EXPECT_EQ(ps->GetClass()->GetName(), std::string("ParticleSystem"));
    // The checked managed cast has to succeed and give the same wrapper again, not a second one.
    EXPECT_EQ(managed::As<MParticleSystem*>(GetScriptingWrapper(&NativeOf(go))), ps);
    EXPECT_FALSE(ps->get_isPlaying());
    ps->Play(false);
    EXPECT_TRUE(ps->get_isPlaying());
    // Stop ends emission; the system plays on until its particles run out.
    ps->Stop(false);
    EXPECT_TRUE(NativeOf(go).GetRunState().stopEmitting);

    // Emit works although emission was stopped just before, and the count rises at once, without a
    // simulation step.
    ps->Emit(12);
    EXPECT_EQ(ps->get_particleCount(), 12);
    // Zero and negative counts are ignored: the number stays at 12 and nothing raises.
    ps->Emit(0);
    ps->Emit(-3);
    EXPECT_EQ(ps->get_particleCount(), 12);

    // 4.5 and 0.25 are exact in binary floating point, so the comparisons below can ask for
    // equality.
    ps->set_startSpeed(4.5f);
    ps->set_startSize(0.25f);
    ps->set_enableEmission(false);
    EXPECT_EQ(ps->get_startSpeed(), 4.5f);
    EXPECT_EQ(ps->get_startSize(), 0.25f);
    EXPECT_FALSE(ps->get_enableEmission());
    // Reads the native component too, so a script side that merely remembered its own values would
    // not pass.
    EXPECT_EQ(NativeOf(go).GetStartSpeed(), 4.5f);
    EXPECT_EQ(NativeOf(go).GetStartSize(), 0.25f);
    ps->set_enableEmission(true);
    EXPECT_TRUE(NativeOf(go).GetEnableEmission());
}

TEST_F(ParticleSystemApiTest, SetParticlesCountsAndGetParticlesLeavesTheRest) {
    MParticleSystem* ps = ManagedOf(NewObject("Root"));
    struct Case {
        int32_t size;
        int32_t expected;
    } cases[] = {{-1, 10}, {20, 10}, {4, 4}, {0, 0}, {10, 10}};
    // The array always has ten records. A size of -1 means all of them, 20 is cut to 10, 4 takes
    // four and 0 leaves none. Each call replaces the particles and does not add to them, or the
    // counts would climb from row to row.
    for (const Case& c : cases) {
        ps->SetParticles(Records(10, 1.0f), c.size);
        EXPECT_EQ(ps->get_particleCount(), c.expected) << c.size;
    }
    // Without an array the size of 5 has no effect; the system ends up empty and nothing raises.
    ps->SetParticles(nullptr, 5);
    EXPECT_EQ(ps->get_particleCount(), 0);

    // Seven particles into an array of 100: 7 copied, 7..99 untouched.
    ps->SetParticles(Records(7, 1.0f), -1);
    // The sizes start at 50 so that untouched records stand out: record 6 must come back with size
    // 7, while record 7 must still have 57.
    managed::Array<MParticle>* out = Records(100, 50.0f);
    EXPECT_EQ(ps->GetParticles(out), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const MParticle& p = (*out)[i];
        EXPECT_EQ(p.get_size(), 1.0f + float(i)) << i;
        EXPECT_EQ(p.m_Position.x, float(i)) << i;
        EXPECT_EQ(p.get_velocity().y, float(i)) << i;
        EXPECT_EQ(p.m_RandomSeed, 7u + uint32_t(i)) << i;
        EXPECT_EQ(p.m_Color.g, 20) << i;
        EXPECT_EQ(p.m_Lifetime, 3.0f) << i;
        EXPECT_EQ(p.m_StartLifetime, 5.0f) << i;
    }
    for (int32_t i = 7; i < 100; ++i) EXPECT_EQ((*out)[i].get_size(), 50.0f + float(i)) << i;
    // A shorter array takes what fits; null and empty take nothing.
    EXPECT_EQ(ps->GetParticles(Records(3, 0.0f)), 3);
    // On a live system a null array is not an error and counts as room for nothing.
    EXPECT_EQ(ps->GetParticles(nullptr), 0);
    EXPECT_EQ(ps->GetParticles(managed::Array<MParticle>::New(0)), 0);
}

TEST_F(ParticleSystemApiTest, SimulateWithRestartStartsOver) {
    Morva::GameObject& go = NewObject("Root");
    // Ten particles a second over 0.5 s give about five. The tolerance of one allows for where the
    // emission falls within the steps.
    NativeOf(go).GetEmissionModule().data.rate.SetScalar(10.0f);
    MParticleSystem* ps = ManagedOf(go);
    ps->Simulate(0.5f, false, true);
    // Kept because the exact count may be 4, 5 or 6; the later checks compare with what really
    // came out.
    const int32_t afterHalf = ps->get_particleCount();
    EXPECT_NEAR(afterHalf, 5, 1);
    // Without a restart the simulation goes on from 0.5 s to 1 s, so more particles must be there
    // than before.
    ps->Simulate(0.5f, false, false);
    EXPECT_GT(ps->get_particleCount(), afterHalf);
    // A restart clears what was there first.
    ps->Simulate(0.5f, false, true);
    // Exactly the first count, not that count on top of the old particles, which shows that
    // emission also begins anew.
    EXPECT_EQ(ps->get_particleCount(), afterHalf);
    // Simulate moves the system forward by hand and does not leave it playing.
    EXPECT_FALSE(ps->get_isPlaying());
}

TEST_F(ParticleSystemApiTest, WithChildrenWalksParticleSystemsInPreOrder) {
    // root -> C -> D, root -> E, all with systems: everything plays, in pre-order.
    Morva::GameObject& root = NewObject("Root");
    Morva::GameObject& c = NewObject("C", true, &root);
    Morva::GameObject& d = NewObject("D", true, &c);
    Morva::GameObject& e = NewObject("E", true, &root);
    // Play and Stop without an argument include the systems below, as the checks on all four
    // objects show.
    ManagedOf(root)->Play();
    for (Morva::GameObject* go : {&root, &c, &d, &e}) EXPECT_TRUE(NativeOf(*go).IsPlaying()) << go->GetName();
    ManagedOf(root)->Stop();
    for (Morva::GameObject* go : {&root, &c, &d, &e})
        EXPECT_TRUE(NativeOf(*go).GetRunState().stopEmitting) << go->GetName();
    // A simulation of no length with a restart takes all four out of play. The last part of this
    // test needs that, since it expects D not to be playing.
    ManagedOf(root)->Simulate(0.0f, true, true);
    for (Morva::GameObject* go : {&root, &c, &d, &e}) EXPECT_FALSE(NativeOf(*go).IsPlaying()) << go->GetName();

    // root -> A (no system) -> B: B is cut off by A.
    Morva::GameObject& root2 = NewObject("Root2");
    // A plain object between two systems ends the walk, so the system below it is not reached even
    // though it is a descendant.
    Morva::GameObject& a = NewObject("A", false, &root2);
    Morva::GameObject& b = NewObject("B", true, &a);
    ManagedOf(root2)->Play(true);
    EXPECT_TRUE(NativeOf(root2).IsPlaying());
    EXPECT_FALSE(NativeOf(b).IsPlaying());
    // Without children only the receiver plays.
    ManagedOf(c)->Stop(false);
    ManagedOf(root)->Play(false);
    EXPECT_TRUE(NativeOf(root).IsPlaying());
    // D was last taken out of play by Simulate, so it would be playing here only if the call on
    // the root had gone down the tree.
    EXPECT_FALSE(NativeOf(d).IsPlaying());
}

TEST_F(ParticleSystemApiTest, DestroyedSystemsRaiseTheNullReferenceException) {
    Morva::GameObject& go = NewObject("Gone");
    // The wrapper has to be fetched before the component is destroyed, since NativeOf would have
    // nothing to find afterwards.
    MParticleSystem* ps = ManagedOf(go);
    DestroyObjectImmediate(&NativeOf(go), true);
    // The list includes calls that do nothing on a live system, such as GetParticles with null.
    // They must raise as well, so the test for a dead system has to come before any early return
    // on the arguments.
    const std::vector<std::function<void()>> calls = {
        [&] { ps->get_isPlaying(); },
        [&] { ps->get_particleCount(); },
        [&] { ps->set_startSpeed(1.0f); },
        [&] { ps->Emit(3); },
        [&] { ps->GetParticles(nullptr); },
        [&] { ps->SetParticles(nullptr, 0); },
        [&] { ps->Play(false); },
        [&] { ps->Play(); },
        [&] { ps->Stop(); },
        [&] { ps->Simulate(1.0f, true, false); },
        [&] { ps->Simulate(1.0f, false, false); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged(calls[i])), nullptr) << i;
}

}  // namespace ParticleSystemApiSuite
