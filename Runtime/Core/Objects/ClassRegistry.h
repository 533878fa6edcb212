#pragma once
// The class registry: one record per engine class (ID, name, base, factory, abstract flag), the
// derived-class bit matrix built once at start-up, and the per-class lifetime callbacks.
//
// Registration is explicit: each class has a RegisterClass function (see ClassTable.h) that the
// module's registration function hands to AddClassLifecycleCallbacks at start-up.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/CoreSupport.h"

namespace Morva {
class Object;
}

typedef Morva::Object* (*ObjectFactoryFunction)(MemoryLabel label, int creationMode);
typedef void (*ClassLifetimeFunction)();

// The fixed dimension of the derived-class matrix: class IDs 0-235.
constexpr int kClassIDSlotCount = 236;

struct RTTI {
    RTTI* base;
    ObjectFactoryFunction factory;
    int32_t classID;
    const char* className;  // owned copy, lives with the record
    int32_t size;
    bool isAbstract;
};

void AddClassToRegistry(int classID, int baseClassID, const char* name, int size, ObjectFactoryFunction factory,
                        bool isAbstract);
RTTI* FindClassRecord(int classID);
// The registered name, or a static empty text for an unregistered ID.
const char* ClassNameForID(int classID);
// Case-sensitive; -1 when the name is not registered.
int ClassIDForName(const char* name);
// The base's class ID; 0 when there is no base or the class is not registered.
int GetSuperClassID(int classID);
// The derived-class matrix as 64-bit words, bit (base + derived * 236); null until it is built.
extern const uint64_t* g_DerivedClassBits;
// One bit read from the matrix; IDs outside 0-235 answer false. Inline: component lookups and the
// activation walks ask it for every component they pass.
inline bool IsDerivedFrom(int derivedClassID, int baseClassID) {
    const uint64_t* bits = g_DerivedClassBits;
    if (bits == nullptr || static_cast<unsigned>(derivedClassID) >= static_cast<unsigned>(kClassIDSlotCount) ||
        static_cast<unsigned>(baseClassID) >= static_cast<unsigned>(kClassIDSlotCount))
        return false;
    const size_t bit = size_t(baseClassID) + size_t(derivedClassID) * kClassIDSlotCount;
    return ((bits[bit >> 6] >> (bit & 63)) & 1u) != 0;
}
void FindAllDerivedClasses(int classID, std::vector<int32_t>& out, bool onlyNonAbstract);

void AddClassLifecycleCallbacks(int classID, ClassLifetimeFunction registerClass, ClassLifetimeFunction initializeClass,
                                ClassLifetimeFunction postInitializeClass, ClassLifetimeFunction cleanupClass);
// The RegisterClass function handed to AddClassLifecycleCallbacks for the class, or null.
ClassLifetimeFunction GetRegisterClassFunction(int classID);
// Runs every RegisterClass in class-ID order, registers the placeholders of the class table
// (ClassTable.h) and builds the derived-class matrix.
void InitializeClassRegistry();
void InitializeClasses();
void PostInitializeClasses();
void CleanupClasses();

// The whole registry's tables (name map, class map, registered bits, matrix). The object registries
// call these (InitializeObjectRegistries / CleanupObjectRegistries in Object.h).
void CreateClassRegistryTables();
void DestroyClassRegistryTables();
bool IsClassRegistryCreated();
