#include "Runtime/Mono/MonoBehaviour.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/CloneObject.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ReleasedInstanceIDs.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/KeptScriptMessage.h"
#include "Runtime/Mono/KeptScriptMessageSend.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Box.h"
#include "platform/managed/DirectInvoke.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/String.h"

using Morva::GameObject;

namespace {

constexpr int kStartCallModes = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;
constexpr int kNextFrameAfterUpdate = kRunDynamicFrameRate | kWaitForNextFrame;
constexpr int kInvokeModes = kRunFixedFrameRate | kRunDynamicFrameRate;
const RenderObjectCallbackHooks* s_RenderObjectHooks = nullptr;
const ImageFilterBehaviourHooks* s_ImageFilterHooks = nullptr;

bool IsActiveGameObject(const Morva::MonoBehaviour& behaviour) {
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Whether the object of selfID went during a call begun with `released` objects released: only a call
// in which some object went can have taken it, so the lookup is left for those.
bool WentDuringCall(int32_t selfID, uint64_t released) {
    return ReadReleasedInstanceIDCount() != released && FindObjectFromInstanceID(selfID) == nullptr;
}

void DelayedStartCall(Morva::Object* object, void*) {
    if (Morva::MonoBehaviour* behaviour = AsMonoBehaviour(object)) behaviour->CallDelayedStart();
}

// --- Invoke by name ---

void CallInvokedMethod(Morva::Object* object, void* userData) {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(object);
    if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
        behaviour->CallMethodByName(static_cast<const char*>(userData));
}
void FreeInvokedName(void* userData) { delete[] static_cast<char*>(userData); }
int MatchInvokedName(void* userData, void* name) {
    return name == nullptr || std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}

// --- Managed Coroutine objects ---

int FieldOffset(const char* className, const char* fieldName) {
    ScriptingClass* klass = FindCommonScriptingClass(className);
    ScriptingField* field = klass ? FindScriptingField(klass, fieldName) : nullptr;
    return field ? GetScriptingFieldOffset(field) : -1;
}

template <class T>
T* FieldAt(ScriptingObject* object, int offset) {
    return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

// The classes a yielded value and a called method's result are told by, and the fields read of them: the common
// table's, looked up again only when that table changes (a waiting coroutine yields at every step, and each lookup
// by name walks the whole table comparing texts).
struct CoroutineClasses {
    uint32_t version = 0;
    bool filled = false;
    ScriptingClass* waitForSeconds = nullptr;
    ScriptingClass* waitForFixedUpdate = nullptr;
    ScriptingClass* waitForEndOfFrame = nullptr;
    ScriptingClass* coroutine = nullptr;
    ScriptingClass* asyncOperation = nullptr;
    ScriptingClass* www = nullptr;
    ScriptingClass* enumerator = nullptr;
    int waitForSecondsSeconds = -1;  // field offsets, -1 when missing
    int coroutinePtr = -1;
    int asyncOperationPtr = -1;
};
thread_local constinit CoroutineClasses t_coroutineClasses;

const CoroutineClasses& GetCoroutineClasses() {
    CoroutineClasses& c = t_coroutineClasses;
    const uint32_t version = GetCommonScriptingClassTableVersion();
    if (c.filled && c.version == version) return c;
    c.waitForSeconds = FindCommonScriptingClass("WaitForSeconds");
    c.waitForFixedUpdate = FindCommonScriptingClass("WaitForFixedUpdate");
    c.waitForEndOfFrame = FindCommonScriptingClass("WaitForEndOfFrame");
    c.coroutine = FindCommonScriptingClass("Coroutine");
    c.asyncOperation = FindCommonScriptingClass("AsyncOperation");
    c.www = FindCommonScriptingClass("WWW");
    c.enumerator = FindCommonScriptingClass("System.Collections.IEnumerator");
    c.waitForSecondsSeconds = FieldOffset("WaitForSeconds", "m_Seconds");
    c.coroutinePtr = FieldOffset("Coroutine", "m_Ptr");
    c.asyncOperationPtr = FieldOffset("AsyncOperation", "m_Ptr");
    c.version = version;
    c.filled = true;
    return c;
}

int MatchCoroutineName(void* userData, void* name) {
    auto* record = static_cast<Morva::Coroutine*>(userData);
    return record->startMethod != nullptr &&
           GetScriptingMethodName(record->startMethod) == static_cast<const char*>(name);
}
int MatchCoroutineEnumerator(void* userData, void* enumerator) {
    return static_cast<Morva::Coroutine*>(userData)->enumerator == enumerator;
}
int MatchCoroutineRecord(void* userData, void* record) { return userData == record; }

ScriptCollisionConverter s_CollisionConverter = nullptr;
// The camera class, whose components take script image filters.
constexpr int kBehaviourCameraClassID = 20;
CoroutineWebRequestWait s_WebRequestWait = nullptr;
// Guards the hand-over of a coroutine record between the main thread (finishing it) and the
// finalizer thread (releasing its managed handle).
std::mutex s_CoroutineReleaseMutex;

MonoBehaviourGUIHooks gMonoBehaviourGUIHooks;
}  // namespace

// ================================================================================================
// Coroutine records

void Morva::Coroutine::Unlink() {
    next->previous = previous;
    previous->next = next;
    next = previous = this;
}

namespace {
// A step's method in the common shape (a member taking nothing, bound as such) on an instance of its class: called
// straight, after the check Invoke makes, as its invoker would call it. Whatever it throws is logged for the
// coroutine's owner, as the general invocation logs it.
bool CallableStraight(const ScriptingMethod* method, ScriptingObject* target, managed::MethodInvoker invoker) {
    if (method == nullptr || target == nullptr || method->GetInvoker() != invoker) return false;
    const ScriptingClass* klass = target->GetClass();
    return klass == method->GetClass() || klass->IsSubclassOf(method->GetClass());
}
}  // namespace

bool Morva::Coroutine::InvokeMoveNext(ScriptingException** exception) {
    if (CallableStraight(moveNext, enumerator, managed::kBoolMemberInvoker)) {
        bool more = false;
        *exception = managed::InvokeBoolMember(moveNext, enumerator, &more);
        if (*exception == nullptr) return more;
        LogScriptingException(*exception, owner ? owner->GetInstanceID() : 0, nullptr);
        return false;
    }
    ScriptingInvocationNoArgs invocation(moveNext);
    invocation.object = enumerator;
    invocation.contextInstanceID = owner ? owner->GetInstanceID() : 0;
    return invocation.InvokeBoolean(exception) && *exception == nullptr;
}

void Morva::Coroutine::Run() {
    ++refCount;
    ScriptingException* exception = nullptr;
    const bool more = InvokeMoveNext(&exception);
    const int32_t count = refCount;
    Release(this);
    if (count == 1 || exception != nullptr) return;
    if (more) {
        if (owner != nullptr) ProcessCurrent();
        return;
    }
    if (Morva::Coroutine* waiting = waiter) {
        waiting->awaited = nullptr;
        waiter = nullptr;
        if (waiting->owner != nullptr) waiting->Run();
        Release(waiting);
    }
}

void Morva::Coroutine::ProcessCurrent() {
    ScriptingObject* value = nullptr;
    if (CallableStraight(current, enumerator, managed::kObjectMemberInvoker)) {
        if (ScriptingException* exception = managed::InvokeObjectMember(current, enumerator, &value)) {
            LogScriptingException(exception, owner->GetInstanceID(), nullptr);
            return;
        }
    } else {
        ScriptingInvocationNoArgs invocation(current);
        invocation.object = enumerator;
        invocation.contextInstanceID = owner->GetInstanceID();
        ScriptingException* exception = nullptr;
        value = invocation.Invoke(&exception);
        if (exception != nullptr) return;
    }
    if (value == nullptr) {
        ++refCount;
        CallDelayed(&Continue, owner->GetInstanceID(), this, &Release, kNextFrameAfterUpdate, 0.0f, 0.0f);
        return;
    }
    HandleYieldValue(value);
}

void Morva::Coroutine::HandleYieldValue(ScriptingObject* value) {
    ScriptingClass* klass = GetScriptingObjectClass(value);
    const int32_t ownerID = owner->GetInstanceID();
    const CoroutineClasses& classes = GetCoroutineClasses();
    if (IsScriptingClassOrSubclass(klass, classes.waitForSeconds)) {
        float* seconds = FieldAt<float>(value, classes.waitForSecondsSeconds);
        ++refCount;
        CallDelayed(&Continue, ownerID, this, &Release, kNextFrameAfterUpdate, seconds ? *seconds : 0.0f, 0.0f);
        return;
    }
    if (IsScriptingClassOrSubclass(klass, classes.waitForFixedUpdate)) {
        ++refCount;
        CallDelayed(&Continue, ownerID, this, &Release, kRunFixedFrameRate, 0.0f, 0.0f);
        return;
    }
    if (IsScriptingClassOrSubclass(klass, classes.waitForEndOfFrame)) {
        ++refCount;
        CallDelayed(&Continue, ownerID, this, &Release, kEndOfFrame, -1.0f, 0.0f);
        return;
    }
    if (IsScriptingClassOrSubclass(klass, classes.coroutine)) {
        Morva::Coroutine** slot = FieldAt<Morva::Coroutine*>(value, classes.coroutinePtr);
        Morva::Coroutine* other = slot ? *slot : nullptr;
        if (other == nullptr || other->finished) {
            // Through a delayed call, not by calling Run here: a loop yielding finished coroutines
            // must not deepen the native stack.
            ++refCount;
            CallDelayed(&Continue, ownerID, this, &Release, kNextFrameAfterUpdate, 0.0f, 0.0f);
            return;
        }
        if (other->waiter != nullptr) {
            LogStringObject(
                "Another coroutine is already waiting for this coroutine!\n"
                "Currently only one coroutine can wait for another coroutine!",
                ownerID);
            return;
        }
        ++refCount;
        other->waiter = this;
        awaited = other;
        return;
    }
    if (IsScriptingClassOrSubclass(klass, classes.asyncOperation)) {
        Morva::AsyncOperation** slot = FieldAt<Morva::AsyncOperation*>(value, classes.asyncOperationPtr);
        Morva::AsyncOperation* operation = slot ? *slot : nullptr;
        if (operation != nullptr && !operation->IsDone()) {
            if (!operation->HasCoroutineCallback()) {
                // The loading queue resumes the coroutine on the main thread once the operation is
                // done and integrated; the reference taken here is dropped by its clean-up.
                ++refCount;
                operation->SetCoroutineCallback(&ContinueAfterOperation, owner, this, &Release);
                return;
            }
            LogStringObject(
                "This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                "operation can only be yielded once.",
                ownerID);
        }
    }
    if (s_WebRequestWait != nullptr && IsScriptingClassOrSubclass(klass, classes.www)) {
        ++refCount;  // held by the wait until its clean-up
        if (s_WebRequestWait(value, owner, &Continue, &Release, this)) return;
        --refCount;
    }
    // Anything else (and a web request while no web layer is installed) continues next frame.
    ++refCount;
    CallDelayed(&Continue, ownerID, this, &Release, kNextFrameAfterUpdate, 0.0f, 0.0f);
}

void Morva::Coroutine::Continue(Morva::Object* object, void* userData) {
    auto* record = static_cast<Morva::Coroutine*>(userData);
    if (record->owner != nullptr && static_cast<Morva::Object*>(record->owner) == object) {
        record->Run();
        return;
    }
    ErrorString("Coroutine continue failure");
}

// A stopped coroutine (owner cleared) stays silent: an operation's continuation cannot be cancelled.
void Morva::Coroutine::ContinueAfterOperation(Morva::Object* object, void* userData) {
    auto* record = static_cast<Morva::Coroutine*>(userData);
    if (record->owner != nullptr && static_cast<Morva::Object*>(record->owner) == object) record->Run();
}

void Morva::Coroutine::Release(void* userData) {
    auto* record = static_cast<Morva::Coroutine*>(userData);
    if (--record->refCount > 0) return;
    if (Morva::Coroutine* waiting = record->waiter) {
        record->waiter = nullptr;
        waiting->awaited = nullptr;
        Release(waiting);
    }
    if (record->awaited != nullptr) {
        record->awaited->waiter = nullptr;
        record->awaited = nullptr;
    }
    record->Unlink();
    if (record->enumeratorHandle != 0) FreeScriptingGCHandle(record->enumeratorHandle);
    record->enumeratorHandle = 0;
    record->enumerator = nullptr;
    // Published last: once finished, the managed handle's finalizer may free the record.
    bool orphaned;
    {
        std::lock_guard<std::mutex> lock(s_CoroutineReleaseMutex);
        record->finished = true;
        orphaned = !record->scriptReference;
    }
    if (orphaned) delete record;
}

void Morva::Coroutine::Stop() {
    Unlink();
    owner = nullptr;
    if (Morva::Coroutine* other = awaited) {
        awaited = nullptr;
        other->waiter = nullptr;
        Release(this);
    }
}

void SetCoroutineWebRequestWait(CoroutineWebRequestWait wait) { s_WebRequestWait = wait; }

// Runs on the finalizer thread: decides under the lock whether the main thread still owns the record.
void ReleaseCoroutineFromScript(Morva::Coroutine* record) {
    if (record == nullptr) return;
    bool finished;
    {
        std::lock_guard<std::mutex> lock(s_CoroutineReleaseMutex);
        finished = record->finished;
        if (!finished) record->scriptReference = false;
    }
    if (finished) delete record;
}

ScriptingObject* NewScriptingCoroutineObject(Morva::Coroutine* record) {
    if (record == nullptr) return nullptr;
    const CoroutineClasses& classes = GetCoroutineClasses();
    ScriptingClass* klass = classes.coroutine;
    ScriptingObject* object = klass ? NewScriptingObject(klass) : nullptr;
    Morva::Coroutine** slot = object ? FieldAt<Morva::Coroutine*>(object, classes.coroutinePtr) : nullptr;
    if (slot == nullptr) return nullptr;
    record->scriptReference = true;
    *slot = record;
    return object;
}

// ================================================================================================
// MonoBehaviour

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::MonoBehaviour)

Morva::MonoBehaviour::MonoBehaviour(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_UpdateNode(this),
      m_FixedUpdateNode(this),
      m_LateUpdateNode(this),
      m_GUINode(this) {}

Morva::MonoBehaviour::~MonoBehaviour() {
    {
        ObjectCreationLock lock;
        ReleaseScriptInstance();
    }
    StopAllCoroutines();
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    if (m_GUIState != nullptr && gMonoBehaviourGUIHooks.destroyGUIState != nullptr)
        gMonoBehaviourGUIHooks.destroyGUIState(m_GUIState);
    m_GUIState = nullptr;
    // Records still listed (held by pending continuations) lose their owner; the continuation's
    // clean-up frees them.
    while (m_CoroutinesHead != nullptr && m_CoroutinesHead->next != m_CoroutinesHead) {
        Morva::Coroutine* record = m_CoroutinesHead->previous;
        record->Unlink();
        record->owner = nullptr;
    }
    delete m_CoroutinesHead;
}

Morva::MonoBehaviour* AsMonoBehaviour(Morva::Object* object) {
    return object != nullptr && object->IsDerivedFrom<Morva::MonoBehaviour>()
               ? static_cast<Morva::MonoBehaviour*>(object)
               : nullptr;
}

bool Morva::MonoBehaviour::ReleaseMainThreadResources() {
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    if (m_ScriptCache != nullptr) m_ScriptCache->Release();
    m_ScriptCache = nullptr;
    m_Methods = nullptr;
    return true;
}

const char* Morva::MonoBehaviour::GetName() const {
    if (GameObject* gameObject = GetGameObjectPtr()) return gameObject->GetName();
    return m_Name.c_str();
}

void Morva::MonoBehaviour::SetName(const char* name) {
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name ? name : "";
}

bool Morva::MonoBehaviour::IsInstanceAlive() const {
    ScriptingObject* instance = GetInstance();
    return instance != nullptr && GetCachedPtrFromScriptingWrapper(instance) != nullptr;
}

// --- Binding ---

void Morva::MonoBehaviour::CheckScriptMissing() {
    if (m_ScriptCache == nullptr || m_ScriptCache->klass == nullptr)
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

MonoScript* Morva::MonoBehaviour::ResolveScript() const {
    // The main thread is the instance-ID map's one writer, so it reads the map without the lock.
    const int32_t scriptID = m_Script.GetInstanceID();
    return AsMonoScript(Thread::CurrentThreadIsMainThread() ? FindObjectFromInstanceIDUnlocked(scriptID)
                                                            : FindObjectFromInstanceID(scriptID));
}

void Morva::MonoBehaviour::SetScript(PPtr<MonoScript> script, ScriptingObject* managedObject) {
    if (script == m_Script) {
        CheckScriptMissing();
        return;
    }
    m_Script = script;
    // Reading on the loading thread binds the script too.
    MonoScript* resolved = AsMonoScript(ResolveInstanceReferenceThreaded(m_Script.GetInstanceID()));
    RebuildScriptInstance(resolved ? resolved->GetClass() : nullptr, managedObject, resolved);
}

void Morva::MonoBehaviour::SetScriptClass(ScriptingClass* klass, ScriptingObject* managedObject) {
    if (klass == nullptr) {
        CheckScriptMissing();
        return;
    }
    MonoManager* manager = GetMonoManagerPtr();
    if (MonoScript* script = manager ? manager->FindScriptForClass(klass) : nullptr) {
        if (IsValidScriptKind(script->GetScriptKind()) && script->GetClass() != nullptr) {
            SetScript(PPtr<MonoScript>(script), managedObject);
            return;
        }
        const std::string name = GetScriptingClassName(klass);
        if (IsValidScriptKind(script->GetScriptKind()))
            ErrorString("Instance of " + name +
                        " couldn't be created. All script needs to successfully compile first!");
        else
            ErrorString("Instance of " + name +
                        " couldn't be created. The the script class needs to derive from ScriptableObject.");
    }
    RebuildScriptInstance(klass, managedObject);
}

void Morva::MonoBehaviour::CopyScriptFrom(const Morva::MonoBehaviour& source) {
    MonoScript* script = source.ResolveScript();
    if (script == nullptr) {
        SetScriptClass(source.GetClass(), nullptr);
        return;
    }
    // SetScript with the script at hand: it would look the same script up twice more by its ID.
    PPtr<MonoScript> reference(script);
    if (reference == m_Script) {
        CheckScriptMissing();
        return;
    }
    m_Script = reference;
    RebuildScriptInstance(script->GetClass(), nullptr, script);
}

bool Morva::MonoBehaviour::CopyStateForClone(const Morva::MonoBehaviour& source, GenerateIDFunctor& functor) {
    if (GetInstance() == nullptr || source.GetInstance() == nullptr || m_ScriptCache == nullptr ||
        !(m_Script == source.m_Script) || GetClass() != source.GetClass())
        return false;
    if (!CopyScriptFieldsForClone(source.GetInstance(), GetInstance(), GetClass(), &m_ScriptCache->transferCommandCache,
                                  &functor))
        return false;
    // What the behaviour's own transfer carries while cloning (the game object link is left alone).
    m_Enabled = source.m_Enabled;
    m_Name = source.m_Name;
    return true;
}

void Morva::MonoBehaviour::RebuildScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject) {
    RebuildScriptInstance(klass, managedObject,
                          AsMonoScript(ResolveInstanceReferenceThreaded(m_Script.GetInstanceID())));
}

void Morva::MonoBehaviour::RebuildScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject,
                                                 MonoScript* script) {
    const bool added = IsAddedToManager();
    if (added) RemoveFromManager();
    CreateScriptInstance(klass, managedObject, script);
    if (added) AddToManager();
}

void Morva::MonoBehaviour::AcquireScriptCache(ScriptingClass* klass, MonoScript* script) {
    if (m_ScriptCache != nullptr) return;
    // A behaviour of a script shares the script's record, the one the registry would find for its class:
    // making the registry's key text again for every behaviour instantiated from a prefab cost a fifth
    // of making its script instance.
    if (MonoScriptCache* shared = script != nullptr ? script->GetScriptCache() : nullptr) {
        shared->refCount.fetch_add(1);
        m_ScriptCache = shared;
        return;
    }
    m_ScriptCache = BuildMonoScriptCache(script ? script->GetClass() : klass, this);
}

void Morva::MonoBehaviour::ReleaseScriptInstance() {
    if (GetCachedScriptingObject() != nullptr) SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr) m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

bool Morva::MonoBehaviour::CreateScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject,
                                                MonoScript* script) {
    ReleaseScriptInstance();
    AcquireScriptCache(klass, script);
    if (!IsValidScriptKind(m_ScriptCache->scriptKind)) {
        WarningStringObject(ScriptKindErrorMessage(m_ScriptCache->scriptKind, GetScriptFullClassName()),
                            GetInstanceID());
        return false;
    }
    m_Methods = &m_ScriptCache->methods;
    if (managedObject != nullptr) {
        BindScriptingWrapper(managedObject, this);
        return true;
    }
    ScriptingObject* instance = NewScriptingObject(m_ScriptCache->klass);
    if (instance == nullptr) {
        WarningStringObject("The script behaviour '" + GetScriptFullClassName() + "' could not be instantiated!",
                            GetInstanceID());
        return false;
    }
    BindScriptingWrapper(instance, this);
    // The record's constructor, found once for the class: each instantiated behaviour had searched the
    // class's methods for it.
    ScriptingException* exception = nullptr;
    if (m_ScriptCache->defaultConstructor != nullptr)
        managed::Invoke(m_ScriptCache->defaultConstructor, instance, nullptr, &exception);
    if (exception != nullptr) LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(instance), nullptr);
    return true;
}

std::string Morva::MonoBehaviour::GetScriptClassName() const {
    if (MonoScript* script = ResolveScript()) return script->GetScriptClassName();
    return m_ScriptCache && m_ScriptCache->klass ? GetScriptingClassName(m_ScriptCache->klass) : std::string();
}

std::string Morva::MonoBehaviour::GetScriptFullClassName() const {
    if (MonoScript* script = ResolveScript()) return script->GetScriptFullClassName();
    if (m_ScriptCache == nullptr || m_ScriptCache->klass == nullptr) return std::string();
    const std::string ns = GetScriptingClassNamespace(m_ScriptCache->klass);
    const std::string name = GetScriptingClassName(m_ScriptCache->klass);
    return ns.empty() ? name : ns + "." + name;
}

// --- Lifecycle ---

void Morva::MonoBehaviour::AwakeAfterLoad(int awakeMode) {
    if (GameObject* gameObject = GetGameObjectPtr()) gameObject->UpdateSupportedMessages();
    if (GetInstance() == nullptr) {
        Super::AwakeAfterLoad(awakeMode);
        return;
    }
    const bool active = IsActiveGameObject(*this);
    if ((awakeMode & 16) != 0 && active && GetMethod(kScriptDidApplyAnimationProperties) != nullptr) {
        CallMethod(GetMethod(kScriptDidApplyAnimationProperties));
        if (!IsInstanceAlive()) return;
    }
    if (m_Enabled != 0 && active) {
        Super::AwakeAfterLoad(awakeMode);
        return;
    }
    const bool scriptable =
        GetScriptKind() == kScriptKindScriptableObject || GetScriptKind() == kScriptKindOtherScriptableObject;
    if (!m_DidAwake && (active || scriptable)) {
        const int selfID = GetInstanceID();
        uint64_t released = ReadReleasedInstanceIDCount();
        CallAwake();
        if (WentDuringCall(selfID, released) || !IsInstanceAlive()) return;
        if (scriptable && GetMethod(kScriptOnEnable) != nullptr) {
            released = ReadReleasedInstanceIDCount();
            CallMethod(GetMethod(kScriptOnEnable));
            if (WentDuringCall(selfID, released) || !IsInstanceAlive()) return;
        }
    }
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::MonoBehaviour::CallAwake() {
    m_DidAwake = true;
    if (const ScriptingMethod* awake = GetMethod(kScriptAwake)) {
        if (!CallMethod(awake)) SetEnabled(false);
    }
}

void Morva::MonoBehaviour::AddToManager() {
    if (GetInstance() == nullptr) return;
    // Awake and OnEnable may destroy this behaviour at once (a singleton's second copy does), so
    // after each the object is looked up by its ID before any member is read again.
    const int selfID = GetInstanceID();
    if (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr)
        CallDelayed(&DelayedStartCall, selfID, nullptr, nullptr, kStartCallModes, -10.0f, 0.0f);
    AddToUpdateLists();
    if (!m_DidAwake) {
        const uint64_t released = ReadReleasedInstanceIDCount();
        CallAwake();
        if (WentDuringCall(selfID, released) || !IsInstanceAlive() || m_Enabled == 0) return;
    }
    if (GetMethod(kScriptOnEnable) != nullptr && IsActiveGameObject(*this)) {
        const uint64_t released = ReadReleasedInstanceIDCount();
        CallMethod(GetMethod(kScriptOnEnable));
        if (WentDuringCall(selfID, released) || !IsInstanceAlive() || m_Enabled == 0) return;
    }
    // Behaviours with "OnRenderObject" are called by the render manager after each camera's scene.
    if (s_RenderObjectHooks != nullptr && GetMethod(kScriptRenderObject) != nullptr) s_RenderObjectHooks->add(this);
    AddExternalFilters();
}

void SetRenderObjectCallbackHooks(const RenderObjectCallbackHooks* hooks) { s_RenderObjectHooks = hooks; }

void SetImageFilterBehaviourHooks(const ImageFilterBehaviourHooks* hooks) { s_ImageFilterHooks = hooks; }

void Morva::MonoBehaviour::AddExternalFilters() {
    // A script with "OnRenderImage" on a camera's game object becomes one of the camera's image filters.
    const ScriptingMethod* renderImage = GetMethod(kScriptRenderImageFilter);
    if (renderImage != nullptr && s_ImageFilterHooks != nullptr && s_ImageFilterHooks->add != nullptr) {
        if (Morva::GameObject* go = GetGameObjectPtr()) {
            for (int i = 0; i < go->GetComponentCount(); ++i)
                if (go->GetComponentClassIDAtIndex(i) == kBehaviourCameraClassID) {
                    const bool toLDR = ScriptingMethodHasAttribute(
                        renderImage, FindCommonScriptingClass("ImageEffectTransformsToLDR"));
                    const bool opaque =
                        ScriptingMethodHasAttribute(renderImage, FindCommonScriptingClass("ImageEffectOpaque"));
                    s_ImageFilterHooks->add(this, toLDR, opaque);
                    break;
                }
        }
    }
    SetAudioFilterBypass(false);
}

void Morva::MonoBehaviour::SetAudioFilterBypass(bool bypass) {
    // Without an audio module there is no filter to bypass; with one, the module makes the script
    // filter (when the script has OnAudioFilterRead) and switches its unit.
    IAudio* audio = GetIAudio();
    if (audio == nullptr || GetInstance() == nullptr || GetMethod(kScriptAudioFilterRead) == nullptr) return;
    if (AudioCustomFilter* filter = audio->CreateAudioCustomFilter(this))
        audio->SetDSPBypass(audio->GetOrCreateDSPFromCustomFilter(filter), bypass);
}

void Morva::MonoBehaviour::AddToUpdateLists() {
    MonoScript* script = AsMonoScript(m_Script.Get());
    const int order = script ? script->GetExecutionOrder() : 0;
    if (GetMethod(kScriptUpdate) != nullptr) GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kScriptFixedUpdate) != nullptr) GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kScriptLateUpdate) != nullptr) GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kScriptGUI) != nullptr && gMonoBehaviourGUIHooks.addReceiver != nullptr)
        gMonoBehaviourGUIHooks.addReceiver(m_GUINode);
}

void Morva::MonoBehaviour::RemoveFromManager() {
    if (s_RenderObjectHooks != nullptr) s_RenderObjectHooks->remove(this);
    if (s_ImageFilterHooks != nullptr && s_ImageFilterHooks->remove != nullptr) s_ImageFilterHooks->remove(this);
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    if (GetInstance() == nullptr) return;
    if (IsInstanceAlive() && m_DidAwake && GetMethod(kScriptOnDisable) != nullptr)
        CallMethod(GetMethod(kScriptOnDisable));
    if (IsInstanceAlive() && m_DidAwake && GetMethod(kScriptOnDisableInternal) != nullptr)
        CallMethod(GetMethod(kScriptOnDisableInternal));
    if (IsInstanceAlive() && (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr)) {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(GetInstanceID(), &DelayedStartCall, nullptr, nullptr);
    }
    if (IsInstanceAlive()) SetAudioFilterBypass(true);
}

void SetMonoBehaviourGUIHooks(const MonoBehaviourGUIHooks& hooks) { gMonoBehaviourGUIHooks = hooks; }
const MonoBehaviourGUIHooks& GetMonoBehaviourGUIHooks() { return gMonoBehaviourGUIHooks; }

ObjectGUIState* Morva::MonoBehaviour::GetOrCreateGUIState() {
    if (m_GUIState == nullptr && gMonoBehaviourGUIHooks.createGUIState != nullptr)
        m_GUIState = gMonoBehaviourGUIHooks.createGUIState();
    return m_GUIState;
}

bool Morva::MonoBehaviour::DoGUI(int layoutMode, int skinMode) {
    const MonoBehaviourGUIHooks& hooks = gMonoBehaviourGUIHooks;
    ScriptingObject* instance = GetInstance();
    const ScriptingMethod* onGUI = GetMethod(kScriptGUI);
    if (instance == nullptr || onGUI == nullptr || hooks.beginOnGUI == nullptr || hooks.endOnGUI == nullptr ||
        hooks.currentEventType == nullptr)
        return false;
    CallDelayedStart();
    if (!IsInstanceAlive()) return false;
    ObjectGUIState* state = GetOrCreateGUIState();
    if (state == nullptr) return false;
    static const ScriptingMethod* beginGUI =
        FindManagedMethodByName("MorvaEngine.dll", "MorvaEngine", "GUIUtility", "BeginGUI");
    static const ScriptingMethod* endGUI =
        FindManagedMethodByName("MorvaEngine.dll", "MorvaEngine", "GUIUtility", "EndGUI");
    static const ScriptingMethod* endGUIFromException =
        FindManagedMethodByName("MorvaEngine.dll", "MorvaEngine", "GUIUtility", "EndGUIFromException");
    const int instanceID = GetInstanceID();

    hooks.beginOnGUI(*state);
    {
        ScriptingInvocation begin(beginGUI);
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(instanceID);
        begin.arguments.AddInt(layoutMode);
        begin.contextInstanceID = instanceID;
        begin.Invoke();
    }
    ScriptingInvocationNoArgs call(onGUI);
    call.object = instance;
    call.contextInstanceID = instanceID;
    call.reportException = false;
    ScriptingException* exception = nullptr;
    call.Invoke(&exception);
    if (exception != nullptr) {
        ScriptingInvocation handler(endGUIFromException);
        handler.arguments.AddObject(reinterpret_cast<ScriptingObject*>(exception));
        handler.reportException = false;
        const bool handled = handler.InvokeBoolean();
        hooks.endOnGUI(true);
        if (handled) return hooks.currentEventType() == 12;
        LogScriptingException(exception, instanceID, nullptr);
        return false;
    }
    {
        ScriptingInvocation end(endGUI);
        end.arguments.AddInt(layoutMode);
        end.contextInstanceID = instanceID;
        end.Invoke();
    }
    hooks.endOnGUI(false);
    return hooks.currentEventType() == 12;
}

void Morva::MonoBehaviour::CallDelayedStart() {
    if (m_DidStart) return;
    m_DidStart = true;
    if (const ScriptingMethod* main = GetMethod(kScriptMain)) CallMethodOrStartCoroutine(main, nullptr);
    if (const ScriptingMethod* start = GetMethod(kScriptStart))
        if (IsInstanceAlive()) CallMethodOrStartCoroutine(start, nullptr);
}

namespace {
// An update slot's method in any shape other than a member of the instance's own class taking nothing.
__attribute__((noinline)) void InvokeUpdateSlotMethod(Morva::MonoBehaviour& behaviour, const ScriptingMethod* method) {
    if (method->GetParamCount() != 0) {
        ScriptingInvocationNoArgs invocation(method);  // refuses the call and says why
        invocation.object = behaviour.GetInstance();
        invocation.contextInstanceID = behaviour.GetInstanceID();
        invocation.Invoke();
        return;
    }
    // Straight to the runtime, without an invocation record.
    void* none = nullptr;
    ScriptingException* thrown = nullptr;
    managed::Invoke(method, behaviour.GetInstance(), &none, &thrown);
    if (thrown != nullptr) LogScriptingException(thrown, behaviour.GetInstanceID(), nullptr);
}
}  // namespace

__attribute__((noinline)) void Morva::MonoBehaviour::InvokeBehaviourUpdateSlot(int index) {
    if (GetInstance() == nullptr) return;
    CallDelayedStart();
    // A bound script's table holds every built-in entry (the cache is built with them before a behaviour takes
    // it), and the slots are built-in entries, so the slot is read without a bounds check.
    const ScriptingMethod* method = m_Methods != nullptr ? (*m_Methods)[size_t(index)] : nullptr;
    if (method == nullptr || !IsInstanceAlive() || !IsActiveGameObject(*this)) return;
    ScriptingObject* instance = GetInstance();
    const ScriptingClass* klass = instance->GetClass();
    if (method->GetInvoker() == managed::kNoArgumentsMemberInvoker &&
        (klass == method->GetClass() || klass->IsSubclassOf(method->GetClass()))) {
        // Every behaviour's update each frame, in the common shape, on an instance of the method's class or of one
        // derived from it (an update a widget inherits): the member called straight, after the check Invoke makes,
        // as its invoker would call it.
        if (ScriptingException* thrown = managed::InvokeNoArgumentsMember(method, instance))
            LogScriptingException(thrown, GetInstanceID(), nullptr);
        return;
    }
    InvokeUpdateSlotMethod(*this, method);
}

// A per-frame slot of a started behaviour whose game object is at hand, calling a member taking nothing on an instance
// of the member's own class or of one derived from it (an update a widget inherits): every behaviour's shape each
// frame, so Update, FixedUpdate and LateUpdate each have it in place, reading each field once. The same checks in the
// same order as InvokeBehaviourUpdateSlot (with the start made, its call does nothing); any other case is left to that
// whole road, which asks again. The inherited case took the whole road too, which made every check a second time for
// each of a HUD's widgets each frame.
inline void Morva::MonoBehaviour::InvokeStartedUpdateSlot(int index) {
    ScriptingObject* instance = GetInstance();
    if (instance == nullptr) return;
    GameObject* gameObject = GetResolvedGameObjectPtr();
    if (m_DidStart && m_Methods != nullptr && gameObject != nullptr) {
        const ScriptingMethod* method = (*m_Methods)[size_t(index)];
        if (method == nullptr || GetCachedPtrFromScriptingWrapper(instance) == nullptr ||
            !gameObject->IsActiveInHierarchy())
            return;
        const ScriptingClass* klass = instance->GetClass();
        // The method is the script's own table's (m_Methods is its cache's), so on an instance of the script's class
        // the cache's bit is the answer to the test below.
        if (klass == m_ScriptCache->klass
                ? ((m_ScriptCache->straightUpdateSlots >> index) & 1) != 0
                : method->GetInvoker() == managed::kNoArgumentsMemberInvoker &&
                      (klass == method->GetClass() || klass->IsSubclassOf(method->GetClass()))) {
            if (ScriptingException* thrown = managed::InvokeNoArgumentsMember(method, instance))
                LogScriptingException(thrown, GetInstanceID(), nullptr);
            return;
        }
    }
    InvokeBehaviourUpdateSlot(index);
}

void Morva::MonoBehaviour::Update() { InvokeStartedUpdateSlot(kScriptUpdate); }
void Morva::MonoBehaviour::FixedUpdate() { InvokeStartedUpdateSlot(kScriptFixedUpdate); }
void Morva::MonoBehaviour::LateUpdate() { InvokeStartedUpdateSlot(kScriptLateUpdate); }

void Morva::MonoBehaviour::CallOnRenderObject() {
    if (GetInstance() == nullptr) return;
    CallDelayedStart();
    InvokeBehaviourUpdateSlot(kScriptRenderObject);
}

void Morva::MonoBehaviour::RenderImageFilter(Morva::Object* source, Morva::Object* destination) {
    if (GetInstance() == nullptr) return;
    CallDelayedStart();
    const ScriptingMethod* method = GetMethod(kScriptRenderImageFilter);
    if (method == nullptr || !IsInstanceAlive()) return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.contextInstanceID = GetInstanceID();
    invocation.arguments.AddObject(source ? GetScriptingWrapper(source) : nullptr);
    invocation.arguments.AddObject(destination ? GetScriptingWrapper(destination) : nullptr);
    invocation.Invoke();
}

void Morva::MonoBehaviour::WillDestroyComponent() {
    if (m_IsDestroying) {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = true;
    if (GetInstance() == nullptr || !m_DidAwake) return;
    const bool scriptable =
        GetScriptKind() == kScriptKindScriptableObject || GetScriptKind() == kScriptKindOtherScriptableObject;
    if (scriptable) {
        if (GetMethod(kScriptOnDisable) != nullptr) CallMethod(GetMethod(kScriptOnDisable));
        if (IsInstanceAlive() && GetMethod(kScriptOnDisableInternal) != nullptr)
            CallMethod(GetMethod(kScriptOnDisableInternal));
    }
    if (IsInstanceAlive() && GetMethod(kScriptOnDestroy) != nullptr) CallMethod(GetMethod(kScriptOnDestroy));
}

bool Morva::MonoBehaviour::DisableForAssetUnload() {
    if (ResolveScript() == nullptr || GetInstance() == nullptr) return true;
    const int kind = GetScriptKind();
    if (kind != kScriptKindScriptableObject && kind != kScriptKindOtherScriptableObject) return IsInstanceAlive();
    // Exceptions are reported by the invocation; the caller deletes the object either way.
    if (GetMethod(kScriptOnDisable) != nullptr) CallMethod(GetMethod(kScriptOnDisable));
    if (IsInstanceAlive() && GetMethod(kScriptOnDisableInternal) != nullptr)
        CallMethod(GetMethod(kScriptOnDisableInternal));
    return IsInstanceAlive();
}

void Morva::MonoBehaviour::Deactivate(int deactivateMode) {
    StopAllCoroutines();
    Super::Deactivate(deactivateMode);
}

uint32_t Morva::MonoBehaviour::GetSupportedMessages() {
    if (GetInstance() == nullptr || m_Methods == nullptr) return 0;
    return m_ScriptCache->supportedMessages;
}

// --- Serialized form ---

template <class TransferFunction>
void Morva::MonoBehaviour::Transfer(TransferFunction& transfer) {
    Morva::Behaviour::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask);
}

void Morva::MonoBehaviour::TransferBinaryWrite(BinaryWriteTransfer& transfer) {
    Transfer(transfer);
    if (GetInstance() != nullptr)
        TransferScriptFieldsBinaryWrite(transfer, GetInstance(), GetClass(), &m_ScriptCache->transferCommandCache);
}

void Morva::MonoBehaviour::TransferBinaryRead(BinaryReadTransfer& transfer) {
    Morva::Behaviour::Transfer(transfer);
    PPtr<MonoScript> script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask);
    SetScript(script, nullptr);  // the same reference keeps the instance
    if (GetInstance() != nullptr)
        TransferScriptFieldsBinaryRead(transfer, GetInstance(), GetClass(), &m_ScriptCache->transferCommandCache);
}

void Morva::MonoBehaviour::TransferPPtrRemap(PPtrRemapTransfer& transfer) {
    Morva::Behaviour::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    if (!(script == m_Script)) SetScript(script, nullptr);
    if (GetInstance() != nullptr)
        TransferScriptFieldsPPtrRemap(transfer, GetInstance(), GetClass(), &m_ScriptCache->transferCommandCache);
}

void Morva::MonoBehaviour::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    if (GetInstance() != nullptr)
        TransferScriptFieldsTypeTree(transfer, GetInstance(), GetClass(), &m_ScriptCache->transferCommandCache);
    transfer.EndTransfer();
}

// --- Calling script methods ---

bool Morva::MonoBehaviour::CallMethod(const ScriptingMethod* method) {
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.contextInstanceID = GetInstanceIDFromScriptingWrapper(invocation.object);
    ScriptingException* exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

bool Morva::MonoBehaviour::CallMethodByName(const char* name) {
    const ScriptingMethod* method = FindScriptingMethodByName(GetClass(), name, 4);
    return method != nullptr && CallMethod(method);
}

namespace {
// Methods reached by name (messages, coroutines started by name) are found once per script class and
// name: the search walks the whole class chain, hundreds of methods for a component, and a message goes
// to every component of its object. Registered classes and their methods never change, so an entry
// (a miss too) stays right; a cache per thread needs no lock.
struct HashedName {
    std::string_view text;
    size_t hash;
};
struct MethodNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    size_t operator()(const HashedName& name) const { return name.hash; }
};
struct MethodNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    bool operator()(const HashedName& a, std::string_view b) const { return a.text == b; }
    bool operator()(std::string_view a, const HashedName& b) const { return a == b.text; }
};
using MethodsByName = std::unordered_map<std::string, const ScriptingMethod*, MethodNameHash, MethodNameEqual>;
thread_local std::unordered_map<ScriptingClass*, MethodsByName> t_methodsByName;
// Names sent by code are few per class; names from elsewhere are not kept without bound.
constexpr size_t kMaxCachedNamesPerClass = 512;
}  // namespace

const ScriptingMethod* Morva::MonoBehaviour::FindMethod(const char* name) const {
    if (name == nullptr) return nullptr;
    const std::string_view key(name);
    return FindMethod(key, std::hash<std::string_view>()(key));
}

namespace {
// In front of the maps, the pairs of class and short name met last, one slot per hash: a message sent each frame to
// the same few classes is answered from here without the maps' node walks.
struct RecentMethod {
    ScriptingClass* klass;
    size_t hash;
    const ScriptingMethod* method;
    uint8_t length;
    char name[23];
};
constexpr size_t kRecentMethods = 256;
thread_local RecentMethod t_recentMethods[kRecentMethods];
}  // namespace

const ScriptingMethod* Morva::MonoBehaviour::FindMethod(std::string_view name, size_t nameHash) const {
    if (GetInstance() == nullptr) return nullptr;
    ScriptingClass* klass = GetClass();
    RecentMethod* recent = nullptr;
    if (name.size() <= sizeof(RecentMethod::name)) {
        recent = &t_recentMethods[(nameHash ^ (reinterpret_cast<uintptr_t>(klass) >> 4)) % kRecentMethods];
        if (recent->klass == klass && recent->hash == nameHash && recent->length == name.size() &&
            std::memcmp(recent->name, name.data(), name.size()) == 0)
            return recent->method;
    }
    MethodsByName& methods = t_methodsByName[klass];
    const ScriptingMethod* method = nullptr;
    if (auto found = methods.find(HashedName{name, nameHash}); found != methods.end()) {
        method = found->second;
    } else {
        const std::string key(name);
        method = FindScriptingMethodWithFlags(klass, key.c_str(), -1, 1);
        if (methods.size() < kMaxCachedNamesPerClass) methods.emplace(key, method);
    }
    if (recent != nullptr) {
        recent->klass = klass;
        recent->hash = nameHash;
        recent->method = method;
        recent->length = uint8_t(name.size());
        std::memcpy(recent->name, name.data(), name.size());
    }
    return method;
}

// A message's one argument goes straight to the runtime as the method's one entry: the invocation record (its ten
// argument slots cleared for each message) is made only for the conversion fallback.
ScriptingObject* Morva::MonoBehaviour::InvokeMethodWithMessageData(const ScriptingMethod* method,
                                                                   ScriptingObject* argument,
                                                                   ScriptingException** exception) {
    *exception = nullptr;
    if (method == nullptr) return nullptr;
    void* entry = nullptr;
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters == 0) return managed::Invoke(method, GetInstance(), &entry, exception);
    if (argument == nullptr || parameters > 1) {
        const std::string methodName = GetScriptingMethodName(method);
        ErrorStringObject("Failed to call function " + methodName + " of class " + GetScriptClassName() +
                              "\nCalling function " + methodName + " with " +
                              (argument == nullptr ? "no parameters" : "1 parameter") + " but the function requires " +
                              std::to_string(parameters) + ".",
                          GetInstanceID());
        return nullptr;
    }
    ScriptingClass* parameter = GetScriptingMethodParameterType(method, 0);
    ScriptingClass* argumentClass = GetScriptingObjectClass(argument);
    const int parameterCode = GetScriptingTypeCode(parameter);
    const int argumentCode = GetScriptingTypeCode(argumentClass);
    ScriptingObject* converted = nullptr;
    bool added = false;
    if (parameterCode >= 2 && parameterCode <= 13) {
        const void* data = managed::IsBoxed(argument) ? managed::UnboxAddress(argument) : nullptr;
        if (data != nullptr && argumentCode == parameterCode) {
            added = true;
            entry = const_cast<void*>(data);
        } else if (data != nullptr) {
            double value = 0;
            bool numeric = true;
            if (argumentCode == 8)
                value = *static_cast<const int32_t*>(data);
            else if (argumentCode == 12)
                value = *static_cast<const float*>(data);
            else if (argumentCode == 13)
                value = *static_cast<const double*>(data);
            else
                numeric = false;
            if (numeric && parameterCode == 13 && (argumentCode == 12 || argumentCode == 8))
                converted = managed::Box(value);
            else if (numeric && parameterCode == 12 && (argumentCode == 13 || argumentCode == 8))
                converted = managed::Box(static_cast<float>(value));
            else if (numeric && parameterCode == 8 && (argumentCode == 13 || argumentCode == 12))
                converted = managed::Box(static_cast<int32_t>(value));
            if (converted != nullptr) {
                added = true;
                entry = managed::UnboxAddress(converted);
            }
        }
    } else if (parameterCode == 14) {
        if (argumentCode == 14) {
            added = true;
            entry = argument;
        }
    } else if (IsScriptingClassValueType(parameter)) {
        if (argumentClass == parameter) {
            added = true;
            entry = managed::UnboxAddress(argument);
        }
    } else if (parameter != nullptr) {
        if (IsScriptingClassOrSubclass(argumentClass, parameter) ||
            parameter == FindCommonScriptingClass("System.Object")) {
            added = true;
            entry = argument;
        }
    }
    if (added) return managed::Invoke(method, GetInstance(), &entry, exception);
    const std::string methodName = GetScriptingMethodName(method);
    ScriptingInvocation fallback(GetCommonScriptingClasses().setupCoroutineInvokeMember);
    fallback.reportException = false;
    fallback.contextInstanceID = GetInstanceID();
    fallback.arguments.AddObject(GetInstance());
    fallback.arguments.AddString(methodName.c_str());
    fallback.arguments.AddObject(argument);
    if (fallback.method == nullptr) {
        ErrorStringObject("Failed to call function " + methodName + " of class " + GetScriptClassName() +
                              "\nThe argument could not be converted.",
                          GetInstanceID());
        return nullptr;
    }
    return fallback.Invoke(exception);
}

Morva::Coroutine* Morva::MonoBehaviour::CallMethodOrStartCoroutine(const ScriptingMethod* method,
                                                                   ScriptingObject* argument) {
    ScriptingException* exception = nullptr;
    ScriptingObject* result = InvokeMethodWithMessageData(method, argument, &exception);
    if (exception != nullptr) {
        LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(GetInstance()), nullptr);
        return nullptr;
    }
    return result != nullptr ? StartCoroutineIfEnumerator(method, result) : nullptr;
}

Morva::Coroutine* Morva::MonoBehaviour::CallMethodOrStartCoroutine(const ScriptingMethod* method, float argument) {
    void* entry = &argument;
    ScriptingException* exception = nullptr;
    ScriptingObject* result = managed::Invoke(method, GetInstance(), &entry, &exception);
    if (exception != nullptr) {
        LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(GetInstance()), nullptr);
        return nullptr;
    }
    return result != nullptr ? StartCoroutineIfEnumerator(method, result) : nullptr;
}

// --- Coroutines ---

Morva::Coroutine* Morva::MonoBehaviour::CreateCoroutine(ScriptingObject* enumerator,
                                                        const ScriptingMethod* startMethod) {
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const ScriptingMethod* moveNext = ResolveScriptingVirtualMethod(enumerator, common.enumeratorMoveNext);
    const ScriptingMethod* current = ResolveScriptingVirtualMethod(enumerator, common.enumeratorCurrent);
    if (moveNext == nullptr || current == nullptr) {
        if (startMethod != nullptr)
            LogStringObject("Coroutine '" + GetScriptingMethodName(startMethod) + "' couldn't be started!",
                            GetInstanceID());
        else
            LogStringObject("Coroutine couldn't be started!", GetInstanceID());
        return nullptr;
    }
    auto* record = new Morva::Coroutine();
    record->enumerator = enumerator;
    record->enumeratorHandle = NewScriptingGCHandle(enumerator);
    record->startMethod = startMethod;
    record->moveNext = moveNext;
    record->current = current;
    record->owner = this;
    if (m_CoroutinesHead == nullptr) m_CoroutinesHead = new Morva::Coroutine();  // sentinel
    record->next = m_CoroutinesHead->next;
    record->previous = m_CoroutinesHead;
    m_CoroutinesHead->next->previous = record;
    m_CoroutinesHead->next = record;
    record->Run();
    const int32_t count = record->refCount;
    Morva::Coroutine::Release(record);
    return count < 2 ? nullptr : record;
}

Morva::Coroutine* Morva::MonoBehaviour::StartCoroutineIfEnumerator(const ScriptingMethod* method,
                                                                   ScriptingObject* result) {
    ScriptingClass* enumerator = GetCoroutineClasses().enumerator;
    if (enumerator == nullptr || GetScriptingMethodReturnType(method) != enumerator) return nullptr;
    return CreateCoroutine(result, method);
}

Morva::Coroutine* Morva::MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObject* argument) {
    if (!IsActiveGameObject(*this)) {
        ErrorStringObject(std::string("Coroutine '") + name + "' couldn't be started because the the game object '" +
                              GetName() + "' is inactive!",
                          GetInstanceID());
        return nullptr;
    }
    const ScriptingMethod* method = FindMethod(name);
    if (method == nullptr) {
        ErrorStringObject(std::string("Coroutine '") + name + "' couldn't be started!", GetInstanceID());
        return nullptr;
    }
    return CallMethodOrStartCoroutine(method, argument);
}

ScriptingObject* Morva::MonoBehaviour::StartCoroutineByNameManaged(const char* name, ScriptingObject* argument) {
    return NewScriptingCoroutineObject(StartCoroutineByName(name, argument));
}

ScriptingObject* Morva::MonoBehaviour::StartCoroutineWithEnumerator(ScriptingObject* enumerator) {
    if (!IsActiveGameObject(*this)) {
        ErrorStringObject(
            std::string("Coroutine couldn't be started because the the game object '") + GetName() + "' is inactive!",
            GetInstanceID());
        return nullptr;
    }
    return NewScriptingCoroutineObject(CreateCoroutine(enumerator, nullptr));
}

void Morva::MonoBehaviour::StopAllCoroutines() {
    if (m_CoroutinesHead == nullptr || !m_CoroutinesHead->IsInList()) return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Morva::Coroutine::Continue, nullptr, nullptr);
    while (m_CoroutinesHead->IsInList()) m_CoroutinesHead->previous->Stop();
}

void Morva::MonoBehaviour::StopCoroutineByName(const char* name) {
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Morva::Coroutine::Continue, &MatchCoroutineName,
                                 const_cast<char*>(name));
    if (m_CoroutinesHead == nullptr) return;
    for (Morva::Coroutine* record = m_CoroutinesHead->previous; record != m_CoroutinesHead; record = record->previous) {
        if (record->startMethod != nullptr && GetScriptingMethodName(record->startMethod) == name) {
            record->Stop();
            return;
        }
    }
}

void Morva::MonoBehaviour::StopCoroutineByEnumerator(ScriptingObject* enumerator) {
    if (enumerator == nullptr) return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Morva::Coroutine::Continue, &MatchCoroutineEnumerator, enumerator);
    if (m_CoroutinesHead == nullptr) return;
    for (Morva::Coroutine* record = m_CoroutinesHead->previous; record != m_CoroutinesHead; record = record->previous) {
        if (record->enumerator == enumerator) {
            record->Stop();
            return;
        }
    }
}

void Morva::MonoBehaviour::StopCoroutineByRecord(Morva::Coroutine* record) {
    if (record == nullptr) return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Morva::Coroutine::Continue, &MatchCoroutineRecord, record);
    record->Stop();
}

void Morva::MonoBehaviour::ForEachCoroutineEnumerator(void (*visit)(ScriptingObject*, void*), void* userData) const {
    if (m_CoroutinesHead == nullptr) return;
    for (const Morva::Coroutine* record = m_CoroutinesHead->next; record != m_CoroutinesHead; record = record->next) {
        ScriptingObject* enumerator =
            record->enumeratorHandle != 0 ? GetScriptingGCHandleTarget(record->enumeratorHandle) : record->enumerator;
        if (enumerator != nullptr) visit(enumerator, userData);
    }
}

size_t Morva::MonoBehaviour::GetCoroutineCount() const {
    size_t count = 0;
    if (m_CoroutinesHead == nullptr) return 0;
    for (const Morva::Coroutine* record = m_CoroutinesHead->next; record != m_CoroutinesHead; record = record->next)
        ++count;
    return count;
}

// --- Invoke by name ---

bool Morva::MonoBehaviour::IsValidInvokeRate(float repeatRate) { return repeatRate == 0.0f || repeatRate > 0.00001f; }

void Morva::MonoBehaviour::InvokeDelayed(Morva::MonoBehaviour* behaviour, const char* name, float delay,
                                         float repeatRate) {
    if (!IsValidInvokeRate(repeatRate)) RaiseMorvaException("Invoke repeat rate has to be larger than 0.00001F)");
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    CallDelayed(&CallInvokedMethod, behaviour->GetInstanceID(), copy, &FreeInvokedName, kInvokeModes, delay,
                repeatRate);
}

void Morva::MonoBehaviour::CancelInvokeByName(const char* name) {
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &CallInvokedMethod, &MatchInvokedName, const_cast<char*>(name));
}

void Morva::MonoBehaviour::CancelAllInvokes() {
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &CallInvokedMethod, nullptr, nullptr);
}

bool Morva::MonoBehaviour::IsInvokingByName(const char* name) const {
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr &&
           calls->HasDelayedCall(GetInstanceID(), &CallInvokedMethod, &MatchInvokedName, const_cast<char*>(name));
}

bool Morva::MonoBehaviour::IsInvokingAny() const {
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(GetInstanceID(), &CallInvokedMethod, nullptr, nullptr);
}

// --- Native messages ---

bool Morva::MonoBehaviour::CanHandleNotifyMessage(Morva::Object* receiver, int messageIndex, MessageData&) {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(receiver);
    return behaviour != nullptr && behaviour->GetMethod(kScriptMessageBase + messageIndex) != nullptr;
}

void SetScriptCollisionConverter(ScriptCollisionConverter converter) { s_CollisionConverter = converter; }

void Morva::MonoBehaviour::HandleNotifyMessage(Morva::Object* receiver, int messageIndex, MessageData& data) {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(receiver);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr) return;
    const ScriptingMethod* method = behaviour->GetMethod(kScriptMessageBase + messageIndex);
    if (method == nullptr) return;
    const MessageIdentifier message = GetMessageHandlers().GetMessageIdentifier(messageIndex);
    if ((message.options & kDontSendToDisabled) != 0 && behaviour->m_Enabled == 0) return;

    ScriptingInvocation invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.contextInstanceID = behaviour->GetInstanceID();
    if (GetScriptingMethodParameterCount(method) == 1) {
        switch (data.type) {
            case kMessageNoParameter:
                break;
            case kMessageIntParameter:
                invocation.arguments.AddInt(data.data.intValue);
                break;
            case kMessageBoolParameter:
                invocation.arguments.AddBoolean(data.data.intValue != 0);
                break;
            case kMessageFloatParameter:
                invocation.arguments.AddFloat(data.data.floatValue);
                break;
            case kMessageScriptingObjectParameter: {
                auto* object = static_cast<ScriptingObject*>(data.scriptingObject);
                ScriptingClass* expected = GetScriptingMethodParameterType(method, 0);
                ScriptingClass* actual = object ? GetScriptingObjectClass(object) : nullptr;
                if (object != nullptr && expected != nullptr && !IsScriptingClassOrSubclass(actual, expected)) {
                    ErrorStringObject(
                        GetScriptingMethodName(method) + " couldn't be called because the expected parameter " +
                            GetScriptingClassName(expected) + " doesn't match " + GetScriptingClassName(actual) + ".",
                        behaviour->GetInstanceID());
                    return;
                }
                invocation.arguments.AddObject(object);
                break;
            }
            case kMessageCollisionParameter:
            case kMessageCollision2DParameter: {
                // The physics modules turn their native records into managed collision objects, through
                // the converters the scripting API's physics bindings install (none: a null argument).
                void* record = reinterpret_cast<void*>(data.data.pointer);
                ScriptingObject* collision = nullptr;
                IPhysics* physics = GetIPhysics();
                if (data.type == kMessageCollisionParameter && physics != nullptr)
                    collision = static_cast<ScriptingObject*>(physics->ConvertCollisionToScripting(record));
                else if (s_CollisionConverter != nullptr)
                    collision = s_CollisionConverter(data.type, record);
                invocation.arguments.AddObject(collision);
                break;
            }
            default:
                invocation.arguments.AddObject(
                    data.data.pointer != 0 ? GetScriptingWrapper(reinterpret_cast<Morva::Object*>(data.data.pointer))
                                           : nullptr);
                break;
        }
    }
    ScriptingException* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception == nullptr && result != nullptr && behaviour->IsInstanceAlive())
        behaviour->StartCoroutineIfEnumerator(method, result);
}

void Morva::MonoBehaviour::InitializeClass() {
    GameObject::RegisterAllMessagesHandler(kClassID, &HandleNotifyMessage, &CanHandleNotifyMessage);
    RegisterAllowNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    RegisterAllowNameConversion("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
}

void Morva::MonoBehaviour::CleanupClass() {}

// --- Messages by name ---

namespace {
using FloatUse = ScriptMessageFloatUse;
using FoundReceiver = ScriptMessageReceiver;
using FoundReceivers = ScriptMessageReceivers;
constexpr int32_t kMaxKeptReceivers = kMaxKeptScriptMessageReceivers;

// A message's argument: an object, or a float that is boxed only for a receiver that does not take a float.
struct MessageArgument {
    ScriptingObject* object = nullptr;  // on the stack: seen by the collector
    float number = 0.0f;
    bool isNumber = false;
};

FloatUse FloatUseOf(const ScriptingMethod* method) {
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters == 0) return FloatUse::Ignored;
    if (parameters == 1 &&
        GetScriptingTypeCode(GetScriptingMethodParameterType(method, 0)) == static_cast<int>(managed::TypeCode::R4))
        return FloatUse::Taken;
    return FloatUse::Boxed;
}

void CallReceiver(Morva::MonoBehaviour& behaviour, const ScriptingMethod* method, FloatUse use,
                  MessageArgument& argument) {
    if (argument.isNumber) {
        if (use == FloatUse::Ignored) {
            behaviour.CallMethodOrStartCoroutine(method, static_cast<ScriptingObject*>(nullptr));
            return;
        }
        if (use == FloatUse::Taken) {
            behaviour.CallMethodOrStartCoroutine(method, argument.number);
            return;
        }
        if (argument.object == nullptr) argument.object = managed::Box(argument.number);
    }
    behaviour.CallMethodOrStartCoroutine(method, argument.object);
}

// Calls the name's receivers among the components from index `start` on, as the list stands at each step (a
// receiver may add or remove components). `found`, when given, learns the receivers called.
bool SendScriptMessageFrom(GameObject& gameObject, int start, std::string_view key, size_t keyHash,
                           MessageArgument& argument, FoundReceivers* found) {
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool called = false;
    for (int i = start; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) != Morva::MonoBehaviour::kClassID) continue;
        Morva::MonoBehaviour* behaviour = AsMonoBehaviour(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr) continue;
        const ScriptingMethod* method = behaviour->FindMethod(key, keyHash);
        if (method == nullptr) continue;
        const FloatUse use = FloatUseOf(method);
        if (found != nullptr) {
            if (found->count < kMaxKeptReceivers)
                found->receivers[found->count++] =
                    FoundReceiver{behaviour, behaviour->GetInstance(), behaviour->GetClass(), method, i, use};
            else
                found->complete = false;
        }
        const uint64_t released = ReadReleasedInstanceIDCount();
        CallReceiver(*behaviour, method, use, argument);
        called = true;
        // Only a call in which some object went can have taken the game object with it.
        if (ReadReleasedInstanceIDCount() != released && FindObjectFromInstanceID(gameObjectID) == nullptr) {
            if (found != nullptr) found->complete = false;
            return true;
        }
    }
    return called;
}

bool SendScriptMessageHashed(GameObject& gameObject, std::string_view key, size_t keyHash, MessageArgument& argument) {
    if (!gameObject.IsActiveInHierarchy()) return false;
    return SendScriptMessageFrom(gameObject, 0, key, keyHash, argument, nullptr);
}

// Managed names met last, one slot per text. Each tween or caller can hold its own string of the same name, so
// the slot is found from the UTF-16 text itself (a short hash over it, cheaper than converting it) and the text is
// compared, not the string's address.
struct SentName {
    std::u16string text;
    std::string utf8;
    size_t hash = 0;
    int32_t inUse = 0;
};
constexpr size_t kSentNames = 64;
// Longer names are converted each time rather than kept.
constexpr int32_t kMaxSentNameLength = 64;
thread_local SentName t_sentNames[kSentNames];

size_t SentNameSlot(std::u16string_view text) {
    uint32_t h = 2166136261u;
    for (char16_t c : text) h = (h ^ c) * 16777619u;
    return (h ^ (h >> 16)) % kSentNames;
}

// A message a caller sends each frame to the same object (a tween's update to its receiver) finds that object's
// receivers of the name from the walk before, while no component list has changed since: the list version also
// moves when an object's managed wrapper is bound or released, so the kept behaviours are still those
// components, at those places, with those instances. A name is kept by its string and, since a new string can
// take a collected one's address, by its text too. Four ways a set, so a frame of a few hundred tweens, each
// with its own string and object, keeps nearly all of them; a set asked for more keeps most (KeepSend).
struct KeptKey {
    const System::String* name = nullptr;
    int32_t gameObjectID = 0;
    uint32_t version = 0;
};
constexpr int32_t kKeptWays = 4;
struct alignas(64) KeptSet {
    KeptKey keys[kKeptWays];  // one cache line: the lookup reads nothing else until a key matches
};
// How a full set takes a new key: the next way in turn, on every fourth key it could not keep.
struct KeptTurn {
    uint16_t next = 0;
    uint16_t refused = 0;
};
constexpr int32_t kMaxKeptNameLength = 24;
struct KeptSend {
    int32_t length = -1;
    char16_t text[kMaxKeptNameLength];
    FoundReceivers found;
};
constexpr size_t kKeptSets = 512;
struct KeptSends {
    KeptSet sets[kKeptSets];
    KeptTurn turns[kKeptSets];
    KeptSend sends[kKeptSets * kKeptWays];
};
// Read on every send, so constant-initialised (no guard on the read); the owner frees it at the thread's end.
thread_local constinit KeptSends* t_keptSends = nullptr;
struct KeptSendsOwner {
    std::unique_ptr<KeptSends> sends;
    ~KeptSendsOwner() { t_keptSends = nullptr; }
};
thread_local KeptSendsOwner t_keptSendsOwner;

// Two texts of one length, at most kMaxKeptNameLength characters: eight bytes at a time (a call to memcmp
// cost more than the comparison of a name this short).
bool SameKeptText(const char16_t* a, const char16_t* b, size_t length) {
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return false;
    }
    for (; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

size_t KeptSetOf(const System::String* name, int32_t gameObjectID) {
    // The string's address and the object's ID mixed through a full finaliser: a frame's tweens make their
    // strings and objects one after another, and two plain products of such runs left some sets with five keys.
    uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(name)) >> 4) ^ (uint64_t(uint32_t(gameObjectID)) << 36);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return size_t(h) % kKeptSets;
}

// The receivers kept for the name on this object at today's list version, or null.
const FoundReceivers* FindKeptSend(const System::String* name, int32_t gameObjectID) {
    if (t_keptSends == nullptr) return nullptr;
    const size_t set = KeptSetOf(name, gameObjectID);
    const KeptSet& keys = t_keptSends->sets[set];
    const uint32_t version = GetComponentListVersion();
    for (int32_t way = 0; way < kKeptWays; ++way) {
        const KeptKey& key = keys.keys[way];
        if (key.name != name || key.gameObjectID != gameObjectID || key.version != version) continue;
        const KeptSend& kept = t_keptSends->sends[set * kKeptWays + size_t(way)];
        const std::u16string_view text = name->View();
        if (kept.length == int32_t(text.size()) && SameKeptText(kept.text, text.data(), text.size()))
            return &kept.found;
        return nullptr;
    }
    return nullptr;
}

void KeepSend(const System::String* name, int32_t gameObjectID, uint32_t version, const FoundReceivers& found) {
    if (t_keptSends == nullptr) {
        t_keptSendsOwner.sends = std::make_unique<KeptSends>();
        t_keptSends = t_keptSendsOwner.sends.get();
    }
    const size_t set = KeptSetOf(name, gameObjectID);
    KeptSet& keys = t_keptSends->sets[set];
    // The way this name and object had, else a free one or one kept at an older list version, else, when every way
    // holds a current key, the next in turn on every fourth refusal only: the same sends come in the same order each
    // frame, and a set asked for five keys that replaced one for each would miss all five every frame.
    int32_t way = -1;
    for (int32_t w = 0; w < kKeptWays && way < 0; ++w)
        if (keys.keys[w].name == name && keys.keys[w].gameObjectID == gameObjectID) way = w;
    for (int32_t w = 0; w < kKeptWays && way < 0; ++w)
        if (keys.keys[w].name == nullptr || keys.keys[w].version != version) way = w;
    if (way < 0) {
        KeptTurn& turn = t_keptSends->turns[set];
        if (++turn.refused % kKeptWays != 0) return;
        way = int32_t(turn.next++ % kKeptWays);
    }
    keys.keys[way] = {name, gameObjectID, version};
    KeptSend& kept = t_keptSends->sends[set * kKeptWays + size_t(way)];
    const std::u16string_view text = name->View();
    kept.length = int32_t(text.size());
    std::memcpy(kept.text, text.data(), text.size() * sizeof(char16_t));
    kept.found = found;
}

// The sender's own record of what a send found: written only when nothing changed during it, so its holder is there.
void KeepOwn(KeptScriptMessage* own, GameObject& gameObject, const System::String* name, int32_t gameObjectID,
             uint32_t version, const FoundReceivers& found) {
    if (own == nullptr) return;
    own->name = name;
    own->gameObjectID = gameObjectID;
    own->version = version;
    own->gameObject = &gameObject;
    own->receiver = static_cast<const System::Object*>(gameObject.GetCachedScriptingObject());
    own->found = found;
}

bool SendByName(GameObject& gameObject, const System::String* name, std::string_view key, size_t keyHash,
                MessageArgument& argument, KeptScriptMessage* own) {
    const int32_t gameObjectID = gameObject.GetInstanceID();
    const int32_t length = name->Length();
    if (length > kMaxKeptNameLength && own == nullptr)
        return SendScriptMessageFrom(gameObject, 0, key, keyHash, argument, nullptr);
    const uint32_t version = GetComponentListVersion();
    FoundReceivers found;
    const bool called = SendScriptMessageFrom(gameObject, 0, key, keyHash, argument, &found);
    // Kept only when the walk ran start to end over one list: nothing changed while it ran. The shared table keeps
    // short names only (it copies the text); a sender's own record holds the string itself.
    if (found.complete && GetComponentListVersion() == version) {
        found.oneFloatMember = keptsend::IsOneFloatMember(found);
        if (length <= kMaxKeptNameLength) KeepSend(name, gameObjectID, version, found);
        KeepOwn(own, gameObject, name, gameObjectID, version, found);
    }
    return called;
}

// A kept receiver's call, its instance just checked against its component: a float it takes goes to the runtime
// as CallMethodOrStartCoroutine would hand it over, without the layers between; any other call takes them.
void CallKeptReceiver(const FoundReceiver& r, MessageArgument& argument) {
    if (!argument.isNumber || r.use != FloatUse::Taken) {
        CallReceiver(*r.behaviour, r.method, r.use, argument);
        return;
    }
    if (r.method->GetInvoker() == managed::kFloatMemberInvoker && r.klass == r.method->GetClass()) {
        // A member taking the float and returning nothing, on an instance of its own class: called straight.
        if (ScriptingException* thrown = managed::InvokeFloatMember(r.method, r.instance, argument.number))
            LogScriptingException(thrown, GetInstanceIDFromScriptingWrapper(r.instance), nullptr);
        return;
    }
    float number = argument.number;
    void* entry = &number;
    ScriptingException* exception = nullptr;
    ScriptingObject* result = managed::Invoke(r.method, r.instance, &entry, &exception);
    if (exception != nullptr) {
        LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(r.instance), nullptr);
        return;
    }
    if (result != nullptr) r.behaviour->StartCoroutineIfEnumerator(r.method, result);
}

// The walk over an object's components from `index` on, by the name's text: where a kept receiver turned out not to
// be what the walk saw, or its call changed the component lists.
__attribute__((noinline)) bool SendOnFrom(GameObject& gameObject, int32_t index, const System::String* name,
                                          MessageArgument& argument) {
    const std::string key = name->ToUTF8();
    return SendScriptMessageFrom(gameObject, index, key, std::hash<std::string_view>()(key), argument, nullptr);
}

// The kept receivers, each checked against its component as it is now; a list that changes during a call hands
// the rest of the walk back to the components as they then stand, from the next place on.
bool SendToKeptReceivers(GameObject& gameObject, const System::String* name, const FoundReceivers& receivers,
                         MessageArgument& argument) {
    // A receiver's own sends may reuse the slot: the receivers are copied first (only those there are).
    FoundReceivers found;
    found.count = receivers.count;
    found.complete = receivers.complete;
    static_assert(kMaxKeptReceivers == 2, "the copy below names each kept receiver");
    if (found.count > 0) found.receivers[0] = receivers.receivers[0];
    if (found.count > 1) found.receivers[1] = receivers.receivers[1];
    const int32_t gameObjectID = gameObject.GetInstanceID();
    const uint32_t version = GetComponentListVersion();
    bool called = false;
    for (int32_t k = 0; k < found.count; ++k) {
        const FoundReceiver& r = found.receivers[k];
        if (r.behaviour->GetInstance() != r.instance || r.behaviour->GetClass() != r.klass) {
            // Not what the walk saw after all: walk the components again from this place.
            return SendOnFrom(gameObject, r.index, name, argument) || called;
        }
        const uint64_t released = ReadReleasedInstanceIDCount();
        CallKeptReceiver(r, argument);
        called = true;
        if (WentDuringCall(gameObjectID, released)) return true;
        if (GetComponentListVersion() != version) {
            SendOnFrom(gameObject, r.index + 1, name, argument);
            return true;
        }
    }
    return called;
}

bool SendByManagedName(GameObject& gameObject, const System::String* name, MessageArgument& argument,
                       KeptScriptMessage* own = nullptr) {
    if (!gameObject.IsActiveInHierarchy()) return false;
    if (name == nullptr || name->Length() > kMaxSentNameLength) {
        const std::string key = managed::ToUTF8(name);
        return SendScriptMessageHashed(gameObject, key, std::hash<std::string_view>()(key), argument);
    }
    if (const FoundReceivers* kept = FindKeptSend(name, gameObject.GetInstanceID())) {
        KeepOwn(own, gameObject, name, gameObject.GetInstanceID(), GetComponentListVersion(), *kept);
        return SendToKeptReceivers(gameObject, name, *kept, argument);
    }
    const std::u16string_view text = name->View();
    SentName& slot = t_sentNames[SentNameSlot(text)];
    if (slot.text != text) {
        // A receiver's own message can want the slot while an outer message still reads its name from it.
        if (slot.inUse != 0) {
            const std::string key = name->ToUTF8();
            return SendByName(gameObject, name, key, std::hash<std::string_view>()(key), argument, own);
        }
        slot.text.assign(text);
        slot.utf8 = name->ToUTF8();
        slot.hash = std::hash<std::string_view>()(slot.utf8);
    }
    struct Hold {
        SentName& slot;
        explicit Hold(SentName& s) : slot(s) { ++slot.inUse; }
        ~Hold() { --slot.inUse; }
    } hold(slot);
    return SendByName(gameObject, name, slot.utf8, slot.hash, argument, own);
}

// A send with the sender's own record: its receivers while the record answers for this name on this object at
// today's list version, else the shared road, which fills the record in.
bool SendByManagedNameKept(GameObject& gameObject, const System::String* name, MessageArgument& argument,
                           KeptScriptMessage& kept) {
    if (name == nullptr || kept.name != name || kept.gameObjectID != gameObject.GetInstanceID() ||
        kept.version != GetComponentListVersion()) {
        kept.name = nullptr;
        return SendByManagedName(gameObject, name, argument, &kept);
    }
    if (!gameObject.IsActiveInHierarchy()) return false;
    return SendToKeptReceivers(gameObject, name, kept.found, argument);
}
}  // namespace

bool SendScriptMessage(GameObject& gameObject, const char* name, ScriptingObject* argument) {
    if (name == nullptr) return false;
    const std::string_view key(name);
    MessageArgument message{argument};
    return SendScriptMessageHashed(gameObject, key, std::hash<std::string_view>()(key), message);
}

bool SendScriptMessage(GameObject& gameObject, const System::String* name, ScriptingObject* argument) {
    MessageArgument message{argument};
    return SendByManagedName(gameObject, name, message);
}

bool SendScriptMessage(GameObject& gameObject, const System::String* name, float argument) {
    MessageArgument message{nullptr, argument, true};
    return SendByManagedName(gameObject, name, message);
}

bool SendScriptMessage(GameObject& gameObject, const System::String* name, ScriptingObject* argument,
                       KeptScriptMessage& kept) {
    MessageArgument message{argument};
    return SendByManagedNameKept(gameObject, name, message, kept);
}

bool SendScriptMessage(GameObject& gameObject, const System::String* name, float argument, KeptScriptMessage& kept) {
    MessageArgument message{nullptr, argument, true};
    return SendByManagedNameKept(gameObject, name, message, kept);
}

namespace {
bool SendAgain(const System::Object* receiver, const System::String* name, MessageArgument& argument,
               KeptScriptMessage& kept) {
    if (name == nullptr || kept.name != name || kept.receiver != receiver || kept.version != GetComponentListVersion())
        return false;
    GameObject& gameObject = *kept.gameObject;
    if (gameObject.IsActiveInHierarchy()) SendToKeptReceivers(gameObject, name, kept.found, argument);
    return true;
}
}  // namespace

void keptsend::AfterDirectFloatCall(System::Exception* thrown, System::Object* instance, GameObject& gameObject,
                                    int32_t gameObjectID, uint64_t released, uint32_t version, int32_t next,
                                    const System::String* name, float argument) {
    if (thrown != nullptr) LogScriptingException(thrown, GetInstanceIDFromScriptingWrapper(instance), nullptr);
    if (WentDuringCall(gameObjectID, released)) return;
    if (GetComponentListVersion() != version) {
        MessageArgument message{nullptr, argument, true};
        SendOnFrom(gameObject, next, name, message);
    }
}

bool SendScriptMessageAgain(const System::Object* receiver, const System::String* name, float argument,
                            KeptScriptMessage& kept) {
    if (name == nullptr || kept.name != name || kept.receiver != receiver || kept.version != GetComponentListVersion())
        return false;
    GameObject& gameObject = *kept.gameObject;
    if (!gameObject.IsActiveInHierarchy()) return true;
    if (keptsend::IsDirectFloatReceiver(kept)) {
        // The commonest record, as the inline send makes it.
        keptsend::CallDirectFloatReceiver(kept, gameObject, name, argument);
        return true;
    }
    MessageArgument message{nullptr, argument, true};
    SendToKeptReceivers(gameObject, name, kept.found, message);
    return true;
}

bool SendScriptMessageAgain(const System::Object* receiver, const System::String* name, ScriptingObject* argument,
                            KeptScriptMessage& kept) {
    MessageArgument message{argument};
    return SendAgain(receiver, name, message, kept);
}

bool BroadcastScriptMessage(GameObject& gameObject, const char* name, ScriptingObject* argument) {
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool called = SendScriptMessage(gameObject, name, argument);
    auto* self = dynamic_cast<GameObject*>(FindObjectFromInstanceID(gameObjectID));
    if (self == nullptr) return called;
    Morva::Transform* transform = self->GetTransform();
    if (transform == nullptr) return called;
    std::vector<int32_t> children;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Morva::Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr()) children.push_back(childObject->GetInstanceID());
    for (int32_t id : children)
        if (auto* child = dynamic_cast<GameObject*>(FindObjectFromInstanceID(id)))
            called = BroadcastScriptMessage(*child, name, argument) || called;
    return called;
}

// --- Registration ---

namespace {

Morva::MonoBehaviour* AsScriptComponent(Morva::Component* component) { return AsMonoBehaviour(component); }

ScriptingClassPtr HookGetScriptClass(Morva::Component* component) {
    Morva::MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour ? behaviour->GetClass() : nullptr;
}
std::string HookGetScriptClassName(Morva::Component* component) {
    Morva::MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour ? behaviour->GetScriptClassName() : std::string();
}
int HookGetExecutionOrder(Morva::Component* component) {
    Morva::MonoBehaviour* behaviour = AsScriptComponent(component);
    MonoScript* script = behaviour ? AsMonoScript(behaviour->GetScript().Get()) : nullptr;
    return script ? script->GetExecutionOrder() : 0;
}
bool HookHasRunDestroyNotification(Morva::Component* component) {
    Morva::MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr && behaviour->IsBeingDestroyed();
}
void HookBindScript(Morva::Component* component, Morva::Object* scriptRecord, ScriptingClassPtr klass) {
    Morva::MonoBehaviour* behaviour = AsScriptComponent(component);
    if (behaviour == nullptr) return;
    if (MonoScript* script = AsMonoScript(scriptRecord))
        behaviour->SetScript(PPtr<MonoScript>(script));
    else
        behaviour->SetScriptClass(static_cast<ScriptingClass*>(klass));
}
Morva::Object* HookFindScriptForClass(ScriptingClassPtr klass) {
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->FindScriptForClass(static_cast<ScriptingClass*>(klass)) : nullptr;
}
Morva::Object* HookFindScriptByClassName(const char* name) {
    MonoManager* manager = GetMonoManagerPtr();
    return manager && name ? manager->FindScriptByClassName(name) : nullptr;
}
ScriptingClassPtr HookGetScriptRecordClass(Morva::Object* record) {
    MonoScript* script = AsMonoScript(record);
    return script ? script->GetClass() : nullptr;
}
int HookGetScriptLoadState(Morva::Object* record) {
    MonoScript* script = AsMonoScript(record);
    return script ? script->GetScriptKind() : -1;
}
bool HookIsEditorScript(Morva::Object* record) {
    MonoScript* script = AsMonoScript(record);
    return script != nullptr && script->IsEditorScript();
}
std::string HookGetScriptRecordClassName(Morva::Object* record) {
    MonoScript* script = AsMonoScript(record);
    return script ? script->GetScriptClassName() : std::string();
}
Morva::Object* HookCreateScriptForClass(ScriptingClassPtr klass) {
    return CreateMonoScriptForClass(static_cast<ScriptingClass*>(klass));
}
bool HookIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) {
    return IsScriptingClassOrSubclass(static_cast<ScriptingClass*>(klass), static_cast<ScriptingClass*>(base));
}
std::string HookGetClassName(ScriptingClassPtr klass) {
    return GetScriptingClassName(static_cast<ScriptingClass*>(klass));
}
std::string HookGetClassNamespace(ScriptingClassPtr klass) {
    return GetScriptingClassNamespace(static_cast<ScriptingClass*>(klass));
}
ScriptingClassPtr HookGetClassForClassID(int classID) { return ClassIDToScriptingClass(classID); }
[[noreturn]] void HookRaiseMorvaException(const char* message) { RaiseMorvaException("%s", message); }
ScriptingClassPtr HookGetClassFromSystemType(void* type) {
    return type ? SystemTypeToScriptingClass(static_cast<ScriptingObject*>(type)) : nullptr;
}
ScriptingClassPtr HookGetScriptComponentBaseClass() { return GetCommonScriptingClasses().monoBehaviour; }
void* HookGetScriptingWrapper(Morva::Object* object) { return GetScriptingWrapper(object); }

// The attribute helpers of the managed API answer with System.Type objects.
ScriptingObject* CallAttributeHelper(const ScriptingMethod* method, ScriptingClass* klass) {
    if (method == nullptr || klass == nullptr) return nullptr;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetScriptingTypeObject(klass));
    return invocation.Invoke();
}
void HookGetRequiredComponents(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out) {
    auto* types = reinterpret_cast<ScriptingArray*>(
        CallAttributeHelper(GetCommonScriptingClasses().getRequiredComponents, static_cast<ScriptingClass*>(klass)));
    if (types == nullptr) return;
    for (int i = 0; i < GetScriptingArrayLength(types); ++i)
        if (ScriptingObject* type = GetScriptingArrayObjectElement(types, i))
            if (ScriptingClass* required = SystemTypeToScriptingClass(type)) out.push_back(required);
}
ScriptingClassPtr HookGetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) {
    ScriptingObject* type = CallAttributeHelper(GetCommonScriptingClasses().getParentTypeDisallowingMultipleInclusion,
                                                static_cast<ScriptingClass*>(klass));
    return type ? SystemTypeToScriptingClass(type) : nullptr;
}

void PrepareScriptClone(Morva::Object& clone, Morva::Object& original) {
    Morva::MonoBehaviour* target = AsMonoBehaviour(&clone);
    Morva::MonoBehaviour* source = AsMonoBehaviour(&original);
    if (target != nullptr && source != nullptr) target->CopyScriptFrom(*source);
}

bool CopyScriptClone(Morva::Object& clone, Morva::Object& original, const TempRemapTable& table) {
    Morva::MonoBehaviour* target = AsMonoBehaviour(&clone);
    Morva::MonoBehaviour* source = AsMonoBehaviour(&original);
    if (target == nullptr || source == nullptr) return false;
    RemapFunctorTempRemapTable functor(table);
    return target->CopyStateForClone(*source, functor);
}

int ScriptExecutionOrder(Morva::Object& object) {
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(&object);
    MonoScript* script = behaviour ? AsMonoScript(behaviour->GetScript().Get()) : nullptr;
    return script ? script->GetExecutionOrder() : 0;
}

void InstallScriptComponentHooks() {
    SetPrepareScriptCloneFunction(&PrepareScriptClone);
    SetCopyScriptCloneFunction(&CopyScriptClone);
    SetScriptExecutionOrderFunction(&ScriptExecutionOrder);
    ScriptComponentHooks hooks = GetScriptComponentHooks();
    hooks.getScriptClass = &HookGetScriptClass;
    hooks.getScriptClassName = &HookGetScriptClassName;
    hooks.getExecutionOrder = &HookGetExecutionOrder;
    hooks.hasRunDestroyNotification = &HookHasRunDestroyNotification;
    hooks.bindScript = &HookBindScript;
    hooks.findScriptForClass = &HookFindScriptForClass;
    hooks.findScriptByClassName = &HookFindScriptByClassName;
    hooks.getScriptRecordClass = &HookGetScriptRecordClass;
    hooks.getScriptLoadState = &HookGetScriptLoadState;
    hooks.isEditorScript = &HookIsEditorScript;
    hooks.getScriptRecordClassName = &HookGetScriptRecordClassName;
    hooks.createScriptForClass = &HookCreateScriptForClass;
    hooks.isSubclassOf = &HookIsSubclassOf;
    hooks.getClassName = &HookGetClassName;
    hooks.getClassNamespace = &HookGetClassNamespace;
    hooks.getClassForClassID = &HookGetClassForClassID;
    hooks.raiseMorvaException = &HookRaiseMorvaException;
    hooks.getClassFromSystemType = &HookGetClassFromSystemType;
    hooks.getScriptComponentBaseClass = &HookGetScriptComponentBaseClass;
    hooks.getScriptingWrapper = &HookGetScriptingWrapper;
    hooks.getRequiredComponents = &HookGetRequiredComponents;
    hooks.getParentTypeDisallowingMultipleInclusion = &HookGetParentTypeDisallowingMultipleInclusion;
    SetScriptComponentHooks(hooks);
}

}  // namespace

void RegisterMonoBehaviourClass() {
    RegisterMonoScriptClass();
    AddClassLifecycleCallbacks(Morva::MonoBehaviour::kClassID, &Morva::MonoBehaviour::RegisterClass,
                               &Morva::MonoBehaviour::InitializeClass, &RegisterMonoBehaviourAnimationBinding,
                               &Morva::MonoBehaviour::CleanupClass);
    InstallScriptComponentHooks();
}
