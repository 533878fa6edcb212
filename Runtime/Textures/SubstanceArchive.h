#pragma once
// SubstanceArchive (class 184): the graph package a procedural material is generated from, with the
// state linking keeps per package; and PackSubstances, which links a batch of materials into one
// linked block and one kit handle shared by all of them.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"

class ProceduralMaterial;
namespace GraphKit {
struct Handle;
struct LinkerHandle;
}  // namespace GraphKit

// Linked data and the kit handle over it, shared by the materials linked in one batch (allocated under
// "Substance", alignment 32).
struct SubstanceLinkedData {
    uint8_t* data = nullptr;
    GraphKit::Handle* handle = nullptr;
    uint32_t referenceCount = 0;
};

class SubstanceArchive : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(SubstanceArchive, 184)
  public:
    typedef NamedObject Super;
    ~SubstanceArchive() override;

    const uint8_t* GetBufferData() const { return m_PackageData.data(); }
    uint32_t GetBufferSize() const { return uint32_t(m_PackageData.size()); }
    void SetBufferData(const std::vector<uint8_t>& data) { m_PackageData = data; }

    bool HasLinkedData(const std::string& prototypeName) const;
    uint8_t* GetLinkedData(const std::string& prototypeName) const;
    bool SaveLinkedData(const std::string& prototypeName, const uint8_t* data, size_t size);

    // Linking state of the current batch.
    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypes;

  private:
    std::vector<uint8_t> m_PackageData;
    std::map<std::string, uint8_t*> m_LinkedDataStore;
};

SubstanceArchive* CreateSubstanceArchive(MemoryLabel label);

void PackSubstances(std::vector<ProceduralMaterial*>& materials);
int ShuffleOutputs(GraphKit::LinkerHandle* handle, ProceduralMaterial* material);
void OnSubstanceUIDCollision(uint32_t kind, uint32_t previousIdentifier, uint32_t newIdentifier);
// Releases a record whose reference count reached zero: the handle, the data (unless the package owns
// it) and the record.
void FreeSubstanceLinkedData(SubstanceLinkedData* record, bool dataOwnedByPackage);
