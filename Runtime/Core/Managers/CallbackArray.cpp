/*
 * Stores global callbacks in fixed slots and runs the class registration of the runtime modules.
 * RegisterModuleClasses asks the installed provider to fill the module table when it is empty,
 * then walks the entries; with no provider and no entries it registers nothing.
 */
#include "Runtime/Core/Managers/CallbackArray.h"

#include <cstddef>
#include <vector>

namespace {
GlobalCallbacks s_GlobalCallbacks;
std::vector<RuntimeModuleEntry>& ModuleTable() {
    // Created on first use and never deleted, so it can be used during static initialisation and
    // still exists during static destruction.
    static std::vector<RuntimeModuleEntry>* table = new std::vector<RuntimeModuleEntry>();
    return *table;
}
void (*s_ModuleProvider)() = nullptr;
}  // namespace

void CallbackArray::Register(GlobalCallbackFunction function) {
    // Duplicates are not checked: a function registered twice takes two slots and is called twice
    // by Invoke.
    for (GlobalCallbackFunction& slot : m_Slots) {
        if (slot == nullptr) {
            slot = function;
            return;
        }
    }
}

void CallbackArray::Unregister(GlobalCallbackFunction function) {
    for (GlobalCallbackFunction& slot : m_Slots)
        if (slot == function) slot = nullptr;
}

void CallbackArray::Invoke() {
    for (GlobalCallbackFunction slot : m_Slots)
        if (slot != nullptr) slot();
}

int CallbackArray::GetRegisteredCount() const {
    int count = 0;
    for (GlobalCallbackFunction slot : m_Slots) count += slot != nullptr ? 1 : 0;
    return count;
}

GlobalCallbacks& GetGlobalCallbacks() { return s_GlobalCallbacks; }

void AddModuleInitializer(const RuntimeModuleEntry& entry) { ModuleTable().push_back(entry); }
int GetRuntimeModuleCount() { return int(ModuleTable().size()); }
void ClearRuntimeModules() { ModuleTable().clear(); }
void SetRuntimeModuleProvider(void (*provider)()) { s_ModuleProvider = provider; }

void RegisterRuntimeModules() {
    if (s_ModuleProvider != nullptr) s_ModuleProvider();
}

void RegisterModuleClasses() {
    if (ModuleTable().empty()) RegisterRuntimeModules();
    // An entry may add entries; index by position.
    for (size_t i = 0; i < ModuleTable().size(); ++i)
        if (ModuleTable()[i].registerClasses != nullptr) ModuleTable()[i].registerClasses();
}
