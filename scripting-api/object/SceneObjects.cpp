// Registration of Component, GameObject and Transform in the engine image.
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Renderer.h"

namespace MorvaEngine {
namespace {
using ComponentList = System::Collections::Generic::List<Component*>;
}  // namespace

// Publishes Component's members to managed code by name. MORVA_GETTER gives a read-only property,
// while MORVA_PROPERTY also needs a setter, as for tag.
MORVA_BIND(Component) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    using ComponentList = System::Collections::Generic::List<Component*>;
    using System::String;
    using System::Type;
    MORVA_GETTER(transform);
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(rigidbody2D);
    MORVA_GETTER(collider);
    MORVA_GETTER(collider2D);
    MORVA_GETTER(animation);
    MORVA_GETTER(audio);
    MORVA_GETTER(renderer);
    MORVA_GETTER(camera);
    MORVA_GETTER(guiText);
    MORVA_GETTER(guiTexture);
    MORVA_GETTER(light);
    MORVA_GETTER(gameObject);
    MORVA_OVERLOAD_OWN(GetComponent, (Component * (Type*)));
    MORVA_OVERLOAD_OWN(GetComponent, (Component * (String*)));
    MORVA_OVERLOAD_OWN(GetComponentInChildren, (Component * (Type*)));
    MORVA_OVERLOAD_OWN(GetComponentInParent, (Component * (Type*)));
    // The two GetComponents forms differ in result: this one returns an array typed only as
    // ArrayBase, the next fills a list the caller owns.
    MORVA_OVERLOAD_OWN(GetComponents, (ArrayBase * (Type*)));
    MORVA_OVERLOAD_OWN(GetComponents, (void(Type*, ComponentList*)));
    MORVA_PROPERTY(tag);
    // Each signature sits in its own parentheses because the preprocessor would otherwise split it
    // at the commas between parameter types.
    MORVA_OVERLOAD(SendMessage, (void(String*, System::Object*, SendMessageOptions)));
    MORVA_OVERLOAD(SendMessage, (void(String*, System::Object*)));
    MORVA_OVERLOAD(SendMessage, (void(String*)));
    MORVA_OVERLOAD(BroadcastMessage, (void(String*, System::Object*, SendMessageOptions)));
    MORVA_OVERLOAD(BroadcastMessage, (void(String*, SendMessageOptions)));
    // These helpers are published with private visibility, so they exist in the class metadata
    // without joining its public interface.
    MORVA_METHOD(InternalGetTransform, kPrivate);
    MORVA_METHOD(InternalGetGameObject, kPrivate);
    MORVA_METHOD(GetComponentsWithCorrectReturnType, kPrivate);
    MORVA_METHOD(GetComponentsForListInternal, kPrivate);
}

MORVA_BIND(GameObject) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPublic = MethodAttr::Public;
    using System::String;
    using System::Type;
    // Sealed here means managed code cannot derive from GameObject, although the C++ class is not
    // marked final.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // C++ constructors have no address that could be bound, so the ordinary Ctor methods stand in
    // for them under the runtime's reserved constructor name. A new constructor therefore needs a
    // Ctor overload with the same effect and a line here.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(String*)), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(String*, Array<Type*>*)), kCtor);
    // The names bound with MORVA_OVERLOAD_OWN in this list also have template members in the
    // header, and the signature singles out the non-template form. GetComponentInParent has just
    // one form, so plain MORVA_METHOD is enough for it.
    MORVA_OVERLOAD_OWN(AddComponent, (Component * (Type*)));
    MORVA_OVERLOAD_OWN(GetComponent, (Component * (Type*)));
    MORVA_OVERLOAD_OWN(GetComponent, (Component * (String*)));
    MORVA_OVERLOAD_OWN(GetComponentInChildren, (Component * (Type*)));
    MORVA_METHOD(GetComponentInParent);
    MORVA_OVERLOAD_OWN(GetComponentsInChildren, (Array<Component*> * (Type*, bool)));
    MORVA_GETTER(gameObject);
    MORVA_GETTER(transform);
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(collider);
    MORVA_GETTER(audio);
    MORVA_GETTER(renderer);
    MORVA_GETTER(camera);
    MORVA_GETTER(guiText);
    MORVA_GETTER(guiTexture);
    MORVA_GETTER(light);
    MORVA_PROPERTY(layer);
    MORVA_METHOD(SetActive);
    MORVA_GETTER(activeSelf);
    MORVA_GETTER(activeInHierarchy);
    MORVA_PROPERTY(tag);
    // The class has a setter but no getter for this name, so the accessor is bound by hand, with
    // SpecialName marking it as a property accessor.
    MORVA_METHOD(set_isStatic, kPublic | MethodAttr::SpecialName);
    MORVA_METHOD(FindGameObjectWithTag, kStatic);
    MORVA_METHOD(FindWithTag, kStatic);
    MORVA_METHOD(FindGameObjectsWithTag, kStatic);
    MORVA_METHOD(Find, kStatic);
    // Four forms are published. The overloads taking a float or a KeptScriptMessage are for native
    // senders and are left out, so managed code passes a float as an object.
    MORVA_OVERLOAD(SendMessage, (void(String*, System::Object*, SendMessageOptions)));
    MORVA_OVERLOAD(SendMessage, (void(String*, System::Object*)));
    MORVA_OVERLOAD(SendMessage, (void(String*)));
    MORVA_OVERLOAD(SendMessage, (void(String*, SendMessageOptions)));
    // Public in C++, where the header's inline and template members use them, but private in
    // metadata.
    MORVA_METHOD(GetComponentByName, kPrivate);
    MORVA_METHOD(Internal_AddComponentWithType, kPrivate);
    // Static, unlike its neighbours, since the object being constructed is passed as the first
    // argument.
    MORVA_METHOD(Internal_CreateGameObject, kPrivate | MethodAttr::Static);
    MORVA_METHOD(GetComponentsInternal, kPrivate);
    MORVA_METHOD(GetComponentsForListInternal, kPrivate);
    // Declares the generic forms by name. The number equals the parameter count of the matching
    // template: GetComponent<T>() takes none, GetComponentsInChildren<T>(bool) takes one. Keep the
    // two in step when a template's parameters change.
    b.GenericMethodDefinition("GetComponent", 0);
    b.GenericMethodDefinition("AddComponent", 0);
    b.GenericMethodDefinition("GetComponentInChildren", 0);
    b.GenericMethodDefinition("GetComponents", 0);
    b.GenericMethodDefinition("GetComponentsInChildren", 1);
    b.GenericMethodDefinition("GetComponentsInParent", 1);
}

// Publishes Transform's members. Among the axis vectors, right and forward can be assigned from
// managed code, while up is read-only.
MORVA_BIND(Transform) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kPublic = MethodAttr::Public;
    MORVA_PROPERTY(position);
    MORVA_PROPERTY(localPosition);
    MORVA_PROPERTY(eulerAngles);
    MORVA_PROPERTY(localEulerAngles);
    MORVA_PROPERTY(right);
    MORVA_GETTER(up);
    MORVA_PROPERTY(forward);
    MORVA_PROPERTY(rotation);
    MORVA_PROPERTY(localRotation);
    MORVA_PROPERTY(localScale);
    MORVA_PROPERTY(parent);
    MORVA_GETTER(worldToLocalMatrix);
    MORVA_GETTER(localToWorldMatrix);
    MORVA_GETTER(lossyScale);
    MORVA_GETTER(childCount);
    MORVA_PROPERTY(hasChanged);
    MORVA_OVERLOAD(SetParent, (void(Transform*)));
    MORVA_OVERLOAD(SetParent, (void(Transform*, bool)));
    MORVA_METHOD(Translate);
    // Six forms: three ways to give the rotation (a vector, three floats, or a vector with a
    // float), each with and without a Space.
    MORVA_OVERLOAD(Rotate, (void(Vector3)));
    MORVA_OVERLOAD(Rotate, (void(Vector3, Space)));
    MORVA_OVERLOAD(Rotate, (void(float, float, float)));
    MORVA_OVERLOAD(Rotate, (void(float, float, float, Space)));
    MORVA_OVERLOAD(Rotate, (void(Vector3, float)));
    MORVA_OVERLOAD(Rotate, (void(Vector3, float, Space)));
    MORVA_OVERLOAD(LookAt, (void(Transform*, Vector3)));
    MORVA_OVERLOAD(LookAt, (void(Vector3, Vector3)));
    MORVA_OVERLOAD(LookAt, (void(Vector3)));
    MORVA_METHOD(TransformDirection);
    MORVA_METHOD(InverseTransformDirection);
    MORVA_METHOD(InverseTransformVector);
    // Both forms return a Vector3, and only the parameter list tells them apart, so the full
    // signature is spelled out.
    MORVA_OVERLOAD(TransformPoint, (Vector3(Vector3)));
    MORVA_OVERLOAD(TransformPoint, (Vector3(float, float, float)));
    MORVA_METHOD(InverseTransformPoint);
    MORVA_METHOD(GetChild);
    MORVA_METHOD(SetAsFirstSibling);
    MORVA_METHOD(SetSiblingIndex);
    MORVA_METHOD(Find);
    MORVA_METHOD(FindChild);
    // GameObject's GetComponentInChildren walks the hierarchy through this same enumerator, so a
    // change in what it yields or in which order alters that search as well.
    MORVA_METHOD(GetEnumerator, kPublic | MethodAttr::Virtual);
    // Accessor names bound as private methods, separate from the public parent property above.
    MORVA_METHOD(get_parentInternal, kPrivate | MethodAttr::SpecialName);
    MORVA_METHOD(set_parentInternal, kPrivate | MethodAttr::SpecialName);
    MORVA_METHOD(RotateAroundInternal, kPrivate);
}

MORVA_BIND(TransformEnumerator) {
    using namespace managed;
    constexpr uint32_t kPublic = MethodAttr::Public;
    // Sealed without Public: managed code outside the engine assembly cannot name the type and
    // handles it through the IEnumerator interface.
    b.ClassFlags(TypeAttr::Sealed);
    b.Interface<System::Collections::IEnumerator>();
    MORVA_FIELD(outer, FieldAttr::Private);
    MORVA_FIELD(currentIndex, FieldAttr::Private);
    // The three methods that implement IEnumerator are virtual, because the runtime requires that
    // of any method implementing an interface member.
    MORVA_METHOD(MoveNext, kPublic | MethodAttr::Virtual);
    MORVA_METHOD(get_Current, kPublic | MethodAttr::Virtual);
    MORVA_METHOD(Reset, kPublic | MethodAttr::Virtual);
}

// Registers the scene object classes, then requests their array classes.
void RegisterSceneObjectApiClasses() {
    using namespace managed;
    using System::String;
    using System::Type;
    managed::Image* engine = GetEngineImage();
    // The enums SendMessageOptions and Space lead the list, ahead of the classes whose method
    // signatures use them.
    managed::ClassList<SendMessageOptions, Space, Component, GameObject, Transform, TransformEnumerator>::Register(
        engine);

    // Arrays the bindings create by class are then objects of these typed arrays.
    ClassOf<Array<Component*>>();
    // The returned classes are ignored; asking for them is what matters. FindGameObjectsWithTag
    // casts its result to this array type without a check and so relies on this line.
    ClassOf<Array<GameObject*>>();
    ClassOf<Array<Transform*>>();
}

}  // namespace MorvaEngine
