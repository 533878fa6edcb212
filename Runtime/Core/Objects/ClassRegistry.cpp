/*
 * Keeps a record per registered class, answers lookups by ID and by name, and drives the classes'
 * lifetime callbacks. Callbacks are collected first; InitializeClassRegistry then runs the
 * registration ones, fills gaps with placeholders and flattens the records' base chains into the
 * bit matrix that IsDerivedFrom reads. The initialise, post-initialise and cleanup passes walk the
 * same callback list. Records and callbacks are separate state: DestroyClassRegistryTables frees
 * the former, CleanupClasses the latter.
 */
#include "Runtime/Core/Objects/ClassRegistry.h"

#include <cstring>
#include <map>
#include <string>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

// Compares the text, not the pointers, so a caller's own string finds the key stored from another
// copy.
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct ClassLifetimeEntry {
    ClassLifetimeFunction registerClass;
    ClassLifetimeFunction initializeClass;
    ClassLifetimeFunction postInitializeClass;
    ClassLifetimeFunction cleanupClass;
};

// A std::map keeps its nodes in place as it grows; the base pointers and s_ClassArray rely on
// that.
typedef std::map<int32_t, RTTI> ClassMap;
// The keys are the className copies owned by the records, so this map must not outlive them.
typedef std::map<const char*, int32_t, CStringLess> NameMap;

ClassMap* s_ClassMap = nullptr;
NameMap* s_NameMap = nullptr;
std::vector<uint64_t>* s_RegisteredBits = nullptr;
// Read as 64-bit words; bit (base + derived * 236).
std::vector<uint64_t>* s_DerivedClassBits = nullptr;
int s_ClassIDSlotCount = 0;
std::vector<ClassLifetimeEntry>* s_Lifetimes = nullptr;
// Direct lookup for the IDs of the matrix; the map holds every record.
RTTI* s_ClassArray[kClassIDSlotCount] = {};

template <class T>
T* NewTable() {
    void* memory = ObjectAllocate(sizeof(T), alignof(T), MemoryLabel::BaseObject);
    return new (memory) T();
}

// Counterpart of NewTable: the label must match the one used there. Nulling the pointer makes a
// second call harmless and lets the table be created again.
template <class T>
void DeleteTable(T*& table) {
    if (table == nullptr) return;
    table->~T();
    ObjectFree(table, MemoryLabel::BaseObject);
    table = nullptr;
}

// Bit 946 (base 2, derived 4: 2 + 4 * 236) is bit 50 of word 14.
inline void SetBit(std::vector<uint64_t>& bits, size_t bit, bool value) {
    uint64_t mask = uint64_t(1) << (bit & 63);
    if (value)
        bits[bit >> 6] |= mask;
    else
        bits[bit >> 6] &= ~mask;
}

}  // namespace

// Borrows the storage of s_DerivedClassBits, so it is nulled before that vector is refilled or
// freed.
const uint64_t* g_DerivedClassBits = nullptr;

void CreateClassRegistryTables() {
    if (s_ClassMap != nullptr) return;
    s_NameMap = NewTable<NameMap>();
    s_ClassMap = NewTable<ClassMap>();
    s_RegisteredBits = NewTable<std::vector<uint64_t>>();
    s_DerivedClassBits = NewTable<std::vector<uint64_t>>();
}

void DestroyClassRegistryTables() {
    // Goes first, as its keys point at the names deleted next.
    DeleteTable(s_NameMap);
    if (s_ClassMap != nullptr) {
        for (auto& entry : *s_ClassMap) delete[] entry.second.className;
    }
    DeleteTable(s_ClassMap);
    for (RTTI*& slot : s_ClassArray) slot = nullptr;
    DeleteTable(s_RegisteredBits);
    g_DerivedClassBits = nullptr;
    DeleteTable(s_DerivedClassBits);
    s_ClassIDSlotCount = 0;
}

bool IsClassRegistryCreated() { return s_ClassMap != nullptr; }

// The base must already be registered: an unknown base ID leaves the base null, which cuts the
// class off from its ancestors in the matrix.
void AddClassToRegistry(int classID, int baseClassID, const char* name, int size, ObjectFactoryFunction factory,
                        bool isAbstract) {
    if (s_ClassMap == nullptr) CreateClassRegistryTables();
    if (s_ClassMap->find(classID) != s_ClassMap->end()) return;  // the first registration wins
    RTTI record;
    record.base = baseClassID == -1 ? nullptr : FindClassRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    record.className = copy;
    record.size = size;
    record.isAbstract = isAbstract;
    // Later pointers must refer to the map's copy, not to the local record.
    RTTI& stored = (*s_ClassMap)[classID] = record;
    if (classID >= 0 && classID < kClassIDSlotCount) s_ClassArray[classID] = &stored;
    // emplace keeps an existing key, so if two IDs share a name, ClassIDForName answers the one
    // registered first.
    s_NameMap->emplace(stored.className, classID);
}

// IDs 0-235 never touch the map, so they answer null even before the tables exist. A returned
// record is valid until DestroyClassRegistryTables.
RTTI* FindClassRecord(int classID) {
    if (classID >= 0 && classID < kClassIDSlotCount) return s_ClassArray[classID];
    if (s_ClassMap == nullptr) return nullptr;
    auto it = s_ClassMap->find(classID);
    return it == s_ClassMap->end() ? nullptr : &it->second;
}

const char* ClassNameForID(int classID) {
    static const char kEmpty[] = "";
    RTTI* record = FindClassRecord(classID);
    return record != nullptr ? record->className : kEmpty;
}

int ClassIDForName(const char* name) {
    if (s_NameMap == nullptr || name == nullptr) return -1;
    auto it = s_NameMap->find(name);
    return it == s_NameMap->end() ? -1 : it->second;
}

// 0 is also the root class's own ID, so the answer alone does not tell a child of the root from an
// unregistered class.
int GetSuperClassID(int classID) {
    RTTI* record = FindClassRecord(classID);
    if (record == nullptr || record->base == nullptr) return 0;
    return record->base->classID;
}

// Appends in ascending ID order without clearing the output. The class itself is included, since
// the matrix marks it as derived from itself. Nothing is found until the matrix is built.
void FindAllDerivedClasses(int classID, std::vector<int32_t>& out, bool onlyNonAbstract) {
    if (s_ClassMap == nullptr) return;
    for (auto& entry : *s_ClassMap) {
        if (!IsDerivedFrom(entry.first, classID)) continue;
        if (onlyNonAbstract && entry.second.isAbstract) continue;
        out.push_back(entry.first);
    }
}

void AddClassLifecycleCallbacks(int classID, ClassLifetimeFunction registerClass, ClassLifetimeFunction initializeClass,
                                ClassLifetimeFunction postInitializeClass, ClassLifetimeFunction cleanupClass) {
    if (classID < 0) return;
    if (s_Lifetimes == nullptr) {
        void* memory = ObjectAllocate(sizeof(std::vector<ClassLifetimeEntry>), 16, MemoryLabel::Permanent);
        s_Lifetimes = new (memory) std::vector<ClassLifetimeEntry>();
    }
    // The list is indexed by class ID and gaps hold null callbacks: registering 114 first makes
    // 115 entries.
    if (s_Lifetimes->size() < size_t(classID) + 1) s_Lifetimes->resize(size_t(classID) + 1, ClassLifetimeEntry{});
    ClassLifetimeEntry& entry = (*s_Lifetimes)[classID];
    bool same = entry.registerClass == registerClass && entry.initializeClass == initializeClass &&
                entry.postInitializeClass == postInitializeClass && entry.cleanupClass == cleanupClass;
    bool occupied = entry.registerClass != nullptr || entry.initializeClass != nullptr ||
                    entry.postInitializeClass != nullptr || entry.cleanupClass != nullptr;
    // Two modules may list the same class; an identical repeat changes nothing and stays quiet.
    if (occupied && !same)
        ReportLogFormat(kLogModeError | kLogModeFatal | kLogModeSevere,
                        "ClassID: %d is already registered. ClassID's have to be unique", classID);
    entry = ClassLifetimeEntry{registerClass, initializeClass, postInitializeClass, cleanupClass};
}

ClassLifetimeFunction GetRegisterClassFunction(int classID) {
    if (s_Lifetimes == nullptr || classID < 0 || size_t(classID) >= s_Lifetimes->size()) return nullptr;
    return (*s_Lifetimes)[classID].registerClass;
}

void InitializeClassRegistry() {
    if (s_Lifetimes == nullptr) return;
    if (s_ClassMap == nullptr) CreateClassRegistryTables();
    // The table may grow while registration functions run; read its length each time.
    for (size_t i = 0; i < s_Lifetimes->size(); ++i) {
        // Copied out before the call, because the function may add callbacks and so move the
        // vector's storage.
        ClassLifetimeFunction fn = (*s_Lifetimes)[i].registerClass;
        if (fn != nullptr) fn();
    }
    // Must follow the real registrations, as the first one wins, and precede the matrix so that
    // placeholders get their bits.
    RegisterClassTablePlaceholders();
    s_ClassIDSlotCount = kClassIDSlotCount;
    const size_t bitCount = size_t(kClassIDSlotCount) * kClassIDSlotCount;
    g_DerivedClassBits = nullptr;
    // 236 * 236 = 55696 bits, rounded up to 871 words.
    s_DerivedClassBits->assign((bitCount + 63) / 64, 0);
    s_RegisteredBits->assign((kClassIDSlotCount + 63) / 64, 0);
    for (int k = 0; k < kClassIDSlotCount; ++k) {
        RTTI* derived = FindClassRecord(k);
        SetBit(*s_RegisteredBits, k, derived != nullptr);
        if (derived == nullptr) continue;
        // Starts at the class itself and climbs to the root. With the class table's bases, 224
        // sets the bits for 224, 4, 2, 18 and 0.
        for (RTTI* walk = derived; walk != nullptr; walk = walk->base) {
            if (walk->classID >= 0 && walk->classID < kClassIDSlotCount)
                SetBit(*s_DerivedClassBits, size_t(walk->classID) + size_t(k) * kClassIDSlotCount, true);
        }
    }
    // Published only once complete; until here IsDerivedFrom answers false.
    g_DerivedClassBits = s_DerivedClassBits->data();
}

// Goes by ascending class ID, not base first: class 2 comes before its base 18.
void InitializeClasses() {
    if (s_Lifetimes == nullptr) return;
    for (size_t i = 0; i < s_Lifetimes->size(); ++i)
        if ((*s_Lifetimes)[i].initializeClass != nullptr) (*s_Lifetimes)[i].initializeClass();
}

void PostInitializeClasses() {
    if (s_Lifetimes == nullptr) return;
    for (size_t i = 0; i < s_Lifetimes->size(); ++i)
        if ((*s_Lifetimes)[i].postInitializeClass != nullptr) (*s_Lifetimes)[i].postInitializeClass();
}

// Runs in the same ascending order, then frees the list. After that InitializeClassRegistry
// returns at once until callbacks are added again.
void CleanupClasses() {
    if (s_Lifetimes == nullptr) return;
    for (size_t i = 0; i < s_Lifetimes->size(); ++i)
        if ((*s_Lifetimes)[i].cleanupClass != nullptr) (*s_Lifetimes)[i].cleanupClass();
    s_Lifetimes->~vector();
    ObjectFree(s_Lifetimes, MemoryLabel::Permanent);
    s_Lifetimes = nullptr;
}
