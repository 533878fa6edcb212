/*
 * Exercises the key-name tables, the input manager and the input event queue through their public
 * calls. The manager tests share a fixture that builds the key names, registers the class and
 * creates one manager for each test. Most of them imitate frames: report key, mouse or joystick
 * state, update the axes, read the results, then clear the per-frame input. The expected axis
 * values rest on the manager's default axes, so changing those defaults changes the numbers here.
 * The queue tests need no fixture and work on a local queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {

// Gives each test a fresh manager. The key-name tables are global and are not freed between tests;
// later builds return at once.
class InputManagerTest : public ::testing::Test {
  protected:
    // The order matters: the name tables must exist before Press and Release look up codes, and
    // the factory is set up before an InputManager is created through it.
    void SetUp() override {
        EnsureObjectModelForTests();
        BuildKeyNameTables();
        m_Factory = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        m_Input = CreateObject<InputManager>();
    }
    // The manager goes first, while its class factory still exists.
    void TearDown() override {
        DestroySingleObject(m_Input);
        m_Factory.reset();
    }
    std::unique_ptr<ScopedClassFactory> m_Factory;
    // A misspelt name yields code 0 rather than an error, so a test using one would press no named
    // key.
    void Press(const char* key) { m_Input->SetKeyState(KeyCodeFromName(key), true); }
    void Release(const char* key) { m_Input->SetKeyState(KeyCodeFromName(key), false); }
    // One frame: axes with the given delta time, then the end-of-frame clear.
    float FrameAxis(const char* name, float dt = 0.1f) {
        // The value is read before the clear, so keys pressed and released since the last frame
        // still count.
        m_Input->UpdateAxes(dt);
        float value = m_Input->GetAxis(name);
        m_Input->ClearFrameInput();
        return value;
    }
    InputManager* m_Input = nullptr;
};

// Checks both ends of each code range, where an off-by-one in the table would show.
TEST_F(InputManagerTest, KeyNamesMapBothWays) {
    const struct {
        int code;
        const char* name;
    } names[] = {{306, "left ctrl"},
                 {350, "joystick 1 button 0"},
                 {330, "joystick button 0"},
                 {569, "joystick 11 button 19"},
                 {13, "return"},
                 {32, "space"},
                 {33, "!"},
                 {64, "@"},
                 {92, "\\"},
                 {96, "`"},
                 {97, "a"},
                 {122, "z"},
                 {127, "delete"},
                 {160, "world 0"},
                 {255, "world 95"},
                 {256, "[0]"},
                 {266, "[.]"},
                 {271, "enter"},
                 {272, "equals"},
                 {273, "up"},
                 {281, "page down"},
                 {282, "f1"},
                 {296, "f15"},
                 {300, "numlock"},
                 {322, "undo"},
                 {323, "mouse 0"},
                 {329, "mouse 6"}};
    for (const auto& n : names) {
        EXPECT_EQ(KeyNameFromCode(n.code), n.name) << n.code;
        EXPECT_EQ(KeyCodeFromName(n.name), n.code) << n.name;
    }
    // These codes sit in the gaps: below backspace, the skipped percent sign, the capital letters,
    // either side of the named ranges, and just outside the code space.
    for (int code : {0, 7, 37, 65, 90, 126, 159, 297, 299, 570, -1}) EXPECT_EQ(KeyNameFromCode(code), "") << code;
    // Matching is exact, so a different case or a trailing space finds nothing, and joystick
    // numbers stop at 11.
    for (const char* name : {"Left Ctrl", "%", "", "left ctrl ", "Return", "joystick 12 button 0"})
        EXPECT_EQ(KeyCodeFromName(name), 0) << name;
    // No name occurs twice, so the reverse map is exact.
    std::set<std::string> seen;
    // Unnamed codes are skipped, as they all share the empty name and would count as duplicates.
    for (int code = 0; code < kKeyCodeCount; ++code) {
        std::string name = KeyNameFromCode(code);
        if (name.empty()) continue;
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

// Down and up edges are recorded separately from the held state and last until the frame clear, so
// a tap shorter than a frame is not lost.
TEST_F(InputManagerTest, KeyEdgesLastOneFrameAndDownUpWithinAFrameCounts) {
    const int a = KeyCodeFromName("a");
    m_Input->SetKeyState(a, true);
    m_Input->SetKeyState(a, false);
    EXPECT_TRUE(m_Input->GetKeyDown(a));
    EXPECT_TRUE(m_Input->GetKeyUp(a));
    EXPECT_TRUE(m_Input->GetKey(a));  // went down this frame counts as pressed
    // Such a key still drives its axis on that frame.
    EXPECT_FLOAT_EQ(FrameAxis("Horizontal"), -0.3f);
    // FrameAxis has cleared the frame by now, and the key was already released, so no state
    // remains.
    EXPECT_FALSE(m_Input->GetKeyDown(a) || m_Input->GetKeyUp(a) || m_Input->GetKey(a));

    // Held over frames: one down edge, then held, then the up edge.
    m_Input->SetKeyState(a, true);
    EXPECT_TRUE(m_Input->GetKeyDown(a));
    m_Input->ClearFrameInput();
    m_Input->SetKeyState(a, true);  // a repeated report records no second edge
    EXPECT_FALSE(m_Input->GetKeyDown(a));
    EXPECT_TRUE(m_Input->GetKey(a));
    m_Input->ClearFrameInput();
    m_Input->SetKeyState(a, false);
    EXPECT_TRUE(m_Input->GetKeyUp(a));
    m_Input->ClearFrameInput();
    m_Input->SetKeyState(a, false);  // up for a key not held: no edge
    EXPECT_FALSE(m_Input->GetKeyUp(a));

    // Mouse buttons are keys from 323.
    m_Input->SetKeyState(kMouseButton0KeyCode + 1, true);
    EXPECT_TRUE(m_Input->GetMouseButtonDown(1));
    EXPECT_TRUE(m_Input->GetMouseButton(1));
    EXPECT_FALSE(m_Input->GetMouseButton(0));
}

// Covers codes just outside and far outside the table, for writes as well as reads.
TEST_F(InputManagerTest, CodesOutsideTheStateTablesReadFalseAndAreNeverWritten) {
    for (int code : {-1, kKeyCodeCount, 100000, -100000}) {
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code)) << code;
        EXPECT_FALSE(m_Input->GetKeyDown(code)) << code;
        m_Input->SetKeyState(code, false);
        EXPECT_FALSE(m_Input->GetKeyUp(code)) << code;
    }
    // Adding 323 gives the key code: -324 becomes -1 and 247 becomes 570, the nearest codes on
    // either side of the table. The last value is far negative but the sum still fits an int.
    for (int button : {-324, 247, 1000, -2147483000}) {
        EXPECT_FALSE(m_Input->GetMouseButton(button));
        EXPECT_FALSE(m_Input->GetMouseButtonDown(button));
        EXPECT_FALSE(m_Input->GetMouseButtonUp(button));
    }
    // Nothing in range was touched by the refused writes.
    for (int code = 0; code < kKeyCodeCount; ++code) ASSERT_FALSE(m_Input->GetKey(code) || m_Input->GetKeyUp(code));

    // The scripting queries: 1-569 read the state, 0 is quietly false, others are refused.
    m_Input->SetKeyState(569, true);
    const struct {
        int code;
        bool result, invalid;
    } cases[] = {{569, true, false}, {1, false, false}, {0, false, false}, {570, false, true}, {-1, false, true}};
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so the check fails unless the
        // call writes it in both cases.
        bool invalid = !c.invalid;
        EXPECT_EQ(m_Input->GetKeyForScripting(c.code, InputManager::kKeyPressed, invalid), c.result) << c.code;
        EXPECT_EQ(invalid, c.invalid) << c.code;
    }
    EXPECT_STREQ(InputManager::kInvalidKeyCodeMessage, "Invalid KeyCode enum.");
}

// Follows Horizontal through press, release, opposing keys and reversal. Later steps start from
// the value and the held keys left by earlier ones, so their order cannot change.
TEST_F(InputManagerTest, KeyAxesMoveAtSensitivityReturnAtGravityAndSnap) {
    ASSERT_EQ(m_Input->GetAxes().size(), 18u);
    Press("right");
    float values[5];
    // Four steps of 0.3 would give 1.2; the fourth is held at 1, and the fifth stays there.
    for (float& value : values) value = FrameAxis("Horizontal");
    EXPECT_FLOAT_EQ(values[0], 0.3f);
    EXPECT_FLOAT_EQ(values[2], 0.9f);
    EXPECT_FLOAT_EQ(values[3], 1.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);
    Release("right");
    // With nothing pressed the value falls by gravity times time, 3 * 0.1 = 0.3 a frame, while the
    // raw value drops to 0 at once.
    EXPECT_FLOAT_EQ(FrameAxis("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(FrameAxis("Horizontal"), 0.4f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);

    // Both directions freeze the value; the raw value reads 0.
    Press("d");
    Press("left");
    EXPECT_FLOAT_EQ(FrameAxis("Horizontal"), 0.4f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
    // Snap: the opposite direction first drops the value to 0, then moves on.
    Release("d");
    // "left" is still held, so a positive value now opposes the input. Horizontal is the first
    // default axis, hence index 0. The snap uses up one whole frame at 0 before the axis moves to
    // -0.3.
    m_Input->GetAxes()[0].value = 0.6f;
    EXPECT_EQ(FrameAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(FrameAxis("Horizontal"), -0.3f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), -1.0f);

    // Button axes reach 1 within one frame; unknown names read 0.
    Press("left ctrl");
    // Getting from 0 to 1 in 0.016 seconds takes a sensitivity of at least 1 / 0.016 = 62.5. Axis
    // names are case-sensitive, so "fire1" is unknown.
    EXPECT_EQ(FrameAxis("Fire1", 0.016f), 1.0f);
    EXPECT_EQ(m_Input->GetAxis("fire1"), 0.0f);
    EXPECT_FALSE(m_Input->GetButtonDown("No Such Axis"));
}

// Joystick axis 0 feeds Horizontal and axis 1 feeds Vertical with its sign reversed.
TEST_F(InputManagerTest, JoystickAxesUseTheDeadZoneAndTheStrongestJoystick) {
    // The expected values fit a dead zone of 0.19 with the rest stretched to the full range:
    // (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5. Readings at or inside the zone give 0, and
    // larger results stop at 1.
    const struct {
        float reading, horizontal, vertical;
    } cases[] = {{0.1f, 0, 0}, {0.595f, 0.5f, -0.5f}, {1.5f, 1, -1}, {-0.595f, -0.5f, 0.5f}, {0.19f, 0, 0}};
    for (const auto& c : cases) {
        m_Input->SetJoystickAxis(3, 0, c.reading);
        m_Input->SetJoystickAxis(3, 1, c.reading);
        m_Input->UpdateAxes(0.1f);
        EXPECT_NEAR(m_Input->GetAxis("Horizontal"), c.horizontal, 1e-6) << c.reading;
        EXPECT_NEAR(m_Input->GetAxis("Vertical"), c.vertical, 1e-6) << c.reading;
    }
    // The any-joystick array: largest magnitude, the lower joystick wins ties; direct writes are replaced.
    const struct { float first, second, merged; } merges[] = {{0.4f, -0.7f, -0.7f}, {0.5f, -0.5f, 0.5f}, {0, 0, 0}};
    // Joystick 3 still holds 0.19 from the loop above, which would otherwise win the all-zero
    // merge case.
    m_Input->SetJoystickAxis(3, 0, 0);
    for (const auto& m : merges) {
        m_Input->SetJoystickAxis(1, 0, m.first);
        m_Input->SetJoystickAxis(2, 0, m.second);
        // Index 0 is the merged result, so this 0.9 must be gone after UpdateAxes recomputes it
        // from the numbered joysticks.
        m_Input->SetJoystickAxis(0, 0, 0.9f);
        m_Input->UpdateAxes(0.1f);
        EXPECT_EQ(m_Input->GetJoystickAxis(0, 0), m.merged);
    }
    // Joystick 12 is one past the last and axis 20 is out of range too; the writes must be
    // harmless, and joystick numbers outside the range read 0.
    m_Input->SetJoystickAxis(12, 0, 1);
    m_Input->SetJoystickAxis(0, 20, 1);
    EXPECT_EQ(m_Input->GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(-1, 0), 0.0f);
}

TEST_F(InputManagerTest, ButtonsMouseAxesAndTheFrameClear) {
    // More than one axis may share a name: all four keys answer to "Submit". Each key is released
    // and the frame cleared before the next, so every down edge belongs to the key under test.
    for (const char* key : {"return", "enter", "space", "joystick button 0"}) {
        Press(key);
        EXPECT_TRUE(m_Input->GetButtonDown("Submit")) << key;
        m_Input->ClearFrameInput();
        EXPECT_FALSE(m_Input->GetButtonDown("Submit")) << key;  // still held, no new edge
        Release(key);
        m_Input->ClearFrameInput();
    }
    // Mouse axes scale the movement by 0.1 and ignore the delta time: 25 * 0.1 = 2.5 although the
    // frame lasts 0.5 seconds.
    m_Input->SetMouseDelta(25, -4);
    m_Input->SetMouseScrollDelta(0, 3);
    m_Input->SetMousePosition(100, 200);
    m_Input->UpdateAxes(0.5f);
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse ScrollWheel"), 0.3f);
    // Movement and scroll belong to one frame and go to zero; the pointer position is a state and
    // stays.
    m_Input->ClearFrameInput();
    EXPECT_EQ(m_Input->GetMouseDelta()[0], 0.0f);
    EXPECT_EQ(m_Input->GetMouseScrollDelta()[1], 0.0f);
    EXPECT_EQ(m_Input->GetMousePosition()[1], 200.0f);

    // The full clear drops held keys and axis values, but the pointer position and a pending quit
    // request survive it.
    m_Input->RequestQuit();
    Press("a");
    m_Input->CheckConsistency();  // the full clear after loading
    EXPECT_FALSE(m_Input->GetKey(KeyCodeFromName("a")));
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(m_Input->GetMousePosition()[0], 100.0f);
    EXPECT_TRUE(m_Input->IsQuitRequested());
}

// Buttons are stored as text, so the round trip goes through the key-name tables in both
// directions, and a code survives only if it has a name.
TEST_F(InputManagerTest, AxesAreStoredWithKeyNames) {
    std::vector<InputAxis>& axes = m_Input->GetAxes();
    // A new manager starts with 18 axes, so storing only two shows whether loading replaces the
    // list or merely overwrites its beginning.
    axes.resize(2);
    axes[1].positiveButton = 0;
    axes[1].altNegativeButton = 65;  // a code without a name is stored empty
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*m_Input, bytes, 0));

    InputManager* loaded = CreateObject<InputManager>();
    ASSERT_TRUE(ReadObjectFromVector(*loaded, bytes, 0));
    ASSERT_EQ(loaded->GetAxes().size(), 2u);  // exactly the stored axes
    const InputAxis& horizontal = loaded->GetAxes()[0];
    EXPECT_EQ(horizontal.m_Name, "Horizontal");
    EXPECT_EQ(horizontal.positiveButton, KeyCodeFromName("right"));
    EXPECT_EQ(horizontal.altNegativeButton, KeyCodeFromName("a"));
    EXPECT_EQ(horizontal.gravity, 3.0f);
    EXPECT_TRUE(horizontal.snap);
    EXPECT_EQ(loaded->GetAxes()[1].positiveButton, 0);
    EXPECT_EQ(loaded->GetAxes()[1].altNegativeButton, 0);
    EXPECT_EQ(loaded->GetAxes()[1].negativeButton, KeyCodeFromName("down"));

    // The type tree describes the stored layout. Its versions, field names and field order are
    // pinned here because existing data depends on them.
    TypeTree tree;
    GenerateTypeTree(*loaded, tree, 0);
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* data = FindTypeTreeChildByPath(tree, "m_Axes.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Version, 3);
    EXPECT_EQ(data->m_Type, "InputAxis");
    std::vector<std::string> fields;
    for (const TypeTree& child : data->m_Children) fields.push_back(child.m_Name.c_str());
    EXPECT_EQ(fields,
              (std::vector<std::string>{"m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
                                        "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead",
                                        "sensitivity", "snap", "invert", "type", "axis", "joyNum"}));
    // Reset brings back the full default set, whatever was loaded.
    loaded->Reset();
    EXPECT_EQ(loaded->GetAxes().size(), 18u);
    DestroySingleObject(loaded);

    // A stored name written with capitals is no key.
    std::string text(bytes.begin(), bytes.end());
    // The first "right" is the positive button of Horizontal. Changing one letter keeps the
    // length, so the rest of the data still reads correctly.
    size_t at = text.find("right");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'R';
    loaded = CreateObject<InputManager>();
    ASSERT_TRUE(ReadObjectFromVector(*loaded, bytes, 0));
    EXPECT_EQ(loaded->GetAxes()[0].positiveButton, 0);
    DestroySingleObject(loaded);
}

// --- Event queue -----------------------------------------------------------------------------------

InputEvent MakeEvent(int type, int button = 0) {
    InputEvent event;
    event.type = type;
    event.button = button;
    return event;
}

// Ignored events never enter the queue, and a failed pop leaves the caller's event untouched,
// which the button value 9 makes visible.
TEST(InputEventQueueTest, PostPopAndIgnoredEvents) {
    InputEventQueue queue;
    queue.Post(MakeEvent(InputEvent::kIgnore));
    EXPECT_EQ(queue.Count(), 0);
    InputEvent out = MakeEvent(InputEvent::kKeyUp, 9);
    EXPECT_FALSE(queue.PopFront(out));
    EXPECT_EQ(out.button, 9);

    InputEvent command = MakeEvent(InputEvent::kExecuteCommand, 1);
    command.SetCommandName("Copy");
    queue.Post(command);
    command.SetCommandName("Paste");  // the queue keeps its own copy
    queue.Post(MakeEvent(InputEvent::kMouseDown, 2));
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.button, 1);
    EXPECT_STREQ(out.GetCommandName(), "Copy");
    EXPECT_EQ(queue.Count(), 1);
    // This assigns an event without a command over one that held "Copy"; the old name must not
    // remain.
    out = queue.At(0);
    EXPECT_EQ(out.GetCommandName(), nullptr);
    queue.EraseAt(5);  // ignored
    EXPECT_EQ(queue.Count(), 1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}

// Four events go in, three mouse presses and a mouse move, and the handler uses presses 0 and 2.
TEST(InputEventQueueTest, TheGuiStepErasesOnlyTheEventsItUsed) {
    InputEventQueue queue;
    for (int button = 0; button < 3; ++button) queue.Post(MakeEvent(InputEvent::kMouseDown, button));
    queue.Post(MakeEvent(InputEvent::kMouseMove, 3));
    std::vector<int> handed;
    // The handler captures nothing; what it needs reaches it through the user-data pointer.
    struct Context {
        std::vector<int>* handed;
    } context{&handed};
    InputEvent current;
    ProcessQueuedInputEvents(
        queue, current,
        [](InputEvent& event, void* userData) {
            static_cast<Context*>(userData)->handed->push_back(event.button);
            // Marking an event as used is what gets it erased. Press 1 is left alone and must stay
            // in the queue.
            if (event.button != 1) event.type = InputEvent::kUsed;
        },
        &context);
    // The current event follows the newest one queued, even though that mouse move is not handed
    // to the handler.
    EXPECT_EQ(current.button, 3);                    // the newest event
    EXPECT_EQ(handed, (std::vector<int>{0, 1, 2}));  // never the mouse move
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0).button, 1);
    EXPECT_EQ(queue.At(1).type, InputEvent::kMouseMove);
    InputEvent popped;
    ASSERT_TRUE(queue.PopFront(popped));  // scripts do get the events the GUI left
    EXPECT_EQ(popped.button, 1);
}

}  // namespace
