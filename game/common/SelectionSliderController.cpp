#include "game/common/SelectionSliderController.h"

#include <cmath>

#include "framework/core/lang/Callables.h"
#include "game/common/ButtonController.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Vantor::Common {

System::String* SelectionSliderController::get_CurrentValueFormat() {
    if (valueFormat == nullptr) valueFormat = MORVA_LITERAL("[ffff00]{0}[-]/{1}");
    return valueFormat;
}

void SelectionSliderController::set_CurrentValueFormat(System::String* value) {
    if (System::String::Equals(get_CurrentValueFormat(), value)) return;
    valueFormat = value;
    CurrentValueChange();
}

void SelectionSliderController::CurrentValueChange() {
    System::Object* args[] = {managed::Box(current), managed::Box(maxValue)};
    currentValue->set_text(managed::corlib::StringFormat(get_CurrentValueFormat(), args));
}

// Without a positive maximum there is no position to show (the division would give infinity or NaN).
void SelectionSliderController::MoveSlider() {
    if (maxValue > 0) slider->set_value(CalculateCurrentValue(maxValue, current));
}

void SelectionSliderController::set_MaxValue(int32_t value) {
    if (value == maxValue) return;
    maxValue = value;
    MaxLimitValue = value;
    CurrentValueChange();
    if (!isSliderChanged) MoveSlider();
}

void SelectionSliderController::set_CurrentValue(int32_t value) {
    if (value == current) return;
    current = value;
    CurrentValueChange();
    if (!isSliderChanged) MoveSlider();
}

void SelectionSliderController::Initialize(int32_t max, int32_t currentValue_) {
    set_CurrentValue(currentValue_);
    set_MaxValue(max);
}

void SelectionSliderController::IncreaseAmount() {
    if (current + 1 <= maxValue) set_CurrentValue(current + 1);
}

void SelectionSliderController::DecreaseAmount() {
    if (current > 0) set_CurrentValue(current - 1);
}

void SelectionSliderController::OnSliderValueChanged() {
    isSliderChanged = true;
    // Halves round away from zero.
    set_CurrentValue(static_cast<int32_t>(std::round(slider->get_value() * float(maxValue))));
    if (current >= MaxLimitValue) {
        set_CurrentValue(std::clamp(current, 0, MaxLimitValue));
        MoveSlider();
    }
    if (SliderValueChanged != nullptr) SliderValueChanged->Invoke(current);
    isSliderChanged = false;
}

float SelectionSliderController::CalculateCurrentValue(int32_t max, int32_t value) { return float(value) / float(max); }

}  // namespace Vantor::Common

namespace Vantor::Common::UI {
namespace {
constexpr const char* kMissingParts = "Liroのコンポーネントが正しく設定されていません";
constexpr const char* kBadRange = "最小値と最大値の値が正しく設定されていません";

template <class T>
bool CheckSliderParts(T* self) {
    if (!self->liroSlider || !self->liroTitleLabel || !self->liroValueLabel) {
        managed::ThrowNew<System::InvalidOperationException>("%s", kMissingParts);
    }
    if (self->MinValue >= self->MaxValue) managed::ThrowNew<System::InvalidOperationException>("%s", kBadRange);
    return true;
}
}  // namespace

void SliderFloat::Awake() {
    CheckSliderParts(this);
    EventDelegate::Add(liroSlider->onChange,
                       managed::NewDelegate<EventDelegateCallback>(this, &SliderFloat::OnValueChanged));
}

float SliderFloat::get_Value() { return MinValue + liroSlider->get_value() * (MaxValue - MinValue); }

void SliderFloat::set_Value(float v) {
    v = std::clamp(v, MinValue, MaxValue);
    liroSlider->set_value((v - MinValue) / (MaxValue - MinValue));
    liroValueLabel->set_text(managed::corlib::ObjectToString(managed::Box(v), MORVA_LITERAL("F3")));
}

System::String* SliderFloat::get_Title() { return liroTitleLabel->get_text(); }
void SliderFloat::set_Title(System::String* text) { liroTitleLabel->set_text(text); }

void SliderFloat::AddOnValueChanged(EventDelegateCallback* callback) {
    EventDelegate::Add(liroSlider->onChange, callback);
}

void SliderFloat::OnValueChanged() { set_Value(MinValue + liroSlider->get_value() * (MaxValue - MinValue)); }

void SliderInteger::Awake() {
    CheckSliderParts(this);
    EventDelegate::Add(liroSlider->onChange,
                       managed::NewDelegate<EventDelegateCallback>(this, &SliderInteger::OnValueChanged));
}

void SliderInteger::set_Value(int32_t v) {
    v = std::clamp(v, MinValue, MaxValue);
    value = v;
    liroSlider->set_value(float(v - MinValue) / float(MaxValue - MinValue));
    liroValueLabel->set_text(managed::corlib::ObjectToString(managed::Box(v), nullptr));
}

System::String* SliderInteger::get_Title() { return liroTitleLabel->get_text(); }
void SliderInteger::set_Title(System::String* text) { liroTitleLabel->set_text(text); }

void SliderInteger::AddOnValueChanged(EventDelegateCallback* callback) {
    EventDelegate::Add(liroSlider->onChange, callback);
}

// Truncated, so the thumb snaps back to the integer's place.
void SliderInteger::OnValueChanged() {
    set_Value(static_cast<int32_t>(float(MinValue) + liroSlider->get_value() * float(MaxValue - MinValue)));
}

}  // namespace Vantor::Common::UI

namespace Vantor::UI {

int32_t Carousel::Count() const { return carouselItems != nullptr ? carouselItems->get_Count() : 0; }

void Carousel::AddItem(MorvaEngine::GameObject* item, MorvaEngine::Transform* container) {
    if (carouselItems == nullptr)
        carouselItems = managed::New<System::Collections::Generic::List<MorvaEngine::GameObject*>>();
    carouselItems->Add(item);
    MorvaEngine::Transform* t = item->get_transform();
    t->set_parent(container);
    t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

void Carousel::set_Angle(float value) {
    angle = value;
    UpdateItemsPosition();
}

void Carousel::UpdateItemsPosition() {
    const int32_t n = Count();
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float a = (angle + float(i) * 360.0f / float(n)) * kDegToRad;
        carouselItems->get_Item(i)->get_transform()->set_localPosition(
            MorvaEngine::Vector3{CircleRadius * std::cos(a), 0.0f, CircleRadius * std::sin(a)});
    }
}

void Carousel::ReachTargetAngle() {
    if (angle != targetAngle) angle += (targetAngle - angle) * MorvaEngine::Time::get_deltaTime() * Speed;
}

void Carousel::UpdateCarousel() {
    UpdateItemsPosition();
    ReachTargetAngle();
}

void Carousel::RotateLeft() {
    const int32_t n = Count();
    if (n == 0) return;
    targetAngle -= 360.0f / float(n);
    const int32_t old = Index;
    Index += 1;
    if (old >= n - 1) Index = 0;
}

void Carousel::RotateRight() {
    const int32_t n = Count();
    if (n == 0) return;
    targetAngle += 360.0f / float(n);
    const int32_t old = Index;
    Index -= 1;
    if (old <= 0) Index = n - 1;
}

}  // namespace Vantor::UI

MORVA_BIND(Vantor::Common::SelectionSliderController) {
    MORVA_FIELD(maxValue);
    MORVA_FIELD(current);
    MORVA_FIELD(isSliderChanged);
    MORVA_FIELD(valueFormat);
    MORVA_FIELD(minusButton);
    MORVA_FIELD(plusButton);
    MORVA_FIELD(slider);
    MORVA_FIELD(currentValue);
    MORVA_FIELD(SliderValueChanged, managed::FieldAttr::Private);
    MORVA_FIELD(MaxLimitValue, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("maxValue, currentValue");
    MORVA_PROPERTY(MaxValue);
    MORVA_PROPERTY(CurrentValue);
    MORVA_PROPERTY(MaxLimitValue);
    MORVA_PROPERTY(CurrentValueFormat);
    MORVA_PROPERTY(SliderValueChanged);
    MORVA_METHOD(IncreaseAmount);
    MORVA_METHOD(DecreaseAmount);
    MORVA_METHOD(OnSliderValueChanged);
    MORVA_METHOD(CalculateCurrentValue).Params("max, current");
    MORVA_METHOD(CurrentValueChange, managed::MethodAttr::Private);
}

MORVA_BIND(Vantor::Common::UI::SliderFloat) {
    MORVA_FIELD(liroSlider);
    MORVA_FIELD(liroTitleLabel);
    MORVA_FIELD(liroValueLabel);
    MORVA_FIELD(MinValue);
    MORVA_FIELD(MaxValue);
    MORVA_PROPERTY(Value);
    MORVA_GETTER(Range);
    MORVA_PROPERTY(Title);
    MORVA_METHOD(AddOnValueChanged).Params("callback");
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnValueChanged, managed::MethodAttr::Private);
}

MORVA_BIND(Vantor::Common::UI::SliderInteger) {
    MORVA_FIELD(liroSlider);
    MORVA_FIELD(liroTitleLabel);
    MORVA_FIELD(liroValueLabel);
    MORVA_FIELD(MinValue);
    MORVA_FIELD(MaxValue);
    MORVA_FIELD(value);
    MORVA_PROPERTY(Value);
    MORVA_GETTER(Range);
    MORVA_PROPERTY(Title);
    MORVA_METHOD(AddOnValueChanged).Params("callback");
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnValueChanged, managed::MethodAttr::Private);
}

MORVA_BIND(Vantor::UI::Carousel) {
    MORVA_FIELD(Speed);
    MORVA_FIELD(CircleRadius);
    MORVA_FIELD(angle, managed::FieldAttr::Private);
    MORVA_FIELD(targetAngle, managed::FieldAttr::Private);
    MORVA_FIELD(carouselItems, managed::FieldAttr::Private);
    MORVA_METHOD(AddItem).Params("item, container");
    MORVA_METHOD(UpdateCarousel);
    MORVA_METHOD(RotateLeft);
    MORVA_METHOD(RotateRight);
    MORVA_PROPERTY(Angle);
    MORVA_PROPERTY(Index);
    MORVA_METHOD(UpdateItemsPosition, managed::MethodAttr::Private);
    MORVA_METHOD(ReachTargetAngle, managed::MethodAttr::Private);
}
