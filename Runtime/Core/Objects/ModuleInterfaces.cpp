#include "Runtime/Core/Objects/ModuleInterfaces.h"

#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {
AnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IAudio* s_Audio = nullptr;
IAnimation* s_Animation = nullptr;
IPhysics2D* s_Physics2D = nullptr;
int (*s_ColorSpaceQuery)() = nullptr;
}  // namespace

struct DefaultCursorRecord {
    DefaultCursorEntry entries[2];
    bool changed;
    std::map<int, int> cursors;
};

namespace {
DefaultCursorRecord* s_DefaultCursor = nullptr;
}

AnimationStateNetworkProvider* GetAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetAnimationStateNetworkProvider(AnimationStateNetworkProvider* provider) {
    s_AnimationStateNetworkProvider = provider;
}
IPhysics* GetIPhysics() { return s_Physics; }
void SetIPhysics(IPhysics* physics) { s_Physics = physics; }
IRaycast* GetIRaycast() { return s_Raycast; }
void SetIRaycast(IRaycast* raycast) { s_Raycast = raycast; }
ITerrainManager* GetITerrainManager() { return s_TerrainManager; }
void SetTerrainManager(ITerrainManager* manager) { s_TerrainManager = manager; }
IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* audio) { s_Audio = audio; }
IAnimation* GetIAnimation() { return s_Animation; }
void SetIAnimation(IAnimation* animation) { s_Animation = animation; }
void SetPhysics2DManager(IPhysics2D* manager) { s_Physics2D = manager; }
IFrameTimeGate* GetFrameTimeGate() { return nullptr; }

void SetEffectiveColorSpaceQuery(int (*query)()) { s_ColorSpaceQuery = query; }

namespace {
ObjectLocalBoundsQuery s_ObjectLocalBoundsQuery = nullptr;
}

void SetObjectLocalBoundsQuery(ObjectLocalBoundsQuery query) { s_ObjectLocalBoundsQuery = query; }

bool QueryObjectLocalBounds(Morva::GameObject& gameObject, float center[3], float extents[3]) {
    if (s_ObjectLocalBoundsQuery != nullptr && s_ObjectLocalBoundsQuery(gameObject, center, extents)) return true;
    for (int i = 0; i < 3; ++i) center[i] = extents[i] = 0;
    return false;
}

int GetActiveColorSpace() {
    if (GlobalManagerAt(kPlayerSettings) == nullptr) return -1;
    if (s_ColorSpaceQuery == nullptr) {
        ReportLogMessage("The player settings did not install their colour-space query; using gamma", __LINE__,
                         kLogModeError);
        return 0;
    }
    return s_ColorSpaceQuery();
}

SegmentBounds ComputeSegmentListBounds(const void* records, size_t count) {
    SegmentBounds bounds;
    for (int axis = 0; axis < 3; ++axis) {
        bounds.min[axis] = HUGE_VALF;
        bounds.max[axis] = -HUGE_VALF;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(records);
    for (size_t i = 0; i < count; ++i) {
        float points[6];
        std::memcpy(points, bytes + i * 28 + 4, sizeof(points));
        for (int p = 0; p < 2; ++p) {
            for (int axis = 0; axis < 3; ++axis) {
                bounds.min[axis] = std::fmin(bounds.min[axis], points[p * 3 + axis]);
                bounds.max[axis] = std::fmax(bounds.max[axis], points[p * 3 + axis]);
            }
        }
    }
    return bounds;
}

bool BoxOverlapsAny(const float cornerA[3], const float cornerB[3], const CenterExtentBox* boxes, size_t count) {
    float center[3];
    float extent[3];
    for (int axis = 0; axis < 3; ++axis) {
        center[axis] = (cornerA[axis] + cornerB[axis]) * 0.5f;
        extent[axis] = std::fabs(cornerB[axis] - cornerA[axis]) * 0.5f;
    }
    for (size_t i = 0; i < count; ++i) {
        bool overlap = true;
        for (int axis = 0; axis < 3 && overlap; ++axis)
            overlap = std::fabs(center[axis] - boxes[i].center[axis]) <= extent[axis] + boxes[i].extent[axis];
        if (overlap) return true;
    }
    return false;
}

void SetDefaultCursor(Morva::Object* texture, float hotspotX, float hotspotY) {
    if (s_DefaultCursor == nullptr) {
        s_DefaultCursor = new DefaultCursorRecord();
        std::memset(s_DefaultCursor->entries, 0, sizeof(s_DefaultCursor->entries));
        s_DefaultCursor->changed = false;
    }
    if (texture == nullptr) return;
    for (DefaultCursorEntry& entry : s_DefaultCursor->entries)
        entry = DefaultCursorEntry{0, texture->GetInstanceID(), hotspotX, hotspotY};
    s_DefaultCursor->changed = true;
}

void DestroyDefaultCursor() {
    delete s_DefaultCursor;
    s_DefaultCursor = nullptr;
}

const DefaultCursorEntry* GetDefaultCursorEntries(bool* changed) {
    if (s_DefaultCursor == nullptr) return nullptr;
    if (changed != nullptr) *changed = s_DefaultCursor->changed;
    return s_DefaultCursor->entries;
}
