#pragma once
// The managed terrain: the Terrain behaviour (its settings live in its serialized fields and are
// pushed into a native terrain instance it creates on demand), the TerrainData asset, the tree
// records, and the TerrainCollider component.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"

namespace MorvaEngine {

class Material;

enum class TerrainRenderFlags : int32_t { heightmap = 1, trees = 2, details = 4, all = 7 };
MORVA_ENUM("MorvaEngine", TerrainRenderFlags, heightmap, trees, details, all)

enum class TerrainChangedFlags : int32_t {
    NoChange = 0,
    Heightmap = 1,
    TreeInstances = 2,
    DelayedHeightmapUpdate = 4,
    FlushEverythingImmediately = 8,
    RemoveDirtyDetailsImmediately = 16,
    WillBeDestroyed = 256
};
MORVA_ENUM("MorvaEngine", TerrainChangedFlags, NoChange, Heightmap, TreeInstances, DelayedHeightmapUpdate,
           FlushEverythingImmediately, RemoveDirtyDetailsImmediately, WillBeDestroyed)

// One tree of a terrain, copied byte for byte from the engine's record. The position is normalized
// to the terrain.
struct TreeInstance {
    MORVA_VALUE_TYPE("MorvaEngine", TreeInstance)
  public:
    Vector3 m_Position;
    float m_WidthScale;
    float m_HeightScale;
    Color32 m_Color;
    Color32 m_LightmapColor;
    int32_t m_Index;
    float m_TemporaryDistance;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    float get_widthScale() const { return m_WidthScale; }
    void set_widthScale(float value) { m_WidthScale = value; }
    float get_heightScale() const { return m_HeightScale; }
    void set_heightScale(float value) { m_HeightScale = value; }
    int32_t get_prototypeIndex() const { return m_Index; }
    void set_prototypeIndex(int32_t value) { m_Index = value; }
};

class TreePrototype : public System::Object {
    MORVA_CLASS("MorvaEngine", TreePrototype, System::Object)
  public:
    GameObject* get_prefab() const { return m_Prefab; }
    void set_prefab(GameObject* value) { m_Prefab = value; }

    GameObject* m_Prefab = nullptr;
    float m_BendFactor = 0.0f;
};

class TerrainData : public Object {
    MORVA_CLASS("MorvaEngine", TerrainData, Object)
  public:
    bool HasUser(GameObject* user);
    int32_t get_heightmapWidth();
    int32_t get_heightmapHeight();
    Vector3 get_heightmapScale();
    Vector3 get_size();
    // Normalized heights, [height, width]; ArgumentException outside the height map.
    managed::Array2D<float>* GetHeights(int32_t xBase, int32_t yBase, int32_t width, int32_t height);
    managed::Array<TreeInstance>* get_treeInstances();
    managed::Array<TreePrototype*>* get_treePrototypes();
};

class TerrainCollider : public Collider {
    MORVA_CLASS("MorvaEngine", TerrainCollider, Collider)
  public:
    void set_terrainData(TerrainData* value);
};

class Terrain : public MonoBehaviour {
    MORVA_CLASS("MorvaEngine", Terrain, MonoBehaviour)
  public:
    Terrain() : Terrain(managed::NoConstructorTag{}) { Ctor(); }
    explicit Terrain(managed::NoConstructorTag) {}
    // The defaults are the field initialisers; the constructor runs the behaviour's.
    void Ctor() { MonoBehaviour::Ctor(); }

    // The native instance, created and given every setting on first use.
    intptr_t get_InstanceObject();
    void set_InstanceObject(intptr_t value) { m_TerrainInstance = value; }

    // Each setting is its field: setting stores and pushes it; reading pushes it again when the
    // instance holds another value, so the managed value always wins.
    TerrainData* get_terrainData();
    void set_terrainData(TerrainData* value);
    float get_treeDistance();
    void set_treeDistance(float value);
    float get_treeBillboardDistance();
    void set_treeBillboardDistance(float value);
    float get_treeCrossFadeLength();
    void set_treeCrossFadeLength(float value);
    int32_t get_treeMaximumFullLODCount();
    void set_treeMaximumFullLODCount(int32_t value);
    float get_detailObjectDistance();
    void set_detailObjectDistance(float value);
    float get_detailObjectDensity();
    void set_detailObjectDensity(float value);
    float get_heightmapPixelError();
    void set_heightmapPixelError(float value);
    int32_t get_heightmapMaximumLOD();
    void set_heightmapMaximumLOD(int32_t value);
    float get_basemapDistance();
    void set_basemapDistance(float value);
    float get_splatmapDistance() { return get_basemapDistance(); }
    void set_splatmapDistance(float value) { set_basemapDistance(value); }
    int32_t get_lightmapIndex();
    void set_lightmapIndex(int32_t value);
    int32_t get_lightmapSize();
    void set_lightmapSize(int32_t value);
    bool get_castShadows();
    void set_castShadows(bool value);
    Material* get_materialTemplate();
    void set_materialTemplate(Material* value);
    bool get_drawTreesAndFoliage();
    void set_drawTreesAndFoliage(bool value);
    bool get_collectDetailPatches();
    void set_collectDetailPatches(bool value);

    void SetLightmapIndex(int32_t value) { set_lightmapIndex(value); }
    void ShiftLightmapIndex(int32_t offset) { set_lightmapIndex(get_lightmapIndex() + offset); }
    TerrainRenderFlags get_editorRenderFlags();
    void set_editorRenderFlags(TerrainRenderFlags value);
    float SampleHeight(Vector3 worldPosition);
    void AddTreeInstance(TreeInstance instance);
    void RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex);
    void ApplyDelayedHeightmapModification();
    Vector3 GetPosition();
    void Flush();
    void OnTerrainChanged(TerrainChangedFlags flags);
    // Zero for each neighbour that is null (or destroyed).
    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);

    // The behaviour messages. OnDestroy frees the instance and forgets it.
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    static Terrain* get_activeTerrain();
    static managed::Array<Terrain*>* get_activeTerrains();
    // A static game object "Terrain" with a terrain and a terrain collider both using the data.
    static GameObject* CreateTerrainGameObject(TerrainData* assignTerrain);
    // Disables the active terrains without data and re-enables those their data no longer counts
    // as users.
    static void ReconnectTerrainData();

    TerrainData* m_TerrainData = nullptr;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    float m_HeightmapPixelError = 5.0f;
    float m_SplatMapDistance = 1000.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    bool m_CastShadows = true;
    int32_t m_LightmapIndex = -1;
    int32_t m_LightmapSize = 1024;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    Material* m_MaterialTemplate = nullptr;
    intptr_t m_TerrainInstance = 0;

  private:
    void MakeSureObjectIsAlive();
    intptr_t Construct();
};

// The terrain classes of the engine image, in base-first order (after the physics classes).
void RegisterTerrainApiClasses();

}  // namespace MorvaEngine
