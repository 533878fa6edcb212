#pragma once
// The scripting manager (MonoManager, global manager slot 5): the loaded assembly images, the
// common managed classes and methods found once at start-up, the managed class of every native
// class ID and the reverse lookup. Its awakening finishes the bridge's start-up.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "platform/managed/Metadata.h"

class MonoScript;

// The common classes and methods the bridge itself calls; the full looked-up table is reachable
// by name through FindCommonScriptingClass / FindCommonScriptingMethod.
struct CommonScriptingClasses {
    ScriptingClass* object = nullptr;  // MorvaEngine.Object
    ScriptingClass* monoBehaviour = nullptr;
    ScriptingClass* scriptableObject = nullptr;
    ScriptingClass* component = nullptr;
    ScriptingClass* systemByte = nullptr;
    ScriptingClass* systemString = nullptr;
    ScriptingClass* morvaException = nullptr;
    const ScriptingMethod* extractStackTrace = nullptr;
    const ScriptingMethod* extractStringFromExceptionInternal = nullptr;
    const ScriptingMethod* postprocessStacktrace = nullptr;
    const ScriptingMethod* setProjectFolder = nullptr;
    const ScriptingMethod* enumeratorMoveNext = nullptr;
    const ScriptingMethod* enumeratorCurrent = nullptr;
    const ScriptingMethod* setupCoroutineInvokeMember = nullptr;
    const ScriptingMethod* setupCoroutineInvokeStatic = nullptr;
    const ScriptingMethod* getRequiredComponents = nullptr;
    const ScriptingMethod* getParentTypeDisallowingMultipleInclusion = nullptr;
    const ScriptingMethod* checkIsEditorScript = nullptr;
    const ScriptingMethod* callLogCallback = nullptr;
};
const CommonScriptingClasses& GetCommonScriptingClasses();
// "Vector3", "MorvaEngine.SocialPlatforms.GameCenter.GcScoreData", "System.Int32": by the name the
// table was filled with ("Namespace.Name" outside "MorvaEngine"). Null when missing.
ScriptingClass* FindCommonScriptingClass(const char* name);
// Moves whenever that table changes (filled, refilled or added to): answers kept at one value still hold.
uint32_t GetCommonScriptingClassTableVersion();
// "StackTraceUtility.ExtractStackTrace", "System.Collections.IEnumerator.MoveNext".
const ScriptingMethod* FindCommonScriptingMethod(const char* name);

// The core library first, then every loaded image in order; the assembly name is not used.
ScriptingClass* FindScriptingClass(const char* assemblyName, const char* ns, const char* name);

class ScriptingManager : public GlobalGameManager {
  public:
    typedef GlobalGameManager Super;
    ScriptingManager(MemoryLabel label, int creationMode);
    ~ScriptingManager() override;

    void LookupCommonClasses();
    virtual void RebuildClassTables();
    virtual int ScriptingManagerHook() { return 0; }

    ScriptingClass* GetClassForClassID(int classID) const {
        return classID >= 0 && static_cast<size_t>(classID) < m_ClassTable.size() ? m_ClassTable[classID] : nullptr;
    }
    // -1 when the class is not an engine class's own. Component queries ask this per call: the
    // answer is kept in the class, tagged with this table's generation.
    // Whether a class's kept answer (its bridgeCache word) belongs to this table.
    bool IsClassIDCacheCurrent(uint64_t cached) const {
        return static_cast<uint32_t>(cached >> 32) == m_ClassTableGeneration;
    }
    int FindClassIDForScriptingClass(ScriptingClass* klass) const {
        if (klass == nullptr) return -1;
        const uint64_t cached = klass->bridgeCache.load(std::memory_order_relaxed);
        if (static_cast<uint32_t>(cached >> 32) == m_ClassTableGeneration) return int32_t(uint32_t(cached));
        return LookUpClassIDForScriptingClass(klass);
    }
    size_t GetClassTableSize() const { return m_ClassTable.size(); }
    size_t GetReverseTableSize() const { return m_ReverseTable.size(); }

    // Script references ordered by instance ID, no duplicates.
    std::vector<PPtr<MonoScript>>& GetScripts() { return m_Scripts; }
    void AddScript(int32_t instanceID);

  protected:
    std::vector<PPtr<MonoScript>> m_Scripts;
    std::vector<ScriptingClass*> m_ClassTable;
    std::vector<std::pair<ScriptingClass*, int>> m_ReverseTable;
    uint32_t m_ClassTableGeneration = 0;
    void NormalizeScripts();
    int LookUpClassIDForScriptingClass(ScriptingClass* klass) const;
};

class MonoManager : public ScriptingManager {
    MORVA_DECLARE_OBJECT_CLASS(MonoManager, 116)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef ScriptingManager Super;
    ~MonoManager() override;
    void AwakeAfterLoad(int awakeMode) override;

    void LoadAssemblies();
    ScriptingImage* GetAssemblyImage(int index) const;
    int GetAssemblyIndex(ScriptingImage* image) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyImages.size()); }
    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    // First image only; a missing class is logged unless optional.
    ScriptingClass* GetClass(const char* name, const char* ns, bool optional = false);
    ScriptingClass* GetEngineClass(const char* name, bool optional = false) {
        return GetClass(name, "MorvaEngine", optional);
    }
    ScriptingClass* FindClassInAssemblies(const char* ns, const char* name) const;

    // The script set: searches walk it by instance ID and erase entries that no longer load.
    void RegisterScript(MonoScript* script);
    MonoScript* FindScriptForClass(ScriptingClass* klass);
    MonoScript* FindScriptByClassName(const std::string& name);
    MonoScript* FindScriptByFullName(const std::string& className, const std::string& ns,
                                     const std::string& assemblyName);

  private:
    std::vector<std::string> m_AssemblyNames;
    std::vector<ScriptingImage*> m_AssemblyImages;
};

MonoManager& GetMonoManager();
inline MonoManager* GetMonoManagerPtr() { return static_cast<MonoManager*>(GlobalManagerAt(kMonoManager)); }
inline ScriptingManager* GetScriptingManagerPtr() { return GetMonoManagerPtr(); }
inline ScriptingManager& GetScriptingManager() { return GetMonoManager(); }
inline ScriptingClass* ClassIDToScriptingClass(int classID) {
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager ? manager->GetClassForClassID(classID) : nullptr;
}
ScriptingClass* FindEngineScriptingClass(const char* name, bool optional = false);
// Registers class 116 with the object model's lifetime table (call before InitializeClassRegistry).
void RegisterMonoManagerClass();
