#pragma once
// UIInput turns a label into an editable text field. With a touch-screen keyboard the keyboard's text flows
// into the field every frame (or, with hidden input, only the characters typed since the last frame after a
// "|" marker) and its done key submits; elsewhere typed characters and the input-method composition come
// from the engine's input and the field draws its own caret and selection. Every character passes one of
// six rules or a screen's callback, the length is limited, and the value can be kept in the player
// preferences. UIInputOnGUI only exists so objects carrying it load.

#include <cstdint>
#include <string>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace MorvaEngine {
class GameObject;
class Texture2D;
class TouchScreenKeyboard;
enum class RuntimePlatform : int32_t;
}  // namespace MorvaEngine
class EventDelegate;
class UILabel;
class UITexture;

// UIInput/InputType, UIInput/Validation, UIInput/KeyboardType, UIInput/OnReturnKey.
enum class UIInputInputType : int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
MORVA_ENUM_NAMED("", UIInputInputType, "UIInput/InputType", Standard, AutoCorrect, Password)
enum class UIInputValidation : int32_t { None = 0, Integer = 1, Float = 2, Alphanumeric = 3, Username = 4, Name = 5 };
MORVA_ENUM_NAMED("", UIInputValidation, "UIInput/Validation", None, Integer, Float, Alphanumeric, Username, Name)
enum class UIInputKeyboardType : int32_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7
};
MORVA_ENUM_NAMED("", UIInputKeyboardType, "UIInput/KeyboardType", Default, ASCIICapable, NumbersAndPunctuation, URL,
                 NumberPad, PhonePad, NamePhonePad, EmailAddress)
enum class UIInputOnReturnKey : int32_t { Default = 0, Submit = 1, NewLine = 2 };
MORVA_ENUM_NAMED("", UIInputOnReturnKey, "UIInput/OnReturnKey", Default, Submit, NewLine)

// UIInput/OnValidate: (text so far, insertion index, added character) -> the character to insert, or 0.
class UIInputOnValidate : public managed::DelegateOf<char16_t(System::String*, int32_t, char16_t)> {
    MORVA_CLASS_NAMED("", UIInputOnValidate, "UIInput/OnValidate", System::MulticastDelegate)
};

class UIInput : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIInput, MorvaEngine::MonoBehaviour)
  public:
    using InputType = UIInputInputType;
    using Validation = UIInputValidation;
    using KeyboardType = UIInputKeyboardType;
    using OnReturnKey = UIInputOnReturnKey;
    using OnValidate = UIInputOnValidate;
    using Color = MorvaEngine::Color;
    using String = System::String;
    using DelegateList = managed::List<EventDelegate*>;

    // The field whose submit or change callbacks are running.
    static managed::StaticRoot<UIInput> current;
    // The field that has the selection.
    static managed::StaticRoot<UIInput> selection;

    // Whether selecting a field opens the touch-screen keyboard: the platform the engine reports; tests
    // point it at a desktop platform to reach the typed-character path.
    static bool UsesTouchKeyboard();
    static void SetPlatformOverride(MorvaEngine::RuntimePlatform platform);
    static void ClearPlatformOverride();

    UIInput();

    String* get_value();
    void set_value(String* value);
    String* get_text() { return get_value(); }
    void set_text(String* value) { set_value(value); }
    String* get_defaultText();
    void set_defaultText(String* value);
    bool get_isSelected();
    void set_isSelected(bool value);
    bool get_selected() { return get_isSelected(); }
    void set_selected(bool value) { set_isSelected(value); }
    bool get_inputShouldBeHidden();
    int32_t get_cursorPosition();
    void set_cursorPosition(int32_t value);
    int32_t get_selectionStart();
    void set_selectionStart(int32_t value);
    int32_t get_selectionEnd();
    void set_selectionEnd(int32_t value);
    UITexture* get_caret() { return mCaret.Get(); }

    String* Validate(String* val);
    void Start();
    void Submit();
    void UpdateLabel();
    void RemoveFocus() { set_isSelected(false); }
    void SaveValue() { SaveToPlayerPrefs(mValue); }
    void LoadValue();
    void OnDisable() { Cleanup(); }

    managed::Ref<UILabel> label;
    InputType inputType = InputType::Standard;
    OnReturnKey onReturnKey = OnReturnKey::Default;
    KeyboardType keyboardType = KeyboardType::Default;
    bool hideInput = false;
    bool selectAllTextOnFocus = true;
    Validation validation = Validation::None;
    int32_t characterLimit = 0;
    String* savedAs = nullptr;

  private:
    managed::Ref<MorvaEngine::GameObject> selectOnTab;

  public:
    Color activeTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color caretColor{1.0f, 1.0f, 1.0f, 0.8f};
    Color selectionColor{1.0f, 223.0f / 255.0f, 141.0f / 255.0f, 0.5f};
    DelegateList* onSubmit = nullptr;
    DelegateList* onChange = nullptr;
    managed::Ref<OnValidate> onValidate;

    // Engine and UI camera messages, and the editing steps the keyboard paths use.
    virtual void OnSelect(bool isSelected);
    virtual void Update();
    void DoBackspace();
    virtual void Insert(String* text);

  protected:
    void Init();
    void SaveToPlayerPrefs(String* val);
    void OnSelectEvent();
    void OnDeselectEvent();
    String* GetLeftText();
    String* GetRightText();
    String* GetSelection();
    int32_t GetCharUnderMouse();
    virtual void OnPress(bool isPressed);
    virtual void OnDrag(MorvaEngine::Vector2 delta);
    virtual void Cleanup();
    void SetPivotToLeft();
    void SetPivotToRight();
    void RestoreLabelPivot();
    void ExecuteOnChange();
    char16_t Validate(String* text, int32_t pos, char16_t ch);

    String* mValue = nullptr;
    String* mDefaultText = nullptr;
    Color mDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mPosition = 0.0f;
    bool mDoInit = true;
    UIWidgetPivot mPivot = UIWidgetPivot::TopLeft;
    bool mLoadSavedValue = true;
    static int32_t mDrawStart;
    static managed::StaticRoot<String> mLastIME;
    static managed::StaticRoot<MorvaEngine::TouchScreenKeyboard> mKeyboard;

  private:
    static bool mWaitForKeyboard;

  protected:
    int32_t mSelectionStart = 0;
    int32_t mSelectionEnd = 0;
    managed::Ref<UITexture> mHighlight;
    managed::Ref<UITexture> mCaret;
    managed::Ref<MorvaEngine::Texture2D> mBlankTex;
    float mNextBlink = 0.0f;
    float mLastAlpha = 0.0f;
    String* mCached = nullptr;
    int32_t mSelectMe = -1;

  private:
    // One character through the screen's callback or the rule; 0 refuses it.
    char16_t Accept(const std::u16string& soFar, char16_t ch);
    bool KeyboardOpen();
    void OpenKeyboard();
    void ReadKeyboard();
    void ReadTypedCharacters();
    void DrawOverlay();
};

class UIInputOnGUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIInputOnGUI, MorvaEngine::MonoBehaviour)
};
