/*
 * Builds the enemies, bosses and players of a battle as game objects. The three makers pass a
 * motion setting to CreateCharacter, which loads the model, gives it its animator controller and
 * clip events, rebinds its shaders and adds the physics parts; they then set the layer, add the AI
 * and the character component and fill it from its record. A static list of "state:clip path" keys
 * is shared by these calls and keeps a clip from getting a state's events twice. It has to be
 * cleared when the clips are loaded afresh, since a new clip whose key is still listed gets no
 * events.
 */
#include "game/battle/managers/BaseCharaManager.h"

#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/quest/characters/ShiftCharaEventReceiver.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/CharacterModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor::Managers {
namespace {
using Games::QuestBattle::Animations::MotionEvent;
using Games::QuestBattle::Animations::MotionSetting;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;

// The layer goes to the children present at the time of the call, so a model attached later needs
// a call of its own, as the second model in CreatePlayer does.
void SetCharacterLayer(GameObject* go, const char* layer) {
    Vantor::Utils::LayersUtils::SetLayerRecursively(go, String::New(layer));
}

// The bundle's shader references become the application's shaders of the same names.
void RebindShaders(GameObject* character) {
    for (Transform* t : *character->GetComponentsInChildren<Transform>(false)) {
        auto* renderer = t->get_gameObject()->GetComponent<MorvaEngine::Renderer>();
        if (renderer == nullptr) continue;
        // These are the shared materials, so the change reaches whatever else uses them and no
        // copies are made. A shader the application does not know by name stays as the bundle
        // brought it.
        for (MorvaEngine::Material* material : *renderer->get_sharedMaterials()) {
            if (material == nullptr || material->get_shader() == nullptr) continue;
            if (MorvaEngine::Shader* found = MorvaEngine::Shader::Find(material->get_shader()->get_name()))
                material->set_shader(found);
        }
    }
}
}  // namespace

BaseCharaManager::StringList* BaseCharaManager::get_configuredAnimationClipList() {
    if (configuredAnimationClipList.Get() == nullptr) configuredAnimationClipList = managed::New<StringList>();
    return configuredAnimationClipList.Get();
}

// A new list takes the old one's place, so a caller still holding the old list sees its entries
// unchanged.
void BaseCharaManager::ClearConfiguredAnimationClipList() { configuredAnimationClipList = managed::New<StringList>(); }

MotionSetting* BaseCharaManager::LoadSetting(String* resource) {
    // The managers cannot go on without the setting: a missing one is a null reference here.
    MotionSetting* setting = Games::Common::AnimationEventUtility::LoadMotionSetting(resource);
    if (setting == nullptr) managed::ThrowNullReference();
    return setting;
}

// Two passes over the list: the first counts the hit judgements, the second makes the events and
// can therefore tell which hit is the last. Order is that of the list, not of the times.
BaseCharaManager::AnimationEventList* BaseCharaManager::CreateAnimationEvents(MotionEventList* events) {
    auto* made = managed::New<AnimationEventList>();
    // A state without events gives an empty list, not null, so LoadCharacterAnimationFile can loop
    // over the result unchecked.
    if (events == nullptr) return made;
    int32_t hitCount = 0;
    for (MotionEvent* e : *events) {
        if (e->Function != nullptr && e->Function->View().find(u"OnStartedHitJudge") != std::u16string_view::npos)
            ++hitCount;
    }
    int32_t hitNo = 0;
    for (MotionEvent* e : *events) {
        auto* event = managed::New<MorvaEngine::AnimationEvent>();
        event->set_time(e->Time);
        event->set_functionName(e->Function);
        event->set_intParameter(e->FaceNumber);
        // The single string parameter carries either sound or effect data, packed by the matching
        // encoder; the function name tells the receiver which of the two it got.
        if (e->Function != nullptr && e->Function->EqualsText(u"OnSound")) {
            event->set_stringParameter(Games::Common::AnimationEventUtility::EncodeSoundStringParameter(e));
        } else if (e->Function != nullptr && e->Function->EqualsText(u"OnStartedHitJudge")) {
            ++hitNo;
            // The float marks whether more hits follow. A motion with three OnStartedHitJudge
            // events gives them 1, 1 and 0; a single hit gets 0 at once.
            event->set_floatParameter(hitNo == hitCount ? 0.0f : 1.0f);
            event->set_stringParameter(Games::Common::AnimationEventUtility::EncodeEffectStringParameter(e));
        } else {
            event->set_stringParameter(Games::Common::AnimationEventUtility::EncodeEffectStringParameter(e));
        }
        made->Add(event);
    }
    return made;
}

void BaseCharaManager::LoadCharacterAnimationFile(MotionSetting* motion, GameObject* character) {
    auto* animator = character->GetComponentInChildren<MorvaEngine::Animator>();
    // Set on every call, even when the clips are done already: the animator belongs to this
    // character, while the clips are shared between characters.
    animator->set_runtimeAnimatorController(
        Vantor::Common::AssetBundleLoader::Load<MorvaEngine::RuntimeAnimatorController>(
            motion->get_AnimatorControllerAssetBundlePath(), Pellings::CategoryEnum::Default,
            Pellings::LifeTimeEnum::Immediate));
    StringList* configured = get_configuredAnimationClipList();
    for (String* state : *motion->get_StateNames()) {
        String* clipPath = motion->GetClipPathByState(state);
        // The state is part of the key because events are listed by state: one clip used by two
        // states gives two keys and receives the events of both.
        String* key = managed::StringOps::Concat({state, MORVA_LITERAL(":"), clipPath});
        // Without this check a second enemy of the same kind would add the same events to the
        // shared clip again, and its hits and sounds would fire twice.
        if (configured->Contains(key)) continue;
        // Listed before the load, so a clip that does not load is not tried again until the list
        // is cleared.
        configured->Add(key);
        auto* clip = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
            clipPath, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
        if (clip == nullptr) continue;
        for (MorvaEngine::AnimationEvent* event : *CreateAnimationEvents(motion->GetMotionEventByState(state)))
            clip->AddEvent(event);
    }
}

GameObject* BaseCharaManager::CreateCharacter(Transform* parentTrn, MotionSetting* motionSettings,
                                              bool isAdditiveResource, float collisionScale) {
    // LoadSetting has already refused a missing setting for enemies and bosses; a player's comes
    // straight from its model and is first checked here.
    if (motionSettings == nullptr) managed::ThrowNullReference();
    GameObject* character = Vantor::Common::AssetBundleLoader::LoadGameObject(
        motionSettings->get_CharacterAssetBundlePath(), parentTrn, Pellings::CategoryEnum::Default,
        Pellings::LifeTimeEnum::Immediate);
    if (character == nullptr) managed::ThrowNullReference();
    LoadCharacterAnimationFile(motionSettings, character);
    RebindShaders(character);
    // An additive model rides on another character, which has the collider, the body and the path
    // seeker already. It still needs the clips and shaders above.
    if (isAdditiveResource) return character;
    // A size of 0 or below, or one too small to hit, counts as 1.
    if (collisionScale < 0.01f) collisionScale = 1.0f;
    auto* capsule = character->AddComponent<MorvaEngine::CapsuleCollider>();
    // The capsule stands on the character's origin: at scale 2 the centre is at 1.5 and the height
    // is 3, so it reaches from 0 to 3 with a radius of 1.
    capsule->set_center(Vector3{0, collisionScale * 0.75f, 0});
    capsule->set_radius(collisionScale * 0.5f);
    capsule->set_height(collisionScale * 1.5f);
    if (Vantor::Common::GameConstant::IsDebugCharaCollisionView) {
        if (auto* view = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CollisionDebugViewPath))) {
            Transform* t = view->get_transform();
            // Attached without keeping its world place, then set to the collider's centre and
            // scaled with it, so the view follows the character.
            t->SetParent(character->get_transform(), false);
            t->set_localPosition(Vector3{0, collisionScale * 0.75f, 0});
            t->set_localScale(Vector3{1, 0.75f, 1} * collisionScale);
        }
    }
    auto* body = character->AddComponent<MorvaEngine::Rigidbody>();
    // Rotation is frozen so that bumps do not tip the character over; with gravity off, nothing
    // pulls it down either.
    body->set_constraints(
        MorvaEngine::RigidbodyConstraints(4 | int32_t(MorvaEngine::RigidbodyConstraints::FreezeRotation)));
    body->set_useGravity(false);
    body->set_angularDrag(20);
    // Sweeps the body along its path, so that a fast move does not skip past a collider between
    // two physics steps.
    body->set_collisionDetectionMode(MorvaEngine::CollisionDetectionMode::ContinuousDynamic);
    // Added before the makers add their AI components, which then find it on the object.
    character->AddComponent<Pathfinding::Seeker>();
    return character;
}

GameObject* BaseCharaManager::CreateEnemy(Model::Orvels::MEnemy* enemy, Transform* parent) {
    // The setting's name is the 3D resource id with "_mdl" behind it: "e01" would load "e01_mdl".
    MotionSetting* motion = LoadSetting(String::Concat(enemy->get_Resource3DId(), MORVA_LITERAL("_mdl")));
    GameObject* character = CreateCharacter(parent, motion, false, float(enemy->get_CollisionSize()));
    SetCharacterLayer(character, "Enemy");
    character->AddComponent<Games::QuestBattle::Characters::EnemyAI>();
    auto* component = character->AddComponent<Games::QuestBattle::Characters::Enemy>();
    component->BaseResourceSetup(motion);
    component->SetupTextureVariation(enemy->get_Resource3DId(), enemy->get_Variation());
    component->InitSetFromEnemyModel(enemy);
    return character;
}

GameObject* BaseCharaManager::CreateBoss(Model::Orvels::MBoss* boss, Model::Orvels::MBossAi* ai, Transform* parent) {
    MotionSetting* motion = LoadSetting(String::Concat(boss->get_Resource3DId(), MORVA_LITERAL("_mdl")));
    GameObject* character = CreateCharacter(parent, motion, false, float(boss->get_CollisionSize()));
    SetCharacterLayer(character, "Enemy");
    character->AddComponent<Games::QuestBattle::Characters::EnemyAI>();
    auto* component = character->AddComponent<Games::QuestBattle::Characters::Boss>();
    component->BaseResourceSetup(motion);
    component->SetupTextureVariation(boss->get_Resource3DId(), boss->get_Variation());
    component->InitSetFromBossModel(boss, ai);
    // Comes after InitSetFromBossModel, so the status is read once the boss's record is in. A
    // character boss has no second model here: its own object is passed, with false and no extra
    // setting.
    if (component->CharacterStatus && component->CharacterStatus->get_IsCharaBoss())
        component->SetExResourceParam(component->get_CharaBossModel(), character, false, nullptr);
    return character;
}

GameObject* BaseCharaManager::CreatePlayer(Model::CharacterModel* character, Transform* parent) {
    using Games::QuestBattle::Characters::Playable;
    MotionSetting* motion = character->get_MotionSetting();
    // Players have a fixed scale of 1, so their capsules are alike: radius 0.5 and height 1.5.
    GameObject* go = CreateCharacter(parent, motion, false, 1.0f);
    SetCharacterLayer(go, "Playable");
    go->AddComponent<Games::QuestBattle::Characters::PlayableAI>();
    auto* playable = go->AddComponent<Playable>();
    go->AddComponent<Games::QuestBattle::Characters::AutoModeAI>();
    Model::Orvels::MCharacter* master = character->get_Master();
    // The model, cool time and dash type are set before BaseResourceSetup and RegisterAllAttacks,
    // so both find them filled.
    playable->CharacterModel = character;
    playable->CoolTime = managed::New<Games::QuestBattle::Battle::CoolTime>(master);
    playable->DashType = Playable::ParseDashType(master->get_DashType());
    playable->BaseResourceSetup(motion);
    playable->RegisterAllAttacks();
    String* exResource = master->get_ExAtkResource3DId();
    // Without a resource for the extra attack the player's own object takes the model's place, and
    // no second one is loaded.
    if (String::IsNullOrEmpty(exResource)) {
        playable->SetExResourceParam(master, go, false, nullptr);
        return go;
    }
    MotionSetting* exMotion = LoadSetting(exResource);
    GameObject* exModel = CreateCharacter(parent, exMotion, true, 1.0f);
    // Moved under the player with its world placement kept, so it does not jump when the parent
    // changes.
    exModel->get_transform()->SetParent(go->get_transform(), true);
    SetCharacterLayer(exModel, "Playable");
    // The second model has an animator and clip events of its own, so it carries its own receiver,
    // which is given the player.
    exModel->AddComponent<Games::QuestBattle::Characters::ShiftCharaEventReceiver>()->Initialize(playable);
    playable->SetExResourceParam(master, exModel, true, exMotion);
    return go;
}

}  // namespace Vantor::Managers

// Parameter names are plain text here, so one renamed in a definition above has to be changed by
// hand in this table too.
MORVA_BIND(Vantor::Managers::BaseCharaManager) {
    MORVA_STATIC_FIELD(configuredAnimationClipList);
    MORVA_METHOD(CreateCharacter).Params("parentTrn, motionSettings, isAdditiveResource, collisionScale");
    MORVA_METHOD(CreateEnemy).Params("enemy, parent");
    MORVA_METHOD(CreateBoss).Params("boss, ai, parent");
    MORVA_METHOD(CreatePlayer).Params("character, parent");
    MORVA_METHOD(LoadCharacterAnimationFile).Params("motion, character");
    MORVA_METHOD(CreateAnimationEvents).Params("events");
    MORVA_METHOD(ClearConfiguredAnimationClipList);
    MORVA_GETTER(configuredAnimationClipList);
    MORVA_METHOD(LoadSetting, managed::MethodAttr::Private).Params("resource");
}
