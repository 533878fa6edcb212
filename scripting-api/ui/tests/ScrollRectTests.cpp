// Scroll views on a stepped unscaled clock: normalised positions, inertia and its deceleration,
// the elastic spring-back, the wheel, dragging with resistance and the scroll bars.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/ScrollRect.h"
#include "scripting-api/ui/controls/Scrollbar.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiScrollRectTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::EventSystems::PointerEventData;

class ScrollRectTest : public uilibtest::UiLibraryTest {
  protected:
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        // The first frame after the clock's start-up frames spans all of them.
        Frame(0.05);
        Frame(0.05);
    }
    // A 200 x 200 view at the origin with a content of the given size hanging from its top edge.
    ScrollRect* MakeView(Vector2 contentSize) {
        MGameObject* view = UiGo("view");
        static_cast<RectTransform*>(view->get_transform())->set_sizeDelta(Vector2{200, 200});
        MGameObject* contentGo = UiGo("content", view);
        content_ = static_cast<RectTransform*>(contentGo->get_transform());
        content_->set_anchorMin(Vector2{0.5f, 1});
        content_->set_anchorMax(Vector2{0.5f, 1});
        content_->set_pivot(Vector2{0.5f, 1});
        content_->set_sizeDelta(contentSize);
        content_->set_anchoredPosition(Vector2{0, 0});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->set_content(content_);
        return scroll;
    }
    // One frame of `seconds`, then the scroll view's LateUpdate.
    void Step(ScrollRect* scroll, double seconds) {
        Frame(seconds);
        scroll->LateUpdate();
    }
    float Y() const { return content_->get_anchoredPosition().y; }

    RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionsPlaceTheContentEdges) {
    ScrollRect* scroll = MakeView(Vector2{200, 600});
    EXPECT_FLOAT_EQ(scroll->get_verticalNormalizedPosition(), 1.0f);  // top edge on the view's top
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 400.0f);  // bottom edge on the view's bottom
    EXPECT_FLOAT_EQ(scroll->get_verticalNormalizedPosition(), 0.0f);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 200.0f);

    // Within 0.01 units nothing moves and the velocity is kept.
    scroll->set_velocity(Vector2{0, 50});
    scroll->set_verticalNormalizedPosition(0.5f + 0.004f / 400.0f);
    EXPECT_FLOAT_EQ(Y(), 200.0f);
    EXPECT_EQ(scroll->get_velocity().y, 50.0f);
    scroll->set_verticalNormalizedPosition(0.25f);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f);

    // Without content nothing is placed, and the positions come from empty bounds.
    scroll->set_content(nullptr);
    scroll->set_normalizedPosition(Vector2{0.3f, 0.3f});
    EXPECT_EQ(scroll->get_horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewCountsAsFillingItFromItsPivotSide) {
    ScrollRect* scroll = MakeView(Vector2{100, 100});
    EXPECT_EQ(scroll->get_verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(scroll->get_horizontalNormalizedPosition(), 0.0f);
    // Pulled down away from its top side, it springs back up.
    content_->set_anchoredPosition(Vector2{0, -30});
    for (int i = 0; i < 40; ++i) Step(scroll, 0.05);
    EXPECT_NEAR(Y(), 0.0f, 0.05f);
}

TEST_F(ScrollRectTest, AFlingKeepsThirteenAndAHalfPercentOfItsSpeedPerSecond) {
    ScrollRect* scroll = MakeView(Vector2{200, 100000});
    scroll->set_velocity(Vector2{0, 1000});
    for (int i = 0; i < 10; ++i) Step(scroll, 0.1);
    EXPECT_NEAR(scroll->get_velocity().y, 135.0f, 0.01f);
    // Distance travelled: the sum of the decaying steps.
    double expected = 0, v = 1000;
    for (int i = 0; i < 10; ++i) {
        v *= std::pow(0.135, 0.1);
        expected += v * 0.1;
    }
    EXPECT_NEAR(Y(), expected, 0.05);
    // Below one unit per second the movement stops.
    scroll->set_velocity(Vector2{0, 1.05f});
    Step(scroll, 0.1);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, DecelerationZeroStopsAtOnceAndNoInertiaDropsTheSpeed) {
    ScrollRect* scroll = MakeView(Vector2{200, 100000});
    scroll->set_decelerationRate(0);
    scroll->set_velocity(Vector2{0, 1000});
    Step(scroll, 0.05);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f);
    EXPECT_EQ(Y(), 0.0f);
    scroll->set_decelerationRate(0.135f);
    scroll->set_inertia(false);
    scroll->set_velocity(Vector2{0, 1000});
    Step(scroll, 0.05);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ThePausedGameStillScrolls) {
    ScrollRect* scroll = MakeView(Vector2{200, 100000});
    MorvaEngine::Time::set_timeScale(0);
    scroll->set_velocity(Vector2{0, 1000});
    Step(scroll, 0.1);
    const float moved = Y();
    MorvaEngine::Time::set_timeScale(1);
    EXPECT_GT(moved, 80.0f);
}

TEST_F(ScrollRectTest, ElasticOverScrollReturnsWithoutPassingTheEdge) {
    ScrollRect* scroll = MakeView(Vector2{200, 600});
    content_->set_anchoredPosition(Vector2{0, -50});  // the top edge 50 below the view's
    float previous = Y();
    for (int i = 0; i < 30; ++i) {
        Step(scroll, 0.02);
        EXPECT_LE(Y(), 0.0f) << i;
        EXPECT_GE(Y(), previous) << i;
        previous = Y();
    }
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_GT(Y(), -50.0f);
}

TEST_F(ScrollRectTest, DraggingBeyondTheEdgeMeetsResistanceOrStops) {
    EXPECT_NEAR(ScrollRect::RubberDelta(100, 200), 200.0f * (1 - 1 / 1.275f), 1e-4f);
    EXPECT_NEAR(ScrollRect::RubberDelta(-100, 200), -200.0f * (1 - 1 / 1.275f), 1e-4f);
    EXPECT_EQ(ScrollRect::RubberDelta(0, 200), 0.0f);

    ScrollRect* scroll = MakeView(Vector2{200, 600});
    auto* drag = managed::New<PointerEventData>(static_cast<MorvaEngine::EventSystems::EventSystem*>(nullptr));
    drag->position = Vector2{0, 0};
    scroll->OnBeginDrag(drag);
    drag->position = Vector2{0, 30};  // inside the content: follows the finger
    scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(Y(), 30.0f);
    drag->position = Vector2{0, -100};  // 100 beyond the top edge
    scroll->OnDrag(drag);
    // Brought back to the edge, then pulled past it by the rubber band's share of the over-stretch.
    EXPECT_NEAR(Y(), -ScrollRect::RubberDelta(100, 200), 1e-3f);
    scroll->set_movementType(ScrollRectMovementType::Clamped);
    scroll->OnDrag(drag);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    scroll->OnEndDrag(drag);
    EXPECT_FALSE(scroll->m_Dragging);
}

TEST_F(ScrollRectTest, ADominantHorizontalWheelScrollsAVerticalView) {
    ScrollRect* scroll = MakeView(Vector2{200, 600});
    scroll->set_horizontal(false);
    scroll->set_scrollSensitivity(2);
    auto* wheel = managed::New<PointerEventData>(static_cast<MorvaEngine::EventSystems::EventSystem*>(nullptr));
    wheel->scrollDelta = Vector2{5, 1};
    scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(Y(), 10.0f);
    EXPECT_EQ(content_->get_anchoredPosition().x, 0.0f);
    wheel->scrollDelta = Vector2{0, 3};  // wheel down: the content moves down
    scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(Y(), 4.0f);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ScrollBarsFollowTheContentAndMoveIt) {
    ScrollRect* scroll = MakeView(Vector2{200, 600});
    MGameObject* barGo = UiGo("bar");
    static_cast<RectTransform*>(barGo->get_transform())->set_sizeDelta(Vector2{20, 200});
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->set_direction(ScrollbarDirection::BottomToTop);
    scroll->set_verticalScrollbar(bar);
    std::vector<Vector2> reported;
    scroll->get_onValueChanged()->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<Vector2>>(
        [&reported](Vector2 v) { reported.push_back(v); }));
    scroll->Rebuild(CanvasUpdate::PostLayout);
    EXPECT_NEAR(bar->get_size(), 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bar->get_value(), 1.0f);
    bar->set_value(0);
    EXPECT_FLOAT_EQ(Y(), 400.0f);
    Step(scroll, 0.05);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].y, 0.0f);
    Step(scroll, 0.05);
    EXPECT_EQ(reported.size(), 1u);  // nothing changed: no event
    // A disabled scroll view lets go of its bar.
    scroll->set_enabled(false);
    bar->set_value(1);
    EXPECT_FLOAT_EQ(Y(), 400.0f);
}

}  // namespace UiScrollRectTests
