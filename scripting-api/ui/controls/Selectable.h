/*
 * Sets out the state an interactive control carries and the virtual points where derived controls
 * change its behaviour. The colour, sprite and navigation settings are handed out as copies, so an
 * edit takes a get, a change and a set, while the animation triggers are handed out as the live
 * object. Three booleans record the pointer and selection situation, and a single SelectionState
 * is stored beside them, so writing a flag does not by itself change the state. A derived control
 * can override the FindSelectableOn methods to keep an axis for itself, as Slider does.
 */
#pragma once
// MorvaEngine.UI.Selectable: the base of the interactive canvas controls. It keeps the registry of
// enabled selectables, turns the pointer and selection flags into a selection state, shows that
// state through a colour tint, a sprite swap or an animator trigger, and answers move events with
// a neighbour (an explicit one or the best-scoring selectable in the move direction). The four
// value holders every control serializes (ColorBlock, SpriteState, AnimationTriggers, Navigation)
// live here too.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine {
class Animator;
class CanvasGroup;
class RectTransform;
class Sprite;
}  // namespace MorvaEngine

namespace MorvaEngine::UI {

class Graphic;
class Image;
// Declared ahead of its definition because Navigation holds pointers to selectables, while
// Selectable in turn holds a Navigation by value and so needs that struct complete first.
class Selectable;

// A plain value: get_colors returns a copy, so changing the result has no effect on the control
// until it is passed back through set_colors.
struct ColorBlock {
    MORVA_VALUE_TYPE("MorvaEngine.UI", ColorBlock)
  public:
    // The fields have no initializers. A value-initialized block is all zeros, multiplier
    // included, which is why Selectable starts from get_defaultColorBlock instead.
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorMultiplier;
    float m_FadeDuration;

    Color get_normalColor() const { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() const { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() const { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() const { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }
    // A fresh block on each call.
    static ColorBlock get_defaultColorBlock();
};

// There is no sprite for the normal state, because DoSpriteSwap without a sprite falls back to the
// image's own. Like ColorBlock this is copied in and out of the control.
struct SpriteState {
    MORVA_VALUE_TYPE("MorvaEngine.UI", SpriteState)
  public:
    MorvaEngine::Sprite* m_HighlightedSprite;
    MorvaEngine::Sprite* m_PressedSprite;
    MorvaEngine::Sprite* m_DisabledSprite;

    MorvaEngine::Sprite* get_highlightedSprite() const { return m_HighlightedSprite; }
    void set_highlightedSprite(MorvaEngine::Sprite* value) { m_HighlightedSprite = value; }
    MorvaEngine::Sprite* get_pressedSprite() const { return m_PressedSprite; }
    void set_pressedSprite(MorvaEngine::Sprite* value) { m_PressedSprite = value; }
    MorvaEngine::Sprite* get_disabledSprite() const { return m_DisabledSprite; }
    void set_disabledSprite(MorvaEngine::Sprite* value) { m_DisabledSprite = value; }
};

// A reference type, unlike the other three holders. Code that takes it from get_animationTriggers
// edits the control's own object, and these setters only store the string, so such an edit does
// not pass through set_animationTriggers.
class AnimationTriggers : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", AnimationTriggers, System::Object)
  public:
    static constexpr const char* kDefaultNormalAnimName = "Normal";
    // The text is "Highlighted" although the constant says selected; SelectionState has no
    // separate selected value either.
    static constexpr const char* kDefaultSelectedAnimName = "Highlighted";
    static constexpr const char* kDefaultPressedAnimName = "Pressed";
    static constexpr const char* kDefaultDisabledAnimName = "Disabled";

    AnimationTriggers();

    System::String* get_normalTrigger() const { return m_NormalTrigger; }
    void set_normalTrigger(System::String* value) { m_NormalTrigger = value; }
    System::String* get_highlightedTrigger() const { return m_HighlightedTrigger; }
    void set_highlightedTrigger(System::String* value) { m_HighlightedTrigger = value; }
    System::String* get_pressedTrigger() const { return m_PressedTrigger; }
    void set_pressedTrigger(System::String* value) { m_PressedTrigger = value; }
    System::String* get_disabledTrigger() const { return m_DisabledTrigger; }
    void set_disabledTrigger(System::String* value) { m_DisabledTrigger = value; }

    System::String* m_NormalTrigger = nullptr;
    System::String* m_HighlightedTrigger = nullptr;
    System::String* m_PressedTrigger = nullptr;
    System::String* m_DisabledTrigger = nullptr;
};

// Flags: Automatic is both axis bits.
enum class NavigationMode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
// The enum stands outside Navigation so that it can be bound under the nested name
// "Navigation/Mode". Since 1 | 2 = 3, a bit test for Horizontal also succeeds for Automatic; code
// that means Automatic alone has to compare the whole value, as Slider does. Explicit (4) shares
// no bit with the axis modes.
MORVA_ENUM_NAMED("MorvaEngine.UI", NavigationMode, "Navigation/Mode", None, Horizontal, Vertical, Automatic, Explicit)

struct Navigation {
    MORVA_VALUE_TYPE("MorvaEngine.UI", Navigation)
  public:
    using Mode = NavigationMode;

    // Zero here means None, so a value-initialized Navigation has navigation switched off.
    // Selectable gets its Automatic start from get_defaultNavigation.
    NavigationMode m_Mode;
    // The four targets may be null and are independent of the mode: set_mode leaves them as they
    // are, so switching away from Explicit and back keeps them.
    Selectable* m_SelectOnUp;
    Selectable* m_SelectOnDown;
    Selectable* m_SelectOnLeft;
    Selectable* m_SelectOnRight;

    NavigationMode get_mode() const { return m_Mode; }
    void set_mode(NavigationMode value) { m_Mode = value; }
    Selectable* get_selectOnUp() const { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* get_selectOnDown() const { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* get_selectOnLeft() const { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* get_selectOnRight() const { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }
    // Automatic, with no explicit targets.
    static Navigation get_defaultNavigation();
};

enum class SelectableTransition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
// Bound under the nested name that matches the Transition alias inside Selectable. The values are
// exclusive choices, not flags, so ColorTint and SpriteSwap do not combine into Animation even
// though 1 | 2 = 3.
MORVA_ENUM_NAMED("MorvaEngine.UI", SelectableTransition, "Selectable/Transition", None, ColorTint, SpriteSwap,
                 Animation)
enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
// Exactly one of these is stored at a time, whereas the pointer and selection flags can be true
// together. A control that is selected, hovered and held down still has to settle on one value.
MORVA_ENUM_NAMED("MorvaEngine.UI", SelectionState, "Selectable/SelectionState", Normal, Highlighted, Pressed, Disabled)

class Selectable : public EventSystems::UIBehaviour,
                   public EventSystems::IMoveHandler,
                   public EventSystems::IPointerDownHandler,
                   public EventSystems::IPointerUpHandler,
                   public EventSystems::IPointerEnterHandler,
                   public EventSystems::IPointerExitHandler,
                   public EventSystems::ISelectHandler,
                   public EventSystems::IDeselectHandler {
    MORVA_CLASS("MorvaEngine.UI", Selectable, EventSystems::UIBehaviour)
  public:
    using Transition = SelectableTransition;
    using BaseEventData = EventSystems::BaseEventData;
    using PointerEventData = EventSystems::PointerEventData;
    using AxisEventData = EventSystems::AxisEventData;

    // The enabled selectables, in the order they were enabled (the live list).
    static managed::List<Selectable*>* get_allSelectables();

    // Returns a copy. To change one target, copy the struct, edit the copy and hand it to
    // set_navigation.
    Navigation get_navigation() const { return m_Navigation; }
    void set_navigation(Navigation value);
    Transition get_transition() const { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock get_colors() const { return m_Colors; }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() const { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    // Returns the live object, not a copy.
    AnimationTriggers* get_animationTriggers() const { return m_AnimationTriggers; }
    void set_animationTriggers(AnimationTriggers* value);
    Graphic* get_targetGraphic() const { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() const { return m_Interactable; }
    void set_interactable(bool value);
    // The target graphic when it is an Image. Setting it writes the target graphic, nothing else.
    Image* get_image();
    void set_image(Image* value);
    // The Animator of this game object, looked up on each use.
    MorvaEngine::Animator* get_animator();

    // Both conditions must hold: with m_Interactable true and m_GroupsAllowInteraction false the
    // result is false. get_interactable reports only the control's own switch, so input code
    // should ask this method. It is virtual, so a derived control can add conditions of its own.
    virtual bool IsInteractable() { return m_GroupsAllowInteraction && m_Interactable; }

    // Navigation.
    Selectable* FindSelectable(Vector3 dir);
    // These four are virtual so that a control can claim a direction by returning null. Slider
    // does this along its own axis and then treats the move as a change of value.
    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    virtual void OnMove(AxisEventData* eventData) override;
    // Where `dir` (local, 2D) leaves the rectangle, in its local space; zero for a null rect.
    static Vector3 GetPointOnRectEdge(MorvaEngine::RectTransform* rect, Vector2 dir);

    // Pointer and selection handlers.
    virtual void OnPointerDown(PointerEventData* eventData) override;
    virtual void OnPointerUp(PointerEventData* eventData) override;
    virtual void OnPointerEnter(PointerEventData* eventData) override;
    virtual void OnPointerExit(PointerEventData* eventData) override;
    virtual void OnSelect(BaseEventData* eventData) override;
    virtual void OnDeselect(BaseEventData* eventData) override;
    // Makes this the event system's selection (nothing while it is changing the selection, or
    // without an event system).
    virtual void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasGroupChanged() override;

    // The value stored by the last update, not one computed on the call, so it can lag behind the
    // flags below until the state is evaluated again.
    SelectionState get_currentSelectionState() const { return m_CurrentSelectionState; }
    bool get_isPointerInside() const { return m_IsPointerInside; }
    // This setter and the two like it store the flag and nothing more. A caller that wants the
    // look to follow must also run one of the evaluate methods.
    void set_isPointerInside(bool value) { m_IsPointerInside = value; }
    bool get_isPointerDown() const { return m_IsPointerDown; }
    void set_isPointerDown(bool value) { m_IsPointerDown = value; }
    bool get_hasSelection() const { return m_HasSelection; }
    void set_hasSelection(bool value) { m_HasSelection = value; }

    bool IsPressed();
    // The older form; the event data is not used.
    bool IsPressed(BaseEventData*) { return IsPressed(); }
    bool IsHighlighted(BaseEventData* eventData);
    void UpdateSelectionState(BaseEventData* eventData);
    void EvaluateAndTransitionToSelectionState(BaseEventData* eventData);
    // The flag chooses between an immediate change and a gradual one. OnSetProperty passes false,
    // so edits to properties take the gradual path.
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    virtual void InstantClearState();
    // Virtual, so a derived control can replace or extend how a state is shown without touching
    // how it is chosen.
    virtual void DoStateTransition(SelectionState state, bool instant);

    Navigation m_Navigation = Navigation::get_defaultNavigation();
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors = ColorBlock::get_defaultColorBlock();
    SpriteState m_SpriteState{};
    // Created per control, so two selectables do not share triggers unless one is given the
    // other's object.
    AnimationTriggers* m_AnimationTriggers = managed::New<AnimationTriggers>();
    bool m_Interactable = true;
    Graphic* m_TargetGraphic = nullptr;
    // Starts true, so a new control is usable until its groups say otherwise. It is kept apart
    // from m_Interactable so that a group's block does not overwrite the control's own setting.
    bool m_GroupsAllowInteraction = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
    // The list belongs to this instance and is allocated together with it.
    managed::List<MorvaEngine::CanvasGroup*>* m_CanvasGroupCache =
        managed::New<managed::List<MorvaEngine::CanvasGroup*>>();
    // These three are independent inputs: the pointer can be held down after leaving the control,
    // and a selection can exist with no pointer near it. Keep them separate rather than deriving
    // one from another.
    bool m_IsPointerInside = false;
    bool m_IsPointerDown = false;
    bool m_HasSelection = false;

  protected:
    void StartColorTween(Color targetColor, bool instant);
    // Shows `newSprite` on the target image (none: the image's own sprite).
    void DoSpriteSwap(MorvaEngine::Sprite* newSprite);
    // Takes a trigger name, such as one of the strings held by AnimationTriggers.
    void TriggerAnimation(System::String* triggername);

  private:
    // Re-evaluates the whole state instead of patching the look, so a changed setting is shown for
    // whatever state the control is in.
    void OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }
    void Navigate(AxisEventData* eventData, Selectable* sel);
};

}  // namespace MorvaEngine::UI
