/*
 * Runs a shop popup that lists the products handed over in the scene's parameters and lets the
 * player buy them. The scene builds a view model, a model and a command, and passes them to the
 * view, which binds itself to the view model before the command loads any data. From then on data
 * flows one way: the command changes the view model and the bound view redraws. A tap on a row
 * goes back through a shared delegate to the command, which starts the purchase dialogue. Much of
 * the work is done by helpers in CoinShop::Parts, and the blocks at the end register the members
 * by name.
 */
#include "game/menus/soulticket-shop/SoulticketPopup.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/menus/coin-shop/CurrencyPopupParts.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"

namespace Vantor::Menus::SoulticketShop {

using Model::Orvels::MProduct;
using System::String;
namespace Parts = CoinShop::Parts;

// Gold and friend points start at -1 so that "not loaded yet" differs from a real balance of 0.
// The purchased content and the failure message start out empty.
SoulticketPopupViewModel::SoulticketPopupViewModel()
    : soulticketShopItems(managed::New<Items>()),
      gold(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      friendPoint(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      purchasedContent(managed::New<Pinwale::BindableObject<Model::ContentPurchasedInfo*>>()),
      failedMessage(managed::New<Pinwale::BindableObject<String*>>()) {}

// --- SoulticketPopupCommand ---

void SoulticketPopupCommand::Ctor(SoulticketPopupViewModel* popupViewModel, SoulticketPopupModel* popupModel) {
    logger = Pinwale::Logger::Get<SoulticketPopupCommand>();
    viewModel = popupViewModel;
    model = popupModel;
    // The ticket's product name has a text key of its own and is looked up here; Purchase later
    // hands it to the dialogue.
    productNameTicket = Parts::Text("shop_productname_soulticket");
    Parts::ResolveTexts(this);
}

// Loads the popup's data. It expects the view to be bound already, because the changes made to the
// view model here are what the view shows.
void SoulticketPopupCommand::Initialize(SoulticketPopupView* popupView) {
    Model::SceneParameter* parameter =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::SoulticketPopup);
    // The parameter comes as a plain object; a missing entry or one of another type gives null.
    auto* items = managed::As<SoulticketPopupModel::ProductList*>(parameter->Get<System::Object*>("items"));
    // An empty list in place of null lets the list edit and a later Purchase work without checks
    // of their own.
    if (items == nullptr) items = managed::New<SoulticketPopupModel::ProductList>();
    model->set_SoulticketShopItems(items);
    view = popupView;
    viewModel->get_SoulticketShopItems()->Edit(items);
    // The player is used without a null check, so one must be set before the popup opens.
    viewModel->get_Gold()->set_Value(Parts::Player()->get_Gold());
    viewModel->get_FriendPoint()->set_Value(Parts::Player()->get_FriendPoint());
}

// Supplies what is particular to this shop: its product list, the ticket's name, and a setting key
// paired with the getter for the player's AP. The dialogue also gets the view that Initialize
// stored, so Initialize has to come first.
void SoulticketPopupCommand::Purchase(int32_t productId) {
    Parts::RunPurchaseDialogue(this, view, model->get_SoulticketShopItems(), productId, productNameTicket,
                               {"player.ap_max", &Model::PlayerModel::get_Ap});
}

void SoulticketPopupCommand::ClosePopup() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// Gives null for an id without a product row, so callers have to check. A product without a
// quantity counts as 0.
Model::ContentPurchasedInfo* SoulticketPopupCommand::GetContentInfo(int32_t productId) {
    MProduct* product = MProduct::LoadFromPK(productId);
    if (product == nullptr) return nullptr;
    return managed::New<Model::ContentPurchasedInfo>(Model::ShopItemModelItemType::Coin, product->get_Name(),
                                                     product->get_ContentQuantity().GetValueOrDefault());
}

// --- SoulticketShopItemView ---

void SoulticketShopItemView::Awake() {
    // Turns the named placeholders of the text into numbered ones, {baseQuantity} into {0} and
    // {quantity} into {1}. Whoever formats it must pass the base quantity first.
    bonusDescription =
        Parts::Positional("shop_soulticket_bonus_description", {{"baseQuantity", "{0}"}, {"quantity", "{1}"}});
}

// Stores both arguments even when they are null. A null product leaves the row's widgets as they
// were, and the buy button then does nothing.
void SoulticketShopItemView::Initialize(MProduct* product, ClickAction* onClicked) {
    model = product;
    onClickedCallback = onClicked;
    if (product != nullptr) Parts::FillRow(this, product, "Thumbnail/bg_item");
}

// Passes on the product's id and not the row itself, so one delegate can serve every row.
void SoulticketShopItemView::OnBuyButtonClicked() {
    if (onClickedCallback && model) onClickedCallback->Invoke(model->get_Id());
}

// Puts the row at its parent's origin with a scale of 1, dropping any offset it had before.
void SoulticketShopItemView::InitCoodinate() {
    get_transform()->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

// --- SoulticketPopupView ---

void SoulticketPopupView::Initialize(SoulticketPopupViewModel* viewModel, SoulticketPopupCommand* popupCommand) {
    // Stored before binding, since building the rows reads the command to make their click
    // handler.
    command = popupCommand;
    Parts::BindView<SoulticketPopupView, SoulticketPopupViewModel, SoulticketPopupModel::ProductList>(
        this, viewModel, viewModel->get_SoulticketShopItems());
    // Comes after the binding: the command fills the list and the balances now, and the view has
    // to be listening by then.
    popupCommand->Initialize(this);
}

void SoulticketPopupView::OnClickClose() { command->ClosePopup(); }

// Waits first and then flips the mask. No target state is passed, so the result depends on the
// state the mask is in when the wait ends.
managed::Enumerator SoulticketPopupView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    Parts::FlipMask(mask.Get());
}

// Starts the coroutine and returns at once; the mask changes later.
void SoulticketPopupView::CallSwitchMask(float waitTime) { StartCoroutine(SwitchMask(waitTime)); }

// Holds the change of popup back for a tenth of a second, then hands over the action under this
// view's parameter key.
managed::Enumerator SoulticketPopupView::ChangePopup(String* action) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    Parts::HandOver(this, ParameterKey, action);
}

void SoulticketPopupView::CallChangePopup(String* action) { StartCoroutine(ChangePopup(action)); }

void SoulticketPopupView::CreateCoinItemList(SoulticketPopupModel::ProductList* items) {
    // Copied to a local so that the delegate holds the command itself and does not reach it
    // through the view.
    SoulticketPopupCommand* popupCommand = command.Get();
    auto* onClicked = managed::NewDelegate<SoulticketShopItemView::ClickAction>(
        [popupCommand](int32_t id) { popupCommand->Purchase(id); });
    // The empty function at the end is the hook for extra work on each row, which this shop does
    // not need.
    Parts::RebuildRows<SoulticketShopItemView>(itemsGrid.Get(), itemsScrollView.Get(), items, soulticketItemPrefabPath,
                                               onClicked, [](SoulticketShopItemView*, MProduct*) {});
}

// Returns the component on the loaded prefab itself; no copy is made here, so changes to it would
// touch the shared asset. Null when the prefab cannot be loaded.
SoulticketShopItemView* SoulticketPopupView::CreateCoinItem() {
    auto* object = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(soulticketItemPrefabPath));
    return object != nullptr ? object->GetComponent<SoulticketShopItemView>() : nullptr;
}

// --- SoulticketPopupScene ---

void SoulticketPopupScene::RegisteringTaskPhase() {
    // Set-up is registered as a task instead of being run here, so it happens when the scene's
    // task phase gets to it.
    SoulticketPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// The view model and the model have to exist before the command that takes them. CompleteTask is
// reached even without a view, so the task always reports its end.
void SoulticketPopupScene::Initialize() {
    viewModel = managed::New<SoulticketPopupViewModel>();
    model = managed::New<SoulticketPopupModel>();
    command = managed::New<SoulticketPopupCommand>(viewModel.Get(), model.Get());
    if (view) view->Initialize(viewModel.Get(), command.Get());
    CompleteTask();
}

MORVA_BIND(SoulticketPopupViewModel) {
    MORVA_GETTER(SoulticketShopItems);
    MORVA_GETTER(Gold);
    MORVA_GETTER(FriendPoint);
    MORVA_GETTER(PurchasedContent);
    MORVA_GETTER(FailedMessage);
}

// Registered as a property and not as a getter, because the command also sets the list.
MORVA_BIND(SoulticketPopupModel) { MORVA_PROPERTY(SoulticketShopItems); }

MORVA_BIND(SoulticketPopupCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(view);
    MORVA_FIELD(productNameTicket);
    MORVA_FIELD(confirmCaption);
    MORVA_FIELD(successMessage);
    MORVA_FIELD(failedMessage);
    MORVA_FIELD(subjectMessageGold);
    MORVA_FIELD(subjectMessageFriend);
    MORVA_FIELD(overflowCaption);
    MORVA_FIELD(overflowMessage);
    // Parameter names are given as text and need not match the C++ ones, which are popupViewModel
    // and popupModel here.
    MORVA_METHOD(Ctor).Params("viewModel, model");
    MORVA_METHOD(Initialize).Params("view");
    MORVA_METHOD(Purchase).Params("productId");
    MORVA_METHOD(ClosePopup);
    MORVA_METHOD(GetContentInfo).Params("productId");
}

MORVA_BIND(SoulticketShopItemView) {
    MORVA_FIELD(model);
    MORVA_FIELD(onClickedCallback);
    MORVA_FIELD(bonusDescription);
    MORVA_FIELD(productLabel);
    MORVA_FIELD(discountLabel);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(seat);
    MORVA_FIELD(buyButtonCaption);
    MORVA_FIELD(buyButtonIcon);
    MORVA_FIELD(debugLabel);
    MORVA_FIELD(maskPanel);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize).Params("model, onClicked");
    MORVA_METHOD(OnBuyButtonClicked);
    // Registered under the spelling of the C++ name; the two have to change together.
    MORVA_METHOD(InitCoodinate);
}

MORVA_BIND(SoulticketPopupView) {
    MORVA_FIELD(command);
    MORVA_FIELD(itemsScrollView);
    MORVA_FIELD(itemsGrid);
    MORVA_FIELD(goldLabel);
    MORVA_FIELD(friendPointLabel);
    MORVA_FIELD(popupTitleLabel);
    MORVA_FIELD(goldPossessionLabel);
    MORVA_FIELD(friendPossessionLabel);
    MORVA_FIELD(mask);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickClose);
    // The coroutines behind this and the next entry are not registered themselves; these wrappers
    // are the way to start them by name.
    MORVA_METHOD(CallSwitchMask).Params("waitTime");
    MORVA_METHOD(CallChangePopup).Params("action");
    MORVA_METHOD(CreateCoinItem);
}

MORVA_BIND(SoulticketPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::SoulticketShop
