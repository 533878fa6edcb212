/*
 * Gives a breakable map box its collider, frozen body and drop contents, and plays out its single
 * break. Start builds the physics parts, the two PreDropped setters turn the drawn drop data into
 * content objects, and GetDamage tears the physics down, plays the break animation and tells the
 * OnDestroyed listener. The object's own destruction is delayed, so that listener can still read
 * the box's drop and position.
 */
#include "game/battle/quest/MapBox.h"

#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/DropContents.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
// A null text equals no value, so a box without a content type matches neither branch of the
// setter.
bool TextIs(System::String* text, const char* value) { return text != nullptr && text->ToUTF8() == value; }
}  // namespace

void MapBox::Start() {
    MorvaEngine::GameObject* go = get_gameObject();
    boxCollider = go->AddComponent<MorvaEngine::BoxCollider>();
    // With a height of 2 and the center at y = 1 the collider spans 0 to 2, standing on the
    // object's origin.
    boxCollider->set_center(MorvaEngine::Vector3{0, 1, 0});
    boxCollider->set_size(MorvaEngine::Vector3{1, 2, 1});
    rigidBody = go->AddComponent<MorvaEngine::Rigidbody>();
    // The body stays dynamic for the physics, and the frozen constraints keep hits from moving or
    // turning it.
    rigidBody->set_isKinematic(false);
    rigidBody->set_constraints(MorvaEngine::RigidbodyConstraints::FreezeAll);
    animator = GetComponent<MorvaEngine::Animator>();
}

void MapBox::Update() {
    if (rigidBody) rigidBody->WakeUp();
}

void MapBox::set_PreDroppedBox(Model::BlockBox box) {
    preDroppedBox = box;
    System::String* type = box.BoxParameter.DropContentType;
    if (TextIs(type, "bomb")) {
        dropBomb_ = managed::New<Battle::DropBomb>();
    } else if (TextIs(type, "item")) {
        dropItem_ = managed::New<Battle::DropItem>(box.BoxParameter.ContentId);
        // The item is made first because its ItemEffectId decides whether a soul piece goes with
        // it.
        if (TextIs(dropItem_->ItemEffectId, "SOUL_PIECE"))
            dropSoulpiece_ = managed::New<Battle::DropSoulpiece>(
                Battle::DropSoulpiece::GetSoulpieceCategoryId(box.BoxParameter.ContentId));
    }
}

void MapBox::set_PreDroppedSoulpieces(Model::PreDroppedSoulpieces value) {
    preDroppedSoulpieces = value;
    // Replaces a soul piece that the box content set: of the two setters the later call wins.
    dropSoulpiece_ = managed::New<Battle::DropSoulpiece>(value.Id);
}

void MapBox::GetDamage() {
    // Two hits in one step (a melee swing and a shot) still break it once.
    if (isBroken) return;
    isBroken = true;
    // Body and collider go at once, so nothing reaches the box a second time.
    if (rigidBody) MorvaEngine::Object::DestroyImmediate(rigidBody.Get());
    if (boxCollider) MorvaEngine::Object::DestroyImmediate(boxCollider.Get());
    // Update tests this reference, so clearing it also ends the waking of the body.
    rigidBody = nullptr;
    boxCollider = nullptr;
    // The prefab must have an animator: without one the break fails here, as the box's design expects.
    animator->Play(MORVA_LITERAL("Broke"));
    MorvaEngine::Object::Destroy(get_gameObject(), 2.0f);
    if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance())
        effects->InstanciateItemBrokeEffect(get_transform()->get_position());
    if (OnDestroyed != nullptr) OnDestroyed->Invoke(this);
}

MORVA_BIND(MapBox) {
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(GetDamage);
    MORVA_PROPERTY(PreDroppedBox);
    MORVA_PROPERTY(PreDroppedSoulpieces);
    MORVA_PROPERTY(dropItem);
    MORVA_PROPERTY(dropBomb);
    MORVA_PROPERTY(DropSoulpiece);
    MORVA_FIELD(OnDestroyed);
    MORVA_FIELD(preDroppedBox, managed::FieldAttr::Private);
    MORVA_FIELD(preDroppedSoulpieces, managed::FieldAttr::Private);
    MORVA_FIELD(ModelId);
    MORVA_FIELD(isBroken, managed::FieldAttr::Private);
    MORVA_FIELD(boxCollider, managed::FieldAttr::Private);
    MORVA_FIELD(animator, managed::FieldAttr::Private);
}

}  // namespace Vantor::Games::QuestBattle::Battle
