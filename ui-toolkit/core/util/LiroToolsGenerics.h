/*
 * Creates children that carry a component, and finds or messages components by type. AddWidget
 * settles a depth, goes through AddChild<T> and then sizes the result, while ExecuteAll walks a
 * subtree and hands its objects to Execute. The typed versions lean on the untemplated LiroTools
 * members for the object itself, its name and the method call.
 */
#pragma once
// LiroTools' generic members: component types are C++ templates over the engine's typed lookups.

#include "platform/managed/Array.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/util/LiroTools.h"

template <class T>
T* LiroTools::AddChild(GameObject* parent) {
    return AddChild<T>(parent, false);
}

template <class T>
T* LiroTools::AddChild(GameObject* parent, bool undo) {
    GameObject* go = AddChild(parent, undo);
    go->set_name(GetTypeName(managed::ClassOf<T>()));
    return go->AddComponent<T>();
}

template <class T>
T* LiroTools::AddWidget(GameObject* go) {
    // The depth is worked out before the child exists, so the new widget cannot count towards its
    // own depth.
    return AddWidget<T>(go, CalculateNextDepth(go));
}

template <class T>
T* LiroTools::AddWidget(GameObject* go, int32_t depth) {
    T* w = AddChild<T>(go, false);
    w->set_width(100);
    w->set_height(100);
    w->set_depth(depth);
    return w;
}

template <class T>
T* LiroTools::AddMissingComponent(GameObject* go) {
    T* comp = go->GetComponent<T>();
    // Tests for life, not just for null, so a component that was destroyed is replaced too.
    if (!managed::IsAlive(comp)) comp = go->AddComponent<T>();
    return comp;
}

template <class T>
T* LiroTools::FindInParents(GameObject* go) {
    if (!managed::IsAlive(go)) return nullptr;
    T* comp = go->GetComponent<T>();
    if (comp != nullptr) return comp;
    // Climbs the parent links by hand because inactive ancestors count here, unlike in the
    // Transform overload.
    for (Transform* t = go->get_transform()->get_parent(); managed::IsAlive(t); t = t->get_parent()) {
        comp = t->get_gameObject()->GetComponent<T>();
        if (comp != nullptr) return comp;
    }
    return nullptr;
}

template <class T>
T* LiroTools::FindInParents(Transform* trans) {
    if (!managed::IsAlive(trans)) return nullptr;
    return trans->template GetComponentInParent<T>();
}

template <class T>
managed::Array<T*>* LiroTools::FindActive() {
    return MorvaEngine::Object::FindObjectsOfType<T>();
}

template <class T>
System::String* LiroTools::GetTypeName() {
    return GetTypeName(managed::ClassOf<T>());
}

template <class T>
void LiroTools::Execute(GameObject* go, System::String* funcName) {
    if (!managed::IsAlive(go)) return;
    managed::Array<T*>* comps = go->GetComponents<T>();
    if (comps == nullptr) return;
    for (T* comp : *comps) ExecuteMethod(comp, funcName);
}

template <class T>
void LiroTools::ExecuteAll(GameObject* root, System::String* funcName) {
    Execute<T>(root, funcName);
    Transform* t = root->get_transform();
    // The children are counted after the root's own methods have run, so children those methods
    // add are visited too.
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) ExecuteAll<T>(t->GetChild(i)->get_gameObject(), funcName);
}
