/*
 * Stores, loads and registers the terrain asset and tells its users about changes. The Transfer
 * templates define the stored layout; on reading, TerrainData::Transfer checks the result and
 * empties the asset if it is damaged. AwakeAfterLoadThreaded then prepares the base map and the
 * detail atlas, and AwakeAfterLoad completes the alpha maps, prototypes, height field and base
 * map. Users are kept as instance IDs and reached through UpdateUsers, which also announces the
 * asset's destruction.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/MeshSerializeTraits.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainPatchStrips.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Textures/Texture2D.h"

using Morva::GameObject;

// Compound math records carry this meta flag in the type tree.
static constexpr uint32_t kTerrainVectorMetaFlag = 0x200000;

// The same template reads and writes, so the names and order of these calls are the stored format.
// Renaming or moving one can make existing assets lose the field or misread what follows.
template <class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer) {
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize", kTerrainVectorMetaFlag);
    transfer.Transfer(tileOffset, "tileOffset", kTerrainVectorMetaFlag);
}

// Of the base map only its resolution is stored; the texture itself is made again in the awake
// steps.
template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}

// The index refers to a prototype list that DetailDatabase::Transfer handles after the instances,
// so it cannot be checked while a tree is being read.
template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer) {
    transfer.Transfer(position, "position", kTerrainVectorMetaFlag);
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer) {
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

// An alignment follows each array so that the next field starts on a boundary whatever the array's
// length.
template <class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer) {
    transfer.Transfer(bounds, "bounds");
    transfer.Transfer(layerIndices, "layerIndices");
    transfer.Align();
    transfer.Transfer(numberOfObjects, "numberOfObjects");
    transfer.Align();
}

template <class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
}

// The tree lists are stored inside the detail database's record, reached through m_TreeDatabase.
// That is why TerrainData hands its tree database to this one and has no tree entry in its own
// Transfer.
template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    // The stored name has no m_ prefix, unlike its neighbours. Making it match the member would
    // cut the field off from existing assets.
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

// The dimensions come after the arrays, so array lengths can be held against them only once the
// whole map is read. TerrainData::Transfer therefore checks at the end.
template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale", kTerrainVectorMetaFlag);
}

MORVA_IMPLEMENT_OBJECT_CLASS(TerrainData)

TerrainData::TerrainData(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode),
      m_SplatDatabase(this),
      m_TreeDatabase(this),
      m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this) {}

// A destructor's body runs before the members are destroyed, so colliders that answer this message
// release their shapes while the height map still exists.
TerrainData::~TerrainData() { UpdateUsers(kTerrainWillBeDestroyed); }

namespace {
// The stored form's counts against each other: nothing may index past what was actually read.
bool CheckTerrainDataConsistency(TerrainData& data, const char** reason) {
    // The first failing part ends the checks and its reason goes to the log, so the parts after it
    // may be damaged too. The caller therefore clears all of them.
    if (!data.GetHeightmap().CheckConsistency(reason)) return false;
    if (!data.GetDetailDatabase().CheckConsistency(reason)) return false;
    const SplatDatabase& splats = data.GetSplatDatabase();
    if (splats.GetAlphamapResolution() < 1 || splats.GetAlphamapResolution() > kMaxSplatMapResolution ||
        splats.GetBaseMapResolution() < 1 || splats.GetBaseMapResolution() > kMaxSplatMapResolution) {
        *reason = "alphamap or base map resolution out of range";
        return false;
    }
    return true;
}
}  // namespace

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", 1);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", 1);
    transfer.Transfer(m_Heightmap, "m_Heightmap", 1);
    // The branch is dropped at compile time for transfer types that do not read, so those need no
    // GetCachedReader.
    if constexpr (TransferFunction::kIsReading) {
        const char* reason = "the data ends early";
        CachedReader& reader = transfer.GetCachedReader();
        // The bounds test comes first: if the data ran out, the consistency check is skipped and
        // the default reason stands.
        if (reader.IsOutOfBounds() || !CheckTerrainDataConsistency(*this, &reason)) {
            ReportLogFormat(kLogModeError, "Terrain data '%s' is damaged (%s) and was not loaded", GetName(), reason);
            // Nothing half-read stays behind; the reader reports the object as corrupted.
            m_Heightmap.Clear();
            m_DetailDatabase.Clear();
            m_SplatDatabase.GetSplatPrototypes().clear();
            m_SplatDatabase.GetAlphaTextures().clear();
            // Resolutions cannot be emptied like the lists, so possibly damaged values are
            // replaced by a fixed one that is at least 1, as the check demands.
            m_SplatDatabase.SetAlphamapResolution(512);
            m_SplatDatabase.SetBaseMapResolution(512);
            m_TreeDatabase.GetInstances().clear();
            m_TreeDatabase.GetTreePrototypes().clear();
            // A reader that has run past its end already counts as failed. Only data that was read
            // in full but contradicts itself has to be reported here.
            if (!reader.IsOutOfBounds()) reader.ReportCorruptedCount(0);
        }
    }
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

void TerrainData::AwakeAfterLoadThreaded() {
    Super::AwakeAfterLoadThreaded();
    // The result is left for AwakeAfterLoad, which uploads it with UploadBasemap when the load was
    // threaded.
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.SetupPreloadAtlas();
}

void TerrainData::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Tests a single bit, so other bits may be set as well: mode 3 counts as threaded, mode 1 does
    // not.
    const bool threaded = (awakeMode & 2) != 0;
    m_SplatDatabase.CreateMissingAlphamaps(awakeMode);
    m_DetailDatabase.SetDirty();
    if (threaded) m_DetailDatabase.RefreshDirtyPrototypes();
    m_TreeDatabase.RefreshPrototypes();
    // Users hear of the flush only after alpha maps and prototypes are in place, since messages
    // are delivered during this call and receivers may read the data at once.
    UpdateUsers(kTerrainFlushEverythingImmediately);
    m_Heightmap.UpdateHeightFieldAndColliders();
    // After a threaded load the base map is normally computed already and only needs uploading. If
    // there is none, or the load was not threaded, it is recalculated here when dirty.
    if (threaded && m_SplatDatabase.GetBasemap() != nullptr)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

// Covers the trees only; the counts of the other parts are checked while reading, in Transfer.
void TerrainData::CheckConsistency() {
    Super::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::UpdateUsers(int flags) {
    if (m_Users.empty()) return;
    // A receiver may add or remove users: walk a copy.
    const std::set<int32_t> users = m_Users;
    // Because a copy is walked, a user removed by an earlier receiver still gets this message, and
    // one added meanwhile does not.
    for (int32_t id : users) {
        GameObject* gameObject = dynamic_object_cast<GameObject>(ResolveObjectReference(id));
        // An ID that no longer resolves to a game object is skipped but stays in the set until
        // RemoveUser is called with it.
        if (gameObject == nullptr) continue;
        MessageData data;
        data.type = kMessageIntParameter;
        data.data.intValue = flags;
        gameObject->SendMessageToComponents(kTerrainChanged, data);
    }
}

// Null is entered as ID 0, the same key RemoveUser and HasUser use for it. Users are a set and not
// a count: after two AddUser calls for one object, a single RemoveUser takes it out.
void TerrainData::AddUser(GameObject* gameObject) {
    m_Users.insert(gameObject != nullptr ? gameObject->GetInstanceID() : 0);
}

void TerrainData::RemoveUser(GameObject* gameObject) {
    m_Users.erase(gameObject != nullptr ? gameObject->GetInstanceID() : 0);
}

bool TerrainData::HasUser(GameObject* gameObject) const {
    return m_Users.count(gameObject != nullptr ? gameObject->GetInstanceID() : 0) != 0;
}

namespace {
void TerrainRenderingStartup() { QuadTreeNodeRenderer::InitializePool(); }
void TerrainRenderingShutdown() {
    QuadTreeNodeRenderer::CleanupPool();
    CleanupPatchIndexStrips();
    // The detail renderers' node pool went with the engine's pools.
    ForgetDetailPatchNodePool();
}
}  // namespace

void RegisterTerrainClasses() {
    static bool s_Registered = false;
    // Registration happens once per process; without this guard a second call would add the
    // lifecycle callbacks again.
    if (s_Registered) return;
    s_Registered = true;
    // The terrain manager lives as long as the terrain asset class.
    AddClassLifecycleCallbacks(TerrainData::kClassID, &TerrainData::RegisterClass, &InstallTerrainManager, nullptr,
                               &UninstallTerrainManager);
    AddClassLifecycleCallbacks(Morva::Tree::kClassID, &Morva::Tree::RegisterClass, &Morva::Tree::InitializeClass,
                               nullptr, nullptr);
    RegisterTerrainColliderClass();
    // The patch renderers' block pool and the shared patch strips live from start-up to shut-down. Order
    // -1: the pool goes after the render lists (order 0) have deleted the patch renderers they hold.
    RegisterInitializeAndCleanupCallbacks(&TerrainRenderingStartup, &TerrainRenderingShutdown, -1);
}
