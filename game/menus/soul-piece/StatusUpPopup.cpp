/*
 * Works out what a soul piece node's next levels cost and which of them the player can pay for,
 * then turns a button press into an answer for the board. StatusUpPopupScene reads the scene
 * parameter, builds view model and command, lets the view attach, and only then has the command
 * fill the bindables. The command derives everything from the master and unlocked rows, and orb
 * amounts must be published before the affordable levels are computed from them. Click handlers
 * read the view model back and end in Answer, with a confirmation first for gold and for several
 * levels.
 */
#include "game/menus/soul-piece/StatusUpPopup.h"

#include <algorithm>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/StoredValues.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::SoulPiece {
namespace {
using Model::CharacterModel;
using Model::Orvels::MItem;
using Model::Orvels::MSoulPiece;
using System::String;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

String* S(const std::string& text) { return String::New(text); }
// Callers hand over label references untested; one that is not alive is skipped here.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
// Each value pairs a placeholder name in the message with the text to put there. Without values
// the lookup receives a null dictionary, not an empty one.
String* Message(const std::string& key, std::initializer_list<std::pair<const char*, String*>> values = {}) {
    Texts* texts = nullptr;
    if (values.size() > 0) {
        texts = managed::New<Texts>();
        for (const auto& [name, value] : values) texts->set_Item(String::New(name), value);
    }
    return ::Vantor::I18n::GetMessage(S(key), texts);
}
String* Num(int64_t value) { return S(std::to_string(value)); }
// The types GetKeyPrefix puts under common_. The comparison is exact, so an upper-case HP would
// not match.
bool IsStatusType(const std::string& type) {
    return type == "hp" || type == "atk" || type == "def" || type == "crt" || type == "sp";
}
// Size 0 is small, 1 is medium and everything else is large. The three-element arrays in the loops
// further down use the same order, so a change here has to be made there too.
MItem* OrbOf(MSoulPiece* piece, int32_t size) {
    if (piece == nullptr) return nullptr;
    return size == 0   ? piece->get_SmallPieceItem()
           : size == 1 ? piece->get_MediumPieceItem()
                       : piece->get_LargePieceItem();
}
// Uses the size index of OrbOf but has no null test of its own; its callers check the piece first.
int32_t CountOf(MSoulPiece* piece, int32_t size) {
    return size == 0 ? piece->get_SmallPiece() : size == 1 ? piece->get_MiddlePiece() : piece->get_LargePiece();
}
// Zero covers both an orb kind without an item row and one the user holds none of, so the result
// can be compared with a cost directly.
int32_t Held(MItem* orb) {
    Model::BaseItemModel* item = orb != nullptr ? HeldItem(orb->get_Id()) : nullptr;
    return item != nullptr ? item->get_Amount() : 0;
}
// With no player loaded the balance counts as 0, which makes each level with a coin cost
// unaffordable instead of failing.
int64_t PlayerCoin() {
    auto* player = ::Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Coin() : 0;
}
int64_t PlayerGold() {
    auto* player = ::Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Gold() : 0;
}
// Balances are handled in 64 bits while the confirm popup is given 32-bit amounts. A plain cast
// would wrap: 3,000,000,000 would turn negative, whereas here it becomes 2,147,483,647.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

// Reads the user's item list afresh on every call and walks it from the start. Null entries are
// stepped over, and a missing list gives the same null as an item that is not held.
Model::BaseItemModel* HeldItem(int32_t mItemId) {
    auto* items = ::Vantor::Common::User::get_Items();
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i) {
        Model::BaseItemModel* item = items->get_Item(i);
        if (item != nullptr && item->get_MItemId() == mItemId) return item;
    }
    return nullptr;
}

// The price is assigned inside the callback, so it keeps the caller's value when the read fails.
// That is why callers start it at 0.
bool TryReadGoldPrice(MSoulPiece* piece, int32_t& price) {
    return ::Vantor::Common::StoredValues::TryReadRecord("a soul piece's gold price",
                                                         [&] { price = piece->get_ConsumeGold(); });
}

// --- purchase button ---

void StrengthenButtonHelper::Initialize(MSoulPiece* piece) {
    // A null piece changes nothing: the price and label of the previous piece stay.
    if (piece == nullptr) return;
    // The coin cost is read straight from the row; only the gold price goes through the read that
    // can fail.
    if (buttonType == StrengthenButtonType::Coin) {
        set_Price(piece->get_ConsumeCoin());
        return;
    }
    int32_t gold = 0;
    if (TryReadGoldPrice(piece, gold)) {
        set_Price(gold);
        return;
    }
    // No price to show: the view keeps the button off.
    price = 0;
    // Bypasses set_Price, which would write a visible 0. The label goes blank while get_Price
    // still returns 0.
    SetText(priceLabel.Get(), String::Empty());
}

// Keeps the stored number and the label in step. The format groups thousands and keeps a lone
// zero, so 12500 shows as 12,500 and 0 as 0.
void StrengthenButtonHelper::set_Price(int32_t value) {
    price = value;
    SetText(priceLabel.Get(), managed::corlib::FormatString(u"{0:#,0}", value));
}

// Null means no label is attached, which is different from a label with empty text.
String* StrengthenButtonHelper::get_Text() const {
    return strengthenMessageLabel ? strengthenMessageLabel->get_text() : nullptr;
}

void StrengthenButtonHelper::set_Text(String* value) { SetText(strengthenMessageLabel.Get(), value); }

// The flag is stored first, so get_IsEnabled is right even when the sprite or the collider is not
// assigned. The sprite's colour and the collider follow the same flag, so look and touch area
// cannot disagree.
void StrengthenButtonHelper::set_IsEnabled(bool value) {
    isEnabled = value;
    if (disableSprite) disableSprite->set_color(value ? enabledColor : disabledColor);
    if (collider) collider->set_enabled(value);
}

// --- orb requirement panel ---

void SoulPieceStatusUpView::UpdatePiece(SoulPieceNode* node, MSoulPiece* piece) {
    // Both references are replaced, even by null. A null node leaves the old level text standing,
    // and a null piece makes UpdateRequired return before it touches the orb rows or the flags.
    currentNode = node;
    currentPiece = piece;
    if (node != nullptr) {
        // A node at level 3 of 10 shows the localized prefix followed by 3/10. The prefix is
        // converted to UTF-8 so it can be joined with the numbers.
        SetText(soulLevelLabel.Get(),
                S(managed::ToUTF8(Message("ui_soulpiece_soul-level_prefix")) + std::to_string(node->get_Level()) + "/" +
                  std::to_string(node->get_MaxLevel())));
    }
    UpdateRequired();
}

String* SoulPieceStatusUpView::get_Message() const { return messageLabel ? messageLabel->get_text() : nullptr; }
void SoulPieceStatusUpView::set_Message(String* value) { SetText(messageLabel.Get(), value); }

MorvaEngine::Transform* SoulPieceStatusUpView::get_SmallOrbTransform() const {
    return smallHolder ? smallHolder->get_transform() : nullptr;
}
MorvaEngine::Transform* SoulPieceStatusUpView::get_MediumOrbTransform() const {
    return mediumHolder ? mediumHolder->get_transform() : nullptr;
}
MorvaEngine::Transform* SoulPieceStatusUpView::get_LargeOrbTransform() const {
    return largeHolder ? largeHolder->get_transform() : nullptr;
}

// Works in two passes over the sizes: the first hides every orb and clears its flag, the second
// brings back those the piece consumes. Without the first pass an orb shown for the previous piece
// would remain visible.
void SoulPieceStatusUpView::UpdateRequired() {
    if (!currentPiece) return;
    String* prefix = Message("ui_soulpiece_orb_possession_prefix");
    ::Vantor::Common::CommonThumbnailHolder* holders[] = {smallHolder.Get(), mediumHolder.Get(), largeHolder.Get()};
    UILabel* consume[] = {smallConsumeLabel.Get(), mediumConsumeLabel.Get(), largeConsumeLabel.Get()};
    UILabel* possession[] = {smallPossessionLabel.Get(), mediumPossessionLabel.Get(), largePossessionLabel.Get()};
    // Pointers to the member flags let the loops below set them by size index.
    bool* flags[] = {&isRequiredSmallOrb, &isRequiredMediumOrb, &isRequiredLargeOrb};
    for (int32_t size = 0; size < 3; ++size) {
        MItem* orb = OrbOf(currentPiece.Get(), size);
        if (managed::IsAlive(holders[size])) {
            // The thumbnail is loaded for each size, consumed or not, and then made transparent.
            // Alpha hides it, so the holder object itself stays active and keeps its place.
            holders[size]->Initialize(orb);
            if (auto* widget = holders[size]->get_ThumbnailWidget()) widget->set_alpha(0.0f);
        }
        *flags[size] = false;
    }
    for (int32_t size = 0; size < 3; ++size) {
        const int32_t count = CountOf(currentPiece.Get(), size);
        // An orb that is not consumed stays hidden, keeps its false flag and has both texts
        // blanked.
        if (count < 1) {
            SetText(consume[size], String::Empty());
            SetText(possession[size], String::Empty());
            continue;
        }
        if (managed::IsAlive(holders[size])) {
            if (auto* widget = holders[size]->get_ThumbnailWidget()) widget->set_alpha(1.0f);
        }
        *flags[size] = true;
        // With a cost of 5 and 3 owned, the labels read x5 and the prefix followed by 3, and the
        // second one turns red.
        const int32_t owned = Held(OrbOf(currentPiece.Get(), size));
        SetText(consume[size], S("x" + std::to_string(count)));
        SetText(possession[size], S(managed::ToUTF8(prefix) + std::to_string(owned)));
        // The colour is set in both cases, because a label turned red for one piece would
        // otherwise stay red for the next. Owning exactly the cost is enough: 5 of 5 is not red.
        if (managed::IsAlive(possession[size]))
            possession[size]->set_color(owned < count ? MorvaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f} : enabledColor);
    }
}

namespace View::PowerUp::Status {

// --- view model and command ---

StatusUpPopupViewModel::StatusUpPopupViewModel()
    : character(managed::New<CharacterValue>()),
      nodeView(managed::New<NodeValue>()),
      basePiece(managed::New<PieceValue>()),
      masterPieces(managed::New<PieceList>()),
      unlockedPieces(managed::New<PieceList>()),
      currentPiece(managed::New<PieceValue>()),
      nextPiece(managed::New<PieceValue>()),
      jumpUpPieces(managed::New<PieceList>()),
      smallOrbPossession(managed::New<ItemValue>()),
      mediumOrbPossession(managed::New<ItemValue>()),
      largeOrbPossession(managed::New<ItemValue>()),
      updateView(managed::New<FlagValue>()) {}

// Null lists are replaced by empty ones, so the methods can loop over them without a null test.
// The model is used unchecked and must not be null.
StatusUpPopupCommand::StatusUpPopupCommand(StatusUpPopupViewModel* model, Pieces* master, Pieces* unlocked,
                                           CharacterModel* shown, SoulPieceNode* node, Piece* base)
    : viewModel(model),
      character(shown),
      nodeView(node),
      basePiece(base),
      masterPieces(master != nullptr ? master : managed::New<Pieces>()),
      unlockedPieces(unlocked != nullptr ? unlocked : managed::New<Pieces>()) {}

namespace {
// The first row of the node above the level (0: the node's first level).
MSoulPiece* FirstAbove(StatusUpPopupCommand::Pieces* master, int32_t nodeId, int32_t level) {
    // Takes the first match in list order, so it finds the next level only if a node's rows are in
    // ascending order. For rows 1, 2, 3 and level 1 it returns the row of level 2; for level 3 it
    // returns null.
    for (int32_t i = 0; i < master->get_Count(); ++i) {
        MSoulPiece* p = master->get_Item(i);
        if (p != nullptr && p->get_NodeId() == nodeId && p->get_Level() > level) return p;
    }
    return nullptr;
}
}  // namespace

// Publishes in order of dependency: inputs first, then the current and next rows, then the orb
// amounts, then the affordable levels, which are computed from the values already published.
// Calling CheckStepUp before UpdatePossession would work with stale amounts.
void StatusUpPopupCommand::ApplyCurrentItemToView() {
    viewModel->get_Character()->set_Value(character.Get());
    viewModel->get_BasePiece()->set_Value(basePiece.Get());
    viewModel->get_NodeView()->set_Value(nodeView.Get());
    viewModel->get_MasterPieces()->Edit(masterPieces.Get());
    viewModel->get_UnlockedPieces()->Edit(unlockedPieces.Get());
    // The board node decides which node is meant; the base row stands in when there is no node
    // view. With neither, the id is 0.
    const int32_t nodeId = nodeView ? nodeView->get_NodeId() : (basePiece ? basePiece->get_NodeId() : 0);
    Piece* current = nullptr;
    // There is no break, so the node's last unlocked row in list order wins. In an ascending list
    // that is the highest level reached.
    for (int32_t i = 0; i < unlockedPieces->get_Count(); ++i) {
        Piece* p = unlockedPieces->get_Item(i);
        if (p != nullptr && p->get_NodeId() == nodeId) current = p;
    }
    viewModel->get_CurrentPiece()->set_Value(current);
    // With nothing unlocked the level counts as 0, so the node's first row above 0 is next. At the
    // top level there is none and the value becomes null.
    viewModel->get_NextPiece()->set_Value(FirstAbove(masterPieces.Get(), nodeId, current ? current->get_Level() : 0));
    UpdatePossession();
    CheckStepUp();
    // Comes last, so that whoever reacts to it finds the values above already in place. The flag's
    // own value is not changed; only the notification matters.
    viewModel->get_UpdateView()->ForceUpdate();
}

// Looks up the orb kinds of the base row, not of the next one. A size without an orb, or with none
// held, is published as null, which CheckStepUp counts as 0.
void StatusUpPopupCommand::UpdatePossession() {
    StatusUpPopupViewModel::ItemValue* values[] = {
        viewModel->get_SmallOrbPossession(), viewModel->get_MediumOrbPossession(), viewModel->get_LargeOrbPossession()};
    for (int32_t size = 0; size < 3; ++size) {
        MItem* orb = OrbOf(basePiece.Get(), size);
        values[size]->set_Value(orb != nullptr ? HeldItem(orb->get_Id()) : nullptr);
    }
}

// Collects the run of levels above the current one that orbs and coin can pay for together. With
// 10 small orbs held and costs of 4, 5 and 3 for the next three levels, the totals are 4, 9 and
// 12: the first two are kept and the third ends the search.
void StatusUpPopupCommand::CheckStepUp() {
    auto* rows = managed::New<Pieces>();
    if (basePiece) {
        int64_t held[3];
        StatusUpPopupViewModel::ItemValue* values[] = {viewModel->get_SmallOrbPossession(),
                                                       viewModel->get_MediumOrbPossession(),
                                                       viewModel->get_LargeOrbPossession()};
        // Reads the published amounts instead of the item list, so they are only as fresh as the
        // last UpdatePossession.
        for (int32_t size = 0; size < 3; ++size)
            held[size] = values[size]->get_Value() != nullptr ? values[size]->get_Value()->get_Amount() : 0;
        Piece* current = viewModel->get_CurrentPiece()->get_Value();
        const int32_t level = current != nullptr ? current->get_Level() : 0;
        const int32_t nodeId = basePiece->get_NodeId();
        int64_t total[3] = {0, 0, 0};
        int64_t coin = 0;
        const int64_t coins = PlayerCoin();
        bool started = false;
        for (int32_t i = 0; i < masterPieces->get_Count(); ++i) {
            Piece* p = masterPieces->get_Item(i);
            if (p == nullptr || p->get_NodeId() != nodeId) continue;
            // Once the first row above the level is found, later rows of the node are taken in
            // list order without comparing levels again. This too relies on ascending rows.
            if (!started && p->get_Level() <= level) continue;
            started = true;
            bool over = false;
            for (int32_t size = 0; size < 3; ++size) {
                // Totals run on from level to level, because a jump pays for each step on the way.
                // They are 64-bit, so adding 32-bit counts does not overflow.
                total[size] += CountOf(p, size);
                over = over || total[size] > held[size];
            }
            coin += p->get_ConsumeCoin();
            // Stops instead of skipping, since a level cannot be taken without the ones below it.
            // The row that exceeds a limit is left out, while using up exactly what is held is
            // still allowed.
            if (over || coin > coins) break;
            rows->Add(p);
        }
    }
    // Runs without a base row as well, so an empty result replaces the list of an earlier call.
    viewModel->get_JumpUpPieces()->Edit(rows);
}

void StatusUpPopupCommand::GoldPurchase() {
    ProductList* products = GetGoldItemList();
    // With nothing to sell the scene change is skipped.
    if (products == nullptr || products->get_Count() == 0) return;
    auto* manager = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(::Vantor::Common::Scenes::GoldPopup);
    bag->Set("items", products);
    manager->NextScene(::Vantor::Common::Scenes::GoldPopup, bag, nullptr, true);
}

StatusUpPopupCommand::ProductList* StatusUpPopupCommand::GetGoldItemList() {
    return Menus::Common::Command::MenuHeaderCommand::GetGoldItemList();
}

// --- scene ---

StatusUpPopupCommand::Pieces* StatusUpPopupScene::ToPieces(System::Object* sequence) {
    // The result is a new list in every case, so the command never works on the board's own
    // collection. Null entries are carried over, which is why the loops in the command test each
    // row. A sequence of another kind gives an empty list.
    auto* rows = managed::New<StatusUpPopupCommand::Pieces>();
    if (auto* list = managed::As<StatusUpPopupCommand::Pieces*>(sequence)) {
        rows->AddRange(list);
    } else if (auto* bindable = managed::As<StatusUpPopupViewModel::PieceList*>(sequence)) {
        for (MSoulPiece* p : *bindable) rows->Add(p);
    } else if (auto* array = managed::As<managed::Array<MSoulPiece*>*>(sequence)) {
        for (int32_t i = 0; i < array->Length(); ++i) rows->Add((*array)[i]);
    }
    return rows;
}

void StatusUpPopupScene::RegisteringTaskPhase() {
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    MorvaEngine::Transform* main = parent != nullptr ? parent->Find(MORVA_LITERAL("MainPanel")) : nullptr;
    // Without a parent or a MainPanel below it, the transition target is left as it was.
    if (main != nullptr) set_PopupTransitionTarget(main->get_gameObject());
    StatusUpPopupScene* self = this;
    // Initialize runs as a registered task and reports its end with CompleteTask. An early return
    // added there would have to report it too.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void StatusUpPopupScene::Initialize() {
    Model::SceneParameter* bag =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::SoulTreeStatusUpPopup);
    CharacterModel* character = bag->Get<CharacterModel*>("character", nullptr);
    if (character == nullptr) character = CharacterModel::get_EmptyCharacter();
    auto* node = bag->Get<MSoulPiece*>("node", nullptr);
    auto* nodeView = bag->Get<SoulPieceNode*>("nodeView", nullptr);
    auto* master = ToPieces(bag->Get<System::Object*>("master", nullptr));
    auto* unlocked = ToPieces(bag->Get<System::Object*>("unlocked", nullptr));
    System::Action* callback = bag->Get<System::Action*>("callback", nullptr);
    if (callback == nullptr) callback = managed::NewDelegate<System::Action>([] {});
    viewModel = managed::New<StatusUpPopupViewModel>();
    command = managed::New<StatusUpPopupCommand>(viewModel.Get(), master, unlocked, character, nodeView, node);
    // The view attaches before ApplyCurrentItemToView, so it is in place when the first values and
    // the forced update arrive.
    if (view) view->Initialize(viewModel.Get(), command.Get());
    strengthenCallback = callback;
    command->ApplyCurrentItemToView();
    // The placeholders are filled with format items, which turns the translated message into a
    // format string for later. With a price of 1500, {2:#,0} ends up as 1,500, wherever the
    // translation places it.
    confirmGoldStrengthenMessage =
        Message("ui_soulpiece_confirm_gold_message", {{"type", S("{0}")}, {"param", S("{1}")}, {"gold", S("{2:#,0}")}});
    confirmTitle = Message("ui_soulpiece_confirm_title");
    confirmJumpStrengthenMessage = Message("ui_soulpiece_confirm_jumpup_message", {{"level", S("{0}")}});
    CompleteTask();
}

// Every purchase ends here. The parameter carries consume_type (coin, gold or stepup) plus either
// strengthen with one row or strengthen_list with an array of rows.
void StatusUpPopupScene::Answer(const char* consumeType) {
    auto* manager = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(::Vantor::Common::Scenes::SoulTreeStatusUpPopup);
    // Held as a std::string so that the comparison below looks at the text and not at pointers.
    const std::string type = consumeType;
    bag->Set("consume_type", S(type));
    if (type == "stepup") {
        auto* rows = managed::Array<MSoulPiece*>::New(viewModel->get_JumpUpPieces()->get_Count());
        // Copies the rows into a fixed array, so a later edit of the bindable list does not change
        // the answer.
        for (int32_t i = 0; i < rows->Length(); ++i) (*rows)[i] = viewModel->get_JumpUpPieces()->get_Item(i);
        bag->Set("strengthen_list", rows);
    } else {
        bag->Set("strengthen", viewModel->get_NextPiece()->get_Value());
    }
    // Stored before the callback runs, so a callback that reads the parameter finds the choice in
    // it. Closing comes after both.
    manager->StoreParameter(::Vantor::Common::Scenes::SoulTreeStatusUpPopup, bag);
    if (strengthenCallback) strengthenCallback->Invoke();
    Close();
}

// Coin is answered at once, with no confirmation. A click before Initialize has built the view
// model is ignored.
void StatusUpPopupScene::OnClickStrengthenWithCoin() {
    if (viewModel) Answer("coin");
}

void StatusUpPopupScene::OnStrengthenWithGold() {
    MSoulPiece* next = viewModel ? viewModel->get_NextPiece()->get_Value() : nullptr;
    int32_t price = 0;
    // Without a next level or a readable price there is nothing to confirm, so the click has no
    // effect.
    if (next == nullptr || !TryReadGoldPrice(next, price)) return;
    const int64_t gold = PlayerGold();
    StatusUpPopupScene* self = this;
    // The subtraction is done in 64 bits. With 500 gold and a price of 800 the result is -300 and
    // the shortage dialog opens; with a price of 500 it is 0 and the purchase goes on.
    if (gold - price < 0) {
        ::Vantor::Common::CommonPopup::get_Instance()->Open(
            Message("ui_common_purchase_confirm_caption"),
            Message("ui_soulpiece_error_not-enough-gold_message", {{"gold", Num(price)}}),
            managed::New<::Vantor::Common::PopupButton>(Message("ui_close"), managed::NewDelegate<System::Action>([] {
                                                            ::Vantor::Common::CommonPopup::get_Instance()->Close();
                                                        }),
                                                        ::Vantor::Common::ButtonSoundType::No),
            managed::New<::Vantor::Common::PopupButton>(
                Message("ui_quest_prepare_goto-gold-purchase_button"), managed::NewDelegate<System::Action>([] {
                    ::Vantor::Common::CommonPopup::get_Instance()->Close();
                    // The dialog is closed before the gold purchase starts, and nothing is
                    // answered to the board: the status-up popup stays open.
                    if (auto* header = Menus::Common::Command::MenuHeaderCommand::get_Instance())
                        header->BuyGoldAsync(nullptr);
                }),
                ::Vantor::Common::ButtonSoundType::Yes),
            false, false);
        return;
    }
    using Confirm = ::Vantor::Common::QuantityConfirmPopup;
    // Shows the balance before and after. With 500 gold and a price of 300 these are 500 and 200.
    Confirm::get_Instance()->Open(
        confirmTitle.Get(), GetConfirmGoldStrengthenPopupMessage(), Confirm::UseItemType::Gold, Clamp32(gold),
        Clamp32(gold - price),
        managed::New<::Vantor::Common::PopupButton>(
            Message("ui_cancel"), managed::NewDelegate<System::Action>([] { Confirm::get_Instance()->Close(); }),
            ::Vantor::Common::ButtonSoundType::No),
        managed::New<::Vantor::Common::PopupButton>(Message("ui_ok"), managed::NewDelegate<System::Action>([self] {
                                                        // The confirmation is closed first, because Answer
                                                        // goes on to run the callback and close this popup
                                                        // as well.
                                                        Confirm::get_Instance()->Close();
                                                        self->Answer("gold");
                                                    }),
                                                    ::Vantor::Common::ButtonSoundType::Yes),
        false);
}

void StatusUpPopupScene::OnClickStrengthenJumpup() {
    // An empty list means not even the next level is affordable with orbs and coin, or there is
    // none.
    if (!viewModel || viewModel->get_JumpUpPieces()->get_Count() == 0) return;
    StatusUpPopupViewModel::PieceList* rows = viewModel->get_JumpUpPieces();
    int64_t sum = 0;
    for (MSoulPiece* p : *rows) sum += p->get_ConsumeCoin();
    // Rows were added in ascending order without nulls, so the last one holds the level the jump
    // ends at. For the rows of levels 4, 5 and 6 the message names 6, while the sum covers all
    // three.
    const int32_t level = rows->get_Item(rows->get_Count() - 1)->get_Level();
    const int64_t coin = PlayerCoin();
    System::Object* args[] = {managed::Box(level)};
    StatusUpPopupScene* self = this;
    using Confirm = ::Vantor::Common::QuantityConfirmPopup;
    Confirm::get_Instance()->Open(
        confirmTitle.Get(), managed::corlib::StringFormat(confirmJumpStrengthenMessage.Get(), args),
        Confirm::UseItemType::Coin, Clamp32(coin), Clamp32(coin - sum),
        managed::New<::Vantor::Common::PopupButton>(
            Message("ui_cancel"), managed::NewDelegate<System::Action>([] { Confirm::get_Instance()->Close(); }),
            ::Vantor::Common::ButtonSoundType::No),
        managed::New<::Vantor::Common::PopupButton>(Message("ui_ok"), managed::NewDelegate<System::Action>([self] {
                                                        Confirm::get_Instance()->Close();
                                                        self->Answer("stepup");
                                                    }),
                                                    ::Vantor::Common::ButtonSoundType::Yes),
        false);
}

void StatusUpPopupScene::OnClickClose() { Close(); }

// A null type falls under soullink_, like the types IsStatusType does not know.
String* StatusUpPopupScene::GetKeyPrefix(String* type) {
    return type != nullptr && IsStatusType(managed::ToUTF8(type)) ? MORVA_LITERAL("common_")
                                                                  : MORVA_LITERAL("soullink_");
}

// Reads the view model without a test, so it may only be called after Initialize. Arguments follow
// the format items set there: 0 the type's name, 1 the signed parameter, 2 the gold price.
String* StatusUpPopupScene::GetConfirmGoldStrengthenPopupMessage() {
    MSoulPiece* base = viewModel->get_BasePiece()->get_Value();
    MSoulPiece* next = viewModel->get_NextPiece()->get_Value();
    const std::string type = base != nullptr ? managed::ToUTF8(base->get_Type()) : std::string();
    std::string key;
    // Link slots and level limits have a message key of their own; the rest is built from prefix
    // and type, so atk gives common_atk.
    if (type == MSoulPiece::LinkSlotType) {
        key = "ui_soulpiece_character-link";
    } else if (type == MSoulPiece::LevelLimitBreakType) {
        key = "ui_soulpiece_level-limit";
    } else {
        key = managed::ToUTF8(GetKeyPrefix(base != nullptr ? base->get_Type() : nullptr)) + type;
    }
    int32_t gold = 0;
    // The result is not tested: without a next row or a readable price the message simply shows 0.
    if (next != nullptr) TryReadGoldPrice(next, gold);
    System::Object* args[] = {Message(key),
                              Utils::StringUtils::GetStringValueWithSign(next != nullptr ? next->get_Parameter() : 0),
                              managed::Box(gold)};
    return managed::corlib::StringFormat(confirmGoldStrengthenMessage.Get(), args);
}

}  // namespace View::PowerUp::Status
}  // namespace Vantor::Menus::SoulPiece
