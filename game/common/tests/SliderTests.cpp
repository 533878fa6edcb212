// The value sliders: the selection slider's cap and change report through the slider (also for button
// presses), rounding and the cap's reset with the maximum; the labelled float and integer sliders'
// mapping, clamping, truncation and refusals; the carousel's placement, rotation and index.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/SelectionSliderController.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace slidertest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::SelectionSliderController;
using Vantor::Common::UI::SliderFloat;
using Vantor::Common::UI::SliderInteger;
using Vantor::UI::Carousel;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
std::string Text(UILabel* label) { return label->get_text() ? label->get_text()->ToUTF8() : ""; }

class SliderTest : public gametest::GameWorldTest {
  protected:
    // A selection slider wired as its prefab is: the slider's change runs OnSliderValueChanged.
    SelectionSliderController* Selection() {
        auto* go = managed::New<GameObject>(S("Selection"));
        auto* ctrl = go->AddComponent<SelectionSliderController>();
        ctrl->slider = Child(go, "Slider")->AddComponent<UISlider>();
        ctrl->currentValue = Child(go, "Amount")->AddComponent<UILabel>();
        EventDelegate::Add(ctrl->slider->onChange, managed::NewDelegate<EventDelegateCallback>(
                                                       ctrl, &SelectionSliderController::OnSliderValueChanged));
        ctrl->set_SliderValueChanged(managed::NewDelegate<SelectionSliderController::ValueChanged>(
            [this](int32_t v) { reports_.push_back(v); }));
        return ctrl;
    }
    // A labelled slider whose parts are set before it wakes, as a prefab's are.
    template <class T>
    T* Labelled(bool withParts, decltype(T::MinValue) min, decltype(T::MaxValue) max) {
        auto* go = managed::New<GameObject>(S("Labelled"));
        go->SetActive(false);
        T* s = go->template AddComponent<T>();
        if (withParts) {
            s->liroSlider = Child(go, "Slider")->template AddComponent<UISlider>();
            s->liroTitleLabel = Child(go, "Title")->template AddComponent<UILabel>();
            s->liroValueLabel = Child(go, "Value")->template AddComponent<UILabel>();
        }
        s->MinValue = min;
        s->MaxValue = max;
        return s;
    }
    std::vector<int32_t> reports_;
};

TEST_F(SliderTest, CapStopsTheThumbAndButtonPressesPassThroughTheSlider) {
    SelectionSliderController* ctrl = Selection();
    ctrl->Initialize(10, 4);
    EXPECT_EQ(ctrl->get_MaxLimitValue(), 10);
    EXPECT_EQ(Text(ctrl->currentValue.Get()), "[ffff00]4[-]/10");
    EXPECT_FLOAT_EQ(ctrl->slider->get_value(), 0.4f);
    ctrl->set_MaxLimitValue(6);
    reports_.clear();

    ctrl->slider->set_value(1.0f);  // dragged to the end
    EXPECT_EQ(ctrl->get_CurrentValue(), 6);
    EXPECT_EQ(Text(ctrl->currentValue.Get()), "[ffff00]6[-]/10");
    EXPECT_FLOAT_EQ(ctrl->slider->get_value(), 0.6f);
    ctrl->IncreaseAmount();  // 7, then back to the cap through the slider
    EXPECT_EQ(ctrl->get_CurrentValue(), 6);
    EXPECT_EQ(reports_, (std::vector<int32_t>{6, 6}));
    ctrl->DecreaseAmount();
    EXPECT_EQ(ctrl->get_CurrentValue(), 5);
    EXPECT_EQ(reports_.back(), 5);

    ctrl->set_MaxValue(12);  // a new maximum resets the cap
    EXPECT_EQ(ctrl->get_MaxLimitValue(), 12);
    ctrl->set_CurrentValueFormat(S("{0} of {1}"));
    EXPECT_EQ(Text(ctrl->currentValue.Get()), "5 of 12");
}

TEST_F(SliderTest, SliderPositionRoundsHalvesAwayFromZero) {
    SelectionSliderController* ctrl = Selection();
    ctrl->Initialize(10, 0);
    const struct {
        float position;
        int32_t amount;
    } cases[] = {{0.25f, 3}, {0.04f, 0}, {0.05f, 1}, {0.94f, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ctrl->slider->set_value(c.position);
        EXPECT_EQ(ctrl->get_CurrentValue(), c.amount);
        EXPECT_EQ(reports_.back(), c.amount);
    }
}

TEST_F(SliderTest, LabelledSlidersMapClampAndTruncate) {
    auto* f = Labelled<SliderFloat>(true, 0.0f, 1.0f);
    f->get_gameObject()->SetActive(true);
    f->liroSlider->set_value(0.5f);
    EXPECT_EQ(Text(f->liroValueLabel.Get()), "0.500");
    f->set_Value(2.0f);
    EXPECT_EQ(Text(f->liroValueLabel.Get()), "1.000");
    EXPECT_FLOAT_EQ(f->get_Value(), 1.0f);

    auto* n = Labelled<SliderInteger>(true, 0, 10);
    n->get_gameObject()->SetActive(true);
    n->liroSlider->set_value(0.99f);
    EXPECT_EQ(n->get_Value(), 9);
    EXPECT_EQ(Text(n->liroValueLabel.Get()), "9");
    EXPECT_FLOAT_EQ(n->liroSlider->get_value(), 0.9f);  // snapped back to the integer
    n->set_Title(S("Speed"));
    EXPECT_EQ(Text(n->liroTitleLabel.Get()), "Speed");
}

TEST_F(SliderTest, LabelledSlidersRefuseMissingPartsAndEmptyRanges) {
    const struct {
        bool withParts;
        int32_t min, max;
        const char* message;
    } cases[] = {{false, 0, 10, "Liroのコンポーネントが正しく設定されていません"},
                 {true, 5, 5, "最小値と最大値の値が正しく設定されていません"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto* n = Labelled<SliderInteger>(c.withParts, c.min, c.max);
        System::Exception* error = managed::CatchManaged([&] { n->Awake(); });
        ASSERT_NE(error, nullptr);
        EXPECT_NE(managed::ToUTF8(error->get_Message()).find(c.message), std::string::npos);
        auto* f = Labelled<SliderFloat>(c.withParts, float(c.min), float(c.max));
        EXPECT_NE(managed::CatchManaged([&] { f->Awake(); }), nullptr);
    }
}

TEST_F(SliderTest, CarouselPlacesItemsOnTheCircleAndRotatesByOneStep) {
    auto* ring = managed::New<GameObject>(S("Carousel"));
    auto* carousel = ring->AddComponent<Carousel>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(managed::New<GameObject>(S("Item")));
        items.back()->get_transform()->set_localScale(MorvaEngine::Vector3{2.0f, 2.0f, 2.0f});
        carousel->AddItem(items.back(), ring->get_transform());
    }
    carousel->UpdateCarousel();
    const MorvaEngine::Vector3 first = items[0]->get_transform()->get_localPosition();
    const MorvaEngine::Vector3 second = items[1]->get_transform()->get_localPosition();
    EXPECT_NEAR(first.x, 0.0f, 1e-3f);
    EXPECT_NEAR(first.z, -900.0f, 1e-3f);
    EXPECT_NEAR(second.x, 900.0f, 1e-3f);
    EXPECT_NEAR(second.z, 0.0f, 1e-3f);
    EXPECT_EQ(items[1]->get_transform()->get_localScale().x, 1.0f);

    std::vector<int32_t> indices;
    for (int i = 0; i < 4; ++i) {
        carousel->RotateLeft();
        indices.push_back(carousel->get_Index());
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_FLOAT_EQ(carousel->get_TargetAngle(), -450.0f);
    carousel->RotateRight();
    EXPECT_EQ(carousel->get_Index(), 3);
    EXPECT_FLOAT_EQ(carousel->get_TargetAngle(), -360.0f);
}

}  // namespace
}  // namespace slidertest
