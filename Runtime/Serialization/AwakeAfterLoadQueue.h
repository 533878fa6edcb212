#pragma once
// AwakeAfterLoadQueue: objects loaded or activated together, awakened in a fixed class order:
// managers, assets, rigid bodies, canvases, game objects and components, animators, terrain data,
// script behaviours. Classes that are not registered yet fall into the asset bucket.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"

namespace Morva {
class Object;
}

class AwakeAfterLoadQueue {
  public:
    static constexpr int kBucketCount = 8;
    static constexpr int kManagerBucket = 0;
    static constexpr int kScriptBucket = 7;

    struct Item {
        Morva::Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit AwakeAfterLoadQueue(MemoryLabel label);
    static int BucketForClass(int classID);

    // Room for count items in each of buckets 1 to 7 that receives any, made at its first item (the
    // managers' bucket grows as needed): a clone's objects fill two or three of the seven.
    void Reserve(size_t count);
    void Add(Morva::Object& object);
    // An object the caller has just found in the instance-ID map: while no object anywhere is
    // released, the awake calls use the queued pointers as they are instead of looking each one up.
    void AddRegistered(Morva::Object& object);
    // Publishes every object in the instance-ID map under one hold of the object lock.
    void RegisterAllInstanceIDs();
    void AwakeAllSortedByID(int awakeMode);
    void AwakeBucketSortedByID(int bucket, int awakeMode);
    // Insertion order, except the script bucket, which goes by script execution order.
    void AwakeInScriptOrder(int awakeMode);
    void ClearBucket(int bucket);
    void Clear();

    const std::vector<Item>& GetBucket(int bucket) const { return m_Buckets[bucket]; }
    size_t GetItemCount() const;
    MemoryLabel GetMemoryLabel() const { return m_Label; }

  private:
    void AwakeItems(const std::vector<Item>& items, int awakeMode);
    void Push(Morva::Object& object);

    MemoryLabel m_Label;
    std::vector<Item> m_Buckets[kBucketCount];
    size_t m_Reserved = 0;
    bool m_AllRegistered = true;  // every item came through AddRegistered...
    bool m_AnyRegistered = false;
    uint64_t m_ReleasedAtFirst = 0;  // ...with this many objects released before the first
};

// The execution order of a script behaviour's script; installed by the scripting module (until then
// every behaviour has order 0).
typedef int (*ScriptExecutionOrderFunction)(Morva::Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
int ScriptExecutionOrderOf(int32_t instanceID);
