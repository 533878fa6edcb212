#pragma once
// A drop-down list on a clickable widget. Opening builds a temporary "Drop-down List" child (background,
// highlight, one label per item with its own collider and listener), places it below or above the widget
// or at the touch, keeps it on screen and animates it in; hover, press and the arrow keys move the
// highlight, a press chooses and announces the item, and the following click closes the list.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace MorvaEngine {
class Font;
class GameObject;
}  // namespace MorvaEngine
class EventDelegate;
class UIAtlas;
class UIFont;
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;

// UIPopupList/Position and UIPopupList/OpenOn.
enum class UIPopupListPosition : int32_t { Auto = 0, Above = 1, Below = 2 };
MORVA_ENUM_NAMED("", UIPopupListPosition, "UIPopupList/Position", Auto, Above, Below)
enum class UIPopupListOpenOn : int32_t { ClickOrTap = 0, RightClick = 1, DoubleClick = 2, Manual = 3 };
MORVA_ENUM_NAMED("", UIPopupListOpenOn, "UIPopupList/OpenOn", ClickOrTap, RightClick, DoubleClick, Manual)
// UIPopupList/LegacyEvent: the older selection callback.
class UIPopupListLegacyEvent : public managed::DelegateOf<void(System::String*)> {
    MORVA_CLASS_NAMED("", UIPopupListLegacyEvent, "UIPopupList/LegacyEvent", System::MulticastDelegate)
};

class UIPopupList : public UIWidgetContainer {
    MORVA_CLASS("", UIPopupList, UIWidgetContainer)
  public:
    using Position = UIPopupListPosition;
    using OpenOn = UIPopupListOpenOn;
    using LegacyEvent = UIPopupListLegacyEvent;
    using Color = MorvaEngine::Color;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr float animSpeed = 0.15f;
    // The list whose selection is being announced.
    static managed::StaticRoot<UIPopupList> current;

    UIPopupList();

    LegacyEvent* get_onSelectionChange() const { return mLegacyEvent; }
    void set_onSelectionChange(LegacyEvent* value) { mLegacyEvent = value; }
    bool get_isOpen() const { return mChild.Get() != nullptr; }
    System::String* get_value() const { return mSelectedItem; }
    void set_value(System::String* value);
    System::String* get_selection() const { return mSelectedItem; }
    void set_selection(System::String* value) { set_value(value); }
    System::Object* get_data();
    MorvaEngine::Object* get_ambigiousFont();
    void set_ambigiousFont(MorvaEngine::Object* value);
    bool get_isValid() const;
    int32_t get_activeFontSize();
    float get_activeFontScale();
    bool get_handleEvents();
    void set_handleEvents(bool value);

    void Clear();
    void AddItem(System::String* text) { AddItem(text, nullptr); }
    void AddItem(System::String* text, System::Object* data);
    void Show();
    void Close();

    void OnEnable();
    void OnValidate();
    void Start();
    void OnLocalize();
    void OnClick();
    void OnDoubleClick();
    void OnKey(MorvaEngine::KeyCode key);
    void OnSelect(bool isSelected);
    void OnDisable();

    managed::Ref<UIAtlas> atlas;
    managed::Ref<UIFont> bitmapFont;
    managed::Ref<MorvaEngine::Font> trueTypeFont;
    int32_t fontSize = 16;
    MorvaEngine::FontStyle fontStyle = MorvaEngine::FontStyle::Normal;
    System::String* backgroundSprite = nullptr;
    System::String* highlightSprite = nullptr;
    Position position = Position::Auto;
    LiroTextAlignment alignment = LiroTextAlignment::Left;
    managed::List<System::String*>* items = nullptr;
    managed::List<System::Object*>* itemData = nullptr;
    Vector2 padding{4.0f, 4.0f};
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    bool isAnimated = true;
    bool isLocalized = false;
    OpenOn openOn = OpenOn::ClickOrTap;
    managed::List<EventDelegate*>* onChange = nullptr;

  protected:
    void TriggerCallbacks();
    void OnItemHover(MorvaEngine::GameObject* go, bool isOver);
    void OnItemPress(MorvaEngine::GameObject* go, bool isPressed);
    void OnItemClick(MorvaEngine::GameObject* go);
    void Highlight(UILabel* lbl, bool instant);
    void Select(UILabel* lbl, bool instant);
    managed::Enumerator UpdateTweenPosition();
    managed::Enumerator CloseIfUnselected();
    Vector3 GetHighlightPosition();
    void AnimateColor(UIWidget* widget);
    void AnimatePosition(UIWidget* widget, bool placeAbove, float bottom);
    void AnimateScale(UIWidget* widget, bool placeAbove, float bottom);
    void Animate(UIWidget* widget, bool placeAbove, float bottom);

  private:
    System::String* mSelectedItem = nullptr;
    managed::Ref<UIPanel> mPanel;
    managed::Ref<MorvaEngine::GameObject> mChild;
    managed::Ref<UISprite> mBackground;
    managed::Ref<UISprite> mHighlight;
    managed::Ref<UILabel> mHighlightedLabel;
    managed::List<UILabel*>* mLabelList = nullptr;
    float mBgBorder = 0.0f;
    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* functionName = nullptr;
    float textScale = 0.0f;
    managed::Ref<UIFont> font;
    managed::Ref<UILabel> textLabel;
    LegacyEvent* mLegacyEvent = nullptr;
    bool mUseDynamicFont = false;
    bool mTweening = false;
};
