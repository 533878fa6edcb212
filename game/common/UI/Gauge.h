#pragma once
// Vantor.Common.UI.Gauge: a horizontal bar whose sprite width shows a value out of a maximum. As the
// experience bar it reads the character level table, shows the experience within a level and plays a fill
// from one (level, experience) to another, wrapping at each level-up, on game time in Update.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
}
class UISprite;

namespace Vantor::Common::UI {

class Gauge : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", Gauge, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t { Idle = 0, ExpProgressAnimMain = 1, ExpProgressAnimMax = 2, ExpProgressAnimEnd = 3 };

    class Progress : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common.UI", Progress, "Gauge/Progress", System::Object)
      public:
        float Start = 0.0f;
        float End = 0.0f;
        int32_t StartLevel = 0;
        int32_t EndLevel = 0;
        float Value = 0.0f;       // experience within the level shown
        float TotalValue = 0.0f;  // total experience reached so far
        float MaxValue = 0.0f;    // span of the level shown; 0 when the start level has no next level
        int32_t MaxCounter = 0;   // level-ups played
        bool IsMaxLevel = false;
    };

    using FloatAction = Pinwale::Action<float>;
    using BoolAction = Pinwale::Action<bool>;

    void Awake();
    void Update();

    void SetMaxValue(float value) { maxValue = value; }
    void SetValue(float value);
    float GetValue() const { return currentValue; }

    void SetExpValue(int32_t level, int32_t exp);
    void PrepareExpProgressAnimation(int32_t startLevel, int32_t startExp, int32_t endLevel, int32_t endExp);
    void StartExpProgressAnimation();
    void ForceCompleteExpProgressAnimation();
    float GetProgressLeftValue();

    FloatAction* get_ActionProgressMax() const { return ActionProgressMax; }
    void set_ActionProgressMax(FloatAction* value) { ActionProgressMax = value; }
    BoolAction* get_ActionProgressEnd() const { return ActionProgressEnd; }
    void set_ActionProgressEnd(BoolAction* value) { ActionProgressEnd = value; }
    FloatAction* get_ActionProgressChangeValue() const { return ActionProgressChangeValue; }
    void set_ActionProgressChangeValue(FloatAction* value) { ActionProgressChangeValue = value; }

    State get_CurrentStateForTests() const { return currentState; }
    Progress* get_ProgForTests() const { return prog; }

    managed::Ref<MorvaEngine::GameObject> target;
    managed::Ref<UISprite> valueSprite;
    System::String* changeValueAction = nullptr;
    float currentValue = 0.0f;
    float beforeValue = 0.0f;
    float maxValue = 1.0f;
    float maxWidthValueSprite = 0.0f;

  private:
    void OnChangeValue(float value);
    void UpdateGauge(float value);
    void CreateExpValueDict();
    int32_t TotalExp(int32_t level);
    bool HasLevel(int32_t level);

    State currentState = State::Idle;
    managed::Ptr<Progress> prog;
    System::Collections::Generic::Dictionary<int32_t, int32_t>* expMaxValueDict = nullptr;
    FloatAction* ActionProgressMax = nullptr;
    BoolAction* ActionProgressEnd = nullptr;
    FloatAction* ActionProgressChangeValue = nullptr;
};

MORVA_ENUM_NAMED("Vantor.Common.UI", Gauge::State, "Gauge/State", Idle, ExpProgressAnimMain, ExpProgressAnimMax,
                 ExpProgressAnimEnd)

}  // namespace Vantor::Common::UI
