#pragma once
// Serialization used in memory: an object's type tree, its bytes in a buffer and back, a copy of
// one object's serialized state into another, and the set of objects reachable from an object.

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Serialization/GenerateIDFunctor.h"

namespace Morva {
class Object;
}
class TypeTree;

void GenerateTypeTreeForObject(Morva::Object& object, TypeTree& root, uint32_t options);
// The buffer afterwards holds exactly the object's binary form.
void WriteObjectToBuffer(Morva::Object& object, std::vector<uint8_t>& buffer, uint32_t options);
void ReadObjectFromBuffer(Morva::Object& object, const std::vector<uint8_t>& buffer, uint32_t options);
// Both objects must be of one class (and of one layout for script components); false otherwise.
bool CopySerializedObject(Morva::Object& source, Morva::Object& destination);
// Adds the object and everything reachable through references marked as followed.
void CollectReferencedIDs(Morva::Object& object, std::set<int32_t>& ids);

class IDCollectorFunctor : public GenerateIDFunctor {
  public:
    explicit IDCollectorFunctor(std::set<int32_t>& ids) : m_IDs(ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

  private:
    std::set<int32_t>& m_IDs;
};
