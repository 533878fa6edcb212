#pragma once
// MonoScript (class 115): the asset that stands for one script class, named by class name,
// namespace and assembly, with the class's execution order. It resolves its class when it is
// awakened (on the loading thread when it was read there) and holds the class's shared record.

#include <cstdint>
#include <string>

#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/TextAsset.h"

class MonoScript : public Morva::TextAsset {
    MORVA_DECLARE_OBJECT_CLASS(MonoScript, 115)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::TextAsset Super;
    ~MonoScript() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    std::string GetScriptName() const override { return m_ClassName; }

    ScriptingClass* GetClass() const { return m_ScriptCache ? m_ScriptCache->klass : nullptr; }
    int GetScriptKind() const { return m_ScriptCache ? m_ScriptCache->scriptKind : -1; }
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    MonoScriptCache* GetScriptCache() { return m_ScriptCache; }
    const std::string& GetScriptClassName() const { return m_ClassName; }
    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    std::string GetScriptFullClassName() const;
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    void RebuildCache(ScriptingClass* klass);
    void ResolveClassAndRebuild();
    void Init(const std::string& text, const std::string& className, const std::string& ns,
              const std::string& assemblyName, bool isEditorScript);
    void InitFromClass(ScriptingClass* klass);

  private:
    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// A new run-time script for a class that has no script asset, registered with the scripting manager.
MonoScript* CreateMonoScriptForClass(ScriptingClass* klass);

// The object when it is a script asset, else null.
MonoScript* AsMonoScript(Morva::Object* object);

// Registers class 115 (call before InitializeClassRegistry).
void RegisterMonoScriptClass();
