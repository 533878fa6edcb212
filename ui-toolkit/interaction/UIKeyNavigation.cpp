/*
 * Moves the selection between controls by keyboard and lets a bound key press, click or select a
 * control. Enabled navigation components sit in one shared list; an arrow or Tab key first tries
 * the control's own link for that direction, then scores the listed controls by angle and
 * distance, and hands the winner to UICamera as the selected object. The button variant first
 * turns its older component links into the object links this search reads. Key bindings work apart
 * from the list: each polls its key every frame, remembers that the press was seen, and acts on
 * the release.
 */
#include "ui-toolkit/interaction/UIKeyNavigation.h"

#include <limits>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIInput.h"

managed::StaticRoot<BetterList<UIKeyNavigation*>> UIKeyNavigation::list{managed::StaticImage::Game};

namespace {
using NavGO = MorvaEngine::GameObject;
using NavVec3 = MorvaEngine::Vector3;
using MorvaEngine::KeyCode;

// A link to a destroyed or inactive object counts as no link, so the direction getters fall
// through to their search.
bool ActiveLink(NavGO* go) { return managed::IsAlive(go) && go->get_activeInHierarchy(); }

bool EitherHeld(KeyCode a, KeyCode b) { return MorvaEngine::Input::GetKey(a) || MorvaEngine::Input::GetKey(b); }
}  // namespace

// Creates the list on first use, so go through this rather than the static field, which stays null
// until then.
BetterList<UIKeyNavigation*>* UIKeyNavigation::GetList() {
    if (list.Get() == nullptr) list = managed::New<BetterList<UIKeyNavigation*>>();
    return list.Get();
}

void UIKeyNavigation::OnEnable() {
    GetList()->Add(this);
    // Takes the selection only when no live, active object holds it, so enabling a screen does not
    // steal the selection from a control in use.
    if (!startsSelected) return;
    NavGO* selected = UICamera::get_selectedObject();
    if (!managed::IsAlive(selected) || !selected->get_activeInHierarchy()) {
        UICamera::currentScheme = UICamera::ControlScheme::Controller;
        UICamera::set_selectedObject(get_gameObject());
    }
}

void UIKeyNavigation::OnDisable() { GetList()->Remove(this); }

// A usable link wins whatever the constraint says; Vertical and Explicit only switch off the
// automatic search. The other three getters follow the same pattern, with Horizontal blocking the
// search for up and down.
UIKeyNavigation::GameObject* UIKeyNavigation::GetLeft() {
    if (ActiveLink(onLeft.Get())) return onLeft.Get();
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit) return nullptr;
    return Get(NavVec3{-1.0f, 0.0f, 0.0f}, true);
}

UIKeyNavigation::GameObject* UIKeyNavigation::GetRight() {
    if (ActiveLink(onRight.Get())) return onRight.Get();
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit) return nullptr;
    return Get(NavVec3{1.0f, 0.0f, 0.0f}, true);
}

UIKeyNavigation::GameObject* UIKeyNavigation::GetUp() {
    if (ActiveLink(onUp.Get())) return onUp.Get();
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit) return nullptr;
    return Get(NavVec3{0.0f, 1.0f, 0.0f}, false);
}

UIKeyNavigation::GameObject* UIKeyNavigation::GetDown() {
    if (ActiveLink(onDown.Get())) return onDown.Get();
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit) return nullptr;
    return Get(NavVec3{0.0f, -1.0f, 0.0f}, false);
}

// Picks the listed control with the lowest weighted distance in the given direction, or null when
// none qualifies. The direction arrives in this control's local axes and is turned to world axes
// first, so "left" follows a rotated control.
UIKeyNavigation::GameObject* UIKeyNavigation::Get(Vector3 myDir, bool horizontal) {
    MorvaEngine::Transform* t = get_transform();
    myDir = t->TransformDirection(myDir);
    Vector3 myCenter = GetCenter(get_gameObject());
    float bestDistance = std::numeric_limits<float>::max();
    UIKeyNavigation* best = nullptr;
    BetterList<UIKeyNavigation*>* all = GetList();
    for (int32_t i = 0; i < all->size; ++i) {
        UIKeyNavigation* nav = all->buffer->Get()[i];
        if (nav == this || !managed::IsAlive(nav)) continue;
        auto* button = nav->GetComponent<UIButton>();
        // Controls without a UIButton stay candidates; only a button that is present and disabled
        // rules one out.
        if (managed::IsAlive(button) && !button->get_isEnabled()) continue;

        Vector3 offset = GetCenter(nav->get_gameObject()) - myCenter;
        // Within about 45 degrees of the direction.
        if (Vector3::Dot(myDir, offset.get_normalized()) < 0.707f) continue;
        // Back to local axes, so that the doubling below hits the control's own x or y. Searching
        // right from an unrotated control, an offset of (100, 0) scores 10000, while (80, 40)
        // becomes (80, 80) and scores 12800, losing although it is nearer.
        offset = t->InverseTransformDirection(offset);
        // Off-axis distance counts twice, so a control straight ahead beats a nearer one off to the side.
        if (horizontal)
            offset.y *= 2.0f;
        else
            offset.x *= 2.0f;
        float dist = offset.get_sqrMagnitude();
        // On an equal score the later entry in the list replaces the earlier one.
        if (dist > bestDistance) continue;
        best = nav;
        bestDistance = dist;
    }
    return best != nullptr ? best->get_gameObject() : nullptr;
}

// Returns screen coordinates when a camera draws the object's layer, with z cleared so depth
// cannot affect the distance; otherwise the world position is returned.
UIKeyNavigation::Vector3 UIKeyNavigation::GetCenter(GameObject* go) {
    auto* widget = go->GetComponent<UIWidget>();
    UICamera* cam = UICamera::FindCameraForLayer(go->get_layer());
    Vector3 center = go->get_transform()->get_position();
    if (managed::IsAlive(widget)) {
        managed::Array<Vector3>* corners = widget->get_worldCorners();
        // Opposite corners average to the middle of the widget wherever its pivot lies: (0, 0) and
        // (40, 20) give (20, 10).
        center = ((*corners)[0] + (*corners)[2]) * 0.5f;
    }
    if (!managed::IsAlive(cam)) return center;
    center = cam->get_cachedCamera()->WorldToScreenPoint(center);
    center.z = 0.0f;
    return center;
}

void UIKeyNavigation::OnKey(MorvaEngine::KeyCode key) {
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy()) return;
    GameObject* go = nullptr;
    switch (key) {
        case KeyCode::LeftArrow:
            go = GetLeft();
            break;
        case KeyCode::RightArrow:
            go = GetRight();
            break;
        case KeyCode::UpArrow:
            go = GetUp();
            break;
        case KeyCode::DownArrow:
            go = GetDown();
            break;
        case KeyCode::Tab:
            // Shift+Tab tries the directions in exactly the reverse order of Tab. Each getter may
            // return null, through its constraint or for lack of a candidate, and the next is then
            // tried.
            if (EitherHeld(KeyCode::LeftShift, KeyCode::RightShift)) {
                go = GetLeft();
                if (go == nullptr) go = GetUp();
                if (go == nullptr) go = GetDown();
                if (go == nullptr) go = GetRight();
            } else {
                go = GetRight();
                if (go == nullptr) go = GetDown();
                if (go == nullptr) go = GetUp();
                if (go == nullptr) go = GetLeft();
            }
            break;
        default:
            break;
    }
    // With no target the current selection is left alone.
    if (go != nullptr) UICamera::set_selectedObject(go);
}

// Follows the explicit link only; a click never starts a search.
void UIKeyNavigation::OnClick() {
    if (get_enabled() && get_gameObject()->get_activeInHierarchy() && ActiveLink(onClick.Get()))
        UICamera::set_selectedObject(onClick.Get());
}

// --- UIButtonKeys ---

void UIButtonKeys::OnEnable() {
    // Must run before the base call, which puts the control in the list and may select it, so the
    // links are in place by then.
    Upgrade();
    UIKeyNavigation::OnEnable();
}

void UIButtonKeys::Upgrade() {
    // A link already set is kept; the legacy one then stays as it was.
    auto take = [](managed::Ref<GameObject>& link, managed::Ref<UIButtonKeys>& legacy) {
        if (link || !legacy) return;
        link = legacy->get_gameObject();
        // Clearing the old link makes a repeated call harmless, as the next OnEnable finds nothing
        // left to move.
        legacy = nullptr;
    };
    take(onClick, selectOnClick);
    take(onLeft, selectOnLeft);
    take(onRight, selectOnRight);
    take(onUp, selectOnUp);
    take(onDown, selectOnDown);
}

// --- UIKeyBinding ---

void UIKeyBinding::Start() {
    auto* input = GetComponent<UIInput>();
    // Looked up once here; Update relies on the stored answer.
    mIsInput = managed::IsAlive(input);
    // The field's submit tells the binding its key already acted, so the release does not reselect it.
    if (mIsInput)
        EventDelegate::Add(input->onSubmit,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIKeyBinding::OnSubmit));
}

// Marks the coming release as used only if the submit came from this binding's own key and
// modifier; a submit by another key leaves the flag alone.
void UIKeyBinding::OnSubmit() {
    if (UICamera::currentKey == keyCode && IsModifierActive()) mIgnoreUp = true;
}

// Either the left or the right key satisfies a modifier. None asks for nothing, so it also passes
// while Shift, Control or Alt is held.
bool UIKeyBinding::IsModifierActive() {
    switch (modifier) {
        case Modifier::None:
            return true;
        case Modifier::Shift:
            return EitherHeld(KeyCode::LeftShift, KeyCode::RightShift);
        case Modifier::Control:
            return EitherHeld(KeyCode::LeftControl, KeyCode::RightControl);
        case Modifier::Alt:
            return EitherHeld(KeyCode::LeftAlt, KeyCode::RightAlt);
    }
    return false;
}

void UIKeyBinding::Update() {
    if (UICamera::inputHasFocus || keyCode == KeyCode::None || !IsModifierActive()) return;
    const bool down = MorvaEngine::Input::GetKeyDown(keyCode);
    const bool up = MorvaEngine::Input::GetKeyUp(keyCode);
    // Remembers that the press was seen here, so a release whose press went elsewhere, such as
    // into a focused field, triggers nothing.
    if (down) mPress = true;

    if (action == Action::PressAndClick || action == Action::All) {
        UICamera::MouseOrTouch* controller = UICamera::controller.Get();
        // Set before the notifications, so that handlers reading UICamera's current touch and
        // scheme find this object and Mouse.
        UICamera::currentTouch = controller;
        UICamera::currentScheme = UICamera::ControlScheme::Mouse;
        if (controller != nullptr) controller->current = get_gameObject();
        if (down) OnBindingPress(true);
        if (mPress && up) {
            OnBindingPress(false);
            OnBindingClick();
        }
        if (controller != nullptr) controller->current = nullptr;
    }

    if ((action == Action::Select || action == Action::All) && up) {
        if (mIsInput) {
            // Focus is tested again because the press and click handlers above may have changed it
            // since the check at the top.
            if (!mIgnoreUp && !UICamera::inputHasFocus && mPress) UICamera::set_selectedObject(get_gameObject());
            // One submit suppresses one release: the flag is used up here, so the next full press
            // and release selects the field again.
            mIgnoreUp = false;
        } else if (mPress) {
            UICamera::set_selectedObject(get_gameObject());
        }
    }
    // Cleared last, since with Action::All both blocks above need it for the same release.
    if (up) mPress = false;
}

void UIKeyBinding::OnBindingPress(bool pressed) {
    UICamera::Notify(get_gameObject(), MORVA_LITERAL("OnPress"), managed::Box(pressed));
}

void UIKeyBinding::OnBindingClick() { UICamera::Notify(get_gameObject(), MORVA_LITERAL("OnClick"), nullptr); }

MORVA_BIND(UIKeyNavigation) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_STATIC_FIELD(list);
    MORVA_FIELD(constraint);
    MORVA_FIELD(onUp);
    MORVA_FIELD(onDown);
    MORVA_FIELD(onLeft);
    MORVA_FIELD(onRight);
    MORVA_FIELD(onClick);
    MORVA_FIELD(startsSelected);
    MORVA_METHOD(OnEnable, kVirtual);
    MORVA_METHOD(OnDisable, kVirtual);
    MORVA_METHOD(OnKey, kVirtual).Params("key");
    MORVA_METHOD(OnClick, kVirtual);
    MORVA_METHOD(GetLeft);
    MORVA_METHOD(GetRight, MethodAttr::Private);
    MORVA_METHOD(GetUp);
    MORVA_METHOD(GetDown);
    MORVA_METHOD(Get).Params("myDir, horizontal");
    MORVA_METHOD(GetCenter).Params("go");
}

MORVA_BIND(UIButtonKeys) {
    // Lets OnEnable, and with it the link conversion, run in the editor outside play mode too.
    b.ClassAttribute<MorvaEngine::ExecuteInEditMode>();
    MORVA_FIELD(selectOnClick);
    MORVA_FIELD(selectOnUp);
    MORVA_FIELD(selectOnDown);
    MORVA_FIELD(selectOnLeft);
    MORVA_FIELD(selectOnRight);
    MORVA_METHOD(OnEnable, managed::kVirtualMethod);
    MORVA_METHOD(Upgrade);
}

MORVA_BIND(UIKeyBinding) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(keyCode);
    MORVA_FIELD(modifier);
    MORVA_FIELD(action);
    // This and the next two hold run-time state only, so they are kept out of the saved data.
    MORVA_FIELD(mIgnoreUp, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mIsInput, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mPress, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(OnSubmit, kVirtual);
    MORVA_METHOD(IsModifierActive, kVirtual);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(OnBindingPress, kVirtual).Params("pressed");
    MORVA_METHOD(OnBindingClick, kVirtual);
}
