#pragma once
// Level of detail: renderers can belong to a group whose levels hold different renderers (a detailed
// mesh near the camera, coarser ones further away). Before each cull the camera asks the manager for
// one mask byte and one cross-fade value per group; culling then drops every renderer whose own level
// mask shares no bit with its group's mask. The quality level supplies the bias and the maximum level.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"

struct SceneCullingParameters;
class BaseRenderer;

struct LODGroupRecord {
    Vector3f referencePoint;     // world space; distances are measured from it
    float maxDistanceSqr = 0;    // squared maximum distance: beyond it the whole group is culled
    float switchValues[8] = {};  // per level, increasing: level i while the scaled view size is below it
    int levelCount = 0;          // at most 8
    float fadeWidth = 0;         // 0: no cross-fade
    int forceLODMask = 0;        // not 0: used as the group's mask, fade 1
};

class LODManager {
  public:
    LODManager();

    // Masks and fades, one per group record (index 0, no group, gets 0 and 0).
    void ComputeLODMasks(const SceneCullingParameters& parameters, std::vector<uint8_t>& masks,
                         std::vector<float>& fades) const;

    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLOD(int level) { m_MaximumLODLevel = level; }
    int GetMaximumLOD() const { return m_MaximumLODLevel; }

    // Group records: index 0 always exists and stands for no group.
    int AddGroupRecord(const LODGroupRecord& record);
    LODGroupRecord& GetGroupRecord(int index) { return m_Records[size_t(index)]; }
    // Removes a record by moving the last one into its place; returns the index that moved (or -1).
    int RemoveGroupRecord(int index);
    int GetGroupRecordCount() const { return int(m_Records.size()); }

  private:
    std::vector<LODGroupRecord> m_Records;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

// The group a renderer points to: per level the renderers' instance IDs, its record index and members.
struct LODRendererGroup {
    std::vector<int32_t> levelRendererIDs[8];
    int levelCount = 0;
    int groupIndex = 0;
    std::vector<BaseRenderer*> members;

    // Bit i set when the renderer's instance ID is in level i (a null renderer counts as ID 0).
    uint8_t GetRendererLODMask(int32_t rendererInstanceID) const;
    // Swap-with-last; nothing when the renderer is not a member.
    void RemoveRenderer(BaseRenderer* renderer);
};

LODManager& GetLODManager();
// Null while the holder does not exist (before start-up, after shutdown).
LODManager* FindLODManager();
// Creates the holder, installs the quality level's bias and maximum-level seams; shutdown destroys it.
void InitializeLODManager();
void CleanupLODManager();
