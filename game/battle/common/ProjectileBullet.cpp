/*
 * Turns a fired effect object into a moving trigger box that delivers its owner's attack to the
 * map objects it touches. Setup must succeed in reading the owner's current attack action first,
 * because the per-frame, physics and trigger methods do nothing while BehaviourInfo is null. After
 * that FixedUpdate moves the object, OnTriggerEnter picks targets and hands each hit to both
 * sides, and UpdateLaser redraws the beam. A shaving hit links the last two steps through
 * shaveDelayTime, which slows the flight and keeps the box off until it runs out.
 */
#include "game/battle/common/ProjectileBullet.h"

#include "framework/core/logging/Logger.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/masterdata/records/AttackCollision.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor::Games::Common::Character {
namespace {
using MorvaEngine::Time;
using MorvaEngine::Vector3;
using Vantor::Model::Orvels::ImpactType;

// The owner hears of the hit before the target reacts to it, so the owner's callback sees the
// target as it was before this collision.
void Hit(Character* owner, Attack::AttackAction* action, MapObject* target) {
    owner->OnSuccessCollision(action, target);
    target->OnCollisionAttack(action);
}
}  // namespace

ProjectileBullet::ProjectileBullet() : logger(Pinwale::Logger::Get<ProjectileBullet>()) {}

bool ProjectileBullet::Setup(Character* bulletOwner, bool laser) {
    Attack::AttackAction* action = bulletOwner->get_CurrentAttackAction();
    if (action == nullptr) {
        bulletOwner->LogError(MORVA_LITERAL("ProjectileBullet"), MORVA_LITERAL("Setup"),
                              MORVA_LITERAL("アクション情報がありません"));
        return false;
    }
    // The type check is what makes the static_cast below valid; nothing is stored on the bullet
    // until both checks have passed.
    Attack::AttackBehaviourInfo* info = action->get_Behaviour()->get_BehaviourInfo();
    if (info == nullptr || info->get_Type() != Attack::AttackBehaviourType::Projectile) {
        bulletOwner->LogError(
            MORVA_LITERAL("ProjectileBullet"), MORVA_LITERAL("Setup"),
            MORVA_LITERAL("エフェクトイベントには飛び道具と設定されているのにCMSには飛び道具と設定されていません"));
        return false;
    }
    owner = bulletOwner;
    OwnerAttackAction = action;
    BehaviourInfo = static_cast<Attack::AttackBehaviourProjectileInfo*>(info);
    boxCollider = get_gameObject()->AddComponent<MorvaEngine::BoxCollider>();
    boxCollider->set_size(Vector3{BehaviourInfo->width, BehaviourInfo->height, BehaviourInfo->length});
    boxCollider->set_isTrigger(true);
    // Delayed destruction: this ends a bullet that never meets a stopping impact.
    MorvaEngine::Object::Destroy(get_gameObject(), BehaviourInfo->lifeTime);
    startPosition = get_transform()->get_position();
    isLaser = laser;
    if (isLaser) {
        if (get_transform()->get_childCount() == 0) return false;
        MorvaEngine::Transform* child = get_transform()->GetChild(0);
        laserRenderer = child->get_gameObject()->GetComponent<MorvaEngine::Renderer>();
        laserBoneRoot = child->Find(MORVA_LITERAL("Root"));
        if (!laserBoneRoot) return false;
        laserBoneHead = laserBoneRoot->Find(MORVA_LITERAL("Head"));
    }
    UpdateLaser();
    return true;
}

void ProjectileBullet::Update() { UpdateLaser(); }

void ProjectileBullet::UpdateLaser() {
    if (!isLaser || !BehaviourInfo) return;
    // The root hangs below the moving object, so it is put back at the firing point each frame.
    // The head is placed after it, since moving or scaling the root carries the head along.
    if (laserBoneRoot) {
        laserBoneRoot->set_localScale(Vector3{1, 1, 1} * (1.0f - laserProgress));
        laserBoneRoot->set_position(startPosition);
    }
    if (laserBoneHead) laserBoneHead->set_position(get_transform()->get_position());
    // Progress runs from 0 towards 1 over the life time: with a life time of 2 s, 0.5 s adds 0.25
    // and the root's scale drops to 0.75. The check avoids dividing by zero.
    if (BehaviourInfo->lifeTime > 0) laserProgress += Time::get_deltaTime() / BehaviourInfo->lifeTime;
    if (laserRenderer && laserRenderer->get_material() != nullptr) {
        laserRenderer->get_material()->set_mainTextureOffset(MorvaEngine::Vector2{0, Time::get_time() * 1.5f});
    }
}

void ProjectileBullet::FixedUpdate() {
    if (!BehaviourInfo) return;
    shaveDelayTime -= Time::get_deltaTime();
    MorvaEngine::Transform* t = get_transform();
    const Vector3 step = t->get_forward() * (BehaviourInfo->speed * Time::get_deltaTime());
    // With steps of 0.03 s, a delay of 0.1 leaves 0.07, 0.04 and 0.01, three moves at 0.4 of the
    // speed; the fourth step goes below zero, turns the box on again and moves at full speed.
    if (shaveDelayTime <= 0) {
        if (boxCollider) boxCollider->set_enabled(true);
        t->set_position(t->get_position() + step);
    } else {
        t->set_position(t->get_position() + step * ShaveHitSpeedRate);
    }
}

void ProjectileBullet::OnTriggerEnter(MorvaEngine::Collider* other) {
    if (other == nullptr || !owner || !BehaviourInfo) return;
    auto* target = other->get_gameObject()->GetComponent<MapObject>();
    if (target == nullptr || target->get_IsDead() || target == owner.Get()) return;
    Attack::AttackAction* action = OwnerAttackAction.Get();
    switch (static_cast<ImpactType>(BehaviourInfo->impactType)) {
        case ImpactType::Stop: {
            // The splash keeps its owner: only the touched target is checked against it.
            auto* targets = managed::New<managed::List<MapObject*>>();
            // Added first, so the touched target is hit even if the sphere misses it, and Contains
            // keeps an object with several colliders from being hit twice.
            targets->Add(target);
            auto* near =
                MorvaEngine::Physics::OverlapSphere(get_transform()->get_position(), BehaviourInfo->impactRadius);
            for (int32_t i = 0; near != nullptr && i < near->Length(); ++i) {
                MorvaEngine::Collider* c = (*near)[i];
                if (c == nullptr) continue;
                auto* o = c->get_gameObject()->GetComponent<MapObject>();
                if (o == nullptr || o->get_IsDead() || targets->Contains(o)) continue;
                targets->Add(o);
            }
            for (MapObject* o : *targets) Hit(owner.Get(), action, o);
            MorvaEngine::Object::Destroy(get_gameObject());
            break;
        }
        case ImpactType::Shave:
            Hit(owner.Get(), action, target);
            shaveDelayTime = ShaveHitDelayTime;
            // Switching the box off and later on lets a target still inside it raise a new enter
            // event, so one bullet can hit it repeatedly.
            if (boxCollider) boxCollider->set_enabled(false);
            break;
        default:
            Hit(owner.Get(), action, target);
            break;
    }
}

MORVA_BIND(ProjectileBullet) {
    MORVA_METHOD(Setup);
    MORVA_METHOD(Update);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(OnTriggerEnter);
    MORVA_FIELD(owner);
    MORVA_FIELD(startPosition);
    MORVA_FIELD(isLaser);
    MORVA_FIELD(laserBoneRoot);
    MORVA_FIELD(laserBoneHead);
    MORVA_FIELD(laserProgress);
    MORVA_FIELD(laserRenderer);
    MORVA_FIELD(shaveDelayTime);
    MORVA_FIELD(boxCollider);
    MORVA_FIELD(logger);
    MORVA_FIELD(OwnerAttackAction);
    MORVA_FIELD(BehaviourInfo);
}

}  // namespace Vantor::Games::Common::Character
