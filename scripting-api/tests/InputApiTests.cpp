/*
 * Exercises the script-facing Input queries against a real InputManager. Each test writes state on
 * the native side (keys, axes, mouse, text or touches), then reads it back through Input and
 * expects either a value or a managed exception caught by CatchManaged. The manager is reached
 * through a global slot that the fixture fills and empties, so a test may also clear the slot to
 * see what Input answers alone. Down and up edges and typed text last until ClearFrameInput, which
 * makes the order of writes, clears and reads matter. Touches live in a separate iOS frame store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace InputApiSuite {
using namespace MorvaEngine;

using managedtest::S;

// ASSERT_NE returns only from this helper, so it guards the dereferences below while the calling
// test carries on with its next check.
void ExpectMorvaException(System::Exception* ex, const std::string& message) {
    ASSERT_NE(ex, nullptr) << "expected: " << message;
    EXPECT_EQ(ex->GetClass()->GetName(), "MorvaException");
    EXPECT_EQ(ex->get_Message()->ToUTF8(), message);
}

// Gives each test its own InputManager, installed in the global slot. The touch store is not part
// of the manager, so it is cleared separately at both ends.
class InputApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        // The scoped factory for InputManager is in place before the object is created and is
        // released only after it has been destroyed.
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
        ios::ClearFrameTouches();
    }
    void TearDown() override {
        ios::ClearFrameTouches();
        // The slot is emptied before the object dies, so it never holds a dangling pointer.
        SetGlobalManagerAt(kInputManager, nullptr);
        DestroySingleObject(input_);
        factory_.reset();
    }
    // Replaces the axes with ones of the given name and values.
    void SetAxes(std::initializer_list<std::pair<const char*, float>> axes) {
        input_->GetAxes().clear();
        for (const auto& [name, value] : axes) {
            InputAxis axis(name);
            axis.MakeKeyAxis(0, 0, 0, 0);
            axis.value = value;
            // The raw value has the same magnitude but the opposite sign, so a query that reads
            // the wrong field gives a visibly wrong answer while the same axis still wins.
            axis.rawValue = -value;
            input_->GetAxes().push_back(axis);
        }
    }
    std::unique_ptr<ScopedClassFactory> factory_;
    // Owned by the fixture and destroyed in TearDown. The global slot only borrows it.
    InputManager* input_ = nullptr;
};

// Valid codes run from 0 to 569. The table probes both sides of each end: 569 answers false, 570
// raises, 0 answers false and -1 raises.
TEST_F(InputApiTest, KeyCodesOutsideTheKeyStateRaiseAndZeroIsQuietlyFalse) {
    input_->SetKeyState(500, true);  // a code without a name is still a key
    struct Case {
        int32_t code;
        bool raises;
        bool held;
    } cases[] = {
        {0, false, false},  {1, false, false}, {500, false, true},       {569, false, false},
        {570, true, false}, {-1, true, false}, {INT32_MIN, true, false}, {INT32_MAX, true, false},
    };
    for (const Case& c : cases) {
        for (auto query : {&Input::GetKeyInt, &Input::GetKeyDownInt, &Input::GetKeyUpInt}) {
            // Starts as true so that the false expectations prove the query really returned false.
            // For codes that raise, the value is not looked at.
            bool answer = true;
            System::Exception* ex = managed::CatchManaged([&] { answer = query(c.code); });
            if (c.raises) {
                ExpectMorvaException(ex, "Invalid KeyCode enum.");
            } else {
                EXPECT_EQ(ex, nullptr) << c.code;
                // Code 500 was pressed and not released, so it is held and down but not up.
                if (query == &Input::GetKeyUpInt) {
                    EXPECT_FALSE(answer) << c.code;
                } else {
                    EXPECT_EQ(answer, c.held) << c.code;
                }
            }
        }
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

// Walks one key through press, next frame and release. Pressing sets held and down, the frame step
// drops down but keeps held, and releasing sets up.
TEST_F(InputApiTest, KeyEdgesFollowTheFrameAndMouseButtonsShareTheKeyState) {
    input_->SetKeyState(int(KeyCode::Space), true);
    input_->SetKeyState(int(KeyCode::Mouse0), true);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetMouseButton(0), Input::GetKey(KeyCode::Mouse0));

    // Ends the frame: the press edge goes, the held state stays.
    input_->ClearFrameInput();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));

    // No frame step follows the release, so the up edge is still visible to the checks below.
    input_->SetKeyState(int(KeyCode::Space), false);
    input_->SetKeyState(int(KeyCode::Mouse0), false);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetMouseButtonUp(0), Input::GetKeyUp(KeyCode::Mouse0));
}

// A mouse button is looked up as key code 323 + button. Button 246 gives 569, the last valid code,
// and 247 gives 570, which is outside. Unlike the key queries, a code outside the range answers
// false here.
TEST_F(InputApiTest, MouseButtonsWhoseCodeLeavesTheKeyStateAreFalseWithoutRaising) {
    // 569 - 323 is the last button inside the key state.
    input_->SetKeyState(569, true);
    input_->SetKeyState(0, true);
    EXPECT_TRUE(Input::GetMouseButton(246));
    EXPECT_TRUE(Input::GetMouseButton(-323));  // code 0 is inside the key state
    // -324 gives code -1, just below the range. INT32_MAX + 323 does not fit in an int32_t, and
    // the answer must still be false.
    for (int32_t button : {247, -324, INT32_MAX, INT32_MIN}) {
        // A raise would leave the lambda early and skip the remaining checks in it, so the null
        // check on ex afterwards is what reports it.
        System::Exception* ex = managed::CatchManaged([&] {
            EXPECT_FALSE(Input::GetMouseButton(button)) << button;
            EXPECT_FALSE(Input::GetMouseButtonDown(button)) << button;
            EXPECT_FALSE(Input::GetMouseButtonUp(button)) << button;
        });
        EXPECT_EQ(ex, nullptr) << button;
    }
}

// When several axes share a name, the value furthest from zero wins with its sign kept: 0.2 and
// -0.7 give -0.7. On a tie the earlier axis wins, so -0.5 then 0.5 gives -0.5.
TEST_F(InputApiTest, AxesOfOneNameAnswerTheLargestMagnitudeTheFirstOfEqualOnesAndCaseMatters) {
    struct Case {
        float first, second, expected;
    } cases[] = {
        {-0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {0.2f, -0.7f, -0.7f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 1.0f}};
    for (const Case& c : cases) {
        // Vertical sits between the two matches with 0.9, which would win most of the cases if
        // names were ignored.
        SetAxes({{"Horizontal", c.first}, {"Vertical", 0.9f}, {"Horizontal", c.second}});
        EXPECT_EQ(Input::GetAxis(S("Horizontal")), c.expected) << c.first << " " << c.second;
        // The raw values are the negated values in this fixture; the same rule applies.
        EXPECT_EQ(Input::GetAxisRaw(S("Horizontal")), -c.expected) << c.first << " " << c.second;
    }
    // The axes of the last case are still set, with Horizontal at 1.0, so a zero here shows that
    // the name is compared with its case.
    EXPECT_EQ(Input::GetAxis(S("horizontal")), 0.0f);
    EXPECT_EQ(Input::GetAxis(S("Missing")), 0.0f);
    // A null name counts as no match and does not raise.
    EXPECT_EQ(Input::GetAxisRaw(nullptr), 0.0f);
}

// A name may cover several axes. Every key axis among them is asked for its four keys, and one key
// going down this frame is enough.
TEST_F(InputApiTest, ButtonDownLooksAtEveryButtonKeyOfEveryKeyAxisOfTheName) {
    input_->GetAxes().clear();
    InputAxis mouseAxis("Fire");
    mouseAxis.MakeMouseAxis(0);
    mouseAxis.positiveButton = int(KeyCode::B);  // not a key axis: its buttons are not read
    input_->GetAxes().push_back(mouseAxis);
    InputAxis keys("Fire");
    keys.MakeKeyAxis(int(KeyCode::A), int(KeyCode::S), int(KeyCode::D), int(KeyCode::F));
    input_->GetAxes().push_back(keys);

    // B went down this frame, so the answer would be true if the mouse axis's positiveButton were
    // read.
    input_->SetKeyState(int(KeyCode::B), true);
    EXPECT_FALSE(Input::GetButtonDown(S("Fire")));
    for (KeyCode key : {KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::F}) {
        // Drops edges left from earlier steps, B's included, so the key pressed next is the only
        // one that went down.
        input_->ClearFrameInput();
        input_->SetKeyState(int(key), true);
        EXPECT_TRUE(Input::GetButtonDown(S("Fire"))) << int(key);
        EXPECT_FALSE(Input::GetButtonDown(S("fire")));
        input_->ClearFrameInput();
        EXPECT_FALSE(Input::GetButtonDown(S("Fire"))) << "held, not down this frame";
        // Released so that the next round does not start with this key held.
        input_->SetKeyState(int(key), false);
    }
}

TEST_F(InputApiTest, MouseTextAndCompositionReadAndWriteTheManager) {
    input_->SetMousePosition(12.5f, 40.0f);
    input_->SetMouseScrollDelta(0.0f, -3.0f);
    // Non-ASCII text shows that the UTF-8 bytes survive the trip into a managed string and back.
    input_->AppendInputString("hé");
    input_->SetCompositionString("かな");
    Vector3 position = Input::get_mousePosition();
    EXPECT_EQ(position.x, 12.5f);
    EXPECT_EQ(position.y, 40.0f);
    EXPECT_EQ(position.z, 0.0f);
    Vector3 scroll = Input::get_mouseScrollDelta();
    EXPECT_EQ(scroll.y, -3.0f);
    EXPECT_EQ(scroll.z, 0.0f);
    EXPECT_EQ(Input::get_inputString()->ToUTF8(), "hé");
    EXPECT_EQ(Input::get_compositionString()->ToUTF8(), "かな");
    // Setting a mouse position on the manager does not make a mouse count as present.
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchSupported());

    Input::set_imeCompositionMode(IMECompositionMode::Off);
    EXPECT_EQ(input_->GetIMECompositionMode(), int(IMECompositionMode::Off));
    Input::set_compositionCursorPos(Vector2{3.0f, 4.0f});
    EXPECT_EQ(input_->GetCompositionCursorPos()[0], 3.0f);
    EXPECT_EQ(input_->GetCompositionCursorPos()[1], 4.0f);

    // Typed text belongs to one frame, so the frame step empties it.
    input_->ClearFrameInput();
    EXPECT_EQ(Input::get_inputString()->ToUTF8(), "");
}

// With no touches the array is empty rather than null, and GetTouch raises even for index 0.
TEST_F(InputApiTest, TouchesAreThisFramesSnapshotAndBadIndicesRaise) {
    EXPECT_EQ(Input::get_touchCount(), 0);
    EXPECT_EQ(Input::get_touches()->Length(), 0);
    ExpectMorvaException(managed::CatchManaged([] { Input::GetTouch(0); }), "Index out of bounds.");

    ios::TouchRecord records[2];
    records[0].fingerId = 4;
    records[0].position[0] = 10;
    records[0].position[1] = 20;
    records[0].rawPosition[0] = 5;
    records[0].positionDelta[1] = -2;
    records[0].timeDelta = 0.016f;
    records[0].tapCount = 2;
    records[0].phase = int32_t(TouchPhase::Moved);
    records[1].fingerId = 7;
    records[1].phase = int32_t(TouchPhase::Ended);
    // Publishes both records as the current frame's touches. The fields carry different numbers so
    // that mixed-up members would show.
    ios::SetFrameTouches(records, 2);

    auto* touches = Input::get_touches();
    ASSERT_EQ(touches->Length(), 2);
    Touch first = touches->Get()[0];
    EXPECT_EQ(first.get_fingerId(), 4);
    EXPECT_EQ(first.get_position().x, 10.0f);
    EXPECT_EQ(first.get_position().y, 20.0f);
    EXPECT_EQ(first.m_RawPosition.x, 5.0f);
    EXPECT_EQ(first.get_deltaPosition().y, -2.0f);
    EXPECT_EQ(first.m_TimeDelta, 0.016f);
    EXPECT_EQ(first.get_tapCount(), 2);
    EXPECT_EQ(first.get_phase(), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).get_fingerId(), 7);
    EXPECT_EQ(Input::GetTouch(1).get_phase(), TouchPhase::Ended);
    // Index 2 equals the count and is the first one past the end.
    for (int32_t index : {-1, 2, INT32_MAX}) {
        ExpectMorvaException(managed::CatchManaged([&] { Input::GetTouch(index); }), "Index out of bounds.");
    }
}

TEST_F(InputApiTest, WithoutAnInputManagerQueriesAnswerNothingButBadCodesStillRaise) {
    // The manager itself stays alive in input_, only the slot is empty, so TearDown can still
    // destroy it.
    SetGlobalManagerAt(kInputManager, nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis(S("Horizontal")), 0.0f);
    EXPECT_EQ(Input::get_inputString()->ToUTF8(), "");
    // The code is range-checked even when there is no manager to ask, so the exception does not
    // depend on one being installed.
    ExpectMorvaException(managed::CatchManaged([] { Input::GetKeyDownInt(570); }), "Invalid KeyCode enum.");
    SetGlobalManagerAt(kInputManager, input_);
}

}  // namespace InputApiSuite
