/*
 * Runs the two sort popups, which share templates for reading clicks and drawing check marks. A
 * button's name carries all the meaning: its prefix picks the switches, the sort key or the
 * direction, and the digit after it is the enum value. A click writes straight into the condition
 * given to Initialize and then redraws that group, so OK only reports the condition and closes.
 * Initialize must run before any click or mark refresh, because both use the stored condition.
 */
#include "game/common/SortPanels.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/ButtonController.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SortConditions.h"
#include "game/common/TransitionUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Common {
namespace sortpanels {

// Covers Attr1 to Attr5, and is also the highest number tried for the sort key and direction
// groups.
constexpr int32_t kButtons = 5;

// With prefix "X" and n = 3 the path is "X/Grid/X3Btn". Renaming objects in the layout breaks the
// lookup, which then gives null.
ButtonController* ButtonAt(MorvaEngine::Transform* root, const std::string& prefix, int32_t n) {
    const std::string name = prefix + std::to_string(n) + "Btn";
    MorvaEngine::Transform* button = root->Find(System::String::New(prefix + "/Grid/" + name));
    return button != nullptr ? button->GetComponent<ButtonController>() : nullptr;
}

// Works like a radio group: the button numbered id is checked and the others are cleared. Missing
// buttons are skipped, as a group may have fewer than five; direction has just two values. An id
// above 5, such as SortType::CharacterElement (6), leaves the whole group unchecked.
void CheckMarkUnder(MorvaEngine::Transform* root, int32_t id, System::String* prefix) {
    const std::string p = prefix->ToUTF8();
    for (int32_t n = 1; n <= kButtons; ++n)
        if (ButtonController* button = ButtonAt(root, p, n); button != nullptr) button->set_CheckEnable(n == id);
}

// Here each button shows its own switch, so several can be checked at once.
void CheckAttrMarksUnder(MorvaEngine::Transform* root, SortAttrMap* attrs, System::String* prefix) {
    const std::string p = prefix->ToUTF8();
    for (int32_t n = 1; n <= kButtons; ++n) {
        ButtonController* button = ButtonAt(root, p, n);
        // Ends at the first missing button, so the buttons of this group must be numbered from 1
        // without a gap.
        if (button == nullptr) break;
        button->set_CheckEnable(attrs->get_Item(static_cast<SortAttr>(n)));
    }
}

// The one character after the prefix, as Int32.Parse reads it (FormatException for a non-digit).
int32_t NumberAfter(System::String* name, const char* prefix) {
    const std::string text = name->ToUTF8();
    const size_t at = std::char_traits<char>::length(prefix);
    // Just one character is read: "X3Btn" after prefix "X" gives 3, and "X12Btn" would give 1. A
    // name that ends with the prefix yields an empty string, which fails to parse as well.
    return managed::corlib::ParseInt32(System::String::New(text.size() > at ? text.substr(at, 1) : std::string()));
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool Starts(System::String* name, const char* prefix) { return name->ToUTF8().rfind(prefix, 0) == 0; }

// Both panels edit their condition the same way; `Panel` refreshes the marks under its own root.
template <class Panel, class Condition, class Type>
void Click(Panel* panel, Condition* condition, MorvaEngine::GameObject* btn) {
    System::String* name = btn->get_name();
    // The prefixes are tried in this order and the first match wins, so none may be the beginning
    // of one tested after it. A name that matches none of them changes nothing.
    if (Starts(name, Panel::AttrPrefix)) {
        const auto attr = static_cast<SortAttr>(NumberAfter(name, Panel::AttrPrefix));
        SortAttrMap* attrs = condition->get_SortAttrs();
        // Flips the switch in the condition's own dictionary, so whoever else holds that
        // dictionary sees the change before OK is pressed.
        attrs->set_Item(attr, !attrs->get_Item(attr));  // KeyNotFoundException for a number without a switch
        panel->CheckAttrMarks(attrs, System::String::New(Panel::AttrPrefix));
    } else if (Starts(name, Panel::OtherPrefix)) {
        // The digit is cast without a range check, so button numbers must follow the panel's own
        // enum: 1 is Rarity for characters but FriendPoint for friends.
        condition->set_SortType(static_cast<Type>(NumberAfter(name, Panel::OtherPrefix)));
        panel->CheckMark(static_cast<int32_t>(condition->get_SortType()), System::String::New(Panel::OtherPrefix));
    } else if (Starts(name, Panel::OrderPrefix)) {
        condition->set_SortOrder(static_cast<SortOrder>(NumberAfter(name, Panel::OrderPrefix)));
        panel->CheckMark(static_cast<int32_t>(condition->get_SortOrder()), System::String::New(Panel::OrderPrefix));
    }
}

// Draws all three groups from the condition, so a reopened panel shows the current choice.
template <class Panel, class Condition>
void ShowMarks(Panel* panel, Condition* condition) {
    panel->CheckAttrMarks(condition->get_SortAttrs(), System::String::New(Panel::AttrPrefix));
    panel->CheckMark(static_cast<int32_t>(condition->get_SortType()), System::String::New(Panel::OtherPrefix));
    panel->CheckMark(static_cast<int32_t>(condition->get_SortOrder()), System::String::New(Panel::OrderPrefix));
}

// The parameters of the TeamEdit scene, through which the character panel tells other code that it
// is open.
Model::SceneParameter* TeamEditBag() { return SceneManager::get_Instance()->GetParameter(Scenes::TeamEdit); }

}  // namespace sortpanels

// --- character panel ----------------------------------------------------------------------------------------

void SortCharacterPanel::Initialize(SortAction* action, SortCharacterCondition* condition) {
    sortAction = action;
    // Has to be set before ShowMarks, because CheckAttrMarks reads the switches from this field.
    sortCondition = condition;
    Model::SceneParameter* bag = sortpanels::TeamEditBag();
    bag->Set("isSortPopupOn", true);
    // The explicit type argument stores the panel as a plain System::Object pointer, not under its
    // own class.
    bag->Set<System::Object*>("controller", this);
    sortpanels::ShowMarks(this, sortCondition);
}

void SortCharacterPanel::OnClickSort(MorvaEngine::GameObject* btn) {
    sortpanels::Click<SortCharacterPanel, SortCharacterCondition, SortType>(this, sortCondition, btn);
}

void SortCharacterPanel::OnClickOk() {
    // Cleared before the callback, so the opener already finds the popup marked as closed, even if
    // the callback throws.
    sortpanels::TeamEditBag()->Set("isSortPopupOn", false);
    // Every opener passes a callback; without one OK only closes.
    if (sortAction != nullptr) sortAction->Invoke(sortCondition);
    // The completion method is given by name, so this literal must stay the same as the method
    // name bound at the end of the file.
    Utils::TransitionUtils::PopupScaleOut(content.Get(), MorvaEngine::Vector3{0.0f, 0.0f, 0.0f},
                                          MORVA_LITERAL("OnCompletedTransition"), get_gameObject());
}

// The object stays active until the transition has ended; switching it off in OnClickOk would hide
// it before the scaling could be seen.
void SortCharacterPanel::OnCompletedTransition() { get_gameObject()->SetActive(false); }

// The dictionary argument is ignored in favour of the condition's own switches; the callers above
// pass that same dictionary.
void SortCharacterPanel::CheckAttrMarks(AttrMap*, System::String* prefix) {
    sortpanels::CheckAttrMarksUnder(content->get_transform(), sortCondition->get_SortAttrs(), prefix);
}

void SortCharacterPanel::CheckMark(int32_t id, System::String* prefix) {
    // Buttons are looked up under the content object, which is also the one scaled out, and not
    // under the panel's root.
    sortpanels::CheckMarkUnder(content->get_transform(), id, prefix);
}

// --- quest friend panel -------------------------------------------------------------------------------------

void SortQuestFriendPanel::Initialize(SortAction* action, SortFriendCondition* condition) {
    // Unlike the character panel, this one leaves the scene parameters alone.
    sortAction = action;
    sortCondition = condition;
    sortpanels::ShowMarks(this, sortCondition);
}

void SortQuestFriendPanel::OnClickSort(MorvaEngine::GameObject* btn) {
    sortpanels::Click<SortQuestFriendPanel, SortFriendCondition, SortFriendType>(this, sortCondition, btn);
}

void SortQuestFriendPanel::OnClickOk() {
    // The callback runs while the panel is still active, and the panel then vanishes at once
    // without a transition. If the callback throws, the panel stays open.
    if (sortAction != nullptr) sortAction->Invoke(sortCondition);
    get_gameObject()->SetActive(false);
}

void SortQuestFriendPanel::CheckAttrMarks(AttrMap*, System::String* prefix) {
    sortpanels::CheckAttrMarksUnder(get_transform(), sortCondition->get_SortAttrs(), prefix);
}

// This panel has no separate content object, so the button paths start at its own transform.
void SortQuestFriendPanel::CheckMark(int32_t id, System::String* prefix) {
    sortpanels::CheckMarkUnder(get_transform(), id, prefix);
}

}  // namespace Vantor::Common

MORVA_BIND(Vantor::Common::SortCharacterPanel) {
    MORVA_FIELD(content);
    MORVA_FIELD(sortAction);
    MORVA_FIELD(sortCondition);
    MORVA_METHOD(Initialize).Params("sortAction, sortCondition");
    MORVA_METHOD(OnClickSort).Params("btn");
    MORVA_METHOD(OnClickOk);
    // Bound so that the name handed to PopupScaleOut can be found.
    MORVA_METHOD(OnCompletedTransition);
    MORVA_GETTER(ContentObject);
    MORVA_METHOD(CheckAttrMarks).Params("attrs, prefix");
    MORVA_METHOD(CheckMark).Params("id, prefix");
}

MORVA_BIND(Vantor::Common::SortQuestFriendPanel) {
    MORVA_FIELD(sortAction);
    MORVA_FIELD(sortCondition);
    MORVA_METHOD(Initialize).Params("sortAction, sortCondition");
    MORVA_METHOD(OnClickSort).Params("btn");
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(CheckAttrMarks).Params("attrs, prefix");
    MORVA_METHOD(CheckMark).Params("id, prefix");
}
