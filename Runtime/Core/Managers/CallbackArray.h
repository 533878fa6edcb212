#pragma once
// Global callback arrays (functions the player calls at fixed moments) and the runtime module
// table through which optional modules register their engine classes at start-up.

typedef void (*GlobalCallbackFunction)();

class CallbackArray {
  public:
    static constexpr int kSlotCount = 6;
    // First free slot; a seventh registration is dropped.
    void Register(GlobalCallbackFunction function);
    // Clears every slot holding the function.
    void Unregister(GlobalCallbackFunction function);
    void Invoke();
    int GetRegisteredCount() const;

  private:
    GlobalCallbackFunction m_Slots[kSlotCount] = {};
};

enum GlobalCallbackArray {
    kAfterLevelLoaded = 0,
    kAnimationBindings = 1,
    kAfterLevelUnloaded = 2,
    kGraphicsInitialized = 5,
    kGlobalCallbackArrayCount = 8,
};

struct GlobalCallbacks {
    CallbackArray arrays[kGlobalCallbackArrayCount];
    CallbackArray& operator[](int index) { return arrays[index]; }
};
GlobalCallbacks& GetGlobalCallbacks();

struct RuntimeModuleEntry {
    void (*registerClasses)();
    void (*secondHook)();
};

void AddModuleInitializer(const RuntimeModuleEntry& entry);
int GetRuntimeModuleCount();
void ClearRuntimeModules();
// The function that asks the optional modules, in their order (navigation, animation, 3D physics,
// terrain, 2D physics, audio, canvas UI), to append their entries; the player's start-up installs
// it, since the core links none of the modules.
void SetRuntimeModuleProvider(void (*provider)());
void RegisterRuntimeModules();
// Runs RegisterRuntimeModules when the table is empty, then each entry's class registration.
void RegisterModuleClasses();
