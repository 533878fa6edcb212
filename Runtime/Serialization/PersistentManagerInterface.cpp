/*
 * Holds the installed manager as a plain pointer without owning it; null until one is set.
 */
#include "Runtime/Serialization/PersistentManagerInterface.h"

namespace {
IPersistentManager* s_InstalledPersistentInterface = nullptr;
}

IPersistentManager* GetPersistentManagerInterface() { return s_InstalledPersistentInterface; }
void SetPersistentManagerInterface(IPersistentManager* manager) { s_InstalledPersistentInterface = manager; }
