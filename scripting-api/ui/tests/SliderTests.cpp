// Controls drawn with images: sliders (range, whole numbers, fill and handle, track clicks and key
// steps) and the sprite-swap transition of selectables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Binding.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/controls/Slider.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiSliderTests {
using namespace MorvaEngine::UI;
using MorvaEngine::UI::Image;  // the texture library's Image shares the name in some unity batches
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::EventSystems::AxisEventData;
using MorvaEngine::EventSystems::EventSystem;
using MorvaEngine::EventSystems::MoveDirection;
using MorvaEngine::EventSystems::PointerEventData;

class SliderTest : public uilibtest::UiLibraryTest {
  protected:
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        eventSystem_ = Go("events")->AddComponent<EventSystem>();
    }
    static RectTransform* Rt(MGameObject* go) { return static_cast<RectTransform*>(go->get_transform()); }
    // A 200 x 20 slider at the origin with a fill (an image) and a 20 wide handle as children.
    Slider* MakeSlider(SliderDirection direction) {
        MGameObject* go = UiGo("slider");
        Rt(go)->set_sizeDelta(Vector2{200, 20});
        auto* slider = go->AddComponent<Slider>();
        MGameObject* fill = UiGo("fill", go);
        Rt(fill)->set_sizeDelta(Vector2{0, 0});
        fill->AddComponent<MorvaEngine::CanvasRenderer>();
        fillImage_ = fill->AddComponent<Image>();
        MGameObject* handle = UiGo("handle", go);
        Rt(handle)->set_sizeDelta(Vector2{20, 0});
        slider->set_direction(direction);
        slider->set_fillRect(Rt(fill));
        slider->set_handleRect(Rt(handle));
        slider->get_onValueChanged()->AddListener(
            managed::NewDelegate<MorvaEngine::Events::MorvaAction<float>>([this](float v) { reported_.push_back(v); }));
        return slider;
    }
    PointerEventData* PressAt(float x) {
        auto* data = managed::New<PointerEventData>(eventSystem_);
        data->position = Vector2{x, 0};  // overlay: screen points are world points here
        return data;
    }
    AxisEventData* Move(MoveDirection dir) {
        auto* data = managed::New<AxisEventData>(eventSystem_);
        data->moveDir = dir;
        return data;
    }
    static std::vector<float> Anchors(RectTransform* rt) {
        const Vector2 mn = rt->get_anchorMin(), mx = rt->get_anchorMax();
        return {mn.x, mn.y, mx.x, mx.y};
    }

    EventSystem* eventSystem_ = nullptr;
    Image* fillImage_ = nullptr;
    std::vector<float> reported_;
};

TEST_F(SliderTest, WholeNumbersRoundHalvesAwayFromZeroWithinTheRange) {
    Slider* slider = MakeSlider(SliderDirection::LeftToRight);
    slider->set_value(7);
    EXPECT_EQ(slider->get_value(), 1.0f);
    slider->set_minValue(-5);
    slider->set_maxValue(5);
    slider->set_wholeNumbers(true);
    reported_.clear();
    slider->set_value(2.5f);
    EXPECT_EQ(slider->m_Value, 3.0f);
    slider->set_value(-2.5f);
    EXPECT_EQ(slider->m_Value, -3.0f);
    slider->set_value(-3.2f);  // rounds to the stored value: no change, no event
    EXPECT_EQ(reported_, (std::vector<float>{3.0f, -3.0f}));
    EXPECT_FLOAT_EQ(slider->get_normalizedValue(), 0.2f);
    slider->set_normalizedValue(0.75f);
    EXPECT_EQ(slider->get_value(), 3.0f);  // -5 + 7.5 rounds to 3
}

TEST_F(SliderTest, FillAndHandleFollowTheNormalisedValue) {
    Slider* slider = MakeSlider(SliderDirection::LeftToRight);
    slider->set_value(0.25f);
    EXPECT_EQ(Anchors(slider->get_fillRect()), (std::vector<float>{0, 0, 0.25f, 1}));
    EXPECT_EQ(Anchors(slider->get_handleRect()), (std::vector<float>{0.25f, 0, 0.25f, 1}));
    slider->SetDirection(SliderDirection::RightToLeft, false);
    EXPECT_EQ(Anchors(slider->get_fillRect()), (std::vector<float>{0.75f, 0, 1, 1}));
    EXPECT_EQ(Anchors(slider->get_handleRect()), (std::vector<float>{0.75f, 0, 0.75f, 1}));
    // A filled image shows the value by its fill amount and keeps its full anchors.
    fillImage_->set_type(ImageType::Filled);
    slider->set_value(0.5f);
    EXPECT_EQ(fillImage_->get_fillAmount(), 0.5f);
    EXPECT_EQ(Anchors(slider->get_fillRect()), (std::vector<float>{0, 0, 1, 1}));
    // An empty range reads 0 and leaves fill and handle at the start.
    fillImage_->set_type(ImageType::Simple);
    slider->SetDirection(SliderDirection::LeftToRight, false);
    slider->set_minValue(2);
    slider->set_maxValue(2);
    EXPECT_EQ(slider->get_normalizedValue(), 0.0f);
    EXPECT_EQ(Anchors(slider->get_fillRect()), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(SliderTest, ATrackClickJumpsAHandleGrabKeepsTheValue) {
    Slider* slider = MakeSlider(SliderDirection::LeftToRight);
    slider->set_value(0);
    slider->OnPointerDown(PressAt(50));  // 150 along the 200 track
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    PointerEventData* grab = PressAt(55);  // on the handle, 5 right of its centre
    slider->OnPointerDown(grab);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    EXPECT_FLOAT_EQ(slider->m_Offset.x, 5.0f);
    grab->position = Vector2{-45, 0};  // moved 100 to the left: the value follows by half the track
    slider->OnDrag(grab);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f);
}

TEST_F(SliderTest, KeysStepAlongTheAxisAndNavigateAcrossIt) {
    Slider* slider = MakeSlider(SliderDirection::BottomToTop);
    slider->set_value(0.5f);
    slider->OnMove(Move(MoveDirection::Up));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.6f);
    slider->OnMove(Move(MoveDirection::Left));  // across the axis: navigation, no neighbour
    EXPECT_FLOAT_EQ(slider->get_value(), 0.6f);
    slider->set_wholeNumbers(true);
    slider->set_maxValue(10);
    slider->set_value(4);
    slider->OnMove(Move(MoveDirection::Down));
    EXPECT_EQ(slider->get_value(), 3.0f);
}

TEST_F(SliderTest, SpriteSwapShowsTheStatesSpriteOnTheTargetImage) {
    MGameObject* go = UiGo("swapper");
    go->AddComponent<MorvaEngine::CanvasRenderer>();
    auto* image = go->AddComponent<Image>();
    auto* s = go->AddComponent<Selectable>();
    EXPECT_EQ(s->get_image(), image);  // taken as the target graphic on Awake
    Morva::Sprite* native = CreateObject<Morva::Sprite>();
    auto* pressed = static_cast<MorvaEngine::Sprite*>(GetScriptingWrapper(native));
    SpriteState states{};
    states.m_PressedSprite = pressed;
    s->set_spriteState(states);
    s->set_transition(SelectableTransition::SpriteSwap);
    auto* left = managed::New<PointerEventData>(eventSystem_);
    s->OnPointerEnter(left);
    s->OnPointerDown(left);
    EXPECT_EQ(image->m_OverrideSprite, pressed);
    s->OnPointerUp(left);
    EXPECT_EQ(image->m_OverrideSprite, nullptr);  // no highlighted sprite: the image's own
    s->OnPointerDown(left);
    s->set_enabled(false);
    EXPECT_EQ(image->m_OverrideSprite, nullptr);  // cleared on disable
    DestroySingleObject(native);
}

}  // namespace UiSliderTests
