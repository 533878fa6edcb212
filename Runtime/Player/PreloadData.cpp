/*
 * Serializes the list of assets to read ahead of a level and registers its class;
 * PreloadLevelOperation consumes the list.
 */
#include "Runtime/Player/PreloadData.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

PreloadData::PreloadData(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {}
PreloadData::~PreloadData() = default;

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer) {
    // The base class's fields go first, and this order must match the stored data.
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(PreloadData)
MORVA_IMPLEMENT_OBJECT_CLASS(PreloadData)

void RegisterPreloadDataClass() {
    AddClassLifecycleCallbacks(PreloadData::kClassID, &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}
