/*
 * Chooses, for one camera view, which detail levels of each group are drawn and how far a
 * cross-fade has gone. ComputeLODMasks turns the view into one size factor, then hands each group
 * that is neither forced nor too distant to SelectLODLevel, which compares the result with the
 * group's switch values. Masks and fades share their indices with the records, so a removal that
 * moves a record also changes which entry belongs to its group. The single manager sits behind a
 * global pointer that the quality callbacks check on each call.
 */
#include "Runtime/Camera/LODManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Settings/QualitySettings.h"

namespace {

LODManager* gLODManager = nullptr;

void LODManagerSetBiasSeam(float bias) {
    if (gLODManager != nullptr) gLODManager->SetLODBias(bias);
}
void LODManagerSetMaximumLevelSeam(int level) {
    if (gLODManager != nullptr) gLODManager->SetMaximumLOD(level);
}

// The level whose switch value first exceeds `size` (levels from `first`), as a mask with its fade.
void SelectLODLevel(const LODGroupRecord& record, int first, float size, float distance, uint8_t& mask, float& fade,
                    bool squared) {
    uint32_t bit = 1u << first;
    for (int level = first; level < record.levelCount && level < 8; ++level, bit <<= 1) {
        const float value = record.switchValues[level];
        // In squared mode the size is a squared distance, so the switch value is squared to match.
        if (squared ? !(size < value * value) : !(size < value)) continue;
        if (record.fadeWidth == 0.0f) {
            mask = uint8_t(bit);
            fade = 1.0f;
            return;
        }
        const float remaining = value - distance;
        if (remaining < record.fadeWidth) {
            // Near the switch both levels are drawn: value 10, width 2 and distance 9 leave 1, so
            // the fade is 0.5. For level 7 the shifted bit falls outside the byte.
            mask = uint8_t(bit | (bit << 1));
            fade = remaining / record.fadeWidth;
        } else {
            mask = uint8_t(bit);
            fade = 1.0f;
        }
        return;
    }
}

}  // namespace

LODManager::LODManager() { m_Records.push_back(LODGroupRecord()); }

int LODManager::AddGroupRecord(const LODGroupRecord& record) {
    m_Records.push_back(record);
    m_Records.back().levelCount = std::clamp(record.levelCount, 0, 8);
    return int(m_Records.size() - 1);
}

int LODManager::RemoveGroupRecord(int index) {
    if (index <= 0 || index >= int(m_Records.size())) return -1;
    const int last = int(m_Records.size() - 1);
    m_Records[size_t(index)] = m_Records[size_t(last)];
    m_Records.pop_back();
    // The caller must repoint the group that held the returned index.
    return index != last ? last : -1;
}

void LODManager::ComputeLODMasks(const SceneCullingParameters& parameters, std::vector<uint8_t>& masks,
                                 std::vector<float>& fades) const {
    const size_t count = m_Records.size();
    masks.assign(count, 0);
    fades.assign(count, 0.0f);
    // A 60 degree view gives 2 * tan(30 degrees), about 1.155. A bias of 2 halves it, so each
    // level lasts to twice the distance.
    float viewSize = parameters.isOrthographic
                         ? 2.0f * parameters.lodOrthoSize
                         : 2.0f * std::tan(parameters.lodFieldOfView / 360.0f * 2.0f * 3.1415927f * 0.5f);
    viewSize /= m_LODBias;
    const int first = std::max(m_MaximumLODLevel, 0);
    for (size_t i = 1; i < count; ++i) {
        const LODGroupRecord& record = m_Records[i];
        if (record.forceLODMask != 0) {
            masks[i] = uint8_t(record.forceLODMask & 0xFF);
            fades[i] = 1.0f;
            continue;
        }
        // With all eight levels ruled out the mask stays 0; only a forced mask, handled above,
        // still counts.
        if (first >= 8) continue;
        if (parameters.isOrthographic) {
            SelectLODLevel(record, first, viewSize, viewSize, masks[i], fades[i], false);
            continue;
        }
        const float scaled = viewSize * viewSize * SqrMagnitude(record.referencePoint - parameters.lodPosition);
        if (scaled > record.maxDistanceSqr) continue;
        SelectLODLevel(record, first, scaled, std::sqrt(scaled), masks[i], fades[i], true);
    }
}

uint8_t LODRendererGroup::GetRendererLODMask(int32_t rendererInstanceID) const {
    uint8_t mask = 0;
    for (int level = 0; level < levelCount && level < 8; ++level) {
        const std::vector<int32_t>& ids = levelRendererIDs[level];
        if (std::find(ids.begin(), ids.end(), rendererInstanceID) != ids.end()) mask |= uint8_t(1u << level);
    }
    return mask;
}

void LODRendererGroup::RemoveRenderer(BaseRenderer* renderer) {
    auto it = std::find(members.begin(), members.end(), renderer);
    if (it == members.end()) return;
    *it = members.back();
    members.pop_back();
}

LODManager& GetLODManager() {
    if (gLODManager == nullptr) InitializeLODManager();
    return *gLODManager;
}

LODManager* FindLODManager() { return gLODManager; }

void InitializeLODManager() {
    if (gLODManager == nullptr) gLODManager = new LODManager();
    QualityEffectSeams& seams = GetQualityEffectSeams();
    seams.setLODBias = &LODManagerSetBiasSeam;
    seams.setMaximumLODLevel = &LODManagerSetMaximumLevelSeam;
}

void CleanupLODManager() {
    delete gLODManager;
    // The quality callbacks stay installed, and the null pointer turns them into no-ops.
    gLODManager = nullptr;
}
