/*
 * Runs a projectile from its Attack data. SetUp has to come first: it creates the trigger box,
 * starts the lifetime and records the muzzle position that the laser view is anchored to. After
 * that FixedUpdate moves the shot, Update redraws the beam, and OnTriggerEnter sorts each contact
 * by layer into enemy, playable or box. The impact type decides what follows a hit: Stop strikes
 * everyone within a radius and destroys the shot, while Shave slows it past an enemy with its
 * collider off until shaveDelayTime has run out.
 */
#include "game/battle/quest/BulletControl.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
using MorvaEngine::Vector3;
using Vantor::Model::Orvels::ImpactType;
using Layers = Characters::CharaBase::MapLayers;
}  // namespace

// The collider is added at run time and sized from the attack, so one prefab can serve shots of
// different dimensions. Being a trigger, it reports contacts without pushing anything.
void BulletControl::SetUp(Attack a, bool laser) {
    attack = a;
    MorvaEngine::GameObject* go = get_gameObject();
    boxCollider = go->AddComponent<MorvaEngine::BoxCollider>();
    boxCollider->set_center(Vector3{0, 0, 0});
    const Vector3 size{attack.ProjectileWidth, attack.ProjectileHeight, attack.ProjectileLength};
    boxCollider->set_size(size);
    boxCollider->set_isTrigger(true);
    if (Common::GameConstant::IsEnableAttackDisplay) {
        auto* view = Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(DebugViewPrefabPath));
        if (view != nullptr) {
            MorvaEngine::Transform* t = view->get_transform();
            t->set_parent(get_transform());
            t->set_localPosition(Vector3{0, 0, 0});
            t->set_localRotation(MorvaEngine::Quaternion::get_identity());
            t->set_localScale(size);
        }
    }
    // Without an attacker the prefab keeps its own layer.
    if (auto* attacker = managed::As<Characters::CharaBase*>(attack.Attacker.Get()))
        go->set_layer(attacker->get_MyLayer());
    // The timed destruction is what ends a shot that never makes a Stop hit.
    MorvaEngine::Object::Destroy(go, attack.ProjectileLifetime);
    // Taken before the first movement; the beam's root is put back here each frame.
    shootRootPos = get_transform()->get_position();
    isLaser = laser;
    // LaserViewUpdate uses both ends without testing them, so isLaser may stay true only if Root
    // and, below it, Head were found.
    if (isLaser) {
        laserRenderer = GetComponent<MorvaEngine::Renderer>();
        laserBornRoot = get_transform()->Find(MORVA_LITERAL("Root"));
        if (laserBornRoot) laserBornHead = laserBornRoot->Find(MORVA_LITERAL("Head"));
        // Missing ends draw it as an ordinary projectile.
        if (!laserBornRoot || !laserBornHead) isLaser = false;
    }
    // Shapes the beam at once, so it is not drawn in its prefab pose before the first Update.
    LaserViewUpdate();
}

// Thins the beam as its life passes. With a lifetime of 0.5 seconds and a dt of 0.02, progress
// grows by 0.04 per call, and the width is down to about half after 0.25 seconds.
void BulletControl::LaserViewUpdate() {
    if (!isLaser) return;
    const float width = 1.0f - progress;
    laserBornRoot->set_localScale(Vector3{width, width, width});
    // The root is a child of the moving shot and would travel with it, so it is pinned to the
    // muzzle again. The head hangs below the root and must be placed after it, or the root's move
    // and scale would shift it.
    laserBornRoot->set_position(shootRootPos);
    laserBornHead->set_position(get_transform()->get_position());
    // A lifetime of zero would divide by zero; the beam then keeps its full width.
    if (attack.ProjectileLifetime > 0) progress += MorvaEngine::Time::get_deltaTime() / attack.ProjectileLifetime;
    // The offset follows global time, so all beams scroll their texture in step, by 1.5 per
    // second.
    if (laserRenderer)
        if (MorvaEngine::Material* material = laserRenderer->get_material())
            material->set_mainTextureOffset(MorvaEngine::Vector2{0, MorvaEngine::Time::get_time() * 1.5f});
}

// Moves the shot along its own forward axis. At speed 10 and a dt of 0.02 it covers 0.2 per step,
// or 0.08 while the delay after a shaved enemy lasts.
void BulletControl::FixedUpdate() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    shaveDelayTime -= dt;
    MorvaEngine::Transform* t = get_transform();
    float step = attack.ProjectileSpeed * dt;
    // The delay starts at 0, so a new shot flies at full speed with its collider on. This is also
    // the place that turns the collider back on after a Shave hit.
    if (shaveDelayTime <= 0) {
        if (boxCollider) boxCollider->set_enabled(true);
    } else {
        step *= shaveHitSpeedRate;
    }
    t->set_position(t->get_position() + t->get_forward() * step);
}

// Each branch gathers its targets before the first GetDamage call, so the effects of one hit
// cannot change who else is struck. Contacts on other layers are only logged.
void BulletControl::OnTriggerEnter(MorvaEngine::Collider* other) {
    MorvaEngine::GameObject* hit = other->get_gameObject();
    ::Debug::LogWarning(
        System::String::New("飛び道具がHIT / " + get_name()->ToUTF8() + " to " + hit->get_name()->ToUTF8()));
    const Layers& layers = Characters::CharaBase::GetMapLayers();
    const int32_t layer = hit->get_layer();
    if (layer == layers.Enemy) {
        auto* first = hit->GetComponent<Characters::Enemy>();
        // An object on this layer without the component takes no damage and does not stop the
        // shot.
        if (first == nullptr) return;
        auto* targets = managed::New<System::Collections::Generic::List<Characters::Enemy*>>();
        targets->Add(first);
        // The mask keeps the blast to the layer that was hit: layer 8, for example, gives 1 << 8 =
        // 256. The collider struck directly is already listed and is skipped in the loop.
        if (attack.ProjectileType == ImpactType::Stop) {
            managed::Array<MorvaEngine::Collider*>* near = MorvaEngine::Physics::OverlapSphere(
                get_transform()->get_position(), attack.ProjectileImpactRadius, 1 << layers.Enemy);
            for (int32_t i = 0; near != nullptr && i < near->Length(); ++i) {
                MorvaEngine::Collider* c = near->Get()[i];
                if (c == other) continue;
                auto* enemy = c->get_gameObject()->GetComponent<Characters::Enemy>();
                if (enemy != nullptr && !targets->Contains(enemy)) targets->Add(enemy);
            }
            if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance())
                effects->EmitSpread(get_transform()->get_position());
        }
        // Everyone receives the same attack: a direct hit with two more enemies in the radius
        // makes three calls, with no falloff by distance.
        for (int32_t i = 0; i < targets->Count(); ++i) (*targets)[i]->GetDamage(attack);
        if (attack.ProjectileType == ImpactType::Stop) {
            MorvaEngine::Object::Destroy(get_gameObject());
        } else if (attack.ProjectileType == ImpactType::Shave) {
            // Past a shaved enemy the shot flies on slowed and cannot hit for a moment.
            shaveDelayTime = 0.1f;
            // FixedUpdate switches it on again when shaveDelayTime reaches zero.
            if (boxCollider) boxCollider->set_enabled(false);
        }
        return;
    }
    if (layer == layers.Playable) {
        auto* first = hit->GetComponent<Characters::Playable>();
        if (first == nullptr) return;
        auto* targets = managed::New<System::Collections::Generic::List<Characters::Playable*>>();
        targets->Add(first);
        if (attack.ProjectileType == ImpactType::Stop) {
            managed::Array<MorvaEngine::Collider*>* near = MorvaEngine::Physics::OverlapSphere(
                get_transform()->get_position(), attack.ProjectileImpactRadius, 1 << layers.Playable);
            for (int32_t i = 0; near != nullptr && i < near->Length(); ++i) {
                MorvaEngine::Collider* c = near->Get()[i];
                if (c == other) continue;
                auto* playable = c->get_gameObject()->GetComponent<Characters::Playable>();
                // A character with two colliders in the radius is still hit once.
                if (playable != nullptr && !targets->Contains(playable)) targets->Add(playable);
            }
            if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance())
                effects->EmitSpread(get_transform()->get_position());
        }
        for (int32_t i = 0; i < targets->Count(); ++i) (*targets)[i]->GetDamage(attack);
        if (attack.ProjectileType == ImpactType::Stop) MorvaEngine::Object::Destroy(get_gameObject());
        return;
    }
    if (layer == layers.Box) HitToMapBox(hit);
}

// The box is damaged without being given the attack, so its strength plays no part. Types other
// than Stop fly on through the box.
void BulletControl::HitToMapBox(MorvaEngine::GameObject* box) {
    if (attack.OwnerType == CharacterType::Enemy) return;
    auto* mapBox = box->GetComponent<MapBox>();
    if (mapBox == nullptr) return;
    mapBox->GetDamage();
    if (attack.ProjectileType == ImpactType::Stop) MorvaEngine::Object::Destroy(get_gameObject());
}

void Laser::Start() {
    // Both ends start at the same point, so the beam has no length until the first Update.
    startPoint = get_transform()->get_position() + offset;
    endPoint = startPoint;
}

void Laser::Update() {
    // Uses the current forward direction, so turning the object bends the path of the end point
    // while startPoint stays put. At the default speed of 2 it advances 0.04 in a frame of 0.02
    // seconds.
    endPoint = endPoint + get_transform()->get_forward() * (MorvaEngine::Time::get_deltaTime() * Speed);
}

MORVA_BIND(BulletControl) {
    MORVA_METHOD(SetUp).Params("attack, isLaser");
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(OnTriggerEnter).Params("other");
    MORVA_METHOD(HitToMapBox).Params("box");
    MORVA_METHOD(LaserViewUpdate);
    MORVA_FIELD(attack, managed::FieldAttr::Private);
    MORVA_FIELD(shootRootPos, managed::FieldAttr::Private);
    MORVA_FIELD(isLaser, managed::FieldAttr::Private);
    MORVA_FIELD(laserBornRoot, managed::FieldAttr::Private);
    MORVA_FIELD(laserBornHead, managed::FieldAttr::Private);
    MORVA_FIELD(progress, managed::FieldAttr::Private);
    MORVA_FIELD(laserRenderer, managed::FieldAttr::Private);
    MORVA_FIELD(shaveDelayTime, managed::FieldAttr::Private);
}

// OnCollisionEnter is bound although its body is empty, so a collision changes nothing here.
MORVA_BIND(Laser) {
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnCollisionEnter);
    MORVA_FIELD(Speed);
    MORVA_FIELD(Width);
    MORVA_FIELD(Height);
    MORVA_FIELD(Length);
    MORVA_FIELD(startPoint, managed::FieldAttr::Private);
    MORVA_FIELD(endPoint, managed::FieldAttr::Private);
    MORVA_FIELD(offset, managed::FieldAttr::Private);
}

}  // namespace Vantor::Games::QuestBattle::Battle
