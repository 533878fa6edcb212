#pragma once
// The script component (class 114): hosts one instance of a managed script class, dispatches the
// engine callbacks found in its class's method table, runs its coroutines and its delayed
// invocations by name. Awake runs once, Start once before the first per-frame callback, OnDisable
// and OnDestroy only after Awake. Main thread, except script binding during loading.

#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"

namespace Morva {
struct Coroutine;
}
class MonoScript;
class GenerateIDFunctor;
struct MessageData;
struct ObjectGUIState;

namespace Morva {
class MonoBehaviour : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(MonoBehaviour, 114)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    ~MonoBehaviour() override;

    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void WillDestroyComponent() override;
    void Deactivate(int deactivateMode) override;
    uint32_t GetSupportedMessages() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // Binding.
    void SetScript(PPtr<MonoScript> script, ScriptingObject* managedObject = nullptr);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    void CopyScriptFrom(const MonoBehaviour& source);
    // A clone's serialized state taken straight from its original's (the clone made with CopyScriptFrom),
    // its references remapped through functor; false, with nothing changed, when the clone must read the
    // original's written bytes instead (another script or class, a class that keeps that road).
    bool CopyStateForClone(const MonoBehaviour& source, GenerateIDFunctor& functor);
    void SetScriptClass(ScriptingClass* klass, ScriptingObject* managedObject = nullptr);
    void RebuildScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject);
    bool CreateScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject, MonoScript* script);
    void ReleaseScriptInstance();
    void CheckScriptMissing();
    ScriptingClass* GetClass() const { return m_ScriptCache ? m_ScriptCache->klass : nullptr; }
    int GetScriptKind() const { return m_ScriptCache ? m_ScriptCache->scriptKind : -1; }
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    ScriptingObject* GetInstance() const { return static_cast<ScriptingObject*>(GetCachedScriptingObject()); }
    // The managed instance still has its native object (a script may destroy its own behaviour).
    bool IsInstanceAlive() const;
    bool HasAwakeBeenCalled() const { return m_DidAwake; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    bool HasStartBeenCalled() const { return m_DidStart; }
    bool IsBeingDestroyed() const { return m_IsDestroying; }
    const ScriptingMethod* GetMethod(int index) const { return m_Methods ? m_ScriptCache->GetMethod(index) : nullptr; }

    // Calling script methods.
    bool CallMethod(const ScriptingMethod* method);
    bool CallMethodByName(const char* name);
    const ScriptingMethod* FindMethod(const char* name) const;
    // The same with the name's std::hash worked out by the caller (a message tries every behaviour of an object).
    const ScriptingMethod* FindMethod(std::string_view name, size_t nameHash) const;
    ScriptingObject* InvokeMethodWithMessageData(const ScriptingMethod* method, ScriptingObject* argument,
                                                 ScriptingException** exception);
    Morva::Coroutine* CallMethodOrStartCoroutine(const ScriptingMethod* method, ScriptingObject* argument);
    // The same for a method whose one parameter is a float, given the float itself (nothing boxed).
    Morva::Coroutine* CallMethodOrStartCoroutine(const ScriptingMethod* method, float argument);

    // Coroutines.
    Morva::Coroutine* CreateCoroutine(ScriptingObject* enumerator, const ScriptingMethod* startMethod);
    Morva::Coroutine* StartCoroutineIfEnumerator(const ScriptingMethod* method, ScriptingObject* result);
    Morva::Coroutine* StartCoroutineByName(const char* name, ScriptingObject* argument);
    ScriptingObject* StartCoroutineByNameManaged(const char* name, ScriptingObject* argument);
    ScriptingObject* StartCoroutineWithEnumerator(ScriptingObject* enumerator);
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObject* enumerator);
    void StopCoroutineByRecord(Morva::Coroutine* record);
    void StopAllCoroutines();
    size_t GetCoroutineCount() const;
    // Calls visit with the enumerator of each coroutine on the list (for reachability walks).
    void ForEachCoroutineEnumerator(void (*visit)(ScriptingObject* enumerator, void* userData), void* userData) const;

    // Before the unused-asset collection deletes a scriptable object: OnDisable. False when the
    // script destroyed the managed instance's native object meanwhile.
    bool DisableForAssetUnload();

    // Delayed calls by name (internal-call bodies). A repeat rate must be 0 or above 0.00001;
    // otherwise MorvaEngine.MorvaException is raised into the calling script and nothing is scheduled.
    static bool IsValidInvokeRate(float repeatRate);
    static void InvokeDelayed(MonoBehaviour* behaviour, const char* name, float delay, float repeatRate);
    void CancelInvokeByName(const char* name);
    void CancelAllInvokes();
    bool IsInvokingByName(const char* name) const;
    bool IsInvokingAny() const;

    // Native messages.
    static void HandleNotifyMessage(Morva::Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Morva::Object* receiver, int messageIndex, MessageData& data);

    // Render callbacks for the camera module: the OnRenderObject pass and the image filter.
    void CallOnRenderObject();
    void RenderImageFilter(Morva::Object* source, Morva::Object* destination);
    // Once enabled: the camera image filter and the script audio filter's bypass (cleared).
    void AddExternalFilters();
    // The script audio filter's DSP unit is bypassed while the behaviour is disabled.
    void SetAudioFilterBypass(bool bypass);

    // The start step (also run first by each per-frame callback).
    void CallDelayedStart();

    // OnGUI for the immediate-mode GUI manager: true when the current event ended up used. Without the
    // GUI module's hooks (MonoBehaviourGUIHooks) it answers false.
    bool DoGUI(int layoutMode, int skinMode);
    // The node by which the behaviour sits in the GUI manager's receiver list while it has OnGUI.
    ListNode& GetGUINode() { return m_GUINode; }
    // The control-ID list of this behaviour's OnGUI, made on first use by the GUI module.
    ObjectGUIState* GetOrCreateGUIState();

  private:
    friend struct Morva::Coroutine;
    void CallAwake();
    // index: a built-in entry of the method table (below kScriptMessageBase).
    void InvokeBehaviourUpdateSlot(int index);
    // The same for Update, FixedUpdate and LateUpdate, the commonest case first.
    void InvokeStartedUpdateSlot(int index);
    void AddToUpdateLists();
    void AcquireScriptCache(ScriptingClass* klass, MonoScript* script);
    // The same with the behaviour's script already resolved.
    void RebuildScriptInstance(ScriptingClass* klass, ScriptingObject* managedObject, MonoScript* script);
    MonoScript* ResolveScript() const;

    // What each frame's update reads (the start flag, the script's methods, the update node with its owner) and what
    // a kept message checks (the script cache beside the managed instance) come first, right after the base classes'
    // fields they read too (the managed instance, the game object): all in the object's first 96 bytes, two cache
    // lines where the allocator puts most objects, so a frame over many behaviours touches as few of each one's lines
    // as it can.
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
    MonoScriptCache* m_ScriptCache = nullptr;
    const ScriptMethodTable* m_Methods = nullptr;
    ListNode m_UpdateNode;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    Morva::Coroutine* m_CoroutinesHead = nullptr;  // circular list, oldest last
    ListNode m_FixedUpdateNode;
    ListNode m_LateUpdateNode;
    ListNode m_GUINode;
    ObjectGUIState* m_GUIState = nullptr;
};
}  // namespace Morva

// Turns a physics module's native collision record (message codes 100004 and 100007) into the
// managed collision object a script handler receives; installed by the physics modules.
typedef ScriptingObject* (*ScriptCollisionConverter)(int parameterType, void* nativeCollision);
void SetScriptCollisionConverter(ScriptCollisionConverter converter);

// The immediate-mode GUI reaches script components through these (MorvaText installs them; the
// bridge does not link the GUI). Any member may be empty.
struct MonoBehaviourGUIHooks {
    void (*addReceiver)(ListNode& node) = nullptr;  // joins the GUI manager's receivers
    ObjectGUIState* (*createGUIState)() = nullptr;
    void (*destroyGUIState)(ObjectGUIState* state) = nullptr;
    // Around OnGUI: begins the clip stack and the behaviour's ID list; ends them (threw: without
    // the balance checks).
    void (*beginOnGUI)(ObjectGUIState& state) = nullptr;
    void (*endOnGUI)(bool threw) = nullptr;
    int (*currentEventType)() = nullptr;
};
void SetMonoBehaviourGUIHooks(const MonoBehaviourGUIHooks& hooks);
const MonoBehaviourGUIHooks& GetMonoBehaviourGUIHooks();

// The object itself when it is a script component, else null.
Morva::MonoBehaviour* AsMonoBehaviour(Morva::Object* object);

// Messages by method name to the script components of a game object (and its children).
namespace Morva {
class GameObject;
}
bool SendScriptMessage(Morva::GameObject& gameObject, const char* name, ScriptingObject* argument);
// The same by a managed name (null is the empty name). The few names code sends over and over keep their UTF-8
// form and hash, so a message sent each frame converts and hashes nothing.
namespace System {
class String;
}
bool SendScriptMessage(Morva::GameObject& gameObject, const System::String* name, ScriptingObject* argument);
// The same with a float, as if boxed: a receiver whose parameter is a float is handed the float itself; any other
// receiver gets one box made for the send when the first of them is called (the same box for all, as a boxed
// argument would be).
bool SendScriptMessage(Morva::GameObject& gameObject, const System::String* name, float argument);
// The two above for a sender that sends the name to this object over and over and keeps `kept` between sends
// (Runtime/Mono/KeptScriptMessage.h): the same receivers are called in the same order, found without a walk or a
// table probe while the record answers; any other send fills it in.
struct KeptScriptMessage;
bool SendScriptMessage(Morva::GameObject& gameObject, const System::String* name, ScriptingObject* argument,
                       KeptScriptMessage& kept);
bool SendScriptMessage(Morva::GameObject& gameObject, const System::String* name, float argument,
                       KeptScriptMessage& kept);
bool BroadcastScriptMessage(Morva::GameObject& gameObject, const char* name, ScriptingObject* argument);

// Enters class 114 into the lifetime table and installs the scene graph's script-component hooks.
void RegisterMonoBehaviourClass();

// The render manager's list of behaviours with "OnRenderObject": enabled behaviours that have the
// method join it, disabled or destroyed ones leave it. The camera module installs the list's two
// operations; without them no behaviour joins.
struct RenderObjectCallbackHooks {
    void (*add)(Morva::MonoBehaviour* behaviour) = nullptr;
    void (*remove)(Morva::MonoBehaviour* behaviour) = nullptr;
};
void SetRenderObjectCallbackHooks(const RenderObjectCallbackHooks* hooks);

// The image-filter lists of the camera on a behaviour's game object: enabled behaviours whose script
// has "OnRenderImage" join them (with the method's "ImageEffectTransformsToLDR" and "ImageEffectOpaque"
// attributes), disabled or destroyed ones leave them. The camera module installs both operations.
struct ImageFilterBehaviourHooks {
    void (*add)(Morva::MonoBehaviour* behaviour, bool transformsToLDR, bool opaque) = nullptr;
    void (*remove)(Morva::MonoBehaviour* behaviour) = nullptr;
};
void SetImageFilterBehaviourHooks(const ImageFilterBehaviourHooks* hooks);
