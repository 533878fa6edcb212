#pragma once
// The engine's one door to the managed runtime: start-up, internal-call registration, thread
// attachment and a flat set of operations on objects, strings, arrays, handles and metadata.
// Everything else in the bridge and every internal-call body goes through these; none of them
// fails loudly: a missing thing gives null, 0 or false.

#include <cstdint>
#include <string>
#include <vector>

namespace managed {
class Class;
class Method;
class Field;
class Image;
class ArrayBase;
struct ThreadRecord;
struct LivenessState;
}  // namespace managed
namespace System {
class Object;
class String;
class Exception;
}  // namespace System

typedef managed::Class ScriptingClass;
typedef managed::Method ScriptingMethod;
typedef managed::Field ScriptingField;
typedef managed::Image ScriptingImage;
typedef managed::ArrayBase ScriptingArray;
typedef System::Object ScriptingObject;
typedef System::String ScriptingString;
typedef System::Exception ScriptingException;
typedef managed::ThreadRecord ScriptingThread;

// --- Start-up -----------------------------------------------------------------------------------

// The root domain's name.
extern const char* const kScriptingRootDomainName;

// The registration functions of the subsystems built on the bridge. The program entry passes them,
// so this is the one place that calls them; null members are skipped.
struct ScriptingRegistrations {
    void (*registerAllInternalCalls)();  // the scripting API's internal calls
    void (*registerModuleClasses)();     // engine classes of the optional runtime modules
    void (*registerEngineClasses)();     // managed classes of "MorvaEngine.dll"
    void (*registerGameClasses)();       // managed classes of "Assembly-CSharp.dll"
};

// Registers every internal call, then the module classes (both before the runtime starts), starts
// the runtime with the root domain name, hands it the engine's command line, registers the managed
// classes of the engine API and the game and installs the object model's wrapper hooks. Once only;
// later calls return true at once.
bool StartScriptingRuntime(const ScriptingRegistrations& registrations);
bool IsScriptingRuntimeStarted();
// The command line handed to the runtime at start-up.
const std::vector<std::string>& GetScriptingCommandLine();
// Always true; kept for the application shell.
bool SetScriptingDataPaths(const char* dataFolder, const char* configFolder);
const std::string& GetScriptingDataFolder();

// "MorvaEngine.Transform::INTERNAL_get_position"; a second registration replaces the first.
void AddInternalCall(const char* name, const void* function);

// --- Threads ------------------------------------------------------------------------------------

ScriptingThread* AttachScriptingThread();
void DetachScriptingThread(ScriptingThread* thread);
// Counted attachment for callbacks on threads the engine does not own: 4 slots; the fifth thread
// gets null and stays unattached.
ScriptingThread* AttachCurrentThreadToScripting();
bool DetachCurrentThreadFromScripting();
constexpr int kScriptingThreadAttachSlots = 4;

// --- Objects, strings, arrays -------------------------------------------------------------------

ScriptingObject* NewScriptingObject(ScriptingClass* klass);  // fields zeroed, no constructor
ScriptingObject* NewScriptingObjectOrNull(ScriptingClass* klass);
inline ScriptingObject* ScriptingNullObject() { return nullptr; }
ScriptingClass* GetScriptingObjectClass(ScriptingObject* object);
inline ScriptingClass* GetScriptingClassOfObject(ScriptingObject* object) { return GetScriptingObjectClass(object); }
void RunScriptingDefaultConstructor(ScriptingObject* object, ScriptingException** exception);
// Logs an exception (instance ID 0).
void InvokeScriptingDefaultConstructor(ScriptingObject* object);

ScriptingString* CreateScriptingString(const char* utf8);
ScriptingString* CreateScriptingStringWithLength(const char* utf8, int byteCount);
// Lenient: an unpaired surrogate is written as its own 3-byte sequence. Null gives "".
std::string ScriptingStringToUTF8(ScriptingString* string);

int GetScriptingArrayLength(ScriptingArray* array);
void* GetScriptingArrayElementAddress(ScriptingArray* array, int index, int elementSize);
ScriptingObject* GetScriptingArrayObjectElement(ScriptingArray* array, int index);
void SetScriptingArrayObjectElement(ScriptingArray* array, int index, ScriptingObject* value);
inline ScriptingString* GetScriptingArrayStringElement(ScriptingArray* array, int index) {
    return reinterpret_cast<ScriptingString*>(GetScriptingArrayObjectElement(array, index));
}
void SetScriptingArrayStringElement(ScriptingArray* array, int index, ScriptingString* value);
ScriptingArray* CreateScriptingArray(ScriptingClass* elementClass, int elementSize, int length);
ScriptingArray* CreateScriptingArray2D(ScriptingClass* elementClass, int elementSize, int length0, int length1);
ScriptingClass* GetScriptingArrayClass(ScriptingClass* elementClass, int rank);

// --- Garbage collector --------------------------------------------------------------------------

uint32_t NewScriptingGCHandle(ScriptingObject* object);
void FreeScriptingGCHandle(uint32_t handle);
ScriptingObject* GetScriptingGCHandleTarget(uint32_t handle);
void CollectScriptingGarbage();
inline int GetScriptingGCMaxGeneration() { return 0; }
typedef void (*ScriptingLivenessCallback)(ScriptingObject** objects, int count, void* userData);
managed::LivenessState* BeginScriptingLivenessCalculation(ScriptingClass* filter, size_t capacity,
                                                          ScriptingLivenessCallback callback, void* userData);
void CalculateScriptingLivenessFromRoot(ScriptingObject* root, managed::LivenessState* state);
void CalculateScriptingLivenessFromStatics(managed::LivenessState* state);
void EndScriptingLivenessCalculation(managed::LivenessState* state);

// --- Images and classes -------------------------------------------------------------------------

ScriptingImage* GetScriptingCorlibImage();
ScriptingImage* GetScriptingClassImage(ScriptingClass* klass);
std::string GetScriptingClassImageName(ScriptingClass* klass);
ScriptingClass* FindScriptingClassInImage(ScriptingImage* image, const char* ns, const char* name);
// Matches "X.dll"/"X.exe" against the images' file names; null when the runtime has none.
ScriptingImage* GetScriptingAssemblyImage(const char* assemblyName);
std::string GetScriptingClassName(ScriptingClass* klass);
std::string GetScriptingClassNamespace(ScriptingClass* klass);
ScriptingClass* GetScriptingClassParent(ScriptingClass* klass);
uint32_t GetScriptingClassFlags(ScriptingClass* klass);
int GetScriptingClassInstanceSize(ScriptingClass* klass);
int GetScriptingClassArrayElementSize(ScriptingClass* klass);
ScriptingClass* GetScriptingClassElementType(ScriptingClass* klass);
ScriptingObject* GetScriptingTypeObject(ScriptingClass* klass);
bool IsScriptingClassValueType(ScriptingClass* klass);
bool IsScriptingClassEnum(ScriptingClass* klass);
bool IsScriptingClassAbstract(ScriptingClass* klass);
bool IsScriptingClassInterface(ScriptingClass* klass);
bool IsScriptingClassGenericDefinition(ScriptingClass* klass);
bool IsScriptingSubclassOf(ScriptingClass* klass, ScriptingClass* base);
// The class itself or one derived from it; false when either is null.
inline bool IsScriptingClassOrSubclass(ScriptingClass* klass, ScriptingClass* base) {
    return klass != nullptr && base != nullptr && (klass == base || IsScriptingSubclassOf(klass, base));
}
bool ScriptingClassHasAttribute(ScriptingClass* klass, ScriptingClass* attribute);
ScriptingClass* SystemTypeToScriptingClass(ScriptingObject* type);
inline ScriptingClass* GetScriptingClassFromSystemType(ScriptingObject* type) {
    return SystemTypeToScriptingClass(type);
}
int GetScriptingTypeCode(ScriptingClass* klass);
// The backing array "_items" of the core library's List`1 classes; null for every other class.
ScriptingField* GetListItemsField(ScriptingClass* klass);
bool IsGenericListClass(ScriptingClass* klass);

// --- Methods and fields -------------------------------------------------------------------------

void GetScriptingClassMethods(ScriptingClass* klass, std::vector<const ScriptingMethod*>& out);
void CollectScriptingClassMethods(ScriptingClass* klass, std::vector<const ScriptingMethod*>& out, uint32_t filter);
std::string GetScriptingMethodName(const ScriptingMethod* method);
int GetScriptingMethodParameterCount(const ScriptingMethod* method);
ScriptingClass* GetScriptingMethodParameterType(const ScriptingMethod* method, int index);
ScriptingClass* GetScriptingMethodReturnType(const ScriptingMethod* method);
bool IsScriptingMethodInstance(const ScriptingMethod* method);
bool ScriptingMethodHasAttribute(const ScriptingMethod* method, ScriptingClass* attribute);
const ScriptingMethod* ResolveScriptingVirtualMethod(ScriptingObject* object, const ScriptingMethod* method);

void GetScriptingClassFields(ScriptingClass* klass, std::vector<ScriptingField*>& out);
ScriptingField* FindScriptingField(ScriptingClass* klass, const char* name);
std::string GetScriptingFieldName(ScriptingField* field);
uint32_t GetScriptingFieldFlags(ScriptingField* field);
ScriptingClass* GetScriptingFieldParent(ScriptingField* field);
int GetScriptingFieldOffset(ScriptingField* field);
ScriptingClass* GetScriptingFieldType(ScriptingField* field);
bool ScriptingFieldHasAttribute(ScriptingField* field, ScriptingClass* attribute);
inline bool IsPublicFieldAccess(uint32_t fieldFlags) { return (fieldFlags & 0xF) == 6; }
std::string UnsupportedEnumTypeMessage(ScriptingField* field);
