#pragma once
// MorvaEngine.Object: the managed handle of an engine object. Its reference data names the native
// object; once that object is destroyed the handle counts as null in every comparison.

#include <cstdint>

#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Type;
}

namespace MorvaEngine {

enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = 13,
};
MORVA_ENUM("MorvaEngine", HideFlags, None, HideInHierarchy, HideInInspector, DontSave, NotEditable, HideAndDontSave)

class Object : public System::Object {
    MORVA_CLASS("MorvaEngine", Object, System::Object)
  public:
    ScriptingReferenceData m_MorvaRuntimeReferenceData{};

    // The managed constructor binds nothing: such a handle has instance ID 0 and is never alive.
    void Ctor() {}

    // Liveness-aware: an argument that is not an engine object counts as null.
    bool Equals(System::Object* other) override;
    // The instance ID, read in managed code; valid after destruction.
    int32_t GetHashCode() override { return m_MorvaRuntimeReferenceData.instanceID; }
    int32_t GetInstanceID() const { return m_MorvaRuntimeReferenceData.instanceID; }
    // "Name (MorvaEngine.Class)", or "null" once the object is gone.
    System::String* ToString() override;

    static bool op_Equality(Object* x, Object* y);
    static bool op_Inequality(Object* x, Object* y) { return !op_Equality(x, y); }
    static bool op_Implicit(Object* exists);  // alive?

    // ArgumentException for a null reference; NullReferenceException for a destroyed object.
    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
    static void Destroy(Object* obj, float t);
    static void Destroy(Object* obj) { Destroy(obj, 0.0f); }
    static void DestroyObject(Object* obj, float t);
    static void DestroyObject(Object* obj) { DestroyObject(obj, 0.0f); }
    static void DestroyImmediate(Object* obj, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* obj) { DestroyImmediate(obj, false); }
    // Live, active, non-asset objects of the type in instance-ID order; null for a non-engine type.
    // An array whose element class is the type; read it with ElementAt.
    static managed::ArrayBase* FindObjectsOfType(System::Object* type);
    // The same search as an array of T (InvalidCastException when an element is not a T); defined in
    // scripting-api/object/ObjectGenerics.h.
    template <class T>
    static managed::Array<T*>* FindObjectsOfType();
    static Object* ElementAt(managed::ArrayBase* objects, int32_t index);
    static Object* FindObjectOfType(System::Object* type);
    static void DontDestroyOnLoad(Object* target);

    System::String* get_name();
    void set_name(System::String* value);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags value);

  private:
    friend void RegisterObjectApiClasses();
    static bool CompareBaseObjects(Object* lhs, Object* rhs) { return op_Equality(lhs, rhs); }
    static Object* Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot);
    static void CheckNullArgument(System::Object* arg, const char* message);
    static void CheckNullArgument(System::Object* arg, System::String* message);
};

void RegisterObjectApiClasses();

}  // namespace MorvaEngine
