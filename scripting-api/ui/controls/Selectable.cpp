/*
 * Turns pointer, selection and enable events into one of four visual states for a control, and
 * moves the selection between controls. Handlers set the inside, down and selected flags first,
 * then have EvaluateAndTransitionToSelectionState pick a state from them, which DoStateTransition
 * shows as a tint, sprite or animator trigger. Enabled controls sit in one static registry, which
 * FindSelectable scans for the best neighbour in a direction. The closing MORVA_BIND blocks
 * describe the types' fields, properties and methods to the managed runtime.
 */
#include "scripting-api/ui/controls/Selectable.h"

#include <cmath>
#include <limits>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/core/Image.h"

namespace MorvaEngine::UI {
using detail::Live;
using detail::SameObject;
using EventSystems::EventSystem;
using EventSystems::MoveDirection;

namespace {
managed::StaticRoot<managed::List<Selectable*>> s_SelectableList{managed::StaticImage::Engine};

Color ColorFromBytes(int r, int g, int b, int a) {
    return Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                 static_cast<float>(a) / 255.0f};
}

System::String* TriggerName(const char* name) { return System::String::New(name); }
}  // namespace

// --- value holders -------------------------------------------------------------------------------

ColorBlock ColorBlock::get_defaultColorBlock() {
    ColorBlock c{};
    c.m_NormalColor = ColorFromBytes(255, 255, 255, 255);
    c.m_HighlightedColor = ColorFromBytes(245, 245, 245, 255);
    c.m_PressedColor = ColorFromBytes(200, 200, 200, 255);
    c.m_DisabledColor = ColorFromBytes(200, 200, 200, 128);
    c.m_ColorMultiplier = 1.0f;
    c.m_FadeDuration = 0.1f;
    return c;
}

AnimationTriggers::AnimationTriggers()
    : m_NormalTrigger(TriggerName(kDefaultNormalAnimName)),
      m_HighlightedTrigger(TriggerName(kDefaultSelectedAnimName)),
      m_PressedTrigger(TriggerName(kDefaultPressedAnimName)),
      m_DisabledTrigger(TriggerName(kDefaultDisabledAnimName)) {}

Navigation Navigation::get_defaultNavigation() {
    Navigation n{};
    n.m_Mode = NavigationMode::Automatic;
    return n;
}

// --- registry and properties ---------------------------------------------------------------------

managed::List<Selectable*>* Selectable::get_allSelectables() {
    // Created on first use, so the first control to enable itself gets a list. Callers receive the
    // registry itself, not a copy: adding or removing entries changes what FindSelectable sees.
    if (s_SelectableList.Get() == nullptr) s_SelectableList = managed::New<managed::List<Selectable*>>();
    return s_SelectableList.Get();
}

// The setters down to set_interactable share one pattern: the helper's result decides whether
// OnSetProperty runs, so an assignment it reports as no change triggers no refresh.
void Selectable::set_navigation(Navigation value) {
    if (SetPropertyUtility::SetStruct(m_Navigation, value)) OnSetProperty();
}
void Selectable::set_transition(Transition value) {
    if (SetPropertyUtility::SetStruct(m_Transition, value)) OnSetProperty();
}
void Selectable::set_colors(ColorBlock value) {
    if (SetPropertyUtility::SetStruct(m_Colors, value)) OnSetProperty();
}
void Selectable::set_spriteState(SpriteState value) {
    if (SetPropertyUtility::SetStruct(m_SpriteState, value)) OnSetProperty();
}
void Selectable::set_animationTriggers(AnimationTriggers* value) {
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value)) OnSetProperty();
}
void Selectable::set_targetGraphic(Graphic* value) {
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value)) OnSetProperty();
}
void Selectable::set_interactable(bool value) {
    if (SetPropertyUtility::SetStruct(m_Interactable, value)) OnSetProperty();
}

MorvaEngine::Animator* Selectable::get_animator() { return GetComponent<MorvaEngine::Animator>(); }

// --- lifecycle -----------------------------------------------------------------------------------

void Selectable::Awake() {
    // A graphic assigned beforehand wins; only without one does the control fall back to the
    // Graphic on its own object. There may be none, which StartColorTween and DoSpriteSwap allow
    // for.
    if (!Live(m_TargetGraphic)) m_TargetGraphic = GetComponent<Graphic>();
}

// Joins the registry, then shows the starting state instantly instead of fading to it.
// m_HasSelection can already be true here, because OnSelect records the flag even while the
// control is inactive; such a control starts highlighted.
void Selectable::OnEnable() {
    get_allSelectables()->Add(this);
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

// Leaves the registry first, so navigation can no longer pick the control, then drops its flags
// and visuals. OnEnable adds one entry and this removes one, so the two must stay paired or
// duplicate entries build up.
void Selectable::OnDisable() {
    get_allSelectables()->Remove(this);
    InstantClearState();
}

void Selectable::OnDidApplyAnimationProperties() { InternalEvaluateAndTransitionToSelectionState(false); }

// Walks from this object up through its parents to decide whether canvas groups permit
// interaction. The walk ends at the first object with a group that is not interactable or that
// ignores its parents. Example: a blocked root above an interactable group with ignoreParentGroups
// set is never reached, so the result stays true.
void Selectable::OnCanvasGroupChanged() {
    bool groupAllowInteraction = true;
    MorvaEngine::Transform* t = get_transform();
    while (Live(t)) {
        t->get_gameObject()->GetComponents<MorvaEngine::CanvasGroup>(m_CanvasGroupCache);
        bool shouldBreak = false;
        for (int32_t i = 0; i < m_CanvasGroupCache->Count(); ++i) {
            MorvaEngine::CanvasGroup* group = (*m_CanvasGroupCache)[i];
            if (!group->get_interactable()) {
                groupAllowInteraction = false;
                shouldBreak = true;
            }
            // The inner loop has no early exit: another group on the same object may still forbid
            // interaction even when this one ignores its parents.
            if (group->get_ignoreParentGroups()) shouldBreak = true;
        }
        if (shouldBreak) break;
        t = t->get_parent();
    }
    if (groupAllowInteraction != m_GroupsAllowInteraction) {
        m_GroupsAllowInteraction = groupAllowInteraction;
        OnSetProperty();
    }
}

// --- selection state -----------------------------------------------------------------------------

bool Selectable::IsPressed() { return IsActive() && m_IsPointerInside && m_IsPointerDown; }

// Selection alone is enough to highlight an active control, and the pointer can add to it. Pressed
// is ruled out first, so the two states never overlap.
bool Selectable::IsHighlighted(BaseEventData* eventData) {
    if (!IsActive() || IsPressed()) return false;
    bool selected = m_HasSelection;
    if (auto* pointerData = managed::As<PointerEventData*>(eventData)) {
        MorvaEngine::GameObject* press = pointerData->get_pointerPress();
        MorvaEngine::GameObject* self = get_gameObject();
        // Three pointer cases count: pressed here and dragged outside; hovering with this object
        // still recorded as the press target; hovering with no press target. Hovering while the
        // press belongs to another object does not, so dragging from one button over a second
        // leaves the second unhighlighted unless it is selected.
        selected |= (m_IsPointerDown && !m_IsPointerInside && SameObject(press, self)) ||
                    (!m_IsPointerDown && m_IsPointerInside && SameObject(press, self)) ||
                    (!m_IsPointerDown && m_IsPointerInside && !Live(press));
    } else {
        selected |= m_IsPointerInside;
    }
    return selected;
}

void Selectable::UpdateSelectionState(BaseEventData* eventData) {
    // Order matters: pressed beats highlighted, which beats normal. Disabled is never stored here;
    // InternalEvaluateAndTransitionToSelectionState substitutes it at display time.
    if (IsPressed()) {
        m_CurrentSelectionState = SelectionState::Pressed;
    } else if (IsHighlighted(eventData)) {
        m_CurrentSelectionState = SelectionState::Highlighted;
    } else {
        m_CurrentSelectionState = SelectionState::Normal;
    }
}

void Selectable::EvaluateAndTransitionToSelectionState(BaseEventData* eventData) {
    if (!IsActive()) return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant) {
    // Works on a local copy, so disabling interaction does not overwrite the stored state: a
    // highlighted control that is made non-interactable and then interactable again can return to
    // highlighted at the next evaluation.
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable()) state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

// Gathers the tint, sprite and trigger for the state in one pass, then uses just the one that
// m_Transition asks for. m_AnimationTriggers must be non-null whatever the transition, because the
// switch reads it for each state.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Color tintColor{0, 0, 0, 1};
    MorvaEngine::Sprite* transitionSprite = nullptr;
    System::String* triggerName = System::String::New("");
    switch (state) {
        case SelectionState::Normal:
            // Normal has no sprite of its own: the null set above goes to DoSpriteSwap and
            // replaces any earlier override.
            tintColor = m_Colors.m_NormalColor;
            triggerName = m_AnimationTriggers->m_NormalTrigger;
            break;
        case SelectionState::Highlighted:
            tintColor = m_Colors.m_HighlightedColor;
            transitionSprite = m_SpriteState.m_HighlightedSprite;
            triggerName = m_AnimationTriggers->m_HighlightedTrigger;
            break;
        case SelectionState::Pressed:
            tintColor = m_Colors.m_PressedColor;
            transitionSprite = m_SpriteState.m_PressedSprite;
            triggerName = m_AnimationTriggers->m_PressedTrigger;
            break;
        case SelectionState::Disabled:
            tintColor = m_Colors.m_DisabledColor;
            transitionSprite = m_SpriteState.m_DisabledSprite;
            triggerName = m_AnimationTriggers->m_DisabledTrigger;
            break;
    }
    if (!get_gameObject()->get_activeInHierarchy()) return;
    switch (m_Transition) {
        case Transition::ColorTint:
            // The multiplier scales the tint before the fade: a pressed grey of 0.784 with a
            // multiplier of 2 gives 1.568. Nothing here clamps the result.
            StartColorTween(tintColor * m_Colors.m_ColorMultiplier, instant);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(transitionSprite);
            break;
        case Transition::Animation:
            TriggerAnimation(triggerName);
            break;
        case Transition::None:
            break;
    }
}

// Resets the flags and returns the visuals to neutral without going through DoStateTransition,
// whose active-in-hierarchy test could stop it while the object is being disabled.
// m_CurrentSelectionState is left alone, as OnEnable assigns it afresh.
void Selectable::InstantClearState() {
    System::String* triggerName = m_AnimationTriggers->m_NormalTrigger;
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition) {
        case Transition::ColorTint:
            // Plain white rather than m_NormalColor, and with no fade, so the graphic does not
            // keep this control's tint.
            StartColorTween(Color{1, 1, 1, 1}, true);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(nullptr);
            break;
        case Transition::Animation:
            TriggerAnimation(triggerName);
            break;
        case Transition::None:
            break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant) {
    if (!Live(m_TargetGraphic)) return;
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

// Null when the target graphic is some other kind of Graphic, so sprite swapping works only with
// an Image.
Image* Selectable::get_image() { return managed::As<Image*>(m_TargetGraphic); }
void Selectable::set_image(Image* value) { m_TargetGraphic = value; }

void Selectable::DoSpriteSwap(MorvaEngine::Sprite* newSprite) {
    Image* image = get_image();
    if (!Live(image)) return;
    image->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(System::String* triggername) {
    MorvaEngine::Animator* animator = get_animator();
    if (!Live(animator) || !animator->get_enabled() || !animator->get_isActiveAndEnabled() ||
        animator->get_runtimeAnimatorController() == nullptr || System::String::IsNullOrEmpty(triggername)) {
        return;
    }
    // All four are reset before the set, so no trigger left from an earlier state competes with
    // the new one. The order matters: the callers pass one of these same four names, and resetting
    // afterwards would cancel it.
    animator->ResetTrigger(m_AnimationTriggers->m_NormalTrigger);
    animator->ResetTrigger(m_AnimationTriggers->m_PressedTrigger);
    animator->ResetTrigger(m_AnimationTriggers->m_HighlightedTrigger);
    animator->ResetTrigger(m_AnimationTriggers->m_DisabledTrigger);
    animator->SetTrigger(triggername);
}

// --- pointer and selection handlers --------------------------------------------------------------

void Selectable::OnPointerDown(PointerEventData* eventData) {
    // Other buttons do not touch the pressed flag. OnPointerUp filters the same way, so a
    // right-button release during a left press does not end it.
    if (eventData->button != PointerEventData::InputButton::Left) return;
    // Selected before the pressed flag is set, so the select handler sees an unpressed control.
    if (IsInteractable() && m_Navigation.m_Mode != NavigationMode::None) {
        if (EventSystem* current = EventSystem::get_current(); Live(current))
            current->SetSelectedGameObject(get_gameObject(), eventData);
    }
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerUp(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left) return;
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(PointerEventData* eventData) {
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(PointerEventData* eventData) {
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(BaseEventData* eventData) {
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(BaseEventData* eventData) {
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::Select() {
    EventSystem* current = EventSystem::get_current();
    // While the event system reports a selection already under way, the request is dropped rather
    // than queued.
    if (!Live(current) || current->get_alreadySelecting()) return;
    current->SetSelectedGameObject(get_gameObject());
}

// --- navigation ----------------------------------------------------------------------------------

Vector3 Selectable::GetPointOnRectEdge(MorvaEngine::RectTransform* rect, Vector2 dir) {
    // Without a rect the result is the local origin, so such a control is measured from its
    // transform's position.
    if (!Live(rect)) return Vector3{0, 0, 0};
    // Dividing by the larger component stretches the direction to the edge of a square, so (0.5,
    // 0.25) becomes (1, 0.5). On a rect 100 wide and 40 high that lands 50 right and 10 up from
    // the centre, on the right edge. A near-zero direction is not divided, and the point stays
    // practically at the centre.
    if (dir.get_sqrMagnitude() >= 1e-10f) dir = dir / std::max(std::fabs(dir.x), std::fabs(dir.y));
    const Rect r = rect->get_rect();
    const Vector2 center = r.get_center();
    return Vector3{center.x + r.m_Width * dir.x * 0.5f, center.y + r.m_Height * dir.y * 0.5f, 0.0f};
}

// Picks the registered control that lies best in the given world direction, or null if none does.
// It measures from the point on this rect's edge facing that way, not from the centre, to each
// candidate's centre.
Selectable* Selectable::FindSelectable(Vector3 dir) {
    dir = dir.get_normalized();
    MorvaEngine::Transform* t = get_transform();
    // The rect is in local space, so the world direction is turned back by this control's rotation
    // to find the edge point; dir itself stays in world space for the scoring below.
    const Vector3 localDir = Quaternion::Inverse(t->get_rotation()) * dir;
    const Vector3 pos = t->TransformPoint(
        GetPointOnRectEdge(managed::As<MorvaEngine::RectTransform*>(t), Vector2{localDir.x, localDir.y}));
    float maxScore = -std::numeric_limits<float>::infinity();
    Selectable* bestPick = nullptr;
    managed::List<Selectable*>* list = get_allSelectables();
    for (int32_t i = 0; i < list->Count(); ++i) {
        Selectable* sel = (*list)[i];
        if (sel == this || !Live(sel)) continue;
        if (!sel->IsInteractable() || sel->m_Navigation.m_Mode == NavigationMode::None) continue;
        MorvaEngine::Transform* selTransform = sel->get_transform();
        Vector3 selCenter{0, 0, 0};
        if (auto* selRect = managed::As<MorvaEngine::RectTransform*>(selTransform)) {
            const Vector2 c = selRect->get_rect().get_center();
            selCenter = Vector3{c.x, c.y, 0.0f};
        }
        const Vector3 myVector = selTransform->TransformPoint(selCenter) - pos;
        const float dot = Vector3::Dot(dir, myVector);
        // Behind the edge, or exactly beside it.
        if (dot <= 0) continue;
        // Equals the cosine of the angle divided by the distance, so near and well-aligned
        // controls win. Heading right, one at (10, 0) from the edge point scores 10 / 100 = 0.1
        // and one at (20, 0) scores 0.05, while (5, 5) scores 5 / 50 = 0.1. The dot test above
        // also rules out a zero distance.
        const float score = dot / myVector.get_sqrMagnitude();
        // Strictly greater, so on a tie the control that comes earlier in the registry is kept.
        if (score > maxScore) {
            maxScore = score;
            bestPick = sel;
        }
    }
    return bestPick;
}

// Explicit mode hands back the assigned target as it is, possibly null, without FindSelectable's
// checks. The other modes are tested as bit flags, so one that holds both the horizontal and
// vertical bits searches on both axes.
Selectable* Selectable::FindSelectableOnLeft() {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnLeft;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & static_cast<int32_t>(NavigationMode::Horizontal)) == 0)
        return nullptr;
    // Left is taken relative to the control's own rotation: one turned by 180 degrees in its plane
    // searches towards world right.
    return FindSelectable(get_transform()->get_rotation() * Vector3::get_left());
}

Selectable* Selectable::FindSelectableOnRight() {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnRight;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & static_cast<int32_t>(NavigationMode::Horizontal)) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3::get_right());
}

Selectable* Selectable::FindSelectableOnUp() {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnUp;
    // A mode without the vertical bit yields null here, and Navigate then leaves the selection
    // where it is.
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & static_cast<int32_t>(NavigationMode::Vertical)) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3::get_up());
}

Selectable* Selectable::FindSelectableOnDown() {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnDown;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & static_cast<int32_t>(NavigationMode::Vertical)) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3::get_down());
}

// Goes through the virtual FindSelectableOn methods rather than FindSelectable, so a derived
// control such as Scrollbar can change the neighbour for one direction.
void Selectable::OnMove(AxisEventData* eventData) {
    switch (eventData->moveDir) {
        case MoveDirection::Right:
            Navigate(eventData, FindSelectableOnRight());
            break;
        case MoveDirection::Up:
            Navigate(eventData, FindSelectableOnUp());
            break;
        case MoveDirection::Left:
            Navigate(eventData, FindSelectableOnLeft());
            break;
        case MoveDirection::Down:
            Navigate(eventData, FindSelectableOnDown());
            break;
        case MoveDirection::None:
            break;
    }
}

// With no live, active target the selection stays put. The active test matters for explicit
// targets, which come straight from the navigation settings.
void Selectable::Navigate(AxisEventData* eventData, Selectable* sel) {
    if (Live(sel) && sel->IsActive()) eventData->set_selectedObject(sel->get_gameObject());
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(ColorBlock) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    // Here and in the blocks below, each FormerlySerializedAs name is a further key under which
    // stored data may hold the field. Removing one would make data saved with that key lose its
    // value on load.
    MORVA_FIELD(m_NormalColor, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("normalColor");
    MORVA_FIELD(m_HighlightedColor, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedColor")
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedColor");
    MORVA_FIELD(m_PressedColor, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedColor");
    MORVA_FIELD(m_DisabledColor, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledColor");
    MORVA_FIELD(m_ColorMultiplier, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FadeDuration, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("fadeDuration");
    MORVA_PROPERTY(normalColor);
    MORVA_PROPERTY(highlightedColor);
    MORVA_PROPERTY(pressedColor);
    MORVA_PROPERTY(disabledColor);
    MORVA_PROPERTY(colorMultiplier);
    MORVA_PROPERTY(fadeDuration);
    MORVA_GETTER(defaultColorBlock);
}

MORVA_BIND(SpriteState) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    // SpriteState and Navigation are passed by value and hold pointers to managed objects, and
    // both make this call; ColorBlock, with only colours and floats, does not.
    b.HoldsReferences();
    MORVA_FIELD(m_HighlightedSprite, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedSprite")
        .Attribute<FormerlySerializedAsAttribute>("highlightedSprite");
    MORVA_FIELD(m_PressedSprite, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedSprite");
    MORVA_FIELD(m_DisabledSprite, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledSprite");
    MORVA_PROPERTY(highlightedSprite);
    MORVA_PROPERTY(pressedSprite);
    MORVA_PROPERTY(disabledSprite);
}

MORVA_BIND(AnimationTriggers) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    MORVA_FIELD(m_NormalTrigger, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("normalTrigger");
    MORVA_FIELD(m_HighlightedTrigger, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedTrigger")
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedTrigger");
    MORVA_FIELD(m_PressedTrigger, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedTrigger");
    MORVA_FIELD(m_DisabledTrigger, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledTrigger");
    MORVA_PROPERTY(normalTrigger);
    MORVA_PROPERTY(highlightedTrigger);
    MORVA_PROPERTY(pressedTrigger);
    MORVA_PROPERTY(disabledTrigger);
}

MORVA_BIND(Navigation) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    b.HoldsReferences();
    MORVA_FIELD(m_Mode, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("mode");
    // These four targets are read only in Explicit mode, yet they are stored whatever the mode, so
    // switching modes does not lose them.
    MORVA_FIELD(m_SelectOnUp, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("selectOnUp");
    MORVA_FIELD(m_SelectOnDown, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("selectOnDown");
    MORVA_FIELD(m_SelectOnLeft, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("selectOnLeft");
    MORVA_FIELD(m_SelectOnRight, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("selectOnRight");
    MORVA_PROPERTY(mode);
    MORVA_PROPERTY(selectOnUp);
    MORVA_PROPERTY(selectOnDown);
    MORVA_PROPERTY(selectOnLeft);
    MORVA_PROPERTY(selectOnRight);
    MORVA_GETTER(defaultNavigation);
}

MORVA_BIND(Selectable) {
    using namespace managed;
    using MorvaEngine::Serialization::FormerlySerializedAsAttribute;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kHook = MethodAttr::Private | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Selectable", 70);
    b.ClassAttribute<DisallowMultipleComponent>();
    b.ClassAttribute<ExecuteInEditMode>();
    b.ClassAttribute<SelectionBaseAttribute>();
    // Each of the seven handler interfaces has its method bound further down; the two lists need
    // to match.
    b.Interface<EventSystems::IMoveHandler>();
    b.Interface<EventSystems::IPointerDownHandler>();
    b.Interface<EventSystems::IPointerUpHandler>();
    b.Interface<EventSystems::IPointerEnterHandler>();
    b.Interface<EventSystems::IPointerExitHandler>();
    b.Interface<EventSystems::ISelectHandler>();
    b.Interface<EventSystems::IDeselectHandler>();
    MORVA_FIELD(m_Navigation, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("navigation");
    MORVA_FIELD(m_Transition, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("transition");
    MORVA_FIELD(m_Colors, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("colors");
    MORVA_FIELD(m_SpriteState, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("spriteState");
    MORVA_FIELD(m_AnimationTriggers, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("animationTriggers");
    MORVA_FIELD(m_Interactable, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("Can the Selectable be interacted with?");
    MORVA_FIELD(m_TargetGraphic, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_HighlightGraphic")
        .Attribute<FormerlySerializedAsAttribute>("highlightGraphic");
    // These three carry no SerializeField: they hold runtime state worked out by
    // OnCanvasGroupChanged and the state evaluation, or scratch space for the parent walk.
    MORVA_FIELD(m_GroupsAllowInteraction, FieldAttr::Private);
    MORVA_FIELD(m_CurrentSelectionState, FieldAttr::Private);
    MORVA_FIELD(m_CanvasGroupCache, FieldAttr::Private);
    // Getter only, as with animator: the list is filled and emptied by OnEnable and OnDisable, not
    // assigned.
    MORVA_GETTER(allSelectables);
    MORVA_PROPERTY(navigation);
    MORVA_PROPERTY(transition);
    MORVA_PROPERTY(colors);
    MORVA_PROPERTY(spriteState);
    MORVA_PROPERTY(animationTriggers);
    MORVA_PROPERTY(targetGraphic);
    MORVA_PROPERTY(interactable);
    MORVA_PROPERTY(image);
    MORVA_GETTER(animator);
    MORVA_METHOD(Awake, kHook);
    MORVA_METHOD(OnEnable, kHook);
    MORVA_METHOD(OnDisable, kHook);
    MORVA_METHOD(OnDidApplyAnimationProperties, kHook);
    MORVA_METHOD(OnCanvasGroupChanged, kHook);
    MORVA_METHOD(IsInteractable, kVirtual);
    MORVA_METHOD(InstantClearState, kHook);
    MORVA_METHOD(DoStateTransition, kHook);
    MORVA_METHOD(FindSelectable);
    MORVA_METHOD(FindSelectableOnLeft, kVirtual);
    MORVA_METHOD(FindSelectableOnRight, kVirtual);
    MORVA_METHOD(FindSelectableOnUp, kVirtual);
    MORVA_METHOD(FindSelectableOnDown, kVirtual);
    MORVA_METHOD(OnMove, kVirtual);
    MORVA_METHOD(OnPointerDown, kVirtual);
    MORVA_METHOD(OnPointerUp, kVirtual);
    MORVA_METHOD(OnPointerEnter, kVirtual);
    MORVA_METHOD(OnPointerExit, kVirtual);
    MORVA_METHOD(OnSelect, kVirtual);
    MORVA_METHOD(OnDeselect, kVirtual);
    MORVA_METHOD(Select, kVirtual);
    MORVA_METHOD(GetPointOnRectEdge, MethodAttr::Private);
    MORVA_GETTER(currentSelectionState, MethodAttr::Private);
    MORVA_PROPERTY(isPointerInside, MethodAttr::Private);
    MORVA_PROPERTY(isPointerDown, MethodAttr::Private);
    MORVA_PROPERTY(hasSelection, MethodAttr::Private);
    // IsPressed is overloaded, so each binding spells out its signature to select one.
    MORVA_OVERLOAD(IsPressed, (bool()), MethodAttr::Private);
    MORVA_OVERLOAD(IsPressed, (bool(BaseEventData*)), MethodAttr::Private);
    MORVA_METHOD(IsHighlighted, MethodAttr::Private);
    MORVA_METHOD(UpdateSelectionState, MethodAttr::Private);
    MORVA_METHOD(EvaluateAndTransitionToSelectionState, MethodAttr::Private);
    MORVA_METHOD(InternalEvaluateAndTransitionToSelectionState, MethodAttr::Private);
}

}  // namespace MorvaEngine::UI
