#pragma once
// MorvaEngine.Component: the managed handle of a component attached to a game object. Lookups by
// type, tag and script messages act on the component's game object.

#include <cstdint>

#include "Runtime/Mono/ComponentQueryShortcut.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace MorvaEngine {

class Animation;
class AudioSource;
class Camera;
class Collider;
class Collider2D;
class GameObject;
class GUIText;
class GUITexture;
class Light;
class Renderer;
class Rigidbody;
class Rigidbody2D;
class Transform;

// Accepted by SendMessage and BroadcastMessage; a message without a receiver is dropped either way.
enum class SendMessageOptions : int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };
MORVA_ENUM("MorvaEngine", SendMessageOptions, RequireReceiver, DontRequireReceiver)

class Component : public Object {
    MORVA_CLASS("MorvaEngine", Component, Object)
  public:
    // NullReferenceException-free: null when the component has no game object.
    GameObject* get_gameObject();
    // MorvaException when the component has no game object.
    Transform* get_transform();
    // The first Rigidbody / Collider (or derived) of the game object; null without one. Defined with
    // the physics classes.
    Rigidbody* get_rigidbody();
    Collider* get_collider();
    // The same for the 2D physics, the legacy animation and the audio source; each defined with its
    // classes.
    Rigidbody2D* get_rigidbody2D();
    Collider2D* get_collider2D();
    Animation* get_animation();
    AudioSource* get_audio();
    // The first Renderer (or derived); null without one. Defined with the renderer classes.
    Renderer* get_renderer();
    // The first Camera; null without one. Defined with the camera class.
    Camera* get_camera();
    // The first GUIText / GUITexture; null without one. Defined with the GUI element classes.
    GUIText* get_guiText();
    GUITexture* get_guiTexture();
    // The first Light (exact class); null without one. Defined with the light class.
    Light* get_light();

    // ArgumentException "Type cannot be null." for a null type.
    Component* GetComponent(System::Type* type);
    Component* GetComponent(System::String* type);
    Component* GetComponentInChildren(System::Type* type);
    Component* GetComponentInParent(System::Type* type);
    // An array whose element class is the type's class; read it with ElementAt.
    managed::ArrayBase* GetComponents(System::Type* type);
    void GetComponents(System::Type* type, System::Collections::Generic::List<Component*>* results);

    System::String* get_tag();
    void set_tag(System::String* value);

    void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
    void SendMessage(System::String* methodName, System::Object* value) {
        SendMessage(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void SendMessage(System::String* methodName) {
        SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options);
    void BroadcastMessage(System::String* methodName, SendMessageOptions options) {
        BroadcastMessage(methodName, nullptr, options);
    }

    // Generic forms: one body per form; T is a managed reference class.
    // Read straight from the component array when the answer needs no loading or wrapping; otherwise
    // (and for a null or destroyed object, which raises there) through the internal call.
    template <class T>
    T* GetComponent() {
        System::Object* found = FindComponentOfComponentWrapper(this, managed::RegisteredClassOf<T>());
        if (ComponentQueryNeedsCall(found)) [[unlikely]]
            found = GetComponent(managed::TypeOf<T>());
        return managed::As<T*>(found);
    }
    template <class T>
    T* GetComponentInChildren() {
        return managed::Cast<T*>(GetComponentInChildren(managed::TypeOf<T>()));
    }
    template <class T>
    T* GetComponentInParent() {
        return managed::Cast<T*>(GetComponentInParent(managed::TypeOf<T>()));
    }
    template <class T>
    managed::Array<T*>* GetComponents() {
        managed::ClassOf<managed::Array<T*>>();  // the array made by class is then an Array<T*>
        return static_cast<managed::Array<T*>*>(GetComponentsWithCorrectReturnType(managed::TypeOf<T>()));
    }
    template <class T>
    void GetComponents(System::Collections::Generic::List<T*>* results) {
        GetComponentsForListInternal(managed::TypeOf<T>(), managed::TypeOf<T>(), false, true, results);
    }
    // Defined in GameObject.h: they forward to the game object's forms.
    template <class T>
    managed::Array<T*>* GetComponentsInChildren(bool includeInactive = false);
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results);
    template <class T>
    void GetComponentsInChildren(System::Collections::Generic::List<T*>* results) {
        GetComponentsInChildren<T>(false, results);
    }
    template <class T>
    managed::Array<T*>* GetComponentsInParent(bool includeInactive = false);

    // Behind the members above.
    Transform* InternalGetTransform();
    GameObject* InternalGetGameObject();
    managed::ArrayBase* GetComponentsWithCorrectReturnType(System::Type* type);
    void GetComponentsForListInternal(System::Type* searchType, System::Type* listElementType, bool recursive,
                                      bool includeInactive, System::Object* resultList);

  protected:
    // The game object, or NullReferenceException (the forwarding members of a detached component).
    GameObject* GameObjectOrThrow();
};

}  // namespace MorvaEngine

#include "scripting-api/object/GameObject.h"  // the forwarding generic forms
