#pragma once
// MorvaEngine.GameObject: the managed handle of a game object. It creates game objects, adds and
// finds their components, searches by name path and tag, and carries layer, tag, activation and
// script messages.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/Component.h"

struct KeptScriptMessage;

namespace MorvaEngine {

class AudioSource;
class Renderer;
class Transform;
class Rigidbody;
class Camera;
class Collider;
class GUIText;
class GUITexture;
class Light;

class GameObject : public Object {
    MORVA_CLASS("MorvaEngine", GameObject, Object)
  public:
    // Each constructor creates the native game object (with a Transform) and binds it to this
    // object; a null name gives "New Game Object".
    GameObject() : GameObject(managed::NoConstructorTag{}) { Ctor(); }
    explicit GameObject(System::String* name) : GameObject(managed::NoConstructorTag{}) { Ctor(name); }
    GameObject(System::String* name, managed::Array<System::Type*>* components)
        : GameObject(managed::NoConstructorTag{}) {
        Ctor(name, components);
    }
    // A wrapper the engine binds itself.
    explicit GameObject(managed::NoConstructorTag) {}
    void Ctor() { Ctor(nullptr); }
    void Ctor(System::String* name);
    // NullReferenceException for a null array, after the game object was created.
    void Ctor(System::String* name, managed::Array<System::Type*>* components);

    // Null, after a logged reason, when the engine refuses the component.
    Component* AddComponent(System::Type* componentType) { return Internal_AddComponentWithType(componentType); }
    Component* GetComponent(System::Type* type);
    Component* GetComponent(System::String* type) { return GetComponentByName(type); }
    // Depth first; inactive game objects are skipped but their children are searched.
    Component* GetComponentInChildren(System::Type* type);
    // This game object, then each parent; inactive ones are skipped.
    Component* GetComponentInParent(System::Type* type);
    managed::Array<Component*>* GetComponentsInChildren(System::Type* type, bool includeInactive);

    GameObject* get_gameObject() { return this; }
    Transform* get_transform();
    // The first Rigidbody / Collider (or derived); null without one. Defined with the physics classes.
    Rigidbody* get_rigidbody();
    Collider* get_collider();
    // The first AudioSource; null without one. Defined with the audio classes.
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
    int32_t get_layer();
    // Outside 0-31 logs and leaves the layer as it is.
    void set_layer(int32_t value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    // MorvaException for a tag name the tag manager does not know.
    void set_tag(System::String* value);
    // The tag's name, read through the transform.
    System::String* get_tag();
    // Accepted; it changes nothing.
    void set_isStatic(bool value);

    static GameObject* FindGameObjectWithTag(System::String* tag);
    static GameObject* FindWithTag(System::String* tag) { return FindGameObjectWithTag(tag); }
    static managed::Array<GameObject*>* FindGameObjectsWithTag(System::String* tag);
    // Active game objects by name path ("/Root/Child"); null when none.
    static GameObject* Find(System::String* name);

    void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
    // The same with a float as the value, for native callers that send one every frame: as if the float were
    // boxed, but a receiver taking a float is handed it without a box.
    void SendMessage(System::String* methodName, float value, SendMessageOptions options);
    // Both forms for a native sender that sends the name to this object over and over (a tween's update): it keeps
    // `kept` between sends, which finds the same receivers without a walk while no component list changes.
    void SendMessage(System::String* methodName, System::Object* value, KeptScriptMessage& kept);
    void SendMessage(System::String* methodName, float value, KeptScriptMessage& kept);
    void SendMessage(System::String* methodName, System::Object* value) {
        SendMessage(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void SendMessage(System::String* methodName) {
        SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void SendMessage(System::String* methodName, SendMessageOptions options) {
        SendMessage(methodName, nullptr, options);
    }

    // Generic forms: one body per form; T is a managed reference class.
    // Read straight from the component array when the answer needs no loading or wrapping; otherwise
    // (and for a null or destroyed object, which raises there) through the internal call.
    template <class T>
    T* GetComponent() {
        System::Object* found = FindComponentOfGameObjectWrapper(this, managed::RegisteredClassOf<T>());
        if (ComponentQueryNeedsCall(found)) [[unlikely]]
            found = GetComponent(managed::TypeOf<T>());
        return managed::As<T*>(found);
    }
    template <class T>
    T* AddComponent() {
        return managed::As<T*>(AddComponent(managed::TypeOf<T>()));
    }
    template <class T>
    T* GetComponentInChildren() {
        return managed::As<T*>(GetComponentInChildren(managed::TypeOf<T>()));
    }
    template <class T>
    managed::Array<T*>* GetComponents() {
        return TypedComponents<T>(false, true, false);
    }
    template <class T>
    managed::Array<T*>* GetComponentsInChildren(bool includeInactive = false) {
        return TypedComponents<T>(true, includeInactive, false);
    }
    template <class T>
    managed::Array<T*>* GetComponentsInParent(bool includeInactive = false) {
        return TypedComponents<T>(true, includeInactive, true);
    }
    template <class T>
    void GetComponents(System::Collections::Generic::List<T*>* results) {
        GetComponentsForListInternal(managed::TypeOf<T>(), managed::TypeOf<T>(), false, true, false, results);
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results) {
        GetComponentsForListInternal(managed::TypeOf<T>(), managed::TypeOf<T>(), true, includeInactive, false, results);
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results) {
        GetComponentsForListInternal(managed::TypeOf<T>(), managed::TypeOf<T>(), true, includeInactive, true, results);
    }

    // Behind the members above.
    Component* GetComponentByName(System::String* type);
    Component* Internal_AddComponentWithType(System::Type* componentType);
    static void Internal_CreateGameObject(GameObject* mono, System::String* name);
    managed::ArrayBase* GetComponentsInternal(System::Type* type, bool isGenericTypeArray, bool recursive,
                                              bool includeInactive, bool reverse);
    void GetComponentsForListInternal(System::Type* searchType, System::Type* listElementType, bool recursive,
                                      bool includeInactive, bool reverse, System::Object* resultList);

  private:
    template <class T>
    managed::Array<T*>* TypedComponents(bool recursive, bool includeInactive, bool reverse) {
        managed::ClassOf<managed::Array<T*>>();  // the array made by class is then an Array<T*>
        return static_cast<managed::Array<T*>*>(
            GetComponentsInternal(managed::TypeOf<T>(), true, recursive, includeInactive, reverse));
    }
};

// Component, GameObject and Transform.
void RegisterSceneObjectApiClasses();

template <class T>
managed::Array<T*>* Component::GetComponentsInChildren(bool includeInactive) {
    return GameObjectOrThrow()->template GetComponentsInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results) {
    GameObjectOrThrow()->template GetComponentsInChildren<T>(includeInactive, results);
}
template <class T>
managed::Array<T*>* Component::GetComponentsInParent(bool includeInactive) {
    return GameObjectOrThrow()->template GetComponentsInParent<T>(includeInactive);
}

}  // namespace MorvaEngine
