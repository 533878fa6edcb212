/*
 * Builds a battle stage from a loaded prefab and drives the camera over it. Map::Create loads the
 * object, re-binds its shaders and runs Setup, whose steps depend on each other: the cleaned
 * object name finds the lights, and the night flag set there picks the lightmap. The camera is a
 * mode machine: the Start methods only store a mode and its goals, and LateUpdate moves towards
 * them a little each frame. Battle mode measures the spread of the targets and turns it into the
 * distance for the next frame. Awake has to run before targets are added or a zoom is started, as
 * it creates the list and the timer.
 */
#include "game/battle/teambattle/BattleMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/common/Counters.h"
#include "game/battle/common/MapObjects.h"
#include "game/common/SceneGraphUtils.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/RenderSettings.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::TeamBattleCore::Map {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using String = System::String;

// Replaces each occurrence and resumes the search behind the inserted text, so a replacement that
// contains the search text is not expanded again. The search text must not be empty, since an
// empty one matches at every position and the loop would not end.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
        out.replace(at, from.size(), to);
    }
    return out;
}

std::string NameOf(GameObject* go) { return go->get_name()->ToUTF8(); }

Transform* Child(Transform* parent, const std::string& name) { return parent->Find(String::New(name.c_str())); }

// Children in order, each followed by its own descendants.
void Walk(Transform* t, managed::List<Transform*>* out) {
    const int32_t count = t->get_childCount();
    for (int32_t i = 0; i < count; ++i) {
        Transform* c = t->GetChild(i);
        out->Add(c);
        Walk(c, out);
    }
}
}  // namespace

// Returns null when the prefab does not load. Shaders are handled while the object still has its
// loaded name; Setup renames it afterwards.
Map* Map::Create(String* path, bool isNight) {
    GameObject* go = Vantor::Common::AssetBundleLoader::LoadGameObject(path, nullptr, Pellings::CategoryEnum::Default,
                                                                       Pellings::LifeTimeEnum::Immediate);
    if (go == nullptr) return nullptr;
    ReAttachShader(go);
    auto* map = go->AddComponent<Map>();
    map->Setup(path, isNight);
    return map;
}

GameObject* Map::ReAttachShader(GameObject* target) {
    GameObject* current = target;
    // The suffix is stripped locally because Setup has not renamed the object yet. A clone
    // "X(Clone)" with a child "X" continues with that child; otherwise the target itself is used.
    const std::string plain = Replaced(NameOf(target), "(Clone)", "");
    if (Transform* inner = Child(target->get_transform(), plain)) current = inner->get_gameObject();
    Transform* mapChild = Child(current->get_transform(), "MAP");
    auto* renderer = mapChild != nullptr ? mapChild->GetComponent<MorvaEngine::Renderer>() : nullptr;
    if (renderer == nullptr) return current;
    managed::Array<MorvaEngine::Material*>* materials = renderer->get_sharedMaterials();
    if (materials == nullptr) return current;
    for (MorvaEngine::Material* material : *materials) {
        if (material == nullptr || material->get_shader() == nullptr) continue;
        String* shaderName = material->get_shader()->get_name();
        const bool vertexColored = shaderName->ToUTF8() == "VANTOR/Map/MAP Vertex Colored";
        // The mobile name only decides whether the material is touched at all: if that shader
        // cannot be found, the material is skipped. The shader assigned below is looked up under
        // the material's own shader name. Any name other than the vertex colored one is tested
        // against the transparent variant.
        const char* mobile =
            vertexColored ? "VANTOR/Map/Mobile MAP Vertex Colored" : "VANTOR/Map/Mobile MAP Vertex Colored Transparent";
        if (MorvaEngine::Shader::Find(String::New(mobile)) == nullptr) continue;
        if (MorvaEngine::Shader* local = MorvaEngine::Shader::Find(shaderName)) material->set_shader(local);
    }
    return current;
}

void Map::Setup(String* path, bool isNight) {
    if (auto* layers = Common::LayerManager::get_Instance()) {
        Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), layers->get_LayerMap());
    }
    // Must come before SetupRealTimeLight, which derives the names of the light children from this
    // name.
    get_gameObject()->set_name(String::New(Replaced(NameOf(get_gameObject()), "(Clone)", "").c_str()));
    Transform* mapChild = Child(get_transform(), "MAP");
    mapGameObject = mapChild != nullptr ? mapChild->get_gameObject() : nullptr;
    // Sets isNighttime, which SetupLightmap reads to choose its texture; mapGameObject must also
    // be set by then, so that its renderer gets the lightmap index.
    SetupRealTimeLight(isNight);
    SetupLightmap(path);
    SetupCollider();
}

void Map::SetupRealTimeLight(bool isNight) {
    const std::string name = NameOf(get_gameObject());
    // With the name "MAP_0045_SUL_03_pfb" the day child is "MAP_0045_SUL_03_D_RealtimeLight" and
    // the night child ends in "N_RealtimeLight".
    managed::Ref<Transform> day = Child(get_transform(), Replaced(name, "pfb", "D_RealtimeLight"));
    managed::Ref<Transform> night = Child(get_transform(), Replaced(name, "pfb", "N_RealtimeLight"));
    // Both lights belong to the map: a missing one fails here, as the scene cannot be lit without it.
    day->get_gameObject()->SetActive(!isNight);
    night->get_gameObject()->SetActive(isNight);
    isNighttime = isNight;
    realtimeLight = (isNight ? night : day)->GetComponent<MorvaEngine::Light>();
}

void Map::SetupLightmap(String* path) {
    // The texture lies beside the prefab: a path ending in "MAP_0045_SUL_03_pfb" becomes
    // "MAP_0045_SUL_03_N" at night and "MAP_0045_SUL_03_D" by day. The match is case-sensitive, so
    // a "Prefabs" folder in the path is left alone.
    const std::string texturePath = Replaced(path->ToUTF8(), "pfb", isNighttime ? "N" : "D");
    auto* texture = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::Texture2D>(
        String::New(texturePath.c_str()), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    auto* data = managed::New<MorvaEngine::LightmapData>();
    data->set_lightmapFar(texture);
    auto* maps = managed::Array<MorvaEngine::LightmapData*>::New(1);
    (*maps)[0] = data;
    // Replaces the whole lightmap list with this single entry, which is why the map's renderer is
    // given index 0 below.
    MorvaEngine::LightmapSettings::set_lightmaps(maps);
    if (mapGameObject) {
        if (auto* renderer = mapGameObject->GetComponent<MorvaEngine::Renderer>()) renderer->set_lightmapIndex(0);
    }
}

// Measures the rectangle from the outermost wall on each side. Left and back are the positive x
// and z sides, right and forward the negative ones, so LeftLimit is normally greater than
// RightLimit.
void Map::SetupCollider() {
    if (Transform* size = Child(get_transform(), "Collider_Size")) MorvaEngine::Object::Destroy(size->get_gameObject());
    auto* all = managed::New<managed::List<Transform*>>();
    Walk(get_transform(), all);
    auto* walls = managed::New<managed::List<Transform*>>();
    for (Transform* t : *all) {
        // A child destroyed above is still in the walk until the frame ends.
        if (NameOf(t->get_gameObject()) == "Collider_Size") continue;
        // A wall needs both the word "Collider" in its name and a collider component; a plain
        // grouping object with such a name is passed over.
        if (NameOf(t->get_gameObject()).find("Collider") == std::string::npos) continue;
        if (t->GetComponent<MorvaEngine::Collider>() == nullptr) continue;
        walls->Add(t);
    }
    // Without walls the limits form a square from -10 to 10 on both axes.
    if (walls->get_Count() == 0) {
        LeftLimit = DefaultLimit;
        RightLimit = -DefaultLimit;
        ForwardLimit = -DefaultLimit;
        BackLimit = DefaultLimit;
        return;
    }
    Transform* maxX = nullptr;
    Transform* minX = nullptr;
    Transform* minZ = nullptr;
    Transform* maxZ = nullptr;
    for (Transform* w : *walls) {
        const Vector3 p = w->get_position();
        // Equal positions go to the later wall because of the >= and <= tests. One wall can be the
        // extreme on more than one side.
        if (maxX == nullptr || p.x >= maxX->get_position().x) maxX = w;
        if (minX == nullptr || p.x <= minX->get_position().x) minX = w;
        if (minZ == nullptr || p.z <= minZ->get_position().z) minZ = w;
        if (maxZ == nullptr || p.z >= maxZ->get_position().z) maxZ = w;
    }
    // Moves from the wall's centre to its inner face by half its scale: a wall at x = 12 with
    // scale 2 gives 12 - 1 = 11, and one at x = -12 gives -11. The local scale is taken as the
    // wall's width, so the scale of parents and any rotation do not enter.
    LeftLimit = maxX->get_position().x - 0.5f * maxX->get_localScale().x;
    RightLimit = minX->get_position().x + 0.5f * minX->get_localScale().x;
    ForwardLimit = minZ->get_position().z + 0.5f * minZ->get_localScale().z;
    BackLimit = maxZ->get_position().z - 0.5f * maxZ->get_localScale().z;
}

MORVA_BIND(Map) {
    MORVA_FIELD(mapGameObject);
    MORVA_FIELD(realtimeLight);
    MORVA_FIELD(isNighttime);
    MORVA_FIELD(LeftLimit);
    MORVA_FIELD(RightLimit);
    MORVA_FIELD(ForwardLimit);
    MORVA_FIELD(BackLimit);
    MORVA_METHOD(Create);
    MORVA_METHOD(ReAttachShader);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SetupRealTimeLight);
    MORVA_METHOD(SetupLightmap);
    MORVA_METHOD(SetupCollider);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_GETTER(LeftLimit);
    MORVA_GETTER(RightLimit);
    MORVA_GETTER(ForwardLimit);
    MORVA_GETTER(BackLimit);
}

}  // namespace Vantor::Games::TeamBattleCore::Map

namespace Vantor::Games::TeamBattleCore {
namespace {
using MorvaEngine::Mathf;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
}  // namespace

void CameraController::Awake() {
    targets = managed::New<TargetList>();
    // Step lists that are already filled when Awake runs are kept; only absent ones are replaced
    // by empty lists.
    if (!horizontalZoomInfo) horizontalZoomInfo = managed::New<ZoomInfoList>();
    if (!virticalZoomInfo) virticalZoomInfo = managed::New<ZoomInfoList>();
    myCamera = GetComponent<MorvaEngine::Camera>();
    mode = LookAtMode::LookAt;
    lookAtCache = Vector3{0, 0, 0};
    // Current and target distance start equal, so the first frames do not ease in from 0.
    currentDistance = StartDistance;
    targetDistance = StartDistance;
    zoomTimer = managed::New<Common::FloatTimer>();
}

void CameraController::SetActive(bool on) {
    // Switches the camera component only; mode, targets and distances stay as they are.
    if (myCamera) myCamera->set_enabled(on);
}

bool CameraController::AddTarget(Transform* target) {
    // A target is held once. A duplicate would count twice in the average height of the centre.
    if (targets->Contains(target)) return false;
    targets->Add(target);
    return true;
}

void CameraController::RemoveTarget(Transform* target) { targets->Remove(target); }
void CameraController::ClearTargets() { targets->Clear(); }

// Does not jump to the point: LateUpdate eases the view and the distance from wherever they are
// now.
void CameraController::StartLookAt(Vector3 point) {
    mode = LookAtMode::LookAt;
    lookAtPoint = point;
    targetDistance = StartDistance;
}

void CameraController::StartBattle() {
    mode = LookAtMode::Battle;
    // Holds for the first battle frame only, as CheckDistance then sets the distance from the
    // measured spread.
    targetDistance = BattleDistance;
}

void CameraController::StartZoom(Transform* target, System::Action* onCompleted, float duration) {
    mode = LookAtMode::Zoom;
    zoomTarget = target;
    targetDistance = ZoomDistance;
    // Within this class the timer advances only in UpdateZoom, so changing the mode before it runs
    // out also holds back onCompleted.
    zoomTimer->Start(duration, 0.0f, 0.0f,
                     managed::NewDelegate<Pinwale::Action<float>>(
                         [self = this, onCompleted](float) { self->OnCompletedZoom(onCompleted); }));
}

void CameraController::OnCompletedZoom(System::Action* onCompleted) {
    // The state is reset before the callback is invoked, so a callback that starts another mode is
    // not overwritten. Without one, the camera eases back to the last lookAtPoint at
    // BattleDistance.
    mode = LookAtMode::LookAt;
    zoomTarget = nullptr;
    targetDistance = BattleDistance;
    if (onCompleted != nullptr) onCompleted->Invoke();
}

// The angles go straight into sin and cos, so they are in radians, unlike AngleDegree. The first
// values are where the shot starts, the end values where it settles.
void CameraController::StartResult(float rotate, float endRotate, float height, float endHeight, float distance,
                                   float endDistance, float lerpCoef, Vector3 lookAt) {
    resultRotate = rotate;
    resultEndRotate = endRotate;
    resultHeight = height;
    resultEndHeight = endHeight;
    resultDistance = distance;
    resultEndDistance = endDistance;
    resultLerpCoef = lerpCoef;
    resultLookAt = lookAt;
    mode = LookAtMode::Result;
}

void CameraController::StopResult() {
    // With start and end equal, the interpolation yields the end value whatever the coefficient,
    // so one UpdateResult places the camera at its final pose before None freezes it.
    resultRotate = resultEndRotate;
    resultHeight = resultEndHeight;
    resultDistance = resultEndDistance;
    UpdateResult();
    mode = LookAtMode::None;
}

void CameraController::LateUpdate() {
    switch (mode) {
        case LookAtMode::LookAt:
            LookAtAndMove(lookAtPoint);
            break;
        case LookAtMode::Battle:
            UpdateBattle();
            break;
        case LookAtMode::Zoom:
            UpdateZoom();
            break;
        case LookAtMode::Result:
            UpdateResult();
            break;
        case LookAtMode::None:
            break;
    }
}

// Each call covers a fixed share of the remaining way, without regard to frame time. With a
// coefficient of 0.1, a distance of 20 heading for 15 goes to 19.5, then 19.05.
void CameraController::LookAtAndMove(Vector3 point) {
    Transform* t = get_transform();
    lookAtCache = Vector3::Lerp(lookAtCache, point, LookAtLerpCoef);
    t->LookAt(lookAtCache);
    currentDistance = Mathf::Lerp(currentDistance, targetDistance, MoveLerpCoef);
    const float angle = AngleDegree * (3.14159265358979f / 180.0f);
    // Sine and cosine form a unit vector, so currentDistance is the true distance to the point. At
    // 33 degrees and distance 20 the camera stands about 10.9 above the point and 16.8 along +z,
    // with no sideways offset.
    t->set_position(lookAtCache + Vector3{0, std::sin(angle), std::cos(angle)} * currentDistance);
}

Vector3 CameraController::CalclateCenterPoint() {
    // Leaves the range caches at their last values, so CheckDistance goes on using the previous
    // spread.
    if (targets->get_Count() == 0) return Vector3{0, 0, 0};
    Vector3 sum{0, 0, 0};
    Vector3 first = targets->get_Item(0)->get_position();
    float minX = first.x, maxX = first.x, minZ = first.z, maxZ = first.z;
    for (Transform* t : *targets) {
        const Vector3 p = t->get_position();
        sum = sum + p;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    Vector3 center = sum / static_cast<float>(targets->get_Count());
    // Only the height keeps the average; x and z become the middle of the extremes, so a cluster
    // cannot pull the frame off a lone target. Targets at x = 0, 0 and 9 average 3, but the centre
    // is 4.5 and the range 9.
    center.x = (minX + maxX) * 0.5f;
    center.z = (minZ + maxZ) * 0.5f;
    horizontalRangeCache = maxX - minX;
    virticalRangeCache = maxZ - minZ;
    return center;
}

void CameraController::CheckDistance() {
    auto step = [](ZoomInfoList* infos, float range) {
        float distance = 0;
        if (infos == nullptr) return distance;
        for (ZoomInfo* info : *infos) {
            // The last exceeded step wins, so the list has to be sorted by rising TargetsRange.
            // With steps (range 5, distance 12) and (range 10, distance 18), a spread of 8 gives
            // 12, exactly 10 still gives 12, and 11 gives 18. If no step is exceeded the result is
            // 0.
            if (info->TargetsRange < range) distance = info->CameraDistance;
        }
        return distance;
    };
    // The axis that asks for more distance decides.
    targetDistance = std::max(step(horizontalZoomInfo.Get(), horizontalRangeCache),
                              step(virticalZoomInfo.Get(), virticalRangeCache));
}

void CameraController::UpdateBattle() {
    // The centre has to be computed first because it refreshes the ranges CheckDistance reads. The
    // distance found there takes effect on the next frame's move.
    LookAtAndMove(CalclateCenterPoint());
    CheckDistance();
}

void CameraController::UpdateZoom() {
    // Without a target the camera holds still while the timer keeps running, so the completion
    // callback is still reached.
    if (zoomTarget) LookAtAndMove(zoomTarget->get_position());
    zoomTimer->Update(MorvaEngine::Time::get_deltaTime());
}

void CameraController::UpdateResult() {
    const float a = Mathf::Lerp(resultRotate, resultEndRotate, resultLerpCoef);
    const float b = Mathf::Lerp(resultHeight, resultEndHeight, resultLerpCoef);
    const float c = Mathf::Lerp(resultDistance, resultEndDistance, resultLerpCoef);
    Transform* t = get_transform();
    t->LookAt(resultLookAt);
    // The orbit is around the world's y axis, not around resultLookAt, which only sets the viewing
    // direction.
    t->set_position(Vector3{c * std::sin(a), b, c * std::cos(a)});
    // Storing the results makes them the next frame's start, so the motion slows as it nears the
    // end: with a coefficient of 0.1, a distance going from 10 to 0 passes 9 and then 8.1.
    resultRotate = a;
    resultHeight = b;
    resultDistance = c;
}

MORVA_BIND(CameraController::ZoomInfo) {
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable);
    MORVA_CTOR();
    MORVA_FIELD(CameraDistance);
    MORVA_FIELD(TargetsRange);
}

MORVA_BIND(CameraController) {
    MORVA_FIELD(AngleDegree);
    MORVA_FIELD(StartDistance);
    MORVA_FIELD(BattleDistance);
    MORVA_FIELD(ZoomDistance);
    MORVA_FIELD(currentDistance);
    MORVA_FIELD(targetDistance);
    MORVA_FIELD(horizontalZoomInfo);
    MORVA_FIELD(virticalZoomInfo);
    MORVA_FIELD(LookAtLerpCoef);
    MORVA_FIELD(MoveLerpCoef);
    MORVA_FIELD(mode);
    MORVA_FIELD(targets);
    MORVA_FIELD(lookAtPoint);
    MORVA_FIELD(zoomTarget);
    MORVA_FIELD(myCamera);
    MORVA_FIELD(lookAtCache);
    MORVA_FIELD(horizontalRangeCache);
    MORVA_FIELD(virticalRangeCache);
    MORVA_FIELD(zoomTimer);
    MORVA_FIELD(resultRotate);
    MORVA_FIELD(resultEndRotate);
    MORVA_FIELD(resultHeight);
    MORVA_FIELD(resultEndHeight);
    MORVA_FIELD(resultDistance);
    MORVA_FIELD(resultEndDistance);
    MORVA_FIELD(resultLerpCoef);
    MORVA_FIELD(resultLookAt);
    MORVA_METHOD(Awake);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(SetActive);
    MORVA_METHOD(AddTarget);
    MORVA_METHOD(RemoveTarget);
    MORVA_METHOD(ClearTargets);
    MORVA_METHOD(StartLookAt);
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(StartZoom);
    MORVA_METHOD(Stop);
    MORVA_METHOD(StartResult);
    MORVA_METHOD(StopResult);
    MORVA_METHOD(CalclateCenterPoint);
    MORVA_PROPERTY(Mode);
    MORVA_GETTER(LookAtCamera);
}

}  // namespace Vantor::Games::TeamBattleCore
