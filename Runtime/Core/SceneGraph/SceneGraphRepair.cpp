// Bringing a loaded scene graph's links back into agreement: game objects and their component
// lists, components and their game objects, transforms and their children. Also decides which
// transform survives when a second transform kind is added to a game object.

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"

namespace Morva {

namespace {

constexpr int kTransformClassID = 4;
constexpr int kRectTransformClassID = 224;
const char kNoTransformText[] = "Transform component could not be found on game object. Adding one!";

int32_t EntryInstanceID(GameObject::ComponentPair& pair) { return pair.second.GetInstanceID(); }

void RemoveAndDestroy(GameObject& gameObject, int index) {
    Component* component = gameObject.GetComponentAtIndex(index);
    gameObject.GetComponentContainerInternal().erase(gameObject.GetComponentContainerInternal().begin() + index);
    DestroySingleObject(component);
}

void AddTransformAfterReport(GameObject& gameObject) {
    CoreLogMessage(kNoTransformText, kCoreLogError, gameObject.GetInstanceID());
    AddComponentByClassID(gameObject, kTransformClassID, nullptr, nullptr, nullptr);
}

}  // namespace

void MergeTransformInto(Transform& source, Transform& target, bool copyValues) {
    target.SetSupportsTransformChangedInternal(source.GetSupportsTransformChangedInternal());
    if (Transform* parent = source.GetParent()) {
        source.SetParentInternal(nullptr);
        Transform::TransformComList& siblings = parent->GetChildrenInternal();
        int index = -1;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].Get() == &source) index = int(i);
        if (target.GetParent() != nullptr) {
            if (index >= 0) siblings.erase(siblings.begin() + index);
        } else if (index >= 0) {
            siblings[size_t(index)].SetObject(&target);
            target.SetParentInternal(parent);
        } else {
            TaggedReference<Transform> reference;
            reference.SetObject(&target);
            siblings.push_back(reference);
            target.SetParentInternal(parent);
        }
    }
    Transform::TransformComList& sourceChildren = source.GetChildrenInternal();
    Transform::TransformComList& targetChildren = target.GetChildrenInternal();
    for (size_t i = 0; i < sourceChildren.size(); ++i) {
        Transform* child = sourceChildren[i].Get();
        if (child == nullptr) continue;
        bool already = false;
        for (size_t j = 0; j < targetChildren.size(); ++j)
            if (targetChildren[j].Get() == child) already = true;
        if (already) continue;
        child->SetParentInternal(&target);
        TaggedReference<Transform> reference;
        reference.SetObject(child);
        targetChildren.push_back(reference);
    }
    sourceChildren.clear();
    if (copyValues) {
        target.SetLocalValuesInternal(target.GetLocalRotation(), source.GetLocalPosition(), target.GetLocalScale());
        target.AddPendingChanges(kPositionChanged);
        if (target.GetCachedClassID() == kRectTransformClassID)
            target.SetAnchoredPositionFromMerge(source.GetLocalPosition());
        target.SetLocalValuesInternal(source.GetLocalRotation(), target.GetLocalPosition(), source.GetLocalScale());
        target.AddPendingChanges(kRotationChanged | kScaleChanged);
        target.RecalculateTransformType();
    }
}

void EnsureUniqueTransform(GameObject& gameObject, bool keepNewest, bool force) {
    if (gameObject.GetComponentCount() == 0) {
        AddTransformAfterReport(gameObject);
        return;
    }
    int keptIndex = -1;
    Transform* kept = nullptr;
    bool mergedKinds = false;
    for (int i = 0; i < gameObject.GetComponentCount();) {
        int classID = gameObject.GetComponentClassIDAtIndex(i);
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr || !IsTransformClassID(classID)) {
            ++i;
            continue;
        }
        Transform* newer = static_cast<Transform*>(component);
        if (kept == nullptr) {
            kept = newer;
            keptIndex = i;
            ++i;
            continue;
        }
        if (!force && gameObject.IsPersistent()) return;
        if (kept->GetCachedClassID() == classID || mergedKinds) {
            MergeTransformInto(*newer, *kept, false);
            RemoveAndDestroy(gameObject, i);
            continue;
        }
        mergedKinds = true;
        if (kept->GetCachedClassID() == kRectTransformClassID && !keepNewest) {
            MergeTransformInto(*newer, *kept, true);
            RemoveAndDestroy(gameObject, i);
        } else {
            MergeTransformInto(*kept, *newer, true);
            RemoveAndDestroy(gameObject, keptIndex);
            kept = newer;
            keptIndex = i - 1;
        }
    }
    if (kept == nullptr) {
        AddTransformAfterReport(gameObject);
        keptIndex = gameObject.GetComponentCount() - 1;
        if (keptIndex < 0 || !IsTransformClassID(gameObject.GetComponentClassIDAtIndex(keptIndex))) return;
    }
    if (keptIndex > 0) gameObject.SwapComponentEntries(0, keptIndex);
}

void GameObject::CheckConsistency() {
    Super::CheckConsistency();
    for (int i = 0; i < GetComponentCount();) {
        int32_t instanceID = EntryInstanceID(m_Component[size_t(i)]);
        if (!IsObjectAvailable(instanceID)) {
            std::string text = std::string("Component ") + ClassNameForID(m_Component[size_t(i)].first) +
                               " could not be loaded when loading game object. Cleaning up!";
            CoreLogMessage(text.c_str(), kCoreLogError, GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }
    for (ComponentPair& pair : m_Component) pair.second.Get();
    for (int i = 0; i < GetComponentCount();) {
        Component* component = m_Component[size_t(i)].second.Get();
        if (component == nullptr) {
            std::string text = std::string("Failed to load component (") +
                               ClassNameForID(m_Component[size_t(i)].first) + ")! Removing it!";
            CoreLogMessage(text.c_str(), kCoreLogError, GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this) {
            ++i;
            continue;
        }
        if (owner == nullptr) {
            component->SetGameObjectInternal(this);
            std::string text =
                std::string("Component (") + component->GetClassName() + ") has a broken GameObject reference. Fixing!";
            CoreLogMessage(text.c_str(), kCoreLogError, GetInstanceID());
            ++i;
            continue;
        }
        std::string text = std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!";
        CoreLogMessage(text.c_str(), kCoreLogError, GetInstanceID());
        component->SetHideFlags(kHideAndDontSave);
        m_Component.erase(m_Component.begin() + i);
    }
    EnsureUniqueTransform(*this, false, false);
}

}  // namespace Morva

void Transform::CheckConsistency() {
    Super::CheckConsistency();
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        if (!std::isfinite(*value)) *value = 0.0f;
    float length = Magnitude(m_LocalRotation);
    m_LocalRotation = length < 1e-5f ? Quaternionf::identity() : m_LocalRotation / length;

    if (Transform* parent = GetParent()) {
        bool listed = false;
        for (size_t i = 0; i < parent->m_Children.size(); ++i)
            if (parent->m_Children[i].Get() == this) listed = true;
        if (!listed) {
            TaggedReference<Transform> reference;
            reference.SetObject(this);
            parent->m_Children.push_back(reference);
        }
    }
    for (size_t i = 0; i < m_Children.size();) {
        Transform* child = m_Children[i].Get();
        if (child == nullptr) {
            CoreLogMessage("CheckConsistency: Transform child can't be loaded", kCoreLogError, GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this) {
            m_Children.erase(m_Children.begin() + i);
            CoreLogMessage("CheckConsistency: Transform child has another parent", kCoreLogError,
                           child->GetInstanceID());
            continue;
        }
        bool removed = false;
        for (size_t j = i + 1; j < m_Children.size();) {
            if (m_Children[j].Get() == child) {
                m_Children.erase(m_Children.begin() + j);
                removed = true;
                continue;
            }
            ++j;
        }
        if (removed)
            CoreLogMessage(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from "
                "parent",
                kCoreLogError, child->GetInstanceID());
        ++i;
    }
}
