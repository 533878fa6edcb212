#pragma once
// Internal calls of the terrain: the managed Terrain behaviour (its native instance crosses as a
// pointer-sized integer) and the TerrainData asset (bodies in TerrainBindings.cpp).

#include <cstdint>

namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
struct TreeInstance;
struct Vector2;
struct Vector3;
class GameObject;
class Material;
class Terrain;
class TerrainData;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_TERRAIN(X)                                                                                \
    X(Terrain_MakeSureObjectIsAlive, "MorvaEngine.Terrain::MakeSureObjectIsAlive()", Bound,                            \
      void(MorvaEngine::Terrain*))                                                                                     \
    X(Terrain_Construct, "MorvaEngine.Terrain::Construct()", Bound, intptr_t(MorvaEngine::Terrain*))                   \
    X(Terrain_Cleanup, "MorvaEngine.Terrain::Cleanup(System.IntPtr)", Bound, void(intptr_t))                           \
    X(Terrain_GetEditorRenderFlags, "MorvaEngine.Terrain::GetEditorRenderFlags(System.IntPtr)", Bound,                 \
      int32_t(intptr_t))                                                                                               \
    X(Terrain_SetEditorRenderFlags,                                                                                    \
      "MorvaEngine.Terrain::SetEditorRenderFlags(System.IntPtr,MorvaEngine.TerrainRenderFlags)", Bound,                \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_Internal_GetTerrainData, "MorvaEngine.Terrain::Internal_GetTerrainData(System.IntPtr)", Bound,           \
      MorvaEngine::TerrainData*(intptr_t))                                                                             \
    X(Terrain_Internal_SetTerrainData,                                                                                 \
      "MorvaEngine.Terrain::Internal_SetTerrainData(System.IntPtr,MorvaEngine.TerrainData)", Bound,                    \
      void(intptr_t, MorvaEngine::TerrainData*))                                                                       \
    X(Terrain_Internal_GetTreeDistance, "MorvaEngine.Terrain::Internal_GetTreeDistance(System.IntPtr)", Bound,         \
      float(intptr_t))                                                                                                 \
    X(Terrain_Internal_SetTreeDistance, "MorvaEngine.Terrain::Internal_SetTreeDistance(System.IntPtr,System.Single)",  \
      Bound, void(intptr_t, float))                                                                                    \
    X(Terrain_Internal_GetTreeBillboardDistance,                                                                       \
      "MorvaEngine.Terrain::Internal_GetTreeBillboardDistance(System.IntPtr)", Bound, float(intptr_t))                 \
    X(Terrain_Internal_SetTreeBillboardDistance,                                                                       \
      "MorvaEngine.Terrain::Internal_SetTreeBillboardDistance(System.IntPtr,System.Single)", Bound,                    \
      void(intptr_t, float))                                                                                           \
    X(Terrain_Internal_GetTreeCrossFadeLength, "MorvaEngine.Terrain::Internal_GetTreeCrossFadeLength(System.IntPtr)",  \
      Bound, float(intptr_t))                                                                                          \
    X(Terrain_Internal_SetTreeCrossFadeLength,                                                                         \
      "MorvaEngine.Terrain::Internal_SetTreeCrossFadeLength(System.IntPtr,System.Single)", Bound,                      \
      void(intptr_t, float))                                                                                           \
    X(Terrain_Internal_GetTreeMaximumFullLODCount,                                                                     \
      "MorvaEngine.Terrain::Internal_GetTreeMaximumFullLODCount(System.IntPtr)", Bound, int32_t(intptr_t))             \
    X(Terrain_Internal_SetTreeMaximumFullLODCount,                                                                     \
      "MorvaEngine.Terrain::Internal_SetTreeMaximumFullLODCount(System.IntPtr,System.Int32)", Bound,                   \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_Internal_GetDetailObjectDistance,                                                                        \
      "MorvaEngine.Terrain::Internal_GetDetailObjectDistance(System.IntPtr)", Bound, float(intptr_t))                  \
    X(Terrain_Internal_SetDetailObjectDistance,                                                                        \
      "MorvaEngine.Terrain::Internal_SetDetailObjectDistance(System.IntPtr,System.Single)", Bound,                     \
      void(intptr_t, float))                                                                                           \
    X(Terrain_Internal_GetDetailObjectDensity, "MorvaEngine.Terrain::Internal_GetDetailObjectDensity(System.IntPtr)",  \
      Bound, float(intptr_t))                                                                                          \
    X(Terrain_Internal_SetDetailObjectDensity,                                                                         \
      "MorvaEngine.Terrain::Internal_SetDetailObjectDensity(System.IntPtr,System.Single)", Bound,                      \
      void(intptr_t, float))                                                                                           \
    X(Terrain_Internal_GetHeightmapPixelError, "MorvaEngine.Terrain::Internal_GetHeightmapPixelError(System.IntPtr)",  \
      Bound, float(intptr_t))                                                                                          \
    X(Terrain_Internal_SetHeightmapPixelError,                                                                         \
      "MorvaEngine.Terrain::Internal_SetHeightmapPixelError(System.IntPtr,System.Single)", Bound,                      \
      void(intptr_t, float))                                                                                           \
    X(Terrain_Internal_GetHeightmapMaximumLOD, "MorvaEngine.Terrain::Internal_GetHeightmapMaximumLOD(System.IntPtr)",  \
      Bound, int32_t(intptr_t))                                                                                        \
    X(Terrain_Internal_SetHeightmapMaximumLOD,                                                                         \
      "MorvaEngine.Terrain::Internal_SetHeightmapMaximumLOD(System.IntPtr,System.Int32)", Bound,                       \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_Internal_GetBasemapDistance, "MorvaEngine.Terrain::Internal_GetBasemapDistance(System.IntPtr)", Bound,   \
      float(intptr_t))                                                                                                 \
    X(Terrain_Internal_SetBasemapDistance,                                                                             \
      "MorvaEngine.Terrain::Internal_SetBasemapDistance(System.IntPtr,System.Single)", Bound, void(intptr_t, float))   \
    X(Terrain_Internal_GetLightmapIndex, "MorvaEngine.Terrain::Internal_GetLightmapIndex(System.IntPtr)", Bound,       \
      int32_t(intptr_t))                                                                                               \
    X(Terrain_Internal_SetLightmapIndex, "MorvaEngine.Terrain::Internal_SetLightmapIndex(System.IntPtr,System.Int32)", \
      Bound, void(intptr_t, int32_t))                                                                                  \
    X(Terrain_Internal_GetLightmapSize, "MorvaEngine.Terrain::Internal_GetLightmapSize(System.IntPtr)", Bound,         \
      int32_t(intptr_t))                                                                                               \
    X(Terrain_Internal_SetLightmapSize, "MorvaEngine.Terrain::Internal_SetLightmapSize(System.IntPtr,System.Int32)",   \
      Bound, void(intptr_t, int32_t))                                                                                  \
    X(Terrain_Internal_GetCastShadows, "MorvaEngine.Terrain::Internal_GetCastShadows(System.IntPtr)", Bound,           \
      int32_t(intptr_t))                                                                                               \
    X(Terrain_Internal_SetCastShadows, "MorvaEngine.Terrain::Internal_SetCastShadows(System.IntPtr,System.Boolean)",   \
      Bound, void(intptr_t, int32_t))                                                                                  \
    X(Terrain_Internal_GetMaterialTemplate, "MorvaEngine.Terrain::Internal_GetMaterialTemplate(System.IntPtr)", Bound, \
      MorvaEngine::Material*(intptr_t))                                                                                \
    X(Terrain_Internal_SetMaterialTemplate,                                                                            \
      "MorvaEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,MorvaEngine.Material)", Bound,                  \
      void(intptr_t, MorvaEngine::Material*))                                                                          \
    X(Terrain_Internal_GetDrawTreesAndFoliage, "MorvaEngine.Terrain::Internal_GetDrawTreesAndFoliage(System.IntPtr)",  \
      Bound, int32_t(intptr_t))                                                                                        \
    X(Terrain_Internal_SetDrawTreesAndFoliage,                                                                         \
      "MorvaEngine.Terrain::Internal_SetDrawTreesAndFoliage(System.IntPtr,System.Boolean)", Bound,                     \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_Internal_GetCollectDetailPatches,                                                                        \
      "MorvaEngine.Terrain::Internal_GetCollectDetailPatches(System.IntPtr)", Bound, int32_t(intptr_t))                \
    X(Terrain_Internal_SetCollectDetailPatches,                                                                        \
      "MorvaEngine.Terrain::Internal_SetCollectDetailPatches(System.IntPtr,System.Boolean)", Bound,                    \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_INTERNAL_CALL_Internal_SampleHeight,                                                                     \
      "MorvaEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight(MorvaEngine.Terrain,System.IntPtr,MorvaEngine."        \
      "Vector3&)",                                                                                                     \
      Bound, float(MorvaEngine::Terrain*, intptr_t, MorvaEngine::Vector3*))                                            \
    X(Terrain_Internal_ApplyDelayedHeightmapModification,                                                              \
      "MorvaEngine.Terrain::Internal_ApplyDelayedHeightmapModification(System.IntPtr)", Bound, void(intptr_t))         \
    X(Terrain_INTERNAL_CALL_Internal_AddTreeInstance,                                                                  \
      "MorvaEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance(MorvaEngine.Terrain,System.IntPtr,MorvaEngine."     \
      "TreeInstance&)",                                                                                                \
      Bound, void(MorvaEngine::Terrain*, intptr_t, MorvaEngine::TreeInstance*))                                        \
    X(Terrain_Internal_SetNeighbors,                                                                                   \
      "MorvaEngine.Terrain::Internal_SetNeighbors(System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr,System."     \
      "IntPtr)",                                                                                                       \
      Bound, void(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t))                                                   \
    X(Terrain_Internal_GetPosition, "MorvaEngine.Terrain::Internal_GetPosition(System.IntPtr)", Bound,                 \
      MorvaEngine::Vector3(intptr_t))                                                                                  \
    X(Terrain_Internal_Flush, "MorvaEngine.Terrain::Internal_Flush(System.IntPtr)", Bound, void(intptr_t))             \
    X(Terrain_INTERNAL_CALL_Internal_RemoveTrees,                                                                      \
      "MorvaEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees(MorvaEngine.Terrain,System.IntPtr,MorvaEngine.Vector2&" \
      ",System.Single,System.Int32)",                                                                                  \
      Bound, void(MorvaEngine::Terrain*, intptr_t, MorvaEngine::Vector2*, float, int32_t))                             \
    X(Terrain_Internal_OnTerrainChanged,                                                                               \
      "MorvaEngine.Terrain::Internal_OnTerrainChanged(System.IntPtr,MorvaEngine.TerrainChangedFlags)", Bound,          \
      void(intptr_t, int32_t))                                                                                         \
    X(Terrain_Internal_OnEnable, "MorvaEngine.Terrain::Internal_OnEnable(System.IntPtr)", Bound, void(intptr_t))       \
    X(Terrain_Internal_OnDisable, "MorvaEngine.Terrain::Internal_OnDisable(System.IntPtr)", Bound, void(intptr_t))     \
    X(Terrain_get_activeTerrain, "MorvaEngine.Terrain::get_activeTerrain()", Bound, MorvaEngine::Terrain*())           \
    X(Terrain_get_activeTerrains, "MorvaEngine.Terrain::get_activeTerrains()", Bound, managed::ArrayBase*())           \
    X(TerrainData_HasUser, "MorvaEngine.TerrainData::HasUser(MorvaEngine.GameObject)", Bound,                          \
      int32_t(MorvaEngine::TerrainData*, MorvaEngine::GameObject*))                                                    \
    X(TerrainData_get_heightmapWidth, "MorvaEngine.TerrainData::get_heightmapWidth()", Bound,                          \
      int32_t(MorvaEngine::TerrainData*))                                                                              \
    X(TerrainData_get_heightmapHeight, "MorvaEngine.TerrainData::get_heightmapHeight()", Bound,                        \
      int32_t(MorvaEngine::TerrainData*))                                                                              \
    X(TerrainData_get_heightmapScale, "MorvaEngine.TerrainData::get_heightmapScale()", Bound,                          \
      MorvaEngine::Vector3(MorvaEngine::TerrainData*))                                                                 \
    X(TerrainData_INTERNAL_get_size, "MorvaEngine.TerrainData::INTERNAL_get_size(MorvaEngine.Vector3&)", Bound,        \
      void(MorvaEngine::TerrainData*, MorvaEngine::Vector3*))                                                          \
    X(TerrainData_GetHeights,                                                                                          \
      "MorvaEngine.TerrainData::GetHeights(System.Int32,System.Int32,System.Int32,System.Int32)", Bound,               \
      managed::ArrayBase*(MorvaEngine::TerrainData*, int32_t, int32_t, int32_t, int32_t))                              \
    X(TerrainData_get_treeInstances, "MorvaEngine.TerrainData::get_treeInstances()", Bound,                            \
      managed::ArrayBase*(MorvaEngine::TerrainData*))                                                                  \
    X(TerrainData_get_treePrototypes, "MorvaEngine.TerrainData::get_treePrototypes()", Bound,                          \
      managed::ArrayBase*(MorvaEngine::TerrainData*))
