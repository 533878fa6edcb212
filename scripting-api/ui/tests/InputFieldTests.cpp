// The canvas input field: content-type presets, character validation, the editing model and key
// map, the on-screen keyboard path, caret blink and the caret and highlight quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/Font.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/ExecuteEvents.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/InputField.h"
#include "scripting-api/ui/core/Text.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"
#include "testsupport/ManagedText.h"
#include "testsupport/StaticTestFont.h"

namespace UiInputFieldTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::TouchScreenKeyboardType;
using MorvaEngine::UIVertex;
using MorvaEngine::Vector2;
using MorvaEngine::EventSystems::EventSystem;
using MorvaEngine::EventSystems::PointerEventData;
using CV = InputField::CharacterValidation;

using managedtest::S;
using managedtest::U;

class InputFieldTest : public uilibtest::UiLibraryTest {
  protected:
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        ios::ResetKeyboard();
        InputField::m_Keyboard = nullptr;
        if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
        GetInputEventQueue().Clear();
        MorvaEngine::GUIUtility::set_systemCopyBuffer(S("before"));
        eventSystem_ = Go("events")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        InputField::m_Keyboard = nullptr;
        ios::ResetKeyboard();
        GetInputEventQueue().Clear();
        uilibtest::UiLibraryTest::TearDown();
        for (Morva::Object* o : fonts_) DestroySingleObject(o);
        fonts_.clear();
    }
    // A bitmap font of size 20 (lines 20 high) whose printable ASCII glyphs advance 10 pixels.
    MorvaEngine::Font* StaticFont() {
        Morva::Font* font = testsupport::NewStaticTestFont();
        fonts_.push_back(font);
        return static_cast<MorvaEngine::Font*>(GetScriptingWrapper(font));
    }
    // A field on a canvas whose label is w x h; the change and end-edit events are recorded.
    InputField* MakeField(float w = 200, float h = 50) {
        MGameObject* canvas = UiGo("canvas");
        canvas->AddComponent<MorvaEngine::Canvas>();
        MGameObject* go = UiGo("field", canvas);
        static_cast<RectTransform*>(go->get_transform())->set_sizeDelta(Vector2{w, h});
        MGameObject* label = UiGo("label", go);
        label->AddComponent<MorvaEngine::CanvasRenderer>();
        static_cast<RectTransform*>(label->get_transform())->set_sizeDelta(Vector2{w, h});
        Text* text = label->AddComponent<Text>();
        text->set_font(StaticFont());
        text->set_alignment(MorvaEngine::TextAnchor::UpperLeft);
        go->SetActive(false);
        auto* field = go->AddComponent<InputField>();
        field->set_textComponent(text);
        go->SetActive(true);
        field->get_onValueChange()->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<System::String*>>(
            [this](System::String* s) { changes_.push_back(U(s)); }));
        field->get_onEndEdit()->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<System::String*>>(
            [this](System::String* s) { ends_.push_back(U(s)); }));
        return field;
    }
    // Focus through a click and the next late update (the keyboard opens on this device).
    void Focus(InputField* field) {
        auto* click = managed::New<PointerEventData>(eventSystem_);
        field->OnPointerClick(click);
        field->LateUpdate();
        ASSERT_TRUE(field->get_isFocused());
    }
    static MorvaEngine::Event* Key(int32_t keyCode, int32_t modifiers = 0, char16_t character = 0) {
        InputEvent e;
        e.type = InputEvent::kKeyDown;
        e.keyCode = static_cast<uint16_t>(keyCode);
        e.modifiers = modifiers;
        e.character = character;
        GetInputEventQueue().Post(e);
        auto* evt = managed::New<MorvaEngine::Event>();
        EXPECT_TRUE(MorvaEngine::Event::PopEvent(evt));
        return evt;
    }
    static void Select(InputField* field, int32_t anchor, int32_t focus) {
        field->m_CaretPosition = anchor;
        field->m_CaretSelectPosition = focus;
    }

    EventSystem* eventSystem_ = nullptr;
    std::vector<Morva::Object*> fonts_;
    std::vector<std::string> changes_;
    std::vector<std::string> ends_;
};

TEST_F(InputFieldTest, ContentTypePresetsSetTheirFieldsAndEditsTurnThemCustom) {
    InputField* field = MakeField();
    using CT = InputField::ContentType;
    using IT = InputField::InputType;
    using LT = InputField::LineType;
    using KT = TouchScreenKeyboardType;
    const struct {
        CT type;
        LT line;
        IT input;
        KT keyboard;
        CV validation;
    } presets[] = {
        {CT::Autocorrected, LT::MultiLineNewline, IT::AutoCorrect, KT::Default, CV::None},  // line type kept
        {CT::IntegerNumber, LT::SingleLine, IT::Standard, KT::NumberPad, CV::Integer},
        {CT::DecimalNumber, LT::SingleLine, IT::Standard, KT::NumbersAndPunctuation, CV::Decimal},
        {CT::Alphanumeric, LT::SingleLine, IT::Standard, KT::ASCIICapable, CV::Alphanumeric},
        {CT::Name, LT::SingleLine, IT::Standard, KT::Default, CV::Name},
        {CT::EmailAddress, LT::SingleLine, IT::Standard, KT::EmailAddress, CV::EmailAddress},
        {CT::Password, LT::SingleLine, IT::Password, KT::Default, CV::None},
        {CT::Pin, LT::SingleLine, IT::Password, KT::NumberPad, CV::Integer},
    };
    for (const auto& p : presets) {
        field->set_contentType(CT::Standard);
        field->m_LineType = LT::MultiLineNewline;
        field->set_contentType(p.type);
        EXPECT_EQ(field->get_contentType(), p.type);
        EXPECT_EQ(field->get_lineType(), p.line) << int(p.type);
        EXPECT_EQ(field->get_inputType(), p.input) << int(p.type);
        EXPECT_EQ(field->get_keyboardType(), p.keyboard) << int(p.type);
        EXPECT_EQ(field->get_characterValidation(), p.validation) << int(p.type);
    }
    // Pin, then a keyboard of its own: custom, and the other settings stay.
    field->set_keyboardType(KT::Default);
    EXPECT_EQ(field->get_contentType(), CT::Custom);
    EXPECT_EQ(field->get_inputType(), IT::Password);
    EXPECT_EQ(field->get_characterValidation(), CV::Integer);
    // A line type keeps Standard and Autocorrected, and turns the other presets custom.
    field->set_contentType(CT::Autocorrected);
    field->set_lineType(LT::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), CT::Autocorrected);
    field->set_contentType(CT::Name);
    field->set_lineType(LT::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), CT::Custom);
}

TEST_F(InputFieldTest, ValidationAcceptsRewritesOrRejectsEachTypedCharacter) {
    InputField* field = MakeField();
    const struct {
        CV mode;
        const char* text;
        int32_t pos;
        char16_t typed;
        char16_t expected;  // 0: rejected
    } cases[] = {
        {CV::Integer, "12", 0, u'-', u'-'},     {CV::Integer, "-12", 0, u'5', 0},  // nothing in front of a minus sign
        {CV::Integer, "12", 1, u'-', 0},        {CV::Integer, "12", 2, u'7', u'7'},
        {CV::Integer, "12", 2, u'.', 0},        {CV::Decimal, "1", 1, u'.', u'.'},
        {CV::Decimal, "1.5", 3, u'.', 0},       {CV::Decimal, "", 0, u'x', 0},
        {CV::Alphanumeric, "", 0, u'Z', u'Z'},  {CV::Alphanumeric, "a", 1, u'_', 0},
        {CV::Name, "Ann ", 4, u'j', u'J'},   // after a space: upper case
        {CV::Name, "Ann J", 5, u'K', u'k'},  // inside a word: lower case
        {CV::Name, "O'", 2, u'B', u'B'},     // after an apostrophe: kept
        {CV::Name, "Ann ", 4, u' ', 0},      // a second space in a row
        {CV::Name, "O'", 2, u' ', 0},        // a space after an apostrophe
        {CV::Name, "O'Br", 4, u'\'', 0},     // a second apostrophe
        {CV::Name, "Ann", 3, u'\'', u'\''},     {CV::Name, "Ann", 3, u'3', 0},
        {CV::EmailAddress, "a@b", 3, u'@', 0},  {CV::EmailAddress, "ab", 2, u'@', u'@'},
        {CV::EmailAddress, "a.", 2, u'.', 0},   {CV::EmailAddress, "a", 1, u'+', u'+'},
        {CV::EmailAddress, "a", 1, u'~', u'~'}, {CV::EmailAddress, "a", 1, u' ', 0},
    };
    for (const auto& c : cases) {
        field->m_CharacterValidation = c.mode;
        EXPECT_EQ(field->Validate(S(c.text), c.pos, c.typed), c.expected)
            << int(c.mode) << " '" << c.text << "' at " << c.pos << " + " << char(c.typed);
    }
    // A disabled field, or validation None, lets everything through.
    field->m_CharacterValidation = CV::Integer;
    field->set_enabled(false);
    EXPECT_EQ(field->Validate(S("1"), 1, u'x'), u'x');
}

TEST_F(InputFieldTest, WordAndSingleLineMovesAndSelectionCollapse) {
    InputField* field = MakeField();
    field->set_text(S("alpha beta"));
    Select(field, 1, 1);
    field->MoveRight(false, true);
    EXPECT_EQ(field->get_caretPosition(), 6);  // just after the space
    field->MoveRight(false, true);
    EXPECT_EQ(field->get_caretPosition(), 10);  // no separator ahead: the end
    field->MoveLeft(false, true);
    EXPECT_EQ(field->get_caretPosition(), 6);
    field->MoveLeft(false, true);
    EXPECT_EQ(field->get_caretPosition(), 0);
    // Shift moves only the focus; without shift a selection collapses to its start and stops.
    field->MoveRight(true, false);
    field->MoveRight(true, false);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 0);
    EXPECT_EQ(field->get_selectionFocusPosition(), 2);
    Select(field, 4, 2);
    field->MoveLeft(false, false);
    EXPECT_EQ(field->m_CaretPosition, 2);
    EXPECT_EQ(field->m_CaretSelectPosition, 2);
    // A single line: up goes to the start, down to the end.
    field->MoveDown(true);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 2);
    EXPECT_EQ(field->get_selectionFocusPosition(), 10);
    field->MoveUp(false);
    EXPECT_EQ(field->m_CaretPosition, 0);
    EXPECT_EQ(field->m_CaretSelectPosition, 0);
    field->SelectAll();
    EXPECT_EQ(field->m_CaretPosition, 10);
    EXPECT_EQ(field->m_CaretSelectPosition, 0);
    // Text set to none stores the empty string and pulls the caret back.
    field->set_text(nullptr);
    EXPECT_EQ(U(field->get_text()), "");
    EXPECT_EQ(field->m_CaretPosition, 0);
}

TEST_F(InputFieldTest, LineMovesFollowTheLaidOutLines) {
    InputField* field = MakeField(200, 200);
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_text(S("abcd\nefgh\nijkl"));  // lines start at 0, 5 and 10
    Select(field, 7, 7);
    field->UpdateLabel();
    ASSERT_EQ(field->get_cachedInputTextGenerator()->get_lineCount(), 3);
    field->MoveUp(false);
    EXPECT_EQ(field->get_caretPosition(), 2);  // same column one line up
    field->MoveUp(false, false);
    EXPECT_EQ(field->get_caretPosition(), 2);  // first line, stays
    field->MoveUp(false, true);
    EXPECT_EQ(field->get_caretPosition(), 0);
    Select(field, 12, 12);
    field->MoveDown(false, false);
    EXPECT_EQ(field->get_caretPosition(), 12);  // last line, stays
    field->MoveDown(false, true);
    EXPECT_EQ(field->get_caretPosition(), 14);
    // Without shift a selection collapses first, then the move goes on.
    Select(field, 12, 7);
    field->MoveUp(false);
    EXPECT_EQ(field->m_CaretPosition, 2);
    EXPECT_EQ(field->m_CaretSelectPosition, 2);
}

TEST_F(InputFieldTest, InsertHonoursTheCharacterLimitAfterDeletingTheSelection) {
    InputField* field = MakeField();
    field->set_characterLimit(3);
    field->set_text(S("abcd"));  // longer than the limit: text set by code is not cut
    changes_.clear();
    Select(field, 1, 2);
    field->Insert(u'x');
    EXPECT_EQ(U(field->get_text()), "acd");  // the selection went, nothing came in
    EXPECT_TRUE(changes_.empty());
    field->Insert(u'x');
    EXPECT_EQ(U(field->get_text()), "acd");
    field->Backspace();
    field->Insert(u'y');
    EXPECT_EQ(U(field->get_text()), "ycd");
    EXPECT_EQ(field->get_caretPosition(), 1);
    EXPECT_EQ(changes_, (std::vector<std::string>{"cd", "ycd"}));
    // Backspace at the start and delete at the end do nothing and send nothing.
    Select(field, 0, 0);
    field->Backspace();
    Select(field, 3, 3);
    field->ForwardSpace();
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(InputFieldTest, KeyMapChordsAndReturnPerLineType) {
    InputField* field = MakeField();
    field->set_text(S("hello"));
    Select(field, 2, 2);
    const int32_t ctrl = InputEvent::kControl, shift = InputEvent::kShift;
    EXPECT_EQ(field->KeyPressed(Key(97, ctrl | shift, u'A')), InputField::EditState::Continue);
    EXPECT_FALSE(field->get_hasSelection());  // Ctrl+Shift+A is not select-all
    EXPECT_EQ(field->KeyPressed(Key(97, ctrl)), InputField::EditState::Continue);
    EXPECT_EQ(field->m_CaretPosition, 5);
    EXPECT_EQ(field->m_CaretSelectPosition, 0);
    // Ctrl+C puts the selection on the copy buffer.
    field->KeyPressed(Key(99, ctrl));
    EXPECT_EQ(U(MorvaEngine::GUIUtility::get_systemCopyBuffer()), "hello");
    // Home and End, shift-extending.
    field->KeyPressed(Key(279));
    EXPECT_EQ(field->get_caretPosition(), 5);
    field->KeyPressed(Key(278, shift));
    EXPECT_EQ(field->get_selectionAnchorPosition(), 5);
    EXPECT_EQ(field->get_selectionFocusPosition(), 0);

    using LT = InputField::LineType;
    const struct {
        LT line;
        int32_t key;
        InputField::EditState expected;
    } returns[] = {
        {LT::SingleLine, 13, InputField::EditState::Finish},
        {LT::MultiLineSubmit, 13, InputField::EditState::Finish},
        {LT::MultiLineSubmit, 271, InputField::EditState::Finish},
        {LT::MultiLineNewline, 13, InputField::EditState::Continue},
        {LT::MultiLineNewline, 271, InputField::EditState::Continue},
    };
    for (const auto& r : returns) {
        field->m_LineType = r.line;
        EXPECT_EQ(field->KeyPressed(Key(r.key, 0, u'\r')), r.expected) << int(r.line) << " " << r.key;
        EXPECT_FALSE(field->get_wasCanceled());
    }
    EXPECT_EQ(field->KeyPressed(Key(27)), InputField::EditState::Finish);
    EXPECT_TRUE(field->get_wasCanceled());
}

TEST_F(InputFieldTest, PasswordFieldsMaskTheLabelAndKeepTheirTextOffTheCopyBuffer) {
    InputField* field = MakeField();
    field->set_contentType(InputField::ContentType::Password);
    field->set_text(S("secret"));
    EXPECT_EQ(U(field->get_textComponent()->get_text()), "******");
    field->set_asteriskChar(u'#');
    field->UpdateLabel();
    EXPECT_EQ(U(field->get_textComponent()->get_text()), "######");

    Select(field, 0, 6);
    field->KeyPressed(Key(99, InputEvent::kControl));
    EXPECT_EQ(U(MorvaEngine::GUIUtility::get_systemCopyBuffer()), "before");
    Select(field, 0, 3);
    field->KeyPressed(Key(120, InputEvent::kControl));  // cut still deletes
    EXPECT_EQ(U(MorvaEngine::GUIUtility::get_systemCopyBuffer()), "before");
    EXPECT_EQ(U(field->get_text()), "ret");
    // A plain field cuts to the buffer.
    field->set_contentType(InputField::ContentType::Standard);
    Select(field, 0, 2);
    field->KeyPressed(Key(120, InputEvent::kControl));
    EXPECT_EQ(U(MorvaEngine::GUIUtility::get_systemCopyBuffer()), "re");
    EXPECT_EQ(U(field->get_text()), "t");

    // Focusing a password field opens a secure keyboard without autocorrection.
    field->set_contentType(InputField::ContentType::Password);
    Focus(field);
    const ios::KeyboardOptions shown = ios::GetShownKeyboardOptions();
    EXPECT_TRUE(shown.secure);
    EXPECT_FALSE(shown.autocorrection);
}

TEST_F(InputFieldTest, TheOnScreenKeyboardTextIsFilteredCutAndWrittenBack) {
    InputField* field = MakeField();
    field->set_contentType(InputField::ContentType::IntegerNumber);
    field->set_characterLimit(3);
    Focus(field);
    ASSERT_NE(InputField::m_Keyboard.Get(), nullptr);
    ios::PlayerTypesOnKeyboard("1a2-345");
    field->LateUpdate();
    EXPECT_EQ(U(field->get_text()), "123");    // letters and late minus signs dropped, then the limit
    EXPECT_EQ(ios::GetKeyboardText(), "123");  // the keyboard shows what the field kept
    EXPECT_EQ(field->get_caretPosition(), 3);
    EXPECT_EQ(changes_.back(), "123");

    // A line feed from the keyboard ends a submit-on-return field without a change event.
    field->set_contentType(InputField::ContentType::Standard);
    field->set_characterLimit(0);
    field->set_lineType(InputField::LineType::MultiLineSubmit);
    changes_.clear();
    ios::PlayerTypesOnKeyboard("ab\ncd");
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(ends_, (std::vector<std::string>{"ab"}));
}

TEST_F(InputFieldTest, EscapeRestoresTheTextOfActivationAndStillEndsTheEdit) {
    InputField* field = MakeField();
    field->set_text(S("keep"));
    Focus(field);
    ios::PlayerTypesOnKeyboard("changed");
    field->LateUpdate();
    EXPECT_EQ(U(field->get_text()), "changed");
    InputEvent esc;
    esc.type = InputEvent::kKeyDown;
    esc.keyCode = 27;
    GetInputEventQueue().Post(esc);
    field->OnUpdateSelected(managed::New<PointerEventData>(eventSystem_));
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(U(field->get_text()), "keep");
    EXPECT_EQ(ends_, (std::vector<std::string>{"keep"}));
}

TEST_F(InputFieldTest, CaretBlinksAtHalfPeriodsAndStaysWithRateZero) {
    InputField* field = MakeField();
    field->set_text(S("abc"));
    Frame(0.1);  // the clock's first step of the test may jump; blink phases count from activation
    Focus(field);
    // 1.7 blinks a second: the caret flips every ~0.294 s, so every third 0.1 s frame.
    std::vector<int> flips;
    bool last = field->m_CaretVisible;
    for (int i = 0; i < 12; ++i) {
        Frame(0.1);
        if (field->m_CaretVisible != last) flips.push_back(i);
        last = field->m_CaretVisible;
    }
    // The fixture's clock may step unevenly right after activation; from the second flip on the
    // caret keeps the half period exactly.
    ASSERT_GE(flips.size(), 4u);
    for (size_t k = 2; k < flips.size(); ++k) EXPECT_EQ(flips[k] - flips[k - 1], 3) << k;

    field->set_caretBlinkRate(0);
    for (int i = 0; i < 5; ++i) {
        Frame(0.1);
        EXPECT_TRUE(field->m_CaretVisible);
    }
}

TEST_F(InputFieldTest, ASelectionOverThreeLinesDrawsThreeQuadsOfTheFirstLineHeight) {
    InputField* field = MakeField(200, 200);
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_text(S("abcd\nefgh\nijkl"));
    Focus(field);
    Select(field, 1, 12);
    field->UpdateLabel();
    MorvaEngine::Canvas::SendWillRenderCanvases();  // lays out the label
    auto* vbo = managed::New<managed::List<UIVertex>>();
    field->OnFillVBO(vbo);
    ASSERT_EQ(vbo->Count(), 12);
    // The bitmap font of size 20 drawn at size 14 lays out 20 / 14 generator pixels per unit. Every
    // quad has the first line's height and each coordinate, vertical ones included, is in local
    // units, so the quads stack one line apart as the hit test sees the lines.
    const float ppu = field->get_textComponent()->get_pixelsPerUnit();
    ASSERT_NEAR(ppu, 20.0f / 14.0f, 1e-4f);
    const float lineHeight = float((*field->get_cachedInputTextGenerator()->get_lines())[0].height) / ppu;
    for (int32_t q = 0; q < 3; ++q) {
        EXPECT_NEAR((*vbo)[q * 4 + 3].position.y - (*vbo)[q * 4].position.y, lineHeight, 1e-3f) << q;
        EXPECT_NEAR((*vbo)[q * 4].color.a, 192, 1);
    }
    EXPECT_NEAR((*vbo)[3].position.y - (*vbo)[7].position.y, lineHeight, 1e-3f);
    EXPECT_NEAR((*vbo)[7].position.y - (*vbo)[11].position.y, lineHeight, 1e-3f);
    // The first quad starts one glyph in, the others at the line start.
    EXPECT_NEAR((*vbo)[0].position.x - (*vbo)[4].position.x, 10 / ppu, 1e-3f);
    // No selection: one caret quad; an unfocused field draws nothing.
    Select(field, 2, 2);
    vbo->Clear();
    field->OnFillVBO(vbo);
    EXPECT_EQ(vbo->Count(), 4);
    field->DeactivateInputField();
    vbo->Clear();
    field->OnFillVBO(vbo);
    EXPECT_EQ(vbo->Count(), 0);
}

TEST_F(InputFieldTest, TapTypeOnTheKeyboardAndSubmit) {
    InputField* field = MakeField();
    field->set_text(S("old"));
    auto* tap = managed::New<PointerEventData>(eventSystem_);
    tap->position = Vector2{0, 0};
    MorvaEngine::EventSystems::ExecuteEvents::Execute(
        field->get_gameObject(), tap, MorvaEngine::EventSystems::ExecuteEvents::get_pointerDownHandler());
    MorvaEngine::EventSystems::ExecuteEvents::Execute(
        field->get_gameObject(), tap, MorvaEngine::EventSystems::ExecuteEvents::get_pointerClickHandler());
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), field->get_gameObject());
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(ios::GetKeyboardText(), "old");
    ios::PlayerTypesOnKeyboard("Alice");
    field->LateUpdate();
    EXPECT_EQ(U(field->get_textComponent()->get_text()), "Alice");
    ios::PlayerPressesKeyboardDone();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_FALSE(field->get_wasCanceled());
    EXPECT_EQ(ends_, (std::vector<std::string>{"Alice"}));
    EXPECT_EQ(InputField::m_Keyboard.Get(), nullptr);
}

}  // namespace UiInputFieldTests
