/*
 * Declares an editable text field as a Selectable that also takes drag, click, submit and
 * selected-update events and takes part in canvas rebuilds. The enums, event types and validation
 * delegate stand at namespace level and are aliased inside the class. Editing state is the string
 * m_Text plus two positions, m_CaretPosition and m_CaretSelectPosition; a selection exists while
 * their internal accessors report different values. The focus, editing and drawing methods mostly
 * return nothing, so they work together through the fields at the end of the class rather than by
 * passing results along.
 */
#pragma once
// MorvaEngine.UI.InputField: the editable text control of the canvas UI, single- or multi-line.
// It shows its value through a Text component, edits it from key events (or, on a device with an
// on-screen keyboard, filters what the keyboard holds), and draws its own caret and selection
// highlight with a canvas renderer on a companion object beside the text.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

namespace MorvaEngine {
// These types appear here only behind pointers, so forward declarations are enough. Holding one by
// value, or calling a member from an inline body, would need its full header.
class Coroutine;
class Event;
class TextGenerator;
}  // namespace MorvaEngine

namespace MorvaEngine::UI {

class Text;
class Graphic;

// A field of this type is among the serialized ones, so the numbers are part of saved data. Add a
// new entry with an unused value instead of renumbering, and repeat it in the name list below.
enum class InputFieldContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
MORVA_ENUM_NAMED("MorvaEngine.UI", InputFieldContentType, "InputField/ContentType", Standard, Autocorrected,
                 IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom)
enum class InputFieldInputType : int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
MORVA_ENUM_NAMED("MorvaEngine.UI", InputFieldInputType, "InputField/InputType", Standard, AutoCorrect, Password)
enum class InputFieldCharacterValidation : int32_t {
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5,
};
MORVA_ENUM_NAMED("MorvaEngine.UI", InputFieldCharacterValidation, "InputField/CharacterValidation", None, Integer,
                 Decimal, Alphanumeric, Name, EmailAddress)
enum class InputFieldLineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
// A further multi-line mode added here would also have to be added to get_multiLine, which names
// the two multi-line values one by one and returns false for anything else.
MORVA_ENUM_NAMED("MorvaEngine.UI", InputFieldLineType, "InputField/LineType", SingleLine, MultiLineSubmit,
                 MultiLineNewline)
enum class InputFieldEditState : int32_t { Continue = 0, Finish = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", InputFieldEditState, "InputField/EditState", Continue, Finish)

class InputFieldSubmitEvent : public MorvaEngine::Events::MorvaEvent<System::String*> {
    // The class sits at namespace level but is registered under the nested name
    // "InputField/SubmitEvent". The alias in InputField gives C++ callers the same nested
    // spelling, so the name has to agree in both places.
    MORVA_CLASS_NAMED("MorvaEngine.UI", InputFieldSubmitEvent, "InputField/SubmitEvent",
                      MorvaEngine::Events::MorvaEvent<System::String*>)
};
class InputFieldOnChangeEvent : public MorvaEngine::Events::MorvaEvent<System::String*> {
    MORVA_CLASS_NAMED("MorvaEngine.UI", InputFieldOnChangeEvent, "InputField/OnChangeEvent",
                      MorvaEngine::Events::MorvaEvent<System::String*>)
};
// (text, insertion index, typed character) -> the character to insert, or U+0000 to reject it.
class InputFieldOnValidateInput : public managed::DelegateOf<char16_t(System::String*, int32_t, char16_t)> {
    // The base given for registration is System::MulticastDelegate, not the DelegateOf template
    // that the C++ class derives from; the template only supplies the typed call signature.
    MORVA_CLASS_NAMED("MorvaEngine.UI", InputFieldOnValidateInput, "InputField/OnValidateInput",
                      System::MulticastDelegate)
};

class InputField : public Selectable,
                   public EventSystems::IUpdateSelectedHandler,
                   public EventSystems::IBeginDragHandler,
                   public EventSystems::IDragHandler,
                   public EventSystems::IEndDragHandler,
                   public EventSystems::IPointerClickHandler,
                   public EventSystems::ISubmitHandler,
                   public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", InputField, Selectable)
  public:
    using ContentType = InputFieldContentType;
    using InputType = InputFieldInputType;
    using CharacterValidation = InputFieldCharacterValidation;
    using LineType = InputFieldLineType;
    using EditState = InputFieldEditState;
    using SubmitEvent = InputFieldSubmitEvent;
    using OnChangeEvent = InputFieldOnChangeEvent;
    using OnValidateInput = InputFieldOnValidateInput;

    static constexpr float kHScrollSpeed = 0.05f;
    static constexpr float kVScrollSpeed = 0.1f;
    // Three separate characters with no terminating zero, so this has to be scanned by its length
    // of 3 and not handed to code that expects a C string.
    static constexpr char16_t kSeparators[3] = {u' ', u'.', u','};
    // Unlike kSeparators this is a zero-terminated literal, so a scan can stop at U+0000. Neither
    // '@' nor '.' is in it, so code that accepts those in an address has to test for them
    // separately.
    static constexpr const char16_t* kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
    // The open on-screen keyboard; one for all fields.
    static managed::StaticRoot<MorvaEngine::TouchScreenKeyboard> m_Keyboard;

    InputField();

    // --- properties ---
    System::String* get_text();
    void set_text(System::String* value);
    float get_caretBlinkRate() const { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    Text* get_textComponent() const { return m_TextComponent; }
    void set_textComponent(Text* value);
    Graphic* get_placeholder() const { return m_Placeholder; }
    void set_placeholder(Graphic* value);
    SubmitEvent* get_onEndEdit() const { return m_EndEdit; }
    void set_onEndEdit(SubmitEvent* value);
    OnChangeEvent* get_onValueChange() const { return m_OnValueChange; }
    void set_onValueChange(OnChangeEvent* value);
    OnValidateInput* get_onValidateInput() const { return m_OnValidateInput; }
    void set_onValidateInput(OnValidateInput* value);
    Color get_selectionColor() const { return m_SelectionColor; }
    void set_selectionColor(Color value);
    int32_t get_characterLimit() const { return m_CharacterLimit; }
    void set_characterLimit(int32_t value);
    char16_t get_asteriskChar() const { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value);
    ContentType get_contentType() const { return m_ContentType; }
    void set_contentType(ContentType value);
    LineType get_lineType() const { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() const { return m_InputType; }
    void set_inputType(InputType value);
    MorvaEngine::TouchScreenKeyboardType get_keyboardType() const { return m_KeyboardType; }
    void set_keyboardType(MorvaEngine::TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() const { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    // Worked out from m_LineType on every call, so there is no second flag to keep in step.
    // SingleLine (0) gives false; MultiLineSubmit (1) and MultiLineNewline (2) both give true.
    bool get_multiLine() const {
        return m_LineType == LineType::MultiLineSubmit || m_LineType == LineType::MultiLineNewline;
    }
    // Reports m_AllowInput alone. A field that has only m_ShouldActivateNextUpdate set still reads
    // as not focused.
    bool get_isFocused() const { return m_AllowInput; }
    bool get_wasCanceled() const { return m_WasCanceled; }
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value);
    int32_t get_caretPosition();
    void set_caretPosition(int32_t value);
    int32_t get_selectionAnchorPosition();
    void set_selectionAnchorPosition(int32_t value);
    int32_t get_selectionFocusPosition();
    void set_selectionFocusPosition(int32_t value);

    // --- focus ---
    void ActivateInputField();
    void DeactivateInputField();
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void ProcessEvent(MorvaEngine::Event* e);
    // The screen point in the text component's local space.
    Vector2 ScreenToLocal(Vector2 screen);

    // --- event handlers and lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    // Overriding an inherited handler replaces it, so the base behaviour runs only where the body
    // calls the base version by name.
    void DoStateTransition(SelectionState state, bool instant) override;
    void OnPointerDown(PointerEventData* eventData) override;
    void OnSelect(BaseEventData* eventData) override;
    void OnDeselect(BaseEventData* eventData) override;
    virtual void LateUpdate();
    virtual void OnBeginDrag(PointerEventData* eventData) override;
    virtual void OnDrag(PointerEventData* eventData) override;
    virtual void OnEndDrag(PointerEventData* eventData) override;
    virtual void OnUpdateSelected(BaseEventData* eventData) override;
    virtual void OnPointerClick(PointerEventData* eventData) override;
    virtual void OnSubmit(BaseEventData* eventData) override;
    virtual void Rebuild(CanvasUpdate update) override;
    // The Component:: qualifier matters: a plain get_transform() here would resolve to this same
    // override and recurse without end. IsDestroyed below is qualified for the same reason.
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    // --- editing model (protected or private in the managed class; open here for the suite) ---
    MorvaEngine::TextGenerator* get_cachedInputTextGenerator();
    int32_t get_caretPositionInternal();
    void set_caretPositionInternal(int32_t value);
    int32_t get_caretSelectPositionInternal();
    void set_caretSelectPositionInternal(int32_t value);
    // Edits the caller's variable in place and returns nothing, so pass a variable that may be
    // overwritten.
    void ClampPos(int32_t& pos);
    // Compares the two ends without assuming an order. Ends 2 and 5 count as a selection, and so
    // do 5 and 2, while 4 and 4 is a bare caret. Code that cuts out the selected range therefore
    // has to sort the ends first.
    bool get_hasSelection() { return get_caretPositionInternal() != get_caretSelectPositionInternal(); }
    // Static, so the clipboard belongs to no one field: text put there through one field can be
    // read through another.
    static System::String* get_clipboard();
    static void set_clipboard(System::String* value);
    void EnforceContentType();
    void SetToCustom();
    // The array behind an initializer_list lives only as long as the call's full expression, so
    // the list has to be used during the call and not stored.
    void SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed);
    void SendOnValueChanged();
    void SendOnSubmit();
    // The two Append overloads are separate virtuals. A subclass that overrides just one hides the
    // other from calls made through the subclass type, unless it adds a using declaration.
    virtual void Append(System::String* input);
    virtual void Append(char16_t input);
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void ForwardSpace();
    System::String* GetSelectedString();
    void SelectAll();
    void OnFocus() { SelectAll(); }
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    // Fixes goToFirstChar to true. A caller that wants the other behaviour at the edge has to use
    // the two-argument form and pass false; MoveDown is paired in the same way.
    void MoveUp(bool shift) { MoveUp(shift, true); }
    void MoveUp(bool shift, bool goToFirstChar);
    void MoveDown(bool shift) { MoveDown(shift, true); }
    void MoveDown(bool shift, bool goToLastChar);
    int32_t FindtNextWordBegin();
    int32_t FindtPrevWordBegin();
    int32_t DetermineCharacterLine(int32_t charPos, MorvaEngine::TextGenerator* gen);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
    // Takes the same three values in the same order as the OnValidateInput delegate and also
    // returns a character, so the result can replace the typed character and is more than a yes or
    // no.
    char16_t Validate(System::String* text, int32_t pos, char16_t ch);
    EditState KeyPressed(MorvaEngine::Event* evt);
    bool IsValidChar(char16_t c);
    void UpdateLabel();
    int32_t GetCharacterIndexFromPosition(Vector2 pos);
    int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, MorvaEngine::TextGenerator* gen);
    // Both line helpers are static and see only the generator passed in. They cannot apply
    // m_DrawStart, so any shift between generator indices and positions in m_Text is up to the
    // caller.
    static int32_t GetLineStartPosition(MorvaEngine::TextGenerator* gen, int32_t line);
    static int32_t GetLineEndPosition(MorvaEngine::TextGenerator* gen, int32_t line);
    // The range comes back through drawStart and drawEnd. If m_DrawStart and m_DrawEnd are passed,
    // the fields change while the method is still running, so a caller that needs the old range
    // has to copy it first.
    void SetDrawRangeToContainCaretPosition(MorvaEngine::TextGenerator* gen, int32_t caretPos, int32_t& drawStart,
                                            int32_t& drawEnd);
    void ActivateInputFieldInternal();
    bool MayDrag(PointerEventData* eventData);
    managed::Enumerator MouseDragOutsideRect(PointerEventData* eventData);
    void MarkGeometryAsDirty();
    void SetCaretVisible();
    void SetCaretActive();
    managed::Enumerator CaretBlink();
    void UpdateGeometry();
    void AssignPositioningIfNeeded();
    void OnFillVBO(managed::List<UIVertex>* vbo);
    // Has no parameters and no result, so what it builds stays in the object. m_CursorVerts starts
    // null, and the array has to exist before anything indexes it.
    void CreateCursorVerts();
    void GenerateCursor(managed::List<UIVertex>* vbo, Vector2 roundingOffset);
    void GenerateHightlight(managed::List<UIVertex>* vbo, Vector2 roundingOffset);

    // --- serialized fields ---
    Text* m_TextComponent = nullptr;
    Graphic* m_Placeholder = nullptr;
    // Stored beside the line, input, keyboard and validation settings instead of being computed
    // from them. Writing one of these fields directly can leave the content type and the detailed
    // settings in disagreement.
    ContentType m_ContentType = ContentType::Standard;
    InputType m_InputType = InputType::Standard;
    char16_t m_AsteriskChar = u'*';
    MorvaEngine::TouchScreenKeyboardType m_KeyboardType = MorvaEngine::TouchScreenKeyboardType::Default;
    LineType m_LineType = LineType::SingleLine;
    bool m_HideMobileInput = false;
    CharacterValidation m_CharacterValidation = CharacterValidation::None;
    int32_t m_CharacterLimit = 0;
    SubmitEvent* m_EndEdit = nullptr;
    OnChangeEvent* m_OnValueChange = nullptr;
    OnValidateInput* m_OnValidateInput = nullptr;
    // Channels are 0 to 255 values scaled to the range 0 to 1: 168/255 is about 0.66, 206/255
    // about 0.81, and the alpha 192/255 about 0.75, a partly transparent light blue. The .0f
    // suffixes keep the division from being done on integers.
    Color m_SelectionColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    System::String* m_Text = nullptr;
    float m_CaretBlinkRate = 1.7f;

    // --- run-time fields ---
    int32_t m_CaretPosition = 0;
    // The far end of the selection; equal to m_CaretPosition when nothing is selected. Prefer the
    // internal accessors to the raw fields, because get_hasSelection compares what the accessors
    // return.
    int32_t m_CaretSelectPosition = 0;
    // Starts null, as does m_CachedInputRenderer, so drawing code that can run before the
    // companion object exists has to check for that.
    MorvaEngine::RectTransform* caretRectTrans = nullptr;
    managed::Array<UIVertex>* m_CursorVerts = nullptr;
    MorvaEngine::TextGenerator* m_InputTextCache = nullptr;
    MorvaEngine::CanvasRenderer* m_CachedInputRenderer = nullptr;
    bool m_PreventFontCallback = false;
    managed::List<UIVertex>* m_Vbo = nullptr;
    bool m_AllowInput = false;
    bool m_ShouldActivateNextUpdate = false;
    bool m_UpdateDrag = false;
    bool m_DragPositionOutOfBounds = false;
    bool m_CaretVisible = false;
    MorvaEngine::Coroutine* m_BlinkCoroutine = nullptr;
    float m_BlinkStartTime = 0.0f;
    int32_t m_DrawStart = 0;
    int32_t m_DrawEnd = 0;
    MorvaEngine::Coroutine* m_DragCoroutine = nullptr;
    // Managed strings are immutable, so keeping this pointer is enough to preserve an earlier
    // value: an edit puts a new string in m_Text and leaves this one unchanged.
    System::String* m_OriginalText = nullptr;
    bool m_WasCanceled = false;
    bool m_HasDoneFocusTransition = false;
    MorvaEngine::Event* m_ProcessingEvent = nullptr;
    // The two dirty-vertices callbacks registered on the text component while enabled.
    MorvaEngine::Events::MorvaAction<>* m_MarkDirtyCallback = nullptr;
    // Holding both delegates in fields lets the same objects be passed again when unregistering.
    // If the text component is replaced while the field is enabled, the registrations have to move
    // with it, or the old text would go on calling back.
    MorvaEngine::Events::MorvaAction<>* m_UpdateLabelCallback = nullptr;

  private:
    // Private, unlike the editing methods above, so the suite can reach these two lengths only
    // through the public methods.
    int32_t TextLength();
    int32_t CompositionLength();
};

}  // namespace MorvaEngine::UI
