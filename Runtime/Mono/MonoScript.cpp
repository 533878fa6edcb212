/*
 * Ties a script asset to the managed class it names. Init or loading supplies the names, waking
 * resolves them through ResolveClassAndRebuild, and RebuildCache swaps in the shared record that
 * GetClass reads. Until that step has run there is no record and GetClass returns null. The second
 * half searches the scripting manager's set of scripts and drops entries that no longer resolve.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialization/TransferFunctions.h"

MonoScript::MonoScript(MemoryLabel label, int creationMode) : Morva::TextAsset(label, creationMode) {}

MonoScript::~MonoScript() {
    if (m_ScriptCache != nullptr) m_ScriptCache->Release();
}

MORVA_IMPLEMENT_OBJECT_CLASS(MonoScript)

// The text of the asset is not part of a script's stored form.
template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(4);
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kNotEditableMask);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kNotEditableMask);
    transfer.Transfer(m_ClassName, "m_ClassName", kNotEditableMask);
    transfer.Transfer(m_Namespace, "m_Namespace", kNotEditableMask);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kNotEditableMask);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kHideInEditorMask);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript* AsMonoScript(Morva::Object* object) {
    return object != nullptr && object->IsDerivedFrom<MonoScript>() ? static_cast<MonoScript*>(object) : nullptr;
}

std::string MonoScript::GetScriptFullClassName() const {
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::RebuildCache(ScriptingClass* klass) {
    // The old reference goes first. If this script was the last holder, the record is destroyed
    // here and built afresh below, even for the same class.
    if (m_ScriptCache != nullptr) m_ScriptCache->Release();
    m_ScriptCache = BuildMonoScriptCache(klass, this);  // comes with this script's reference
}

void MonoScript::ResolveClassAndRebuild() {
    // A null lookup result still gives a record: missing classes share one whose class is null and
    // whose kind is kScriptKindNoClass.
    RebuildCache(FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void MonoScript::AwakeAfterLoadThreaded() { ResolveClassAndRebuild(); }

void MonoScript::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // With bit 2 set the lookup is left to AwakeAfterLoadThreaded. Mode 4, used by
    // CreateMonoScriptForClass, has the bit clear and resolves here.
    if ((awakeMode & 2) == 0) ResolveClassAndRebuild();
}

// Stores the names and registers the script but leaves the cache alone, so the class must be
// resolved afterwards for GetClass to match the new names.
void MonoScript::Init(const std::string& text, const std::string& className, const std::string& ns,
                      const std::string& assemblyName, bool isEditorScript) {
    SetScriptText(text);
    m_ClassName = className;
    m_Namespace = ns;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = 0;
    if (MonoManager* manager = GetMonoManagerPtr()) manager->RegisterScript(this);
}

void MonoScript::InitFromClass(ScriptingClass* klass) {
    Init(std::string(), GetScriptingClassName(klass), GetScriptingClassNamespace(klass),
         GetScriptingClassImageName(klass) + ".dll", false);
}

MonoScript* CreateMonoScriptForClass(ScriptingClass* klass) {
    MonoScript* script = CreateObject<MonoScript>();
    script->Reset();
    // The names must be set before the awake, which looks the class up by them.
    script->InitFromClass(klass);
    script->AwakeAfterLoad(4);
    return script;
}

// --- The scripting manager's script set ---

void MonoManager::RegisterScript(MonoScript* script) { AddScript(script ? script->GetInstanceID() : 0); }

// Returns the first match in set order. Dead entries are erased only as far as the search walks;
// those behind the match stay until a later search reaches them.
template <class Match>
static MonoScript* FindInScriptSet(std::vector<PPtr<MonoScript>>& scripts, Match match) {
    for (auto it = scripts.begin(); it != scripts.end();) {
        MonoScript* script = it->Get();
        if (script == nullptr) {
            it = scripts.erase(it);  // no longer loadable
            continue;
        }
        if (match(*script)) return script;
        ++it;
    }
    return nullptr;
}

MonoScript* MonoManager::FindScriptForClass(ScriptingClass* klass) {
    // Scripts with a missing class also report null from GetClass, so a null argument would
    // otherwise match one of them.
    if (klass == nullptr) return nullptr;
    return FindInScriptSet(m_Scripts, [klass](MonoScript& script) { return script.GetClass() == klass; });
}

// Namespace and assembly are ignored, so of two classes with the same short name the one earlier
// in the set is returned.
MonoScript* MonoManager::FindScriptByClassName(const std::string& name) {
    return FindInScriptSet(m_Scripts, [&name](MonoScript& script) { return script.GetScriptClassName() == name; });
}

MonoScript* MonoManager::FindScriptByFullName(const std::string& className, const std::string& ns,
                                              const std::string& assemblyName) {
    return FindInScriptSet(m_Scripts, [&](MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNamespace() == ns &&
               script.GetAssemblyName() == assemblyName;
    });
}

void RegisterMonoScriptClass() {
    AddClassLifecycleCallbacks(MonoScript::kClassID, &MonoScript::RegisterClass, nullptr, nullptr, nullptr);
}
