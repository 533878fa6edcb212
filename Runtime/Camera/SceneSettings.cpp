/*
 * Keeps a level's baked occlusion data and connects level-of-detail and intermediate-renderer
 * culling to the camera. Transfer passes the bytes it reads to SetOcclusionBytes, which loads them
 * through the installed kit or stores them raw, and AwakeAfterLoad marks the renderer scene's
 * occlusion state dirty. RegisterCullingDataClasses runs its work once, registering the class, the
 * start-up and shutdown callbacks and the camera hooks.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OcclusionKit.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
OcclusionKit* gOcclusionKit = nullptr;
// Shared by all SceneSettings objects, so the missing-kit warning appears once per run and not
// once per level.
bool gReportedMissingOcclusionKit = false;
}  // namespace

OcclusionKit* GetOcclusionKit() { return gOcclusionKit; }
// Stores the pointer without taking ownership. Data already held is later freed and written
// through whichever kit is current, so that must be the kit that loaded it.
void SetOcclusionKit(OcclusionKit* kit) { gOcclusionKit = kit; }

MORVA_IMPLEMENT_OBJECT_CLASS(SceneSettings)

SceneSettings::SceneSettings(MemoryLabel label, int creationMode) : LevelGameManager(label, creationMode) {}

SceneSettings::~SceneSettings() {
    RendererScene& scene = GetRendererScene();
    // The scene has to be told before the data is freed: FreeOcclusionData nulls the member, and
    // this comparison could no longer match.
    if (m_OcclusionData != nullptr && scene.GetOcclusionData() == m_OcclusionData) scene.SetOcclusionDirty();
    FreeOcclusionData();
}

// Clears both forms, so an object holds loaded data or kept bytes, never both.
void SceneSettings::FreeOcclusionData() {
    if (m_OcclusionData != nullptr && gOcclusionKit != nullptr) gOcclusionKit->FreeData(m_OcclusionData);
    m_OcclusionData = nullptr;
    m_KeptBytes.clear();
}

// The argument must not be the vector from GetKeptOcclusionBytes, because FreeOcclusionData clears
// that one before the bytes are read. An empty vector just removes the current data.
void SceneSettings::SetOcclusionBytes(const std::vector<uint8_t>& bytes) {
    RendererScene& scene = GetRendererScene();
    if (m_OcclusionData != nullptr && scene.GetOcclusionData() == m_OcclusionData) scene.SetOcclusionDirty();
    FreeOcclusionData();
    if (bytes.empty()) return;
    if (gOcclusionKit == nullptr) {
        // Kept for writing back; culling uses the frustum alone.
        m_KeptBytes = bytes;
        if (!gReportedMissingOcclusionKit) {
            gReportedMissingOcclusionKit = true;
            WarningStringObject(
                "Occlusion culling data is not supported in this player; the level is culled by the "
                "view frustum only.",
                GetInstanceID());
        }
        return;
    }
    OcclusionData* data = gOcclusionKit->LoadData(bytes.data(), bytes.size());
    // After a null load, as after deprecated data below, neither form is held and
    // HasOcclusionBytes returns false.
    if (data == nullptr) return;
    if (gOcclusionKit->IsDeprecatedData(data)) {
        WarningStringObject(
            "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.",
            GetInstanceID());
        // Not yet stored in the member, so neither the destructor nor FreeOcclusionData would
        // release it.
        gOcclusionKit->FreeData(data);
        return;
    }
    m_OcclusionData = data;
}

void SceneSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    GetRendererScene().SetOcclusionDirty();
}

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    std::vector<uint8_t> bytes;
    // Loaded data is turned back into bytes by the kit; otherwise the kept bytes are written,
    // which are empty when the level has no data.
    if constexpr (TransferFunction::kIsWriting) {
        if (m_OcclusionData != nullptr && gOcclusionKit != nullptr) {
            bytes.resize(gOcclusionKit->GetDataSize(m_OcclusionData));
            gOcclusionKit->WriteData(m_OcclusionData, bytes.data());
        } else {
            bytes = m_KeptBytes;
        }
    }
    transfer.Transfer(bytes, "m_PVSData");
    // The byte array can have any length, so the stream is aligned before the arrays that follow.
    transfer.Align();
    // Runs before the two arrays below are read, so SetOcclusionBytes must not depend on their
    // contents.
    if constexpr (TransferFunction::kIsReading) SetOcclusionBytes(bytes);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings* GetSceneSettingsPtr() { return dynamic_object_cast<SceneSettings>(GlobalManagerAt(kSceneSettings)); }

namespace {
// A camera's cull takes its own intermediate renderers and the level-of-detail masks; after it rendered,
// its intermediate renderers go.
void CullingFillCameraIntermediateList(Morva::Camera& camera, SceneCullingParameters& parameters) {
    GetCameraIntermediateRenderers(camera).FillCullList(parameters.renderers[kCameraIntermediate]);
}
void CullingComputeLODMasks(SceneCullingParameters& parameters, CullResults& results) {
    // Without a manager the masks and fades in the results stay as they were.
    if (LODManager* manager = FindLODManager())
        manager->ComputeLODMasks(parameters, results.lodMasks, results.lodFades);
}
void CullingClearCameraIntermediate(Morva::Camera& camera) { ClearCameraIntermediateRenderers(camera); }

void InstallCullingCameraHooks() {
    // Other modules fill the remaining steps of the same record: keep what they installed.
    static CameraSceneHooks s_Hooks;
    // The installed record is copied by value, then three steps are overwritten. On a repeat call
    // the installed record is already s_Hooks, and the copy is skipped.
    if (const CameraSceneHooks* existing = GetCameraSceneHooks(); existing != nullptr && existing != &s_Hooks)
        s_Hooks = *existing;
    s_Hooks.fillIntermediateLists = &CullingFillCameraIntermediateList;
    s_Hooks.computeLODMasks = &CullingComputeLODMasks;
    s_Hooks.clearIntermediate = &CullingClearCameraIntermediate;
    SetCameraSceneHooks(&s_Hooks);
}

void CullingDataStartup() {
    InitializeLODManager();
    InitializeIntermediateRendererPools();
}
// Tears down in the reverse order of CullingDataStartup.
void CullingDataShutdown() {
    CleanupIntermediateRendererPools();
    CleanupLODManager();
}
}  // namespace

void RegisterCullingDataClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(SceneSettings::kClassID, &SceneSettings::RegisterClass, nullptr, nullptr, nullptr);
    RegisterInitializeAndCleanupCallbacks(&CullingDataStartup, &CullingDataShutdown, 0);
    // CullingDataStartup calls this as well, so it has to accept being called again.
    InitializeLODManager();
    InstallCullingCameraHooks();
}
