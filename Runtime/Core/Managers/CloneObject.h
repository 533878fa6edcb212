#pragma once
// Instantiate: an independent copy of an object, or of a whole game-object hierarchy when the
// original is a game object or a component. Copies are made by serialization (write the original,
// read it into the clone with the cloning flag, which leaves the hierarchy links alone) and then every
// reference a clone holds is remapped: references into the cloned set point to the clones, references
// to anything else keep pointing to the originals. A script component's fields are copied straight from
// its original's with the same results where its class allows (see CopyScriptCloneFunction). Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Serialization/GenerateIDFunctor.h"

namespace Morva {
class Object;
}
namespace Morva {
class Transform;
}
struct Vector3f;
struct Quaternionf;
namespace Morva {
class GameObject;
}

// Original → clone instance IDs, sorted by original ID without duplicates. Pairs are gathered in
// the order they come and sorted on the first question (run-time IDs count down, so a hierarchy
// made at run time comes in reverse order, and inserting each in place shifted the whole table).
class TempRemapTable {
  public:
    typedef std::pair<int32_t, int32_t> Pair;
    TempRemapTable();
    // Does nothing when the original is already there (the first pair for an original stays).
    void Insert(int32_t original, int32_t clone);
    // The same for a clone just made and registered: the table keeps the object, so while no object
    // anywhere has been released since the table was made, the clone needs no lookup by its ID.
    void Insert(int32_t original, Morva::Object& clone);
    // The same with the original at hand, which the table then keeps as it keeps the clone.
    void Insert(Morva::Object& original, Morva::Object& clone);
    // The clone (or original) of the pair at index (in Pairs() order) when the table still vouches for
    // it, else null: the caller then looks it up by its ID.
    Morva::Object* KnownClone(size_t index) const;
    Morva::Object* KnownOriginal(size_t index) const;
    // 0 when the original is not in the table.
    int32_t Find(int32_t original) const;
    // The pair's index in Pairs(), or kNotFound.
    static constexpr size_t kNotFound = size_t(-1);
    size_t FindIndex(int32_t original) const;
    void Reserve(size_t count) { m_Pairs.reserve(count); }
    const std::vector<Pair>& Pairs() const {
        if (m_Unsorted) Sort();
        return m_Pairs;
    }
    size_t size() const { return Pairs().size(); }

  private:
    void Append(int32_t original, int32_t clone);
    void Sort() const;

    mutable std::vector<Pair> m_Pairs;
    // Beside m_Pairs while every pair came with its clone (original) object and the order only ever reversed.
    mutable std::vector<Morva::Object*> m_Clones;
    mutable std::vector<Morva::Object*> m_Originals;
    mutable bool m_KnowsClones = true;
    mutable bool m_KnowsOriginals = true;
    mutable bool m_Unsorted = false;
    mutable bool m_Descending = true;  // every pair below the one before: sorted by reversing
    uint64_t m_ReleasedAtStart;
};

// The clone paired with an original, or the ID unchanged when it was not cloned.
class RemapFunctorTempRemapTable : public GenerateIDFunctor {
  public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;
    Morva::Object* GeneratedObject(int32_t newInstanceID) override;

  private:
    const TempRemapTable& m_Table;
    size_t m_LastIndex = TempRemapTable::kNotFound;
};

// A new object of the original's class with a run-time ID; null when the class cannot be created.
Morva::Object* ProduceClone(Morva::Object& original);
// Copies the hierarchy below a game object (same component and child order) and fills the table;
// the clone is a root. Returns the cloned transform, or null when transform is null.
Morva::Transform* CloneGameObjectHierarchy(Morva::GameObject& gameObject, Morva::Transform* transform,
                                           TempRemapTable& table);
void CollectAndProduceClones(Morva::Object& original, TempRemapTable& table);
// Produces, copies and remaps every clone; returns the clone of the original.
Morva::Object* CloneObjectImpl(Morva::Object& original, TempRemapTable& table);
// Clears hide flags and awakens every clone (mode 4): behaviours register, game objects become active.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);

// The copy without a placement, named "<name>(Clone)"; null when it cannot be made.
Morva::Object* CloneObject(Morva::Object& original);
// The copy placed at a world position and rotation (for game objects and components).
Morva::Object* InstantiateObject(Morva::Object& original, const Vector3f& position, const Quaternionf& rotation);

// Prepares a cloned script component from its original (same script, or the same managed class);
// installed by the managed-code bridge. Until then script components are cloned without a script.
typedef void (*PrepareScriptCloneFunction)(Morva::Object& clone, Morva::Object& original);
void SetPrepareScriptCloneFunction(PrepareScriptCloneFunction function);
// Copies a prepared script component's state from its original without writing it out and reading it
// back, its references remapped through the table; false when the clone must take that road. Installed
// by the managed-code bridge; returns the function it replaces.
typedef bool (*CopyScriptCloneFunction)(Morva::Object& clone, Morva::Object& original, const TempRemapTable& table);
CopyScriptCloneFunction SetCopyScriptCloneFunction(CopyScriptCloneFunction function);
