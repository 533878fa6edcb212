// Dragging objects, resizing and dragging cameras: real touches through the UI camera moving a dragged
// object (the first drag event only records, a locked axis, whole-number rest after momentum, the wheel
// smoothed into momentum), the resize limits held from the handle, and the draggable camera's missing
// bounds root and wheel reversal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIDragObject.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"

namespace dragobjecttest {
using liroTest::TestTouch;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

int g_boundsErrors = 0;
int CountBoundsErrors(int, const char* format, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    if (std::string(line).find("needs the 'Root For Bounds' parameter to be set") != std::string::npos)
        ++g_boundsErrors;
    return 0;
}

class DragObjectTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    // A 100 x 100 draggable quad at the root's centre moving itself.
    UIDragObject* Draggable(Vector3 scale = {1.0f, 1.0f, 0.0f}) {
        GameObject* go = AddButton(ui.root, "drag", 0.0f, 0.0f, 100, 100, 1);
        auto* d = go->AddComponent<UIDragObject>();
        d->target = go->get_transform();
        d->set_dragMovement(scale);
        frames.Frame();
        return d;
    }
    void Touch(int32_t phase, float x, float y) { TouchFrame({TestTouch{0, phase, Px(x), Py(y)}}); }
    static bool Whole(float v) { return v == std::round(v); }
};

TEST_F(DragObjectTest, TheFirstDragEventOnlyRecordsTheStart) {
    UIDragObject* d = Draggable();
    auto* t = d->target.Get();
    Touch(0, 0, 0);
    Touch(1, 50, 0);  // past the drag threshold: the first drag event
    EXPECT_EQ(t->get_localPosition().x, 0.0f);
    Touch(1, 70, 0);
    EXPECT_NEAR(t->get_localPosition().x, 20.0f, 0.5f);
    Touch(3, 70, 0);
}

TEST_F(DragObjectTest, AZeroScaleLocksAnAxis) {
    UIDragObject* d = Draggable({1.0f, 0.0f, 0.0f});
    auto* t = d->target.Get();
    Touch(0, 0, 0);
    Touch(1, 50, 50);
    Touch(1, 80, 90);
    EXPECT_NEAR(t->get_localPosition().x, 30.0f, 0.5f);
    EXPECT_EQ(t->get_localPosition().y, 0.0f);
    Touch(3, 80, 90);
}

TEST_F(DragObjectTest, MomentumCoastsAfterReleaseAndRestsOnWholeNumbers) {
    UIDragObject* d = Draggable();
    auto* t = d->target.Get();
    Touch(0, 0, 0);
    Touch(1, 50, 0);
    Touch(1, 80, 0);
    Touch(1, 110, 0);
    const float released = t->get_localPosition().x;
    Touch(3, 110, 0);
    // Coasting from the release point: never back towards where the press began.
    EXPECT_GE(t->get_localPosition().x, released);
    for (int i = 0; i < 240; ++i) frames.Frame();
    Vector3 rest = t->get_localPosition();
    EXPECT_GT(rest.x, released);  // it coasted on
    EXPECT_TRUE(Whole(rest.x) && Whole(rest.y) && Whole(rest.z));
    EXPECT_EQ(liroTest::StoredField<Vector3>(d, "mMomentum"), (Vector3{0.0f, 0.0f, 0.0f}));

    // The wheel feeds the momentum through a smoothed amount that dies out; a wheel step up moves the
    // content against the scroll momentum.
    d->scrollMomentum = Vector3{0.0f, 0.01f, 0.0f};
    const float before = t->get_localPosition().y;
    d->OnScroll(1.0f);
    for (int i = 0; i < 240; ++i) frames.Frame();
    EXPECT_GT(t->get_localPosition().y, before);
    EXPECT_TRUE(Whole(t->get_localPosition().y));
    EXPECT_EQ(liroTest::StoredField<Vector3>(d, "mScroll").get_magnitude(), 0.0f);
}

TEST_F(DragObjectTest, TheOlderWheelFactorBecomesScrollMomentumOnce) {
    GameObject* go = AddButton(ui.root, "old", 0.0f, 0.0f, 10, 10, 1);
    go->SetActive(false);
    auto* d = go->AddComponent<UIDragObject>();
    d->set_dragMovement(Vector3{0.0f, 2.0f, 0.0f});
    liroTest::StoredField<float>(d, "scrollWheelFactor") = 3.0f;
    go->SetActive(true);
    EXPECT_EQ(d->scrollMomentum, (Vector3{0.0f, 6.0f, 0.0f}));
    EXPECT_EQ(liroTest::StoredField<float>(d, "scrollWheelFactor"), 0.0f);
}

TEST_F(DragObjectTest, ResizingKeepsWithinTheLimits) {
    GameObject* go = AddButton(ui.root, "box", 0.0f, 0.0f, 200, 200, 1);
    auto* w = go->GetComponent<UIWidget>();
    GameObject* handle = AddButton(go, "handle", 100.0f, -100.0f, 20, 20, 2);
    auto* r = handle->AddComponent<UIDragResize>();
    r->target = w;
    frames.Frame();
    struct Case {
        float dx, dy;
        int32_t width, height;
    };
    const Case cases[] = {
        {50.0f, -30.0f, 250, 230},    // grows right and down from the top-left corner
        {-400.0f, 400.0f, 100, 100},  // never below the minimum
        {-60.0f, 20.0f, 140, 180},
    };
    r->maxWidth = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Touch(0, 100, -100);
        Touch(1, 150, -100);  // the drag starts here
        Touch(1, 150 + c.dx, -100 + c.dy);
        EXPECT_EQ(w->get_width(), c.width);
        EXPECT_EQ(w->get_height(), c.height);
        Touch(3, 150 + c.dx, -100 + c.dy);
        w->set_width(200);
        w->set_height(200);
        w->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
        handle->get_transform()->set_localPosition(Vector3{100.0f, -100.0f, 0.0f});
        frames.Frame();
    }
}

TEST_F(DragObjectTest, ADraggableCameraWithoutBoundsRootComplainsOnceAndStaysOff) {
    g_boundsErrors = 0;
    SetConsoleFilterCallback(&CountBoundsErrors);
    GameObject* go = scene.Make("map camera");
    go->AddComponent<MorvaEngine::Camera>();
    auto* cam = go->AddComponent<UIDraggableCamera>();
    frames.Frame();
    frames.Frame();
    SetConsoleFilterCallback(nullptr);
    EXPECT_EQ(g_boundsErrors, 1);
    EXPECT_FALSE(cam->get_enabled());
    EXPECT_FALSE(cam->ConstrainToBounds(true));
}

TEST_F(DragObjectTest, ReversingTheWheelDropsThePendingScroll) {
    GameObject* go = scene.Make("map camera");
    go->AddComponent<MorvaEngine::Camera>();
    auto* cam = go->AddComponent<UIDraggableCamera>();
    cam->rootForBounds = ui.root->get_transform();
    cam->scrollWheelFactor = 2.0f;
    cam->Scroll(1.0f);
    cam->Scroll(1.0f);
    EXPECT_EQ(liroTest::StoredField<float>(cam, "mScroll"), 4.0f);
    cam->Scroll(-1.0f);
    EXPECT_EQ(liroTest::StoredField<float>(cam, "mScroll"), -2.0f);
    cam->Scroll(0.0f);  // zero counts as positive
    EXPECT_EQ(liroTest::StoredField<float>(cam, "mScroll"), 0.0f);
}

}  // namespace dragobjecttest
