#pragma once
// One shared record per managed class used as a script: what kind of script the class is and which
// engine callbacks it implements. Every method in the table passed its signature check when the
// record was built, so callers invoke entries without checking again. Records are counted by their
// holders and registered once per class key; the loading thread builds them too.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"

namespace Morva {
class Object;
}

enum ScriptKind : int32_t {
    kScriptKindBehaviour = 0,
    kScriptKindScriptableObject = 1,
    kScriptKindOtherScriptableObject = 2,
    kScriptKindWrongBase = -2,
    kScriptKindAbstract = -4,
    kScriptKindGeneric = -6,
    kScriptKindNoClass = -7,
};

// Built-in entries of the method table; native message i follows at kScriptMessageBase + i.
enum ScriptMethodIndex {
    kScriptUpdate = 0,
    kScriptLateUpdate,
    kScriptFixedUpdate,
    kScriptAwake,
    kScriptStartChecked,
    kScriptMainChecked,
    kScriptRenderObject,
    kScriptOnEnable,
    kScriptOnDisable,
    kScriptOnDisableInternal,
    kScriptStart,
    kScriptMain,
    kScriptRenderImageFilter,
    kScriptDrawGizmos,
    kScriptGUI,
    kScriptValidateProperties,
    kScriptSerializeNetView,
    kScriptNetworkInstantiate,
    kScriptOnDestroy,
    kScriptAudioFilterRead,
    kScriptDidApplyAnimationProperties,
    kScriptMessageBase,
};

typedef std::vector<const ScriptingMethod*> ScriptMethodTable;
struct MonoScriptCache {
    std::atomic<int32_t> refCount{1};
    ScriptingClass* klass = nullptr;
    ScriptMethodTable methods;
    std::map<std::string, const ScriptingMethod*> methodMap;
    ScriptKind scriptKind = ScriptKind(-1);
    const ScriptingMethod* defaultConstructor = nullptr;  // run on every new instance of the class
    uint32_t key = 0;
    std::string keyText;  // the registry compares it too: two classes may share a hash
    ScriptTransferCommandCacheSlot transferCommandCache{nullptr};  // published by the field serializer
    // The supported-message bits of a behaviour running this script (collisions, rendering, animator),
    // from the message entries of the table; a behaviour answers them on every awake.
    uint32_t supportedMessages = 0;
    // Bit s for an update slot s (Update, LateUpdate, FixedUpdate) whose method is a member taking nothing called
    // through the no-arguments member invoker, of this class or of a base: on an instance of this class, a behaviour's
    // per-frame call makes it straight without asking the class chain each time.
    uint8_t straightUpdateSlots = 0;

    const ScriptingMethod* GetMethod(int index) const {
        return index >= 0 && size_t(index) < methods.size() ? methods[size_t(index)] : nullptr;
    }
    void Retain();
    void Release();
    int GetRefCount() const { return refCount.load(); }
};

// The registered record of the class (count unchanged) or a new one (count 1: the registry's share).
// Messages of the build go out with the context object's instance ID.
MonoScriptCache* BuildMonoScriptCache(ScriptingClass* klass, Morva::Object* context);

bool CheckScriptMethodSignature(const ScriptingMethod* method, ScriptingClass* klass, ScriptingClass* const* expected,
                                int count, Morva::Object* context);

inline bool IsValidScriptKind(int kind) { return kind >= 0 && kind <= 2; }
std::string ScriptKindErrorMessage(int kind, const std::string& className);
std::string MakeScriptClassKey(ScriptingClass* klass);

// The registry of records by key; safe from any thread.
MonoScriptCache* FindScriptCache(uint32_t key, const std::string& keyText);
void RegisterScriptCache(MonoScriptCache* cache);
// Drops the registry's share when it is the only one left.
void ReleaseScriptCache(MonoScriptCache* cache);
size_t GetRegisteredScriptCacheCount();
