/*
 * Frees loaded assets that nothing reaches any more, with a mark and sweep over the live native
 * objects. UnloadUnusedAssets snapshots those objects into a table, marks the roots, maps instance
 * IDs to table indices, then adds what the global managers and, if asked, the managed side refer
 * to. Marked entries go through one stack, and each one popped marks its own references until the
 * stack is empty; what is still unmarked is destroyed by ID. The order is fixed: indices must be
 * final before they are mapped, and the map must exist before an ID can be marked.
 */
#include "Runtime/Player/UnloadUnusedAssets.h"

#include <time.h>

#include <unordered_map>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

UnusedAssetsScriptingHooks s_Hooks;
// Fast paths by exact class ID (the engine's IDs are below 236).
UnusedAssetsFastPath s_UnusedAssetsFastPaths[236] = {};

// A table entry packs its class ID and two flags into one word: bits 0 to 28 hold the ID, bit 29
// the mark, bit 30 persistence. Class 43 on a persistent object is 0x4000002B, and 0x6000002B once
// marked.
constexpr uint32_t kClassIDMask = (1u << 29) - 1;
constexpr uint32_t kMarkedBit = 1u << 29;
constexpr uint32_t kPersistentBit = 1u << 30;
constexpr int32_t kDenseIndexLimit = 64000;
constexpr uint32_t kRemapOptions = 0x2002000;

// Reached but never traversed: their references keep nothing alive.
bool IsLeafClass(int classID) {
    switch (classID) {
        case 27:
        case 28:
        case 43:
        case 78:
        case 84:
        case 89:
        case 94:
        case 115:
        case 117:
        case 142:
        case 147:
        case 149:
        case 150:
        case 158:
        case 171:
            return true;
        default:
            return false;
    }
}

// The engine clock, so a run on a stepped clock prints the same timings every time.
double NowMs() { return GetTimeSinceStartup() * 1000.0; }

// Subtracts in double before narrowing. After ten hours the clock reads 36,000,000 ms, where
// neighbouring floats lie 4 ms apart, so narrowing first would lose short phases.
float ElapsedMs(double from, double to) { return float(to - from); }

// Holds one run's state. References arrive from transfers through the ID functor, from fast paths
// through the marker interface and from scripts through MarkManaged, and all of them end in
// MarkInstanceID.
class GenericSlowGarbageCollector : public GenerateIDFunctor, public UnusedAssetsMarker {
  public:
    struct Entry {
        Morva::Object* object;
        uint32_t flags;
    };

    explicit GenericSlowGarbageCollector(bool includeManaged)
        : m_Transfer(kRemapOptions, false), m_IncludeManaged(includeManaged) {
        m_Transfer.SetGenerateIDFunctor(this);
    }

    // Called back by the transfer with a reference's ID. Returning it unchanged turns the remap
    // into a plain visit.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override {
        (void)metaFlags;
        MarkInstanceID(instanceID);
        return instanceID;
    }

    void FindLiveObjects(size_t count) {
        std::vector<Morva::Object*> objects;
        objects.reserve(count);
        FindObjectsOfClass(Morva::Object::kClassID, &objects, false);
        m_Table.reserve(objects.size());
        m_Stack.reserve(objects.size());
        for (Morva::Object* object : objects) {
            uint32_t flags = uint32_t(object->GetCachedClassID()) & kClassIDMask;
            if (object->IsPersistent()) flags |= kPersistentBit;
            m_Table.push_back(Entry{object, flags});
        }
    }

    // Marks by table index, since the ID map isn't built yet. Persistent assets other than bundles
    // are no roots unless they carry kDontSave. The script test comes before the component test,
    // which would otherwise make a root of a script object without a GameObject.
    void MarkRoots() {
        for (size_t j = 0; j < m_Table.size();) {
            Entry& entry = m_Table[j];
            int classID = int(entry.flags & kClassIDMask);
            bool root = false;
            if ((entry.flags & kPersistentBit) != 0 && classID == kAssetBundleClassID) {
                root = true;
            } else if ((entry.flags & kPersistentBit) == 0 &&
                       (classID == kGameObjectClassID || classID == kTransformClassID)) {
                // Scene objects are never candidates and are reached through their components.
                entry = m_Table.back();
                // The last entry now fills slot j, so j stays put to examine it. Indices already
                // on the stack are below j and remain valid.
                m_Table.pop_back();
                continue;
            } else if ((entry.flags & kPersistentBit) == 0 && classID == kMonoBehaviourClassID) {
                Morva::Component* component = static_cast<Morva::Component*>(entry.object);
                root = component->GetGameObjectPtr() != nullptr;  // a script object without one is an asset
            } else if ((entry.flags & kPersistentBit) == 0 &&
                       (IsDerivedFrom(classID, kComponentClassID) || classID == kAssetBundleClassID)) {
                root = true;
            }
            if (!root && (entry.object->GetHideFlags() & kDontSave) != 0) root = true;
            if (root) MarkIndex(int32_t(j));
            ++j;
        }
    }

    // Marked entries are left out, as finding them again would change nothing. With unmarked IDs
    // 10 and -4 and a marked 900, largest is 10, the dense array gets 11 slots and -4 goes to the
    // hash; a lookup of 900 finds nothing.
    void CreateObjectMapping() {
        int32_t largest = 0;
        for (const Entry& entry : m_Table) {
            if ((entry.flags & kMarkedBit) != 0) continue;
            largest = std::max(largest, entry.object->GetInstanceID());
        }
        bool dense = largest < kDenseIndexLimit;
        if (dense) m_Dense.assign(size_t(largest) + 1, -1);
        for (size_t i = 0; i < m_Table.size(); ++i) {
            const Entry& entry = m_Table[i];
            if ((entry.flags & kMarkedBit) != 0) continue;
            int32_t id = entry.object->GetInstanceID();
            if (id > 0 && dense)
                m_Dense[size_t(id)] = int32_t(i);
            else
                m_Hash[id] = int32_t(i);
        }
    }

    // An ID that isn't mapped, such as a dropped scene object's, is ignored. When the largest ID
    // was too big for a dense array, m_Dense is empty and every lookup goes to the hash.
    void MarkInstanceID(int32_t instanceID) override {
        if (instanceID == 0) return;
        int32_t index = -1;
        if (instanceID > 0 && size_t(instanceID) < m_Dense.size()) {
            index = m_Dense[size_t(instanceID)];
        } else {
            auto it = m_Hash.find(instanceID);
            if (it != m_Hash.end()) index = it->second;
        }
        if (index >= 0) MarkIndex(index);
    }

    void MarkObject(Morva::Object* object) override {
        if (object != nullptr) MarkInstanceID(object->GetInstanceID());
    }

    void MarkGlobalManagers() {
        for (int slot = 0; slot < kManagerCount; ++slot) MarkObject(GlobalManagerAt(slot));
    }

    void MarkManagedStatics() {
        if (!m_IncludeManaged || s_Hooks.beginWalk == nullptr) return;
        m_Walk = s_Hooks.beginWalk(m_Table.size() * 2, &MarkManaged, this);
        if (m_Walk != nullptr && s_Hooks.walkStatics != nullptr) s_Hooks.walkStatics(m_Walk);
    }

    // Runs after the first trace, which still hands script objects to the walk. Clearing m_Walk
    // keeps the second trace from using a walk that has ended.
    void EndManagedWalk() {
        if (m_Walk != nullptr && s_Hooks.endWalk != nullptr) s_Hooks.endWalk(m_Walk);
        m_Walk = nullptr;
    }

    void ProcessStack() {
        while (!m_Stack.empty()) {
            int32_t index = m_Stack.back();
            m_Stack.pop_back();
            ProcessObject(index);
        }
    }

    void CollectUnmarked(std::vector<int32_t>& all, std::vector<int32_t>& behaviours) const {
        for (const Entry& entry : m_Table) {
            if ((entry.flags & kMarkedBit) != 0) continue;
            all.push_back(entry.object->GetInstanceID());
            if ((entry.flags & kClassIDMask) == kMonoBehaviourClassID) behaviours.push_back(all.back());
        }
    }

  private:
    static void MarkManaged(const int32_t* ids, int count, void* self) {
        for (int i = 0; i < count; ++i) static_cast<GenericSlowGarbageCollector*>(self)->MarkInstanceID(ids[i]);
    }

    // Marks before pushing, so reference cycles end and no index is pushed twice. Leaf classes are
    // marked but not pushed, so a fast path set for one of them is never called.
    void MarkIndex(int32_t index) {
        Entry& entry = m_Table[size_t(index)];
        if ((entry.flags & kMarkedBit) != 0) return;
        entry.flags |= kMarkedBit;
        if (!IsLeafClass(int(entry.flags & kClassIDMask))) m_Stack.push_back(index);
    }

    void ProcessObject(int32_t index) {
        Morva::Object* object = m_Table[size_t(index)].object;
        int classID = int(m_Table[size_t(index)].flags & kClassIDMask);
        if (classID == kGameObjectClassID) {
            Morva::GameObject& go = *static_cast<Morva::GameObject*>(object);
            for (int i = 0; i < go.GetComponentCount(); ++i) MarkObject(go.GetComponentAtIndex(i));
            return;
        }
        // Going both down and up means that reaching one transform of a prefab keeps its whole
        // hierarchy.
        if (classID == kTransformClassID) {
            Morva::Transform& transform = *static_cast<Morva::Transform*>(object);
            MarkObject(transform.GetGameObjectPtr());
            for (int i = 0; i < transform.GetChildCount(); ++i) MarkObject(transform.GetChild(i));
            MarkObject(transform.GetParent());
            return;
        }
        // A fast path replaces both the transfer and the script walk below, so it has to mark each
        // reference that should keep something alive.
        if (classID >= 0 && classID < 236 && s_UnusedAssetsFastPaths[classID] != nullptr) {
            s_UnusedAssetsFastPaths[classID](*object, *this);
            return;
        }
        // Every other class visits its references through its own transfer.
        object->TransferPPtrRemap(m_Transfer);
        if (classID == kMonoBehaviourClassID && m_IncludeManaged && m_Walk != nullptr &&
            s_Hooks.walkBehaviour != nullptr)
            s_Hooks.walkBehaviour(m_Walk, *object);
    }

    std::vector<Entry> m_Table;
    std::vector<int32_t> m_Dense;
    std::unordered_map<int32_t, int32_t> m_Hash;
    std::vector<int32_t> m_Stack;
    PPtrRemapTransfer m_Transfer;
    bool m_IncludeManaged;
    void* m_Walk = nullptr;
};

}  // namespace

UnusedAssetsScriptingHooks& GetUnusedAssetsScriptingHooks() { return s_Hooks; }

// An ID outside 0 to 235 is ignored, and a null path puts the class back on its transfer.
void SetUnusedAssetsFastPath(int classID, UnusedAssetsFastPath path) {
    if (classID >= 0 && classID < 236) s_UnusedAssetsFastPaths[classID] = path;
}

UnusedAssetsResult UnloadUnusedAssets(bool includeManaged) {
    double t0 = NowMs();
    size_t count0 = GetLiveObjectCount();
    GenericSlowGarbageCollector collector(includeManaged);
    collector.FindLiveObjects(count0);
    collector.MarkRoots();
    double t1 = NowMs();
    collector.CreateObjectMapping();
    double t2 = NowMs();
    collector.MarkGlobalManagers();
    collector.MarkManagedStatics();
    collector.ProcessStack();
    collector.EndManagedWalk();
    // What the walk reported as it ended is traced too: a kept prefab keeps its components and children.
    collector.ProcessStack();
    double t3 = NowMs();
    if (GetLiveObjectCount() != count0)
        ErrorString(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
            "crashes.");
    std::vector<int32_t> unmarked;
    std::vector<int32_t> behaviours;
    collector.CollectUnmarked(unmarked, behaviours);
    if (s_Hooks.disableForAssetUnload != nullptr)
        for (int32_t id : behaviours)
            if (Morva::Object* behaviour = FindObjectFromInstanceID(id)) s_Hooks.disableForAssetUnload(*behaviour);
    DestroyObjectsByInstanceID(unmarked.data(), int(unmarked.size()));
    double t4 = NowMs();
    UnusedAssetsResult result;
    // A net difference in live objects: 1200 before and 900 after gives 300, however many IDs were
    // passed for destruction.
    result.unloadedCount = int(count0) - int(GetLiveObjectCount());
    if (PersistentManager* manager = GetPersistentManager()) manager->UnloadUnusedStreams();
    double t5 = NowMs();
    result.loadedAfter = int(GetLiveObjectCount());
    PrintToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                   result.unloadedCount, result.loadedAfter);
    // The phases are wider than their labels: FindLiveObjects includes marking the roots, and
    // DeleteObjects includes gathering and disabling. Releasing unused streams counts only in the
    // total, which can therefore exceed the sum of the phases.
    PrintToConsole(
        "Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
        "DeleteObjects: %f ms)\n\n",
        double(ElapsedMs(t0, t5)), double(ElapsedMs(t0, t1)), double(ElapsedMs(t1, t2)), double(ElapsedMs(t2, t3)),
        double(ElapsedMs(t3, t4)));
    return result;
}
