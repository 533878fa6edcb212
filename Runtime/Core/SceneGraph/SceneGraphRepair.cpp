// Bringing a loaded scene graph's links back into agreement: game objects and their component
// lists, components and their game objects, transforms and their children. Also decides which
// transform survives when a second transform kind is added to a game object.

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"

namespace Morva {

namespace {

const char kNoTransformText[] = "Transform component could not be found on game object. Adding one!";

int32_t EntryInstanceID(GameObject::ComponentPair& pair) { return pair.second.GetInstanceID(); }

// Takes the pointer before the erase, since the entry is gone afterwards, and unlists the
// component before destroying it, so the list does not hold a dying object. Entries after the
// index move down by one; callers must account for that.
void RemoveAndDestroy(GameObject& gameObject, int index) {
    Component* component = gameObject.GetComponentAtIndex(index);
    gameObject.GetComponentContainerInternal().erase(gameObject.GetComponentContainerInternal().begin() + index);
    DestroySingleObject(component);
}

void AddTransformAfterReport(GameObject& gameObject) {
    ReportLogMessage(kNoTransformText, __LINE__, kLogModeError, gameObject.GetInstanceID());
    Component* added = AddComponentByClassID(gameObject, kTransformClassID, nullptr, nullptr, nullptr);
    // A loaded game object's file owns what its repair added: unloading the file destroys it too,
    // so it never outlives the game object it points at.
    if (added != nullptr && gameObject.IsPersistent())
        if (IPersistentManager* manager = GetPersistentManagerInterface())
            manager->AdoptObjectIntoFileOf(gameObject.GetInstanceID(), added->GetInstanceID());
}

// The transform of a component entry, judged by the object's own class (the entry's recorded class
// comes from data and may lie).
Transform* SceneRepairTransformOf(Component* component) { return dynamic_object_cast<Transform>(component); }

// True when following the father links from the transform comes back to it. Floyd's walk: a cycle
// further up that does not include the transform ends the walk too (its members cut themselves).
bool SceneRepairIsOnFatherCycle(Transform& transform) {
    // Fast takes two steps for each one of slow, so on a cycle they must meet, and on a finite
    // chain fast runs off the end. With T -> A -> B -> A, they meet at B on the second round;
    // walking B, A finds no T, so the answer is false. A transform that is its own father meets
    // itself on the first round and gives true.
    Transform* slow = &transform;
    Transform* fast = &transform;
    while (fast != nullptr) {
        fast = fast->GetParent();
        if (fast == nullptr) return false;
        fast = fast->GetParent();
        slow = slow->GetParent();
        if (fast == nullptr || slow == nullptr) return false;
        if (fast == slow) {
            // The meeting point lies on the cycle but need not be the transform asked about, so
            // the cycle is walked round once to look for it.
            Transform* member = slow;
            do {
                if (member == &transform) return true;
                member = member->GetParent();
            } while (member != nullptr && member != slow);
            return false;
        }
    }
    return false;
}

}  // namespace

// Moves the source's place in the hierarchy to the target: its slot under the parent, its children
// and, when asked, its local values. The source ends up with neither parent nor children, which
// matters because EnsureUniqueTransform destroys it straight afterwards.
void MergeTransformInto(Transform& source, Transform& target, bool copyValues) {
    target.SetSupportsTransformChangedInternal(source.GetSupportsTransformChangedInternal());
    if (Transform* parent = source.GetParent()) {
        source.SetParentInternal(nullptr);
        Transform::TransformComList& siblings = parent->GetChildrenInternal();
        // Stays -1 when the parent does not list the source, which can happen with links from
        // loaded data.
        int index = -1;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].Get() == &source) index = int(i);
        // A target that already has a parent keeps it, and the source's slot is just removed.
        // Otherwise the target takes over that very slot, which preserves sibling order: [A,
        // source, B] becomes [A, target, B]. If the source was not listed, the target is appended.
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
        // A child the target already lists must not be added a second time.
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
        // Position goes first, with the target's own rotation and scale held. The second call
        // below reads the position back from the target instead of the source, so whatever the
        // anchored-position step made of it survives.
        target.SetLocalValuesInternal(target.GetLocalRotation(), source.GetLocalPosition(), target.GetLocalScale());
        target.AddPendingChanges(kPositionChanged);
        if (target.GetCachedClassID() == kRectTransformClassID)
            target.SetAnchoredPositionFromMerge(source.GetLocalPosition());
        target.SetLocalValuesInternal(source.GetLocalRotation(), target.GetLocalPosition(), source.GetLocalScale());
        target.AddPendingChanges(kRotationChanged | kScaleChanged);
        target.RecalculateTransformType();
    }
}

// Folds all transforms of the game object into one and puts it at index 0, adding one if there is
// none. keepNewest lets a later transform of another kind replace a kept rect transform; force
// allows merging on persistent objects too.
void EnsureUniqueTransform(GameObject& gameObject, bool keepNewest, bool force) {
    if (gameObject.GetComponentCount() == 0) {
        AddTransformAfterReport(gameObject);
        return;
    }
    int keptIndex = -1;
    Transform* kept = nullptr;
    bool mergedKinds = false;
    // The index advances only past entries that stay: a removal brings the next entry into slot i.
    for (int i = 0; i < gameObject.GetComponentCount();) {
        Transform* newer = SceneRepairTransformOf(gameObject.GetComponentAtIndex(i));
        if (newer == nullptr) {
            ++i;
            continue;
        }
        const int classID = newer->GetCachedClassID();
        if (kept == nullptr) {
            kept = newer;
            keptIndex = i;
            ++i;
            continue;
        }
        // Without force, a persistent object with a second transform is left exactly as loaded,
        // and the move to index 0 is skipped as well.
        if (!force && gameObject.IsPersistent()) return;
        // A further transform of the same class, or any that follows a merge of two kinds, gives
        // up its links but not its values.
        if (kept->GetCachedClassID() == classID || mergedKinds) {
            MergeTransformInto(*newer, *kept, false);
            RemoveAndDestroy(gameObject, i);
            continue;
        }
        mergedKinds = true;
        // Two kinds meet for the first time. A kept rect transform wins unless keepNewest is set;
        // in the other cases the newer one wins and takes the older one's values.
        if (kept->GetCachedClassID() == kRectTransformClassID && !keepNewest) {
            MergeTransformInto(*newer, *kept, true);
            RemoveAndDestroy(gameObject, i);
        } else {
            MergeTransformInto(*kept, *newer, true);
            RemoveAndDestroy(gameObject, keptIndex);
            kept = newer;
            // The kept entry lay before i, so erasing it moves the newer one down. With the old
            // one at 0 and the newer at i = 2, the newer is now at 1 and slot 2 holds the next
            // unseen entry.
            keptIndex = i - 1;
        }
    }
    if (kept == nullptr) {
        AddTransformAfterReport(gameObject);
        keptIndex = gameObject.GetComponentCount() - 1;
        // Adding can fail, so the last entry is checked to be a transform before it is moved to
        // the front.
        if (keptIndex < 0 || SceneRepairTransformOf(gameObject.GetComponentAtIndex(keptIndex)) == nullptr) return;
    }
    if (keptIndex > 0) gameObject.SwapComponentEntries(0, keptIndex);
}

// Works in passes: drop entries whose object is unavailable, load the rest, check each entry's
// class and owner, then settle the transform. The transform comes last because it relies on
// entries that resolve to live components.
void GameObject::CheckConsistency() {
    Super::CheckConsistency();
    for (int i = 0; i < GetComponentCount();) {
        int32_t instanceID = EntryInstanceID(m_Component[size_t(i)]);
        if (!IsObjectAvailable(instanceID)) {
            std::string text = std::string("Component ") + ClassNameForID(m_Component[size_t(i)].first) +
                               " could not be loaded when loading game object. Cleaning up!";
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError, GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }
    // Loading a component runs its repair, which may append to this list: by index, never by reference.
    for (size_t i = 0; i < m_Component.size(); ++i) ResolveComponentEntry(i);
    for (int i = 0; i < GetComponentCount();) {
        // Resolved again, because the loading pass may have appended entries or left some that
        // failed to load.
        Component* component = ResolveComponentEntry(size_t(i));
        if (component == nullptr) {
            std::string text = std::string("Failed to load component (") +
                               ClassNameForID(m_Component[size_t(i)].first) + ")! Removing it!";
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError, GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // The entry's class is what lookups and casts trust: it must be the object's own class.
        const int realClassID = component->GetCachedClassID();
        if (m_Component[size_t(i)].first != realClassID) {
            std::string text = std::string("Component entry recorded as ") +
                               ClassNameForID(m_Component[size_t(i)].first) + " holds a " + component->GetClassName() +
                               ". Fixing!";
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError, GetInstanceID());
            m_Component[size_t(i)].first = realClassID;
        }
        GameObject* owner = component->GetGameObjectPtr();
        // Three outcomes: a component that points here stays, one with no owner is adopted, and
        // one that points at another game object loses its entry here without being destroyed.
        if (owner == this) {
            ++i;
            continue;
        }
        if (owner == nullptr) {
            component->SetGameObjectInternal(this);
            std::string text =
                std::string("Component (") + component->GetClassName() + ") has a broken GameObject reference. Fixing!";
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError, GetInstanceID());
            ++i;
            continue;
        }
        std::string text = std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!";
        ReportLogMessage(text.c_str(), __LINE__, kLogModeError, GetInstanceID());
        component->SetHideFlags(kHideAndDontSave);
        m_Component.erase(m_Component.begin() + i);
    }
    // With both flags false, a persistent object with two transforms is left alone, but a missing
    // transform is still added.
    EnsureUniqueTransform(*this, false, false);
}

}  // namespace Morva

void Morva::Transform::CheckConsistency() {
    Super::CheckConsistency();
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    // Must come before the length is taken: a NaN length would fail the comparison below, and the
    // division would spread NaN through the rotation.
    for (float* value : values)
        if (!std::isfinite(*value)) *value = 0.0f;
    float length = Magnitude(m_LocalRotation);
    // A rotation too short to normalise becomes identity, including one whose parts were all just
    // zeroed. Otherwise it is scaled to unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    m_LocalRotation = length < 1e-5f ? Quaternionf::identity() : m_LocalRotation / length;

    // A father chain from data that leads back here would make every walk of the hierarchy
    // endless: this transform leaves its father (one error per cycle, from the member checked first).
    if (Morva::SceneRepairIsOnFatherCycle(*this)) {
        // Not null here, since a transform on a father cycle has a father.
        Morva::Transform* parent = GetParent();
        // Compared by ID: loading a sibling here could run repairs that edit this very list.
        Morva::Transform::TransformComList& siblings = parent->m_Children;
        for (size_t i = 0; i < siblings.size();) {
            if (siblings[i].GetInstanceID() == GetInstanceID()) {
                siblings.erase(siblings.begin() + i);
                continue;
            }
            ++i;
        }
        SetParentInternal(nullptr);
        ReportLogMessage("CheckConsistency: Transform hierarchy forms a cycle; cut the link to the parent", __LINE__,
                         kLogModeError, GetInstanceID());
    }

    // Makes the link mutual: a father that does not list this transform gets it appended. After a
    // cycle was cut there is no father, so this step is skipped.
    if (Morva::Transform* parent = GetParent()) {
        bool listed = false;
        for (size_t i = 0; i < parent->m_Children.size(); ++i)
            if (parent->m_Children[i].GetInstanceID() == GetInstanceID()) listed = true;
        if (!listed) {
            TaggedReference<Morva::Transform> reference;
            reference.SetObject(this);
            parent->m_Children.push_back(reference);
        }
    }
    for (size_t i = 0; i < m_Children.size();) {
        Morva::Transform* child = ResolveChildAt(i);
        // Loading the child may have edited this list: look again at what slot i holds now.
        if (i >= m_Children.size()) break;
        // The slot now holds a different child, so the same index is processed afresh.
        if (m_Children[i].IsResolved() && m_Children[i].Get() != child) continue;
        if (child == nullptr) {
            ReportLogMessage("CheckConsistency: Transform child can't be loaded", __LINE__, kLogModeError,
                             GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        // The child's own father link decides. It is unlisted here, and its own check adds it to
        // its real father's list if it is missing there.
        if (child->GetParent() != this) {
            m_Children.erase(m_Children.begin() + i);
            ReportLogMessage("CheckConsistency: Transform child has another parent", __LINE__, kLogModeError,
                             child->GetInstanceID());
            continue;
        }
        bool removed = false;
        // Starts after i, so the first link stays and later ones go: [A, B, A] becomes [A, B]. One
        // message covers all the extra links of a child.
        for (size_t j = i + 1; j < m_Children.size();) {
            if (m_Children[j].Get() == child) {
                m_Children.erase(m_Children.begin() + j);
                removed = true;
                continue;
            }
            ++j;
        }
        if (removed)
            ReportLogMessage(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from "
                "parent",
                __LINE__, kLogModeError, child->GetInstanceID());
        ++i;
    }
}
