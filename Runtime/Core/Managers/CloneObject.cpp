/*
 * Copies an object or a whole game-object hierarchy in phases that share one TempRemapTable. Bare
 * clones are first created, linked and entered in the table; then each original's data is copied
 * into its clone and the references are remapped; last, all clones are awakened together. The
 * order matters, because a reference can be remapped only if the clone it leads to is already in
 * the table. Name and placement are set between copying and awakening.
 */
#include "Runtime/Core/Managers/CloneObject.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"

using Morva::Component;
using Morva::GameObject;

namespace {

constexpr int kInstantiateAwakeMode = Morva::kInstantiateOrCreateFromCodeAwakeFromLoad;

PrepareScriptCloneFunction s_PrepareScriptClone = nullptr;
CopyScriptCloneFunction s_CopyScriptClone = nullptr;

bool ByOriginal(const TempRemapTable::Pair& pair, int32_t original) { return pair.first < original; }

Morva::Object* CloneOf(const TempRemapTable& table, const Morva::Object& original) {
    int32_t clone = table.Find(original.GetInstanceID());
    return clone != 0 ? FindObjectFromInstanceIDUnlocked(clone) : nullptr;
}

void NameClone(Morva::Object& clone) {
    std::string name = clone.GetName();
    name += "(Clone)";
    clone.SetName(name.c_str());
}

}  // namespace

void SetPrepareScriptCloneFunction(PrepareScriptCloneFunction function) { s_PrepareScriptClone = function; }
CopyScriptCloneFunction SetCopyScriptCloneFunction(CopyScriptCloneFunction function) {
    CopyScriptCloneFunction previous = s_CopyScriptClone;
    s_CopyScriptClone = function;
    return previous;
}

TempRemapTable::TempRemapTable() : m_ReleasedAtStart(GetReleasedInstanceIDCount()) {
    m_Pairs.reserve(64);
    m_Clones.reserve(64);
    m_Originals.reserve(64);
}

void TempRemapTable::Insert(int32_t original, int32_t clone) {
    // These IDs come without objects, so both object lists are given up for good: they are only
    // usable while entry i belongs to pair i.
    m_KnowsClones = false;
    m_Clones.clear();
    m_KnowsOriginals = false;
    m_Originals.clear();
    Append(original, clone);
}

void TempRemapTable::Append(int32_t original, int32_t clone) {
    if (!m_Pairs.empty()) {
        // Originals -10, -12, -14 set m_Unsorted and leave m_Descending true, so reversing will
        // sort them. With -10, -12, -11 the last pair clears m_Descending and forces a full sort.
        // An equal ID also sets m_Unsorted and clears m_Descending, so duplicates always reach the
        // step that drops them.
        if (!(m_Pairs.back().first < original)) m_Unsorted = true;
        if (!(original < m_Pairs.back().first)) m_Descending = false;
    }
    m_Pairs.push_back(Pair(original, clone));
}

void TempRemapTable::Insert(int32_t original, Morva::Object& clone) {
    m_KnowsOriginals = false;
    m_Originals.clear();
    Append(original, clone.GetInstanceID());
    if (m_KnowsClones) m_Clones.push_back(&clone);
}

void TempRemapTable::Insert(Morva::Object& original, Morva::Object& clone) {
    Append(original.GetInstanceID(), clone.GetInstanceID());
    if (m_KnowsClones) m_Clones.push_back(&clone);
    if (m_KnowsOriginals) m_Originals.push_back(&original);
}

Morva::Object* TempRemapTable::KnownClone(size_t index) const {
    // Pairs() has to run before the flag is read, because a pending sort may reverse m_Clones or
    // discard it.
    const std::vector<Pair>& pairs = Pairs();
    // Objects leave the instance-ID map only when released: with none released, each clone is still there.
    if (!m_KnowsClones || index >= pairs.size() || GetReleasedInstanceIDCount() != m_ReleasedAtStart) return nullptr;
    return m_Clones[index];
}

Morva::Object* TempRemapTable::KnownOriginal(size_t index) const {
    const std::vector<Pair>& pairs = Pairs();
    if (!m_KnowsOriginals || index >= pairs.size() || GetReleasedInstanceIDCount() != m_ReleasedAtStart) return nullptr;
    return m_Originals[index];
}

void TempRemapTable::Sort() const {
    // A strictly descending table holds no duplicates, so reversing is enough, and reversing all
    // three lists keeps their indices matched. The full sort moves only the pairs, so the object
    // lists are dropped and callers go back to looking objects up by ID.
    if (m_Descending) {
        std::reverse(m_Pairs.begin(), m_Pairs.end());
        std::reverse(m_Clones.begin(), m_Clones.end());
        std::reverse(m_Originals.begin(), m_Originals.end());
    } else {
        m_KnowsClones = false;
        m_Clones.clear();
        m_KnowsOriginals = false;
        m_Originals.clear();
        // Stable, so of pairs with one original the first inserted is the one kept.
        std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.first < b.first; });
        m_Pairs.erase(std::unique(m_Pairs.begin(), m_Pairs.end(),
                                  [](const Pair& a, const Pair& b) { return a.first == b.first; }),
                      m_Pairs.end());
    }
    m_Unsorted = false;
    // Two or more sorted pairs are ascending, so a smaller ID appended later must take the full
    // sort. With one pair or none, reversing can still work.
    m_Descending = m_Pairs.size() <= 1;
}

size_t TempRemapTable::FindIndex(int32_t original) const {
    const std::vector<Pair>& pairs = Pairs();
    auto it = std::lower_bound(pairs.begin(), pairs.end(), original, ByOriginal);
    return it != pairs.end() && it->first == original ? size_t(it - pairs.begin()) : kNotFound;
}

int32_t TempRemapTable::Find(int32_t original) const {
    const size_t index = FindIndex(original);
    return index != kNotFound ? Pairs()[index].second : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) {
    (void)metaFlags;
    // The index is kept so that GeneratedObject, asked straight afterwards, can return the clone
    // without a second search.
    m_LastIndex = m_Table.FindIndex(instanceID);
    return m_LastIndex != TempRemapTable::kNotFound ? m_Table.Pairs()[m_LastIndex].second : instanceID;
}

Morva::Object* RemapFunctorTempRemapTable::GeneratedObject(int32_t newInstanceID) {
    // Answers only for the ID generated last. Null means that the object is not known here, not
    // that it doesn't exist.
    if (m_LastIndex == TempRemapTable::kNotFound || m_Table.Pairs()[m_LastIndex].second != newInstanceID)
        return nullptr;
    return m_Table.KnownClone(m_LastIndex);
}

Morva::Object* ProduceClone(Morva::Object& original) {
    Morva::Object* clone =
        CreateObjectOfClass(original.GetCachedClassID(), 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (clone == nullptr) return nullptr;
    // The hook runs before any data is copied, and only for classes derived from
    // kMonoBehaviourClassID.
    if (s_PrepareScriptClone != nullptr && ::IsDerivedFrom(clone->GetCachedClassID(), kMonoBehaviourClassID))
        s_PrepareScriptClone(*clone, original);
    return clone;
}

// Works depth first: the game object, its components, then each child by recursion. Owner, parent
// and child links are set by hand here, because the later data copy leaves them alone.
Morva::Transform* CloneGameObjectHierarchy(GameObject& gameObject, Morva::Transform* transform, TempRemapTable& table) {
    GameObject* cloneObject = static_cast<GameObject*>(ProduceClone(gameObject));
    if (cloneObject == nullptr) return nullptr;
    cloneObject->ShareNameOf(gameObject);
    table.Insert(gameObject, *cloneObject);

    GameObject::Container& components = cloneObject->GetComponentContainerInternal();
    const int count = gameObject.GetComponentCount();
    components.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Component* component = gameObject.GetComponentAtIndex(i);
        GameObject::ComponentPair pair;
        pair.first = gameObject.GetComponentClassIDAtIndex(i);
        Component* cloneComponent = component != nullptr ? static_cast<Component*>(ProduceClone(*component)) : nullptr;
        // A component that is missing or cannot be cloned still gets an entry with its class ID
        // and a null object, so the indices match the original's. It gets no pair in the table, so
        // references to it are left unchanged.
        pair.second.SetObject(cloneComponent);
        components.push_back(pair);
        if (cloneComponent == nullptr) continue;
        cloneComponent->SetGameObjectInternal(cloneObject);
        table.Insert(*component, *cloneComponent);
    }

    if (transform == nullptr) return nullptr;
    // The clone's transform is one of the components made by the loop above, so children can only
    // be attached after that loop.
    Morva::Transform* cloneTransform = cloneObject->GetTransform();
    if (cloneTransform == nullptr) return nullptr;
    Morva::Transform::TransformComList& children = cloneTransform->GetChildrenInternal();
    const int childCount = transform->GetChildCount();
    children.reserve(size_t(childCount));
    for (int i = 0; i < childCount; ++i) {
        Morva::Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        Morva::Transform* cloneChild =
            childObject != nullptr ? CloneGameObjectHierarchy(*childObject, child, table) : nullptr;
        // Unlike a component, a failed child leaves no gap: if the second of three children yields
        // null, the clone lists the first and third.
        if (cloneChild == nullptr) continue;
        // Both directions of the link are needed, the child's parent here and the parent's child
        // list below. No parent is set for the outermost transform.
        cloneChild->SetParentInternal(cloneTransform);
        TaggedReference<Morva::Transform> reference;
        reference.SetObject(cloneChild);
        children.push_back(reference);
    }
    return cloneTransform;
}

void CollectAndProduceClones(Morva::Object& original, TempRemapTable& table) {
    table.Reserve(64);
    GameObject* gameObject = dynamic_object_cast<GameObject>(&original);
    // A component brings its whole game object along; CloneObjectImpl later picks that component's
    // clone from the table. An object that is neither, or a component without a game object, is
    // cloned alone.
    if (gameObject == nullptr) {
        if (Component* component = dynamic_object_cast<Component>(&original))
            gameObject = component->GetGameObjectPtr();
    }
    if (gameObject != nullptr) {
        CloneGameObjectHierarchy(*gameObject, gameObject->GetTransform(), table);
        return;
    }
    if (Morva::Object* clone = ProduceClone(original)) table.Insert(original, *clone);
}

Morva::Object* CloneObjectImpl(Morva::Object& original, TempRemapTable& table) {
    CollectAndProduceClones(original, table);

    BlockMemoryCacheWriter stream;
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kIsCloningObject, true);
    remap.SetGenerateIDFunctor(&functor);

    // Sorts the table once. The reference and the indices stay valid through the loop because
    // nothing is inserted any more.
    const std::vector<TempRemapTable::Pair>& pairs = table.Pairs();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const TempRemapTable::Pair& pair = pairs[i];
        Morva::Object* source = table.KnownOriginal(i);
        // Falls back to the ID when the table no longer vouches for its pointer; a pair whose
        // original or clone is gone is skipped.
        if (source == nullptr) source = FindObjectFromInstanceIDUnlocked(pair.first);
        if (source == nullptr) continue;
        Morva::Object* clone = table.KnownClone(i);
        if (clone == nullptr) clone = FindObjectFromInstanceIDUnlocked(pair.second);
        if (clone == nullptr) continue;
        // True means that the hook has copied the fields and remapped the references, so both
        // steps below are skipped. False sends the script through them like any other object.
        if (s_CopyScriptClone != nullptr && ::IsDerivedFrom(clone->GetCachedClassID(), kMonoBehaviourClassID) &&
            s_CopyScriptClone(*clone, *source, table))
            continue;

        CachedWriter writer;
        writer.InitWrite(stream);
        BinaryWriteTransfer write(kIsCloningObject);
        write.SetWriter(writer);
        source->TransferBinaryWrite(write);
        // The writing is completed before the stream's blocks and length are taken for reading.
        writer.CompleteWriting();

        MemoryCacherReadBlocks blocks(stream.GetBlocks(), stream.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
        CachedReader reader;
        reader.InitRead(blocks, 0, stream.GetFileLength());
        BinaryReadTransfer read(kIsCloningObject);
        read.SetReader(reader);
        clone->TransferBinaryRead(read);
        reader.End();

        // The clone now holds the original's references. If original 10 was cloned as -100 and 55
        // was not cloned, a reference to 10 becomes -100 and one to 55 stays. This must follow the
        // read, which would overwrite remapped values.
        clone->TransferPPtrRemap(remap);
    }
    return CloneOf(table, original);
}

void AwakeAndActivateClonedObjects(const TempRemapTable& table) {
    AwakeAfterLoadQueue queue(MemoryLabel::TempAlloc);
    queue.Reserve(table.size());
    const std::vector<TempRemapTable::Pair>& pairs = table.Pairs();
    for (size_t i = 0; i < pairs.size(); ++i) {
        Morva::Object* clone = table.KnownClone(i);
        if (clone == nullptr) clone = FindObjectFromInstanceIDUnlocked(pairs[i].second);
        if (clone == nullptr) continue;
        clone->SetHideFlags(kHideFlagsNone);
        queue.AddRegistered(*clone);
    }
    // Awakening starts only after every clone is queued with its data copied and hide flags
    // cleared, so none wakes beside a half-filled one.
    queue.AwakeAllSortedByID(kInstantiateAwakeMode);
}

Morva::Object* CloneObject(Morva::Object& original) {
    TempRemapTable table;
    Morva::Object* clone = CloneObjectImpl(original, table);
    if (clone != nullptr) NameClone(*clone);
    // Runs even if the requested clone is null, as other members of the hierarchy may have been
    // cloned.
    AwakeAndActivateClonedObjects(table);
    return clone;
}

Morva::Object* InstantiateObject(Morva::Object& original, const Vector3f& position, const Quaternionf& rotation) {
    TempRemapTable table;
    Morva::Object* clone = CloneObjectImpl(original, table);
    if (clone == nullptr) return nullptr;
    Morva::Transform* transform = nullptr;
    if (GameObject* gameObject = dynamic_object_cast<GameObject>(clone))
        transform = gameObject->GetTransform();
    else if (Component* component = dynamic_object_cast<Component>(clone))
        transform = component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetTransform() : nullptr;
    NameClone(*clone);
    if (transform != nullptr) {
        // A rect transform is awakened with mode 0 before it is placed, and again with the other
        // clones below, so its AwakeAfterLoad must tolerate two calls.
        if (transform->GetCachedClassID() == kRectTransformClassID) transform->AwakeAfterLoad(0);
        transform->SetPosition(position);
        transform->SetRotationNormalized(rotation);
    }
    // Placement comes first, so behaviours wake with the object already at its final position and
    // rotation.
    AwakeAndActivateClonedObjects(table);
    return clone;
}
