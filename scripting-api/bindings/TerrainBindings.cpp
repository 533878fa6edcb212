// The terrain from managed code: the TerrainData asset's queries, the Terrain behaviour's native
// instance and its settings, and the terrain collider's asset. The behaviour holds its instance as a
// pointer-sized value; every call looks that value up among the live instances first, so a stale or
// made-up value raises NullReferenceException instead of being followed.
#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "platform/managed/Array.h"
#include "platform/managed/Object.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/terrain/Terrain.h"

namespace MorvaEngine {
namespace {

// Both memcpy calls on tree instances depend on this. It compares the total size and the offsets
// of two fields only, so swapping other fields of equal size on one side would still compile;
// change both structures together.
static_assert(sizeof(::TreeInstance) == sizeof(MorvaEngine::TreeInstance) &&
                  offsetof(::TreeInstance, index) == offsetof(MorvaEngine::TreeInstance, m_Index) &&
                  offsetof(::TreeInstance, temporaryDistance) ==
                      offsetof(MorvaEngine::TreeInstance, m_TemporaryDistance),
              "managed tree instances are copied byte for byte");

::TerrainData& TerrainDataOrThrow(ScriptingObject* self) {
    // The lookup gives null for a null wrapper, for instance ID 0, and for an ID that resolves to
    // nothing or to an object of another class. A cached pointer is returned without a class
    // check, so the cast relies on the wrapper being a TerrainData wrapper.
    auto* data = static_cast<::TerrainData*>(ScriptingWrapperToObject(self, ::TerrainData::kClassID));
    // The wrapper is handed to the raising call, so the exception is raised for this particular
    // object.
    if (data == nullptr) RaiseNullExceptionObject(self);
    return *data;
}

// The value managed code holds, accepted only when it names a live instance; it is never followed
// before that.
TerrainInstance& TerrainInstanceOrThrow(intptr_t handle) {
    // The cast only reinterprets the number as an address; nothing is read through it until IsLive
    // has accepted it.
    auto* instance = reinterpret_cast<TerrainInstance*>(handle);
    if (!TerrainInstance::IsLive(instance)) RaiseNullException("The terrain instance does not exist any more.");
    return *instance;
}

// Zero stands for no neighbour; any other value must be live.
TerrainInstance* TerrainNeighborOrThrow(intptr_t handle) {
    // A handle of 0 becomes a null neighbour, while a nonzero handle that is not live raises like
    // any other stale handle.
    return handle == 0 ? nullptr : &TerrainInstanceOrThrow(handle);
}

// Managed cannot be deduced from the argument, so each caller names it. The cast is not checked at
// run time and must therefore match the kind of the native object. A null object gives a null
// wrapper.
template <class Managed>
Managed* TerrainWrapper(Morva::Object* object) {
    return static_cast<Managed*>(object != nullptr ? GetScriptingWrapper(object) : nullptr);
}

// The first script on the instance's game object whose class is the engine's Terrain behaviour.
MorvaEngine::Terrain* ManagedTerrainOf(TerrainInstance* instance) {
    // Both early returns answer null, so a missing instance or game object is not an error for the
    // active-terrain getters.
    if (instance == nullptr) return nullptr;
    Morva::GameObject* gameObject = instance->GetGameObject();
    if (gameObject == nullptr) return nullptr;
    // Fetched once, before the loop, since it is the same for every component.
    ScriptingClass* terrainClass = managed::ClassOf<MorvaEngine::Terrain>();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        // The class ID is tested before the component is fetched, so the cast below is applied to
        // script components only.
        if (gameObject->GetComponentClassIDAtIndex(i) != Morva::MonoBehaviour::kClassID) continue;
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(gameObject->GetComponentAtIndex(i));
        // The comparison is for the exact class: a script whose class derives from Terrain does
        // not match. A null component is skipped and the search goes on.
        if (behaviour != nullptr && behaviour->GetClass() == terrainClass)
            return static_cast<MorvaEngine::Terrain*>(behaviour->GetInstance());
    }
    // Reached when the game object carries no Terrain script; the instance then has no managed
    // counterpart to return.
    return nullptr;
}

// --- TerrainData ---------------------------------------------------------------------------------

int32_t TerrainData_HasUser(MorvaEngine::TerrainData* self, MorvaEngine::GameObject* user) {
    ::TerrainData& data = TerrainDataOrThrow(self);
    // The user goes through the lookup that does not raise. A null or destroyed game object is
    // passed to HasUser as null, so only a dead TerrainData raises here.
    auto* gameObject = static_cast<Morva::GameObject*>(ScriptingWrapperToObject(user, Morva::GameObject::kClassID));
    return data.HasUser(gameObject) ? 1 : 0;
}
int32_t TerrainData_get_heightmapWidth(MorvaEngine::TerrainData* self) {
    // Width and height here are the heightmap's sample counts; the terrain's dimensions come from
    // the size getter.
    return TerrainDataOrThrow(self).GetHeightmap().GetWidth();
}
int32_t TerrainData_get_heightmapHeight(MorvaEngine::TerrainData* self) {
    return TerrainDataOrThrow(self).GetHeightmap().GetHeight();
}
Vector3 TerrainData_get_heightmapScale(MorvaEngine::TerrainData* self) {
    // The reference is valid only as long as the heightmap is, so the components are copied into a
    // managed vector before returning.
    const Vector3f& scale = TerrainDataOrThrow(self).GetHeightmap().GetScale();
    return Vector3{scale.x, scale.y, scale.z};
}
void TerrainData_INTERNAL_get_size(MorvaEngine::TerrainData* self, Vector3* out) {
    // Taken from the heightmap, like the scale, but delivered through the out pointer because of
    // the call's signature.
    const Vector3f size = TerrainDataOrThrow(self).GetHeightmap().GetSize();
    *out = Vector3{size.x, size.y, size.z};
}

managed::ArrayBase* TerrainData_GetHeights(MorvaEngine::TerrainData* self, int32_t xBase, int32_t yBase, int32_t width,
                                           int32_t height) {
    const Heightmap& map = TerrainDataOrThrow(self).GetHeightmap();
    // Negative sizes are refused too (the sums alone would let a large base carry them through); the
    // sums are taken in 64 bits so they cannot wrap.
    const int64_t xEnd = int64_t(xBase) + width, yEnd = int64_t(yBase) + height;
    // An end equal to the map's size is allowed, since it is exclusive. On a map 513 samples wide,
    // xBase 500 with width 13 ends at 513 and passes, while width 14 ends at 514 and raises.
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || xEnd > map.GetWidth() || yEnd > map.GetHeight())
        RaiseArgumentException("Trying to access out-of-bounds terrain height information.");
    // The first dimension is the height and the second the width. A request of width 3 and height
    // 2 gives an array of 2 by 3, so swapping the arguments would turn the shape around.
    auto* heights = managed::Array2D<float>::New(height, width);
    // An empty request within the bounds is legal and returns an array with no elements; the copy
    // is skipped because there is no storage to fill.
    if (width > 0 && height > 0) map.GetHeights(xBase, yBase, width, height, heights->Get());
    return heights;
}

managed::ArrayBase* TerrainData_get_treeInstances(MorvaEngine::TerrainData* self) {
    // Held by reference to avoid copying the whole list, since the block copy below makes the only
    // copy needed.
    const std::vector<::TreeInstance>& trees = TerrainDataOrThrow(self).GetTreeDatabase().GetInstances();
    auto* array = managed::Array<MorvaEngine::TreeInstance>::New(int32_t(trees.size()));
    // Copies all instances in one block, which is valid because the two layouts match. An empty
    // vector may hand out a null data pointer, which memcpy must not be given even for zero bytes,
    // hence the test.
    if (!trees.empty()) std::memcpy(array->begin(), trees.data(), trees.size() * sizeof(::TreeInstance));
    return array;
}

// The array holds newly created objects on each call. Changing a returned prototype does not alter
// the terrain's own prototype list.
managed::ArrayBase* TerrainData_get_treePrototypes(MorvaEngine::TerrainData* self) {
    const std::vector<::TreePrototype>& prototypes = TerrainDataOrThrow(self).GetTreeDatabase().GetTreePrototypes();
    auto* array = managed::Array<MorvaEngine::TreePrototype*>::New(int32_t(prototypes.size()));
    for (size_t i = 0; i < prototypes.size(); ++i) {
        auto* prototype = managed::New<MorvaEngine::TreePrototype>();
        // A prefab reference that yields no object becomes null in the managed prototype, and the
        // entry itself stays, so indices still match the native list.
        prototype->m_Prefab = TerrainWrapper<MorvaEngine::GameObject>(prototypes[i].prefab.Get());
        prototype->m_BendFactor = prototypes[i].bendFactor;
        (*array)[int32_t(i)] = prototype;
    }
    return array;
}

// --- TerrainCollider -------------------------------------------------------------------------------

void TerrainCollider_set_terrainData(MorvaEngine::TerrainCollider* self, MorvaEngine::TerrainData* value) {
    // The collider is looked up by its own class, and a null, destroyed or unrelated object ends
    // in the exception below.
    auto* collider =
        static_cast<Morva::TerrainCollider*>(ScriptingWrapperToObject(self, Morva::TerrainCollider::kClassID));
    if (collider == nullptr) RaiseNullExceptionObject(self);
    // The asset is stored as a reference by instance ID and is not resolved here. A null value
    // becomes ID 0, which clears the reference.
    collider->SetTerrainData(PPtr<::TerrainData>(value != nullptr ? value->GetInstanceID() : 0));
}

// --- Terrain: the instance -------------------------------------------------------------------------

void Terrain_MakeSureObjectIsAlive(MorvaEngine::Terrain* self) { (void)MonoBehaviourFromScriptingWrapper(self); }

// Creates the native instance for the behaviour's game object and returns its address as an
// integer. Managed code keeps that value and passes it back as the handle in the other instance
// calls, until Terrain_Cleanup ends its life.
intptr_t Terrain_Construct(MorvaEngine::Terrain* self) {
    Morva::MonoBehaviour* behaviour = MonoBehaviourFromScriptingWrapper(self);
    // Tested before Create, since the game object is read from the behaviour.
    if (behaviour == nullptr) RaiseNullExceptionObject(self);
    return reinterpret_cast<intptr_t>(TerrainInstance::Create(behaviour->GetGameObjectPtr()));
}

// Handle 0 means that nothing was constructed and is ignored. A nonzero handle has to be live, so
// one whose instance is already gone raises and never reaches Destroy.
void Terrain_Cleanup(intptr_t handle) {
    if (handle == 0) return;
    TerrainInstance::Destroy(&TerrainInstanceOrThrow(handle));
}

int32_t Terrain_GetEditorRenderFlags(intptr_t i) { return TerrainInstanceOrThrow(i).editorRenderFlags; }
// The flags are stored whole, replacing the previous ones; a caller that wants to change one bit
// has to read them first.
void Terrain_SetEditorRenderFlags(intptr_t i, int32_t flags) { TerrainInstanceOrThrow(i).editorRenderFlags = flags; }

MorvaEngine::TerrainData* Terrain_Internal_GetTerrainData(intptr_t i) {
    // An instance without terrain data answers null; only a handle that is not live raises.
    return TerrainWrapper<MorvaEngine::TerrainData>(TerrainInstanceOrThrow(i).GetTerrainData());
}
void Terrain_Internal_SetTerrainData(intptr_t i, MorvaEngine::TerrainData* value) {
    // The handle is checked before the asset is looked up, so a stale instance is reported
    // whatever the value is.
    TerrainInstance& instance = TerrainInstanceOrThrow(i);
    // The lookup does not raise: null, a destroyed asset or an ID of an unrelated class reaches
    // the instance as a null pointer.
    instance.SetTerrainData(static_cast<::TerrainData*>(ScriptingWrapperToObject(value, ::TerrainData::kClassID)));
}

// Generates a getter and setter that read and write the instance's field directly, with no
// clamping and no notification. A setting that needs either must have its own functions, as the
// density does below.
#define MORVA_TERRAIN_PLAIN_SETTING(Name, Type, member)                                            \
    Type Terrain_Internal_Get##Name(intptr_t i) { return Type(TerrainInstanceOrThrow(i).member); } \
    void Terrain_Internal_Set##Name(intptr_t i, Type value) { TerrainInstanceOrThrow(i).member = value; }
// This line produces Terrain_Internal_GetTreeDistance and Terrain_Internal_SetTreeDistance, both
// working on treeDistance. The names are pasted together, so searching for a full function name
// finds only its registration.
MORVA_TERRAIN_PLAIN_SETTING(TreeDistance, float, treeDistance)
MORVA_TERRAIN_PLAIN_SETTING(TreeBillboardDistance, float, treeBillboardDistance)
MORVA_TERRAIN_PLAIN_SETTING(TreeCrossFadeLength, float, treeCrossFadeLength)
MORVA_TERRAIN_PLAIN_SETTING(TreeMaximumFullLODCount, int32_t, treeMaximumFullLODCount)
MORVA_TERRAIN_PLAIN_SETTING(DetailObjectDistance, float, detailObjectDistance)
MORVA_TERRAIN_PLAIN_SETTING(HeightmapPixelError, float, heightmapPixelError)
MORVA_TERRAIN_PLAIN_SETTING(HeightmapMaximumLOD, int32_t, heightmapMaximumLOD)
MORVA_TERRAIN_PLAIN_SETTING(BasemapDistance, float, basemapDistance)
#undef MORVA_TERRAIN_PLAIN_SETTING

// Booleans cross as 0 or 1 both ways.
#define MORVA_TERRAIN_FLAG_SETTING(Name, member)                                                        \
    int32_t Terrain_Internal_Get##Name(intptr_t i) { return TerrainInstanceOrThrow(i).member ? 1 : 0; } \
    void Terrain_Internal_Set##Name(intptr_t i, int32_t value) { TerrainInstanceOrThrow(i).member = value != 0; }
MORVA_TERRAIN_FLAG_SETTING(CastShadows, castShadows)
MORVA_TERRAIN_FLAG_SETTING(DrawTreesAndFoliage, drawTreesAndFoliage)
MORVA_TERRAIN_FLAG_SETTING(CollectDetailPatches, collectDetailPatches)
#undef MORVA_TERRAIN_FLAG_SETTING

float Terrain_Internal_GetDetailObjectDensity(intptr_t i) { return TerrainInstanceOrThrow(i).GetDetailObjectDensity(); }
// Goes through the instance's own setter instead of writing a field, so whatever rule the instance
// applies to the density is kept.
void Terrain_Internal_SetDetailObjectDensity(intptr_t i, float value) {
    TerrainInstanceOrThrow(i).SetDetailObjectDensity(value);
}
int32_t Terrain_Internal_GetLightmapIndex(intptr_t i) { return TerrainInstanceOrThrow(i).GetLightmapIndex(); }
// The lightmap index and size also use the instance's accessors and are not written as plain
// fields.
void Terrain_Internal_SetLightmapIndex(intptr_t i, int32_t value) { TerrainInstanceOrThrow(i).SetLightmapIndex(value); }
int32_t Terrain_Internal_GetLightmapSize(intptr_t i) { return TerrainInstanceOrThrow(i).GetLightmapSize(); }
void Terrain_Internal_SetLightmapSize(intptr_t i, int32_t value) { TerrainInstanceOrThrow(i).SetLightmapSize(value); }

MorvaEngine::Material* Terrain_Internal_GetMaterialTemplate(intptr_t i) {
    // Null stands for an instance without a material template.
    return TerrainWrapper<MorvaEngine::Material>(TerrainInstanceOrThrow(i).GetMaterialTemplate());
}
void Terrain_Internal_SetMaterialTemplate(intptr_t i, MorvaEngine::Material* value) {
    TerrainInstance& instance = TerrainInstanceOrThrow(i);
    // Passes on what the wrapper lookup finds. The instance was checked on the line above, so a
    // stale handle raises before the material is looked up.
    instance.SetMaterialTemplate(MaterialFromScriptingWrapper(value));
}

// The managed Terrain is the first parameter of this call's signature but is not used: the handle
// alone selects the instance. The same holds for the two tree calls below.
float Terrain_INTERNAL_CALL_Internal_SampleHeight(MorvaEngine::Terrain*, intptr_t i, Vector3* position) {
    return TerrainInstanceOrThrow(i).SampleHeight(Vector3f(position->x, position->y, position->z));
}
void Terrain_Internal_ApplyDelayedHeightmapModification(intptr_t i) {
    TerrainInstanceOrThrow(i).ApplyDelayedHeightmapModification();
}
void Terrain_INTERNAL_CALL_Internal_AddTreeInstance(MorvaEngine::Terrain*, intptr_t i,
                                                    MorvaEngine::TreeInstance* tree) {
    TerrainInstance& instance = TerrainInstanceOrThrow(i);
    ::TreeInstance native;
    // The copy gives AddTreeInstance a properly typed native object instead of a reinterpreted
    // managed one. It reads sizeof(native) bytes from the managed structure, which the layout
    // assertion guarantees to be its full size.
    std::memcpy(static_cast<void*>(&native), tree, sizeof(native));
    instance.AddTreeInstance(native);
}
void Terrain_INTERNAL_CALL_Internal_RemoveTrees(MorvaEngine::Terrain*, intptr_t i, Vector2* position, float radius,
                                                int32_t prototypeIndex) {
    // The two-component position is split into separate coordinates, and the radius and prototype
    // index follow unchanged.
    TerrainInstanceOrThrow(i).RemoveTrees(position->x, position->y, radius, prototypeIndex);
}
// All five handles are checked before anything is set. If only the right neighbour is stale, the
// call raises with the instance's previous neighbours still in place.
void Terrain_Internal_SetNeighbors(intptr_t i, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom) {
    TerrainInstance& instance = TerrainInstanceOrThrow(i);
    TerrainInstance* l = TerrainNeighborOrThrow(left);
    TerrainInstance* t = TerrainNeighborOrThrow(top);
    TerrainInstance* r = TerrainNeighborOrThrow(right);
    TerrainInstance* b = TerrainNeighborOrThrow(bottom);
    // The order is left, top, right, bottom. All four parameters have the same type, so the
    // compiler would not notice a swap.
    instance.SetNeighbors(l, t, r, b);
}
Vector3 Terrain_Internal_GetPosition(intptr_t i) {
    // The position is returned by value and converted to the managed vector, so changing the
    // result does not move the terrain.
    const Vector3f position = TerrainInstanceOrThrow(i).GetPosition();
    return Vector3{position.x, position.y, position.z};
}
void Terrain_Internal_Flush(intptr_t i) { TerrainInstanceOrThrow(i).Flush(); }
// The flags are forwarded without being interpreted here; the instance decides what they refresh.
void Terrain_Internal_OnTerrainChanged(intptr_t i, int32_t flags) { TerrainInstanceOrThrow(i).OnTerrainChanged(flags); }
// The enable and disable calls act on an existing instance, so they are valid only between
// Terrain_Construct and Terrain_Cleanup.
void Terrain_Internal_OnEnable(intptr_t i) { TerrainInstanceOrThrow(i).OnEnable(); }
void Terrain_Internal_OnDisable(intptr_t i) { TerrainInstanceOrThrow(i).OnDisable(); }

MorvaEngine::Terrain* Terrain_get_activeTerrain() {
    ITerrainManager* manager = GetITerrainManager();
    // Without a terrain manager there is no active terrain, so the answer is null and not an
    // exception. The same null results when the active instance has no Terrain script.
    return manager != nullptr ? ManagedTerrainOf(manager->GetActiveTerrain()) : nullptr;
}

managed::ArrayBase* Terrain_get_activeTerrains() {
    ITerrainManager* manager = GetITerrainManager();
    // A copy: finding the managed components must not walk the manager's own list.
    const TerrainInstanceList terrains = manager != nullptr ? manager->GetActiveTerrains() : TerrainInstanceList();
    // Sized from the copied list, so the array has one element for each active instance and is
    // empty, not null, when there is no manager.
    auto* array = managed::Array<MorvaEngine::Terrain*>::New(int32_t(terrains.size()));
    int32_t k = 0;
    // An instance without a Terrain script puts null in its place and is not skipped, so callers
    // may meet null elements.
    for (TerrainInstance* instance : terrains) (*array)[k++] = ManagedTerrainOf(instance);
    return array;
}

}  // namespace

void RegisterTerrainBindings() {
// One name serves as both the call's identifier and the function's address, so a function has to
// be spelled exactly like its entry in ICall.
#define MORVA_REGISTER_TERRAIN_ICALL(id) RegisterICall<ICall::id>(&id);
    // The setting macros above only define functions. Each generated getter and setter still needs
    // its own line in this list, so adding a setting means one macro line there and two lines
    // here.
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_HasUser)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_get_heightmapWidth)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_get_heightmapHeight)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_get_heightmapScale)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_INTERNAL_get_size)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_GetHeights)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_get_treeInstances)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainData_get_treePrototypes)
    MORVA_REGISTER_TERRAIN_ICALL(TerrainCollider_set_terrainData)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_MakeSureObjectIsAlive)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Construct)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Cleanup)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_GetEditorRenderFlags)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_SetEditorRenderFlags)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetTerrainData)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetTerrainData)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetTreeDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetTreeDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetTreeBillboardDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetTreeBillboardDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetTreeCrossFadeLength)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetTreeCrossFadeLength)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetTreeMaximumFullLODCount)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetTreeMaximumFullLODCount)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetDetailObjectDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetDetailObjectDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetDetailObjectDensity)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetDetailObjectDensity)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetHeightmapPixelError)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetHeightmapPixelError)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetHeightmapMaximumLOD)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetHeightmapMaximumLOD)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetBasemapDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetBasemapDistance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetLightmapIndex)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetLightmapIndex)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetLightmapSize)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetLightmapSize)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetCastShadows)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetCastShadows)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetMaterialTemplate)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetMaterialTemplate)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetDrawTreesAndFoliage)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetDrawTreesAndFoliage)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetCollectDetailPatches)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetCollectDetailPatches)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_INTERNAL_CALL_Internal_SampleHeight)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_ApplyDelayedHeightmapModification)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_INTERNAL_CALL_Internal_AddTreeInstance)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_SetNeighbors)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_GetPosition)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_Flush)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_INTERNAL_CALL_Internal_RemoveTrees)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_OnTerrainChanged)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_OnEnable)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_Internal_OnDisable)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_get_activeTerrain)
    MORVA_REGISTER_TERRAIN_ICALL(Terrain_get_activeTerrains)
#undef MORVA_REGISTER_TERRAIN_ICALL
}

}  // namespace MorvaEngine
