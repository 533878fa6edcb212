/*
 * Forwards the managed terrain API to the engine's internal calls and registers the terrain types.
 * A Terrain holds its settings twice: in serialized managed fields and in a native instance
 * reached through the handle m_TerrainInstance. get_InstanceObject builds that instance on first
 * use and fills it from the fields. Setters write the field and then the native value, and getters
 * push the field again when the two differ, so the field wins. OnDestroy releases the instance and
 * clears the handle. TerrainData and TerrainCollider keep no managed copy here and pass each call
 * straight on.
 */
#include "scripting-api/terrain/Terrain.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/rendering/Material.h"

namespace MorvaEngine {

// Arrays from the engine are read in place as TreeInstance elements, so element 2 must begin at
// byte 72. The check covers the size alone: swapping two fields of equal size would pass it and
// still misread the data.
static_assert(sizeof(TreeInstance) == 36, "tree instances are copied byte for byte from the engine's 36");

namespace {
// Being noreturn, it tells the compiler that the code after a failed check is never reached.
[[noreturn]] void ThrowTerrainNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

// Reads a numeric or flag setting: the instance's value is replaced by the field's when they differ
// (a NaN field never compares equal, so it is pushed on every read).
template <ICall GetId, ICall SetId, class Field>
Field ReadTerrainSetting(intptr_t instance, Field field) {
    // The field is converted to the internal call's own return type before the comparison. Where a
    // flag comes back as an integer, true is compared as 1.
    auto native = ICallCell<GetId>::Invoke(instance);
    using Native = decltype(native);
    // With a field of 50 and a native value of 80, 50 is pushed and 50 is returned. When both are
    // 50, the read costs one internal call and writes nothing.
    if (!(native == static_cast<Native>(field))) ICallCell<SetId>::Invoke(instance, static_cast<Native>(field));
    // The field is returned and not the native value, so a change made only on the native side is
    // undone by the next read and is not reported.
    return field;
}

// The same for an engine object, compared by the engine-object rules (a destroyed object is null).
template <ICall GetId, ICall SetId, class T>
T* ReadTerrainObjectSetting(intptr_t instance, T* field) {
    Object* native = ICallCell<GetId>::Invoke(instance);
    // A destroyed field object and a null native one count as equal, so nothing is pushed for that
    // pair.
    if (Object::op_Inequality(native, field)) ICallCell<SetId>::Invoke(instance, field);
    // The pointer is returned as stored, even when its object has been destroyed. Callers that go
    // on to use it should test it with TerrainAlive, as ReconnectTerrainData does.
    return field;
}

// The engine's conversion is used because a destroyed object can still have a non-null pointer,
// which a plain nullptr test would accept.
bool TerrainAlive(Object* object) { return Object::op_Implicit(object); }
}  // namespace

// --- TerrainData -----------------------------------------------------------------------------------

bool TerrainData::HasUser(GameObject* user) { return ICallCell<ICall::TerrainData_HasUser>::Invoke(this, user) != 0; }
int32_t TerrainData::get_heightmapWidth() { return ICallCell<ICall::TerrainData_get_heightmapWidth>::Invoke(this); }
int32_t TerrainData::get_heightmapHeight() { return ICallCell<ICall::TerrainData_get_heightmapHeight>::Invoke(this); }
Vector3 TerrainData::get_heightmapScale() { return ICallCell<ICall::TerrainData_get_heightmapScale>::Invoke(this); }
Vector3 TerrainData::get_size() {
    // This call writes its result through a pointer, unlike heightmapScale, whose call returns the
    // vector. The zero start gives v a defined value before the call.
    Vector3 v{};
    ICallCell<ICall::TerrainData_INTERNAL_get_size>::Invoke(this, &v);
    return v;
}
managed::Array2D<float>* TerrainData::GetHeights(int32_t xBase, int32_t yBase, int32_t width, int32_t height) {
    // The result is discarded, so the call matters only for its effect: the array's class is
    // requested before the engine hands back an array of that type. The other array getters follow
    // the same order.
    managed::ClassOf<managed::Array2D<float>>();
    // static_cast makes no run-time check, so the element type and rank named here must agree with
    // what the internal call returns. A null result passes through as null.
    return static_cast<managed::Array2D<float>*>(
        ICallCell<ICall::TerrainData_GetHeights>::Invoke(this, xBase, yBase, width, height));
}
managed::Array<TreeInstance>* TerrainData::get_treeInstances() {
    managed::ClassOf<managed::Array<TreeInstance>>();
    // The elements are whole TreeInstance values and not pointers, which is why the size check at
    // the top matters here.
    return static_cast<managed::Array<TreeInstance>*>(ICallCell<ICall::TerrainData_get_treeInstances>::Invoke(this));
}
managed::Array<TreePrototype*>* TerrainData::get_treePrototypes() {
    managed::ClassOf<managed::Array<TreePrototype*>>();
    return static_cast<managed::Array<TreePrototype*>*>(ICallCell<ICall::TerrainData_get_treePrototypes>::Invoke(this));
}

void TerrainCollider::set_terrainData(TerrainData* value) {
    // The collider is addressed by the object itself; it has no separate instance handle as
    // Terrain has.
    ICallCell<ICall::TerrainCollider_set_terrainData>::Invoke(this, value);
}

// --- Terrain: the instance and its settings ---------------------------------------------------------

void Terrain::MakeSureObjectIsAlive() { ICallCell<ICall::Terrain_MakeSureObjectIsAlive>::Invoke(this); }
// Only returns the new handle. Storing it and filling in the settings is left to
// get_InstanceObject.
intptr_t Terrain::Construct() { return ICallCell<ICall::Terrain_Construct>::Invoke(this); }

// Each member that needs the native instance should come through here and not read
// m_TerrainInstance directly, because the handle may not have been built yet.
intptr_t Terrain::get_InstanceObject() {
    // The check runs on every access, ahead of the cached handle, and not just when the instance
    // is built.
    MakeSureObjectIsAlive();
    // Zero means that no instance exists, either because none was needed so far or because
    // OnDestroy cleared the handle.
    if (m_TerrainInstance == 0) {
        // The handle is stored before the settings are pushed, so a nested call during the pushes
        // would find it and not construct a second instance.
        m_TerrainInstance = Construct();
        intptr_t i = m_TerrainInstance;
        // All sixteen serialized settings are pushed here, so a new instance starts from the saved
        // values and not from native defaults. A new setting needs a line here as well as its
        // accessors and its field binding.
        ICallCell<ICall::Terrain_Internal_SetTerrainData>::Invoke(i, m_TerrainData);
        ICallCell<ICall::Terrain_Internal_SetTreeDistance>::Invoke(i, m_TreeDistance);
        ICallCell<ICall::Terrain_Internal_SetTreeBillboardDistance>::Invoke(i, m_TreeBillboardDistance);
        ICallCell<ICall::Terrain_Internal_SetTreeCrossFadeLength>::Invoke(i, m_TreeCrossFadeLength);
        ICallCell<ICall::Terrain_Internal_SetTreeMaximumFullLODCount>::Invoke(i, m_TreeMaximumFullLODCount);
        ICallCell<ICall::Terrain_Internal_SetDetailObjectDistance>::Invoke(i, m_DetailObjectDistance);
        ICallCell<ICall::Terrain_Internal_SetDetailObjectDensity>::Invoke(i, m_DetailObjectDensity);
        ICallCell<ICall::Terrain_Internal_SetHeightmapPixelError>::Invoke(i, m_HeightmapPixelError);
        // The basemap distance is stored in the field m_SplatMapDistance; the two names mean the
        // same setting.
        ICallCell<ICall::Terrain_Internal_SetBasemapDistance>::Invoke(i, m_SplatMapDistance);
        ICallCell<ICall::Terrain_Internal_SetHeightmapMaximumLOD>::Invoke(i, m_HeightmapMaximumLOD);
        // Flags cross to the engine as 32-bit integers, so true is sent as 1 and false as 0.
        ICallCell<ICall::Terrain_Internal_SetCastShadows>::Invoke(i, int32_t(m_CastShadows));
        ICallCell<ICall::Terrain_Internal_SetLightmapIndex>::Invoke(i, m_LightmapIndex);
        ICallCell<ICall::Terrain_Internal_SetLightmapSize>::Invoke(i, m_LightmapSize);
        ICallCell<ICall::Terrain_Internal_SetDrawTreesAndFoliage>::Invoke(i, int32_t(m_DrawTreesAndFoliage));
        ICallCell<ICall::Terrain_Internal_SetCollectDetailPatches>::Invoke(i, int32_t(m_CollectDetailPatches));
        ICallCell<ICall::Terrain_Internal_SetMaterialTemplate>::Invoke(i, m_MaterialTemplate);
    }
    return m_TerrainInstance;
}

// Defines the getter and setter of one setting. The setter stores the field first because
// get_InstanceObject may build the instance: setting treeDistance to 500 on a fresh terrain stores
// 500, pushes it with the other settings during the build, and then sends it once more. In the
// opposite order the build would push the old value first.
#define MORVA_TERRAIN_SETTING(Type, prop, Name, field, Native)                                                  \
    Type Terrain::get_##prop() {                                                                                \
        return ReadTerrainSetting<ICall::Terrain_Internal_Get##Name, ICall::Terrain_Internal_Set##Name>(        \
            get_InstanceObject(), field);                                                                       \
    }                                                                                                           \
    void Terrain::set_##prop(Type value) {                                                                      \
        field = value;                                                                                          \
        ICallCell<ICall::Terrain_Internal_Set##Name>::Invoke(get_InstanceObject(), static_cast<Native>(value)); \
    }
// The columns are managed type, property name, internal call suffix, backing field and the type
// sent to the engine. The flag rows send int32_t. The two object settings are written out below
// because they are compared by other rules.
MORVA_TERRAIN_SETTING(float, treeDistance, TreeDistance, m_TreeDistance, float)
MORVA_TERRAIN_SETTING(float, treeBillboardDistance, TreeBillboardDistance, m_TreeBillboardDistance, float)
MORVA_TERRAIN_SETTING(float, treeCrossFadeLength, TreeCrossFadeLength, m_TreeCrossFadeLength, float)
MORVA_TERRAIN_SETTING(int32_t, treeMaximumFullLODCount, TreeMaximumFullLODCount, m_TreeMaximumFullLODCount, int32_t)
MORVA_TERRAIN_SETTING(float, detailObjectDistance, DetailObjectDistance, m_DetailObjectDistance, float)
MORVA_TERRAIN_SETTING(float, detailObjectDensity, DetailObjectDensity, m_DetailObjectDensity, float)
MORVA_TERRAIN_SETTING(float, heightmapPixelError, HeightmapPixelError, m_HeightmapPixelError, float)
MORVA_TERRAIN_SETTING(int32_t, heightmapMaximumLOD, HeightmapMaximumLOD, m_HeightmapMaximumLOD, int32_t)
MORVA_TERRAIN_SETTING(float, basemapDistance, BasemapDistance, m_SplatMapDistance, float)
MORVA_TERRAIN_SETTING(int32_t, lightmapIndex, LightmapIndex, m_LightmapIndex, int32_t)
MORVA_TERRAIN_SETTING(int32_t, lightmapSize, LightmapSize, m_LightmapSize, int32_t)
MORVA_TERRAIN_SETTING(bool, castShadows, CastShadows, m_CastShadows, int32_t)
MORVA_TERRAIN_SETTING(bool, drawTreesAndFoliage, DrawTreesAndFoliage, m_DrawTreesAndFoliage, int32_t)
MORVA_TERRAIN_SETTING(bool, collectDetailPatches, CollectDetailPatches, m_CollectDetailPatches, int32_t)
#undef MORVA_TERRAIN_SETTING

TerrainData* Terrain::get_terrainData() {
    // A read can build the instance and can write to it, so this getter is not free of side
    // effects.
    return ReadTerrainObjectSetting<ICall::Terrain_Internal_GetTerrainData, ICall::Terrain_Internal_SetTerrainData>(
        get_InstanceObject(), m_TerrainData);
}
void Terrain::set_terrainData(TerrainData* value) {
    // The field is set first for the same reason as in the macro: a build triggered on the next
    // line then already uses the new data. A null value is stored and forwarded like any other.
    m_TerrainData = value;
    ICallCell<ICall::Terrain_Internal_SetTerrainData>::Invoke(get_InstanceObject(), value);
}
Material* Terrain::get_materialTemplate() {
    return ReadTerrainObjectSetting<ICall::Terrain_Internal_GetMaterialTemplate,
                                    ICall::Terrain_Internal_SetMaterialTemplate>(get_InstanceObject(),
                                                                                 m_MaterialTemplate);
}
void Terrain::set_materialTemplate(Material* value) {
    // Without this store the next read would find the old field and push it over the new material.
    m_MaterialTemplate = value;
    ICallCell<ICall::Terrain_Internal_SetMaterialTemplate>::Invoke(get_InstanceObject(), value);
}

// --- Terrain: forwarding members ---------------------------------------------------------------------

TerrainRenderFlags Terrain::get_editorRenderFlags() {
    return static_cast<TerrainRenderFlags>(
        ICallCell<ICall::Terrain_GetEditorRenderFlags>::Invoke(get_InstanceObject()));
}
void Terrain::set_editorRenderFlags(TerrainRenderFlags value) {
    // The flags have no managed field, so they live only in the native instance and are not
    // restored when get_InstanceObject builds a new one.
    ICallCell<ICall::Terrain_SetEditorRenderFlags>::Invoke(get_InstanceObject(), static_cast<int32_t>(value));
}
float Terrain::SampleHeight(Vector3 worldPosition) {
    // The call takes both the object and its instance handle. The position goes by address, but it
    // is this method's own copy, so the caller's vector cannot change.
    return ICallCell<ICall::Terrain_INTERNAL_CALL_Internal_SampleHeight>::Invoke(this, get_InstanceObject(),
                                                                                 &worldPosition);
}
void Terrain::AddTreeInstance(TreeInstance instance) {
    // The engine receives the address of a local copy that lives only until this method returns.
    ICallCell<ICall::Terrain_INTERNAL_CALL_Internal_AddTreeInstance>::Invoke(this, get_InstanceObject(), &instance);
}
void Terrain::RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex) {
    ICallCell<ICall::Terrain_INTERNAL_CALL_Internal_RemoveTrees>::Invoke(this, get_InstanceObject(), &position, radius,
                                                                         prototypeIndex);
}
void Terrain::ApplyDelayedHeightmapModification() {
    ICallCell<ICall::Terrain_Internal_ApplyDelayedHeightmapModification>::Invoke(get_InstanceObject());
}
Vector3 Terrain::GetPosition() { return ICallCell<ICall::Terrain_Internal_GetPosition>::Invoke(get_InstanceObject()); }
void Terrain::Flush() { ICallCell<ICall::Terrain_Internal_Flush>::Invoke(get_InstanceObject()); }
void Terrain::OnTerrainChanged(TerrainChangedFlags flags) {
    ICallCell<ICall::Terrain_Internal_OnTerrainChanged>::Invoke(get_InstanceObject(), static_cast<int32_t>(flags));
}

// Sends the four neighbors to this terrain's instance only. The neighbors themselves are told
// nothing, so a link in both directions takes a call on each terrain. With only top given, the
// engine receives this handle followed by 0, top's handle, 0 and 0.
void Terrain::SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom) {
    intptr_t self = get_InstanceObject();
    // A null or destroyed neighbor becomes handle 0. The test has to come first, since
    // get_InstanceObject would otherwise be called on an object that is gone. For a living
    // neighbor the call may build its instance.
    auto instanceOf = [](Terrain* t) -> intptr_t { return TerrainAlive(t) ? t->get_InstanceObject() : 0; };
    // The handles are fetched one by one into locals because C++ does not fix the order in which
    // call arguments are evaluated, and each fetch may build an instance.
    intptr_t l = instanceOf(left);
    intptr_t t = instanceOf(top);
    intptr_t r = instanceOf(right);
    intptr_t b = instanceOf(bottom);
    ICallCell<ICall::Terrain_Internal_SetNeighbors>::Invoke(self, l, t, r, b);
}

void Terrain::OnEnable() { ICallCell<ICall::Terrain_Internal_OnEnable>::Invoke(get_InstanceObject()); }
void Terrain::OnDisable() { ICallCell<ICall::Terrain_Internal_OnDisable>::Invoke(get_InstanceObject()); }
void Terrain::OnDestroy() {
    // Disabling comes first because it needs the instance that the next line releases. It goes
    // through get_InstanceObject, so a terrain that had no instance gets one before the cleanup.
    OnDisable();
    // The field is read directly here, since OnDisable has just made sure that it is filled.
    ICallCell<ICall::Terrain_Cleanup>::Invoke(m_TerrainInstance);
    // Clearing the handle keeps the released instance from being used again; a later access would
    // see 0 and construct a new one.
    m_TerrainInstance = 0;
}

Terrain* Terrain::get_activeTerrain() { return ICallCell<ICall::Terrain_get_activeTerrain>::Invoke(); }
managed::Array<Terrain*>* Terrain::get_activeTerrains() {
    // As in the TerrainData getters, the array class is requested before the engine is asked for
    // the array.
    managed::ClassOf<managed::Array<Terrain*>>();
    return static_cast<managed::Array<Terrain*>*>(ICallCell<ICall::Terrain_get_activeTerrains>::Invoke());
}

GameObject* Terrain::CreateTerrainGameObject(TerrainData* assignTerrain) {
    // Both component types are passed to the constructor, so the object is created with its
    // Terrain and TerrainCollider and the lookups below can find them.
    auto* types = managed::Array<System::Type*>::New(2);
    (*types)[0] = managed::TypeOf<Terrain>();
    (*types)[1] = managed::TypeOf<TerrainCollider>();
    auto* go = managed::New<GameObject>(MORVA_LITERAL("Terrain"), types);
    go->set_isStatic(true);
    Terrain* terrain = go->GetComponent<Terrain>();
    TerrainCollider* collider = go->GetComponent<TerrainCollider>();
    // Both components are tested before either receives the data, so a missing one cannot leave
    // the other half set up.
    if (!TerrainAlive(terrain) || !TerrainAlive(collider)) ThrowTerrainNullReference();
    // The collider and the terrain each keep their own link to the data, so both have to be given
    // the same object.
    collider->set_terrainData(assignTerrain);
    terrain->set_terrainData(assignTerrain);
    // Enabling comes after the data is set: set_terrainData has by then built the instance, so it
    // is enabled with assignTerrain already in place.
    terrain->OnEnable();
    return go;
}

// The copy keeps the walk steady while OnEnable and OnDisable change the manager's list.
void Terrain::ReconnectTerrainData() {
    managed::Array<Terrain*>* active = get_activeTerrains();
    auto* terrains = managed::New<managed::List<Terrain*>>();
    // A null array is tested before its length is read and gives an empty list, so the method then
    // does nothing.
    for (int32_t i = 0; active != nullptr && i < active->Length(); ++i) terrains->Add((*active)[i]);
    for (Terrain* terrain : *terrains) {
        // The getter also pushes the field to the instance when the two differ, so both agree
        // before the checks below.
        TerrainData* data = terrain->get_terrainData();
        // There are three outcomes. Without living data the terrain is only disabled. With data
        // that does not count this object as a user it is disabled and enabled again. With data
        // that already knows it, nothing happens.
        if (!TerrainAlive(data)) {
            terrain->OnDisable();
        } else if (!data->HasUser(terrain->get_gameObject())) {
            // The old state is taken down before OnEnable sets it up again; in the opposite order
            // the terrain would end up disabled.
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}

// --- Registration ------------------------------------------------------------------------------------

MORVA_BIND(TreeInstance) {
    using namespace managed;
    MORVA_FIELD(m_Position, FieldAttr::Assembly);
    MORVA_FIELD(m_WidthScale, FieldAttr::Assembly);
    MORVA_FIELD(m_HeightScale, FieldAttr::Assembly);
    MORVA_FIELD(m_Color, FieldAttr::Assembly);
    MORVA_FIELD(m_LightmapColor, FieldAttr::Assembly);
    MORVA_FIELD(m_Index, FieldAttr::Assembly);
    MORVA_FIELD(m_TemporaryDistance, FieldAttr::Assembly);
    MORVA_PROPERTY(position);
    MORVA_PROPERTY(widthScale);
    MORVA_PROPERTY(heightScale);
    MORVA_PROPERTY(prototypeIndex);
}

MORVA_BIND(TreePrototype) {
    using namespace managed;
    MORVA_FIELD(m_Prefab, FieldAttr::Assembly);
    MORVA_FIELD(m_BendFactor, FieldAttr::Assembly);
    MORVA_PROPERTY(prefab);
}

MORVA_BIND(TerrainData) {
    MORVA_METHOD(HasUser);
    // The size, the heights and the tree lists are bound as getters only, so managed code cannot
    // assign them through these properties.
    MORVA_GETTER(heightmapWidth);
    MORVA_GETTER(heightmapHeight);
    MORVA_GETTER(heightmapScale);
    MORVA_GETTER(size);
    MORVA_METHOD(GetHeights);
    MORVA_GETTER(treeInstances);
    MORVA_GETTER(treePrototypes);
}

MORVA_BIND(TerrainCollider) {
    // With just a setter to bind, the accessor is registered as a method and needs SpecialName
    // spelled out to count as a property accessor.
    MORVA_METHOD(set_terrainData, managed::MethodAttr::Public | managed::MethodAttr::SpecialName);
}

MORVA_BIND(Terrain) {
    using namespace managed;
    // The constant itself means no more than private access. It is the SerializeField attribute
    // chained to each line that marks the field for saving, so a new setting needs both.
    constexpr uint32_t kSerialized = FieldAttr::Private;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(m_TerrainData, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_TreeDistance, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_TreeBillboardDistance, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_TreeCrossFadeLength, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_TreeMaximumFullLODCount, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_DetailObjectDistance, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_DetailObjectDensity, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_HeightmapPixelError, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_SplatMapDistance, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_HeightmapMaximumLOD, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_CastShadows, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_LightmapIndex, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_LightmapSize, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_DrawTreesAndFoliage, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_CollectDetailPatches, kSerialized).Attribute<SerializeField>();
    MORVA_FIELD(m_MaterialTemplate, kSerialized).Attribute<SerializeField>();
    // The handle is valid only for the running process, so it must not be saved. A stale nonzero
    // value after loading would make get_InstanceObject skip the construction and use it.
    MORVA_FIELD(m_TerrainInstance, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_CTOR();
    MORVA_PROPERTY(InstanceObject);
    MORVA_PROPERTY(terrainData);
    MORVA_PROPERTY(treeDistance);
    MORVA_PROPERTY(treeBillboardDistance);
    MORVA_PROPERTY(treeCrossFadeLength);
    MORVA_PROPERTY(treeMaximumFullLODCount);
    MORVA_PROPERTY(detailObjectDistance);
    MORVA_PROPERTY(detailObjectDensity);
    MORVA_PROPERTY(heightmapPixelError);
    MORVA_PROPERTY(heightmapMaximumLOD);
    MORVA_PROPERTY(basemapDistance);
    MORVA_PROPERTY(splatmapDistance);
    MORVA_PROPERTY(lightmapIndex);
    MORVA_PROPERTY(lightmapSize);
    MORVA_PROPERTY(castShadows);
    MORVA_PROPERTY(materialTemplate);
    MORVA_PROPERTY(drawTreesAndFoliage);
    MORVA_PROPERTY(collectDetailPatches);
    MORVA_METHOD(SetLightmapIndex);
    MORVA_METHOD(ShiftLightmapIndex);
    MORVA_PROPERTY(editorRenderFlags);
    MORVA_METHOD(SampleHeight);
    MORVA_METHOD(AddTreeInstance);
    MORVA_METHOD(RemoveTrees);
    MORVA_METHOD(ApplyDelayedHeightmapModification);
    MORVA_METHOD(GetPosition);
    MORVA_METHOD(Flush);
    MORVA_METHOD(OnTerrainChanged);
    MORVA_METHOD(SetNeighbors);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
    // These two are steps of get_InstanceObject and are bound as private, so managed code reaches
    // them through the InstanceObject property.
    MORVA_METHOD(MakeSureObjectIsAlive, MethodAttr::Private);
    MORVA_METHOD(Construct, MethodAttr::Private);
    // The last four bindings need kStatic because they work on the set of terrains or create one,
    // and take no instance.
    MORVA_GETTER(activeTerrain, kStatic);
    MORVA_GETTER(activeTerrains, kStatic);
    MORVA_METHOD(CreateTerrainGameObject, kStatic);
    MORVA_METHOD(ReconnectTerrainData, kStatic);
}

using TerrainApiClasses = managed::ClassList<TerrainRenderFlags, TerrainChangedFlags, TreeInstance, TreePrototype,
                                             TerrainData, TerrainCollider, Terrain>;
// The count has to be changed together with the list, so a type added or dropped by accident stops
// the build.
static_assert(TerrainApiClasses::kCount == 7);

void RegisterTerrainApiClasses() { TerrainApiClasses::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
