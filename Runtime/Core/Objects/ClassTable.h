#pragma once
// The table of the engine's classes (ID, name, base, abstract flag) and the helpers every class's
// registration function uses. A class that is built registers itself with its factory through
// RegisterClassFromTable; classes of the table that no module has built yet are registered as
// placeholders (their factory reports and gives null) so that the hierarchy and the type tests
// are complete from the first day.

#include "Runtime/Core/Objects/ClassRegistry.h"

struct ClassTableEntry {
    int classID;
    int baseClassID;  // -1 for Object
    const char* name;
    bool isAbstract;
};

// Null when the ID is not one of the engine's classes.
const ClassTableEntry* FindClassTableEntry(int classID);
int GetClassTableSize();
const ClassTableEntry& GetClassTableEntry(int index);

// Registers classID with the table's name, base and abstract flag. The base is registered first
// when it is not yet: through its own registration function when one was handed to
// AddClassLifecycleCallbacks, else as a placeholder.
void RegisterClassFromTable(int classID, int size, ObjectFactoryFunction factory);

// Registers every class of the table that is not registered yet, as a placeholder.
// InitializeClassRegistry calls it after the registration functions ran.
void RegisterClassTablePlaceholders();
bool IsPlaceholderClass(int classID);

// The factory of every abstract class.
Morva::Object* AbstractClassFactory(MemoryLabel label, int creationMode);

// Allocates a T under the label (16-byte aligned) and constructs it with (label, creationMode).
template <class T>
Morva::Object* ProduceObject(MemoryLabel label, int creationMode) {
    void* memory = ObjectAllocate(sizeof(T), alignof(T) > 16 ? alignof(T) : 16, label);
    if (memory == nullptr) return nullptr;
    return new (memory) T(label, creationMode);
}
