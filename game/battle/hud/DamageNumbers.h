#pragma once
// The floating numbers of damage and healing: the scene's pattern tables (colours over a number's life,
// its size and rise), the choice of pattern from a damage detail, the placement through the battle camera
// into the UI camera, and each number's own animation until it hands itself back to the label pool.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class AnimationCurve;
class Camera;
class Gradient;
class Transform;
}  // namespace MorvaEngine
class UILabel;

namespace Vantor::Games::QuestBattle::UI {
class DamageUI;
}

namespace Vantor::Games::QuestBattle::Utils {
class DamageInfoDetail;

enum class ColorType : int32_t {
    Normal = 0,
    Advantage = 1,
    Disadvantage = 2,
    DisadvantageCritical = 3,
    Poison = 4,
    Burn = 5,
    EnemyNormal = 6,
    EnemyCritical = 7,
    Miss = 8,
    TeamA_Normal = 9,
    TeamA_Critical = 10,
    TeamB_Normal = 11,
    TeamB_Critical = 12,
    Guard = 13,
    Healing = 14
};
MORVA_ENUM("Vantor.Games.QuestBattle.Utils", ColorType, Normal, Advantage, Disadvantage, DisadvantageCritical, Poison,
           Burn, EnemyNormal, EnemyCritical, Miss, TeamA_Normal, TeamA_Critical, TeamB_Normal, TeamB_Critical, Guard,
           Healing)

// No member 2: the action table keeps an entry at that index.
enum class ActionType : int32_t {
    Normal = 0,
    Critical = 1,
    Disadvantage = 3,
    Slip = 4,
    GoodNormal = 5,
    GoodCritical = 6,
    Healing = 7
};
MORVA_ENUM("Vantor.Games.QuestBattle.Utils", ActionType, Normal, Critical, Disadvantage, Slip, GoodNormal, GoodCritical,
           Healing)

class ColorPattern : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", ColorPattern, System::Object)
  public:
    managed::Ptr<MorvaEngine::Gradient> mainColor;  // the text over the life
    managed::Ptr<MorvaEngine::Gradient> subColor;   // the outline or shadow
};

class ActionPattern : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", ActionPattern, System::Object)
  public:
    float Duration = 1.3f;
    managed::Ptr<MorvaEngine::AnimationCurve> animSize;
    managed::Ptr<MorvaEngine::AnimationCurve> animVertical;
};

class DamageUIPatterns : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Utils", DamageUIPatterns, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* DamagePrefabPath = "QuestBattle/UI/DamageUI";

    static DamageUIPatterns* get_Instance();

    void Awake();
    void SetCameras(MorvaEngine::Camera* worldCam, MorvaEngine::Camera* uiCam);
    void EmitDamageUI(MorvaEngine::Transform* owner, DamageInfoDetail* detail);
    void EmitHealingUI(MorvaEngine::Transform* owner, int32_t number);
    // Null before the cameras are set, without a container or when no label can be had.
    UI::DamageUI* CreateInstance(MorvaEngine::Transform* owner, DamageInfoDetail* detail);
    static void GetColorAndActionType(DamageInfoDetail* detail, ColorType& colorType, ActionType& actionType);
    // The number's world position for a point of the battle, carried through both cameras.
    MorvaEngine::Vector3 PlaceOnUi(MorvaEngine::Transform* owner, float height, MorvaEngine::Camera* world,
                                   MorvaEngine::Camera* ui);

    managed::Ptr<MorvaEngine::AnimationCurve> alphaPattern;
    managed::Ptr<managed::Array<ColorPattern*>> colPatterns;
    managed::Ptr<managed::Array<ActionPattern*>> actPatterns;
    managed::Ref<MorvaEngine::Transform> damagesContainer;
    managed::Ref<MorvaEngine::Camera> worldCamera;
    managed::Ref<MorvaEngine::Camera> uiCamera;
};

}  // namespace Vantor::Games::QuestBattle::Utils

namespace Vantor::Games::QuestBattle::UI {

class DamageUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", DamageUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* PreparedGlyphs = "0123456789GuardMissCritical";

    void Awake();
    void Emit(Utils::DamageInfoDetail* detail, Utils::ColorPattern* col, Utils::ActionPattern* act,
              MorvaEngine::AnimationCurve* alpha);
    void LateUpdate();
    void Unspawn();
    void SetStatusWithCamera(MorvaEngine::Camera* mainCamera, MorvaEngine::Camera* uiCamera,
                             MorvaEngine::Transform* target, int32_t valueNumber, MorvaEngine::Color col,
                             float fontScaleRate = 1.0f);
    void SetStatusByDetail(MorvaEngine::Transform* ownerTrn, Utils::DamageInfoDetail* detail);

    managed::Ref<UILabel> damageLabel;
    managed::Ref<UILabel> signLabel;
    managed::Ptr<Utils::ColorPattern> colPtn;
    managed::Ptr<Utils::ActionPattern> actPtn;
    managed::Ptr<MorvaEngine::AnimationCurve> alphaPtn;
    float progress = 1;
    MorvaEngine::Vector3 initLocalPosition{};

  private:
    void HideNumber();
};

}  // namespace Vantor::Games::QuestBattle::UI
