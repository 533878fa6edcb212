/*
 * Flips an on/off state on a left click or submit, fades the check mark to match and raises
 * onValueChanged. State changes go through Toggle::Set, which consults the group: NotifyToggleOn
 * switches the other members off through set_isOn, so the group calls back into Set on each of
 * them. SetToggleGroup keeps the group's list in step when a toggle is enabled, disabled or moved,
 * and NotifyToggleOn throws for a toggle that is not in that list.
 */
#include "scripting-api/ui/controls/Toggle.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Graphic.h"

namespace MorvaEngine::UI {
using detail::Live;

namespace {
std::string ToggleText(System::Object* o) {
    if (o == nullptr) return "";
    System::String* s = o->ToString();
    return s != nullptr ? s->ToUTF8() : "";
}
}  // namespace

// --- Toggle --------------------------------------------------------------------------------------

void Toggle::set_group(ToggleGroup* value) {
    SetToggleGroup(value, true);
    PlayEffect(true);
}

// With setMemberValue false only the registration changes and m_Group keeps its value. OnDisable
// relies on this: it passes null to leave the list, and the next OnEnable still finds the group in
// m_Group.
void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue) {
    ToggleGroup* oldGroup = m_Group;
    if (Live(m_Group)) m_Group->UnregisterToggle(this);
    if (setMemberValue) m_Group = newGroup;
    if (Live(m_Group) && IsActive()) m_Group->RegisterToggle(this);
    // Runs after RegisterToggle because NotifyToggleOn throws for an unregistered toggle. OnEnable
    // passes the current group, so old and new are the same and the other toggles are left alone.
    if (Live(newGroup) && !detail::SameObject(newGroup, oldGroup) && m_IsOn && IsActive())
        m_Group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (m_IsOn == value) return;
    // Written before the group is told. When B goes on while A is on, NotifyToggleOn(B) calls
    // Set(false) on A, and A may stay off because AnyTogglesOn already sees B. A's event (false)
    // is raised before B's (true).
    m_IsOn = value;
    if (Live(m_Group) && IsActive()) {
        // With A as the one toggle on and switching off not allowed, Set(false) on A finds no
        // toggle on, so the branch below restores true.
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff())) {
            // A refused switch-off turns the toggle back on (and still raises the event, with true).
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant) {
    if (!Live(graphic)) return;
    // Alpha goes to 1 for on and 0 for off, over 0.1 or at once, ignoring the time scale.
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    // Goes through set_isOn, so the group rules apply and the event is raised.
    set_isOn(!get_isOn());
}

void Toggle::OnPointerClick(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData*) { InternalToggle(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

// --- ToggleGroup ---------------------------------------------------------------------------------

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle) {
    if (toggle == nullptr || !m_Toggles->Contains(toggle)) {
        // The temporary strings live until the end of this full expression, so both c_str pointers
        // stay valid during the call. A null toggle is printed as empty text.
        managed::ThrowNew<System::ArgumentException>("Toggle %s is not part of ToggleGroup %s",
                                                     ToggleText(toggle).c_str(), ToggleText(this).c_str());
    }
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    ValidateToggleIsInGroup(toggle);
    for (int32_t i = 0; i < m_Toggles->Count(); ++i) {
        Toggle* other = (*m_Toggles)[i];
        if (other == toggle) continue;
        // A toggle that is already off returns early from Set, so it raises no event.
        other->set_isOn(false);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    if (m_Toggles->Contains(toggle)) m_Toggles->Remove(toggle);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!m_Toggles->Contains(toggle)) m_Toggles->Add(toggle);
}

bool ToggleGroup::AnyTogglesOn() {
    for (int32_t i = 0; i < m_Toggles->Count(); ++i) {
        if ((*m_Toggles)[i]->get_isOn()) return true;
    }
    return false;
}

managed::List<Toggle*>* ToggleGroup::ActiveToggles() {
    auto* active = managed::New<managed::List<Toggle*>>();
    for (int32_t i = 0; i < m_Toggles->Count(); ++i) {
        Toggle* toggle = (*m_Toggles)[i];
        if (toggle->get_isOn()) active->Add(toggle);
    }
    return active;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    // Without this, the last toggle still on would refuse to go off: Set would find no other
    // toggle on and turn it back on. The group's own setting is put back after the loop.
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->Count(); ++i) (*m_Toggles)[i]->set_isOn(false);
    m_AllowSwitchOff = oldAllowSwitchOff;
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(ToggleEvent) {}

MORVA_BIND(Toggle) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Toggle", 35);
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    b.Interface<ICanvasElement>();
    MORVA_FIELD(toggleTransition);
    MORVA_FIELD(graphic);
    MORVA_FIELD(m_Group, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(onValueChanged);
    MORVA_FIELD(m_IsOn, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("Is the toggle currently on or off?")
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_IsActive");
    MORVA_PROPERTY(group);
    MORVA_PROPERTY(isOn);
    MORVA_OVERLOAD(Set, (void(bool)));
    // Set has two overloads, so each is bound by its signature; the one that can suppress the
    // event is registered as private.
    MORVA_OVERLOAD(Set, (void(bool, bool)), MethodAttr::Private);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(OnPointerClick, kVirtual);
    MORVA_METHOD(OnSubmit, kVirtual);
    MORVA_METHOD(Start, MethodAttr::Private | MethodAttr::Virtual);
    MORVA_METHOD(IsDestroyed);
}

MORVA_BIND(ToggleGroup) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("UI/Toggle Group", 36);
    MORVA_FIELD(m_AllowSwitchOff, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Toggles, FieldAttr::Private);
    MORVA_PROPERTY(allowSwitchOff);
    MORVA_METHOD(RegisterToggle);
    MORVA_METHOD(UnregisterToggle);
    MORVA_METHOD(NotifyToggleOn);
    MORVA_METHOD(AnyTogglesOn);
    MORVA_METHOD(ActiveToggles);
    MORVA_METHOD(SetAllTogglesOff);
}

}  // namespace MorvaEngine::UI
