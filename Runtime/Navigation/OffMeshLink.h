#pragma once
// OffMeshLink: controls a connection baked into the navigation mesh (cost, activation, user ID) or
// builds a run-time connection between two transforms and rebuilds it when they move.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Navigation/Pathing/NavTileFormat.h"

namespace Morva {
class Transform;
}

class OffMeshLink : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(OffMeshLink, 191)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~OffMeshLink() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

    void UpdateRunTimeLink();
    void CreateRunTimeLink();
    void RemoveRunTimeLink(bool unregister);
    bool HaveEndpointsMoved() const;
    void UpdatePerFrame();
    void OnNavMeshAdded();
    // The crowd went away: the connection went with the mesh.
    void ForgetRunTimeLink() { m_RunTimeReference = 0; }
    MorvaNav::PolyRef GetRunTimeReference() const { return m_RunTimeReference; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    bool NeedsUpdate() const { return m_NeedsUpdate; }

    uint32_t m_NavMeshLayer;
    PPtr<Morva::Transform> m_Start;
    PPtr<Morva::Transform> m_End;
    uint32_t m_DtPolyRef;
    float m_CostOverride;
    bool m_BiDirectional;
    bool m_Activated;
    bool m_AutoUpdatePositions;

  private:
    void SetBakedActive(bool active);
    MorvaNav::PolyRef m_RunTimeReference = 0;
    int m_ManagerIndex = -1;
    bool m_NeedsUpdate = false;
};
