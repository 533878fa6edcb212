/*
 * Drives the soul-piece strengthening popup by reading a view model and writing its state to
 * labels, sprites, panels and buttons. Initialize stores the view model and binds four
 * observables. The character and node handlers fill their own labels, UpdateView runs Refresh, and
 * changes to the jump-up list run OnJumpUp. Refresh picks one of four panels from the base piece,
 * then fills the orb costs and sets the coin and gold buttons, while OnJumpUp works out how many
 * steps the player can pay for at once. The blocks at the end bind this view and the related
 * classes by member name.
 */
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::SoulPiece::View::PowerUp::Status {
namespace {
using Model::CharacterModel;
using Model::Orvels::MItem;
using Model::Orvels::MSoulPiece;
using MorvaEngine::GameObject;
using System::String;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;
using CharacterArgs = Pinwale::PropertyChangedEventArgs<CharacterModel*>;
using NodeArgs = Pinwale::PropertyChangedEventArgs<SoulPieceNode*>;
using FlagArgs = Pinwale::PropertyChangedEventArgs<bool>;
using ListArgs = Pinwale::ListChangedEventArgs<MSoulPiece*>;

String* S(const std::string& text) { return String::New(text); }
// Does nothing when the label fails the IsAlive check, so callers can pass the result of Get()
// straight in.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
namespace Widgets = ::Vantor::Common::Widgets;
void Reposition(UITable* table) {
    if (managed::IsAlive(table)) table->Reposition();
}
// With no values the dictionary stays null and is passed on that way. Otherwise each pair becomes
// a named entry, such as "level" mapped to "3", for the message to use. A repeated name would keep
// the last value, since set_Item overwrites.
String* Message(const std::string& key, std::initializer_list<std::pair<const char*, String*>> values = {}) {
    Texts* texts = nullptr;
    if (values.size() > 0) {
        texts = managed::New<Texts>();
        for (const auto& [name, value] : values) texts->set_Item(String::New(name), value);
    }
    return ::Vantor::I18n::GetMessage(S(key), texts);
}
// The 64-bit parameter lets callers pass 32-bit fields and wider sums alike without narrowing.
String* Num(int64_t value) { return S(std::to_string(value)); }
// ShowSoulLinkPanel uses this to choose the unit: these five types show a plain number, and any
// other type gets a percent sign.
bool IsStatusType(const std::string& type) {
    return type == "hp" || type == "atk" || type == "def" || type == "crt" || type == "sp";
}
// Size index 0 is small, 1 is medium and any other value is large. CountOf, Owned and the
// three-element arrays in Refresh and OnJumpUp share this indexing, so they have to change
// together.
MItem* OrbOf(MSoulPiece* piece, int32_t size) {
    return size == 0   ? piece->get_SmallPieceItem()
           : size == 1 ? piece->get_MediumPieceItem()
                       : piece->get_LargePieceItem();
}
int32_t CountOf(MSoulPiece* piece, int32_t size) {
    return size == 0 ? piece->get_SmallPiece() : size == 1 ? piece->get_MiddlePiece() : piece->get_LargePiece();
}
// Amount held of the orb that the given piece uses for this size. A null piece, a piece without an
// orb of that size and an orb with no held item all count as 0.
int64_t Owned(MSoulPiece* base, int32_t size) {
    MItem* orb = base != nullptr ? OrbOf(base, size) : nullptr;
    Model::BaseItemModel* item = orb != nullptr ? HeldItem(orb->get_Id()) : nullptr;
    return item != nullptr ? item->get_Amount() : 0;
}
// Returns 0 when there is no player, so any positive coin price then counts as unaffordable.
int64_t PlayerCoin() {
    auto* player = ::Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Coin() : 0;
}
// Takes the first entry of the unlocked skills and ignores later ones. The result is null for a
// null character, a null array or an empty one, and callers use that to mean the skill is still
// locked.
Model::CharacterSkillModel* FirstUnlockedSkill(CharacterModel* character) {
    auto* skills = character != nullptr ? character->get_UnlockedSkills() : nullptr;
    return skills != nullptr && skills->Length() > 0 ? (*skills)[0] : nullptr;
}
}  // namespace

String* StatusUpPopupView::GetTypeSpriteName(String* type) { return SoulPieceView::GetTypeSpriteName(type); }

// The view model is stored before the first Bind so that a handler finds it set whenever it runs;
// Refresh and OnJumpUp read it without a null check. The delegates capture the plain view pointer,
// so the view must stay valid for as long as they can fire.
void StatusUpPopupView::Initialize(StatusUpPopupViewModel* model, StatusUpPopupCommand* popupCommand) {
    viewModel = model;
    command = popupCommand;
    StatusUpPopupView* self = this;
    model->get_Character()->Bind(managed::NewDelegate<Pinwale::EventHandler<CharacterArgs>>(
        [self](System::Object*, CharacterArgs* e) { self->OnCharacter(e->get_NewValue()); }));
    model->get_NodeView()->Bind(managed::NewDelegate<Pinwale::EventHandler<NodeArgs>>(
        [self](System::Object*, NodeArgs* e) { self->OnNodeView(e->get_NewValue()); }));
    // The flag's value is ignored; the notification itself is the request to redraw.
    model->get_UpdateView()->Bind(
        managed::NewDelegate<Pinwale::EventHandler<FlagArgs>>([self](System::Object*, FlagArgs*) { self->Refresh(); }));
    model->get_JumpUpPieces()->Bind(
        managed::NewDelegate<Pinwale::EventHandler<ListArgs>>([self](System::Object*, ListArgs* e) {
            // Other kinds of list change are ignored, so code that refills the list must finish
            // with an Edit or ForceUpdate event for the jump-up offer to be worked out again.
            if (e->KindIsAnyOf(Pinwale::ListChangedEventKind::Edit, {Pinwale::ListChangedEventKind::ForceUpdate}))
                self->OnJumpUp();
        }));
}

// Writes level and maximum as "40/60". ShowLevelLimitPanel writes the same label in the same
// format, so the two must stay in step. A null character leaves the old text in place.
void StatusUpPopupView::OnCharacter(CharacterModel* character) {
    if (character == nullptr) return;
    SetText(levelBeforeLabel.Get(),
            S(std::to_string(character->get_Level()) + "/" + std::to_string(character->get_MaxLevel())));
}

// Blanks the jump-up costs by emptying each label and making the sprite on its parent transparent,
// then switches off the whole requirement table. The parent objects themselves stay active, unlike
// in OnJumpUp's hideRequirementRows.
void StatusUpPopupView::HideJumpUpRequirements() {
    for (UILabel* label :
         {smallJumpUpRequireLabel.Get(), mediumJumpUpRequireLabel.Get(), largeJumpUpRequireLabel.Get()}) {
        if (!managed::IsAlive(label)) continue;
        label->set_text(String::Empty());
        MorvaEngine::Transform* parent = label->get_transform()->get_parent();
        // The parent may be absent or carry no sprite, and in both cases only the label text is
        // cleared.
        if (auto* sprite = parent != nullptr ? parent->get_gameObject()->GetComponent<UISprite>() : nullptr)
            sprite->set_alpha(0.0f);
    }
    if (requireTable) requireTable->get_gameObject()->SetActive(false);
}

// The three checks run in sequence and share one message label, so a later match overwrites an
// earlier one: the maximum-level text beats the character-level text, which beats the text for a
// node that is not enabled. Reordering them would change which message the player sees.
void StatusUpPopupView::OnNodeView(SoulPieceNode* node) {
    if (node == nullptr) return;
    SetText(soulLevelLabel.Get(),
            Message(soulLevelKey, {{"level", Num(node->get_Level())}, {"max", Num(node->get_MaxLevel())}}));
    // Cleared first so that a message from the previously shown node does not linger when none of
    // the checks below match.
    SetText(messageLabel.Get(), String::Empty());
    if (!node->get_IsEnabled()) {
        HideJumpUpRequirements();
        SetText(messageLabel.Get(), Message("ui_soulpiece_requile_unlock-before_message"));
    }
    if (node->get_IsLocked()) {
        HideJumpUpRequirements();
        MSoulPiece* base = viewModel->get_BasePiece()->get_Value();
        // The unlock level is optional. Without a base piece or a value, the message is still
        // shown but with an empty level.
        const auto unlock = base != nullptr ? base->get_UnlockCharacterLevel() : MSoulPiece::Nullable();
        SetText(messageLabel.Get(),
                Message("ui_soulpiece_require_character-level_message",
                        {{"level", unlock.get_HasValue() ? Num(unlock.get_Value()) : String::Empty()}}));
    }
    if (node->get_IsMaxLevel()) {
        HideJumpUpRequirements();
        SetText(messageLabel.Get(), Message("ui_soulpiece_max-level_message"));
    }
}

void StatusUpPopupView::ShowOnly(GameObject* panel) {
    for (GameObject* p : {statusUpPanel.Get(), soulLinkPanel.Get(), linkSlotPanel.Get(), levelUpPanel.Get()})
        Widgets::Show(p, p == panel);
}

// Redraws in two stages: first the panel for the base piece's type, then the orb costs and buttons
// for the piece being bought. A missing base skips the first stage, and a missing shown piece ends
// the method before the second.
void StatusUpPopupView::Refresh() {
    MSoulPiece* base = viewModel->get_BasePiece()->get_Value();
    MSoulPiece* shown = viewModel->get_NextPiece()->get_Value();
    // Without a next piece the current one stands in, so the costs and buttons still have a piece
    // to describe.
    if (shown == nullptr) shown = viewModel->get_CurrentPiece()->get_Value();
    SoulPieceNode* node = viewModel->get_NodeView()->get_Value();
    const bool complete = node != nullptr && node->get_IsMaxLevel();
    // A missing node counts as not enabled, which keeps both purchase buttons disabled.
    const bool enabled = node != nullptr && node->get_IsEnabled();
    if (!complete && shown != nullptr) {
        String* next = Message(nextLevelKey, {{"level", Num(shown->get_Level())}});
        SetText(nextLevelLeftLabel.Get(), next);
        SetText(nextLevelRightLabel.Get(), next);
    }
    if (base != nullptr) {
        const std::string type = managed::ToUTF8(base->get_Type());
        // The link-skill flag is tested before the type, so a link-skill piece opens the soul-link
        // panel whatever its type is. Types not matched by the later tests fall through to the
        // status panel.
        if (base->get_IsLinkSkill() == 1) {
            ShowSoulLinkPanel(base, complete);
        } else if (type == MSoulPiece::LevelLimitBreakType) {
            ShowLevelLimitPanel(base, complete);
        } else if (type == MSoulPiece::LinkSlotType) {
            ShowLinkSlotPanel();
            // Has to follow OnNodeView's general maximum-level text to replace it, as both write
            // to the same label.
            if (complete) SetText(messageLabel.Get(), Message("ui_soulpiece_slot-full_message"));
        } else {
            ShowStatusUpPanel(base, shown, complete);
        }
    }
    if (shown == nullptr) return;
    ::Vantor::Common::CommonThumbnailHolder* holders[] = {smallHolder.Get(), mediumHolder.Get(), largeHolder.Get()};
    UILabel* possession[] = {smallPossessionLabel.Get(), mediumPossessionLabel.Get(), largePossessionLabel.Get()};
    UILabel* next[] = {smallNextRequireLabel.Get(), mediumNextRequireLabel.Get(), largeNextRequireLabel.Get()};
    // Set as soon as one orb size falls short, which is enough to disable the coin button below.
    // The trailing underscore is there because short is a C++ keyword.
    bool short_ = false;
    for (int32_t size = 0; size < 3; ++size) {
        const int32_t count = CountOf(shown, size);
        // A size the piece does not need hides its holder and clears its cost, and it cannot mark
        // the purchase as short.
        if (count < 1) {
            if (managed::IsAlive(holders[size])) holders[size]->get_gameObject()->SetActive(false);
            SetText(next[size], String::Empty());
            continue;
        }
        // The held amount is looked up through the base piece's orb when there is a base, while
        // the picture and the required count come from the shown piece.
        const int64_t owned = Owned(base != nullptr ? base : shown, size);
        if (managed::IsAlive(holders[size])) {
            holders[size]->get_gameObject()->SetActive(true);
            holders[size]->Initialize(OrbOf(shown, size));
        }
        SetText(possession[size], S(std::string(amountPrefix) + std::to_string(owned)));
        // Holding exactly the required number is enough: 5 held for 5 needed passes, while 4 held
        // tints the label and masks the thumbnail.
        if (owned < count) {
            short_ = true;
            if (managed::IsAlive(possession[size])) {
                possession[size]->set_color(notEnoughColor);
                possession[size]->set_effectColor({1.0f, 1.0f, 1.0f, 1.0f});
            }
            if (managed::IsAlive(holders[size]) && holders[size]->get_Thumbnail() != nullptr)
                holders[size]->get_Thumbnail()->VisibleMask(true);
        }
        SetText(next[size], S(std::string(amountPrefix) + std::to_string(count)));
    }
    if (coinButton) coinButton->Initialize(shown);
    if (goldButton) goldButton->Initialize(shown);
    // All the conditions must hold together: node not at maximum, node enabled, no orb size short,
    // and coins at least equal to the price. A balance of 500 covers a price of 500.
    if (coinButton)
        coinButton->set_IsEnabled(!complete && enabled && !short_ && PlayerCoin() >= shown->get_ConsumeCoin());
    // Receives the price but is not used afterwards; what matters here is whether a price could be
    // read. Orb and coin shortages do not affect the gold button.
    int32_t gold = 0;
    if (goldButton) goldButton->set_IsEnabled(!complete && enabled && TryReadGoldPrice(shown, gold));
}

// Offers to buy several levels in one purchase. It hides the offer when the node is finished, not
// enabled or has nothing beyond the normal next step; otherwise it walks the list as far as the
// player's orbs and coins reach and shows the combined price.
void StatusUpPopupView::OnJumpUp() {
    SoulPieceNode* node = viewModel->get_NodeView()->get_Value();
    const bool complete = node != nullptr && node->get_IsMaxLevel();
    const bool enabled = node != nullptr && node->get_IsEnabled();
    UILabel* labels[] = {smallJumpUpRequireLabel.Get(), mediumJumpUpRequireLabel.Get(), largeJumpUpRequireLabel.Get()};
    // Switches off the parent object of each cost label, so the whole row disappears and not just
    // its text.
    auto hideRequirementRows = [&labels] {
        for (UILabel* label : labels) {
            if (!managed::IsAlive(label)) continue;
            MorvaEngine::Transform* parent = label->get_transform()->get_parent();
            if (parent != nullptr) parent->get_gameObject()->SetActive(false);
        }
    };
    if (complete || !enabled) {
        HideJumpUpRequirements();
        if (jumpUpButton) jumpUpButton->get_gameObject()->SetActive(false);
        Reposition(strengthenButtonsTable.Get());
        return;
    }
    StatusUpPopupViewModel::PieceList* rows = viewModel->get_JumpUpPieces();
    MSoulPiece* nextPiece = viewModel->get_NextPiece()->get_Value();
    // A list holding just the next piece would offer the same step as the ordinary button, so it
    // is treated like an empty list. The comparison is by id, not by pointer.
    if (rows->get_Count() == 0 ||
        (rows->get_Count() == 1 && nextPiece != nullptr && rows->get_Item(0)->get_Id() == nextPiece->get_Id())) {
        Widgets::Show(jumpUpLevelPanel.Get(), false);
        hideRequirementRows();
        if (jumpUpButton) jumpUpButton->get_gameObject()->SetActive(false);
        // Runs after the rows and the button are switched off, so the tables lay out what is still
        // visible.
        for (UITable* table : {requireTable.Get(), strengthenButtonsTable.Get(), smallRequireTable.Get(),
                               mediumRequireTable.Get(), largeRequireTable.Get()})
            Reposition(table);
        return;
    }
    MSoulPiece* base = viewModel->get_BasePiece()->get_Value();
    int64_t total[3] = {0, 0, 0};
    int64_t coin = 0;
    const int64_t coins = PlayerCoin();
    int32_t walked = 0;
    MSoulPiece* last = nullptr;
    // Takes pieces in list order until one cannot be paid for. With 6 small orbs held and pieces
    // costing 2, 3 and 4, the running totals are 2, 5 and 9; the third exceeds 6, so two pieces
    // are taken and the second becomes last.
    for (MSoulPiece* p : *rows) {
        int64_t t[3];
        bool over = false;
        for (int32_t size = 0; size < 3; ++size) {
            // Sums go into a temporary array and are committed once all three sizes and the coins
            // have passed, so the piece that fails adds nothing to the totals shown.
            t[size] = total[size] + CountOf(p, size);
            over = over || t[size] > Owned(base != nullptr ? base : p, size);
        }
        // Stops at the first unaffordable piece instead of skipping it, so the offer is an
        // unbroken run from the start of the list even if a later piece would cost less.
        if (over || coin + p->get_ConsumeCoin() > coins) break;
        for (int32_t size = 0; size < 3; ++size) total[size] = t[size];
        coin += p->get_ConsumeCoin();
        last = p;
        ++walked;
    }
    // One affordable step is already covered by the ordinary button, so an offer needs at least
    // two. This also guarantees that last is not null inside the block.
    if (walked > 1) {
        for (int32_t size = 0; size < 3; ++size)
            SetText(labels[size],
                    total[size] == 0 ? String::Empty() : S(std::string(amountPrefix) + std::to_string(total[size])));
        if (jumpUpButton) {
            jumpUpButton->set_IsEnabled(true);
            jumpUpButton->get_gameObject()->SetActive(true);
            jumpUpButton->set_Text(
                Message("ui_soulpiece_gold_strengthen_jumpup_button", {{"level", Num(last->get_Level())}}));
            // The price property takes a 32-bit value, so a larger 64-bit total is capped at
            // INT32_MAX instead of wrapping to a wrong or negative number.
            jumpUpButton->set_Price(int32_t(std::min<int64_t>(coin, INT32_MAX)));
        }
        String* level = Message(nextLevelKey, {{"level", Num(last->get_Level())}});
        SetText(jumpUpLevelLeftLabel.Get(), level);
        SetText(jumpUpLevelRightLabel.Get(), level);
        for (UITable* table : {requireTable.Get(), strengthenButtonsTable.Get(), smallRequireTable.Get(),
                               mediumRequireTable.Get(), largeRequireTable.Get()})
            Reposition(table);
        return;
    }
    // Reached when the list had candidates but at most one of them was affordable.
    Widgets::Show(jumpUpLevelPanel.Get(), false);
    if (jumpUpButton) jumpUpButton->get_gameObject()->SetActive(false);
    hideRequirementRows();
}

// The base piece supplies the node and type, and the shown piece supplies the increase. For a
// character with 1200 hp and a piece worth 50, the labels read 1200 and 1250.
void StatusUpPopupView::ShowStatusUpPanel(MSoulPiece* base, MSoulPiece* shown, bool complete) {
    ShowOnly(statusUpPanel.Get());
    SetText(titleLabel.Get(), Message("ui_soulpiece_status-powerup_caption"));
    // Adds up every master piece on this node to give the node's full bonus, so parameters of 10,
    // 20 and 30 show "+60". The unsigned sum makes overflow wrap instead of being undefined.
    uint32_t sum = 0;
    for (MSoulPiece* p : *viewModel->get_MasterPieces())
        if (p != nullptr && p->get_NodeId() == base->get_NodeId()) sum += uint32_t(p->get_Parameter());
    SetText(nodeMaxParamLabel.Get(), S("+" + std::to_string(int32_t(sum))));
    if (statusTypeSprite) statusTypeSprite->set_spriteName(GetTypeSpriteName(base->get_Type()));
    CharacterModel* character = viewModel->get_Character()->get_Value();
    const std::string type = managed::ToUTF8(base->get_Type());
    // Maps each status type to the ending of its node sprite, so "atk" gives "bt_tree_3". A type
    // missing from the table leaves the suffix empty, which also tells the code below that there
    // is no status to compare.
    static constexpr std::pair<const char*, const char*> kSuffixes[] = {
        {"hp", "1"}, {"sp", "2"}, {"atk", "3"}, {"def", "4"}, {"crt", "5"}};
    std::string suffix;
    for (const auto& [name, s] : kSuffixes)
        if (type == name) suffix = s;
    if (!suffix.empty() && character != nullptr && shown != nullptr) {
        const int32_t current = type == "hp"    ? character->get_Hp()
                                : type == "sp"  ? character->get_Sp()
                                : type == "atk" ? character->get_Atk()
                                : type == "def" ? character->get_Def()
                                                : character->get_Crt();
        SetText(statusBeforeLabel.Get(), Num(current));
        // Widened before adding so that a large status plus the parameter cannot overflow 32 bits.
        SetText(statusAfterLabel.Get(), Num(int64_t(current) + shown->get_Parameter()));
    } else if (suffix.empty()) {
        // For types outside the table, the current piece's type becomes the sprite ending, or
        // nothing if there is no current piece.
        MSoulPiece* current = viewModel->get_CurrentPiece()->get_Value();
        suffix = current != nullptr ? managed::ToUTF8(current->get_Type()) : std::string();
    }
    if (nodeSprite) nodeSprite->set_spriteName(S("bt_tree_" + suffix));
    SetText(statusDetailLabel.Get(),
            Message(statusUpDetailKey, {{"type", Message("common_" + type)},
                                        {"value", Utils::StringUtils::GetStringValueWithSign(
                                                      shown != nullptr ? shown->get_Parameter() : 0)}}));
    // Must stay after the block above, because it replaces the computed result once no further
    // increase exists.
    if (complete) SetText(statusAfterLabel.Get(), MORVA_LITERAL("--"));
}

// Compares the first unlocked skill's value with its value after the step. Without a skill it uses
// the locked description, shows "--" as the value before, and adds the piece's parameter to 0.
void StatusUpPopupView::ShowSoulLinkPanel(MSoulPiece* base, bool complete) {
    ShowOnly(soulLinkPanel.Get());
    SetText(titleLabel.Get(), Message("ui_soulpiece_souleffect_caption"));
    CharacterModel* character = viewModel->get_Character()->get_Value();
    Model::CharacterSkillModel* skill = FirstUnlockedSkill(character);
    const std::string type = managed::ToUTF8(base->get_Type());
    const std::string key = "soullink_" + type;
    const std::string suffix = IsStatusType(type) ? "" : "%";
    std::string detailKey = key + "_locked";
    uint32_t sum = 0;
    if (skill != nullptr) {
        SetText(soulNameLabel.Get(), Message(key));
        detailKey = key + "_unlocked";
        // Unlike the status panel, this total covers link-skill pieces of the same type across all
        // nodes, not just the base piece's node. It stays 0 while no skill is unlocked.
        for (MSoulPiece* p : *viewModel->get_MasterPieces())
            if (p != nullptr && p->get_IsLinkSkill() == 1 && managed::ToUTF8(p->get_Type()) == type)
                sum += uint32_t(p->get_Parameter());
    }
    SetText(soulDetailLabel.Get(), Message(detailKey, {{"value", Num(int32_t(sum))}}));
    SetText(soulBeforeLabel.Get(),
            skill != nullptr ? S(std::to_string(skill->get_Value()) + suffix) : MORVA_LITERAL("--"));
    // The last match in list order sets this, not the highest level found, so the result depends
    // on the order of the unlocked pieces. It stays 0 when nothing on the node is unlocked, and
    // then the first link-skill piece on the node with a level of 0 or more becomes the reference.
    int32_t unlockedLevel = 0;
    for (MSoulPiece* p : *viewModel->get_UnlockedPieces())
        if (p != nullptr && p->get_NodeId() == base->get_NodeId() && p->get_IsLinkSkill() == 1)
            unlockedLevel = p->get_Level();
    MSoulPiece* reference = nullptr;
    for (MSoulPiece* p : *viewModel->get_MasterPieces()) {
        if (p != nullptr && p->get_NodeId() == base->get_NodeId() && p->get_IsLinkSkill() == 1 &&
            p->get_Level() >= unlockedLevel) {
            reference = p;
            break;
        }
    }
    if (complete) {
        SetText(soulAfterLabel.Get(), MORVA_LITERAL("--"));
    } else if (reference != nullptr) {
        // A skill value of 5 and a parameter of 3 give "8", or "8%" for a type that is not one of
        // the five statuses.
        SetText(soulAfterLabel.Get(),
                S(std::to_string(int64_t(reference->get_Parameter()) + (skill != nullptr ? skill->get_Value() : 0)) +
                  suffix));
    } else {
        // Emptied so that the value from a previously shown node does not remain.
        SetText(soulAfterLabel.Get(), String::Empty());
    }
    if (soulStatusTypeSprite) {
        String* icon = GetTypeSpriteName(base->get_Type());
        soulStatusTypeSprite->set_spriteName(icon);
        // A type without an icon yields an empty name, and the sprite object is then switched off
        // instead of being left without an image.
        soulStatusTypeSprite->get_gameObject()->SetActive(icon->Length() > 0);
    }
    Reposition(soulBeforeAfterTable.Get());
}

// Slot numbers start at 1 while the arrays start at 0. With a rarity quantity of 4 and 2 slots
// opened, slots 1 and 2 are open, slot 3 is locked but selected as the one to open next, slot 4 is
// locked, and slots from 5 on are hidden.
void StatusUpPopupView::ShowLinkSlotPanel() {
    ShowOnly(linkSlotPanel.Get());
    SetText(titleLabel.Get(), Message("ui_soulpiece_character-link_caption"));
    CharacterModel* character = viewModel->get_Character()->get_Value();
    if (character == nullptr) return;
    const int32_t quantity = SlotQuantityOfRarity(character->get_Rarity());
    for (int32_t i = 0; linkBaseGridList && i < linkBaseGridList->Length(); ++i) {
        LinkSlotBaseView* base = (*linkBaseGridList)[i];
        if (!managed::IsAlive(base)) continue;
        const int32_t number = i + 1;
        // Each slot is reset first because the same objects are reused at every refresh; the tests
        // below then apply just the states that differ.
        base->get_gameObject()->SetActive(true);
        base->set_IsLocked(false);
        base->set_IsSelected(false);
        if (quantity < number) base->get_gameObject()->SetActive(false);
        if (character->get_LinkSlotCount() < number) base->set_IsLocked(true);
        if (number == character->get_LinkSlotCount() + 1) base->set_IsSelected(true);
    }
    Model::CharacterLinkModel* link = character->get_CharacterLink();
    auto* linked = link != nullptr ? link->get_LinkedCharacters() : nullptr;
    for (int32_t i = 0; linkThumbnails && i < linkThumbnails->Length(); ++i) {
        ::Vantor::Common::CharacterThumbnailHolder* holder = (*linkThumbnails)[i];
        if (!managed::IsAlive(holder)) continue;
        holder->get_gameObject()->SetActive(quantity >= i + 1);
        CharacterModel* c = linked != nullptr && i < linked->Length() ? (*linked)[i] : nullptr;
        // The empty-character placeholder is recognised by pointer identity and, like a missing
        // entry, does not initialise the holder.
        if (c != nullptr && c != CharacterModel::get_EmptyCharacter()) holder->Initialize(c);
    }
    // The grids are laid out again after the loops have decided which entries are active.
    if (linkBaseGrid) linkBaseGrid->Reposition();
    if (linkCharacterGrid) linkCharacterGrid->Reposition();
}

// Finds its reference piece the way ShowSoulLinkPanel does, but matches on the level-limit type
// instead of the link-skill flag. Its parameter is the rise in the character's maximum level.
void StatusUpPopupView::ShowLevelLimitPanel(MSoulPiece* base, bool complete) {
    ShowOnly(levelUpPanel.Get());
    SetText(titleLabel.Get(), Message("ui_soulpiece_levellimitup_caption"));
    int32_t unlockedLevel = 0;
    for (MSoulPiece* p : *viewModel->get_UnlockedPieces())
        if (p != nullptr && p->get_NodeId() == base->get_NodeId() &&
            managed::ToUTF8(p->get_Type()) == MSoulPiece::LevelLimitBreakType)
            unlockedLevel = p->get_Level();
    MSoulPiece* reference = nullptr;
    for (MSoulPiece* p : *viewModel->get_MasterPieces()) {
        if (p != nullptr && p->get_NodeId() == base->get_NodeId() &&
            managed::ToUTF8(p->get_Type()) == MSoulPiece::LevelLimitBreakType && p->get_Level() >= unlockedLevel) {
            reference = p;
            break;
        }
    }
    // With no matching piece the rise is 0, so the description and the new maximum are still
    // written.
    const int32_t parameter = reference != nullptr ? reference->get_Parameter() : 0;
    SetText(levelDetailLabel.Get(),
            Message(levelMessageKey, {{"level", Utils::StringUtils::GetStringValueWithSign(parameter)}}));
    CharacterModel* character = viewModel->get_Character()->get_Value();
    if (character != nullptr) {
        SetText(levelBeforeLabel.Get(),
                S(std::to_string(character->get_Level()) + "/" + std::to_string(character->get_MaxLevel())));
        // The bracketed codes are label colour markup: yellow starts at [ffff00] and ends at [-].
        // Level 40 with maximum 60 and a rise of 5 gives "40/[ffff00]65[-]", so just the new
        // maximum is coloured.
        SetText(levelAfterLabel.Get(), complete
                                           ? MORVA_LITERAL("[ffff00]--[-]")
                                           : S(std::to_string(character->get_Level()) + "/[ffff00]" +
                                               std::to_string(int64_t(character->get_MaxLevel()) + parameter) + "[-]"));
    }
    Reposition(levelBeforeAfterTable.Get());
}

}  // namespace Vantor::Menus::SoulPiece::View::PowerUp::Status

namespace SPS = Vantor::Menus::SoulPiece;
namespace ST = Vantor::Menus::SoulPiece::View::PowerUp::Status;

// The popup sets Price, Text and IsEnabled through their property setters, while the backing
// fields price and isEnabled are bound as private.
MORVA_BIND(SPS::StrengthenButtonHelper) {
    MORVA_FIELD(buttonType);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(price, managed::FieldAttr::Private);
    MORVA_FIELD(enabledColor);
    MORVA_FIELD(disabledColor);
    MORVA_FIELD(disableSprite);
    MORVA_FIELD(strengthenMessageLabel);
    MORVA_FIELD(priceLabel);
    MORVA_FIELD(collider);
    MORVA_METHOD(Initialize).Params("piece");
    MORVA_PROPERTY(Price);
    MORVA_PROPERTY(Text);
    MORVA_PROPERTY(IsEnabled);
}

MORVA_BIND(SPS::SoulPieceStatusUpView) {
    MORVA_FIELD(enabledColor);
    MORVA_FIELD(smallHolder);
    MORVA_FIELD(mediumHolder);
    MORVA_FIELD(largeHolder);
    MORVA_FIELD(smallConsumeLabel);
    MORVA_FIELD(mediumConsumeLabel);
    MORVA_FIELD(largeConsumeLabel);
    MORVA_FIELD(smallPossessionLabel);
    MORVA_FIELD(mediumPossessionLabel);
    MORVA_FIELD(largePossessionLabel);
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(soulLevelLabel);
    // Parameter names are given as one comma-separated string, in the order of the arguments.
    MORVA_METHOD(UpdatePiece).Params("node, piece");
    MORVA_PROPERTY(Message);
    MORVA_GETTER(IsRequiredSmallOrb);
    MORVA_GETTER(IsRequiredMediumOrb);
    MORVA_GETTER(IsRequiredLargeOrb);
    MORVA_GETTER(SmallOrbTransform);
    MORVA_GETTER(MediumOrbTransform);
    MORVA_GETTER(LargeOrbTransform);
}

// Bound as getters: the view reads the observables from here and takes their contents through
// get_Value or by iterating the lists.
MORVA_BIND(ST::StatusUpPopupViewModel) {
    MORVA_GETTER(Character);
    MORVA_GETTER(NodeView);
    MORVA_GETTER(BasePiece);
    MORVA_GETTER(MasterPieces);
    MORVA_GETTER(UnlockedPieces);
    MORVA_GETTER(CurrentPiece);
    MORVA_GETTER(NextPiece);
    MORVA_GETTER(JumpUpPieces);
    MORVA_GETTER(SmallOrbPossession);
    MORVA_GETTER(MediumOrbPossession);
    MORVA_GETTER(LargeOrbPossession);
    MORVA_GETTER(UpdateView);
}

MORVA_BIND(ST::StatusUpPopupCommand) {
    MORVA_METHOD(ApplyCurrentItemToView);
    MORVA_METHOD(UpdatePossession);
    MORVA_METHOD(CheckStepUp);
    MORVA_METHOD(GoldPurchase);
    MORVA_METHOD(GetGoldItemList);
}

MORVA_BIND(ST::StatusUpPopupScene) {
    MORVA_FIELD(view);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickStrengthenWithCoin);
    MORVA_METHOD(OnStrengthenWithGold);
    MORVA_METHOD(OnClickStrengthenJumpup);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(GetConfirmGoldStrengthenPopupMessage);
    MORVA_METHOD(GetKeyPrefix);
}

MORVA_BIND(ST::StatusUpPopupView) {
    // Applied by Refresh to the held-amount label of an orb size that falls short.
    MORVA_FIELD(notEnoughColor);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(soulLevelLabel);
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(nodeSprite);
    MORVA_FIELD(nodeMaxParamLabel);
    MORVA_FIELD(statusUpPanel);
    MORVA_FIELD(soulLinkPanel);
    MORVA_FIELD(linkSlotPanel);
    MORVA_FIELD(levelUpPanel);
    MORVA_FIELD(statusDetailLabel);
    MORVA_FIELD(statusTypeSprite);
    MORVA_FIELD(statusBeforeLabel);
    MORVA_FIELD(statusAfterLabel);
    MORVA_FIELD(soulNameLabel);
    MORVA_FIELD(soulStatusTypeSprite);
    MORVA_FIELD(soulBeforeLabel);
    MORVA_FIELD(soulAfterLabel);
    MORVA_FIELD(soulDetailLabel);
    MORVA_FIELD(soulBeforeAfterTable);
    MORVA_FIELD(linkBaseGrid);
    MORVA_FIELD(linkCharacterGrid);
    // Position in this array and in linkThumbnails decides the slot: ShowLinkSlotPanel treats
    // element i as slot i + 1, so the entries must be assigned in slot order.
    MORVA_FIELD(linkBaseGridList);
    MORVA_FIELD(linkThumbnails);
    MORVA_FIELD(levelDetailLabel);
    MORVA_FIELD(levelBeforeLabel);
    MORVA_FIELD(levelAfterLabel);
    MORVA_FIELD(levelBeforeAfterTable);
    // The small, medium and large members form parallel sets that Refresh and OnJumpUp gather into
    // arrays by size index, so a new set needs all three.
    MORVA_FIELD(smallHolder);
    MORVA_FIELD(mediumHolder);
    MORVA_FIELD(largeHolder);
    MORVA_FIELD(smallPossessionLabel);
    MORVA_FIELD(mediumPossessionLabel);
    MORVA_FIELD(largePossessionLabel);
    MORVA_FIELD(smallRequireTable);
    MORVA_FIELD(mediumRequireTable);
    MORVA_FIELD(largeRequireTable);
    MORVA_FIELD(requireTable);
    MORVA_FIELD(smallNextRequireLabel);
    MORVA_FIELD(mediumNextRequireLabel);
    MORVA_FIELD(largeNextRequireLabel);
    MORVA_FIELD(smallJumpUpRequireLabel);
    MORVA_FIELD(mediumJumpUpRequireLabel);
    MORVA_FIELD(largeJumpUpRequireLabel);
    MORVA_FIELD(nextLevelPanel);
    MORVA_FIELD(nextLevelLeftLabel);
    MORVA_FIELD(nextLevelRightLabel);
    MORVA_FIELD(jumpUpLevelPanel);
    MORVA_FIELD(jumpUpLevelLeftLabel);
    MORVA_FIELD(jumpUpLevelRightLabel);
    MORVA_FIELD(strengthenButtonsTable);
    MORVA_FIELD(goldButton);
    MORVA_FIELD(jumpUpButton);
    MORVA_FIELD(coinButton);
    // The bound parameter names differ from those in the C++ definition, which calls them model
    // and popupCommand.
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(GetTypeSpriteName);
}
