/*
 * Collects loaded objects and later calls AwakeAfterLoad on them in an order set by class. Each
 * object goes into a numbered bucket, and the buckets are awakened in ascending order, sorted by
 * instance ID or with scripts in execution order. Since an awake call may destroy objects still
 * queued, items are normally resolved again by ID. The stored pointer is used only while
 * everything was queued through AddRegistered and the released-ID count has not moved.
 */
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace {

ScriptExecutionOrderFunction s_ExecutionOrder = nullptr;

bool ByInstanceID(const AwakeAfterLoadQueue::Item& a, const AwakeAfterLoadQueue::Item& b) {
    return a.instanceID < b.instanceID;
}

}  // namespace

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function) { s_ExecutionOrder = function; }

// Gives 0, the neutral order, for an object that is gone, is not a script, or when no order
// function is set.
int ScriptExecutionOrderOf(int32_t instanceID) {
    Morva::Object* object = ResolveObjectReference(instanceID);
    if (object == nullptr || !IsDerivedFrom(object->GetCachedClassID(), kMonoBehaviourClassID)) return 0;
    return s_ExecutionOrder != nullptr ? s_ExecutionOrder(*object) : 0;
}

AwakeAfterLoadQueue::AwakeAfterLoadQueue(MemoryLabel label) : m_Label(label) {}

// A lower number awakes earlier: managers at 0, then other non-component objects, with scripts at
// 7 after the rest. The exact class tests must stay ahead of the derived ones, or a component
// class with its own bucket would fall into 4.
int AwakeAfterLoadQueue::BucketForClass(int classID) {
    if (classID == kAnimatorClassID) return 5;
    if (classID == kMonoBehaviourClassID) return 7;
    if (classID == kTerrainDataClassID) return 6;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID) return 2;
    if (classID == kGameObjectClassID) return 4;
    if (classID == kCanvasClassID) return 3;
    if (IsDerivedFrom(classID, kComponentClassID)) return 4;
    if (IsDerivedFrom(classID, kGameManagerClassID)) return 0;
    return 1;
}

// Only remembers the count. Push applies it when a bucket gets its first item, so unused buckets
// allocate nothing.
void AwakeAfterLoadQueue::Reserve(size_t count) { m_Reserved = count; }

void AwakeAfterLoadQueue::Push(Morva::Object& object) {
    const int classID = object.GetClassID();
    const int bucket = BucketForClass(classID);
    std::vector<Item>& items = m_Buckets[bucket];
    if (bucket != kManagerBucket && items.capacity() < m_Reserved) items.reserve(m_Reserved);
    items.push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeAfterLoadQueue::Add(Morva::Object& object) {
    // One object queued this way makes the whole queue resolve by ID until Clear.
    m_AllRegistered = false;
    Push(object);
}

void AwakeAfterLoadQueue::AddRegistered(Morva::Object& object) {
    // The count at the first object is the baseline. If it was 40 then and is 41 now, some object
    // was released in between and the stored pointers can no longer be relied on.
    const uint64_t released = GetReleasedInstanceIDCount();
    if (!m_AnyRegistered) {
        m_AnyRegistered = true;
        m_ReleasedAtFirst = released;
    } else if (released != m_ReleasedAtFirst) {
        m_AllRegistered = false;  // an object added earlier may have gone since
    }
    Push(object);
}

size_t AwakeAfterLoadQueue::GetItemCount() const {
    size_t count = 0;
    for (const std::vector<Item>& bucket : m_Buckets) count += bucket.size();
    return count;
}

// Reads the stored pointers directly, so the queued objects must all still exist. The lock is held
// across the whole walk.
void AwakeAfterLoadQueue::RegisterAllInstanceIDs() {
    ObjectCreationLock lock;
    for (const std::vector<Item>& bucket : m_Buckets)
        for (const Item& item : bucket) RegisterObjectWithClassID(item.object);
}

void AwakeAfterLoadQueue::AwakeItems(const std::vector<Item>& items, int awakeMode) {
    // Look each object up again: an earlier awake call may have destroyed it. Objects that were in the
    // map when queued are still there, as they are, while no object has been released.
    for (const Item& item : items) {
        // Tested anew for each item, because the awake call just made may itself have released an
        // object.
        Morva::Object* object = m_AllRegistered && GetReleasedInstanceIDCount() == m_ReleasedAtFirst
                                    ? item.object
                                    : ResolveObjectReference(item.instanceID);
        if (object != nullptr) object->AwakeAfterLoad(awakeMode);
    }
}

void AwakeAfterLoadQueue::AwakeBucketSortedByID(int bucket, int awakeMode) {
    std::vector<Item>& items = m_Buckets[bucket];
    std::sort(items.begin(), items.end(), ByInstanceID);
    AwakeItems(items, awakeMode);
}

void AwakeAfterLoadQueue::AwakeAllSortedByID(int awakeMode) {
    for (int bucket = 0; bucket < kBucketCount; ++bucket) AwakeBucketSortedByID(bucket, awakeMode);
}

void AwakeAfterLoadQueue::AwakeInScriptOrder(int awakeMode) {
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        std::vector<Item>& items = m_Buckets[bucket];
        if (bucket == kScriptBucket) {
            std::vector<std::pair<int, Item>> ordered;
            ordered.reserve(items.size());
            // The order is fetched once per item before sorting, which keeps object lookups out of
            // the comparison.
            for (const Item& item : items) ordered.emplace_back(ScriptExecutionOrderOf(item.instanceID), item);
            std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
                if (a.first != b.first) return a.first < b.first;
                // Equal orders run from the highest instance ID down, the reverse of ByInstanceID.
                // Order and ID pairs (0, 10), (0, 12) and (-5, 3) awake as 3, 12, 10.
                return a.second.instanceID > b.second.instanceID;
            });
            for (size_t i = 0; i < items.size(); ++i) items[i] = ordered[i].second;
        }
        AwakeItems(items, awakeMode);
    }
}

// Swapping with an empty vector also frees the memory, which clear() would keep.
void AwakeAfterLoadQueue::ClearBucket(int bucket) { std::vector<Item>().swap(m_Buckets[bucket]); }

void AwakeAfterLoadQueue::Clear() {
    for (int bucket = 0; bucket < kBucketCount; ++bucket) ClearBucket(bucket);
    // Back to the starting state, so the next AddRegistered takes a new baseline. The reserved
    // count stays.
    m_AllRegistered = true;
    m_AnyRegistered = false;
}
