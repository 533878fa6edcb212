#pragma once
// Signals and pooled spawning, what every other sample script leans on. A SignalSender delivers its
// receivers' messages by name after their delays, through coroutines that belong to the sending
// component. Spawner.Spawn and Spawner.Destroy stand in for instantiation and destruction: a prefab the
// scene's spawner has a cache for comes from a fixed pool of deactivated copies and goes back to it.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace MorvaEngine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace MorvaEngine

namespace Vantor {

// One receiver of a signal: the message named `action` goes to `receiver` after `delay` seconds.
class ReceiverItem : public System::Object {
    MORVA_CLASS("", ReceiverItem, System::Object)
  public:
    ReceiverItem();

    managed::Ref<MorvaEngine::GameObject> receiver;
    System::String* action = nullptr;  // "OnSignal"
    float delay = 0;

    // Waits the delay, then sends the message; a missing receiver is a warning with the sender as context.
    managed::Enumerator SendWithDelay(MorvaEngine::MonoBehaviour* sender);
};

class SignalSender : public System::Object {
    MORVA_CLASS("", SignalSender, System::Object)
  public:
    SignalSender();

    bool onlyOnce = false;
    managed::Array<ReceiverItem*>* receivers = nullptr;  // empty
    bool hasFired = false;                               // not serialized

    // Starts each receiver's delivery on the sender, so a delivery still waiting when the sender stops
    // running coroutines is lost.
    void SendSignals(MorvaEngine::MonoBehaviour* sender);
};

// One pool: cacheSize deactivated copies of the prefab, made at the spawner's Awake.
class ObjectCache : public System::Object {
    MORVA_CLASS("", ObjectCache, System::Object)
  public:
    managed::Ref<MorvaEngine::GameObject> prefab;
    int32_t cacheSize = 10;                                       // below 1 is read as 1
    managed::Array<MorvaEngine::GameObject*>* objects = nullptr;  // not serialized
    int32_t cacheIndex = 0;                                       // not serialized

    void Initialize();
    // The first inactive copy from cacheIndex on; with every copy out, the one looked at last is taken
    // back (with a warning) and handed out again.
    MorvaEngine::GameObject* GetNextObjectInCache();
};

class Spawner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", Spawner, MorvaEngine::MonoBehaviour)
  public:
    Spawner();

    static managed::StaticRoot<Spawner> spawner;  // the last one that woke
    managed::Array<ObjectCache*>* caches = nullptr;
    // Every pooled copy ever handed out: true while out, false once back.
    System::Collections::Generic::Dictionary<MorvaEngine::GameObject*, bool>* activeCachedObjects = nullptr;

    void Main() {}
    void Awake();
    // A copy from the last cache for the prefab, placed and then activated; a new instance without one.
    static MorvaEngine::GameObject* Spawn(MorvaEngine::GameObject* prefab, MorvaEngine::Vector3 position,
                                          MorvaEngine::Quaternion rotation);
    // A pooled copy goes back (deactivated); anything else is destroyed at the end of the frame.
    static void Destroy(MorvaEngine::GameObject* objectToDestroy);
};

// Spawns objectToSpawn at its own placement on a signal, then (with destroyed-signal receivers) watches
// the spawned object and signals once it is gone. Starts disabled: it waits for its first signal.
class SpawnObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpawnObject, MorvaEngine::MonoBehaviour)
  public:
    SpawnObject();

    managed::Ref<MorvaEngine::GameObject> objectToSpawn;
    SignalSender* onDestroyedSignals = nullptr;
    managed::Ref<MorvaEngine::GameObject> spawned;  // not serialized

    // The engine's start-up call of the script's top-level statements: disables the component.
    void Main();
    void OnSignal();
    void Update();
};

class DestroyObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", DestroyObject, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> objectToDestroy;

    void Main() {}
    void OnSignal();
};

class PlaySound : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PlaySound, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::AudioSource> audioSource;
    managed::Ref<MorvaEngine::AudioClip> sound;

    void Main() {}
    void Awake();
    void OnSignal();
};

}  // namespace Vantor
