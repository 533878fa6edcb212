#pragma once
// PreloadData: the first object (path ID 1) of a level's shared-assets file, listing the assets that
// must be read before the level's objects.

#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"

class PreloadData : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(PreloadData, 150)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~PreloadData() override;
    bool QueryFixedClassFlag() const override { return true; }

    std::vector<PPtr<Morva::Object>> m_Assets;
};

// Registers class 150 with the lifetime table (before InitializeClassRegistry).
void RegisterPreloadDataClass();
