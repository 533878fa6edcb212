#pragma once
// Value-choosing widgets on the toolkit slider. SelectionSliderController picks an amount from 0 to a
// maximum with a slider and minus/plus buttons (which move the slider, so the cap and the change report
// apply to them too); SliderFloat and SliderInteger map the slider onto a configured range under a title;
// Carousel places objects evenly on a horizontal circle and eases it round one step at a time.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
class EventDelegateCallback;
class UILabel;
class UISlider;

namespace Vantor::Common {
class ButtonController;

class SelectionSliderController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", SelectionSliderController, MorvaEngine::MonoBehaviour)
  public:
    using ValueChanged = Pinwale::Action<int32_t>;

    void Initialize(int32_t maxValue, int32_t currentValue);
    int32_t get_MaxValue() const { return maxValue; }
    void set_MaxValue(int32_t value);
    int32_t get_CurrentValue() const { return current; }
    void set_CurrentValue(int32_t value);
    int32_t get_MaxLimitValue() const { return MaxLimitValue; }
    void set_MaxLimitValue(int32_t value) { MaxLimitValue = value; }
    System::String* get_CurrentValueFormat();
    void set_CurrentValueFormat(System::String* value);
    ValueChanged* get_SliderValueChanged() const { return SliderValueChanged; }
    void set_SliderValueChanged(ValueChanged* value) { SliderValueChanged = value; }

    void IncreaseAmount();
    void DecreaseAmount();
    void OnSliderValueChanged();
    static float CalculateCurrentValue(int32_t max, int32_t current);

    int32_t maxValue = 0;
    int32_t current = 0;
    bool isSliderChanged = false;
    System::String* valueFormat = nullptr;  // null reads as the default, "[ffff00]{0}[-]/{1}"
    managed::Ref<ButtonController> minusButton;
    managed::Ref<ButtonController> plusButton;
    managed::Ref<UISlider> slider;
    managed::Ref<UILabel> currentValue;

  private:
    void CurrentValueChange();
    void MoveSlider();

    ValueChanged* SliderValueChanged = nullptr;
    int32_t MaxLimitValue = 0;
};

}  // namespace Vantor::Common

namespace Vantor::Common::UI {

class SliderFloat : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", SliderFloat, MorvaEngine::MonoBehaviour)
  public:
    float get_Value();
    void set_Value(float value);
    float get_Range() const { return MaxValue - MinValue; }
    System::String* get_Title();
    void set_Title(System::String* value);
    void AddOnValueChanged(EventDelegateCallback* callback);
    void Awake();

    managed::Ref<UISlider> liroSlider;
    managed::Ref<UILabel> liroTitleLabel;
    managed::Ref<UILabel> liroValueLabel;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;

  private:
    void OnValueChanged();
};

class SliderInteger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", SliderInteger, MorvaEngine::MonoBehaviour)
  public:
    int32_t get_Value() const { return value; }
    void set_Value(int32_t v);
    int32_t get_Range() const { return MaxValue - MinValue; }
    System::String* get_Title();
    void set_Title(System::String* text);
    void AddOnValueChanged(EventDelegateCallback* callback);
    void Awake();

    managed::Ref<UISlider> liroSlider;
    managed::Ref<UILabel> liroTitleLabel;
    managed::Ref<UILabel> liroValueLabel;
    int32_t MinValue = 0;
    int32_t MaxValue = 10;
    int32_t value = 0;

  private:
    void OnValueChanged();
};

}  // namespace Vantor::Common::UI

namespace Vantor::UI {

class Carousel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.UI", Carousel, MorvaEngine::MonoBehaviour)
  public:
    void AddItem(MorvaEngine::GameObject* item, MorvaEngine::Transform* container);
    void UpdateCarousel();
    void RotateLeft();
    void RotateRight();
    float get_Angle() const { return angle; }
    void set_Angle(float value);
    int32_t get_Index() const { return Index; }
    void set_Index(int32_t value) { Index = value; }
    float get_TargetAngle() const { return targetAngle; }

    float Speed = 10.0f;
    float CircleRadius = 900.0f;

  private:
    void UpdateItemsPosition();
    void ReachTargetAngle();
    int32_t Count() const;

    float angle = -90.0f;
    float targetAngle = -90.0f;
    System::Collections::Generic::List<MorvaEngine::GameObject*>* carouselItems = nullptr;
    int32_t Index = 0;
};

}  // namespace Vantor::UI
