/*
 * Keeps the table of navigation layers, each with a name, a cost and edit bits, and saves and
 * loads it. Reset supplies the defaults, and Transfer writes each entry under a generated node
 * name. Those names are built once, on the first request.
 */
#include "Runtime/Navigation/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// The entries' node names live as long as the program: type trees keep them.
const char* NavMeshLayerNodeName(int index) {
    static char s_Names[NavMeshLayers::kLayerCount][24];
    static bool s_Made = false;
    if (!s_Made) {
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i) {
            // The user numbering restarts at zero: index 2 becomes "Built-in Layer 2" and index 3
            // becomes "User Layer 0".
            if (i < 3)
                std::snprintf(s_Names[i], sizeof(s_Names[i]), "Built-in Layer %d", i);
            else
                std::snprintf(s_Names[i], sizeof(s_Names[i]), "User Layer %d", i - 3);
        }
        s_Made = true;
    }
    return s_Names[index];
}

}  // namespace

template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer) {
    // Bit 1 of editType governs the name's flag and bit 2 the cost's. An editType of 2 gives the
    // name 0x10 and the cost 0; 3 gives both 0. The bits are read before editType itself is
    // transferred below, so they come from the value already in memory.
    transfer.Transfer(name, "name", (editType & 1) ? 0 : 0x10);
    // The name varies in length, so padding follows it to put cost on an aligned offset. Dropping
    // it would change the saved layout.
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & 2) ? 0 : 0x10);
    transfer.Transfer(editType, "editType", 17);
}

MORVA_IMPLEMENT_OBJECT_CLASS(NavMeshLayers)

NavMeshLayers::NavMeshLayers(MemoryLabel label, int creationMode) : GlobalGameManager(label, creationMode) {
    // The result is dropped on purpose: the call fills the name table now, so later transfers only
    // read it.
    NavMeshLayerNodeName(0);
}

NavMeshLayers::~NavMeshLayers() = default;

void NavMeshLayers::Reset() {
    Super::Reset();
    m_Layers[0].name = "Default";
    m_Layers[0].cost = 1;
    m_Layers[0].editType = 2;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].cost = 1;
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2;
    m_Layers[2].editType = 2;
    // Sets cost and editType only; the name of a user layer is left as it was.
    for (int i = 3; i < kLayerCount; ++i) {
        m_Layers[i].cost = 1;
        m_Layers[i].editType = 3;
    }
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    for (int i = 0; i < kLayerCount; ++i) transfer.Transfer(m_Layers[i], NavMeshLayerNodeName(i));
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

float NavMeshLayers::GetLayerCost(uint32_t index) const {
    // The index is unsigned, so one comparison also catches negatives: -1 arrives as 4294967295.
    if (index >= kLayerCount) {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(uint32_t index, float cost) {
    // An index out of range is ignored without a message, unlike in GetLayerCost.
    if (index < kLayerCount) m_Layers[index].cost = cost;
}

// The cast is unchecked and relies on the kNavMeshLayers slot holding this type; a null entry
// stays null.
NavMeshLayers* GetNavMeshLayersPtr() { return static_cast<NavMeshLayers*>(GlobalManagerAt(kNavMeshLayers)); }
