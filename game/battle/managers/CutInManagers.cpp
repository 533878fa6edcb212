/*
 * Runs the battle's staged visuals: cut-in effects, camera cut scenes and the ground meshes that
 * show attack ranges. A cut-in is loaded, attached under the set parent and ended by an
 * animator-finished callback; the boss cut-in also borrows the live boss model until that callback
 * returns it. A cut scene is a list of camera steps set with SetCutScene, started by Play and
 * advanced by Update, with the follow camera disabled in between. Range displays are built in a
 * fixed order: object with renderer and filter, local position, mesh, then the display component.
 * The gate cut scene at the end only builds such a step list for its caller to play.
 */
#include "game/battle/managers/CutInManagers.h"

#include <algorithm>
#include <cmath>

#include "framework/core/logging/Logger.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackDisplays.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/AspectCameras.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TweenUtils.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace Vantor::Managers {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using System::String;

// All cut-ins load under the Compose category, which is the category the finish callbacks later
// kill as a whole.
GameObject* LoadCutIn(String* path) {
    return I18n::ResourcesLoad<GameObject>(path, nullptr, Pellings::CategoryEnum::Compose,
                                           Pellings::LifeTimeEnum::Immediate);
}

// Scale and position are local values, so they are set after the parent; reparenting afterwards
// could rewrite them.
void AttachCutIn(GameObject* cutIn, GameObject* parent) {
    Transform* t = cutIn->get_transform();
    t->set_parent(parent->get_transform());
    t->set_localScale(Vector3{1, 1, 1});
    t->set_localPosition(Vector3{0, 0, 0});
}

// Uses the bridge the prefab already carries, also on a child, and adds one to the root only when
// there is none. A cut-in thus reports its end through one bridge.
Vantor::Common::AnimatorFinishedEventBridge* CutInBridge(GameObject* cutIn) {
    auto* bridge = cutIn->GetComponentInChildren<Vantor::Common::AnimatorFinishedEventBridge>();
    if (bridge == nullptr) bridge = cutIn->AddComponent<Vantor::Common::AnimatorFinishedEventBridge>();
    return bridge;
}

void RunIfSet(System::Action* action) {
    if (action != nullptr) action->Invoke();
}

// Picks out one boss model by a fragment of its object name. That model gets its own position and
// scale in the boss cut-in, so renaming its object would send it down the general path.
bool IsVelkrast(GameObject* go) { return go->get_name()->View().find(u"BS_0008") != std::u16string_view::npos; }

// Changes direct children only; the transform's own object and deeper descendants keep their
// layers.
void SetChildrenLayer(Transform* t, int32_t layer) {
    for (int32_t i = 0; i < t->get_childCount(); ++i) t->GetChild(i)->get_gameObject()->set_layer(layer);
}

// Does nothing without a HUD instance, so the cut-in code may call it in scenes that have none.
void ShowBattleHud(bool shown) {
    Games::QuestBattle::UI::UIController* hud = Games::QuestBattle::UI::UIController::get_Instance();
    if (hud == nullptr) return;
    if (shown) {
        hud->Show();
    } else {
        hud->Hide();
    }
}

}  // namespace

// ---- Cut-ins.

CutInEffectManager::CutInEffectManager()
    : startCutinPrefabPath(MORVA_LITERAL("QuestBattle/Cutin/UI_QUA_001")),
      bossBattleCutinPrefabPath(MORVA_LITERAL("QuestBattle/Cutin/UI_QUA_002")),
      stageFailedCutinPrefabPath(MORVA_LITERAL("QuestBattle/Cutin/UI_QUA_003")),
      stageClearCutinPrefabPath(MORVA_LITERAL("QuestBattle/Cutin/UI_QUA_004")),
      battleStartCutInPrefabPath(MORVA_LITERAL("Effects/GUI/TeamBattle/UI_BAT_011")),
      youWinCutInPrefabPath(MORVA_LITERAL("Effects/GUI/TeamBattle/UI_BAT_012")),
      youLoseCutInPrefabPath(MORVA_LITERAL("Effects/GUI/TeamBattle/UI_BAT_013")) {}

void CutInEffectManager::Awake() { logger = Pinwale::Logger::Get<CutInEffectManager>(); }

void CutInEffectManager::PlayStartCutIn(System::Action* finished) {
    PlayCutInEffect(startCutinPrefabPath, true, finished);
}
void CutInEffectManager::PlayBossBattleCutIn(System::Action* finished) {
    PlayBossCutInEffect(bossBattleCutinPrefabPath, finished);
}
void CutInEffectManager::PlayStageClearCutIn(System::Action* finished) {
    PlayCutInEffect(stageClearCutinPrefabPath, true, finished);
}
void CutInEffectManager::PlayStageFailedCutIn(System::Action* finished) {
    PlayCutInEffect(stageFailedCutinPrefabPath, true, finished);
}
void CutInEffectManager::PlayBattleStartCutIn(System::Action* finished) {
    PlayCutInEffect(battleStartCutInPrefabPath, true, finished);
}
// The win and lose cut-ins pass false for forceDestroy: they remain on screen after their
// animation, and the caller receives the object so that it can remove it.
GameObject* CutInEffectManager::PlayYouWinCutIn(System::Action* finished) {
    return PlayCutInEffect(youWinCutInPrefabPath, false, finished);
}
GameObject* CutInEffectManager::PlayYouLoseCutIn(System::Action* finished) {
    return PlayCutInEffect(youLoseCutInPrefabPath, false, finished);
}

// The finished action runs on each path: at once when there is no parent or the prefab does not
// load, otherwise when the animation ends. Callers can therefore hang the battle's next step on
// it. A null result means nothing is playing.
GameObject* CutInEffectManager::PlayCutInEffect(String* path, bool forceDestroy, System::Action* finished) {
    if (!parent) {
        if (logger) logger->Debug(MORVA_LITERAL("parent is null. Please set parent."));
        RunIfSet(finished);
        return nullptr;
    }
    GameObject* cutIn = LoadCutIn(path);
    if (cutIn == nullptr) {
        RunIfSet(finished);
        return nullptr;
    }
    AttachCutIn(cutIn, parent.Get());
    // The callback runs later, when the cut-in may already be gone; the Ref lets it test for that
    // before destroying.
    managed::Ref<GameObject> held = cutIn;
    CutInBridge(cutIn)->Initialize(managed::NewDelegate<System::Action>([held, forceDestroy, finished] {
        // Only a forced cut-in cleans up. Killing the category reaches everything loaded under
        // Compose, not just this effect, and it happens before the finished action so that a
        // follow-up cut-in started there is not killed with it.
        if (forceDestroy) {
            Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::Compose);
            if (held) MorvaEngine::Object::Destroy(held.Get());
        }
        RunIfSet(finished);
    }));
    return cutIn;
}

// Fits the boss's height into the picture. Heights from 3.6 to 4.4 keep the base scale; a taller
// one is shrunk to 4.4 and a smaller one enlarged to 3.6. Height 5 gives 0.88 × 1 = 0.88 of the
// base, height 3 gives 1 × 1.2 = 1.2. At most one factor differs from 1. The height must be above
// zero, as it is the divisor.
float CutInEffectManager::BossCutInScale(float modelHeight, float base) {
    const float k1 = std::min(1.0f, 2 * 2.2f / modelHeight);
    const float k2 = std::max(1.0f, 2 * 1.8f / modelHeight);
    return base * k1 * k2;
}

// Moves the real boss under the cut-in's boss point, remembers where it came from and returns it
// when the animation ends. The HUD is hidden for that time, and every early exit after hiding
// shows it again before running the finished action.
void CutInEffectManager::PlayBossCutInEffect(String* path, System::Action* finished) {
    if (!parent) {
        if (logger) logger->Debug(MORVA_LITERAL("parent is null. Please set parent."));
        RunIfSet(finished);
        return;
    }
    ShowBattleHud(false);
    GameObject* cutIn = LoadCutIn(path);
    if (cutIn == nullptr) {
        ShowBattleHud(true);
        RunIfSet(finished);
        return;
    }
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::CutinBossBattle, nullptr);
    GameObject* point = GameObject::Find(MORVA_LITERAL(BossPointName));
    BossManager* bosses = BossManager::get_Instance();
    Games::QuestBattle::Characters::Enemy* boss = bosses != nullptr ? bosses->GetCurrentBoss() : nullptr;
    // Without the named boss point or a living displayed boss there is nothing to stage, and the
    // battle goes on as if the cut-in had ended.
    if (point == nullptr || !managed::IsAlive(boss)) {
        ShowBattleHud(true);
        RunIfSet(finished);
        return;
    }
    // Holds the boss still; LateUpdate sets the same mode again in each frame of the cut-in.
    boss->_mode = Games::QuestBattle::Characters::Enemy::EnemyActionBaseMode::Stay;
    Transform* bt = boss->get_transform();
    // The old parent and the local position, scale and angles are read before the boss is moved,
    // since after set_parent they would describe the new place. The boss and its parent are held
    // as Refs because either may be gone by the end.
    managed::Ref<Games::QuestBattle::Characters::Enemy> lent = boss;
    managed::Ref<Transform> home = bt->get_parent();
    const Vector3 homePosition = bt->get_localPosition();
    const Vector3 homeScale = bt->get_localScale();
    const Vector3 homeAngles = bt->get_localEulerAngles();
    // Kept for LateUpdate, which measures the model's bounds with it. Only the first renderer
    // found is used.
    renderer = boss->GetComponentInChildren<MorvaEngine::Renderer>();
    // Worked out from the model height, then applied equally on all axes; the specially named
    // model ignores it and uses its own fixed scale.
    const float scale = BossCutInScale(boss->ModelHeight, bossScale);
    isBossCutin = true;
    bt->set_parent(point->get_transform());
    if (IsVelkrast(boss->get_gameObject())) {
        bt->set_localPosition(velkrastPosition);
        bt->set_localScale(velkrastScale);
    } else {
        bt->set_localPosition(Vector3{0, 0, 0});
        bt->set_localScale(Vector3{scale, scale, scale});
    }
    bt->set_localEulerAngles(Vector3{0, bossAngle, 0});
    // The model parts move to the UI layer for the cut-in. The callback sets them to the Enemy
    // layer by name rather than to a remembered value, so a child that had another layer ends up
    // on Enemy.
    SetChildrenLayer(bt, MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UI")));
    AttachCutIn(cutIn, parent.Get());
    CutInEffectManager* self = this;
    managed::Ref<GameObject> held = cutIn;
    // The flag drops first, so LateUpdate no longer pins the boss while it goes home. The parent
    // is restored before the local values, which are relative to it. The HUD comes back and the
    // finished action runs last, when the boss is in the battle again.
    CutInBridge(cutIn)->Initialize(managed::NewDelegate<System::Action>([=] {
        self->isBossCutin = false;
        // The boss may have been destroyed during the cut-in; the clean-up and the finished action
        // still run then.
        if (lent) {
            Transform* t = lent->get_transform();
            t->set_parent(home.Get());
            t->set_localPosition(homePosition);
            t->set_localScale(homeScale);
            t->set_localEulerAngles(homeAngles);
            SetChildrenLayer(t, MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("Enemy")));
        }
        Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::Compose);
        if (held) MorvaEngine::Object::Destroy(held.Get());
        ShowBattleHud(true);
        RunIfSet(finished);
    }));
}

// Pins the boss in place after the frame's other updates, so movement or animation of its root
// does not carry it out of the picture. It does nothing outside a boss cut-in or once the renderer
// is gone.
void CutInEffectManager::LateUpdate() {
    if (!isBossCutin || !renderer) return;
    BossManager* bosses = BossManager::get_Instance();
    Games::QuestBattle::Characters::Enemy* boss = bosses != nullptr ? bosses->GetCurrentBoss() : nullptr;
    if (!managed::IsAlive(boss)) return;
    Transform* bt = boss->get_transform();
    const MorvaEngine::Bounds bounds = renderer->get_bounds();
    // The gap between the model's lowest point and its origin, never below 0. With the bounds'
    // centre at 3, half height 1 and the origin at 1.5, c is 0.5; at a local scale of 2 the boss
    // is set to a local y of -1. Bounds and origin move together, so the correction does not build
    // up over the frames.
    const float c = std::max(0.0f, bounds.get_center().y - bt->get_position().y - bounds.get_extents().y);
    boss->_mode = Games::QuestBattle::Characters::Enemy::EnemyActionBaseMode::Stay;
    if (IsVelkrast(boss->get_gameObject())) {
        bt->set_localPosition(velkrastPosition);
    } else {
        bt->set_localPosition(Vector3{0, -c * bt->get_localScale().x, 0});
    }
    bt->set_localEulerAngles(Vector3{0, bossAngle, 0});
}

// ---- Cut scenes.

CutSceneManager::CutSceneManager() : actions(managed::New<ActionList>()) {}

// Reads null once the manager's object is destroyed, although the static handle may still point at
// it.
CutSceneManager* CutSceneManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

void CutSceneManager::Awake() { Instance = this; }

// Takes the list itself, replacing the empty one from the constructor. It does not start anything
// and does not rewind: the step index returns to 0 when a scene runs to its end.
void CutSceneManager::SetCutScene(ActionList* value) { actions = value; }

// The follow camera is switched off first so that it does not compete with the steps for the
// transform. The pose at this moment is saved as the start pose, which later steps can ask to
// return to.
void CutSceneManager::Play() {
    auto* camera = Games::QuestBattle::Cameras::FollowPlayable::get_Instance();
    camera->IsEnabled = false;
    Transform* t = camera->get_transform();
    currentPosition = StartPosition = t->get_position();
    currentRotation = StartRotation = t->get_eulerAngles();
    PlayNextAction();
}

// Begins the step at currentAction, or ends the scene when none is left. A missing or empty list
// ends it at once, so Play always leads to either a running step or the finished action.
void CutSceneManager::PlayNextAction() {
    auto* camera = Games::QuestBattle::Cameras::FollowPlayable::get_Instance();
    if (!actions || currentAction >= actions->Count()) {
        // All progress is reset and the follow camera enabled before the listener runs, so the
        // listener may set and play another scene straight away.
        shouldStart = false;
        currentAction = 0;
        currentProgress = 0;
        camera->IsEnabled = true;
        RunIfSet(OnCutSceneFinished);
        return;
    }
    const CutSceneAction step = actions->get_Item(currentAction);
    totalProgress = step.ActionLength;
    Transform* t = camera->get_transform();
    // Each step starts from where the camera stands now, not from the previous step's target, so
    // steps join without a jump.
    currentPosition = t->get_position();
    currentRotation = t->get_eulerAngles();
    position = step.UseStartPosition ? StartPosition : step.Position;
    rotation = step.UseStartRotation ? StartRotation : step.Rotation;
    // The step's action fires as its camera move begins, not when it ends. The target and length
    // are already set by then.
    RunIfSet(step.ActionToExecute);
    shouldStart = true;
}

// Moves the camera first and tests for the end afterwards, so the last frame of a step is still
// applied before the next step reads the pose.
void CutSceneManager::Update() {
    if (!shouldStart) return;
    currentProgress += MorvaEngine::Time::get_deltaTime();
    Transform* t = Games::QuestBattle::Cameras::FollowPlayable::get_Instance()->get_transform();
    // A step whose target equals the pose it started from leaves the camera alone and simply waits
    // out its length. Rotation is judged separately, so a step may turn without moving.
    if (currentPosition != position)
        t->set_position(
            Vantor::Utils::TweenUtils::EaseInOutCubic(currentProgress, currentPosition, position, totalProgress));
    if (currentRotation != rotation)
        t->set_eulerAngles(
            Vantor::Utils::TweenUtils::EaseInOutCubic(currentProgress, currentRotation, rotation, totalProgress));
    if (currentProgress >= totalProgress) {
        // Time beyond the step's length is dropped, not carried over: a 2 second step that ends at
        // 2.03 starts the next one at 0.
        currentProgress = 0;
        ++currentAction;
        PlayNextAction();
    }
}

// ---- Range meshes.

AttackDisplayManager::AttackDisplayManager() : materialPath(MORVA_LITERAL(ReadyMaterialPath)) {}

// A flat quad on the ground plane, centred on x and running from the origin along z. Width 2 and
// length 5 give corners at x -1 and 1, z 0 and 5. A negative length lays it out behind the origin,
// which the Tail shape uses.
void AttackDisplayManager::CreateBeltMesh(GameObject* target, float length, float width) {
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    auto* vertices = managed::Array<Vector3>::New(4);
    (*vertices)[0] = Vector3{-width / 2, 0, 0};
    (*vertices)[1] = Vector3{-width / 2, 0, length};
    (*vertices)[2] = Vector3{width / 2, 0, length};
    (*vertices)[3] = Vector3{width / 2, 0, 0};
    auto* triangles = managed::Array<int32_t>::New(6);
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way;
    // changing the order of one alone would turn its face to the other side.
    const int32_t order[] = {0, 2, 1, 0, 3, 2};
    for (int32_t i = 0; i < 6; ++i) (*triangles)[i] = order[i];
    // Only the two near corners are given (1,1), so the texture runs from the near edge to the far
    // one.
    auto* uv = managed::Array<Vector2>::New(4);
    (*uv)[0] = Vector2{1, 1};
    (*uv)[3] = Vector2{1, 1};
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->set_uv(uv);
    // The target must already have a MeshFilter, which GoInitialize adds; the fan mesh relies on
    // the same.
    target->GetComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
}

// A flat fan around the +z axis, built from rays with an inner and an outer vertex. 90 degrees
// gives n = 9, 11 rays and 10 segments of 9 degrees from -45 to 45. Below 10 degrees n is 0, which
// still leaves two rays and one segment, so the division by n + 1 is never by zero for an angle of
// 0 or more.
void AttackDisplayManager::CreateFanMesh(GameObject* target, float angle, float radius) {
    const int32_t n = int32_t(angle / 10);
    const int32_t rays = n + 2;
    auto* vertices = managed::Array<Vector3>::New(rays * 2);
    auto* uv = managed::Array<Vector2>::New(rays * 2);
    for (int32_t k = 0; k < rays; ++k) {
        const float degrees = -angle / 2 + float(k) * angle / float(n + 1);
        const float radians = degrees * 3.14159265f / 180.0f;
        // Sine goes to x and cosine to z, so 0 degrees points straight ahead. The inner vertices
        // lie 0.1 from the centre, which leaves a tiny hole instead of many vertices on one point.
        const Vector3 direction{std::sin(radians), 0, std::cos(radians)};
        (*vertices)[k * 2] = direction * 0.1f;
        (*vertices)[k * 2 + 1] = direction * radius;
        (*uv)[k * 2] = Vector2{1, 1};
        (*uv)[k * 2 + 1] = Vector2{0, 0};
    }
    auto* triangles = managed::Array<int32_t>::New((rays - 1) * 6);
    // Joins each ray to the next with two triangles, one step fewer than there are rays. For k = 1
    // the vertices are 2 to 5 and the triangles 2, 3, 5 and 2, 5, 4.
    for (int32_t k = 0; k + 1 < rays; ++k) {
        const int32_t i = k * 2;
        const int32_t tri[] = {i, i + 1, i + 3, i, i + 3, i + 2};
        for (int32_t j = 0; j < 6; ++j) (*triangles)[k * 6 + j] = tri[j];
    }
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->set_uv(uv);
    target->GetComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
}

// Turns an attack's shape into a mesh on the target. A shape not named here leaves the target's
// filter as it is.
void AttackDisplayManager::CreateMesh(Attack attack, GameObject* target) {
    using Vantor::Model::Orvels::ShapeType;
    switch (attack.ShapeType) {
        case ShapeType::Fan:
            CreateFanMesh(target, attack.ShapeAngle, attack.ShapeRadius);
            break;
        case ShapeType::Belt:
            CreateBeltMesh(target, attack.ShapeLength, attack.ShapeWidth);
            break;
        // A circle is a full fan moved ahead by ShapeDistance. Only z is replaced, so the height
        // set by the caller survives. At 360 degrees there are 38 rays, and the first and last
        // meet at -180 and 180 to close the ring.
        case ShapeType::Circle: {
            Transform* t = target->get_transform();
            const Vector3 p = t->get_localPosition();
            t->set_localPosition(Vector3{p.x, p.y, attack.ShapeDistance});
            CreateFanMesh(target, 360, attack.ShapeRadius);
            break;
        }
        // The belt's length is the distance of the attacker's ex move, negated so that it trails
        // behind. It needs an attacker that is a CharaBase; anything else raises a null reference
        // here rather than drawing a wrong shape.
        case ShapeType::Tail: {
            auto* attacker = managed::As<Games::QuestBattle::Characters::CharaBase*>(attack.Attacker.Get());
            if (attacker == nullptr) managed::ThrowNullReference();
            CreateBeltMesh(target, -attacker->get_ExMoveDif().get_magnitude(), attack.ShapeWidth);
            break;
        }
        default:
            break;
    }
}

// Gives an object a renderer, an empty mesh filter and the loaded material. It shows nothing until
// one of the mesh methods fills the filter.
GameObject* AttackDisplayManager::MaterialObject(const char* name, String* path) {
    auto* go = managed::New<GameObject>(String::New(name));
    GoInitialize(go, I18n::ResourcesLoad<MorvaEngine::Material>(path));
    return go;
}

GameObject* AttackDisplayManager::CreateAttackReadyDisplayBaseGo(String* path) {
    return MaterialObject("AttackDisplayBase", path);
}

GameObject* AttackDisplayManager::CreateAttackReadyDisplayAnimGo(String* path) {
    return MaterialObject("AttackDisplayAnimGo", path);
}

// Unlike the ready displays, this one makes a new material from a shader found by name, so no
// material asset is loaded and no other object shares it.
GameObject* AttackDisplayManager::CreateAttackDisplayGo() {
    auto* go = managed::New<GameObject>(MORVA_LITERAL("AttackDisplayAnimGo"));
    GoInitialize(go, managed::New<MorvaEngine::Material>(MorvaEngine::Shader::Find(MORVA_LITERAL(DisplayShaderName))));
    return go;
}

void AttackDisplayManager::GoInitialize(GameObject* go, MorvaEngine::Material* material) {
    auto* meshRenderer = go->AddComponent<MorvaEngine::MeshRenderer>();
    go->AddComponent<MorvaEngine::MeshFilter>();
    meshRenderer->set_material(material);
}

void AttackDisplayManager::CreateAttackDisplay(GameObject*, Attack) {}

// Draws the warning area of an attack about to come as two layers under the enemy: a base and an
// animated overlay with the same outline. The game constant turns the whole guide off.
void AttackDisplayManager::CreateReadyDisplay(GameObject* enemyObject, Attack attack, float readyTime) {
    if (!Vantor::Common::GameConstant::IsDisplayEnemyAttackRangeGuide) return;
    GameObject* base = CreateAttackReadyDisplayBaseGo(MORVA_LITERAL(ReadyMaterialPath));
    Utils::Liro::AddChild(enemyObject, base);
    base->get_transform()->set_localPosition(Vector3{0, 0.4f, 0});
    GameObject* anim = CreateAttackReadyDisplayAnimGo(MORVA_LITERAL(ReadyAnimMaterialPath));
    Utils::Liro::AddChild(enemyObject, anim);
    // The overlay lies 0.01 above the base; at equal height the two flat meshes would flicker
    // through each other.
    anim->get_transform()->set_localPosition(Vector3{0, 0.41f, 0});
    using Vantor::Model::Orvels::AttackRangeType;
    // Runs after both local positions are set, because the circle shape then moves its object
    // along z; placing the objects later would undo that. A projectile's belt covers its whole
    // flight: speed 10 for 1.5 seconds gives a length of 15. Other range types get no mesh.
    for (GameObject* go : {base, anim}) {
        if (attack.RangeType == AttackRangeType::Projectile)
            CreateBeltMesh(go, attack.ProjectileSpeed * attack.ProjectileLifetime, attack.ProjectileWidth);
        else if (attack.RangeType == AttackRangeType::Fighting)
            CreateMesh(attack, go);
    }
    // Both layers receive the same enemy and ready time; the flag tells the base (false) from the
    // animated overlay (true).
    base->AddComponent<Games::QuestBattle::EnemyReadyDisplay>()->Initialize(enemyObject, false, readyTime);
    anim->AddComponent<Games::QuestBattle::EnemyReadyDisplay>()->Initialize(enemyObject, true, readyTime);
}

// Reuses the display component if the object already has one, so repeated calls rebind it to the
// new attacker instead of stacking components.
void AttackDisplayManager::AddComponentForFighting(GameObject* attacker, GameObject* go) {
    auto* display = go->GetComponent<Games::QuestBattle::CharaBaseAttackDisplay>();
    if (display == nullptr) display = go->AddComponent<Games::QuestBattle::CharaBaseAttackDisplay>();
    display->Initialize(attacker);
}

// As for fighting attacks, but the display also gets the projectile's lifetime, set after
// Initialize so that it is the last value written.
void AttackDisplayManager::AddComponentForProjectile(GameObject* attacker, GameObject* go, Attack attack) {
    auto* display = go->GetComponent<Games::QuestBattle::ProjectileAttackDisplay>();
    if (display == nullptr) display = go->AddComponent<Games::QuestBattle::ProjectileAttackDisplay>();
    display->Initialize(attacker);
    display->SetTime(attack.ProjectileLifetime);
}

// Gives every vertex the same colour. The array is sized from the mesh, so the mesh must be
// created first, and a mesh rebuilt later needs its colours set again.
void AttackDisplayManager::SetMeshColor(GameObject* go) {
    MorvaEngine::Mesh* mesh = go->GetComponent<MorvaEngine::MeshFilter>()->get_mesh();
    const int32_t count = mesh->get_vertexCount();
    auto* colors = managed::Array<MorvaEngine::Color>::New(count);
    for (int32_t i = 0; i < count; ++i) (*colors)[i] = attackDisplayColor;
    mesh->set_colors(colors);
}

}  // namespace Vantor::Managers

namespace Vantor::Games::QuestBattle::Map {

// Builds three steps lasting 8.5 seconds in all: go to the gate, hold there while it opens,
// return. The manager only has its flag set here; the caller still has to pass the list to
// SetCutScene and call Play.
Managers::CutSceneManager::ActionList* CutSceneMaster::GetGateCutScene(Managers::CutSceneManager* manager,
                                                                       MorvaEngine::Transform* gate) {
    manager->ContainCutsceneAfterCharacterTheaterBoss1 = true;
    auto* steps = managed::New<Managers::CutSceneManager::ActionList>();
    Managers::CutSceneAction focus{};
    focus.Name = MORVA_LITERAL("Focus Gate");
    focus.Position = MorvaEngine::Vector3{0, 4.48f, 10.2f};
    focus.Rotation = MorvaEngine::Vector3{23, 180, 0};
    focus.ActionLength = 2.0f;
    steps->Add(focus);
    // Copied after focus is filled in, so it has the same pose and the camera stands still for 4.5
    // seconds while the gate opens.
    Managers::CutSceneAction open = focus;
    open.Name = MORVA_LITERAL("Open Gate");
    open.ActionLength = 4.5f;
    managed::Ref<MorvaEngine::Transform> held = gate;
    // Runs when the hold step begins, once the camera has arrived. A gate without an Animator is
    // skipped and the step still takes its full time, but the gate itself must still exist.
    open.ActionToExecute = managed::NewDelegate<System::Action>([held] {
        if (auto* animator = held->GetComponentInChildren<MorvaEngine::Animator>())
            animator->Play(MORVA_LITERAL("Open"));
    });
    steps->Add(open);
    Managers::CutSceneAction back{};
    back.Name = MORVA_LITERAL("Refocus On character");
    // No pose is given: both flags make PlayNextAction use the one saved by Play, wherever the
    // camera was then.
    back.UseStartPosition = true;
    back.UseStartRotation = true;
    back.ActionLength = 2.0f;
    steps->Add(back);
    return steps;
}

}  // namespace Vantor::Games::QuestBattle::Map

MORVA_BIND(Vantor::Managers::CutInEffectManager) {
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_FIELD(startCutinPrefabPath);
    MORVA_FIELD(bossBattleCutinPrefabPath);
    MORVA_FIELD(stageFailedCutinPrefabPath);
    MORVA_FIELD(stageClearCutinPrefabPath);
    MORVA_FIELD(battleStartCutInPrefabPath);
    MORVA_FIELD(youWinCutInPrefabPath);
    MORVA_FIELD(youLoseCutInPrefabPath);
    MORVA_FIELD(bossScale);
    MORVA_FIELD(bossAngle);
    MORVA_FIELD(velkrastPosition);
    MORVA_FIELD(velkrastScale);
    MORVA_FIELD(parent, managed::FieldAttr::Private);
    MORVA_FIELD(isBossCutin, managed::FieldAttr::Private);
    MORVA_FIELD(renderer, managed::FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetParent).Params("value");
    MORVA_METHOD(PlayStartCutIn).Params("finished");
    MORVA_METHOD(PlayBossBattleCutIn).Params("finished");
    MORVA_METHOD(PlayStageClearCutIn).Params("finished");
    MORVA_METHOD(PlayStageFailedCutIn).Params("finished");
    MORVA_METHOD(PlayBattleStartCutIn).Params("finished");
    MORVA_METHOD(PlayYouWinCutIn).Params("finished");
    MORVA_METHOD(PlayYouLoseCutIn).Params("finished");
    MORVA_METHOD(PlayCutInEffect).Params("path, forceDestroy, finished");
    MORVA_METHOD(PlayBossCutInEffect).Params("path, finished");
    MORVA_METHOD(LateUpdate);
    // The names in Params are text of their own: the second one is bossScale here and base in the
    // function above.
    MORVA_METHOD(BossCutInScale).Params("modelHeight, bossScale");
}

MORVA_BIND(Vantor::Managers::CutSceneAction) {
    // This value type carries a string and a delegate, and the binding is told so; a further
    // reference member belongs in the list below as well.
    b.HoldsReferences();
    MORVA_FIELD(Name);
    MORVA_FIELD(Position);
    MORVA_FIELD(Rotation);
    MORVA_FIELD(UseStartPosition);
    MORVA_FIELD(UseStartRotation);
    MORVA_FIELD(ActionLength);
    MORVA_FIELD(ActionToExecute);
}

// The step state (index, progress, from and to poses) is marked private, while the start pose and
// the finished action are left open to other classes.
MORVA_BIND(Vantor::Managers::CutSceneManager) {
    MORVA_STATIC_FIELD(Instance);
    MORVA_FIELD(ContainCutsceneAfterCharacterTheaterBoss1);
    MORVA_FIELD(StartPosition);
    MORVA_FIELD(StartRotation);
    MORVA_FIELD(OnCutSceneFinished);
    MORVA_FIELD(currentAction, managed::FieldAttr::Private);
    MORVA_FIELD(currentProgress, managed::FieldAttr::Private);
    MORVA_FIELD(totalProgress, managed::FieldAttr::Private);
    MORVA_FIELD(shouldStart, managed::FieldAttr::Private);
    MORVA_FIELD(currentPosition, managed::FieldAttr::Private);
    MORVA_FIELD(currentRotation, managed::FieldAttr::Private);
    MORVA_FIELD(position, managed::FieldAttr::Private);
    MORVA_FIELD(rotation, managed::FieldAttr::Private);
    MORVA_FIELD(actions, managed::FieldAttr::Private);
    MORVA_CTOR();
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetCutScene).Params("value");
    MORVA_METHOD(Play);
    MORVA_METHOD(PlayNextAction);
    MORVA_METHOD(Update);
}

MORVA_BIND(Vantor::Managers::AttackDisplayManager) {
    MORVA_FIELD(materialPath);
    MORVA_FIELD(attackDisplayColor);
    MORVA_CTOR();
    MORVA_METHOD(CreateMesh).Params("attack, target");
    MORVA_METHOD(CreateFanMesh).Params("target, angle, radius");
    MORVA_METHOD(CreateBeltMesh).Params("target, length, width");
    MORVA_METHOD(CreateAttackReadyDisplayBaseGo).Params("materialPath");
    MORVA_METHOD(CreateAttackReadyDisplayAnimGo).Params("materialPath");
    MORVA_METHOD(CreateAttackDisplayGo);
    MORVA_METHOD(GoInitialize).Params("go, material");
    MORVA_METHOD(SetMeshColor).Params("go");
    MORVA_METHOD(CreateAttackDisplay).Params("attacker, attack");
    MORVA_METHOD(CreateReadyDisplay).Params("enemyObject, attack, readyTime");
    MORVA_METHOD(AddComponentForFighting).Params("attacker, go");
    MORVA_METHOD(AddComponentForProjectile).Params("attacker, go, attack");
}

MORVA_BIND(Vantor::Games::QuestBattle::Map::CutSceneMaster) { MORVA_METHOD(GetGateCutScene).Params("manager, gate"); }
