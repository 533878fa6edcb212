#pragma once
// The navigation singleton: the enabled agents, obstacles and off-mesh links, the carving registry
// and the crowd of the level's mesh, run once per frame from the player loop's navigation entry.
// NavMeshSettings (per-level slot 21) names the level's NavMesh and hands it over when it loads.

#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Navigation/Pathing/NavMeshQuery.h"

class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;
class OffMeshLink;
class NavMeshCarving;
class NavMeshCrowd;

// The context handed to the crowd update: logging and timers switched on, every hook empty.
class CrowdProfiler : public MorvaNav::NavContext {
  public:
    CrowdProfiler() {
        SetLogEnabled(true);
        SetTimerEnabled(true);
    }
    int DoGetAccumulatedTime(int) const override { return -1; }
};

class NavMeshManager {
  public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);
    void RegisterObstacle(NavMeshObstacle& obstacle);
    void UnregisterObstacle(NavMeshObstacle& obstacle);
    void RegisterOffMeshLink(OffMeshLink& link);
    void UnregisterOffMeshLink(OffMeshLink& link);

    void LoadNavMesh(MorvaNav::NavMeshStore* mesh, const MorvaNav::NavHeightQuery* hook);
    void Cleanup();
    void OnMeshDestroyed(const MorvaNav::NavMeshStore* mesh);

    NavMeshCrowd* GetCrowd() const { return m_Crowd; }
    const MorvaNav::NavMeshQuery* GetCrowdQuery() const;
    const MorvaNav::NavMeshStore* GetCrowdMesh() const;
    NavMeshCarving* GetCarving() const { return m_Carving; }
    const std::vector<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    const std::vector<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    const std::vector<OffMeshLink*>& GetLinks() const { return m_Links; }

    virtual void Update();

  private:
    std::vector<NavMeshAgent*> m_Agents;
    std::vector<NavMeshObstacle*> m_Obstacles;
    std::vector<OffMeshLink*> m_Links;
    NavMeshCarving* m_Carving = nullptr;
    NavMeshCrowd* m_Crowd = nullptr;
    CrowdProfiler* m_Profiler = nullptr;
};

NavMeshManager* GetNavMeshManagerPtr();
// Creates the manager and installs its update as the player loop's navigation entry / removes both.
void CreateNavMeshManager();
void DestroyNavMeshManager();

class NavMeshSettings : public LevelGameManager {
    MORVA_DECLARE_OBJECT_CLASS(NavMeshSettings, 196)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef LevelGameManager Super;
    ~NavMeshSettings() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    static void InitializeClass();
    static void CleanupClass();

    void SetNavMesh(NavMesh* mesh);
    NavMesh* GetNavMesh() const;
    // The level's tile store: none without a NavMesh or when it holds no mesh.
    MorvaNav::NavMeshStore* GetNavMeshStore() const;
    // By polygon reference on the level's mesh; false without one.
    bool SetOffMeshConnectionCost(MorvaNav::PolyRef ref, float cost);
    bool SetOffMeshConnectionActive(MorvaNav::PolyRef ref, bool active);
    bool SetOffMeshConnectionUserId(MorvaNav::PolyRef ref, uint32_t userId);

  private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettingsPtr();
