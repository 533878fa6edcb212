/*
 * Runs the coin popup from scene start to purchase. The scene builds the view model, the model and
 * the command and hands them to the view, which binds its handlers and only then lets the command
 * load the products and the balances. The resulting list edit comes back to the view, which
 * rebuilds its rows, and a tap on a row ends in the command's Purchase. Most of the work is done
 * by the templates in Parts; the code here supplies the coin texts, the cap and the highlight.
 * Mask and highlights are switched in pairs around a dialogue.
 */
#include "game/menus/coin-shop/CoinPopup.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/menus/coin-shop/CurrencyPopupParts.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"

namespace Vantor::Menus::CoinShop {

using Model::Orvels::MProduct;
using System::String;

// --- CoinPopupViewModel ---

CoinPopupViewModel::CoinPopupViewModel()
    : coinShopItems(managed::New<Items>()),
      gold(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      friendPoint(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      purchasedContent(managed::New<Pinwale::BindableObject<Model::ContentPurchasedInfo*>>()),
      failedMessage(managed::New<Pinwale::BindableObject<String*>>()) {}

// --- CoinPopupCommand ---

void CoinPopupCommand::Ctor(CoinPopupViewModel* popupViewModel, CoinPopupModel* popupModel) {
    // The product word is resolved here because ResolveTexts leaves it out; RunPurchaseDialogue
    // receives it as an argument.
    logger = Pinwale::Logger::Get<CoinPopupCommand>();
    viewModel = popupViewModel;
    model = popupModel;
    productNameCoin = Parts::Text("common_unit_coin");
    Parts::ResolveTexts(this);
}

void CoinPopupCommand::Initialize(CoinPopupView* popupView) {
    Model::SceneParameter* parameter =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::CoinPopup);
    // Without a list under "items" the popup works on an empty one, so Edit below gets a real list
    // and no row is built.
    auto* items = managed::As<CoinPopupModel::ProductList*>(parameter->Get<System::Object*>("items"));
    if (items == nullptr) items = managed::New<CoinPopupModel::ProductList>();
    model->set_CoinShopItems(items);
    view = popupView;
    // The edit triggers the view's handler, which builds the rows. The model and the view are
    // therefore set before it, and the view must have bound its handler by now.
    viewModel->get_CoinShopItems()->Edit(items);
    viewModel->get_Gold()->set_Value(Parts::Player()->get_Gold());
    viewModel->get_FriendPoint()->set_Value(Parts::Player()->get_FriendPoint());
}

void CoinPopupCommand::Purchase(int32_t productId) {
    // The cap compares the player's coins plus the base quantity with "player.coin_max"; the
    // member pointer tells the shared dialogue which balance the product adds to.
    Parts::RunPurchaseDialogue(this, view, model->get_CoinShopItems(), productId, productNameCoin,
                               {"player.coin_max", &Model::PlayerModel::get_Coin});
}

void CoinPopupCommand::ClosePopup() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// Describes the base quantity only, without a bonus, and a missing quantity becomes 0. The result
// is null when the product has no record, and the success callback passes that null on to
// PurchasedContent.
Model::ContentPurchasedInfo* CoinPopupCommand::GetContentInfo(int32_t productId) {
    MProduct* product = MProduct::LoadFromPK(productId);
    if (product == nullptr) return nullptr;
    return managed::New<Model::ContentPurchasedInfo>(Model::ShopItemModelItemType::Coin, product->get_Name(),
                                                     product->get_ContentQuantity().GetValueOrDefault());
}

// --- CoinShopItemView ---

void CoinShopItemView::Awake() {
    // FillRow puts the base quantity in {0} and the bonus in {1}. It runs from Initialize, so
    // Awake has to come first for the bonus line to have its pattern.
    bonusDescription = Parts::Positional("shop_coin_bonus_description", {{"baseQuantity", "{0}"}, {"quantity", "{1}"}});
}

void CoinShopItemView::Initialize(MProduct* product, ClickAction* onClicked) {
    // Both fields are set before the null check, so a row given no product also loses its old one
    // and its button does nothing.
    model = product;
    onClickedCallback = onClicked;
    if (product == nullptr) return;
    Parts::FillRow(this, product, "Thumbnail/bg_coin");
    // The highlight follows the base quantity only.
    if (effect)
        effect->SetActive(product->get_ContentQuantity().get_HasValue() &&
                          product->get_ContentQuantity().get_Value() > Parts::ConstantOrZero("shop.high_priced_coin"));
}

void CoinShopItemView::OnBuyButtonClicked() {
    if (onClickedCallback && model) onClickedCallback->Invoke(model->get_Id());
}

// Position and scale are relative to the parent; the rotation is left as it is.
void CoinShopItemView::InitCoodinate() {
    get_transform()->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

// --- CoinPopupView ---

void CoinPopupView::Initialize(CoinPopupViewModel* viewModel, CoinPopupCommand* popupCommand) {
    // Must be set before Initialize below: the first list edit runs CreateCoinItemList, which
    // copies this pointer into the rows' click handler.
    command = popupCommand;
    Parts::BindView<CoinPopupView, CoinPopupViewModel, CoinPopupModel::ProductList>(this, viewModel,
                                                                                    viewModel->get_CoinShopItems());
    // Comes after BindView, since the handlers have to be attached when the command edits the list
    // and sets the balances.
    popupCommand->Initialize(this);
}

void CoinPopupView::OnClickClose() { command->ClosePopup(); }

// Flips the mask rather than setting it, so every call that shows it needs exactly one that hides
// it. Even a wait of 0.0f passes through the yield first.
managed::Enumerator CoinPopupView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    Parts::FlipMask(mask.Get());
}

void CoinPopupView::CallSwitchMask(float waitTime) { StartCoroutine(SwitchMask(waitTime)); }

// The action is the name of a method on the menu header, such as "OnClickGem", which HandOver
// sends after the wait.
managed::Enumerator CoinPopupView::ChangePopup(String* action) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    Parts::HandOver(this, ParameterKey, action);
}

void CoinPopupView::CallChangePopup(String* action) { StartCoroutine(ChangePopup(action)); }

// Notes which glows it switches off, so that ControlEffectOn brings back just those: with A and C
// lit and B dark, the note holds A and C. The two calls must alternate, because a second one here
// clears the note and finds nothing lit.
void CoinPopupView::ControlEffectOff() {
    if (effectList.Get() == nullptr) return;
    if (activeEffectList.Get() == nullptr) activeEffectList = managed::New<EffectList>();
    activeEffectList->Clear();
    for (int32_t i = 0; i < effectList->get_Count(); ++i) {
        MorvaEngine::GameObject* glow = effectList->get_Item(i);
        if (!managed::IsAlive(glow) || !glow->get_activeSelf()) continue;
        glow->SetActive(false);
        activeEffectList->Add(glow);
    }
}

void CoinPopupView::ControlEffectOn() {
    if (activeEffectList.Get() == nullptr) return;
    // Rows may have been destroyed since the glows were noted, hence the check on each object.
    for (int32_t i = 0; i < activeEffectList->get_Count(); ++i)
        if (managed::IsAlive(activeEffectList->get_Item(i))) activeEffectList->get_Item(i)->SetActive(true);
    activeEffectList->Clear();
}

void CoinPopupView::CreateCoinItemList(CoinPopupModel::ProductList* items) {
    if (effectList.Get() == nullptr) effectList = managed::New<EffectList>();
    // Emptied before the old rows are destroyed, so the list holds glows of the new rows only.
    effectList->Clear();
    CoinPopupCommand* popupCommand = command.Get();
    auto* onClicked =
        managed::NewDelegate<CoinShopItemView::ClickAction>([popupCommand](int32_t id) { popupCommand->Purchase(id); });
    const int64_t highPriced = Parts::ConstantOrZero("shop.high_priced_coin");
    EffectList* effects = effectList.Get();
    Parts::RebuildRows<CoinShopItemView>(
        itemsGrid.Get(), itemsScrollView.Get(), items, coinItemPrefabPath, onClicked,
        [effects, highPriced](CoinShopItemView* row, MProduct* product) {
            // The same strict comparison as in CoinShopItemView::Initialize, so the list matches
            // the rows that are lit: with a limit of 1000, a quantity of 1000 is left out and 1001
            // is added.
            const auto quantity = product->get_ContentQuantity();
            if (quantity.get_HasValue() && quantity.get_Value() > highPriced && row->GetEffectObject() != nullptr)
                effects->Add(row->GetEffectObject());
        });
}

CoinShopItemView* CoinPopupView::CreateCoinItem() {
    auto* object = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(coinItemPrefabPath));
    // Null when the prefab does not load or carries no CoinShopItemView.
    return object != nullptr ? object->GetComponent<CoinShopItemView>() : nullptr;
}

// --- CoinPopupScene ---

void CoinPopupScene::RegisteringTaskPhase() {
    CoinPopupScene* self = this;
    // Initialize runs as a registered task, and its closing CompleteTask reports that task as
    // done.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void CoinPopupScene::Initialize() {
    viewModel = managed::New<CoinPopupViewModel>();
    model = managed::New<CoinPopupModel>();
    // The command keeps both pointers, so the view model and the model have to exist first.
    command = managed::New<CoinPopupCommand>(viewModel.Get(), model.Get());
    if (view) view->Initialize(viewModel.Get(), command.Get());
    // Called even when no view is assigned, so the task ends in that case too.
    CompleteTask();
}

MORVA_BIND(CurrencyPurchaseContext) {
    MORVA_FIELD(productId);
    MORVA_FIELD(afterPurchase);
    MORVA_FIELD(max);
    MORVA_FIELD(item);
    MORVA_FIELD(command);
    MORVA_FIELD(sent);
}

// Only getters are bound: the bindable objects are fixed at construction and just their values
// change.
MORVA_BIND(CoinPopupViewModel) {
    MORVA_GETTER(CoinShopItems);
    MORVA_GETTER(Gold);
    MORVA_GETTER(FriendPoint);
    MORVA_GETTER(PurchasedContent);
    MORVA_GETTER(FailedMessage);
}

MORVA_BIND(CoinPopupModel) { MORVA_PROPERTY(CoinShopItems); }

MORVA_BIND(CoinPopupCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(view);
    MORVA_FIELD(productNameCoin);
    MORVA_FIELD(confirmCaption);
    MORVA_FIELD(successMessage);
    MORVA_FIELD(failedMessage);
    MORVA_FIELD(subjectMessageGold);
    MORVA_FIELD(subjectMessageFriend);
    MORVA_FIELD(overflowCaption);
    MORVA_FIELD(overflowMessage);
    MORVA_METHOD(Ctor).Params("viewModel, model");
    MORVA_METHOD(Initialize).Params("view");
    MORVA_METHOD(Purchase).Params("productId");
    MORVA_METHOD(ClosePopup);
    MORVA_METHOD(GetContentInfo).Params("productId");
}

MORVA_BIND(CoinShopItemView) {
    MORVA_FIELD(model);
    MORVA_FIELD(onClickedCallback);
    MORVA_FIELD(bonusDescription);
    MORVA_FIELD(productLabel);
    MORVA_FIELD(discountLabel);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(seat);
    MORVA_FIELD(buyButtonCaption);
    MORVA_FIELD(buyButtonIcon);
    MORVA_FIELD(maskPanel);
    MORVA_FIELD(effect);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize).Params("model, onClicked");
    MORVA_METHOD(OnBuyButtonClicked);
    MORVA_METHOD(GetEffectObject);
    MORVA_METHOD(InitCoodinate);
}

// SwitchMask, ChangePopup and CreateCoinItemList are not bound; the two coroutines are started
// through their Call methods.
MORVA_BIND(CoinPopupView) {
    MORVA_FIELD(command);
    MORVA_FIELD(effectList);
    MORVA_FIELD(activeEffectList);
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
    MORVA_METHOD(CallSwitchMask).Params("waitTime");
    MORVA_METHOD(CallChangePopup).Params("action");
    MORVA_METHOD(ControlEffectOff);
    MORVA_METHOD(ControlEffectOn);
    MORVA_METHOD(CreateCoinItem);
}

MORVA_BIND(CoinPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::CoinShop
