// The text input field: the six rules and the screen's own validator, the length limit set and typed,
// typing and composition on the desktop path, the touch keyboard (visible text, the hidden-input "|"
// marker, password masking and the secure keyboard, done against cancel, one keyboard at a time), focus
// selecting all or placing the caret, the design-time text and colour, saved values (a password never
// reaches the preferences) and the camera's input focus, localized default text and key bindings on a field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ManagedText.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/text/UILocalize.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace inputtest {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::RuntimePlatform;
using Validation = UIInput::Validation;

// A null managed string and an empty one both come back as "", so a check against "" cannot tell
// the two apart.
std::string T(System::String* s) { return s == nullptr ? std::string() : s->ToUTF8(); }
using managedtest::S;

// The platform is chosen per test: those that call Desktop() type through the simulated input
// manager, while the keyboard tests leave the platform alone and drive the simulated iOS keyboard
// through the ios:: calls.
class InputTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
        grid = liroTest::MakeGridFont(scene, shaders);
        // The keyboard and the preferences are global and outlive a fixture, so they are cleared
        // on the way in as well as on the way out. The HasKey checks depend on starting with no
        // stored keys.
        ios::ResetKeyboard();
        MorvaEngine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        // The selection is dropped first and given a frame to take effect while the scene, the
        // font and the platform override still exist. The base TearDown comes last because the
        // steps before it still need its world.
        UICamera::set_selectedObject(nullptr);
        frames.Frame();
        UIInput::ClearPlatformOverride();
        ios::ResetKeyboard();
        MorvaEngine::PlayerPrefs::DeleteAll();
        liroTest::ResetTextSettings();
        UICameraTest::TearDown();
    }
    // Builds a one-line label inside a 300 x 30 button and hands it to a new input. No frame is
    // run here, so callers can still set the rule, the input type or savedAs before the field's
    // first frame, which is when it picks up the label's text as its default and loads a saved
    // value.
    UIInput* Field(const char* name = "field", float y = 0.0f) {
        GameObject* go = AddButton(ui.root, name, 0.0f, y, 300, 30, 1);
        GameObject* text = scene.Child(go, "Label");
        auto* lbl = text->AddComponent<UILabel>();
        lbl->set_bitmapFont(grid.font);
        lbl->SetDimensions(280, 20);
        lbl->set_overflowMethod(UILabelOverflow::ClampContent);
        lbl->set_maxLineCount(1);
        // This text and the grey below are what the field later shows as its default text and
        // colour, and the touch keyboard gets the same text as its placeholder.
        lbl->set_text(S("Your name"));
        lbl->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
        auto* in = go->AddComponent<UIInput>();
        in->label = lbl;
        return in;
    }
    // Selected, with the following frame's set-up done.
    void Focus(UIInput* in) {
        // Two frames are needed: the camera carries out the selection change in the first, and the
        // field opens its keyboard or places its caret in the next.
        in->set_isSelected(true);
        frames.Frame();
        frames.Frame();
    }
    void Type(const char* text) {
        // The characters are offered for one frame and then cleared; left in place, the next frame
        // would read them again and insert them twice.
        input->AppendInputString(text);
        frames.Frame();
        input->ClearFrameInput();
    }
    // The override is static, so it covers every field the test makes until TearDown clears it.
    void Desktop() { UIInput::SetPlatformOverride(RuntimePlatform::WindowsPlayer); }

    liroTest::GridFont grid;
};

TEST_F(InputTest, RulesAcceptReplaceOrRefuseEachCharacter) {
    // A limit of 0 means no limit: the first row passes all ten characters through, while a limit
    // of 3 cuts "abcdef" to "abc".
    struct Case {
        Validation rule;
        int32_t limit;
        const char* in;
        const char* out;
    };
    // The rules look at position as well as character. In "-1-2a3" the leading minus stays, while
    // the second minus and the letter go, leaving "-123". Under Name a letter is capitalised at
    // the start and after a space, keeps its case right after an apostrophe and is lowered
    // elsewhere, so "A'BCD" gives "A'Bcd". A second apostrophe, a second space in a row or an
    // apostrophe straight after a space is refused, so "a 'b" gives "A B".
    const Case cases[] = {
        {Validation::None, 0, "any thing!", "any thing!"},
        {Validation::None, 3, "abcdef", "abc"},
        {Validation::Integer, 0, "-12", "-12"},
        {Validation::Integer, 0, "-1-2a3", "-123"},
        {Validation::Integer, 0, "1-", "1"},
        {Validation::Float, 0, "-1.5.2", "-1.52"},
        {Validation::Float, 0, ".5", ".5"},
        {Validation::Alphanumeric, 0, "a_b C9", "abC9"},
        {Validation::Username, 0, "AbC1_", "abc1"},
        {Validation::Name, 0, "good day", "Good Day"},
        {Validation::Name, 0, "A'BCD", "A'Bcd"},
        {Validation::Name, 0, "a  b", "A B"},
        {Validation::Name, 0, "a'b'c", "A'bc"},
        {Validation::Name, 0, "a 'b", "A B"},
        {Validation::Name, 0, "x1-", "X"},
    };
    UIInput* in = Field();
    frames.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        in->validation = c.rule;
        in->characterLimit = c.limit;
        EXPECT_EQ(T(in->Validate(S(c.in))), c.out);
    }
    // The screen's validator replaces the rule.
    in->validation = Validation::Integer;
    in->characterLimit = 0;
    // Returning 0 drops the character. Integer is left set on purpose: had it still applied, both
    // letters would be refused and the result would be empty instead of "ab".
    in->onValidate = managed::NewDelegate<UIInput::OnValidate>(
        [](System::String*, int32_t, char16_t ch) -> char16_t { return ch == u'z' ? 0 : ch; });
    EXPECT_EQ(T(in->Validate(S("azb"))), "ab");
    EXPECT_EQ(T(in->Validate(nullptr)), "");
}

TEST_F(InputTest, TypingOnTheDesktopGoesThroughTheRuleAndTheLimit) {
    Desktop();
    UIInput* in = Field();
    // The rule is set before focus, and the label is checked as well as the value, so the capitals
    // must reach both.
    in->validation = Validation::Name;
    frames.Frame();
    Focus(in);
    EXPECT_EQ(UICamera::inputHasFocus, true);
    Type("good day");
    EXPECT_EQ(T(in->get_value()), "Good Day");
    EXPECT_EQ(T(in->label->get_text()), "Good Day");

    // Typed past the limit: insertion stops; set as a whole: cut.
    in->validation = Validation::None;
    // "Good Day" already holds 8 characters, so x and y fill the limit of 10 and z is dropped. The
    // rule is None by now, so the new letters are not recased.
    in->characterLimit = 10;
    Type("xyz");
    EXPECT_EQ(T(in->get_value()), "Good Dayxy");
    // The 13 characters replace the old value and are cut to the first 10.
    in->set_value(S("0123456789abc"));
    EXPECT_EQ(T(in->get_value()), "0123456789");

    // Control characters and the arrow codes of some keyboards are not text.
    in->characterLimit = 0;
    in->set_value(S(""));
    Type("a\tb\x7f");
    // The tab is gone but the 0x7F character is still in the value, so it counts as text here.
    EXPECT_EQ(T(in->get_value()), "ab\x7f");
    UICamera::set_selectedObject(nullptr);
    frames.Frame();
    EXPECT_EQ(UICamera::inputHasFocus, false);
}

TEST_F(InputTest, FocusSelectsAllOrPlacesTheCaretAtTheEnd) {
    Desktop();
    // Both fields sit at the same place, so each pass deselects its field and runs a frame before
    // the next one is made and focused.
    for (bool all : {true, false}) {
        SCOPED_TRACE(all);
        UIInput* in = Field(all ? "all" : "caret");
        in->selectAllTextOnFocus = all;
        frames.Frame();
        in->set_value(S("hello"));
        Focus(in);
        // For "hello" the full selection runs from 0 to 5. Without it both ends are 5, an empty
        // range that marks the caret after the last letter.
        EXPECT_EQ(in->get_selectionStart(), all ? 0 : 5);
        EXPECT_EQ(in->get_selectionEnd(), 5);
        Type("X");  // replaces the selection, or appends
        EXPECT_EQ(T(in->get_value()), all ? "X" : "helloX");
        UICamera::set_selectedObject(nullptr);
        frames.Frame();
    }
}

TEST_F(InputTest, TheDesignTimeTextAndColourShowWhileEmptyAndUnfocused) {
    Desktop();
    UIInput* in = Field();
    // Yellow differs from the label's grey, so the colour checks can tell the active state from
    // the default one.
    in->activeTextColor = Color{1.0f, 1.0f, 0.0f, 1.0f};
    frames.Frame();
    EXPECT_EQ(T(in->get_defaultText()), "Your name");
    in->set_value(S("Ann"));
    EXPECT_EQ(T(in->label->get_text()), "Ann");
    EXPECT_EQ(in->label->get_color(), in->activeTextColor);
    // An empty value on an unfocused field brings back both the default text and the original
    // colour; the default text is display only and does not become the value.
    in->set_value(S(""));
    EXPECT_EQ(T(in->label->get_text()), "Your name");
    EXPECT_EQ(in->label->get_color(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    Focus(in);
    EXPECT_EQ(T(in->label->get_text()), "");  // focused: empty, with the caret
    // An assertion rather than an expectation, because the next line dereferences the caret.
    ASSERT_NE(in->get_caret(), nullptr);
    EXPECT_EQ(T(in->get_caret()->get_name()), "Input Caret");
}

TEST_F(InputTest, ThePasswordFieldMasksAndOpensTheSecureDefaultKeyboard) {
    UIInput* in = Field();
    in->inputType = UIInput::InputType::Password;
    // An email keyboard is requested so that the check for type 0 below shows the password type
    // overriding it. Both settings must be in place before Focus, which opens the keyboard.
    in->keyboardType = UIInput::KeyboardType::EmailAddress;
    frames.Frame();
    in->set_value(S("secret"));
    EXPECT_EQ(T(in->label->get_text()), "******");
    Focus(in);
    ios::KeyboardOptions shown = ios::GetShownKeyboardOptions();
    EXPECT_TRUE(shown.secure);
    EXPECT_FALSE(shown.autocorrection);
    EXPECT_EQ(shown.keyboardType, 0);
}

TEST_F(InputTest, TheVisibleKeyboardFeedsTheValueAndDoneSubmitsButCancelDoesNot) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        UIInput* in = Field(cancel ? "cancelled" : "done");
        in->validation = Validation::Name;
        // The counter starts at zero for each field, so the expected count is 1 for done and 0 for
        // cancel, not a running total.
        int submits = 0;
        EventDelegate::Add(in->onSubmit, managed::NewDelegate<EventDelegate::Callback>([&] { ++submits; }));
        frames.Frame();
        Focus(in);
        EXPECT_EQ(ios::GetShownKeyboardOptions().placeholder, "Your name");
        ios::PlayerTypesOnKeyboard("good day");
        frames.Frame();
        // The keyboard delivers the raw "good day"; the Name rule turns it into "Good Day" on the
        // way into the value.
        EXPECT_EQ(T(in->get_value()), "Good Day");
        EXPECT_EQ(ios::GetKeyboardText(), "Good Day");  // the validated text goes back to the keyboard
        if (cancel)
            ios::PlayerCancelsKeyboard();
        else
            ios::PlayerPressesKeyboardDone();
        // The closed keyboard is noticed during a frame and the resulting deselection is carried
        // out by the camera, so two frames pass before the checks.
        frames.Frame();
        frames.Frame();
        EXPECT_EQ(submits, cancel ? 0 : 1);
        // Cancelling withholds the submit but does not restore the earlier value: the typed text
        // stays either way.
        EXPECT_EQ(T(in->get_value()), "Good Day");
        EXPECT_FALSE(in->get_isSelected());
    }
}

TEST_F(InputTest, HiddenInputReadsTypedCharactersAfterTheMarker) {
    UIInput* in = Field();
    in->hideInput = true;
    frames.Frame();
    // Stops the test if the input would be visible, since the marker checks below have no meaning
    // then.
    ASSERT_TRUE(in->get_inputShouldBeHidden());
    Focus(in);
    EXPECT_TRUE(ios::IsKeyboardInputHidden());
    EXPECT_EQ(ios::GetKeyboardText(), "|");
    // The call replaces the keyboard's whole text, so the marker has to be repeated. The field
    // takes what follows it and sets the text back to "|", which is why the next step passes "|bc"
    // and not "|abc".
    ios::PlayerTypesOnKeyboard("|a");
    frames.Frame();
    EXPECT_EQ(T(in->get_value()), "a");
    EXPECT_EQ(ios::GetKeyboardText(), "|");
    ios::PlayerTypesOnKeyboard("|bc");
    frames.Frame();
    EXPECT_EQ(T(in->get_value()), "abc");
    ios::PlayerTypesOnKeyboard("");  // the marker deleted: a backspace
    frames.Frame();
    EXPECT_EQ(T(in->get_value()), "ab");
    EXPECT_EQ(ios::GetKeyboardText(), "|");
    // A backspace character among the typed ones removes the last character this insertion built.
    ios::PlayerTypesOnKeyboard("|x\by");
    frames.Frame();
    // Starting from "ab", x is added, the backspace takes that x away again and y follows, giving
    // "aby"; the b from before this insertion is untouched.
    EXPECT_EQ(T(in->get_value()), "aby");
}

TEST_F(InputTest, ASecondFieldOpensItsKeyboardAfterTheFirstCloses) {
    UIInput* a = Field("a", 50.0f);
    UIInput* b = Field("b", -50.0f);
    // Set before the first frame so that b takes it as its default text. The placeholder then
    // tells which field owns the open keyboard.
    b->label->set_text(S("Other"));
    frames.Frame();
    Focus(a);
    EXPECT_EQ(ios::GetShownKeyboardOptions().placeholder, "Your name");
    b->set_isSelected(true);
    frames.Frame();  // the selection moves at the frame's end: a closes its keyboard, b records the frame
    EXPECT_FALSE(a->get_isSelected());
    EXPECT_TRUE(b->get_isSelected());
    frames.Frame();
    // b's keyboard appears one frame after the selection moved, once a has given up its own.
    EXPECT_EQ(ios::GetShownKeyboardOptions().placeholder, "Other");
    ios::PlayerTypesOnKeyboard("typed");
    frames.Frame();
    EXPECT_EQ(T(b->get_value()), "typed");
    // Text typed after the switch must reach b alone.
    EXPECT_EQ(T(a->get_value()), "");
}

TEST_F(InputTest, SavedValuesAndPasswordsInThePreferences) {
    Desktop();
    UIInput* in = Field();
    in->savedAs = S("player name");
    frames.Frame();
    // An unfocused field writes a new value to the preferences at once, with no submit.
    in->set_value(S("Ann"));
    EXPECT_EQ(T(MorvaEngine::PlayerPrefs::GetString(S("player name"))), "Ann");
    Focus(in);
    in->set_value(S(""));
    EXPECT_TRUE(MorvaEngine::PlayerPrefs::HasKey(S("player name")));  // not saved while editing
    // Submitting does save, and an empty value removes the key instead of storing an empty string.
    in->Submit();
    EXPECT_FALSE(MorvaEngine::PlayerPrefs::HasKey(S("player name")));

    // Loaded at start.
    MorvaEngine::PlayerPrefs::SetString(S("greeting"), S("hi"));
    UIInput* loaded = Field("loaded");
    // Has to be set before the first frame, which is when the stored value is read.
    loaded->savedAs = S("greeting");
    frames.Frame();
    EXPECT_EQ(T(loaded->get_value()), "hi");

    // A password is neither saved nor loaded, and one stored earlier is removed.
    MorvaEngine::PlayerPrefs::SetString(S("pin"), S("1234"));
    UIInput* pin = Field("pin");
    // The type must also be known by the first frame; otherwise the field would load "1234" as
    // ordinary text.
    pin->inputType = UIInput::InputType::Password;
    pin->savedAs = S("pin");
    frames.Frame();
    EXPECT_EQ(T(pin->get_value()), "");
    EXPECT_FALSE(MorvaEngine::PlayerPrefs::HasKey(S("pin")));
    pin->set_value(S("9999"));
    // Even an explicit submit, which does save an ordinary field, must leave no key behind.
    pin->Submit();
    EXPECT_FALSE(MorvaEngine::PlayerPrefs::HasKey(S("pin")));
}

TEST_F(InputTest, LocalizationSetsTheDefaultTextAndTheTabLinkBecomesNavigation) {
    Desktop();
    UIInput* in = Field();
    frames.Frame();
    // The localizer sits on the label's object, yet its text becomes the field's default. As the
    // field is empty and unfocused, the label shows it too.
    auto* loc = in->label->get_gameObject()->AddComponent<UILocalize>();
    loc->set_value(S("Nom"));
    EXPECT_EQ(T(in->get_defaultText()), "Nom");
    EXPECT_EQ(T(in->label->get_text()), "Nom");

    GameObject* next = AddButton(ui.root, "next", 0, -100, 40, 40, 1);
    UIInput* older = Field("older");
    // The old link is stored while the field is inactive, so it is in place when the field comes
    // back and converts it. It is reached by its stored name and ends up as the onDown link of a
    // navigation component the field adds itself.
    older->get_gameObject()->SetActive(false);
    liroTest::StoredField<managed::Ref<GameObject>>(older, "selectOnTab") = next;
    older->get_gameObject()->SetActive(true);
    frames.Frame();
    auto* nav = older->GetComponent<UIKeyNavigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->onDown.Get(), next);
}

TEST_F(InputTest, ASelectBindingDoesNotReselectAFieldThatSubmittedOnItsKey) {
    Desktop();
    UIInput* in = Field();
    auto* binding = in->get_gameObject()->AddComponent<UIKeyBinding>();
    binding->keyCode = MorvaEngine::KeyCode::Return;
    binding->action = UIKeyBinding::Action::Select;
    // Deselecting on submit sets up the clash: the field is unfocused while its key is still down,
    // so the coming release would look like a request to select it.
    EventDelegate::Add(in->onSubmit,
                       managed::NewDelegate<EventDelegate::Callback>([&] { UICamera::set_selectedObject(nullptr); }));
    frames.Frame();
    // One entry is the callback above; the other was added by the binding during the frame just
    // run.
    EXPECT_EQ(in->onSubmit->get_Count(), 2);  // the binding's guard joined the list
    const int32_t kReturn = static_cast<int32_t>(MorvaEngine::KeyCode::Return);

    // Not focused: the key's release selects the field.
    input->SetKeyState(kReturn, true);
    // Press and release each need their own frame, with the frame's input cleared between them,
    // and one more frame lets the selection take effect.
    frames.Frame();
    input->ClearFrameInput();
    input->SetKeyState(kReturn, false);
    frames.Frame();
    input->ClearFrameInput();
    frames.Frame();
    EXPECT_TRUE(in->get_isSelected());

    // The field submits on that key while it is down: the release does not select it again.
    input->SetKeyState(kReturn, true);
    // Submit is called directly and no key event reaches the field, so the test itself records
    // which key the submit came from.
    UICamera::currentKey = MorvaEngine::KeyCode::Return;
    in->Submit();
    frames.Frame();
    input->ClearFrameInput();
    frames.Frame();
    EXPECT_FALSE(in->get_isSelected());
    input->SetKeyState(kReturn, false);
    frames.Frame();
    input->ClearFrameInput();
    frames.Frame();
    EXPECT_FALSE(in->get_isSelected());
}

}  // namespace inputtest
