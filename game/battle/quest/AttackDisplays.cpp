/*
 * Drives three kinds of attack display, each a component that hides or destroys its own game
 * object. Initialize binds a display to its character or enemy and fetches the material of its
 * mesh renderer, and has to run before the first Update. The melee area follows the character's
 * hit-window flag, the projectile path counts down its own time, and the enemy gauge follows the
 * enemy's action mode.
 */
#include "game/battle/quest/AttackDisplays.h"

#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "platform/managed/Binding.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor::Games::QuestBattle {

namespace {
// The mesh renderer has to be on the display's own object; without one, Initialize throws after
// the character or enemy has been stored.
MorvaEngine::Material* OwnMaterial(MorvaEngine::Component* display) {
    auto* renderer = display->GetComponent<MorvaEngine::MeshRenderer>();
    if (renderer == nullptr) managed::ThrowNullReference();
    return renderer->get_material();
}
}  // namespace

void CharaBaseAttackDisplay::Initialize(MorvaEngine::GameObject* character) {
    if (character == nullptr) managed::ThrowNullReference();
    chara = character->GetComponent<Characters::CharaBase>();
    material = OwnMaterial(this);
}

void CharaBaseAttackDisplay::Update() {
    if (!chara) managed::ThrowNullReference();
    // This class only switches the object off, so whatever opens the next hit window has to
    // activate it again.
    if (!chara->IsAtkHitJudgeActive) get_gameObject()->SetActive(false);
}

void ProjectileAttackDisplay::Initialize(MorvaEngine::GameObject* character) {
    if (character == nullptr) managed::ThrowNullReference();
    chara = character->GetComponent<Characters::CharaBase>();
    material = OwnMaterial(this);
}

// Replaces any time still left and shows the object again, so one display can serve several shots.
void ProjectileAttackDisplay::SetTime(float seconds) {
    lifeTime = seconds;
    get_gameObject()->SetActive(true);
}

void ProjectileAttackDisplay::Update() {
    lifeTime -= MorvaEngine::Time::get_deltaTime();
    if (lifeTime < 0) get_gameObject()->SetActive(false);
}

void EnemyReadyDisplay::Initialize(MorvaEngine::GameObject* enemyObject, bool anim, float time) {
    if (enemyObject == nullptr) managed::ThrowNullReference();
    enemy = enemyObject->GetComponent<Characters::Enemy>();
    material = OwnMaterial(this);
    animFlag = anim;
    readyTime = time;
    // An animated gauge starts one full texture length below its end position; a still one is
    // placed there at once.
    if (material) material->set_mainTextureOffset(MorvaEngine::Vector2{0, anim ? -1.0f : 0.0f});
}

void EnemyReadyDisplay::Update() {
    // A missing enemy is tested first, so its mode is not read through an empty reference and the
    // gauge goes away with it.
    if (!enemy || enemy->get_ActionMode() != Characters::Enemy::EnemyActionBaseMode::Ready) {
        MorvaEngine::Object::Destroy(get_gameObject());
        return;
    }
    if (!animFlag || !material) return;
    const MorvaEngine::Vector2 offset = material->get_mainTextureOffset();
    // With a ready time of 3 seconds, a 0.03 second frame adds 0.01, so the offset climbs from -1
    // to 0 in 3 seconds. It is not clamped and moves on past 0 if the enemy stays in Ready longer.
    material->set_mainTextureOffset(
        MorvaEngine::Vector2{offset.x, offset.y + MorvaEngine::Time::get_deltaTime() / readyTime});
}

MORVA_BIND(CharaBaseAttackDisplay) {
    MORVA_FIELD(chara);
    MORVA_FIELD(material);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Update);
}

MORVA_BIND(ProjectileAttackDisplay) {
    MORVA_FIELD(chara);
    MORVA_FIELD(material);
    MORVA_FIELD(lifeTime);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetTime);
    MORVA_METHOD(Update);
}

MORVA_BIND(EnemyReadyDisplay) {
    MORVA_FIELD(enemy);
    MORVA_FIELD(material);
    MORVA_FIELD(animFlag);
    MORVA_FIELD(readyTime);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Update);
}

}  // namespace Vantor::Games::QuestBattle
