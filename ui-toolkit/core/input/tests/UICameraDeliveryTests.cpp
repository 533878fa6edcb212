// Touches, the mouse, keys and the controller fed through the event handler's frame update into the
// pointer state machine, heard by receivers that log each event in delivery order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting-api/object/GameObject.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/object/Transform.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/util/BetterList.h"
#include <cstdio>
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"

namespace uicameradeliverytest {

using liroTest::TakeEvents;
using Events = std::vector<std::string>;
constexpr int32_t kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3;

class UICameraDeliveryTest : public liroTest::UICameraTest {};

TEST_F(UICameraDeliveryTest, ATapPressesSelectsAtTheEndOfTheFrameAndClicksOnRelease) {
    MakeCameraUI();
    AddButton(ui.root, "B", 0, 0, 100, 40, 1);
    frames.Frame();
    {
        auto ray = ui.camera->ScreenPointToRay(MorvaEngine::Vector3{640, 360, 0});
        fprintf(stderr, "ray %g %g %g dir %g %g %g\n", ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z, ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z);
        auto* all = MorvaEngine::Physics::RaycastAll(ray, 20.0f, -1);
        fprintf(stderr, "hits %d\n", all->Length());
        auto pr = ui.camera->get_pixelRect();
        fprintf(stderr, "pixelRect %g %g %g %g screen %d %d ortho %d size %g\n", pr.m_XMin, pr.m_YMin, pr.m_Width, pr.m_Height, MorvaEngine::Screen::get_width(), MorvaEngine::Screen::get_height(), (int)ui.camera->get_orthographic(), ui.camera->get_orthographicSize());
        auto* box = ui.root->get_transform()->Find(System::String::New("B"))->GetComponent<MorvaEngine::BoxCollider>();
        fprintf(stderr, "box %p size %g %g %g\n", (void*)box, box->get_size().x, box->get_size().y, box->get_size().z);
        box->set_size(MorvaEngine::Vector3{100, 40, 1});
        all = MorvaEngine::Physics::RaycastAll(ray, 20.0f, -1);
        fprintf(stderr, "hits after z 1: %d\n", all->Length());
    }
    TouchFrame({{0, kBegan, Px(0), Py(0)}});
    fprintf(stderr, "handler %p cam %p last %g %g hovered %s list %d\n", (void*)UICamera::get_eventHandler(), (void*)camera,
            UICamera::lastTouchPosition.x, UICamera::lastTouchPosition.y,
            UICamera::hoveredObject.Get() ? UICamera::hoveredObject->get_name()->ToUTF8().c_str() : "null",
            UICamera::list->size);
    EXPECT_EQ(TakeEvents(), (Events{"B:OnPress(true)", "B:OnSelect(true)"}));
    TouchFrame({{0, kEnded, Px(0), Py(0)}});
    EXPECT_EQ(TakeEvents(), (Events{"B:OnPress(false)", "B:OnClick"}));
}

}  // namespace uicameradeliverytest
