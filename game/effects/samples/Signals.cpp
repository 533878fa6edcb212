/*
 * Delivers delayed, named messages and recycles spawned objects through pools, with small
 * components that spawn, destroy or play a sound on a signal. SendSignals starts one coroutine per
 * receiver on the sending component, and each sends its message after its own delay.
 * Spawner::Awake fills the caches and publishes itself in a static root, which the static Spawn
 * and Destroy read. A copy's active flag tells a cache whether it is free, while
 * activeCachedObjects tells Destroy whether an object belongs to a pool. Spawn and Destroy fall
 * back to plain instantiation and destruction when no spawner or cache applies.
 */
#include "game/effects/samples/Signals.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor {

using MorvaEngine::GameObject;

ReceiverItem::ReceiverItem() : action(MORVA_LITERAL("OnSignal")) {}

managed::Enumerator ReceiverItem::SendWithDelay(MorvaEngine::MonoBehaviour* sender) {
    // The yield comes before the send even when delay is 0, so the receiver is looked at only when
    // the coroutine resumes, not when the signal was raised.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(delay);
    if (receiver) {
        receiver->SendMessage(action);
        co_return;
    }
    std::string text = "No receiver of signal \"" + managed::ToUTF8(action) + "\" on object " +
                       managed::ToUTF8(sender->get_name()) + " (" + sender->GetClass()->GetName() + ")";
    MorvaEngine::Debug::LogWarning(System::String::New(text), sender);
}

SignalSender::SignalSender() : receivers(managed::Array<ReceiverItem*>::New(0)) {}

void SignalSender::SendSignals(MorvaEngine::MonoBehaviour* sender) {
    // Without onlyOnce every call delivers again; hasFired alone blocks nothing. It is set even if
    // there were no receivers, so an empty first call also uses up a one-time sender.
    if (hasFired && onlyOnce) return;
    if (receivers != nullptr) {
        for (ReceiverItem* item : *receivers)
            if (item != nullptr) sender->StartCoroutine(item->SendWithDelay(sender));
    }
    hasFired = true;
}

void ObjectCache::Initialize() {
    // A size below 1 from a scene would leave the ring scan dividing by zero.
    if (cacheSize < 1) cacheSize = 1;
    objects = managed::Array<GameObject*>::New(cacheSize);
    for (int32_t i = 0; i < cacheSize; ++i) {
        auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab.Get()));
        (*objects)[i] = copy;
        if (copy == nullptr) continue;
        // GetNextObjectInCache treats an inactive copy as free, so a copy left active here would
        // count as already handed out.
        copy->SetActive(false);
        // The slot number is appended to the copy's own name, so the pool's copies can be told
        // apart: slot 3 ends in "3".
        copy->set_name(System::String::New(managed::ToUTF8(copy->get_name()) + std::to_string(i)));
    }
}

// Scans the ring from cacheIndex and stops at the first inactive copy. If all are active, the scan
// goes full circle and cacheIndex is back where it began. With three active copies and cacheIndex
// 0 it looks at 0, 1, 2, reuses 2 and leaves cacheIndex at 1; the next full scan ends on 0.
GameObject* ObjectCache::GetNextObjectInCache() {
    managed::Ref<GameObject> copy;
    for (int32_t i = 0; i < cacheSize; ++i) {
        copy = (*objects)[cacheIndex];
        if (!copy->get_activeSelf()) break;
        cacheIndex = (cacheIndex + 1) % cacheSize;
    }
    if (copy->get_activeSelf()) {
        std::string text = "Spawn of " + managed::ToUTF8(prefab->get_name()) + " exceeds cache size of " +
                           std::to_string(cacheSize) + "! Reusing already active object.";
        MorvaEngine::Debug::LogWarning(System::String::New(text), copy.Get());
        // Deactivates the copy and marks it as returned, so Spawn's later SetActive(true) is a
        // real activation and scripts such as SimpleBullet get OnEnable again.
        Spawner::Destroy(copy.Get());
    }
    // Steps past the copy being handed out, so the next search starts with its neighbour.
    cacheIndex = (cacheIndex + 1) % cacheSize;
    return copy.Get();
}

managed::StaticRoot<Spawner> Spawner::spawner{managed::StaticImage::Game};

Spawner::Spawner() : caches(managed::Array<ObjectCache*>::New(0)) {}

void Spawner::Awake() {
    spawner = this;
    int32_t total = 0;
    if (caches != nullptr) {
        for (ObjectCache* cache : *caches) {
            if (cache == nullptr) continue;
            cache->Initialize();
            total += cache->cacheSize;
        }
    }
    (void)total;  // the table grows as copies go out; its start size only saves rehashing
    activeCachedObjects = managed::New<System::Collections::Generic::Dictionary<GameObject*, bool>>();
}

GameObject* Spawner::Spawn(GameObject* prefab, MorvaEngine::Vector3 position, MorvaEngine::Quaternion rotation) {
    managed::Ref<Spawner> current(spawner.Get());
    ObjectCache* cache = nullptr;
    if (current && current->caches != nullptr) {
        // The loop runs on after a match, so a later cache for the same prefab wins over an
        // earlier one.
        for (ObjectCache* candidate : *current->caches)
            if (candidate != nullptr && candidate->prefab == prefab) cache = candidate;
    }
    if (cache == nullptr) return managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab, position, rotation));
    GameObject* copy = cache->GetNextObjectInCache();
    MorvaEngine::Transform* transform = copy->get_transform();
    // Placement precedes activation, so scripts that run on enabling already see the new position
    // and rotation.
    transform->set_position(position);
    transform->set_rotation(rotation);
    copy->SetActive(true);
    // Adds the copy on its first use; this key is what makes Destroy return it to the pool instead
    // of destroying it.
    current->activeCachedObjects->set_Item(copy, true);
    return copy;
}

void Spawner::Destroy(GameObject* objectToDestroy) {
    managed::Ref<Spawner> current(spawner.Get());
    // The test is for the key, not its value, so returning a copy twice only deactivates it again.
    // A pooled copy that was never handed out has no key and would be destroyed.
    if (current && current->activeCachedObjects != nullptr && objectToDestroy != nullptr &&
        current->activeCachedObjects->ContainsKey(objectToDestroy)) {
        objectToDestroy->SetActive(false);
        current->activeCachedObjects->set_Item(objectToDestroy, false);
        return;
    }
    MorvaEngine::Object::Destroy(objectToDestroy);
}

SpawnObject::SpawnObject() : onDestroyedSignals(managed::New<SignalSender>()) {}

void SpawnObject::Main() { set_enabled(false); }

void SpawnObject::OnSignal() {
    MorvaEngine::Transform* own = get_transform();
    // A further signal overwrites spawned, so only the newest object is watched.
    spawned = Spawner::Spawn(objectToSpawn.Get(), own->get_position(), own->get_rotation());
    // With no receivers the component stays disabled and Update has nothing to watch.
    if (onDestroyedSignals->receivers != nullptr && onDestroyedSignals->receivers->Length() > 0) set_enabled(true);
}

void SpawnObject::Update() {
    // A pooled copy is deactivated rather than destroyed, so an inactive object counts as gone
    // too.
    if (!spawned || !spawned->get_activeInHierarchy()) {
        onDestroyedSignals->SendSignals(this);
        // Disabling ends the watch after one report; the next OnSignal enables it again.
        set_enabled(false);
    }
}

// Goes through the spawner so that a pooled object returns to its cache.
void DestroyObject::OnSignal() { Spawner::Destroy(objectToDestroy.Get()); }

void PlaySound::Awake() {
    // A source that is already assigned is kept; the component's own one only fills a gap.
    if (!audioSource) audioSource = get_audio();
}

void PlaySound::OnSignal() {
    // With no sound set, the source plays the clip it already has.
    if (sound) audioSource->set_clip(sound.Get());
    audioSource->Play();
}

MORVA_BIND(ReceiverItem) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(receiver);
    MORVA_FIELD(action);
    MORVA_FIELD(delay);
    MORVA_METHOD(SendWithDelay);
}

MORVA_BIND(SignalSender) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(onlyOnce);
    MORVA_FIELD(receivers);
    // Left out of the serialized data, so a loaded sender starts as not yet fired.
    MORVA_FIELD(hasFired, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(SendSignals);
}

MORVA_BIND(ObjectCache) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(prefab);
    MORVA_FIELD(cacheSize);
    // Initialize builds the copies anew, so they are run state and not scene data.
    MORVA_FIELD(objects, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(cacheIndex, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetNextObjectInCache);
}

MORVA_BIND(Spawner) {
    using namespace managed;
    MORVA_STATIC_FIELD(spawner);
    MORVA_FIELD(caches);
    MORVA_FIELD(activeCachedObjects, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Spawn);
    MORVA_METHOD(Destroy);
}

MORVA_BIND(SpawnObject) {
    using namespace managed;
    MORVA_FIELD(objectToSpawn);
    MORVA_FIELD(onDestroyedSignals);
    MORVA_FIELD(spawned, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnSignal);
    MORVA_METHOD(Update);
}

MORVA_BIND(DestroyObject) {
    MORVA_FIELD(objectToDestroy);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnSignal);
}

MORVA_BIND(PlaySound) {
    MORVA_FIELD(audioSource);
    MORVA_FIELD(sound);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnSignal);
}

}  // namespace Vantor
