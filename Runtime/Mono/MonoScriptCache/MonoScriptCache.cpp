/*
 * Builds, shares and frees the per-class callback records. A request goes to BuildMonoScriptCache,
 * which looks the class key up in one registry and, on a miss, has NewCache classify the class,
 * map its methods by name and fill the method table: built-in callbacks first, then engine
 * messages, then the masks worked out from the finished table. A method that fails its check
 * leaves its slot null. A newly built record starts with one count for the registry and one for
 * the requester; once a release leaves only the registry's count, the record is unregistered and
 * destroyed.
 */
#include "Runtime/Mono/MonoScriptCache/MonoScriptCache.h"

#include <mutex>
#include <unordered_map>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/DirectInvoke.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"

namespace {

constexpr uint32_t kScriptCacheKeySeed = 0xD00DD00Du;
constexpr uint32_t kLogModeScriptError = 0x804;

// Guards s_Registry. The mutex is not recursive, so code that already holds it must call
// FindUnlocked; FindScriptCache would lock it a second time.
std::mutex s_RegistryMutex;
std::unordered_multimap<uint32_t, MonoScriptCache*> s_Registry;

// The caller must hold s_RegistryMutex. The hash only narrows the search; the full key text
// decides which record it is.
MonoScriptCache* FindUnlocked(uint32_t key, const std::string& keyText) {
    auto range = s_Registry.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->keyText == keyText) return it->second;
    return nullptr;
}

void DestroyCache(MonoScriptCache* cache) {
    // The record holds this as a bare atomic pointer, so deleting the record alone would leak the
    // command cache. It stays null if the field serializer never published one.
    if (ScriptTransferCommandCache* commands = cache->transferCommandCache.load())
        FreeScriptTransferCommandCache(commands);
    delete cache;
}

void LogBuildError(const std::string& text, Morva::Object* context) {
    MonoManager* manager = GetMonoManagerPtr();
    EmitLogMessage(text.c_str(), 0, "Runtime/Mono/MonoScriptCache", 0, kLogModeScriptError,
                   context ? context->GetInstanceID() : 0, manager ? manager->GetInstanceID() : 0);
}

// The order of the tests decides what is reported: a class that is both abstract and generic
// counts as abstract, and an abstract behaviour is refused before its base class is looked at.
ScriptKind ComputeKind(ScriptingClass* klass) {
    if (klass == nullptr) return kScriptKindNoClass;
    if (IsScriptingClassAbstract(klass)) return kScriptKindAbstract;
    if (IsScriptingClassGenericDefinition(klass)) return kScriptKindGeneric;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Falls back to a lookup by name when the common class table has no entry for the base class.
    ScriptingClass* behaviour =
        common.monoBehaviour ? common.monoBehaviour : FindScriptingClass("", "MorvaEngine", "MonoBehaviour");
    ScriptingClass* scriptable =
        common.scriptableObject ? common.scriptableObject : FindScriptingClass("", "MorvaEngine", "ScriptableObject");
    if (IsScriptingClassOrSubclass(klass, behaviour)) return kScriptKindBehaviour;
    if (IsScriptingClassOrSubclass(klass, scriptable)) return kScriptKindScriptableObject;
    return kScriptKindWrongBase;
}

struct BuiltinEntry {
    const char* name;
    int check;  // 0 plain callback, 1 coroutine start (4/5), 2 start any return (10/11), 3 signature checked
};
// Row i fills slot i of the method table, so the rows must keep the order of ScriptMethodIndex.
// Start sits in rows 4 and 10, and Main in rows 5 and 11, because each has a checked slot and an
// any-return slot. A row left out would leave a null name at the end, which the string lookup in
// FillBuiltins cannot take.
const BuiltinEntry kBuiltins[kScriptMessageBase] = {
    {"Update", 0},
    {"LateUpdate", 0},
    {"FixedUpdate", 0},
    {"Awake", 0},
    {"Start", 1},
    {"Main", 1},
    {"OnRenderObject", 0},
    {"OnEnable", 0},
    {"OnDisable", 0},
    {"OnDisableINTERNAL", 0},
    {"Start", 2},
    {"Main", 2},
    {"OnRenderImage", 3},
    {"OnDrawGizmos", 0},
    {"OnGUI", 0},
    {"OnValidate", 0},
    {"OnSerializeNetworkView", 3},
    {"OnNetworkInstantiate", 3},
    {"OnDestroy", 0},
    {"OnAudioFilterRead", 3},
    {"OnDidApplyAnimationProperties", 0},
};

// Picks the parameter types for the entries marked 3 in kBuiltins and leaves the comparison and
// its error message to CheckScriptMethodSignature. An entry marked 3 also needs a case here, or
// its slot stays null.
bool CheckSignatureEntry(int index, const ScriptingMethod* method, ScriptingClass* klass, Morva::Object* context) {
    ScriptingClass* expected[2] = {nullptr, nullptr};
    int count = 0;
    switch (index) {
        case kScriptRenderImageFilter:
            expected[0] = expected[1] = FindCommonScriptingClass("RenderTexture");
            count = 2;
            break;
        case kScriptSerializeNetView:
            expected[0] = FindCommonScriptingClass("BitStream");
            expected[1] = FindCommonScriptingClass("NetworkMessageInfo");
            // The second parameter is optional. A method with one parameter is checked against
            // BitStream alone; with 0 or 3 parameters the expected count is 2, so it is refused.
            count = GetScriptingMethodParameterCount(method) == 1 ? 1 : 2;
            break;
        case kScriptNetworkInstantiate:
            expected[0] = FindCommonScriptingClass("NetworkMessageInfo");
            count = 1;
            break;
        case kScriptAudioFilterRead:
            expected[0] = FindCommonScriptingClass("System.Single[]");
            expected[1] = FindCommonScriptingClass("System.Int32");
            count = 2;
            break;
        default:
            return false;
    }
    return CheckScriptMethodSignature(method, klass, expected, count, context);
}

void FillBuiltins(MonoScriptCache& cache, Morva::Object* context) {
    const std::string className = GetScriptingClassName(cache.klass);
    ScriptingClass* enumerator = FindCommonScriptingClass("System.Collections.IEnumerator");
    for (int i = 0; i < kScriptMessageBase; ++i) {
        auto found = cache.methodMap.find(kBuiltins[i].name);
        if (found == cache.methodMap.end()) continue;
        const ScriptingMethod* method = found->second;
        if (kBuiltins[i].check == 3) {
            // These entries take parameters, so they skip the no-parameter and coroutine tests
            // below.
            if (CheckSignatureEntry(i, method, cache.klass, context)) cache.methods[size_t(i)] = method;
            continue;
        }
        if (GetScriptingMethodParameterCount(method) != 0) {
            LogBuildError("Script error (" + className + "): " + kBuiltins[i].name + "() can not take parameters.",
                          context);
            continue;
        }
        // A method returning IEnumerator is a coroutine and may not go into a slot that is called
        // plainly. For Start declared that way, row 4 stays null without an error and row 10 gets
        // the method; a coroutine Update is refused with an error. A Start returning void falls
        // through and fills both slots 4 and 10.
        if (enumerator != nullptr && GetScriptingMethodReturnType(method) == enumerator) {
            if (kBuiltins[i].check == 2)
                cache.methods[size_t(i)] = method;
            else if (kBuiltins[i].check == 0)
                LogBuildError("Script error (" + className + "): " + kBuiltins[i].name + "() can not be a coroutine.",
                              context);
            continue;
        }
        cache.methods[size_t(i)] = method;
    }
}

// Tests the single parameter of a script method against what the message carries. The tests run
// from the message's own named type, through System.Object, to the type chosen by the parameter
// code. On refusal expectedName holds the type to show in the error; when the method is accepted
// it may be empty and is not used.
bool AcceptsMessageParameter(const MessageIdentifier& message, ScriptingClass* parameter, std::string& expectedName) {
    ScriptingClass* systemObject = FindCommonScriptingClass("System.Object");
    if (message.scriptParameterName != nullptr) {
        ScriptingClass* named = FindScriptingClassInImage(GetScriptingAssemblyImage("MorvaEngine.dll"), "MorvaEngine",
                                                          message.scriptParameterName);
        if (named != nullptr && named == parameter) return true;
    }
    // System.Object can hold whatever the message passes, so it is accepted for a message of any
    // code that reaches this test.
    if (parameter == systemObject) return true;
    expectedName = message.scriptParameterName ? message.scriptParameterName : "";
    const int code = message.parameterClassId;
    if (code == kMessageCollision2DParameter) {
        if (parameter == FindCommonScriptingClass("Collision2D")) return true;
        expectedName = "Collision2D";
    } else if (code == kMessageCollisionParameter) {
        if (parameter == FindCommonScriptingClass("Collision")) return true;
        expectedName = "Collision";
    } else if (code >= 0 && code < kMessageIntParameter) {
        // The parameter's native class must be the message's class or derive from it.
        int parameterClassID = ScriptingClassToClassID(parameter);
        if (parameterClassID >= 0 && IsDerivedFrom(parameterClassID, code)) return true;
        if (const RTTI* record = FindClassRecord(code)) expectedName = record->className;
    } else if (code == kMessageScriptingObjectParameter) {
        return true;
    }
    if (code == kMessageBoolParameter && parameter == FindCommonScriptingClass("System.Boolean")) return true;
    if (code == kMessageIntParameter && parameter == FindCommonScriptingClass("System.Int32")) return true;
    if (code == kMessageFloatParameter && parameter == FindCommonScriptingClass("System.Single")) return true;
    return false;
}

void FillMessages(MonoScriptCache& cache, Morva::Object* context) {
    MessageHandlers& handlers = GetMessageHandlers();
    const int count = handlers.GetMessageCount();
    // The built-in slots filled earlier keep their places and the new ones start out null. The
    // enum gives kScriptMessageBase the value 21, so message 0 lands in slot 21 and message 5 in
    // slot 26.
    cache.methods.resize(size_t(kScriptMessageBase + count), nullptr);
    for (int i = 0; i < count; ++i) {
        const MessageIdentifier message = handlers.GetMessageIdentifier(i);
        // Messages not meant for scripts keep a null slot even when the class has a method of that
        // name.
        if ((message.options & kSendToScripts) == 0) continue;
        auto found = cache.methodMap.find(message.messageName);
        if (found == cache.methodMap.end()) continue;
        const ScriptingMethod* method = found->second;
        const std::string prefix = std::string("Script error: ") + message.messageName + "\n";
        const char* suffix = "The message will be ignored.";
        const int parameters = GetScriptingMethodParameterCount(method);
        if (parameters >= 2) {
            LogBuildError(prefix + "The message must have 0 or 1 parameters.\n" + suffix, context);
            continue;
        }
        // A method may leave the parameter out, whatever the message carries.
        if (parameters == 0) {
            cache.methods[size_t(kScriptMessageBase + i)] = method;
            continue;
        }
        // Exactly one parameter is left at this point, and this message has nothing to pass for
        // it.
        if (message.parameterClassId == kMessageNoParameter) {
            LogBuildError(prefix + "The message may not have any parameters.\n" + suffix, context);
            continue;
        }
        std::string expectedName;
        if (AcceptsMessageParameter(message, GetScriptingMethodParameterType(method, 0), expectedName)) {
            cache.methods[size_t(kScriptMessageBase + i)] = method;
            continue;
        }
        LogBuildError(prefix + "This message parameter has to be of type: " + expectedName + "\n" + suffix, context);
    }
}

// Reads the finished table, so it must run after FillMessages. Only methods that passed their
// check count: a refused OnCollisionStay sets no bit. A class with usable OnCollisionStay and
// OnCollisionExit gets 1 | 2 = 3.
uint32_t ComputeSupportedMessages(const MonoScriptCache& cache) {
    MessageHandlers& handlers = GetMessageHandlers();
    auto has = [&](const char* name) {
        const int index = handlers.GetMessageIndex(name);
        // A message name the handlers do not know gives a negative index, which must be stopped
        // before the base is added or it could hit a built-in slot: -1 would become slot 20.
        return index >= 0 && cache.GetMethod(kScriptMessageBase + index) != nullptr;
    };
    uint32_t mask = 0;
    if (has("OnCollisionStay")) mask |= 1;
    if (has("OnCollisionEnter") || has("OnCollisionExit")) mask |= 2;
    if (has("OnWillRenderObject")) mask |= 16;
    if (has("OnAnimatorMove")) mask |= 64;
    if (has("OnAnimatorIK")) mask |= 128;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D")) mask |= 256;
    return mask;
}

// The steps build on each other: the name map feeds both fill steps, the built-in slots must exist
// before FillBuiltins writes to them, and the masks need the full table.
MonoScriptCache* NewCache(ScriptingClass* klass, const std::string& keyText, uint32_t key, Morva::Object* context) {
    auto* cache = new MonoScriptCache();
    cache->klass = klass;
    cache->key = key;
    cache->keyText = keyText;
    cache->scriptKind = ComputeKind(klass);
    // A class that cannot be used as a script still gets a record, so its kind can be reported.
    // Its table stays empty, and GetMethod answers null for every index.
    if (cache->scriptKind < 0) return cache;
    cache->defaultConstructor = managed::FindMethod(klass, ".ctor", 0, managed::MethodFilter::SkipStatic);
    // Own methods first, then the bases: the most-derived method of a name wins, private ones too.
    std::vector<const ScriptingMethod*> methods;
    CollectScriptingClassMethods(klass, methods, 1);
    // emplace ignores a name that is already present, which is what makes the collection order
    // decide. Overloads share one name, so only the first one collected is kept.
    for (const ScriptingMethod* method : methods) cache->methodMap.emplace(GetScriptingMethodName(method), method);
    cache->methods.assign(kScriptMessageBase, nullptr);
    FillBuiltins(*cache, context);
    FillMessages(*cache, context);
    cache->supportedMessages = ComputeSupportedMessages(*cache);
    // The slot number doubles as the bit number, so the mask has room for slots 0 to 7 only. If
    // Update and FixedUpdate qualify but LateUpdate does not, the mask is 1 | 4 = 5.
    for (int slot : {kScriptUpdate, kScriptLateUpdate, kScriptFixedUpdate}) {
        const ScriptingMethod* method = cache->GetMethod(slot);
        if (method != nullptr && method->GetInvoker() == managed::kNoArgumentsMemberInvoker &&
            (klass == method->GetClass() || klass->IsSubclassOf(method->GetClass())))
            cache->straightUpdateSlots = uint8_t(cache->straightUpdateSlots | (1u << slot));
    }
    return cache;
}

}  // namespace

// Classes with equal keys share one record, so the key carries image, namespace and name. Class
// Player without a namespace in image Game gives "Game::Player". A null class has a fixed key, so
// all missing classes meet in one record.
std::string MakeScriptClassKey(ScriptingClass* klass) {
    if (klass == nullptr) return "ClassNotFound";
    return GetScriptingClassImageName(klass) + ":" + GetScriptingClassNamespace(klass) + ":" +
           GetScriptingClassName(klass);
}

// Gives an empty string for the kinds that are no error. An empty class name is shown as Unknown.
std::string ScriptKindErrorMessage(int kind, const std::string& className) {
    const std::string name = className.empty() ? "Unknown" : className;
    switch (kind) {
        case kScriptKindNoClass:
            return "The referenced script on this Behaviour is missing!";
        case kScriptKindGeneric:
            return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
        case kScriptKindAbstract:
            return "The class named '" + name + "' is abstract. The script class can't be abstract!";
        case kScriptKindWrongBase:
            return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
        default:
            return std::string();
    }
}

// The count must match exactly, and then each parameter is compared in turn. The first mismatch
// logs one error that lists the full set of expected types, such as "BitStream and
// NetworkMessageInfo", and ends the check.
bool CheckScriptMethodSignature(const ScriptingMethod* method, ScriptingClass* klass, ScriptingClass* const* expected,
                                int count, Morva::Object* context) {
    const std::string className = GetScriptingClassName(klass);
    const std::string methodName = GetScriptingMethodName(method);
    const char* suffix = "The function will be ignored.";
    if (GetScriptingMethodParameterCount(method) != count) {
        LogBuildError("Script error (" + className + "): " + methodName + ".\nThe function must have exactly " +
                          std::to_string(count) + " parameters.\n" + suffix,
                      context);
        return false;
    }
    ScriptingClass* systemObject = FindCommonScriptingClass("System.Object");
    for (int i = 0; i < count; ++i) {
        ScriptingClass* parameter = GetScriptingMethodParameterType(method, i);
        // The null test matters: if the System.Object lookup also gave null, an unknown parameter
        // type would otherwise pass as equal.
        if (parameter != nullptr && parameter == systemObject) continue;
        if (IsScriptingClassOrSubclass(parameter, expected[i])) continue;
        std::string names;
        for (int j = 0; j < count; ++j) {
            if (j > 0) names += " and ";
            names += expected[j] ? GetScriptingClassName(expected[j]) : std::string();
        }
        LogBuildError("Script error(" + className + "): " + methodName +
                          ".\nThe function parameters have to be of type: " + names + ".\n" + suffix,
                      context);
        return false;
    }
    return true;
}

// Does not raise the count, so the pointer is good only as long as some holder keeps the record
// alive.
MonoScriptCache* FindScriptCache(uint32_t key, const std::string& keyText) {
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    return FindUnlocked(key, keyText);
}

// Does nothing if a record with the same key is already there. The count is not changed here
// either.
void RegisterScriptCache(MonoScriptCache* cache) {
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    if (FindUnlocked(cache->key, cache->keyText) == nullptr) s_Registry.emplace(cache->key, cache);
}

void ReleaseScriptCache(MonoScriptCache* cache) {
    std::unique_lock<std::mutex> lock(s_RegistryMutex);
    // A count of 1 means the registry's share is the only one left. BuildMonoScriptCache adds its
    // reference under this same lock, so a lookup cannot take the record between this test and the
    // erase.
    if (cache->refCount.load() != 1) return;
    auto range = s_Registry.equal_range(cache->key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != cache) continue;
        s_Registry.erase(it);
        // Once erased, the record can no longer be found, so freeing it does not need the lock and
        // other threads need not wait for it. The return must follow, as the iterator is no longer
        // valid.
        lock.unlock();
        if (cache->refCount.fetch_sub(1) == 1) DestroyCache(cache);
        return;
    }
}

size_t GetRegisteredScriptCacheCount() {
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    return s_Registry.size();
}

void MonoScriptCache::Retain() {
    refCount.fetch_add(1);
    RegisterScriptCache(this);
}

// With one script holding the record the count is 2: it drops to 1 here, and ReleaseScriptCache
// then removes the registry's share and destroys it. With two scripts it goes from 3 to 2 and the
// record stays. A count that reaches 0 here had no other share left, so the record is destroyed
// directly.
void MonoScriptCache::Release() {
    const int32_t left = refCount.fetch_sub(1) - 1;
    if (left > 0) {
        ReleaseScriptCache(this);
        return;
    }
    DestroyCache(this);
}

// Find and the caller's reference happen under the registry lock, so a record found here cannot be
// destroyed by another thread's release before the caller holds it. The returned record carries the
// caller's reference (the registry holds its own).
MonoScriptCache* BuildMonoScriptCache(ScriptingClass* klass, Morva::Object* context) {
    const std::string keyText = MakeScriptClassKey(klass);
    const uint32_t key = MurmurHash2A(keyText.data(), keyText.size(), kScriptCacheKeySeed);
    {
        std::lock_guard<std::mutex> lock(s_RegistryMutex);
        if (MonoScriptCache* found = FindUnlocked(key, keyText)) {
            found->refCount.fetch_add(1);
            return found;
        }
    }
    // Built without the lock, so class inspection and error logging do not hold up other threads.
    // Two threads may therefore build the same class at once.
    MonoScriptCache* built = NewCache(klass, keyText, key, context);
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    // Looks again, because another thread may have registered the class during the build. The
    // first one registered wins; the copy built here was never shared and can be destroyed at
    // once, though any errors it logged have already gone out.
    if (MonoScriptCache* raced = FindUnlocked(key, keyText)) {
        raced->refCount.fetch_add(1);
        DestroyCache(built);
        return raced;
    }
    built->refCount.store(2);  // the registry's share and the caller's
    s_Registry.emplace(key, built);
    return built;
}
