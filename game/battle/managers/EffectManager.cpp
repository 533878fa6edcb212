/*
 * Spawns, places, times and preloads the visual effects and item drops of a battle. Quick hits
 * burst from shared particle systems moved to the spot, strike lines are cloned from templates,
 * and other effects and drops are loaded by path and often given a lifetime through
 * EffectLifeTime. For preloading, the path lists name a path once per copy wanted, and two loader
 * coroutines load the entries in batches and show each one briefly before the camera. Awake has to
 * run first: it sets the instance, creates the lists used later and silences the templates. Many
 * emitters depend on GameConstant switches and then do nothing or return null.
 */
#include "game/battle/managers/EffectManager.h"

#include <cstring>
#include <string>

#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectPreloadWarmUp.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/BoundItem.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/DropPrefabPaths.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIRect.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Managers {
namespace {
using Games::QuestBattle::EffectLifeTime;
using Games::QuestBattle::Battle::AttackButtonType;
using Games::QuestBattle::Battle::AttackEffectType;
using Games::QuestBattle::Battle::StateEffectType;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;

// Holds the last manager that woke. Nothing here clears it when that object is destroyed, so read
// it through get_Instance, which checks that it is still alive.
managed::StaticRoot<EffectManager> s_instance{managed::StaticImage::Game};

System::String* S(const std::string& text) { return System::String::New(text); }

// head + tail through one buffer (the temporary-string form trips a false bounds warning in g++ 12).
System::String* Joined(const char* head, const char* tail) {
    std::string text;
    // The full length is reserved first, so neither append has to grow the buffer. Both parts go
    // through strlen and must not be null.
    text.reserve(std::strlen(head) + std::strlen(tail));
    text.append(head).append(tail);
    return System::String::New(text);
}

// Every effect the manager loads is a battle effect released with the level.
constexpr Pellings::CategoryEnum kCategory = Pellings::CategoryEnum::QuestEffect;
constexpr Pellings::LifeTimeEnum kLifeTime = Pellings::LifeTimeEnum::OnLevelChange;

// Reuses the component when the object already has one, so a single EffectLifeTime holds both the
// seconds set by SetLifeTime and the frames set by the preload.
EffectLifeTime* LifeOf(MorvaEngine::GameObject* go) {
    EffectLifeTime* life = go->GetComponent<EffectLifeTime>();
    return life != nullptr ? life : go->AddComponent<EffectLifeTime>();
}

void SetLifeTime(MorvaEngine::GameObject* go, float seconds) { LifeOf(go)->lifeTime = seconds; }

void Add(EffectManager::StringList* list, const char* text) { list->Add(System::String::New(text)); }

// The group is repeated as a whole: two rounds of {a, b} give a, b, a, b. The loaders load an
// entry per mention, so times is the number of copies that get warmed up.
void AddRepeated(EffectManager::StringList* list, int32_t times, std::initializer_list<const char*> group) {
    for (int32_t i = 0; i < times; ++i) {
        for (const char* path : group) Add(list, path);
    }
}

// Pads to at least three digits, as the asset names need: 8 gives "008", 13 gives "013" and 102
// stays as it is.
std::string Numbered(const char* head, int32_t number) {
    std::string digits = std::to_string(number);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return head + digits;
}

// Both ends are included, so 8 to 13 adds six paths. A range whose start lies past its end adds
// nothing.
void AddNumbered(EffectManager::StringList* list, const char* head, int32_t from, int32_t to) {
    for (int32_t n = from; n <= to; ++n) list->Add(S(Numbered(head, n)));
}

constexpr const char* kFxPbl = "Effects/Game/Common/Battle/FX_PBL/";

// The twenty-fold group of the quest list and the five-fold one of the team battle's.
void AddHitGroup(EffectManager::StringList* list, int32_t times) {
    // Each round adds ten paths, so 20 rounds give 200 and 5 rounds give 50. The eight numbers are
    // exactly the FX_CMN hits that GetNormalHitEffectPath and GetHeavyHitEffectPath can return;
    // change them together, or a new hit effect is first loaded in the middle of a fight.
    for (int32_t i = 0; i < times; ++i) {
        for (int32_t n : {3, 4, 12, 13, 14, 15, 16, 17})
            list->Add(S(Numbered("Effects/Game/Common/Battle/FX_CMN/FX_CMN_", n)));
        Add(list, "Effects/Game/Common/Battle/FX_SKL/FX_SKL_014");
        Add(list, "Effects/Game/Common/FX_0075_WZD/FX_0075_WZD_007");
    }
}

// The first name carries a suffix the others lack, so the names are spelled out here and can't be
// built by Numbered.
void AddBallGroup(EffectManager::StringList* list) {
    for (const char* name : {"FX_PBL_001_pfb", "FX_PBL_002", "FX_PBL_003", "FX_PBL_004"})
        list->Add(Joined(kFxPbl, name));
}

// Tells the loaders after which index to pause. With step 4 it holds for 0, 4, 8 and so on. Step
// 0, which comes from fewer paths than requested pauses, would divide by zero in the modulo, so it
// is handled apart and pauses after the first entry only.
bool ReadsUp(int32_t index, int32_t step) { return step == 0 ? index == 0 : index % step == 0; }

}  // namespace

// A destroyed manager reads as null, so callers need one null check and don't have to test for a
// dead object themselves.
EffectManager* EffectManager::get_Instance() { return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr; }

void EffectManager::Awake() {
    // A manager that wakes later replaces the earlier one without any check.
    s_instance = this;
    // The three lists are created only where none is set yet, so contents assigned before Awake
    // survive. LoadResourcesEffects appends to damageUIs without a null check and relies on this.
    if (!soulPieceCategories)
        soulPieceCategories =
            managed::New<System::Collections::Generic::List<Model::Orvels::MItemSoulPieceCategory*>>();
    if (!dropCharacters)
        dropCharacters = managed::New<System::Collections::Generic::List<Model::Orvels::MCharacter*>>();
    if (!damageUIs) damageUIs = managed::New<System::Collections::Generic::List<UILabel*>>();
    // The emitters burst on demand and the line prefabs are templates: nothing of them shows by itself.
    for (auto* systems : {Particles.Get(), WalkDustFxPrfbs.Get()}) {
        if (systems == nullptr) continue;
        for (MorvaEngine::ParticleSystem* ps : *systems) {
            // Only the continuous emission is switched off; Burst still gets its particles by
            // calling Emit with a count.
            if (managed::IsAlive(ps)) ps->set_enableEmission(false);
        }
    }
    if (lineFxPrfbs) {
        for (GameObject* line : *lineFxPrfbs) {
            // Clones of an inactive template start inactive too, which is why Lines and
            // EmitCriticalSlash activate each copy after placing it.
            if (managed::IsAlive(line)) line->SetActive(false);
        }
    }
}

// Without a quest game manager there is no UI layer to put the HUD sparkle on, as the battle's own rule says.
void EffectManager::Start() {
    // The drops' sparkle flies to the HUD: it draws on the quest's UI layer.
    GameManager* game = GameManager::get_Instance();
    if (game == nullptr || Particles == nullptr) return;
    MorvaEngine::ParticleSystem* sparkle = (*Particles)[int32_t(ParticleEffectType::KiraShineForUI)];
    // The layer is set once on the shared emitter, so later EmitKiraShineForUI calls only have to
    // move it and emit.
    if (managed::IsAlive(sparkle)) sparkle->get_gameObject()->set_layer(game->get_LayerUI());
}

void EffectManager::Update() {
    SwitchAmbient();
    ReadDeveloperKeys();
}

void EffectManager::SwitchAmbient() {
    // Other code just writes CurrentAmbientType, and the change is picked up here on the next
    // Update. While both fields agree the objects are left alone.
    if (CurrentAmbientType == beforeAmbientType) return;
    // The none value has no entry in Ambients, so it must not be used as an index on either side
    // of the switch.
    if (CurrentAmbientType != AmbientEffectType::none)
        (*Ambients)[int32_t(CurrentAmbientType)]->get_gameObject()->SetActive(true);
    if (beforeAmbientType != AmbientEffectType::none)
        (*Ambients)[int32_t(beforeAmbientType)]->get_gameObject()->SetActive(false);
    // Recorded last, because the old value is still needed above to find the object to turn off.
    beforeAmbientType = CurrentAmbientType;
}

namespace {
// The controlled character's transform; none between a character's death and the next one.
MorvaEngine::Transform* ControlledPlayable() {
    // Each link may be missing, so the party, the character and its being alive are checked in
    // turn. Callers get null and drop nothing.
    PlayablesManager* party = PlayablesManager::get_Instance();
    Games::QuestBattle::Characters::Playable* playable = party != nullptr ? party->get_Playable() : nullptr;
    return managed::IsAlive(playable) ? playable->get_transform() : nullptr;
}
}  // namespace

void EffectManager::ReadDeveloperKeys() {
    using MorvaEngine::Input;
    using MorvaEngine::KeyCode;
    // Steps through the four values 0 to 3 and wraps around: 3 + 1 = 4, and 4 % 4 = 0.
    if (Input::GetKeyDown(KeyCode::W)) currentWalkingDust = WalkingDustFxType((int32_t(currentWalkingDust) + 1) % 4);
    for (int32_t key : {1, 2, 3, 6, 7}) {
        // Adding the digit to Alpha0 gives the key code of that number key, so the digit itself
        // can be passed on as the case to run.
        if (Input::GetKeyDown(KeyCode(int32_t(KeyCode::Alpha0) + key))) DropAtPlayable(key);
    }
}

void EffectManager::DropAtPlayable(int32_t key) {
    MorvaEngine::Transform* at = ControlledPlayable();
    if (at == nullptr) return;
    const Vector3 position = at->get_position();
    using Model::Orvels::MItemSoulPieceCategory;
    switch (key) {
        case 1:
            // Three separate drops worth 2, 3 and 4, together 9, and each of them is split again
            // into coinsInstanceAmounts objects.
            for (int32_t amount : {2, 3, 4}) InstantiateCoinsAtPosition(position, amount);
            break;
        case 2:
            for (int32_t id : {1001, 3007, 5002})
                InstantiatePackageAtPosition(position, managed::New<Games::QuestBattle::Battle::DropCharacter>(id));
            break;
        case 3:
            for (const char* size : {"SMALL", "MIDDLE", "LARGE"})
                InstantiateSoulPieceAtPosition(position, managed::New<MItemSoulPieceCategory>(
                                                             3, 23, MORVA_LITERAL("hp"), System::String::New(size)));
            break;
        case 6:
        case 7: {
            // Random values from 0 to 1 times 4 shift the ball by up to 4 units along positive x
            // and z, so repeated presses don't stack the balls on one point. The height stays that
            // of the character.
            const Vector3 scatter{4 * MorvaEngine::Random::get_value(), 0, 4 * MorvaEngine::Random::get_value()};
            if (key == 6)
                InstantiateBombAtPosition(position + scatter);
            else
                InstantiateHealBallAtPosition(position + scatter, 10);
            break;
        }
        default:
            break;
    }
}

// Clones the BoundCoin prefab directly, without going through the loader or SetItem, so these five
// coins get no value and no HUD target from here. They all start at the same point, half a unit
// above the character.
void EffectManager::PpoBoundCoin() {
    MorvaEngine::Transform* at = ControlledPlayable();
    if (at == nullptr || !BoundCoin) return;
    for (int32_t i = 0; i < 5; ++i)
        MorvaEngine::Object::Instantiate(BoundCoin.Get(), at->get_position() + Vector3{0, 0.5f, 0},
                                         Quaternion::get_identity());
}

// The enum value is the index into Particles, so the array's order has to follow the enum. An
// empty or destroyed entry raises a null reference here instead of failing later inside Burst.
MorvaEngine::ParticleSystem* EffectManager::ParticleOf(ParticleEffectType type) {
    MorvaEngine::ParticleSystem* ps = (*Particles)[int32_t(type)];
    if (!managed::IsAlive(ps)) managed::ThrowNullReference();
    return ps;
}

MorvaEngine::ParticleSystem* EffectManager::DustOf(WalkingDustFxType type) {
    MorvaEngine::ParticleSystem* ps = (*WalkDustFxPrfbs)[int32_t(type)];
    if (!managed::IsAlive(ps)) managed::ThrowNullReference();
    return ps;
}

// One shared system serves all bursts of its type. It has to be moved before Emit, since new
// particles start from where the system stands at that moment.
void EffectManager::Burst(MorvaEngine::ParticleSystem* system, Vector3 position, int32_t count) {
    system->get_transform()->set_position(position);
    system->Emit(count);
}

// One flash particle with six sparks on the same point, skipped as a whole when quality effects
// are off.
void EffectManager::EmitHitFlash(Vector3 position) {
    if (!GameConstant::IsQualityEffect) return;
    Burst(ParticleOf(ParticleEffectType::HitFlash), position, 1);
    Burst(ParticleOf(ParticleEffectType::Spark), position, 6);
}

void EffectManager::EmitBlackBlood(Vector3 position) {
    if (!GameConstant::IsUseSubFx) return;
    MorvaEngine::ParticleSystem* ps = ParticleOf(ParticleEffectType::BlackBrood);
    ps->get_transform()->LookAt(position + (MorvaEngine::Random::get_insideUnitSphere() + Vector3::get_up()) * 0.3f);
    Burst(ps, position, 20);
}

void EffectManager::EmitSpread(Vector3 position) {
    if (GameConstant::IsUseSubFx) Burst(ParticleOf(ParticleEffectType::Spread), position, 1);
}
void EffectManager::EmitKiraShine(Vector3 position, int32_t num) {
    Burst(ParticleOf(ParticleEffectType::KiraShine), position, num);
}
void EffectManager::EmitKiraShineForUI(Vector3 position, int32_t num) {
    Burst(ParticleOf(ParticleEffectType::KiraShineForUI), position, num);
}
void EffectManager::EmitWindStorm(Vector3 position) { Burst(ParticleOf(ParticleEffectType::WindStorm), position, 2); }
void EffectManager::EmitGuardCrush(Vector3 position) {
    Burst(ParticleOf(ParticleEffectType::GuardCrush), position, 60);
}

void EffectManager::EmitRoundCircleSmork(Vector3 position) {
    // Needs both switches, unlike the hit effects, so walking dust can be turned off while the
    // rest of the quality effects stay on.
    if (!GameConstant::IsQualityEffect || !GameConstant::IsWalkigDustView) return;
    Burst(ParticleOf(ParticleEffectType::RoundSmork), position + Vector3{0, 0.1f, 0}, 20);
}

void EffectManager::EmitWalkingSmork(Vector3 position) {
    if (!GameConstant::IsQualityEffect || !GameConstant::IsWalkigDustView) return;
    if (currentWalkingDust == WalkingDustFxType::none) return;
    Burst(DustOf(currentWalkingDust), position + Vector3{0, 0.05f, 0}, 1);
}

void EffectManager::EmitSimpleSmork(Vector3 position, int32_t num) {
    if (!GameConstant::IsQualityEffect) return;
    Burst(DustOf(currentWalkingDust), position + Vector3{0, 0.05f, 0}, num);
}

// Shared lookup for the template arrays: a missing array or a dead entry raises a null reference
// at once, before anything is cloned.
MorvaEngine::GameObject* EffectManager::Template(managed::Array<GameObject*>* templates, int32_t index) {
    if (templates == nullptr) managed::ThrowNullReference();
    GameObject* go = (*templates)[index];
    if (!managed::IsAlive(go)) managed::ThrowNullReference();
    return go;
}

// The index picks the line's look: 0 and 1 for power strikes, 2 and 4 for the two guard kinds, 3
// for normal strikes. EmitCriticalSlash takes 5 from the same array, so lineFxPrfbs needs at least
// six entries in this order.
void EffectManager::Lines(int32_t index, Vector3 position, int32_t count) {
    GameObject* line = Template(lineFxPrfbs.Get(), index);
    for (int32_t i = 0; i < count; ++i) {
        auto* go = managed::Cast<GameObject*>(
            MorvaEngine::Object::Instantiate(line, position, MorvaEngine::Random::get_rotation()));
        MorvaEngine::Transform* t = go->get_transform();
        // Keeps the clones under the manager in the scene tree, so they go when its object is
        // destroyed.
        t->set_parent(get_transform());
        // Multiplies the template's own scale by 0.5 to 1.5, so lines of one hit differ in size
        // but keep the template's proportions.
        t->set_localScale(t->get_localScale() * MorvaEngine::Random::Range(0.5f, 1.5f));
        go->SetActive(true);
    }
}

// setnum scales both parts: 3 gives three lines and nine sparks.
void EffectManager::EmitHitNormalStrike(Vector3 position, int32_t setnum) {
    if (!GameConstant::IsQualityEffect) return;
    Lines(3, position, setnum);
    Burst(ParticleOf(ParticleEffectType::Spark), position, 3 * setnum);
}

// Heavier than the normal strike for the same setnum: 3 gives six lines of template 0, three of
// template 1 and fifteen sparks.
void EffectManager::EmitHitPowerStrike(Vector3 position, int32_t setnum) {
    if (!GameConstant::IsQualityEffect) return;
    Lines(0, position, 2 * setnum);
    Lines(1, position, setnum);
    Burst(ParticleOf(ParticleEffectType::Spark), position, 5 * setnum);
}

// isOther switches the flash and the line template together, orange with 4 or default with 2, so
// the two parts of one guard match.
void EffectManager::EmitGuardStrike(Vector3 position, bool isOther) {
    if (!GameConstant::IsQualityEffect) return;
    Burst(ParticleOf(isOther ? ParticleEffectType::GuardFlashOrange : ParticleEffectType::GuardFlashDefault), position,
          1);
    Lines(isOther ? 4 : 2, position, 10);
}

void EffectManager::EmitCriticalSlash(Vector3 position) {
    if (!GameConstant::IsFxEmitCriticalHit) return;
    // The slash takes the camera's rotation so that it faces the view. Without a main camera it
    // falls back to no rotation and is still shown.
    MorvaEngine::Camera* camera = MorvaEngine::Camera::get_main();
    const Quaternion rotation =
        managed::IsAlive(camera) ? camera->get_transform()->get_rotation() : Quaternion::get_identity();
    auto* go = managed::Cast<GameObject*>(
        MorvaEngine::Object::Instantiate(Template(lineFxPrfbs.Get(), 5), position, rotation));
    go->get_transform()->set_parent(get_transform());
    // The roll is around the slash's own z axis, which now points along the view. Its angle on
    // screen varies while it keeps facing the camera.
    go->get_transform()->Rotate(0, 0, MorvaEngine::Random::Range(0.0f, 360.0f));
    go->SetActive(true);
}

// Takes the position and rotation once, at the start of the dash, and is not parented, so the
// effect stays behind while the character moves on.
void EffectManager::EmitDashEffect(MorvaEngine::Transform* transform) {
    if (!GameConstant::IsUseSubFx) return;
    if (transform == nullptr) managed::ThrowNullReference();
    auto* go = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(
        Template(subFxPrfbs.Get(), 0), transform->get_position(), transform->get_rotation()));
    go->SetActive(true);
}

// Four copies of the same template with separate random rotations, which together form a star.
// subFxPrfbs must hold the dash effect at 0 and this spark at 1.
void EffectManager::EmitCriticalSpark(Vector3 position) {
    if (!GameConstant::IsUseSubFx) return;
    GameObject* spark = Template(subFxPrfbs.Get(), 1);
    for (int32_t i = 0; i < 4; ++i) {
        auto* go = managed::Cast<GameObject*>(
            MorvaEngine::Object::Instantiate(spark, position, MorvaEngine::Random::get_rotation()));
        go->SetActive(true);
    }
}

// For paths of asset bundle effects; I18nLoadGameObject takes those of the localized resources. A
// path given to the wrong one is looked up in the wrong place, so the two families of path lists
// below are kept apart in the same way.
MorvaEngine::GameObject* EffectManager::LoadGameObject(System::String* path) {
    return Common::AssetBundleLoader::LoadGameObject(path, nullptr, kCategory, kLifeTime);
}

MorvaEngine::GameObject* EffectManager::I18nLoadGameObject(System::String* path) {
    return I18n::ResourcesLoad<GameObject>(path, nullptr, kCategory, kLifeTime);
}

// Returns null both when quality effects are off and when nothing could be loaded, so callers that
// keep the object must check it. Otherwise the effect gets two seconds.
MorvaEngine::GameObject* EffectManager::EmitFromAB(System::String* path, Vector3 position) {
    if (!GameConstant::IsQualityEffect) return nullptr;
    GameObject* go = LoadGameObject(path);
    if (go == nullptr) return nullptr;
    go->get_transform()->set_position(position);
    SetLifeTime(go, 2.0f);
    return go;
}

// Unlike EmitFromAB this ignores the quality switch, so a HUD effect is shown on low settings as
// well.
MorvaEngine::GameObject* EffectManager::EmitFromABForUI(System::String* path, Vector3 position) {
    GameObject* go = LoadGameObject(path);
    if (go == nullptr) return nullptr;
    go->get_transform()->set_position(position);
    // Drawn over the HUD whatever the effect's own queue.
    auto* renderers = go->GetComponentsInChildren<MorvaEngine::Renderer>(true);
    // Inactive children are included, so parts that the effect turns on later are drawn over the
    // HUD too. The shared material is changed, not a copy for one renderer, so whatever else uses
    // that material gets queue 5000 as well.
    for (MorvaEngine::Renderer* r : *renderers) {
        MorvaEngine::Material* material = r->get_sharedMaterial();
        if (material != nullptr) material->set_renderQueue(5000);
    }
    SetLifeTime(go, 2.0f);
    return go;
}

MorvaEngine::GameObject* EffectManager::EmitFromABInstance(System::String* path, Vector3 position) {
    if (!GameConstant::IsQualityEffect) return nullptr;
    GameObject* go = LoadGameObject(path);
    if (go == nullptr) return nullptr;
    go->get_transform()->set_position(position);
    // The whole hierarchy moves to the Map layer, since a layer set on the root alone would not
    // reach its children.
    Utils::LayersUtils::SetLayerRecursively(go, MORVA_LITERAL("Map"));
    // Status effects come through here and last longer than hits: ten seconds instead of two.
    SetLifeTime(go, 10.0f);
    return go;
}

// Joins the path as base folder, folder, slash and name: "FX_CMN" and "FX_CMN_008" end in
// Battle/FX_CMN/FX_CMN_008. The quality switch is not read here, so a caller that depends on it
// tests it first, as InstanciateDisplayEnemyEffect does.
void EffectManager::InstantiateBattleObjectWithLifeTime(System::String* folder, System::String* name, float lifeTime,
                                                        Vector3 position) {
    GameObject* go = I18nLoadGameObject(System::String::Concat(
        System::String::Concat(MORVA_LITERAL("Default/Prefabs/Effects/Game/Common/Battle/"), folder),
        System::String::Concat(MORVA_LITERAL("/"), name)));
    if (go == nullptr) return;
    go->get_transform()->set_position(position);
    SetLifeTime(go, lifeTime);
}

void EffectManager::EmitFx_BlockStartHealing(Vector3 position) {
    EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_001"), position);
}
void EffectManager::EmitFx_BlockStartHealingUI(Vector3 position) {
    EmitFromABForUI(MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_002"), position);
}
MorvaEngine::GameObject* EffectManager::EmitFx_DamageInvalid(Vector3 position) {
    return EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_003"), position);
}
MorvaEngine::GameObject* EffectManager::EmitFx_DyingSurvival(Vector3 position) {
    return EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_004"), position);
}
MorvaEngine::GameObject* EffectManager::EmitFx_BadStTime(Vector3 position) {
    return EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_005"), position);
}
void EffectManager::EmitDestroyedFx(Vector3 position) {
    EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_Enemy/FX_ZK_021"), position + Vector3{0, 0.1f, 0});
}
void EffectManager::EmitExCharaShiftFx(Vector3 position) {
    EmitFromAB(MORVA_LITERAL("Effects/Game/Common/Battle/FX_Enemy/FX_BS_004"), position);
}

// No lifetime is set and no switch is read, so how long this effect lasts is up to its own prefab.
void EffectManager::InstanciateItemBrokeEffect(Vector3 position) {
    GameObject* go = I18nLoadGameObject(MORVA_LITERAL(ItemBrokeEffectPath));
    if (go != nullptr) go->get_transform()->set_position(position);
}

void EffectManager::InstanciateDisplayEnemyEffect(MorvaEngine::Transform* transform) {
    if (!GameConstant::IsQualityEffect) return;
    if (transform == nullptr) managed::ThrowNullReference();
    InstantiateBattleObjectWithLifeTime(MORVA_LITERAL("FX_CMN"), MORVA_LITERAL("FX_CMN_008"), 1.0f,
                                        transform->get_position());
}

// Covers four effect types; the others give an empty string, which EmitHitEffectFx takes as
// nothing to load.
System::String* EffectManager::GetNormalHitEffectPath(const Games::QuestBattle::Battle::Attack& atk) {
    switch (atk.EffectType) {
        case AttackEffectType::Punch:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_003");
        case AttackEffectType::Sword:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_012");
        case AttackEffectType::Bow:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_016");
        case AttackEffectType::Spell:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_014");
        default:
            return System::String::Empty();
    }
}

// For each type the heavy effect is the one numbered right after the normal one: 003 and 004 for
// Punch, 012 and 013 for Sword, 016 and 017 for Bow, 014 and 015 for Spell.
System::String* EffectManager::GetHeavyHitEffectPath(const Games::QuestBattle::Battle::Attack& atk) {
    switch (atk.EffectType) {
        case AttackEffectType::Punch:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_004");
        case AttackEffectType::Sword:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_013");
        case AttackEffectType::Bow:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_017");
        case AttackEffectType::Spell:
            return MORVA_LITERAL("Effects/Game/Common/Battle/FX_CMN/FX_CMN_015");
        default:
            return System::String::Empty();
    }
}

System::String* EffectManager::GetDefaultHitEffectPath(const Games::QuestBattle::Battle::Attack& atk) {
    return atk.get_IsNormalAttack() ? GetNormalHitEffectPath(atk) : GetHeavyHitEffectPath(atk);
}

// A path of the attack's own wins over the defaults, whatever its effect type or button.
System::String* EffectManager::GetEffectPath(const Games::QuestBattle::Battle::Attack& atk) {
    if (!System::String::IsNullOrEmpty(atk.UniqueHitFxPath)) return atk.UniqueHitFxPath;
    return GetDefaultHitEffectPath(atk);
}

// Adds strike lines and the loaded hit effect for one attack. The lines follow AttackButtonType,
// while the default path follows get_IsNormalAttack, so these are two separate tests. With setnum
// 3 a normal hit gives three lines and nine sparks.
void EffectManager::EmitHitEffectFx(Vector3 position, const Games::QuestBattle::Battle::Attack& atk) {
    System::String* path = GetEffectPath(atk);
    const bool normal = atk.AttackButtonType == AttackButtonType::Normal;
    // An attack with its own effect gets no power lines on top. Normal attacks keep their lines
    // either way. The strike methods test IsQualityEffect again, so lines need both switches on.
    if (System::String::IsNullOrEmpty(atk.UniqueHitFxPath) && !normal && GameConstant::IsUseSubFx)
        EmitHitPowerStrike(position, 3);
    if (normal && GameConstant::IsUseSubFx) EmitHitNormalStrike(position, 3);
    if (!System::String::IsNullOrEmpty(path)) EmitFromAB(path, position);
}

// Placed at the world origin without a parent; the caller moves the returned object to where it
// belongs.
MorvaEngine::GameObject* EffectManager::CreateHiddingShadow() {
    return managed::Cast<GameObject*>(
        MorvaEngine::Object::Instantiate(HiddingShadow.Get(), Vector3{0, 0, 0}, Quaternion::get_identity()));
}

namespace {
using Games::QuestBattle::Battle::BombItem;
using Games::QuestBattle::Battle::BoundItem;

// Finds the icon a drop flies to. Any missing part of the HUD gives null, TransformOf passes that
// on, and the drop is still created, just without a target.
UISprite* HudIcon(bool coins) {
    Games::QuestBattle::UI::UIController* hud = Games::QuestBattle::UI::UIController::get_Instance();
    Games::QuestBattle::UI::OptionsUI* options = hud != nullptr ? hud->OptionsUI.Get() : nullptr;
    if (options == nullptr) return nullptr;
    return coins ? options->get_CoinsIcon() : options->get_PresentBoxIcon();
}

MorvaEngine::Transform* TransformOf(MorvaEngine::Component* c) { return c != nullptr ? c->get_transform() : nullptr; }

// A carrier bouncing at the position with its BoundItem, taken or added.
BoundItem* Carrier(GameObject* go, Vector3 position) {
    // Moves the object before BoundItem is fetched or added, so the component finds it at the drop
    // point when SetItem is called.
    go->get_transform()->set_position(position);
    auto* item = go->GetComponent<BoundItem>();
    return item != nullptr ? item : go->AddComponent<BoundItem>();
}

// Common setup of heal balls and bombs. Scale, position and lifetime are written anew each time,
// so values left on a reused ball don't carry over. The ball starts 0.2 above the given point.
BombItem* Ball(GameObject* go, Vector3 position) {
    go->get_transform()->set_localScale(Vector3{1, 1, 1});
    go->get_transform()->set_position(position + Vector3{0, 0.2f, 0});
    auto* ball = go->GetComponent<BombItem>();
    if (ball == nullptr) ball = go->AddComponent<BombItem>();
    ball->Lifetime = 1.2f;
    return ball;
}
}  // namespace

// Splits the amount over several coin objects so that the values add up again: 7 over 3 coins
// gives 3, 2 and 2. With an amount of 2 the first coin carries it all and the others carry 0. A
// count of zero or less is taken as one coin, which also avoids dividing by zero.
void EffectManager::InstantiateCoinsAtPosition(Vector3 position, int32_t amount) {
    const int32_t count = coinsInstanceAmounts > 0 ? coinsInstanceAmounts : 1;
    for (int32_t i = 0; i < count; ++i) {
        // The first coin carries the remainder.
        const int32_t value = amount / count + (i == 0 ? amount % count : 0);
        GameObject* go = LoadGameObject(MORVA_LITERAL(coinPrefabPath));
        // A coin that can't be loaded is skipped with its value, and the remaining coins are still
        // dropped.
        if (go == nullptr) continue;
        Carrier(go, position)
            ->SetItem(BoundItem::ItemType::COIN, value, TransformOf(HudIcon(true)), nullptr, System::String::Empty(),
                      System::String::Empty());
    }
}

// Builds the drop from two objects: the box chosen by the character's rarity, and the common
// carrier that does the bouncing. Both have to load, or no drop is set up.
void EffectManager::InstantiatePackageAtPosition(Vector3 position,
                                                 Games::QuestBattle::Battle::DropCharacter* character) {
    if (character == nullptr) managed::ThrowNullReference();
    GameObject* inner =
        I18nLoadGameObject(Games::QuestBattle::Battle::PresentBoxHelper::GetPresentPrefabPath(character->get_Rarity()));
    GameObject* carrier = LoadGameObject(MORVA_LITERAL(commonItemPrefabPath));
    if (inner == nullptr || carrier == nullptr) return;
    // Parent first, then the local position, since the zero is measured from the new parent and
    // puts the box at the carrier's centre.
    inner->get_transform()->set_parent(carrier->get_transform());
    inner->get_transform()->set_localPosition(Vector3{0, 0, 0});
    Carrier(carrier, position)
        ->SetItem(BoundItem::ItemType::PACKAGE, 1, TransformOf(HudIcon(false)), inner, System::String::Empty(),
                  System::String::Empty());
}

// Built like the package, but it flies to the first character portrait and also hands over the
// category's resource id and name key, which the other drops leave empty.
void EffectManager::InstantiateSoulPieceAtPosition(Vector3 position, Model::Orvels::MItemSoulPieceCategory* category) {
    if (category == nullptr) managed::ThrowNullReference();
    GameObject* inner = LoadGameObject(Games::QuestBattle::Battle::SoulpieceHelper::GetSoulpiecePrefabPath(category));
    GameObject* carrier = LoadGameObject(MORVA_LITERAL(commonItemPrefabPath));
    if (inner == nullptr || carrier == nullptr) return;
    inner->get_transform()->set_parent(carrier->get_transform());
    inner->get_transform()->set_localPosition(Vector3{0, 0, 0});
    Games::QuestBattle::UI::UIController* hud = Games::QuestBattle::UI::UIController::get_Instance();
    Games::QuestBattle::UI::CharacterStatusUI* portraits = hud != nullptr ? hud->CharacterStatusUI.Get() : nullptr;
    MorvaEngine::Transform* target =
        portraits != nullptr ? TransformOf(portraits->get_FirstPortraitCenterSprite()) : nullptr;
    Carrier(carrier, position)
        ->SetItem(BoundItem::ItemType::SOULPIECE, 1, target, inner, category->get_ResourceId(),
                  category->get_ResourceNameKey());
}

// The ball only carries the amount; healing happens when its effect finishes, through the callback
// set below. It can be absorbed, while the bomb can't.
void EffectManager::InstantiateHealBallAtPosition(Vector3 position, int32_t healAmount) {
    GameObject* go = LoadGameObject(MORVA_LITERAL(HealBallPrefabPath));
    if (go == nullptr) return;
    BombItem* ball = Ball(go, position);
    ball->BombItemType = Games::QuestBattle::Battle::BombItemType::Heal;
    ball->IsAbsorbable = true;
    // Replaced, not added: a pooled ball heals by this drop's amount only.
    EffectManager* self = this;
    // Runs later, when the ball is done, so the manager may be gone by then and is checked first.
    // The amount is captured by value, as the parameter no longer exists at that point.
    ball->OnBombEffectFinished = managed::NewDelegate<System::Action>([self, healAmount] {
        if (managed::IsAlive(self)) self->HealCharacter(healAmount);
    });
    // Called last, once type, absorbing and callback are in place, so the ball starts with this
    // drop's settings.
    ball->Init();
}

void EffectManager::InstantiateBombAtPosition(Vector3 position) {
    GameObject* go = LoadGameObject(MORVA_LITERAL(BombPrefabPath));
    if (go == nullptr) return;
    BombItem* ball = Ball(go, position);
    ball->BombItemType = Games::QuestBattle::Battle::BombItemType::Ex;
    ball->IsAbsorbable = false;
    ball->OnBombEffectFinished = managed::Combine(
        ball->OnBombEffectFinished, managed::NewDelegate<System::Action>(this, &EffectManager::AddBombToStock));
    ball->Init();
}
// Runs when a bomb's effect finishes. A full stock or a missing party ends it early, with neither
// effect nor stock change.
void EffectManager::AddBombToStock() {
    PlayablesManager* party = PlayablesManager::get_Instance();
    Games::QuestBattle::Battle::BombStock* stock = party != nullptr ? party->get_BombStock() : nullptr;
    if (stock == nullptr || stock->get_IsFull()) return;
    if (GameObject* fx = LoadGameObject(MORVA_LITERAL(BombEffect3PrefabPath))) {
        fx->get_transform()->set_localScale(Vector3{1, 1, 1});
        Games::QuestBattle::UI::UIController* hud = Games::QuestBattle::UI::UIController::get_Instance();
        // The position is read before AddStock, so it reflects the stock as it was before this
        // bomb. Without the attack UI the effect stays where it was loaded.
        if (hud != nullptr && hud->AttackUI)
            fx->get_transform()->set_position(hud->AttackUI->GetCurrentExBombPosition());
    }
    // Reached even when the effect could not be loaded: the bomb counts whether or not it is
    // shown.
    stock->AddStock();
}

// Heals whoever is controlled when the ball finishes, who need not be the character it was dropped
// for. Status, numbers and sound are checked one by one, so a missing one doesn't stop the others.
void EffectManager::HealCharacter(int32_t amount) {
    PlayablesManager* party = PlayablesManager::get_Instance();
    Games::QuestBattle::Characters::Playable* healed = party != nullptr ? party->get_Playable() : nullptr;
    // Between a death and the next character no one is controlled: the ball heals nobody.
    if (!managed::IsAlive(healed)) return;
    HealEffect(System::String::Empty(), healed->get_transform());
    if (healed->CharacterStatus) healed->CharacterStatus->Heal(amount, false);
    if (auto* numbers = Games::QuestBattle::Utils::DamageUIPatterns::get_Instance())
        numbers->EmitHealingUI(healed->get_transform(), amount);
    if (auto* sound = ::Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(static_cast<::Vantor::Common::SeEvent>(100), nullptr);
}

// One identity has its own effect at index 8; any other id, null included, gets the common one at
// 7. fxStaPrfbs therefore needs at least nine entries.
MorvaEngine::GameObject* EffectManager::GetHealEffect(System::String* charaIdentityId) {
    const bool second = charaIdentityId != nullptr && charaIdentityId->ToUTF8() == "TVQ";
    return Template(fxStaPrfbs.Get(), second ? 8 : 7);
}

// Parented to the target at its origin, so the effect moves along with the healed character.
void EffectManager::HealEffect(System::String* healerCharaIdentityId, MorvaEngine::Transform* target) {
    if (!GameConstant::IsQualityEffect) return;
    if (target == nullptr) managed::ThrowNullReference();
    auto* go = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(GetHealEffect(healerCharaIdentityId)));
    go->get_transform()->set_parent(target);
    go->get_transform()->set_localPosition(Vector3{0, 0, 0});
    // These clones use a delayed Destroy and no EffectLifeTime, because they are instantiated from
    // a template and don't come from the loader.
    MorvaEngine::Object::Destroy(go, HealEffectTime);
}

// isRel matters for Frz only, where it picks 005 over 004. A type without an effect returns the
// bare folder, never null, and GetStatusEffectInstance depends on that value to tell the two cases
// apart.
System::String* EffectManager::GetStatusEffectPath(StateEffectType type, bool isRel) {
    const char* name = nullptr;
    switch (type) {
        case StateEffectType::Cnf:
            name = "FX_STA_002";
            break;
        case StateEffectType::Frz:
            name = isRel ? "FX_STA_005" : "FX_STA_004";
            break;
        case StateEffectType::Par:
            name = "FX_STA_003";
            break;
        case StateEffectType::Brn:
            name = "FX_STA_006";
            break;
        case StateEffectType::Psn:
            name = "FX_STA_001";
            break;
        case StateEffectType::Spd:
            name = "FX_STA_007";
            break;
        default:
            return S(abStatusFxPath);
    }
    return Joined(abStatusFxPath, name);
}

MorvaEngine::GameObject* EffectManager::GetStatusEffectInstance(StateEffectType type, bool isRel) {
    if (!GameConstant::IsQualityEffect) return nullptr;
    System::String* path = GetStatusEffectPath(type, isRel);
    // A type without an effect has only the folder: there is nothing to ask the loader for.
    if (path->ToUTF8() == abStatusFxPath) return nullptr;
    // Created at the origin and returned, so the caller has to move or attach it.
    return EmitFromABInstance(path, Vector3{0, 0, 0});
}

MorvaEngine::GameObject* EffectManager::LoadStatusEffect(System::String* name) {
    if (!GameConstant::IsQualityEffect) return nullptr;
    return EmitFromABInstance(System::String::Concat(MORVA_LITERAL(abStatusFxPath), name), Vector3{0, 0, 0});
}

// Small icons take the numbers 8 to 13 and large ones sit six higher, at 14 to 19. A type without
// an icon gives null, unlike GetStatusEffectPath.
System::String* EffectManager::GetStatusEffectUiPath(StateEffectType type, bool isLarge) {
    int32_t first = 0;
    switch (type) {
        case StateEffectType::Cnf:
            first = 12;
            break;
        case StateEffectType::Frz:
            first = 8;
            break;
        case StateEffectType::Par:
            first = 11;
            break;
        case StateEffectType::Brn:
            first = 9;
            break;
        case StateEffectType::Psn:
            first = 10;
            break;
        case StateEffectType::Spd:
            first = 13;
            break;
        default:
            return nullptr;
    }
    // For Cnf this gives UI_QAT_012 when small and UI_QAT_018 when large. The preload lists name
    // the same ranges, 8 to 13 for quests and 14 to 19 for team battles, so a new number has to go
    // in there too.
    return S(Numbered("Default/Prefabs/Effects/GUI/CorePart/UI_QAT_", first + (isLarge ? 6 : 0)));
}

MorvaEngine::GameObject* EffectManager::LoadStatusEffectUi(StateEffectType type, bool isLarge) {
    if (!GameConstant::IsQualityEffect) return nullptr;
    System::String* path = GetStatusEffectUiPath(type, isLarge);
    return path == nullptr ? nullptr : I18nLoadGameObject(path);
}

// Folder and prefab share one name, so a name of "A" loads Skillcuts/SKL_A/SKL_A.
MorvaEngine::GameObject* EffectManager::CreateSkillEffect(System::String* name) {
    System::String* head = System::String::Concat(MORVA_LITERAL("SKL_"), name);
    GameObject* go = LoadGameObject(System::String::Concat(System::String::Concat(MORVA_LITERAL("Skillcuts/"), head),
                                                           System::String::Concat(MORVA_LITERAL("/"), head)));
    if (go == nullptr) return nullptr;
    // Hidden only after the cut has loaded, so a missing skill effect leaves the fog as it was.
    Games::QuestBattle::Map::FogOverride::FogHide();
    return go;
}

Games::QuestBattle::PlayerTargetGuideController* EffectManager::LoadPlayerTargetGuideController() {
    GameObject* go = I18nLoadGameObject(MORVA_LITERAL(PlayerTargetGuideCirclePath));
    return go != nullptr ? go->GetComponent<Games::QuestBattle::PlayerTargetGuideController>() : nullptr;
}

// Alpha 0 marks a pooled label as free. The caller has to raise the alpha before it asks again, or
// it is handed the same label twice.
MorvaEngine::GameObject* EffectManager::DamageUIObject() {
    if (damageUIs) {
        for (UILabel* label : *damageUIs) {
            if (managed::IsAlive(label) && label->get_alpha() == 0) return label->get_gameObject();
        }
    }
    // With no free label a new one is loaded. It isn't added to damageUIs here, so the pool keeps
    // its size.
    return I18nLoadGameObject(MORVA_LITERAL(DamageUIPath));
}

void EffectManager::EmitTest(int32_t n) { EmitTest(n, get_transform()->get_position()); }

void EffectManager::EmitTest(int32_t n, Vector3 position) {
    // Switches sub effects on for the whole game, not just for this call, so that the samples
    // depending on it show up.
    GameConstant::IsUseSubFx = true;
    switch (n) {
        case 1:
            EmitHitFlash(position);
            break;
        case 2:
            EmitBlackBlood(position);
            break;
        case 3:
            EmitHitPowerStrike(position, 3);
            break;
        case 4:
            EmitGuardStrike(position, false);
            break;
        case 5:
            PpoBoundCoin();
            break;
        case 6:
            // The five samples stand in a row 5 units apart at height 10 and ignore the given
            // position, so they can be seen side by side.
            EmitFx_BlockStartHealing(Vector3{0, 10, 0});
            EmitFx_BlockStartHealingUI(Vector3{5, 10, 0});
            EmitFx_DamageInvalid(Vector3{10, 10, 0});
            EmitFx_DyingSurvival(Vector3{15, 10, 0});
            EmitFx_BadStTime(Vector3{20, 10, 0});
            break;
        case 7:
            EmitGuardStrike(position, true);
            break;
        case 8:
            EmitCriticalSlash(position);
            break;
        default:
            break;
    }
}

// Paths for LoadResourcesEffects, which loads them through the localized loader. Drop characters
// of the same rarity repeat a path on purpose, since each mention gives one more copy. The target
// guide is listed even with quality effects off.
EffectManager::StringList* EffectManager::GetQuestBattleResourcesEffectPaths() {
    auto* paths = managed::New<StringList>();
    if (dropCharacters) {
        for (Model::Orvels::MCharacter* character : *dropCharacters)
            paths->Add(Games::QuestBattle::Battle::PresentBoxHelper::GetPresentPrefabPath(character->get_Rarity()));
    }
    Add(paths, PlayerTargetGuideCirclePath);
    if (GameConstant::IsQualityEffect) {
        AddRepeated(paths, 6, {ItemBrokeEffectPath, EnemySpawnEffectPath});
        AddNumbered(paths, "Default/Prefabs/Effects/GUI/CorePart/UI_QAT_", 8, 13);
    }
    return paths;
}

// Paths for LoadAssetBundleEffects. Coins, soul pieces and packages come before the quality test
// because drops appear on any setting. With quality on the fixed part is 10 coins, 15 balls, 108
// enemy, common, status and SOE effects and 200 hits, 333 in all; drops and motion effects come on
// top.
EffectManager::StringList* EffectManager::GetQuestBattleAssetBundleEffectPaths(MotionSettingList* motionSettings) {
    auto* paths = managed::New<StringList>();
    if (soulPieceCategories) {
        for (Model::Orvels::MItemSoulPieceCategory* category : *soulPieceCategories) {
            Add(paths, commonItemPrefabPath);
            paths->Add(Games::QuestBattle::Battle::SoulpieceHelper::GetSoulpiecePrefabPath(category));
        }
    }
    if (dropCharacters) {
        for (int32_t i = 0; i < dropCharacters->get_Count(); ++i) {
            // A drop is a carrier with something inside, so each one needs both prefabs.
            Add(paths, commonItemPrefabPath);
            Add(paths, packagePrefabPath);
        }
    }
    AddRepeated(paths, 10, {coinPrefabPath});
    if (!GameConstant::IsQualityEffect) return paths;
    for (int32_t i = 0; i < 3; ++i) {
        AddBallGroup(paths);
        Add(paths, HealBallPrefabPath);
    }
    for (int32_t i = 0; i < 6; ++i) {
        Add(paths, "Effects/Game/Common/Battle/FX_Enemy/FX_ZK_021");
        AddNumbered(paths, "Effects/Game/Common/Battle/FX_CMN/FX_CMN_", 100, 102);
        AddNumbered(paths, "Effects/Game/Common/Battle/FX_STA/FX_STA_", 1, 9);
        AddNumbered(paths, "Effects/Game/Common/Battle/FX_SOE/FX_SOE_", 1, 5);
    }
    AddHitGroup(paths, 20);
    paths->AddRange(GetMotionSettingAssetBundleEffectPaths(motionSettings));
    return paths;
}

// Collects the effect paths named by motion events. A null list gives an empty result and a state
// without events is skipped, but a null entry in the list raises a null reference.
EffectManager::StringList* EffectManager::GetMotionSettingAssetBundleEffectPaths(MotionSettingList* motionSettings) {
    auto* paths = managed::New<StringList>();
    if (motionSettings == nullptr) return paths;
    for (Games::QuestBattle::Animations::MotionSetting* setting : *motionSettings) {
        if (setting == nullptr) managed::ThrowNullReference();
        for (System::String* state : *setting->get_StateNames()) {
            // True only when the state's name begins with "Attack"; the word further inside the
            // name doesn't count.
            const bool attack = state->ToUTF8().rfind("Attack", 0) == 0;
            auto* events = setting->GetMotionEventByState(state);
            if (events == nullptr) continue;
            for (Games::QuestBattle::Animations::MotionEvent* event : *events) {
                System::String* path = event->get_EffectPrefabPath();
                if (System::String::IsNullOrEmpty(path)) continue;
                paths->Add(path);
                // Attack effects are listed twice, so two copies are preloaded and a second one
                // can play while the first is still showing.
                if (attack) paths->Add(path);
            }
        }
    }
    return paths;
}

// Team battles preload the large status icons, quests the small ones. The list is empty with
// quality effects off, but never null.
EffectManager::StringList* EffectManager::GetTeamBattleResourcesEffectPaths() {
    auto* paths = managed::New<StringList>();
    if (GameConstant::IsQualityEffect) AddNumbered(paths, "Default/Prefabs/Effects/GUI/CorePart/UI_QAT_", 14, 19);
    return paths;
}

// Returns a new empty list whatever it is given, so callers can loop over it or add to it without
// a null check.
EffectManager::StringList* EffectManager::GetCacheTeamBattleAssetBundleEffectPaths(MotionSettingList*) {
    return managed::New<StringList>();
}

EffectManager::StringList* EffectManager::GetDownloadTeamBattleAssetBundleEffectPaths(
    MotionSettingList* motionSettings) {
    auto* paths = managed::New<StringList>();
    if (!GameConstant::IsQualityEffect) return paths;
    paths->AddRange(GetTeamBattleAssetBundleCommonEffectPaths());
    paths->AddRange(GetMotionSettingAssetBundleEffectPaths(motionSettings));
    return paths;
}

// One copy of the 4 balls, three rounds of 9 status effects and five hit groups: 4 + 27 + 50 = 81
// paths.
EffectManager::StringList* EffectManager::GetTeamBattleAssetBundleCommonEffectPaths() {
    auto* paths = managed::New<StringList>();
    AddBallGroup(paths);
    for (int32_t i = 0; i < 3; ++i) AddNumbered(paths, "Effects/Game/Common/Battle/FX_STA/FX_STA_", 1, 9);
    AddHitGroup(paths, 5);
    return paths;
}

// Loads the paths in batches spread over frames, then fills the damage label pool. The pool is
// built even when paths is null or empty.
managed::Enumerator EffectManager::LoadResourcesEffects(StringList* paths, int32_t frameWaitCount) {
    const int32_t count = paths == nullptr ? 0 : paths->get_Count();
    // Integer division turns the wanted number of pauses into a batch size: 120 paths with 30 give
    // 4. It rounds down, so 100 paths with 30 give 3 and pause 34 times. A frameWaitCount of zero
    // or less gives 0, which means a single pause after the first effect.
    const int32_t step = frameWaitCount <= 0 ? 0 : count / frameWaitCount;
    EffectPreloadWarmUp warmUp;
    for (int32_t i = 0; i < count; ++i) {
        GameObject* effect = I18nLoadGameObject(paths->get_Item(i));
        if (effect != nullptr) {
            RenderingEffectLifeFrame(effect, 2);
            warmUp.Add(effect);
        }
        if (ReadsUp(i, step)) {
            // The batch is finished before more is loaded. The yield after the loop costs at least
            // one frame even if there was nothing to wait for, which keeps the loading from piling
            // up in a single frame.
            warmUp.Start();
            while (warmUp.Waiting()) co_yield nullptr;
            co_yield nullptr;
        }
    }
    // The last step's effects are drawn in the frame the next step yields in.
    warmUp.Start();
    while (warmUp.Waiting()) co_yield nullptr;
    GameObject* container = GameObject::Find(MORVA_LITERAL("DamagesUI"));
    // Second name for the label container. If neither is found the labels stay where the loader
    // put them.
    if (container == nullptr) container = GameObject::Find(MORVA_LITERAL("DamageContainsUI"));
    for (int32_t i = 0; i < DamageUIPoolSize; ++i) {
        GameObject* go = I18nLoadGameObject(MORVA_LITERAL(DamageUIPath));
        if (go == nullptr) continue;
        UILabel* label = go->GetComponent<UILabel>();
        if (label == nullptr) continue;
        // Alpha 0 both hides the label and marks it as free for DamageUIObject.
        label->set_alpha(0);
        if (container != nullptr) go->get_transform()->set_parent(container->get_transform());
        damageUIs->Add(label);
    }
}

// The same batching as LoadResourcesEffects, but through the asset bundle loader and without the
// label pool.
managed::Enumerator EffectManager::LoadAssetBundleEffects(StringList* paths, int32_t frameWaitCount) {
    const int32_t count = paths == nullptr ? 0 : paths->get_Count();
    const int32_t step = frameWaitCount <= 0 ? 0 : count / frameWaitCount;
    EffectPreloadWarmUp warmUp;
    for (int32_t i = 0; i < count; ++i) {
        GameObject* effect = LoadGameObject(paths->get_Item(i));
        if (effect != nullptr) {
            RenderingEffectLifeFrame(effect, 2);
            warmUp.Add(effect);
        }
        if (ReadsUp(i, step)) {
            warmUp.Start();
            while (warmUp.Waiting()) co_yield nullptr;
            co_yield nullptr;
        }
    }
    // Handles the effects added after the last pause: 10 paths with step 4 pause after 0, 4 and 8,
    // which leaves index 9 for here.
    warmUp.Start();
    while (warmUp.Waiting()) co_yield nullptr;
}

void EffectManager::RenderingEffectLifeFrame(GameObject* effect, int32_t) {
    if (effect == nullptr) managed::ThrowNullReference();
    // Widgets of a HUD effect would join the UI panels while it is drawn in front of the camera.
    auto* widgets = effect->GetComponentsInChildren<UIRect>(true);
    // The children are searched with inactive ones included, so hidden widgets are removed as
    // well. This strips the preloaded object itself, so call it only for warm-up copies and not
    // for effects meant to be shown.
    for (UIRect* widget : *widgets) MorvaEngine::Object::Destroy(widget);
    MorvaEngine::Camera* camera = MorvaEngine::Camera::get_main();
    MorvaEngine::Transform* t = effect->get_transform();
    // Attached to the camera, so the offset below puts the effect 10 units in front of it, where
    // it really gets drawn. Without a main camera the same offset counts from its current parent.
    if (managed::IsAlive(camera)) t->set_parent(camera->get_transform());
    t->set_localPosition(Vector3{0, 0, 10});
    // Two frames whatever is asked: drawn once, then handed back.
    LifeOf(effect)->lifeFrame = 2;
}

}  // namespace Vantor::Managers

// Registers the manager's fields and methods for access by name. Members are listed by identifier
// and parameters as one comma-separated string in call order, so renaming a member or reordering
// parameters has to be repeated here.
MORVA_BIND(Vantor::Managers::EffectManager) {
    using namespace Vantor::Managers;
    MORVA_FIELD(Ambients);
    MORVA_FIELD(Particles);
    MORVA_FIELD(WalkDustFxPrfbs);
    MORVA_FIELD(lineFxPrfbs);
    MORVA_FIELD(subFxPrfbs);
    MORVA_FIELD(fxStaPrfbs);
    MORVA_FIELD(HiddingShadow);
    MORVA_FIELD(BoundCoin);
    MORVA_FIELD(CurrentAmbientType);
    MORVA_FIELD(beforeAmbientType);
    MORVA_FIELD(currentWalkingDust);
    MORVA_FIELD(coinsInstanceAmounts);
    MORVA_FIELD(soulPieceCategories);
    MORVA_FIELD(dropCharacters);
    MORVA_FIELD(damageUIs);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(EmitHitFlash).Params("position");
    MORVA_METHOD(EmitBlackBlood).Params("position");
    MORVA_METHOD(EmitSpread).Params("position");
    MORVA_METHOD(EmitKiraShine).Params("position, num");
    MORVA_METHOD(EmitKiraShineForUI).Params("position, num");
    MORVA_METHOD(EmitWindStorm).Params("position");
    MORVA_METHOD(EmitGuardCrush).Params("position");
    MORVA_METHOD(EmitRoundCircleSmork).Params("position");
    MORVA_METHOD(EmitWalkingSmork).Params("position");
    MORVA_METHOD(EmitSimpleSmork).Params("position, num");
    MORVA_METHOD(EmitHitNormalStrike).Params("position, setnum");
    MORVA_METHOD(EmitHitPowerStrike).Params("position, setnum");
    MORVA_METHOD(EmitGuardStrike).Params("position, isOther");
    MORVA_METHOD(EmitCriticalSlash).Params("position");
    MORVA_METHOD(EmitDashEffect).Params("transform");
    MORVA_METHOD(EmitCriticalSpark).Params("position");
    MORVA_METHOD(EmitFromAB).Params("path, position");
    MORVA_METHOD(EmitFromABForUI).Params("path, position");
    MORVA_METHOD(EmitFromABInstance).Params("path, position");
    MORVA_METHOD(InstantiateBattleObjectWithLifeTime).Params("folder, name, lifeTime, position");
    MORVA_METHOD(LoadGameObject).Params("path");
    MORVA_METHOD(I18nLoadGameObject).Params("path");
    MORVA_METHOD(EmitFx_BlockStartHealing).Params("position");
    MORVA_METHOD(EmitFx_BlockStartHealingUI).Params("position");
    MORVA_METHOD(EmitFx_DamageInvalid).Params("position");
    MORVA_METHOD(EmitFx_DyingSurvival).Params("position");
    MORVA_METHOD(EmitFx_BadStTime).Params("position");
    MORVA_METHOD(EmitDestroyedFx).Params("position");
    MORVA_METHOD(EmitExCharaShiftFx).Params("position");
    MORVA_METHOD(InstanciateItemBrokeEffect).Params("position");
    MORVA_METHOD(InstanciateDisplayEnemyEffect).Params("transform");
    MORVA_METHOD(CreateHiddingShadow);
    MORVA_METHOD(ShifWalkingSmork).Params("type");
    MORVA_METHOD(InstantiatePresentBoxAtPosition);
    MORVA_METHOD(InstantiateCoinsAtPosition).Params("position, amount");
    MORVA_METHOD(InstantiateSoulPieceAtPosition).Params("position, category");
    MORVA_METHOD(InstantiatePackageAtPosition).Params("position, character");
    MORVA_METHOD(InstantiateHealBallAtPosition).Params("position, healAmount");
    MORVA_METHOD(InstantiateBombAtPosition).Params("position");
    MORVA_METHOD(AddBombToStock);
    MORVA_METHOD(HealCharacter).Params("amount");
    MORVA_METHOD(AddHealEffect).Params("healerCharaIdentityId, target");
    MORVA_METHOD(HealEffect).Params("healerCharaIdentityId, target");
    MORVA_METHOD(GetHealEffect).Params("charaIdentityId");
    MORVA_METHOD(GetStatusEffectPath).Params("type, isRel");
    MORVA_METHOD(GetStatusEffectInstance).Params("type, isRel");
    MORVA_METHOD(LoadStatusEffect).Params("name");
    MORVA_METHOD(GetStatusEffectUiPath).Params("type, isLarge");
    MORVA_METHOD(LoadStatusEffectUi).Params("type, isLarge");
    MORVA_METHOD(CreateSkillEffect).Params("name");
    MORVA_METHOD(LoadPlayerTargetGuideController);
    MORVA_METHOD(PpoBoundCoin);
    MORVA_METHOD(DamageUIObject);
    // EmitTest has two overloads, so each entry spells out its signature; the bare name would not
    // say which one is meant.
    MORVA_OVERLOAD(EmitTest, (void(int32_t))).Params("n");
    MORVA_OVERLOAD(EmitTest, (void(int32_t, MorvaEngine::Vector3))).Params("n, position");
    MORVA_METHOD(GetQuestBattleResourcesEffectPaths);
    MORVA_METHOD(GetQuestBattleAssetBundleEffectPaths).Params("motionSettings");
    MORVA_METHOD(GetTeamBattleResourcesEffectPaths);
    MORVA_METHOD(GetCacheTeamBattleAssetBundleEffectPaths).Params("motionSettings");
    MORVA_METHOD(GetDownloadTeamBattleAssetBundleEffectPaths).Params("motionSettings");
    MORVA_METHOD(GetTeamBattleAssetBundleCommonEffectPaths);
    MORVA_METHOD(GetMotionSettingAssetBundleEffectPaths).Params("motionSettings");
    MORVA_METHOD(GetCoQuestBattleResourcesEffectPaths);
    MORVA_METHOD(GetCoQuestBattleAssetBundleEffectPaths).Params("motionSettings");
    MORVA_METHOD(LoadResourcesEffects).Params("paths, frameWaitCount");
    MORVA_METHOD(LoadAssetBundleEffects).Params("paths, frameWaitCount");
    MORVA_METHOD(RenderingEffectLifeFrame).Params("effect, frame");
}
