// Signals delivered by name after their delays through the sender's coroutines, and spawning through
// the spawner's pools: the ring scan, exhaustion, take-back, plain instantiation without a cache, and
// the SpawnObject receiver watching what it spawned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace SampleSignalsTests {

using sampletest::SampleScene;
using Vantor::ObjectCache;
using Vantor::ReceiverItem;
using Vantor::SignalSender;
using Vantor::Spawner;

using sampletest::MessageProbe;
using SignalProbe = sampletest::MessageProbe;
using SignalOwner = sampletest::PlainScript;

class SignalsTest : public SampleScene {
  protected:
    ReceiverItem* Receiver(Morva::GameObject* target, const char* action, float delay) {
        auto* item = managed::New<ReceiverItem>();
        item->receiver = target != nullptr ? Wrap<MorvaEngine::GameObject>(target) : nullptr;
        if (action != nullptr) item->action = System::String::New(action);
        item->delay = delay;
        return item;
    }
    SignalSender* Sender(std::vector<ReceiverItem*> items) {
        auto* sender = managed::New<SignalSender>();
        sender->receivers = managed::Array<ReceiverItem*>::New(int32_t(items.size()));
        for (size_t i = 0; i < items.size(); ++i) (*sender->receivers)[int32_t(i)] = items[i];
        return sender;
    }
};

TEST_F(SignalsTest, ReceiversHearTheirMessagesAfterTheirDelaysUnlessTheSenderStops) {
    Morva::GameObject* target = Make("Target");
    SignalProbe* probe = Script<SignalProbe>(target);
    Morva::GameObject* owner = Make("Owner");
    SignalOwner* component = Script<SignalOwner>(owner);

    SignalSender* sender = Sender({Receiver(target, nullptr, 0), Receiver(target, "OnOther", 1)});
    EXPECT_EQ(managed::ToUTF8(sender->receivers->begin()[0]->action), "OnSignal");  // the default message
    sender->SendSignals(component);
    EXPECT_TRUE(sender->hasFired);
    EXPECT_TRUE(probe->heard.empty());  // even a zero wait resumes in a later pass
    Frame();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnSignal"}));
    Frames(50);  // 0.83 s
    EXPECT_EQ(probe->heard.size(), 1u);
    Frames(15);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnSignal", "OnOther"}));

    // The deliveries belong to the sender: deactivating its object in between loses the later one.
    probe->heard.clear();
    sender->SendSignals(component);
    Frame();
    SetActive(owner, false);
    Frames(90);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnSignal"}));
}

TEST_F(SignalsTest, OnlyOnceCountsAnEmptySendAsTheOne) {
    Morva::GameObject* target = Make("Target");
    SignalProbe* probe = Script<SignalProbe>(target);
    SignalOwner* owner = Script<SignalOwner>(Make("Owner"));
    SignalSender* sender = Sender({});
    sender->onlyOnce = true;
    sender->SendSignals(owner);
    EXPECT_TRUE(sender->hasFired);

    sender->receivers = managed::Array<ReceiverItem*>::New(1);
    (*sender->receivers)[0] = Receiver(target, nullptr, 0);
    sender->SendSignals(owner);
    Frames(3);
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(SignalsTest, AMissingReceiverIsAWarningWithTheSenderAsContextAndTheOthersStillHear) {
    Morva::GameObject* target = Make("Target");
    SignalProbe* probe = Script<SignalProbe>(target);
    Morva::GameObject* plain = Make("Plain");  // no component has the message
    Morva::GameObject* ownerObject = Make("Gun");
    SignalOwner* owner = Script<SignalOwner>(ownerObject);
    SignalSender* sender =
        Sender({Receiver(nullptr, "OnStartFire", 0), Receiver(plain, nullptr, 0), Receiver(target, nullptr, 0)});
    sender->SendSignals(owner);
    Frame();

    ASSERT_EQ(Logged("No receiver of signal"), 1u);
    for (const sampletest::LogLine& line : log) {
        if (line.message.find("No receiver") == std::string::npos) continue;
        EXPECT_EQ(line.message, "No receiver of signal \"OnStartFire\" on object Gun (PlainScript)");
        EXPECT_NE(line.mode & kLogModeWarning, 0u);
        EXPECT_EQ(line.instanceID, owner->GetInstanceID());
    }
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnSignal"}));
}

class PoolTest : public SignalsTest {
  protected:
    // A spawner with one cache per size given, all copying `prefab`; its Awake runs when it is added.
    Spawner* MakeSpawner(Morva::GameObject* prefab, std::vector<int32_t> sizes) {
        Morva::GameObject* host = Make("Spawner", Vector3f(0, 0, 0), nullptr, false);
        Spawner* spawner = Script<Spawner>(host);
        spawner->caches = managed::Array<ObjectCache*>::New(int32_t(sizes.size()));
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto* cache = managed::New<ObjectCache>();
            cache->prefab = Wrap<MorvaEngine::GameObject>(prefab);
            cache->cacheSize = sizes[i];
            (*spawner->caches)[int32_t(i)] = cache;
        }
        SetActive(host, true);
        return spawner;
    }
    MorvaEngine::GameObject* Spawn(Morva::GameObject* prefab, float x) {
        return Spawner::Spawn(Wrap<MorvaEngine::GameObject>(prefab), MorvaEngine::Vector3{x, 0, 0},
                              MorvaEngine::Quaternion::get_identity());
    }
    static float X(MorvaEngine::GameObject* go) { return go->get_transform()->get_position().x; }
    static std::string Name(MorvaEngine::GameObject* go) { return managed::ToUTF8(go->get_name()); }
};

TEST_F(PoolTest, AnExhaustedPoolTakesBackTheCopyBeforeTheSearchStartAndPlacesItAnew) {
    Morva::GameObject* prefab = Make("Bullet");
    Spawner* spawner = MakeSpawner(prefab, {3});
    ObjectCache* cache = (*spawner->caches)[0];
    ASSERT_EQ(cache->objects->Length(), 3);
    // Copies are named with their index, start inactive and are all the same pool's.
    EXPECT_EQ(Name((*cache->objects)[0]), "Bullet(Clone)0");
    EXPECT_EQ(Name((*cache->objects)[2]), "Bullet(Clone)2");
    for (MorvaEngine::GameObject* copy : *cache->objects) EXPECT_FALSE(copy->get_activeSelf());

    MorvaEngine::GameObject* first = Spawn(prefab, 1);
    MorvaEngine::GameObject* second = Spawn(prefab, 2);
    // One back in the pool: the ring scan finds it again from the current index.
    Spawner::Destroy(first);
    EXPECT_FALSE(first->get_activeSelf());
    MorvaEngine::GameObject* third = Spawn(prefab, 3);
    EXPECT_EQ(third, (*cache->objects)[2]);
    MorvaEngine::GameObject* fourth = Spawn(prefab, 4);  // wraps round to the returned first copy
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(cache->cacheIndex, 1);
    EXPECT_EQ(Logged("exceeds cache size"), 0u);

    // All three out, the search starting at 1: the copy before it (index 0) is reused at the new place.
    MorvaEngine::GameObject* reused = Spawn(prefab, 9);
    EXPECT_EQ(reused, (*cache->objects)[0]);
    EXPECT_TRUE(reused->get_activeSelf());
    EXPECT_FLOAT_EQ(X(reused), 9);
    EXPECT_EQ(Logged("Spawn of Bullet exceeds cache size of 3! Reusing already active object."), 1u);
    EXPECT_EQ(cache->cacheIndex, 2);
    EXPECT_TRUE(second->get_activeSelf());
}

TEST_F(PoolTest, PooledCopiesGoBackAndStayWhilePlainObjectsAreDestroyedAtTheFrameEnd) {
    Morva::GameObject* prefab = Make("Bullet");
    Morva::GameObject* other = Make("Rock");
    Spawner* spawner = MakeSpawner(prefab, {2});

    MorvaEngine::GameObject* copy = Spawn(prefab, 1);
    Spawner::Destroy(copy);
    Spawner::Destroy(copy);  // twice: still in the pool, inactive, never destroyed
    Frame();
    EXPECT_TRUE(managed::IsAlive(copy));
    EXPECT_FALSE(copy->get_activeSelf());
    bool out = true;
    ASSERT_TRUE(spawner->activeCachedObjects->TryGetValue(copy, &out));
    EXPECT_FALSE(out);

    // No cache for this prefab: a new instance at the place, destroyed (not deactivated) at the frame's end.
    MorvaEngine::GameObject* rock = Spawn(other, 5);
    ASSERT_TRUE(managed::IsAlive(rock));
    EXPECT_FLOAT_EQ(X(rock), 5);
    EXPECT_FALSE(spawner->activeCachedObjects->ContainsKey(rock));
    Spawner::Destroy(rock);
    EXPECT_TRUE(managed::IsAlive(rock));
    Frame();
    EXPECT_FALSE(managed::IsAlive(rock));
}

TEST_F(PoolTest, TheLaterOfTwoCachesForAPrefabServesItAndASizeBelowOneIsReadAsOne) {
    Morva::GameObject* prefab = Make("Spark");
    Spawner* spawner = MakeSpawner(prefab, {2, 0});
    ObjectCache* later = (*spawner->caches)[1];
    EXPECT_EQ(later->cacheSize, 1);
    ASSERT_EQ(later->objects->Length(), 1);
    EXPECT_EQ(Spawn(prefab, 1), (*later->objects)[0]);
    EXPECT_EQ(Spawn(prefab, 2), (*later->objects)[0]);  // exhausted at once: the one copy comes back
    EXPECT_EQ(Logged("exceeds cache size of 1"), 1u);
    for (MorvaEngine::GameObject* copy : *(*spawner->caches)[0]->objects) EXPECT_FALSE(copy->get_activeSelf());
}

TEST_F(PoolTest, SpawnObjectStartsDisabledAndSignalsTheFrameAfterItsObjectWentBack) {
    Morva::GameObject* prefab = Make("Explosion");
    MakeSpawner(prefab, {2});
    Morva::GameObject* listener = Make("Listener");
    SignalProbe* probe = Script<SignalProbe>(listener);

    Morva::GameObject* spawnerObject = Make("SpawnPoint", Vector3f(4, 0, 0));
    auto* spawn = Script<Vantor::SpawnObject>(spawnerObject);
    spawn->objectToSpawn = Wrap<MorvaEngine::GameObject>(prefab);
    spawn->onDestroyedSignals = Sender({Receiver(listener, nullptr, 0)});
    Frames(2);
    // The start-up call (Main) switched it off before its first Update: it waits for its first signal.
    EXPECT_FALSE(spawn->get_enabled());
    EXPECT_TRUE(probe->heard.empty());

    spawn->OnSignal();
    EXPECT_TRUE(spawn->get_enabled());
    ASSERT_TRUE(spawn->spawned);
    EXPECT_FLOAT_EQ(X(spawn->spawned.Get()), 4);
    Frames(2);
    EXPECT_TRUE(probe->heard.empty());

    Spawner::Destroy(spawn->spawned.Get());  // back in the pool counts as gone
    Frame();                                 // Update sees it and sends; the delivery follows
    EXPECT_FALSE(spawn->get_enabled());
    Frame();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnSignal"}));
}

}  // namespace SampleSignalsTests
