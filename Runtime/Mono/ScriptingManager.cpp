/*
 * Finds the managed classes and methods that native code relies on and ties native class IDs to
 * managed classes. Loading a MonoManager drives it: AwakeAfterLoad opens the assembly images,
 * fills the common tables by name, copies chosen entries into s_Common and then builds the ID
 * tables. The common tables are shared by the whole program and replaced on each load, while the
 * ID tables belong to the manager. A version number for the common class table and a generation
 * number for the ID tables let cached answers be recognised as outdated.
 */
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Metadata.h"

namespace {

CommonScriptingClasses s_Common;
// Name -> class / method of the whole common table (native metadata, no managed pointers).
std::vector<std::pair<std::string, ScriptingClass*>>* s_CommonClassTable = nullptr;
// Moves whenever the class table changes, so an answer kept from it can tell it is still the answer.
std::atomic<uint32_t> s_CommonClassTableVersion{0};
std::vector<std::pair<std::string, const ScriptingMethod*>>* s_CommonMethodTable = nullptr;

constexpr const char* kEngineDll = "MorvaEngine.dll";
constexpr const char* kCorlib = "mscorlib.dll";

// One entry of the start-up lookup: a class, or (method != null) a method of a class.
struct CommonEntry {
    // Used for the error text; the search itself ignores it, because FindScriptingClass does not
    // read its assembly argument.
    const char* assembly;
    const char* ns;
    const char* name;
    const char* method;
    bool optional;
};

// These shorthands fix the namespace to MorvaEngine, or leave it open for CORLIB. None covers an
// optional method or a class in a nested engine namespace, so such entries are written out in full
// braces.
#define ENGINE(name) \
    { kEngineDll, "MorvaEngine", name, nullptr, false }
#define ENGINE_OPT(name) \
    { kEngineDll, "MorvaEngine", name, nullptr, true }
#define ENGINE_METHOD(name, method) \
    { kEngineDll, "MorvaEngine", name, method, false }
#define CORLIB(ns, name) \
    { kCorlib, ns, name, nullptr, false }

const CommonEntry kFirstEntries[] = {
    ENGINE("MonoBehaviour"),
    ENGINE("Component"),
    ENGINE("ScriptableObject"),
    ENGINE("Vector2"),
    ENGINE("Vector3"),
    ENGINE("Vector4"),
    ENGINE("Rect"),
    ENGINE("RectOffset"),
    ENGINE("Quaternion"),
    ENGINE("Matrix4x4"),
    ENGINE("Bounds"),
    ENGINE("Resolution"),
    ENGINE("Particle"),
    ENGINE("Color"),
    ENGINE("Color32"),
    ENGINE_OPT("RaycastHit"),
    ENGINE_OPT("RaycastHit2D"),
    ENGINE_OPT("AnimationState"),
    ENGINE_OPT("Collider"),
    ENGINE("Camera"),
    ENGINE("RenderTexture"),
    ENGINE("LayerMask"),
    ENGINE("WaitForSeconds"),
    ENGINE("WaitForFixedUpdate"),
    ENGINE("WaitForEndOfFrame"),
    ENGINE("CharacterInfo"),
    ENGINE_METHOD("Font", "InvokeTextureRebuilt_Internal"),
    ENGINE_OPT("WWW"),
    ENGINE_OPT("Mesh"),
    ENGINE("Coroutine"),
    ENGINE_OPT("Collision"),
    ENGINE_OPT("ContactPoint"),
    ENGINE_OPT("ControllerColliderHit"),
    ENGINE_OPT("Collision2D"),
    ENGINE_OPT("ContactPoint2D"),
    ENGINE("Object"),
    ENGINE("Event"),
    ENGINE("SerializeField"),
};

// System.Single must be in the table by the end of this list, because LookupCommonClasses makes
// the System.Single[] class from it right afterwards. The IEnumerator and IDisposable methods are
// written in full since CORLIB makes class entries only.
const CommonEntry kSecondEntries[] = {
    ENGINE("ISerializationCallbackReceiver"),
    ENGINE_METHOD("ISerializationCallbackReceiver", "OnBeforeSerialize"),
    ENGINE_METHOD("ISerializationCallbackReceiver", "OnAfterDeserialize"),
    ENGINE_OPT("RPC"),
    ENGINE_OPT("HostData"),
    ENGINE_OPT("BitStream"),
    ENGINE_OPT("NetworkPlayer"),
    ENGINE_OPT("NetworkViewID"),
    ENGINE_OPT("NetworkMessageInfo"),
    ENGINE("GUIStyle"),
    ENGINE("TextGenerator"),
    ENGINE("AnimationCurve"),
    ENGINE("BoneWeight"),
    ENGINE_OPT("Terrain"),
    ENGINE_OPT("DetailPrototype"),
    ENGINE_OPT("TreePrototype"),
    ENGINE_OPT("TreeInstance"),
    ENGINE_OPT("SplatPrototype"),
    ENGINE("AnimationEvent"),
    ENGINE("AssetBundleRequest"),
    ENGINE_OPT("ResourceRequest"),
    ENGINE("AsyncOperation"),
    ENGINE("AssetBundleCreateRequest"),
    ENGINE("CacheIndex"),
    ENGINE_OPT("CachedFile"),
    ENGINE("Keyframe"),
    ENGINE("Event"),
    ENGINE_OPT("ImageEffectOpaque"),
    ENGINE_OPT("ImageEffectTransformsToLDR"),
    CORLIB("System.Collections", "IEnumerator"),
    CORLIB("System", "Object"),
    CORLIB("System", "String"),
    CORLIB("System", "Int32"),
    CORLIB("System", "Int64"),
    CORLIB("System", "Single"),
    CORLIB("System", "Double"),
    CORLIB("System", "Byte"),
    CORLIB("System", "IntPtr"),
    CORLIB("System", "UInt16"),
    CORLIB("System", "UInt32"),
    CORLIB("System", "Int16"),
    CORLIB("System", "Boolean"),
    CORLIB("System", "MulticastDelegate"),
    ENGINE_METHOD("AttributeHelperEngine", "GetRequiredComponents"),
    ENGINE_METHOD("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion"),
    ENGINE_METHOD("SetupCoroutine", "InvokeMember"),
    ENGINE_METHOD("SetupCoroutine", "InvokeStatic"),
    ENGINE_METHOD("AttributeHelperEngine", "CheckIsEditorScript"),
    ENGINE_METHOD("StackTraceUtility", "ExtractStackTrace"),
    ENGINE_METHOD("StackTraceUtility", "ExtractStringFromExceptionInternal"),
    ENGINE_METHOD("StackTraceUtility", "PostprocessStacktrace"),
    {kCorlib, "System.Collections", "IEnumerator", "MoveNext", false},
    ENGINE_METHOD("Application", "CallLogCallback"),
    {kCorlib, "System.Collections", "IEnumerator", "get_Current", false},
    {kCorlib, "System", "IDisposable", "Dispose", false},
    ENGINE_METHOD("GUIUtility", "BeginGUI"),
    ENGINE_METHOD("GUIUtility", "EndGUI"),
    ENGINE_METHOD("GUI", "CallWindowDelegate"),
    ENGINE_METHOD("Event", "Internal_MakeMasterEventCurrent"),
    ENGINE_METHOD("SendMouseEvents", "DoSendMouseEvents"),
    ENGINE_METHOD("StackTraceUtility", "SetProjectFolder"),
    CORLIB("System", "Enum"),
};

const CommonEntry kThirdEntries[] = {
    ENGINE("Gradient"),
    ENGINE("GradientColorKey"),
    ENGINE("GradientAlphaKey"),
    ENGINE_OPT("ProceduralPropertyDescription"),
    ENGINE("AnimatorStateInfo"),
    ENGINE("AnimatorTransitionInfo"),
    ENGINE_OPT("AnimationInfo"),
    ENGINE("SkeletonBone"),
    ENGINE("HumanBone"),
    ENGINE("UIVertex"),
    ENGINE("UICharInfo"),
    ENGINE("UILineInfo"),
    {kEngineDll, "MorvaEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", nullptr, false},
    {kEngineDll, "MorvaEngine.SocialPlatforms.GameCenter", "GcAchievementData", nullptr, false},
    {kEngineDll, "MorvaEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", nullptr, false},
    {kEngineDll, "MorvaEngine.SocialPlatforms.GameCenter", "GcScoreData", nullptr, false},
    {kEngineDll, "MorvaEngine.SocialPlatforms.GameCenter", "GcUserProfileData", nullptr, false},
    ENGINE_OPT("WebCamDevice"),
    ENGINE("Display"),
    ENGINE_METHOD("Display", "RecreateDisplayList"),
    ENGINE_METHOD("Display", "FireDisplaysUpdated"),
    ENGINE_OPT("ADBannerView"),
    ENGINE_OPT("ADInterstitialAd"),
    {kEngineDll, "MorvaEngine", "ADBannerView", "FireBannerWasClicked", true},
    {kEngineDll, "MorvaEngine", "ADBannerView", "FireBannerWasLoaded", true},
    {kEngineDll, "MorvaEngine", "ADInterstitialAd", "FireInterstitialWasLoaded", true},
    ENGINE_OPT("LocalNotification"),
    ENGINE_OPT("RemoteNotification"),
    {kEngineDll, "MorvaEngine", "Font", "InvokeTextureRebuilt_Internal", true},
};

#undef ENGINE
#undef ENGINE_OPT
#undef ENGINE_METHOD
#undef CORLIB

std::string TableName(const char* ns, const char* name) {
    // Only the exact root namespace is dropped: MorvaEngine plus Camera gives Camera, while System
    // plus Byte gives System.Byte, and MorvaEngine.Serialization would stay in front of its types.
    // Lookups must use the same spelling.
    if (std::strcmp(ns, "MorvaEngine") == 0) return name;
    return std::string(ns) + "." + name;
}

// Both tables must exist before this runs, since it appends without a check. A null method field
// selects a class lookup; otherwise the key is the class key plus the method, such as
// System.Collections.IEnumerator.MoveNext.
void LookupEntries(const CommonEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const CommonEntry& e = entries[i];
        if (e.method == nullptr) {
            ScriptingClass* klass = FindScriptingClass(e.assembly, e.ns, e.name);
            if (!klass && !e.optional) {
                char text[512];
                std::snprintf(text, sizeof(text), "Unable to find type [%s]%s.%s", e.assembly, e.ns, e.name);
                ErrorString(text);
            }
            // A miss is appended as null as well; FindCommonScriptingClass passes over it.
            s_CommonClassTable->emplace_back(TableName(e.ns, e.name), klass);
            // Bumped per append, because a name that had no answer before may have one now.
            s_CommonClassTableVersion.fetch_add(1, std::memory_order_relaxed);
        } else {
            const ScriptingMethod* method = FindManagedMethodByName(e.assembly, e.ns, e.name, e.method, 0);
            if (!method && !e.optional) {
                char text[512];
                std::snprintf(text, sizeof(text), "Unable to find method %s in [%s]%s.%s", e.method, e.assembly, e.ns,
                              e.name);
                ErrorString(text);
            }
            s_CommonMethodTable->emplace_back(TableName(e.ns, e.name) + "." + e.method, method);
        }
    }
}

void SetCommonClass(const char* name, ScriptingClass* klass) {
    if (!s_CommonClassTable) s_CommonClassTable = new std::vector<std::pair<std::string, ScriptingClass*>>();
    s_CommonClassTable->emplace_back(name, klass);
    s_CommonClassTableVersion.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

const CommonScriptingClasses& GetCommonScriptingClasses() { return s_Common; }

uint32_t GetCommonScriptingClassTableVersion() { return s_CommonClassTableVersion.load(std::memory_order_relaxed); }

ScriptingClass* FindCommonScriptingClass(const char* name) {
    if (!s_CommonClassTable || !name) return nullptr;
    // Linear search that skips null classes, so a failed entry does not hide a later successful
    // one with the same name. The fields of s_Common give the same pointers without the string
    // compares.
    for (auto& entry : *s_CommonClassTable)
        if (entry.first == name && entry.second) return entry.second;
    return nullptr;
}

const ScriptingMethod* FindCommonScriptingMethod(const char* name) {
    if (!s_CommonMethodTable || !name) return nullptr;
    // Unlike the class search, the first entry with the name decides, even when its method is
    // null.
    for (auto& entry : *s_CommonMethodTable)
        if (entry.first == name) return entry.second;
    return nullptr;
}

ScriptingClass* FindScriptingClass(const char* /*assemblyName*/, const char* ns, const char* name) {
    if (!name) return nullptr;
    // Corlib is asked first, so a type there hides one with the same namespace and name in another
    // assembly.
    if (ScriptingClass* klass = FindScriptingClassInImage(GetScriptingCorlibImage(), ns, name)) return klass;
    // Once a manager exists its answer is final, null included, and the loop below is not reached.
    // The manager searches only its own images, so before its first LoadAssemblies nothing outside
    // corlib is found.
    if (MonoManager* manager = GetMonoManagerPtr()) return manager->FindClassInAssemblies(ns, name);
    // Before the manager exists (start-up, tests) every image the runtime has is searched.
    for (ScriptingImage* image : managed::GetImages())
        if (ScriptingClass* klass = FindScriptingClassInImage(image, ns, name)) return klass;
    return nullptr;
}

// --- ScriptingManager ---------------------------------------------------------------------------

namespace {
// Every class table gets its own generation, so an answer cached in a class for another table (or
// an earlier fill of this one) never counts.
std::atomic<uint32_t> s_ClassTableGenerations{0};
uint32_t NextClassTableGeneration() { return s_ClassTableGenerations.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_ClassTableGeneration(NextClassTableGeneration()) {
    SetGlobalManagerAt(kMonoManager, this);
}

ScriptingManager::~ScriptingManager() = default;

void ScriptingManager::LookupCommonClasses() {
    delete s_CommonClassTable;
    delete s_CommonMethodTable;
    s_CommonClassTable = new std::vector<std::pair<std::string, ScriptingClass*>>();
    // Bumped for the swap itself, so answers from the deleted table count as old before the first
    // new entry arrives.
    s_CommonClassTableVersion.fetch_add(1, std::memory_order_relaxed);
    s_CommonMethodTable = new std::vector<std::pair<std::string, const ScriptingMethod*>>();

    LookupEntries(kFirstEntries, std::size(kFirstEntries));
    // Holds only when this object really is a MonoManager, as in the call from AwakeAfterLoad; the
    // ScriptingManager constructor would be too early for this cast.
    MonoManager& manager = static_cast<MonoManager&>(*this);
    SetCommonClass("SerializePrivateVariables", manager.GetEngineClass("SerializePrivateVariables"));
    SetCommonClass("HideInInspector", manager.GetEngineClass("HideInInspector"));
    SetCommonClass("MorvaEngine.Serialization.FormerlySerializedAsAttribute",
                   manager.GetClass("FormerlySerializedAsAttribute", "MorvaEngine.Serialization", true));
    LookupEntries(kSecondEntries, std::size(kSecondEntries));
    SetCommonClass("System.Single[]", GetScriptingArrayClass(FindCommonScriptingClass("System.Single"), 1));
    LookupEntries(kThirdEntries, std::size(kThirdEntries));

    // Starting from defaults drops the pointers of an earlier load. The strings below must equal
    // the keys built by TableName exactly; a mismatch gives a null field without an error.
    s_Common = CommonScriptingClasses();
    s_Common.object = FindCommonScriptingClass("Object");
    s_Common.monoBehaviour = FindCommonScriptingClass("MonoBehaviour");
    s_Common.scriptableObject = FindCommonScriptingClass("ScriptableObject");
    s_Common.component = FindCommonScriptingClass("Component");
    s_Common.systemByte = FindCommonScriptingClass("System.Byte");
    s_Common.systemString = FindCommonScriptingClass("System.String");
    s_Common.morvaException = FindScriptingClassInImage(manager.GetAssemblyImage(0), "MorvaEngine", "MorvaException");
    s_Common.extractStackTrace = FindCommonScriptingMethod("StackTraceUtility.ExtractStackTrace");
    s_Common.extractStringFromExceptionInternal =
        FindCommonScriptingMethod("StackTraceUtility.ExtractStringFromExceptionInternal");
    s_Common.postprocessStacktrace = FindCommonScriptingMethod("StackTraceUtility.PostprocessStacktrace");
    s_Common.setProjectFolder = FindCommonScriptingMethod("StackTraceUtility.SetProjectFolder");
    s_Common.enumeratorMoveNext = FindCommonScriptingMethod("System.Collections.IEnumerator.MoveNext");
    s_Common.enumeratorCurrent = FindCommonScriptingMethod("System.Collections.IEnumerator.get_Current");
    s_Common.setupCoroutineInvokeMember = FindCommonScriptingMethod("SetupCoroutine.InvokeMember");
    s_Common.setupCoroutineInvokeStatic = FindCommonScriptingMethod("SetupCoroutine.InvokeStatic");
    s_Common.getRequiredComponents = FindCommonScriptingMethod("AttributeHelperEngine.GetRequiredComponents");
    s_Common.getParentTypeDisallowingMultipleInclusion =
        FindCommonScriptingMethod("AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion");
    s_Common.checkIsEditorScript = FindCommonScriptingMethod("AttributeHelperEngine.CheckIsEditorScript");
    s_Common.callLogCallback = FindCommonScriptingMethod("Application.CallLogCallback");

    if (s_Common.object) {
        if (ScriptingField* data = s_Common.object->FindField("m_MorvaRuntimeReferenceData"))
            SetScriptingReferenceDataOffset(data->GetOffset());
        InstallScriptingLivenessHook(s_Common.object);
    }
}

void ScriptingManager::RebuildClassTables() {
    std::vector<int32_t> ids;
    FindAllDerivedClasses(0, ids, false);
    int highest = 0;
    for (int32_t id : ids) highest = std::max(highest, static_cast<int>(id));
    // IDs index the table directly, so it is one longer than the highest ID: IDs 0, 1 and 4 give
    // five slots, with 2 and 3 left null.
    m_ClassTable.assign(static_cast<size_t>(highest) + 1, nullptr);
    m_ReverseTable.clear();

    ScriptingClass* objectClass = FindScriptingClass(kEngineDll, "MorvaEngine", "Object");
    // Keeps direct name matches only, apart from the inherited answers in m_ClassTable, so that
    // the reverse table never lists a class under an ID that merely inherits it.
    std::vector<ScriptingClass*> own(m_ClassTable.size(), nullptr);
    for (int32_t id : ids) {
        const char* name = ClassNameForID(id);
        if (!name || !*name || !objectClass) continue;
        ScriptingClass* klass = FindScriptingClass(kEngineDll, "MorvaEngine", name);
        if (!klass) klass = FindScriptingClass(kEngineDll, "MorvaEngine.Audio", name);
        // A matching name is not enough, since an unrelated managed type can share it; only
        // classes that pass the test against the managed Object count. A name missing in
        // MorvaEngine gets a second try in MorvaEngine.Audio.
        if (klass && klass->IsSubclassOf(objectClass)) own[static_cast<size_t>(id)] = klass;
    }
    for (int32_t id : ids) {
        ScriptingClass* klass = nullptr;
        int current = id;
        // Walks the base chain down to class 0 (Object) included.
        for (;;) {
            // Takes the nearest ancestor with a class of its own. If ID 4 has none but its base 1
            // does, slot 4 gets the class of 1. The range test covers a base whose ID lies outside
            // the table.
            if (current >= 0 && static_cast<size_t>(current) < own.size() && own[static_cast<size_t>(current)]) {
                klass = own[static_cast<size_t>(current)];
                break;
            }
            // Class 0 is the root, so the walk stops there; klass stays null if even the root has
            // no managed class.
            if (current == 0) break;
            current = GetSuperClassID(current);
        }
        m_ClassTable[static_cast<size_t>(id)] = klass;
        if (own[static_cast<size_t>(id)]) m_ReverseTable.emplace_back(own[static_cast<size_t>(id)], id);
    }
    // Ordered by pointer, as the binary search in LookUpClassIDForScriptingClass requires. The
    // stable sort keeps equal classes in the order of ids, and unique then keeps the first.
    std::stable_sort(m_ReverseTable.begin(), m_ReverseTable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_ReverseTable.erase(std::unique(m_ReverseTable.begin(), m_ReverseTable.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; }),
                         m_ReverseTable.end());
    // Taken last, so it marks the finished tables; IDs cached in a class under the old number stop
    // matching.
    m_ClassTableGeneration = NextClassTableGeneration();
}

int ScriptingManager::LookUpClassIDForScriptingClass(ScriptingClass* klass) const {
    auto it = std::lower_bound(m_ReverseTable.begin(), m_ReverseTable.end(), klass,
                               [](const auto& entry, ScriptingClass* k) { return entry.first < k; });
    const int classID = it != m_ReverseTable.end() && it->first == klass ? it->second : -1;
    // The upper half holds the generation, the lower half the ID: generation 3 with ID 4 is stored
    // as 0x0000000300000004. The cast to uint32_t keeps a miss, -1, to the low 32 bits as
    // 0xFFFFFFFF; sign-extended to 64 bits it would overwrite the generation. Misses are cached as
    // well, and klass must not be null.
    klass->bridgeCache.store((uint64_t(m_ClassTableGeneration) << 32) | uint32_t(classID), std::memory_order_relaxed);
    return classID;
}

void ScriptingManager::NormalizeScripts() {
    // The later unique removes only neighbours, so the sort has to come first: instance IDs 7, 3,
    // 7 become 3, 7, 7 and then 3, 7. A script's position in m_Scripts can therefore shift when
    // another is added.
    std::stable_sort(m_Scripts.begin(), m_Scripts.end(), [](const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) {
        return a.GetInstanceID() < b.GetInstanceID();
    });
    m_Scripts.erase(std::unique(m_Scripts.begin(), m_Scripts.end(),
                                [](const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) {
                                    return a.GetInstanceID() == b.GetInstanceID();
                                }),
                    m_Scripts.end());
}

void ScriptingManager::AddScript(int32_t instanceID) {
    m_Scripts.emplace_back(instanceID);
    NormalizeScripts();
}

// --- MonoManager --------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(MonoManager)

MonoManager::MonoManager(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

// Undoes the SetLogMessageCallback from AwakeAfterLoad, so log messages no longer reach
// AppendScriptingStackTraceToLog once the manager is gone.
MonoManager::~MonoManager() { SetLogMessageCallback(nullptr); }

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    // Stored lists may be unsorted or hold duplicates, so the order is restored on reading; for
    // other transfers the call is compiled out and the list passes as it stands.
    if constexpr (TransferFunction::kIsReading) NormalizeScripts();
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

void MonoManager::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The images come first, as both lookups below search them. The log callback comes last, so on
    // a first load the errors logged by the earlier steps do not pass through it.
    LoadAssemblies();
    LookupCommonClasses();
    RebuildClassTables();
    SetLogMessageCallback(&AppendScriptingStackTraceToLog);
}

void MonoManager::LoadAssemblies() {
    // One slot per name, so an image has the same index as its name. An empty name is passed over
    // but keeps its slot, and later assemblies do not shift.
    m_AssemblyImages.resize(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i) {
        if (m_AssemblyNames[i].empty()) continue;
        m_AssemblyImages[i] = GetScriptingAssemblyImage(m_AssemblyNames[i].c_str());
    }
}

ScriptingImage* MonoManager::GetAssemblyImage(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_AssemblyImages.size() ? m_AssemblyImages[index] : nullptr;
}

int MonoManager::GetAssemblyIndex(ScriptingImage* image) const {
    // The null test matters because the slot of an empty name can hold null and would otherwise
    // match a null image.
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (image && m_AssemblyImages[i] == image) return static_cast<int>(i);
    return -1;
}

ScriptingClass* MonoManager::GetClass(const char* name, const char* ns, bool optional) {
    // Searches image 0 alone, unlike FindClassInAssemblies, so the first assembly name must be the
    // one that holds the classes asked for here.
    ScriptingClass* klass = FindScriptingClassInImage(GetAssemblyImage(0), ns, name);
    if (!klass && !optional) {
        char text[512];
        std::snprintf(text, sizeof(text),
                      "Mono Class %s couldn't be found! This might lead to random crashes later on!", name);
        ErrorString(text);
    }
    return klass;
}

ScriptingClass* MonoManager::FindClassInAssemblies(const char* ns, const char* name) const {
    // Assembly order decides when two images hold the same namespace and name: the first one wins.
    for (ScriptingImage* image : m_AssemblyImages)
        if (ScriptingClass* klass = FindScriptingClassInImage(image, ns, name)) return klass;
    return nullptr;
}

// Dereferences without a test, so a manager must exist; code that may run earlier takes
// GetMonoManagerPtr and checks it, as FindEngineScriptingClass does.
MonoManager& GetMonoManager() { return *GetMonoManagerPtr(); }

ScriptingClass* FindEngineScriptingClass(const char* name, bool optional) {
    MonoManager* manager = GetMonoManagerPtr();
    // With no manager the answer is null and nothing is logged, even when optional is false.
    return manager ? manager->GetEngineClass(name, optional) : nullptr;
}

void RegisterMonoManagerClass() {
    AddClassLifecycleCallbacks(MonoManager::kClassID, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
}
