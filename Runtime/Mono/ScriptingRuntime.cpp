/*
 * Puts a flat layer of functions over the managed runtime; most of them answer a null argument
 * with null, 0, false or an empty string before calling into it. StartScriptingRuntime runs the
 * registrations around managed::Initialize, then installs the hooks and sets the started flag
 * last. The command line and data folder live in heap objects that their getters can be asked for
 * at any time. Threads from outside the engine share one locked attach table, in which each
 * successful attach needs its own detach. The remaining sections mostly forward a single call.
 */
#include "Runtime/Mono/ScriptingRuntime.h"

#include <pthread.h>

#include <cstring>
#include <mutex>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Mono/LoadingScriptingHooks.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/InternalCalls.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Liveness.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"

const char* const kScriptingRootDomainName = "Kravix Root Domain";

namespace {

// Set only at the end of a successful start, so after a failed one the next call runs the
// registrations again from the beginning.
bool s_Started = false;
// Null until the runtime has been initialized; the getter then answers with an empty list.
std::vector<std::string>* s_CommandLine = nullptr;
// Created by the first SetScriptingDataPaths call, whether or not the runtime has started.
std::string* s_DataFolder = nullptr;

// Counted attachment of foreign threads. Built on first use and never destroyed, so callbacks
// arriving during exit still find it.
struct ThreadAttachSlot {
    // Meaningful only while used is true. POSIX defines no invalid pthread_t value, so a separate
    // flag has to mark a free slot.
    pthread_t thread;
    bool used;
    ScriptingThread* record;
    // Attach calls not yet matched by a detach; the slot is released when this reaches 0.
    uint32_t count;
};
struct ThreadAttachTable {
    // Stays locked while the runtime attaches or detaches the thread. Being recursive, it lets the
    // same thread enter the table again from inside those calls without deadlocking.
    std::recursive_mutex mutex;
    ThreadAttachSlot slots[kScriptingThreadAttachSlots] = {};
};
ThreadAttachTable& AttachTable() {
    // The language runs the initializer of a local static once even when several threads arrive
    // together, so they all get the same table.
    static ThreadAttachTable* table = new ThreadAttachTable();
    return *table;
}

}  // namespace

// Returns false only when managed::Initialize fails. By then the internal calls and module classes
// are registered, but the command line, the managed classes and the hooks are not yet in place.
bool StartScriptingRuntime(const ScriptingRegistrations& registrations) {
    if (s_Started) return true;
    // Internal calls and module classes exist before the runtime starts, so nothing resolves early.
    if (registrations.registerAllInternalCalls) registrations.registerAllInternalCalls();
    if (registrations.registerModuleClasses) registrations.registerModuleClasses();

    managed::RuntimeOptions options;
    options.domainName = kScriptingRootDomainName;
    if (!managed::Initialize(options)) return false;

    s_CommandLine = new std::vector<std::string>();
    const char* const* argv = GetArgv();
    // A null argv gives an empty list. A null entry becomes an empty string, not a gap, so
    // positions still match argv.
    for (int i = 0; argv != nullptr && i < GetArgc(); ++i) s_CommandLine->push_back(argv[i] ? argv[i] : "");

    // These two run only once the runtime is up, unlike the two registrations above, and the
    // engine's classes go in before the game's.
    if (registrations.registerEngineClasses) registrations.registerEngineClasses();
    if (registrations.registerGameClasses) registrations.registerGameClasses();
    // From here on the object model can create handles and read or write wrapper fields through
    // the functions in ScriptingWrapper.cpp.
    InstallScriptingObjectHooks();
    InstallLoadingScriptingHooks();
    s_Started = true;
    return true;
}

bool IsScriptingRuntimeStarted() { return s_Started; }

// The static empty list gives the returned reference something to point at before start-up.
const std::vector<std::string>& GetScriptingCommandLine() {
    static const std::vector<std::string> empty;
    return s_CommandLine ? *s_CommandLine : empty;
}

// A null folder is stored as an empty string, and the second argument is ignored. A later call
// overwrites the text in place, so a reference from GetScriptingDataFolder sees the new value once
// the string exists.
bool SetScriptingDataPaths(const char* dataFolder, const char* /*configFolder*/) {
    if (!s_DataFolder) s_DataFolder = new std::string();
    *s_DataFolder = dataFolder ? dataFolder : "";
    return true;
}

const std::string& GetScriptingDataFolder() {
    static const std::string empty;
    return s_DataFolder ? *s_DataFolder : empty;
}

void AddInternalCall(const char* name, const void* function) {
    // The const_cast is required because reinterpret_cast may not remove const.
    managed::AddInternalCallRaw(name, reinterpret_cast<managed::InternalCallFn>(const_cast<void*>(function)));
}

// --- Threads ------------------------------------------------------------------------------------

ScriptingThread* AttachScriptingThread() { return managed::AttachThread(); }
// Detaches at once and leaves the attach table alone. A thread that came in through
// AttachCurrentThreadToScripting must leave through DetachCurrentThreadFromScripting, or its slot
// stays taken.
void DetachScriptingThread(ScriptingThread* thread) { managed::DetachThread(thread); }

// Nested calls on one thread share a slot. The first attaches and sets the count to 1, the second
// only raises it to 2, and two detach calls are then needed before the runtime lets the thread go.
ScriptingThread* AttachCurrentThreadToScripting() {
    ThreadAttachTable& table = AttachTable();
    std::lock_guard<std::recursive_mutex> lock(table.mutex);
    pthread_t self = pthread_self();
    // The whole table is searched for the caller before a free slot is taken. If slot 0 has been
    // freed while this thread sits in slot 1, taking the first free slot at once would attach the
    // thread twice.
    for (ThreadAttachSlot& slot : table.slots) {
        if (slot.used && pthread_equal(slot.thread, self)) {
            ++slot.count;
            return slot.record;
        }
    }
    for (ThreadAttachSlot& slot : table.slots) {
        if (slot.used) continue;
        slot.used = true;
        slot.thread = self;
        slot.record = AttachScriptingThread();
        slot.count = 1;
        return slot.record;
    }
    // Every slot belongs to another thread. Nothing was counted, so no detach is owed, and one
    // made anyway returns false.
    return nullptr;
}

// True means the calling thread had a slot, even if the count only dropped from 2 to 1 and the
// thread is still attached. False means it had none.
bool DetachCurrentThreadFromScripting() {
    ThreadAttachTable& table = AttachTable();
    std::lock_guard<std::recursive_mutex> lock(table.mutex);
    pthread_t self = pthread_self();
    for (ThreadAttachSlot& slot : table.slots) {
        if (!slot.used || !pthread_equal(slot.thread, self)) continue;
        if (--slot.count == 0) {
            DetachScriptingThread(slot.record);
            // Resetting the whole slot clears used, record and count together, so another thread
            // can take it.
            slot = ThreadAttachSlot{};
        }
        return true;
    }
    return false;
}

// --- Objects, strings, arrays -------------------------------------------------------------------

ScriptingObject* NewScriptingObject(ScriptingClass* klass) { return klass ? klass->CreateInstance() : nullptr; }
ScriptingObject* NewScriptingObjectOrNull(ScriptingClass* klass) { return NewScriptingObject(klass); }
ScriptingClass* GetScriptingObjectClass(ScriptingObject* object) { return object ? object->GetClass() : nullptr; }

// The exception slot is cleared first, so the caller can test it afterwards without having set it.
// The pointer to it must not be null.
void RunScriptingDefaultConstructor(ScriptingObject* object, ScriptingException** exception) {
    *exception = nullptr;
    managed::RunDefaultConstructor(object, exception);
}

// For callers that do not handle exceptions: one thrown by the constructor is logged and dropped,
// and the caller gets no sign of it.
void InvokeScriptingDefaultConstructor(ScriptingObject* object) {
    if (!object) return;
    ScriptingException* exception = nullptr;
    RunScriptingDefaultConstructor(object, &exception);
    if (exception) LogScriptingException(exception, 0, nullptr);
}

// A null pointer gives an empty managed string, not a null reference.
ScriptingString* CreateScriptingString(const char* utf8) { return System::String::New(utf8 ? utf8 : ""); }
// The count is in UTF-8 bytes, not characters, so the text need not end in a zero byte. A two-byte
// letter such as é needs a count of 2.
ScriptingString* CreateScriptingStringWithLength(const char* utf8, int byteCount) {
    if (!utf8 || byteCount <= 0) return System::String::Empty();
    return System::String::New(std::string_view(utf8, static_cast<size_t>(byteCount)));
}
std::string ScriptingStringToUTF8(ScriptingString* string) { return string ? string->ToUTF8() : std::string(); }

int GetScriptingArrayLength(ScriptingArray* array) { return array ? array->Length() : 0; }
// The array must not be null, and elementSize must match its real element type; neither is checked
// here.
void* GetScriptingArrayElementAddress(ScriptingArray* array, int index, int elementSize) {
    return array->ElementAddress(index, static_cast<uint32_t>(elementSize));
}
// For arrays of references only: each element is then a pointer, which is why the element size is
// sizeof(void*). On an array of value types this would read raw data as a pointer.
ScriptingObject* GetScriptingArrayObjectElement(ScriptingArray* array, int index) {
    return *static_cast<ScriptingObject**>(array->ElementAddress(index, sizeof(void*)));
}
// Stores the pointer without checking that the value's class fits the element class; the caller
// has to ensure that.
void SetScriptingArrayObjectElement(ScriptingArray* array, int index, ScriptingObject* value) {
    *static_cast<ScriptingObject**>(array->ElementAddress(index, sizeof(void*))) = value;
}
void SetScriptingArrayStringElement(ScriptingArray* array, int index, ScriptingString* value) {
    SetScriptingArrayObjectElement(array, index, reinterpret_cast<ScriptingObject*>(value));
}
// The element size is ignored, here and in the two-dimensional form, because the runtime is given
// the element class itself.
ScriptingArray* CreateScriptingArray(ScriptingClass* elementClass, int /*elementSize*/, int length) {
    return managed::NewArray(elementClass, length);
}
ScriptingArray* CreateScriptingArray2D(ScriptingClass* elementClass, int /*elementSize*/, int length0, int length1) {
    return managed::NewArray2D(elementClass, length0, length1);
}
ScriptingClass* GetScriptingArrayClass(ScriptingClass* elementClass, int rank) {
    return elementClass ? managed::GetArrayClass(elementClass, rank) : nullptr;
}

// --- Garbage collector --------------------------------------------------------------------------

uint32_t NewScriptingGCHandle(ScriptingObject* object) { return managed::NewGCHandle(object); }
// Handle 0 means no handle, so a slot that was never filled can be passed as it is.
void FreeScriptingGCHandle(uint32_t handle) {
    if (handle) managed::FreeGCHandle(handle);
}
ScriptingObject* GetScriptingGCHandleTarget(uint32_t handle) { return managed::GetGCHandleTarget(handle); }
// The order of the steps matters. A static still holding an object during Collect would keep it
// alive until some later collection, and trimming before Collect would miss the table pages
// emptied by it.
void CollectScriptingGarbage() {
    // After a level load: a component of the old level that stored itself in a static when it woke (a screen's or a
    // battle's manager) would keep its whole level's managed objects reachable until the next one like it woke.
    managed::ReleaseStaticsOfDestroyedEngineObjects();
    managed::ClearStackBelowCaller();  // the release read each static's object into words the collection would scan
    managed::Collect();
    // The old level's objects let go of their handles as they went: the pages that leaves empty go back too.
    managed::TrimGCHandleTables();
}

// A calculation runs as Begin, then the walks from roots or from the statics, then End, all
// passing the state returned here.
managed::LivenessState* BeginScriptingLivenessCalculation(ScriptingClass* filter, size_t capacity,
                                                          ScriptingLivenessCallback callback, void* userData) {
    return managed::BeginLiveness(filter, capacity, callback, userData);
}
void CalculateScriptingLivenessFromRoot(ScriptingObject* root, managed::LivenessState* state) {
    managed::LivenessFromRoot(root, state);
}
void CalculateScriptingLivenessFromStatics(managed::LivenessState* state) { managed::LivenessFromStatics(state); }
void EndScriptingLivenessCalculation(managed::LivenessState* state) { managed::EndLiveness(state); }

// --- Images and classes -------------------------------------------------------------------------

ScriptingImage* GetScriptingCorlibImage() { return managed::GetCorlibImage(); }
ScriptingImage* GetScriptingClassImage(ScriptingClass* klass) { return klass ? klass->GetImage() : nullptr; }
// A class without an image gives an empty string too, just like a null class.
std::string GetScriptingClassImageName(ScriptingClass* klass) {
    return klass && klass->GetImage() ? klass->GetImage()->GetFileName() : std::string();
}
// A null namespace is searched as the empty one, while a null name finds nothing.
ScriptingClass* FindScriptingClassInImage(ScriptingImage* image, const char* ns, const char* name) {
    if (!image || !name) return nullptr;
    return image->FindClass(ns ? ns : "", name);
}
ScriptingImage* GetScriptingAssemblyImage(const char* assemblyName) {
    if (!assemblyName || !*assemblyName) return nullptr;
    return managed::FindImage(assemblyName);
}
std::string GetScriptingClassName(ScriptingClass* klass) { return klass ? klass->GetName() : std::string(); }
std::string GetScriptingClassNamespace(ScriptingClass* klass) { return klass ? klass->GetNamespace() : std::string(); }
ScriptingClass* GetScriptingClassParent(ScriptingClass* klass) { return klass ? klass->GetParent() : nullptr; }
uint32_t GetScriptingClassFlags(ScriptingClass* klass) { return klass ? klass->GetFlags() : 0; }
int GetScriptingClassInstanceSize(ScriptingClass* klass) {
    return klass ? static_cast<int>(klass->GetInstanceSize()) : 0;
}
int GetScriptingClassArrayElementSize(ScriptingClass* klass) {
    return klass ? static_cast<int>(klass->GetArrayElementSize()) : 0;
}
ScriptingClass* GetScriptingClassElementType(ScriptingClass* klass) {
    return klass ? klass->GetElementClass() : nullptr;
}
ScriptingObject* GetScriptingTypeObject(ScriptingClass* klass) { return klass ? klass->GetTypeObject() : nullptr; }
bool IsScriptingClassValueType(ScriptingClass* klass) { return klass && klass->IsValueType(); }
bool IsScriptingClassEnum(ScriptingClass* klass) { return klass && klass->IsEnum(); }
bool IsScriptingClassAbstract(ScriptingClass* klass) { return klass && klass->IsAbstract(); }
bool IsScriptingClassInterface(ScriptingClass* klass) { return klass && klass->IsInterface(); }
bool IsScriptingClassGenericDefinition(ScriptingClass* klass) { return klass && klass->IsGenericDefinition(); }
bool IsScriptingSubclassOf(ScriptingClass* klass, ScriptingClass* base) {
    return klass && base && klass->IsSubclassOf(base);
}
bool ScriptingClassHasAttribute(ScriptingClass* klass, ScriptingClass* attribute) {
    return klass && attribute && klass->HasAttribute(attribute);
}
// Goes the opposite way to GetScriptingTypeObject, from a type object back to its class.
ScriptingClass* SystemTypeToScriptingClass(ScriptingObject* type) {
    return type ? managed::ClassFromTypeObject(type) : nullptr;
}
int GetScriptingTypeCode(ScriptingClass* klass) { return klass ? static_cast<int>(klass->GetTypeCode()) : 0; }

bool IsGenericListClass(ScriptingClass* klass) {
    // Only the simple name is compared below, so this test is what keeps a game's own generic List
    // class from matching.
    if (!klass || !klass->GetImage() || !klass->GetImage()->IsCorlib()) return false;
    // A closed type such as List<int> is traced back to its generic definition first. The 1 in the
    // definition's name is .NET's mark for one type parameter.
    ScriptingClass* definition = klass->IsGenericInstance() ? klass->GetGenericDefinition() : klass;
    return definition->GetName() == "List`1";
}

// The class check comes first because the fixed field name means something only for the core
// library's list; another class could use the same name for anything.
ScriptingField* GetListItemsField(ScriptingClass* klass) {
    if (!IsGenericListClass(klass)) return nullptr;
    return klass->FindField("_items");
}

// --- Methods and fields -------------------------------------------------------------------------

void GetScriptingClassMethods(ScriptingClass* klass, std::vector<const ScriptingMethod*>& out) {
    if (!klass) return;
    // Results are appended and out is not cleared, so one vector can gather the methods of several
    // classes.
    for (const ScriptingMethod* method : klass->GetMethods()) out.push_back(method);
}
void CollectScriptingClassMethods(ScriptingClass* klass, std::vector<const ScriptingMethod*>& out, uint32_t filter) {
    if (klass) managed::CollectMethods(klass, out, filter);
}
std::string GetScriptingMethodName(const ScriptingMethod* method) { return method ? method->GetName() : std::string(); }
int GetScriptingMethodParameterCount(const ScriptingMethod* method) { return method ? method->GetParamCount() : 0; }
// Valid indices run from 0 to the parameter count minus 1: for a method with 2 parameters, both -1
// and 2 give null.
ScriptingClass* GetScriptingMethodParameterType(const ScriptingMethod* method, int index) {
    if (!method || index < 0 || index >= method->GetParamCount()) return nullptr;
    return method->GetParamType(index);
}
ScriptingClass* GetScriptingMethodReturnType(const ScriptingMethod* method) {
    return method ? method->GetReturnType() : nullptr;
}
bool IsScriptingMethodInstance(const ScriptingMethod* method) { return method && method->IsInstance(); }
bool ScriptingMethodHasAttribute(const ScriptingMethod* method, ScriptingClass* attribute) {
    return method && attribute && method->HasAttribute(attribute);
}
// Without an object there is nothing to dispatch on, so the method comes back unchanged.
const ScriptingMethod* ResolveScriptingVirtualMethod(ScriptingObject* object, const ScriptingMethod* method) {
    return object && method ? managed::ResolveVirtualMethod(object, method) : method;
}

void GetScriptingClassFields(ScriptingClass* klass, std::vector<ScriptingField*>& out) {
    if (!klass) return;
    // Appends without clearing out, as GetScriptingClassMethods does.
    for (ScriptingField* field : klass->GetFields()) out.push_back(field);
}
ScriptingField* FindScriptingField(ScriptingClass* klass, const char* name) {
    return klass && name ? klass->FindField(name) : nullptr;
}
std::string GetScriptingFieldName(ScriptingField* field) { return field ? field->GetName() : std::string(); }
uint32_t GetScriptingFieldFlags(ScriptingField* field) { return field ? field->GetFlags() : 0; }
ScriptingClass* GetScriptingFieldParent(ScriptingField* field) { return field ? field->GetParent() : nullptr; }
// A null field also gives 0, so check the field itself where the difference matters.
// GetOrCreateTrackedScriptingObject adds an instance field's offset to the object's own address,
// so it counts from the start of the object, header included.
int GetScriptingFieldOffset(ScriptingField* field) { return field ? field->GetOffset() : 0; }
ScriptingClass* GetScriptingFieldType(ScriptingField* field) { return field ? field->GetType() : nullptr; }
bool ScriptingFieldHasAttribute(ScriptingField* field, ScriptingClass* attribute) {
    return field && attribute && field->HasAttribute(attribute);
}

// For a field kind of enum type Mode in class Door this gives: Unsupported enum type 'Mode' used
// for field 'kind' in class 'Door'. The getters accept null, so a missing field only leaves the
// names empty.
std::string UnsupportedEnumTypeMessage(ScriptingField* field) {
    ScriptingClass* type = GetScriptingFieldType(field);
    std::string text = "Unsupported enum type '";
    text += GetScriptingClassName(type);
    text += "' used for field '";
    text += GetScriptingFieldName(field);
    text += "' in class '";
    text += GetScriptingClassName(GetScriptingFieldParent(field));
    text += "'";
    return text;
}
