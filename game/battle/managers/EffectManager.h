#pragma once
// The battle's one effect service: bursts from the scene's pre-placed particle systems, slash lines and
// sparks from template prefabs, effects loaded by path with their lifetimes, status objects and icons, the
// heal effect, the damage-number label pool, the ambient weather, and the preload lists with the coroutines
// that draw each listed effect once so its first real use does not stall. Main thread only.
#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace managed {
template <class T>
class Array;
}
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace MorvaEngine
class UILabel;
namespace Vantor::Model::Orvels {
class MCharacter;
class MItemSoulPieceCategory;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Games::QuestBattle {
class PlayerTargetGuideController;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionSetting;
}
namespace Vantor::Games::QuestBattle::Battle {
struct Attack;
class DropCharacter;
enum class StateEffectType : int32_t;
}  // namespace Vantor::Games::QuestBattle::Battle

namespace Vantor::Managers {

enum class AmbientEffectType : int32_t { none = -1, Sakura = 0, Leaf = 1, Snow = 2 };
MORVA_ENUM("Vantor.Managers", AmbientEffectType, none, Sakura, Leaf, Snow)

enum class ParticleEffectType : int32_t {
    none = -1,
    HitFlash = 0,
    Spark = 1,
    Spread = 2,
    DeadAura = 3,
    BlackBrood = 4,
    RoundSmork = 5,
    GuardFlashDefault = 6,
    KiraShine = 7,
    KiraShineForUI = 8,
    WindStorm = 9,
    GuardCrush = 10,
    GuardFlashOrange = 11
};
MORVA_ENUM("Vantor.Managers", ParticleEffectType, none, HitFlash, Spark, Spread, DeadAura, BlackBrood, RoundSmork,
           GuardFlashDefault, KiraShine, KiraShineForUI, WindStorm, GuardCrush, GuardFlashOrange)

enum class WalkingDustFxType : int32_t { none = -1, GraySmork = 0, BrownSmork = 1, Grass = 2, Ripple = 3 };
MORVA_ENUM("Vantor.Managers", WalkingDustFxType, none, GraySmork, BrownSmork, Grass, Ripple)

class EffectManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", EffectManager, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using GameObject = MorvaEngine::GameObject;
    using StringList = System::Collections::Generic::List<System::String*>;
    using MotionSettingList = System::Collections::Generic::List<Games::QuestBattle::Animations::MotionSetting*>;

    static constexpr const char* HealBallPrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_HLG_001_pfb";
    static constexpr const char* BombPrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_001_pfb";
    static constexpr const char* BombEffect3PrefabPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_003";
    static constexpr const char* coinPrefabPath = "QuestBattle/Items/ITM_BOUND_COIN";
    static constexpr const char* commonItemPrefabPath = "QuestBattle/Items/ITM_BOUND_COMMON";
    static constexpr const char* packagePrefabPath = "QuestBattle/Items/ITM_BOUND_PACKAGE";
    static constexpr const char* abStatusFxPath = "Effects/Game/Common/Battle/FX_STA/";
    static constexpr const char* battlePath = "Default/Prefabs/Effects/Game/Common/Battle/";
    static constexpr const char* ItemBrokeEffectPath = "Default/Prefabs/Effects/Game/Common/Battle/FX_CMN/FX_CMN_003";
    static constexpr const char* EnemySpawnEffectPath = "Default/Prefabs/Effects/Game/Common/Battle/FX_CMN/FX_CMN_008";
    static constexpr const char* PlayerTargetGuideCirclePath =
        "Default/Prefabs/Effects/Game/Common/Battle/GV TargetCursol";
    static constexpr const char* thumbnailStatusEffectPrefabPath = "Default/Prefabs/Effects/GUI/CorePart/";
    static constexpr const char* skillPath = "Skillcuts/";
    static constexpr const char* skillHead = "SKL_";
    static constexpr const char* DamageUIPath = "QuestBattle/UI/DamageUI";
    static constexpr float HealEffectTime = 3.0f;
    static constexpr int32_t DamageUIPoolSize = 12;

    static EffectManager* get_Instance();

    void Awake();
    void Start();
    void Update();

    // Bursts from the scene's emitters.
    void EmitHitFlash(Vector3 position);
    void EmitBlackBlood(Vector3 position);
    void EmitSpread(Vector3 position);
    void EmitKiraShine(Vector3 position, int32_t num);
    void EmitKiraShineForUI(Vector3 position, int32_t num);
    void EmitWindStorm(Vector3 position);
    void EmitGuardCrush(Vector3 position);
    void EmitRoundCircleSmork(Vector3 position);
    void EmitWalkingSmork(Vector3 position);
    void EmitSimpleSmork(Vector3 position, int32_t num);

    // Lines and sparks from the template prefabs.
    void EmitHitNormalStrike(Vector3 position, int32_t setnum);
    void EmitHitPowerStrike(Vector3 position, int32_t setnum);
    void EmitGuardStrike(Vector3 position, bool isOther);
    void EmitCriticalSlash(Vector3 position);
    void EmitDashEffect(MorvaEngine::Transform* transform);
    void EmitCriticalSpark(Vector3 position);

    // Effects by path; null when the load fails or (gated ones) while effects are off.
    GameObject* EmitFromAB(System::String* path, Vector3 position);
    GameObject* EmitFromABForUI(System::String* path, Vector3 position);
    GameObject* EmitFromABInstance(System::String* path, Vector3 position);
    void InstantiateBattleObjectWithLifeTime(System::String* folder, System::String* name, float lifeTime,
                                             Vector3 position);
    static GameObject* LoadGameObject(System::String* path);
    static GameObject* I18nLoadGameObject(System::String* path);

    // Named effects.
    void EmitFx_BlockStartHealing(Vector3 position);
    void EmitFx_BlockStartHealingUI(Vector3 position);
    // The caller parents these two to the character they belong to; null when not shown.
    GameObject* EmitFx_DamageInvalid(Vector3 position);
    GameObject* EmitFx_DyingSurvival(Vector3 position);
    GameObject* EmitFx_BadStTime(Vector3 position);
    void EmitDestroyedFx(Vector3 position);
    void EmitExCharaShiftFx(Vector3 position);
    void InstanciateItemBrokeEffect(Vector3 position);
    void InstanciateDisplayEnemyEffect(MorvaEngine::Transform* transform);
    void EmitHitEffectFx(Vector3 position, const Games::QuestBattle::Battle::Attack& atk);
    static System::String* GetEffectPath(const Games::QuestBattle::Battle::Attack& atk);
    static System::String* GetDefaultHitEffectPath(const Games::QuestBattle::Battle::Attack& atk);
    static System::String* GetNormalHitEffectPath(const Games::QuestBattle::Battle::Attack& atk);
    static System::String* GetHeavyHitEffectPath(const Games::QuestBattle::Battle::Attack& atk);
    GameObject* CreateHiddingShadow();
    void ShifWalkingSmork(WalkingDustFxType type) { currentWalkingDust = type; }
    void InstantiatePresentBoxAtPosition() {}

    // Drops and balls: carriers that bounce at the position and fly to their HUD icon when taken.
    void InstantiateCoinsAtPosition(Vector3 position, int32_t amount);
    void InstantiateSoulPieceAtPosition(Vector3 position, Model::Orvels::MItemSoulPieceCategory* category);
    void InstantiatePackageAtPosition(Vector3 position, Games::QuestBattle::Battle::DropCharacter* character);
    void InstantiateHealBallAtPosition(Vector3 position, int32_t healAmount);
    void InstantiateBombAtPosition(Vector3 position);
    void AddBombToStock();
    void HealCharacter(int32_t amount);
    void AddHealEffect(System::String* healerCharaIdentityId, MorvaEngine::Transform* target) {
        HealEffect(healerCharaIdentityId, target);
    }
    void HealEffect(System::String* healerCharaIdentityId, MorvaEngine::Transform* target);
    GameObject* GetHealEffect(System::String* charaIdentityId);

    // Status effects.
    static System::String* GetStatusEffectPath(Games::QuestBattle::Battle::StateEffectType type, bool isRel);
    GameObject* GetStatusEffectInstance(Games::QuestBattle::Battle::StateEffectType type, bool isRel);
    GameObject* LoadStatusEffect(System::String* name);
    // Null for a type without an icon.
    static System::String* GetStatusEffectUiPath(Games::QuestBattle::Battle::StateEffectType type, bool isLarge);
    GameObject* LoadStatusEffectUi(Games::QuestBattle::Battle::StateEffectType type, bool isLarge);

    GameObject* CreateSkillEffect(System::String* name);
    // The guide under the controlled character's target, made from its resource; null when it does not load.
    Games::QuestBattle::PlayerTargetGuideController* LoadPlayerTargetGuideController();
    // A free pooled label (alpha 0), else a fresh one outside the pool.
    GameObject* DamageUIObject();
    void EmitTest(int32_t n);
    // Five copies of the bound coin at the controlled character, 0.5 above it (nothing without one).
    void PpoBoundCoin();
    // A developer key's drops at the controlled character: 1 coins of 2, 3 and 4; 2 present boxes of characters
    // 1001, 3007 and 5002; 3 soul pieces of category 3 ("hp", item 23) in each size; 6 a bomb ball, 7 a heal ball of
    // 10, each scattered up to 4 units off. Nothing without a controlled character.
    void DropAtPlayable(int32_t key);
    void EmitTest(int32_t n, Vector3 position);

    // Preload lists: repeated entries warm several instances.
    StringList* GetQuestBattleResourcesEffectPaths();
    StringList* GetQuestBattleAssetBundleEffectPaths(MotionSettingList* motionSettings);
    StringList* GetTeamBattleResourcesEffectPaths();
    StringList* GetCacheTeamBattleAssetBundleEffectPaths(MotionSettingList* motionSettings);
    StringList* GetDownloadTeamBattleAssetBundleEffectPaths(MotionSettingList* motionSettings);
    StringList* GetTeamBattleAssetBundleCommonEffectPaths();
    StringList* GetMotionSettingAssetBundleEffectPaths(MotionSettingList* motionSettings);
    StringList* GetCoQuestBattleResourcesEffectPaths() { return GetQuestBattleResourcesEffectPaths(); }
    StringList* GetCoQuestBattleAssetBundleEffectPaths(MotionSettingList* motionSettings) {
        return GetQuestBattleAssetBundleEffectPaths(motionSettings);
    }
    managed::Enumerator LoadResourcesEffects(StringList* paths, int32_t frameWaitCount);
    managed::Enumerator LoadAssetBundleEffects(StringList* paths, int32_t frameWaitCount);
    void RenderingEffectLifeFrame(GameObject* effect, int32_t frame);

    managed::Ptr<managed::Array<MorvaEngine::ParticleSystem*>> Ambients;
    managed::Ptr<managed::Array<MorvaEngine::ParticleSystem*>> Particles;
    managed::Ptr<managed::Array<MorvaEngine::ParticleSystem*>> WalkDustFxPrfbs;
    managed::Ptr<managed::Array<GameObject*>> lineFxPrfbs;
    managed::Ptr<managed::Array<GameObject*>> subFxPrfbs;
    managed::Ptr<managed::Array<GameObject*>> fxStaPrfbs;
    managed::Ref<GameObject> HiddingShadow;
    managed::Ref<GameObject> BoundCoin;
    AmbientEffectType CurrentAmbientType = AmbientEffectType::none;
    AmbientEffectType beforeAmbientType = AmbientEffectType::none;
    WalkingDustFxType currentWalkingDust = WalkingDustFxType::BrownSmork;
    int32_t coinsInstanceAmounts = 2;
    managed::Ptr<System::Collections::Generic::List<Model::Orvels::MItemSoulPieceCategory*>> soulPieceCategories;
    managed::Ptr<System::Collections::Generic::List<Model::Orvels::MCharacter*>> dropCharacters;
    managed::Ptr<System::Collections::Generic::List<UILabel*>> damageUIs;

  private:
    MorvaEngine::ParticleSystem* ParticleOf(ParticleEffectType type);
    MorvaEngine::ParticleSystem* DustOf(WalkingDustFxType type);
    void Burst(MorvaEngine::ParticleSystem* system, Vector3 position, int32_t count);
    void Lines(int32_t index, Vector3 position, int32_t count);
    GameObject* Template(managed::Array<GameObject*>* templates, int32_t index);
    void SwitchAmbient();
    void ReadDeveloperKeys();
};

}  // namespace Vantor::Managers
