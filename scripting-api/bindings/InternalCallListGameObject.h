#pragma once
// Internal calls of GameObject and Component (see InternalCallList.h for the form of an entry).

#include <cstdint>

namespace System {
class Object;
class String;
class Type;
}  // namespace System
namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
class Component;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;
struct Matrix4x4;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_GAMEOBJECT(X)                                                                             \
    /* GameObject: creation, components, layer, tag, activation, search and messages. */                               \
    X(GameObject_GetComponent, "MorvaEngine.GameObject::GetComponent(System.Type)", Bound,                             \
      MorvaEngine::Component*(MorvaEngine::GameObject*, System::Type*))                                                \
    X(GameObject_GetComponentByName, "MorvaEngine.GameObject::GetComponentByName(System.String)", Bound,               \
      MorvaEngine::Component*(MorvaEngine::GameObject*, System::String*))                                              \
    X(GameObject_set_isStatic, "MorvaEngine.GameObject::set_isStatic(System.Boolean)", Bound,                          \
      void(MorvaEngine::GameObject*, int32_t))                                                                         \
    X(GameObject_GetComponentsForListInternal,                                                                         \
      "MorvaEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"    \
      "System.Boolean,System.Object)",                                                                                 \
      Bound, void(MorvaEngine::GameObject*, System::Type*, System::Type*, int32_t, int32_t, int32_t, System::Object*)) \
    X(GameObject_GetComponentsInternal,                                                                                \
      "MorvaEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System." \
      "Boolean)",                                                                                                      \
      Bound, managed::ArrayBase*(MorvaEngine::GameObject*, System::Type*, int32_t, int32_t, int32_t, int32_t))         \
    X(GameObject_get_transform, "MorvaEngine.GameObject::get_transform()", Bound,                                      \
      MorvaEngine::Transform*(MorvaEngine::GameObject*))                                                               \
    X(GameObject_get_layer, "MorvaEngine.GameObject::get_layer()", Bound, int32_t(MorvaEngine::GameObject*))           \
    X(GameObject_set_layer, "MorvaEngine.GameObject::set_layer(System.Int32)", Bound,                                  \
      void(MorvaEngine::GameObject*, int32_t))                                                                         \
    X(GameObject_SetActive, "MorvaEngine.GameObject::SetActive(System.Boolean)", Bound,                                \
      void(MorvaEngine::GameObject*, int32_t))                                                                         \
    X(GameObject_get_activeSelf, "MorvaEngine.GameObject::get_activeSelf()", Bound, int32_t(MorvaEngine::GameObject*)) \
    X(GameObject_get_activeInHierarchy, "MorvaEngine.GameObject::get_activeInHierarchy()", Bound,                      \
      int32_t(MorvaEngine::GameObject*))                                                                               \
    X(GameObject_set_tag, "MorvaEngine.GameObject::set_tag(System.String)", Bound,                                     \
      void(MorvaEngine::GameObject*, System::String*))                                                                 \
    X(GameObject_FindGameObjectWithTag, "MorvaEngine.GameObject::FindGameObjectWithTag(System.String)", Bound,         \
      MorvaEngine::GameObject*(System::String*))                                                                       \
    X(GameObject_FindGameObjectsWithTag, "MorvaEngine.GameObject::FindGameObjectsWithTag(System.String)", Bound,       \
      managed::ArrayBase*(System::String*))                                                                            \
    X(GameObject_SendMessage,                                                                                          \
      "MorvaEngine.GameObject::SendMessage(System.String,System.Object,MorvaEngine.SendMessageOptions)", Bound,        \
      void(MorvaEngine::GameObject*, System::String*, System::Object*, int32_t))                                       \
    X(GameObject_Internal_AddComponentWithType, "MorvaEngine.GameObject::Internal_AddComponentWithType(System.Type)",  \
      Bound, MorvaEngine::Component*(MorvaEngine::GameObject*, System::Type*))                                         \
    X(GameObject_Internal_CreateGameObject,                                                                            \
      "MorvaEngine.GameObject::Internal_CreateGameObject(MorvaEngine.GameObject,System.String)", Bound,                \
      void(MorvaEngine::GameObject*, System::String*))                                                                 \
    X(GameObject_Find, "MorvaEngine.GameObject::Find(System.String)", Bound,                                           \
      MorvaEngine::GameObject*(System::String*))                                                                       \
    /* Component: the game object's lookups and messages. */                                                           \
    X(Component_InternalGetTransform, "MorvaEngine.Component::InternalGetTransform()", Bound,                          \
      MorvaEngine::Transform*(MorvaEngine::Component*))                                                                \
    X(Component_InternalGetGameObject, "MorvaEngine.Component::InternalGetGameObject()", Bound,                        \
      MorvaEngine::GameObject*(MorvaEngine::Component*))                                                               \
    X(Component_GetComponent, "MorvaEngine.Component::GetComponent(System.Type)", Bound,                               \
      MorvaEngine::Component*(MorvaEngine::Component*, System::Type*))                                                 \
    X(Component_GetComponentsWithCorrectReturnType,                                                                    \
      "MorvaEngine.Component::GetComponentsWithCorrectReturnType(System.Type)", Bound,                                 \
      managed::ArrayBase*(MorvaEngine::Component*, System::Type*))                                                     \
    X(Component_GetComponentsForListInternal,                                                                          \
      "MorvaEngine.Component::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"     \
      "System.Object)",                                                                                                \
      Bound, void(MorvaEngine::Component*, System::Type*, System::Type*, int32_t, int32_t, System::Object*))           \
    X(Component_get_tag, "MorvaEngine.Component::get_tag()", Bound, System::String*(MorvaEngine::Component*))          \
    X(Component_set_tag, "MorvaEngine.Component::set_tag(System.String)", Bound,                                       \
      void(MorvaEngine::Component*, System::String*))                                                                  \
    X(Component_SendMessage,                                                                                           \
      "MorvaEngine.Component::SendMessage(System.String,System.Object,MorvaEngine.SendMessageOptions)", Bound,         \
      void(MorvaEngine::Component*, System::String*, System::Object*, int32_t))                                        \
    X(Component_BroadcastMessage,                                                                                      \
      "MorvaEngine.Component::BroadcastMessage(System.String,System.Object,MorvaEngine.SendMessageOptions)", Bound,    \
      void(MorvaEngine::Component*, System::String*, System::Object*, int32_t))
