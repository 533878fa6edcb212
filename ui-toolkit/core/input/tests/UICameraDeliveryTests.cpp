// Touches, the mouse, keys and the controller fed through the event handler's frame update into the
// pointer state machine, heard by receivers that log each event in delivery order.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"

namespace uicameradeliverytest {

// Sends "OnClick" to its target while its own "OnClick" is being delivered.
class LiroRenotifier : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("LiroTests", LiroRenotifier, MorvaEngine::MonoBehaviour)
  public:
    void OnClick() { UICamera::Notify(target.Get(), MORVA_LITERAL("OnClick"), nullptr); }
    managed::Ref<MorvaEngine::GameObject> target;
};
MORVA_BIND(LiroRenotifier) { MORVA_METHOD(OnClick); }

using liroTest::TakeEvents;
using Events = std::vector<std::string>;
using MorvaEngine::KeyCode;
constexpr int32_t kBegan = 0, kMoved = 1, kEnded = 3;

class UICameraDeliveryTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        static std::once_flag once;
        std::call_once(once, [] { managed::ClassList<LiroRenotifier>::Register(managed::GetGameImage()); });
    }
    // X spans -100..100 and Y 100..300 across, both -50..50 up (root units).
    void MakeNeighbours(int32_t eventType = 1) {
        Restart(eventType);
        x = AddButton(ui.root, "X", 0, 0, 200, 100, 1);
        y = AddButton(ui.root, "Y", 200, 0, 200, 100, 1);
        frames.Frame();
        TakeEvents();
    }
    // The mouse alone: touches off, as on a device with a mouse.
    void UseMouse() {
        camera->useTouch = false;
        camera->useMouse = true;
    }
    // Keys and controller over a selected X.
    void SelectXWithTestKeys() {
        camera->useKeyboard = true;
        camera->useController = true;
        camera->useMouse = false;
        UseTestKeys();
        UICamera::set_selectedObject(x);
        frames.Frame();
        ASSERT_EQ(TakeEvents(), (Events{"X:OnSelect(true)"}));
    }
    MorvaEngine::GameObject* x = nullptr;
    MorvaEngine::GameObject* y = nullptr;
};

struct TouchStep {
    liroTest::TestTouch touch;
    Events heard;
};
struct TouchCase {
    const char* name;
    std::vector<TouchStep> steps;
};

TEST_F(UICameraDeliveryTest, TouchSequencesGiveTheStateMachinesEventsInOrder) {
    const TouchCase cases[] = {
        {"tap on an unselected button",
         {{{0, kBegan, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kEnded, Px(0), Py(0)}, {"X:OnPress(false)", "X:OnClick"}}}},
        {"39 pixels still click",
         {{{0, kBegan, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kMoved, Px(39), Py(0)}, {}},
          {{0, kEnded, Px(39), Py(0)}, {"X:OnPress(false)", "X:OnClick"}}}},
        {"41 pixels drag and cancel the click",
         {{{0, kBegan, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kMoved, Px(41), Py(0)}, {"X:OnDragStart", "X:OnDragOver(X)", "X:OnDrag(41,0)"}},
          {{0, kEnded, Px(41), Py(0)}, {"X:OnDragOut(X)", "X:OnDragEnd", "X:OnPress(false)"}}}},
        {"drag from X over Y and drop",
         {{{0, kBegan, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kMoved, Px(50), Py(0)}, {"X:OnDragStart", "X:OnDragOver(X)", "X:OnDrag(50,0)"}},
          {{0, kMoved, Px(150), Py(0)}, {"X:OnDragOut(X)", "Y:OnDragOver(X)", "X:OnDrag(100,0)"}},
          {{0, kEnded, Px(150), Py(0)}, {"Y:OnDragOut(X)", "X:OnDragEnd", "X:OnPress(false)", "Y:OnDrop(X)"}}}},
        {"a 10-pixel slide onto the neighbour starts a drag but neither drops nor clicks",
         {{{0, kBegan, Px(95), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kMoved, Px(105), Py(0)},
           {"X:OnDragStart", "X:OnDragOver(X)", "X:OnDragOut(X)", "Y:OnDragOver(X)", "X:OnDrag(10,0)"}},
          {{0, kEnded, Px(105), Py(0)}, {"Y:OnDragOut(X)", "X:OnDragEnd", "X:OnPress(false)"}}}},
        {"a finger first seen ending presses and releases in one call, then loses the selection",
         {{{0, kEnded, Px(0), Py(0)},
           {"X:OnPress(true)", "X:OnPress(false)", "X:OnSelect(true)", "X:OnClick", "X:OnSelect(false)"}}}},
        {"a finger first seen moving still presses",
         {{{0, kMoved, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}}}},
        {"a platform tap count of 2 double-clicks",
         {{{0, kBegan, Px(0), Py(0)}, {"X:OnPress(true)", "X:OnSelect(true)"}},
          {{0, kEnded, Px(0), Py(0), 2}, {"X:OnPress(false)", "X:OnClick", "X:OnDoubleClick"}}}},
    };
    for (const TouchCase& c : cases) {
        MakeNeighbours();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            TouchFrame({c.steps[i].touch});
            EXPECT_EQ(TakeEvents(), c.steps[i].heard) << c.name << ", frame " << i;
        }
    }
    // The press-and-release case left nothing selected at the end of its frame.
    MakeNeighbours();
    TouchFrame({{0, kEnded, Px(0), Py(0)}});
    EXPECT_EQ(UICamera::get_selectedObject(), nullptr);
}

TEST_F(UICameraDeliveryTest, NotifyReachesTheTargetAndTheGenericHandlerOnceAndDropsReentrantAndInactiveTargets) {
    MakeNeighbours();
    MorvaEngine::GameObject* generic = scene.Make("G");
    generic->AddComponent<liroTest::LiroEventRecorder>();
    UICamera::set_genericEventHandler(generic);

    UICamera::Notify(x, MORVA_LITERAL("OnClick"), nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"X:OnClick", "G:OnClick"}));
    UICamera::Notify(generic, MORVA_LITERAL("OnClick"), nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"G:OnClick"}));

    // A receiver's own send during delivery is lost; the next one outside delivery arrives.
    x->AddComponent<LiroRenotifier>()->target = y;
    UICamera::Notify(x, MORVA_LITERAL("OnClick"), nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"X:OnClick", "G:OnClick"}));
    UICamera::Notify(y, MORVA_LITERAL("OnClick"), nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnClick", "G:OnClick"}));

    y->SetActive(false);
    UICamera::Notify(y, MORVA_LITERAL("OnClick"), nullptr);
    UICamera::Notify(nullptr, MORVA_LITERAL("OnClick"), nullptr);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(UICameraDeliveryTest, WithoutMultiTouchOnlyTheFirstFingerOfAFrameCountsAndAlwaysAsId1) {
    std::vector<int32_t> ids;
    for (bool multi : {false, true}) {
        MakeNeighbours();
        camera->allowMultiTouch = multi;
        static std::vector<int32_t>* s_ids = nullptr;
        s_ids = &ids;
        ids.clear();
        UICamera::onPress = managed::NewDelegate<UICamera::BoolDelegate>([](MorvaEngine::GameObject*, bool state) {
            if (state) s_ids->push_back(UICamera::currentTouchID);
        });
        TouchFrame({{5, kBegan, Px(0), Py(0)}, {6, kBegan, Px(200), Py(0)}});
        if (multi) {
            EXPECT_EQ(ids, (std::vector<int32_t>{5, 6}));
            EXPECT_EQ(UICamera::get_touchCount(), 2);
        } else {
            EXPECT_EQ(ids, (std::vector<int32_t>{1}));
            EXPECT_EQ(UICamera::get_touchCount(), 1);
            EXPECT_EQ(UICamera::GetTouch(1)->pressed.Get(), x);
        }
        s_ids = nullptr;
    }
}

TEST_F(UICameraDeliveryTest, TheMouseComesBackOnTheSecondFrameWithoutTouches) {
    MakeNeighbours();
    camera->useMouse = true;
    input->SetMousePosition(Px(200), Py(0));
    TouchFrame({{0, kBegan, Px(0), Py(300)}});
    TouchFrame({{0, kEnded, Px(0), Py(300)}});
    TakeEvents();
    TouchFrame({});
    EXPECT_EQ(TakeEvents(), Events{}) << "the frame the finger lifted is still a touch frame";
    TouchFrame({});
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnHover(true)"}));
}

TEST_F(UICameraDeliveryTest, AMouseClickHoversPressesSelectsAndClicksAndTwoWithinTheWindowDoubleClick) {
    MakeNeighbours();
    UseMouse();
    MouseFrame(Px(0), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"X:OnHover(true)"}));
    MouseFrame(Px(0), Py(0), {0});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(true)", "X:OnSelect(true)"}));
    MouseFrame(Px(0), Py(0), {}, {0});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(false)", "X:OnHover(true)", "X:OnClick"}));

    struct Gap {
        double seconds;
        bool doubleClick;
    };
    for (Gap gap : {Gap{0.2, true}, Gap{0.35, false}, Gap{0.5, false}}) {
        MakeNeighbours();
        UseMouse();
        MouseFrame(Px(0), Py(0), {0}, {0});  // down and up in one frame: a click at once
        TakeEvents();
        // The second click's release comes gap seconds after the first.
        MouseFrame(Px(0), Py(0), {0}, {}, gap.seconds / 2);
        MouseFrame(Px(0), Py(0), {}, {0}, gap.seconds / 2);
        Events heard = TakeEvents();
        bool doubled = std::find(heard.begin(), heard.end(), "X:OnDoubleClick") != heard.end();
        EXPECT_EQ(doubled, gap.doubleClick) << gap.seconds << " s";
    }
}

TEST_F(UICameraDeliveryTest, TheMouseHoversOutAndInWithinAFrameAndAStillMouseIsRaycastAgainAfterTwentyMilliseconds) {
    MakeNeighbours();
    UseMouse();
    MouseFrame(Px(0), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"X:OnHover(true)"}));
    MouseFrame(Px(200), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"X:OnHover(false)", "Y:OnHover(true)"}));

    // Y moves away under the still mouse.
    y->get_transform()->set_localPosition(MorvaEngine::Vector3{200, 300, 0});
    MouseFrame(Px(200), Py(0), {}, {}, 0.01);
    EXPECT_EQ(TakeEvents(), Events{}) << "10 ms after the last raycast";
    MouseFrame(Px(200), Py(0), {}, {}, 0.015);
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnHover(false)"}));
}

TEST_F(UICameraDeliveryTest, ATooltipShowsAfterTheDelayOrAtOnceWithShiftAndAPressHidesIt) {
    MakeNeighbours();
    UseMouse();
    UseTestKeys();
    MouseFrame(Px(0), Py(0));
    MouseFrame(Px(0), Py(0), {}, {}, 0.5);
    EXPECT_EQ(TakeEvents(), (Events{"X:OnHover(true)"}));
    MouseFrame(Px(0), Py(0), {}, {}, 0.6);
    EXPECT_EQ(TakeEvents(), (Events{"X:OnTooltip(true)"}));
    MouseFrame(Px(0), Py(0), {0});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnTooltip(false)", "X:OnPress(true)", "X:OnSelect(true)"}));

    // Onto Y with a Shift key held: shown in the frame after the hover.
    MouseFrame(Px(0), Py(0), {}, {0});
    MouseFrame(Px(200), Py(0));
    TakeEvents();
    keysHeld = {static_cast<int32_t>(KeyCode::LeftShift)};
    MouseFrame(Px(200), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnTooltip(true)"}));
    UICamera::showTooltips = false;
    MouseFrame(Px(0), Py(0));
    MouseFrame(Px(0), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnTooltip(false)", "Y:OnHover(false)", "X:OnHover(true)"}));
}

TEST_F(UICameraDeliveryTest, TheScrollAxisScrollsTheHoveredObject) {
    MakeNeighbours();
    UseMouse();
    UseTestKeys();
    MouseFrame(Px(200), Py(0));
    TakeEvents();
    axes["Mouse ScrollWheel"] = 0.5f;
    MouseFrame(Px(200), Py(0));
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnScroll(0.5)"}));
}

TEST_F(UICameraDeliveryTest, ASubmitKeyPressesAndClicksTheSelectionLikeATap) {
    MakeNeighbours();
    SelectXWithTestKeys();
    KeyFrame({KeyCode::Return});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(true)"}));
    KeyFrame({}, {KeyCode::Return});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(false)", "X:OnClick"}));
    frames.Frame(1.0);
    KeyFrame({KeyCode::JoystickButton0}, {KeyCode::JoystickButton0});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(true)", "X:OnPress(false)", "X:OnClick"}));
}

TEST_F(UICameraDeliveryTest, NavigationKeysReachTheSelectionUnlessTheLettersWouldTypeIntoAField) {
    struct Case {
        bool inputFocus;
        KeyCode key;
        Events heard;
    };
    const Case cases[] = {
        {false, KeyCode::W, {"X:OnKey(Up)"}},
        {false, KeyCode::S, {"X:OnKey(Down)"}},
        {false, KeyCode::A, {"X:OnKey(Left)"}},
        {false, KeyCode::D, {"X:OnKey(Right)"}},
        {true, KeyCode::W, {}},
        {true, KeyCode::A, {}},
        {true, KeyCode::S, {}},
        {true, KeyCode::D, {}},
        {true, KeyCode::UpArrow, {"X:OnKey(Up)"}},
        {true, KeyCode::LeftArrow, {"X:OnKey(Left)"}},
        {false, KeyCode::DownArrow, {"X:OnKey(Down)"}},
    };
    MakeNeighbours();
    SelectXWithTestKeys();
    for (const Case& c : cases) {
        UICamera::inputHasFocus = c.inputFocus;
        KeyFrame({c.key});
        EXPECT_EQ(TakeEvents(), c.heard) << "key " << static_cast<int32_t>(c.key) << " focus " << c.inputFocus;
    }
}

TEST_F(UICameraDeliveryTest, TabAndBothCancelKeysSendTheirKeys) {
    MakeNeighbours();
    SelectXWithTestKeys();
    KeyFrame({KeyCode::Escape, KeyCode::JoystickButton1});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnKey(Escape)", "X:OnKey(Escape)"}));
    KeyFrame({KeyCode::Tab});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnKey(Tab)"}));
    camera->useKeyboard = false;
    KeyFrame({KeyCode::Tab});
    EXPECT_EQ(TakeEvents(), Events{});

    // With the mouse in use a cancel key also clears the selection, at the end of the frame.
    camera->useMouse = true;
    KeyFrame({KeyCode::Escape});
    EXPECT_EQ(TakeEvents(), (Events{"X:OnKey(Escape)", "X:OnSelect(false)"}));
    EXPECT_EQ(UICamera::get_selectedObject(), nullptr);
}

TEST_F(UICameraDeliveryTest, AHeldStickRepeatsEveryQuarterSecondPastThreeQuarters) {
    struct Case {
        float value;
        int32_t keys;
        const char* key;
    };
    for (Case c : {Case{0.8f, 3, "X:OnKey(Up)"}, Case{-0.9f, 3, "X:OnKey(Down)"}, Case{0.75f, 0, ""}}) {
        MakeNeighbours();
        SelectXWithTestKeys();
        axes["Vertical"] = c.value;
        // Seven frames 0.1 s apart: steps at 0, 0.3 and 0.6 s.
        Events heard;
        for (int32_t i = 0; i < 7; ++i) {
            frames.Frame(0.1);
            for (const std::string& e : TakeEvents()) heard.push_back(e);
        }
        EXPECT_EQ(static_cast<int32_t>(heard.size()), c.keys) << c.value;
        for (const std::string& e : heard) EXPECT_EQ(e, c.key) << c.value;
    }
}

TEST_F(UICameraDeliveryTest, APauseReleasesEveryPointerWithoutClicking) {
    MakeNeighbours();
    TouchFrame({{0, kBegan, Px(0), Py(0)}});
    TakeEvents();
    camera->OnApplicationPause();
    // Released where it rests: no drag starts on the way.
    EXPECT_EQ(TakeEvents(), (Events{"X:OnPress(false)"}));
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    // Another camera's pause handling finds nothing pressed.
    camera->OnApplicationPause();
    EXPECT_EQ(TakeEvents(), Events{});

    MakeNeighbours();
    UseMouse();
    MouseFrame(Px(200), Py(0), {0});
    TakeEvents();
    camera->OnApplicationPause();
    EXPECT_EQ(TakeEvents(), (Events{"Y:OnPress(false)", "Y:OnHover(true)"}));
    EXPECT_FALSE(UICamera::IsPressed(y));
}

TEST_F(UICameraDeliveryTest, PointerRecordsAndCountsCoverTouchesMouseButtonsAndTheController) {
    MakeNeighbours();
    // The player runs as an iPhone-class device: touches only after Awake.
    EXPECT_TRUE(camera->useTouch);
    EXPECT_FALSE(camera->useMouse);
    EXPECT_FALSE(camera->useKeyboard);
    EXPECT_FALSE(camera->useController);

    EXPECT_EQ(UICamera::GetTouch(-1), UICamera::GetMouse(0));
    EXPECT_EQ(UICamera::GetTouch(-3), UICamera::GetMouse(2));
    EXPECT_THROW(UICamera::GetTouch(-4), managed::ManagedException);
    EXPECT_THROW(UICamera::GetMouse(3), managed::ManagedException);
    UICamera::MouseOrTouch* fresh = UICamera::GetTouch(42);
    EXPECT_TRUE(fresh->touchBegan);
    EXPECT_EQ(UICamera::GetTouch(42), fresh);
    UICamera::RemoveTouch(42);

    // A finger on X, the left button on Y and a submit key held on the selection (Y, pressed last).
    TouchFrame({{3, kBegan, Px(0), Py(0)}});
    UseMouse();
    MouseFrame(Px(200), Py(0), {0});
    camera->useKeyboard = true;
    UseTestKeys();
    KeyFrame({KeyCode::Return});
    EXPECT_EQ(UICamera::get_touchCount(), 3);
    EXPECT_TRUE(UICamera::IsPressed(x));
    EXPECT_TRUE(UICamera::IsPressed(y));
    EXPECT_EQ(UICamera::GetTouch(3)->pressed.Get(), x);
    EXPECT_EQ(UICamera::controller->pressed.Get(), y);
}

}  // namespace uicameradeliverytest
