/*
 * Shows the chosen team battle tactic on a button and lets the player pick one of three in a
 * popup. The popup loads the order table, fills one toggle with its sprites and texts for each of
 * the tactics 1 to 3, and keeps the choice in current as toggles are switched on. OK hands current
 * to the edited callback and Cancel does not; both then scale the popup out, and the end of that
 * transition deactivates it. The button works apart from this: it keeps a setting and an index and
 * passes the index to its callback on a click.
 */
#include "game/menus/team-battle/Prepare/BattleTactics.h"

#include <string>

#include "game/common/I18n.h"
#include "game/common/TransitionUtils.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Vantor::Menus::TeamBattle::Prepare {
namespace {
using Model::Orvels::MTeamBattleOrder;
using System::String;

void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
// Replaces each "seat" in the icon name with "bt", so "seat_1" becomes "bt_1"; a null icon gives
// an empty string.
std::string SeatToBt(String* icon) {
    std::string text = icon != nullptr ? managed::ToUTF8(icon) : std::string();
    // The search resumes at + 2, just behind the "bt" put in, so the replaced part is not scanned
    // again.
    for (size_t at = text.find("seat"); at != std::string::npos; at = text.find("seat", at + 2))
        text.replace(at, 4, "bt");
    return text;
}
}  // namespace

// --- BattleTacticsButton ---

void BattleTacticsButton::set_BattleTacticsSetting(MTeamBattleOrder* value) {
    // Null is stored as well, but the sprite and label then keep what they last showed.
    tactics = value;
    if (value == nullptr) return;
    // The button uses the icon name as the table has it; only the popup's sprites go through
    // SeatToBt.
    if (managed::IsAlive(tacticsSprite.Get())) tacticsSprite->set_spriteName(value->get_Icon());
    SetText(tacticsLabel.Get(), I18n::GetMessage(value->get_Name(), nullptr));
}

void BattleTacticsButton::Initialize(MTeamBattleOrder* setting, int32_t buttonIndex, ClickAction* onClick,
                                     bool isEnabled) {
    set_BattleTacticsSetting(setting);
    IsEnabled = isEnabled;
    ButtonIndex = buttonIndex;
    clicked = onClick;
}

void BattleTacticsButton::OnClickButton() {
    // Reports the position given in Initialize, not the tactic, so the receiver has to map the
    // index back itself.
    if (clicked) clicked->Invoke(ButtonIndex);
}

// --- BattleTacticsPopupView ---

MTeamBattleOrder* BattleTacticsPopupView::FindTactics(int32_t value) {
    // Matches the tactic's number, not the position in the array, so the table may be in any order
    // or have gaps. An array not yet loaded, or a number no row has, gives null.
    for (int32_t i = 0; tacticses && i < tacticses->Length(); ++i)
        if ((*tacticses)[i] != nullptr && int32_t((*tacticses)[i]->get_Tactics()) == value) return (*tacticses)[i];
    return nullptr;
}

void BattleTacticsPopupView::Initialize(MTeamBattleOrder* selected, EditedAction* onEdited) {
    // Preset to the incoming selection, so OK without a new choice hands back the same row, or
    // null if there was none.
    current = selected;
    edited = onEdited;
    auto* rows = managed::New<System::Collections::Generic::List<MTeamBattleOrder*>>();
    managed::ForEach<MTeamBattleOrder*>(MTeamBattleOrder::LoadAll(nullptr)->GetEnumerator(),
                                        [rows](MTeamBattleOrder* row) {
                                            rows->Add(row);
                                            return true;
                                        });
    // Has to be filled before the loop below, as FindTactics searches this array.
    tacticses = rows->ToArray();

    const int32_t value = selected != nullptr ? int32_t(selected->get_Tactics()) : 0;
    // Ordered by tactic number, since value - 1 is the index: 2 switches on hpToggle. With no
    // selection value is 0 and no toggle is touched.
    UIToggle* toggles[] = {attackToggle.Get(), hpToggle.Get(), crtToggle.Get()};
    if (value >= 1 && value <= 3 && managed::IsAlive(toggles[value - 1])) toggles[value - 1]->set_value(true);

    struct Widgets {
        UIToggle* toggle;
        UISprite* off;
        UISprite* on;
        UILabel* name;
        UILabel* message;
    };
    // Same order as the toggles above: entry k belongs to tactic k + 1, and the click handlers
    // pass the same numbers.
    const Widgets widgets[] = {
        {attackToggle.Get(), attackSprite.Get(), attackCheckedSprite.Get(), attackLabel.Get(),
         attackMessageLabel.Get()},
        {hpToggle.Get(), hpSprite.Get(), hpCheckedSprite.Get(), hpLabel.Get(), hpMessageLabel.Get()},
        {crtToggle.Get(), crtSprite.Get(), crtCheckedSprite.Get(), crtLabel.Get(), crtMessageLabel.Get()}};
    for (int32_t k = 0; k < 3; ++k) {
        const Widgets& w = widgets[k];
        MTeamBattleOrder* row = FindTactics(k + 1);
        // A tactic the table lacks cannot be shown or chosen.
        if (managed::IsAlive(w.toggle)) w.toggle->get_gameObject()->SetActive(row != nullptr);
        // The toggle is hidden by now; its sprites and texts stay as they were.
        if (row == nullptr) continue;
        const std::string icon = SeatToBt(row->get_Icon());
        ::Vantor::Common::Widgets::SpriteName(w.off, icon + "_off");
        ::Vantor::Common::Widgets::SpriteName(w.on, icon + "_on");
        SetText(w.name, I18n::GetMessage(row->get_Name(), nullptr));
        // The bonus in the description comes from the rule TeamBattleCommon gives for this tactic,
        // and from the table row itself only when there is none.
        MTeamBattleOrder* rule = TeamBattleCommon::GetBattleOrder(BattleTactics(k + 1));
        auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("value"),
                         String::New(std::to_string(rule != nullptr ? rule->get_BonusParam() : row->get_BonusParam())));
        SetText(w.message, I18n::GetMessage(row->get_Description(), values));
    }
}

// Acts only for a toggle that is on, so a call for one just switched off cannot overwrite the new
// choice.
void BattleTacticsPopupView::Choose(UIToggle* toggle, int32_t value) {
    if (!managed::IsAlive(toggle) || !toggle->get_value()) return;
    current = FindTactics(value);
}

void BattleTacticsPopupView::OnClickAttack() { Choose(attackToggle.Get(), 1); }
// Guard is the hp toggle and tactic 2, Support the crt toggle and tactic 3; the names differ but
// the numbers must agree with Initialize.
void BattleTacticsPopupView::OnClickGuard() { Choose(hpToggle.Get(), 2); }
void BattleTacticsPopupView::OnClickSupport() { Choose(crtToggle.Get(), 3); }

void BattleTacticsPopupView::OnClickOk() {
    // The callback runs before the closing transition starts, while the popup is still active, and
    // may receive null.
    if (edited) edited->Invoke(current.Get());
    Close();
}

// Leaves current as last toggled; the next Initialize overwrites it.
void BattleTacticsPopupView::OnClickCancel() { Close(); }

void BattleTacticsPopupView::Close() {
    // The end of the transition is reported by method name to this object, so renaming
    // OnCompletedTransition means changing this string too.
    Utils::TransitionUtils::PopupScaleOut(contentObj.Get(), MorvaEngine::Vector3{0.0f, 0.0f, 0.0f},
                                          MORVA_LITERAL("OnCompletedTransition"), get_gameObject());
}

// Deactivated, not destroyed, so the same popup object can be set up again with Initialize.
void BattleTacticsPopupView::OnCompletedTransition() { get_gameObject()->SetActive(false); }

MORVA_BIND(BattleTacticsButton) {
    MORVA_FIELD(tacticsSprite);
    MORVA_FIELD(tacticsLabel);
    MORVA_FIELD(clicked);
    MORVA_FIELD(tactics);
    MORVA_FIELD(ButtonIndex);
    MORVA_FIELD(IsEnabled);
    MORVA_PROPERTY(BattleTacticsSetting);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickButton);
}

MORVA_BIND(BattleTacticsPopupView) {
    MORVA_FIELD(current);
    MORVA_FIELD(edited);
    MORVA_FIELD(tacticses);
    MORVA_FIELD(attackSprite);
    MORVA_FIELD(hpSprite);
    MORVA_FIELD(crtSprite);
    MORVA_FIELD(attackCheckedSprite);
    MORVA_FIELD(hpCheckedSprite);
    MORVA_FIELD(crtCheckedSprite);
    MORVA_FIELD(attackToggle);
    MORVA_FIELD(hpToggle);
    MORVA_FIELD(crtToggle);
    MORVA_FIELD(attackLabel);
    MORVA_FIELD(hpLabel);
    MORVA_FIELD(crtLabel);
    MORVA_FIELD(attackMessageLabel);
    MORVA_FIELD(hpMessageLabel);
    MORVA_FIELD(crtMessageLabel);
    MORVA_FIELD(contentObj);
    MORVA_GETTER(ContentObject);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickAttack);
    MORVA_METHOD(OnClickGuard);
    MORVA_METHOD(OnClickSupport);
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(OnClickCancel);
    MORVA_METHOD(Close);
    MORVA_METHOD(OnCompletedTransition);
}

}  // namespace Vantor::Menus::TeamBattle::Prepare
