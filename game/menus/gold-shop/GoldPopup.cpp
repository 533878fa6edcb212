#include "game/menus/gold-shop/GoldPopup.h"

#include <string>

#include "framework/billing/Billing.h"
#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/ObjectImages.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/masterdata/records/MFundsResource.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::GoldShop {

using Model::BillingProductModel;
using Pinwale::Billing::Product;
using System::String;

namespace {

constexpr const char* kAgeConfirmKey = "age_confirm_key";

String* PopupDecimal(int64_t value) { return String::New(std::to_string(value)); }
std::string PopupUtf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

int32_t PlayerGold() {
    Model::PlayerModel* player = ::Vantor::Common::User::get_Player();
    return player != nullptr ? player->get_Gold() : 0;
}

// A master constant that is missing or not a number counts as 0.
int64_t ConstantOrZero(const char* id) {
    int32_t value = 0;
    return ::Vantor::Common::TryMasterConstantInt(id, value) ? value : 0;
}

::Vantor::Common::PopupButton* CloseButton(::Vantor::Common::ButtonSoundType sound) {
    return managed::New<::Vantor::Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { ::Vantor::Common::CommonPopup::get_Instance()->Close(); }), sound);
}

void ErrorPopup(const char* messageKey) {
    ::Vantor::Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_error"), I18n::GetMessage(messageKey),
                                                        CloseButton(::Vantor::Common::ButtonSoundType::None), false);
}

String* Positional(const char* key, std::initializer_list<std::pair<const char*, const char*>> names) {
    auto* positions = managed::New<managed::Dictionary<String*, String*>>();
    for (auto [name, position] : names) positions->set_Item(String::New(name), String::New(position));
    return I18n::GetMessage(String::New(key), positions);
}

}  // namespace

// --- GoldPopupViewModel ---

GoldPopupViewModel::GoldPopupViewModel()
    : goldShopItems(managed::New<Items>()),
      gold(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      selected(managed::New<Pinwale::BindableObject<Product*>>()),
      state(managed::New<Pinwale::BindableObject<ShopState>>(ShopState::None,
                                                             Pinwale::BindableRules::AllowCallStackChanging)),
      products(managed::New<Pinwale::BindableObject<ProductList*>>(managed::New<ProductList>())),
      purchasedContent(managed::New<Pinwale::BindableObject<Model::ContentPurchasedInfo*>>()),
      failedMessage(managed::New<Pinwale::BindableObject<String*>>()) {}

// --- GoldPopupCommand ---

void GoldPopupCommand::Ctor(GoldPopupViewModel* popupViewModel, GoldPopupModel* popupModel) {
    message = String::Empty();
    Logger = Pinwale::Logger::Get<GoldPopupCommand>();
    viewModel = popupViewModel;
    model = popupModel;
}

void GoldPopupCommand::Initialize() {
    Model::SceneParameter* parameter =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::GoldPopup);
    auto* items = managed::As<GoldPopupModel::ItemList*>(parameter->Get<System::Object*>("items"));
    if (items == nullptr) items = managed::New<GoldPopupModel::ItemList>();
    model->set_GoldShopItems(items);
    viewModel->get_GoldShopItems()->Edit(items);
    viewModel->get_Gold()->set_Value(PlayerGold());
    LoadProducts();
}

void GoldPopupCommand::LoadProducts() {
    const ShopState state = viewModel->get_State()->get_Value();
    if (state != ShopState::None && state != ShopState::LoadError) return;
    GoldPopupCommand* self = this;
    auto* ask = managed::NewDelegate<Pinwale::Billing::QueryRequestDelegate>(
        [self](Pinwale::Billing::ProductIdsCallback* next, Pinwale::Billing::MessageCallback*) {
            auto* ids = managed::New<managed::List<String*>>();
            GoldPopupModel::ItemList* items = self->model->get_GoldShopItems();
            for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i)
                ids->Add(items->get_Item(i)->product_id);
            if (next != nullptr) next->Invoke(ids);
        });
    auto* success = managed::NewDelegate<Pinwale::Billing::SuccessQueryDelegate>([self](managed::List<Product*>* list) {
        self->viewModel->get_Products()->set_Value(list);
        self->StartSelect();
    });
    auto* failure = managed::NewDelegate<Pinwale::Billing::FailureQueryDelegate>(
        [self](Pinwale::Billing::QueryError*) { self->viewModel->get_State()->set_Value(ShopState::LoadError); });
    managed::New<Pinwale::Billing::QueryContext>(ask, success, failure)->Execute();
    viewModel->get_State()->set_Value(ShopState::Loading);
}

void GoldPopupCommand::StartSelect() {
    GoldPopupViewModel::ProductList* products = viewModel->get_Products()->get_Value();
    if (products == nullptr || products->get_Count() == 0) return;
    viewModel->get_Selected()->set_Value(nullptr);
    viewModel->get_State()->set_Value(ShopState::Select);
}

void GoldPopupCommand::BillingConfirm(int32_t itemNumber) {
    BillingProductModel* selectItem = nullptr;
    Pinwale::BindableList<BillingProductModel*>* items = viewModel->get_GoldShopItems();
    for (int32_t i = 0; i < items->get_Count() && selectItem == nullptr; ++i)
        if (items->get_Item(i)->id == itemNumber) selectItem = items->get_Item(i);
    if (selectItem == nullptr) return;
    product = nullptr;
    GoldPopupViewModel::ProductList* products = viewModel->get_Products()->get_Value();
    for (int32_t i = 0; products != nullptr && i < products->get_Count() && product == nullptr; ++i) {
        Product* p = products->get_Item(i);
        if (p != nullptr && String::Equals(p->get_Id(), selectItem->product_id)) product = p;
    }
    if (!Pinwale::Billing::BillingService::get_Instance()->IsBillingSupported()) {
        ErrorPopup("shop_purchase_not_supported");
        return;
    }
    // The bonus is part of content_quantity and is counted again here: the test is this sum.
    const int64_t goldMax = ConstantOrZero("player.gold_max");
    if (goldMax < int64_t(selectItem->common_content_quantity) + PlayerGold() + selectItem->content_quantity) {
        ErrorPopup("shop_purchase_overflow_caption");
        return;
    }
    if (::Vantor::Common::PlayerPrefsManager::GetBool(MORVA_LITERAL(kAgeConfirmKey), false)) {
        SelectProduct(product);
        Purchase();
        return;
    }
    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
    GoldPopupCommand* self = this;
    scenes->NextScene(::Vantor::Common::Scenes::BillingConfirmPopup,
                      scenes->GetParameter(::Vantor::Common::Scenes::BillingConfirmPopup),
                      managed::NewDelegate<::Vantor::Common::SceneManager::ParameterAction>(
                          [self](Model::SceneParameter* p) { self->OnCompleteBillingConfirmPopup(p); }),
                      true);
}

void GoldPopupCommand::OnCompleteBillingConfirmPopup(Model::SceneParameter*) {
    if (!::Vantor::Common::PlayerPrefsManager::GetBool(MORVA_LITERAL(kAgeConfirmKey), false)) return;
    SelectProduct(product);
    Purchase();
}

void GoldPopupCommand::SelectProduct(Product* p) { viewModel->get_Selected()->set_Value(p); }

void GoldPopupCommand::Purchase() {
    Product* selected = viewModel->get_Selected()->get_Value();
    // A pack the store did not return cannot be bought: the player is told and chooses again.
    if (selected == nullptr) {
        GoldPopupView::CreatePopup(I18n::GetMessage("shop_purchase_failed"));
        viewModel->get_State()->set_Value(ShopState::Select);
        return;
    }
    viewModel->get_State()->set_Value(ShopState::Purchasing);
    ::Vantor::Common::Loading::get_Instance()->Show();
    GoldPopupCommand* self = this;
    auto* success = managed::NewDelegate<Pinwale::Billing::SuccessPurchaseDelegate>(
        [self](Product* p) { self->SuccessPurchase(p); });
    auto* failure = managed::NewDelegate<Pinwale::Billing::FailurePurchaseDelegate>(
        [self](Pinwale::Billing::PurchaseError* e) { self->FailurePurchase(e); });
    managed::New<Pinwale::Billing::PurchaseContext>(selected, nullptr, nullptr, success, failure)->Execute();
}

void GoldPopupCommand::ClosePopup() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

void GoldPopupCommand::SuccessPurchase(Product* purchased) {
    viewModel->get_State()->set_Value(ShopState::PurchaseSuccess);
    viewModel->get_Gold()->set_Value(PlayerGold());
    ::Vantor::Common::Loading::get_Instance()->Hide();
    PurchaseCommands::SuccessPurchase(purchased);
}

void GoldPopupCommand::FailurePurchase(Pinwale::Billing::PurchaseError* error) {
    MorvaEngine::Debug::Log(
        String::New("FailurePurchase:" + PopupUtf8(error != nullptr ? error->get_Message() : nullptr)));
    ::Vantor::Common::Loading::get_Instance()->Hide();
    if (error == nullptr) return;
    if (error->get_IsCancelled()) {
        viewModel->get_State()->set_Value(ShopState::PurchaseCancelled);
        return;
    }
    if (error->get_IsDeferredOnPlatformPurchase()) {
        message = I18n::GetMessage("shop_permission_failed");
        viewModel->get_State()->set_Value(ShopState::PurchaseDeferred);
        return;
    }
    if (error->get_IsFailedOnPrePurchase() || error->get_IsFailedOnPlatformPurchase() ||
        error->get_IsFailedOnPurchasedRequest() || error->get_IsBillingNotSupported())
        message = I18n::GetMessage("shop_purchase_failed");
    GoldPopupView::CreatePopup(message);
    viewModel->get_State()->set_Value(ShopState::PurchaseFailed);
    Pinwale::Billing::BillingService::get_Instance()->Resume();
}

// --- GoldShopItemView ---

void GoldShopItemView::Awake() {
    priceLabel = Positional("shop_label_price", {{"price", "{0}"}});
    bonusDescription = Positional("shop_gold_bonus_description", {{"baseQuantity", "{0}"}, {"quantity", "{1}"}});
}

void GoldShopItemView::Initialize(BillingProductModel* item, ClickAction* onClicked) {
    model = item;
    onClickedCallback = onClicked;
    if (item == nullptr) return;
    if (productLabel) productLabel->set_text(I18n::GetMessage(item->name, nullptr));
    if (bonusLabel) {
        const bool bonus = item->common_content_quantity >= 1;
        if (bonus) {
            String* pattern = bonusDescription.Get() != nullptr ? bonusDescription.Get() : String::Empty();
            bonusLabel->set_text(managed::corlib::FormatString(
                pattern->View(), PopupDecimal(int64_t(item->content_quantity) - item->common_content_quantity),
                PopupDecimal(item->common_content_quantity)));
        }
        bonusLabel->get_gameObject()->SetActive(bonus);
    }
    GoldShopItemView* self = this;
    String* imageId = nullptr;
    // A pack without its picture row keeps the picture as laid out; the row still sells.
    if (managed::CatchManaged([&] {
            imageId = Model::Orvels::MFundsResource::GetItemResource2dID(MORVA_LITERAL("gold"),
                                                                         PopupDecimal(item->content_quantity));
        })) {
        Pinwale::Logger::Get<GoldShopItemView>()->Warn(
            String::New("no gold picture for " + std::to_string(item->content_quantity)));
    }
    if (imageId != nullptr)
        ::Vantor::Common::ItemImage::GetImage(
            imageId,
            managed::NewDelegate<::Vantor::Common::ItemImage::TextureCallback>([self](MorvaEngine::Texture* t) {
                if (managed::IsAlive(self) && self->thumbnail) self->thumbnail->set_mainTexture(t);
            }));
    ::Vantor::Common::RawImageLoader::LoadAsync(
        MORVA_LITERAL("Thumbnail/bg_gold"),
        managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* t) {
            if (managed::IsAlive(self) && self->seat) self->seat->set_mainTexture(t);
        }));
    if (effect) effect->SetActive(item->content_quantity > ConstantOrZero("shop.high_priced_gold"));
    if (buyButtonCaption) {
        String* pattern = priceLabel.Get() != nullptr ? priceLabel.Get() : String::Empty();
        buyButtonCaption->set_text(managed::corlib::FormatString(pattern->View(), PopupDecimal(item->price)));
    }
}

void GoldShopItemView::OnBuyButtonClicked() {
    if (onClickedCallback && model) onClickedCallback->Invoke(model->id);
}

// --- GoldPopupView ---

void GoldPopupView::Initialize(GoldPopupViewModel* popupViewModel, GoldPopupCommand* popupCommand) {
    command = popupCommand;
    viewModel = popupCommand->viewModel;
    if (viewModel.Get() == nullptr) viewModel = popupViewModel;
    logger = Pinwale::Logger::Get<GoldPopupView>();
    GoldPopupView* self = this;
    GoldPopupViewModel* vm = viewModel.Get();
    using ListHandler = GoldPopupViewModel::Items::Handler;
    vm->get_GoldShopItems()->Bind(managed::NewDelegate<ListHandler>([self, vm](System::Object* sender,
                                                                               GoldPopupViewModel::Items::Args* e) {
        if (sender != vm->get_GoldShopItems() || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit)
            return;
        auto* items = managed::New<GoldPopupModel::ItemList>();
        for (int32_t i = 0; i < vm->get_GoldShopItems()->get_Count(); ++i)
            items->Add(vm->get_GoldShopItems()->get_Item(i));
        self->RebuildItems(items);
    }));
    vm->get_Gold()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (self->goldLabel)
                self->goldLabel->set_text(managed::corlib::FormatString(u"{0:#,0}", e->get_NewValue()));
        }));
    vm->get_State()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopState>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopState>* e) {
            self->OnShopStateChanged(e->get_OldValue(), e->get_NewValue());
        }));
    vm->get_Selected()->Bind(managed::NewDelegate<Pinwale::BindableObject<Product*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<Product*>* e) {
            Product* p = e->get_NewValue();
            self->logger->Debug(
                String::New("Selected State Changed:" + (p != nullptr ? PopupUtf8(p->ToString()) : "")));
        }));
    vm->get_Products()->Bind(managed::NewDelegate<Pinwale::BindableObject<GoldPopupViewModel::ProductList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<GoldPopupViewModel::ProductList*>* e) {
            GoldPopupViewModel::ProductList* list = e->get_NewValue();
            for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
                if (list->get_Item(i) != nullptr) self->logger->Debug(list->get_Item(i)->ToString());
        }));
    popupCommand->Initialize();
}

void GoldPopupView::RebuildItems(GoldPopupModel::ItemList* items) {
    if (itemsGrid) Vantor::Common::DestroyChildren(itemsGrid.Get());
    if (effectList.Get() == nullptr) effectList = managed::New<EffectList>();
    effectList->Clear();
    const int64_t highPriced = ConstantOrZero("shop.high_priced_gold");
    GoldPopupView* self = this;
    for (int32_t i = 0; i < items->get_Count(); ++i) {
        BillingProductModel* item = items->get_Item(i);
        auto* row = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(goldItemPrefabPath));
        GoldShopItemView* itemView = row != nullptr ? row->GetComponent<GoldShopItemView>() : nullptr;
        viewModel->get_State()->set_Value(ShopState::None);
        if (itemView == nullptr) continue;
        itemView->Initialize(item, managed::NewDelegate<GoldShopItemView::ClickAction>(
                                       [self](int32_t id) { self->command->BillingConfirm(id); }));
        if (itemsGrid) itemsGrid->AddChild(row->get_transform());
        row->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        if (highPriced < item->content_quantity && itemView->GetEffectObject() != nullptr)
            effectList->Add(itemView->GetEffectObject());
    }
    if (itemsGrid) itemsGrid->Reposition();
    if (itemsScrollView) itemsScrollView->ResetPosition();
}

void GoldPopupView::OnClickClose() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

void GoldPopupView::OnClickSettlement() { ::Vantor::Common::WebViewPopup::get_Instance()->OpenSettlement(); }

void GoldPopupView::CreatePopup(String* text) {
    ::Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), text != nullptr ? text : String::Empty(),
                                                        CloseButton(::Vantor::Common::ButtonSoundType::No), false);
}

void GoldPopupView::ControlEffectOff() {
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

void GoldPopupView::ControlEffectOn() {
    if (activeEffectList.Get() == nullptr) return;
    for (int32_t i = 0; i < activeEffectList->get_Count(); ++i)
        if (managed::IsAlive(activeEffectList->get_Item(i))) activeEffectList->get_Item(i)->SetActive(true);
    activeEffectList->Clear();
}

managed::Enumerator GoldPopupView::WaitAndStartSelect() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(1.0f);
    if (command) command->StartSelect();
}

void GoldPopupView::OnShopStateChanged(ShopState oldState, ShopState newState) {
    GoldPopupCommand* popupCommand = command.Get();
    if (newState == ShopState::PurchaseDeferred) {
        CreatePopup(I18n::GetMessage("shop_permission_failed"));
        popupCommand->StartSelect();
        viewModel->get_State()->UnBindAll();
        OnClickClose();
    }
    if (newState == ShopState::PurchaseSuccess || newState == ShopState::PurchaseDeferred ||
        (newState == ShopState::PurchaseCancelled && oldState != ShopState::Purchasing)) {
        bool started = false;
        System::Exception* failure =
            managed::CatchManaged([&] { started = StartCoroutine(WaitAndStartSelect()) != nullptr; });
        if (failure != nullptr || !started) popupCommand->StartSelect();
        return;
    }
    switch (newState) {
        case ShopState::PurchaseFailed:
            CreatePopup(popupCommand->get_message());
            popupCommand->StartSelect();
            viewModel->get_State()->UnBindAll();
            OnClickClose();
            break;
        case ShopState::LoadError:
            popupCommand->StartSelect();
            DefaultPurchaseCommands::get_OnApplication()->Resume();
            CreatePopup(I18n::GetMessage("shop_purchase_not_supported"));
            OnClickClose();
            break;
        case ShopState::PurchaseCancelled:
            CreatePopup(I18n::GetMessage("shop_purchase_cancelled"));
            popupCommand->StartSelect();
            viewModel->get_State()->UnBindAll();
            OnClickClose();
            break;
        default:
            break;
    }
}

// --- GoldPopupScene ---

void GoldPopupScene::RegisteringTaskPhase() {
    GoldPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void GoldPopupScene::Initialize() {
    viewModel = managed::New<GoldPopupViewModel>();
    model = managed::New<GoldPopupModel>();
    command = managed::New<GoldPopupCommand>(viewModel.Get(), model.Get());
    if (view) view->Initialize(viewModel.Get(), command.Get());
    CompleteTask();
}

MORVA_BIND(GoldPopupViewModel) {
    MORVA_GETTER(GoldShopItems);
    MORVA_GETTER(Gold);
    MORVA_GETTER(Selected);
    MORVA_GETTER(State);
    MORVA_GETTER(Products);
    MORVA_GETTER(PurchasedContent);
    MORVA_GETTER(FailedMessage);
}

MORVA_BIND(GoldPopupModel) { MORVA_PROPERTY(GoldShopItems); }

MORVA_BIND(GoldPopupCommand) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(message, FieldAttr::Private);
    MORVA_FIELD(product, FieldAttr::Private);
    MORVA_METHOD(Ctor).Params("viewModel, model");
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadProducts);
    MORVA_METHOD(BillingConfirm).Params("itemNumber");
    MORVA_METHOD(SelectProduct).Params("p");
    MORVA_METHOD(Purchase);
    MORVA_METHOD(StartSelect);
    MORVA_METHOD(ClosePopup);
    MORVA_METHOD(OnCompleteBillingConfirmPopup).Params("parameter");
    MORVA_METHOD(SuccessPurchase, kProtectedVirtual).Params("product");
    MORVA_METHOD(FailurePurchase, kProtectedVirtual).Params("error");
}

MORVA_BIND(GoldShopItemView) {
    MORVA_FIELD(productLabel);
    MORVA_FIELD(bonusLabel);
    MORVA_FIELD(buyButtonCaption);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(seat);
    MORVA_FIELD(effect);
    MORVA_FIELD(model);
    MORVA_FIELD(onClickedCallback);
    MORVA_FIELD(priceLabel);
    MORVA_FIELD(bonusDescription);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize).Params("model, onClicked");
    MORVA_METHOD(OnBuyButtonClicked);
    MORVA_METHOD(GetEffectObject);
}

MORVA_BIND(GoldPopupView) {
    MORVA_FIELD(itemsGrid);
    MORVA_FIELD(itemsScrollView);
    MORVA_FIELD(goldLabel);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(logger);
    MORVA_FIELD(effectList);
    MORVA_FIELD(activeEffectList);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickSettlement);
    MORVA_METHOD(OnClickDebug);
    MORVA_METHOD(CreatePopup).Params("message");
    MORVA_METHOD(ControlEffectOff);
    MORVA_METHOD(ControlEffectOn);
}

MORVA_BIND(GoldPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::GoldShop
