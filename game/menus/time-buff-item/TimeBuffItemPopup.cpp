/*
 * Sells timed buff items in a popup scene. The opener puts the items into the scene's parameter;
 * the scene then creates view model, model and command, and the view binds its handlers before the
 * command loads the data, so that loading fills the rows and balances. A tap on a row goes by item
 * id to the command, which checks the balance, asks for confirmation and sends the purchase. A
 * successful purchase leaves its result in the scene's parameter and closes the popup. Separately,
 * a repeating timer in the view shows how long the buff in use still lasts.
 */
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/AppTime.h"
#include "game/common/Game.h"
#include "game/common/GridChildren.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/menus/coin-shop/CurrencyPopupParts.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"

namespace Vantor::Menus::TimeBuffItem {

using Model::TimeBuffItemModel;
using Model::UsedTimeBuffItemModel;
using System::String;
namespace Parts = CoinShop::Parts;
using Payments = Model::Orvels::MImmediatelyContentShopPayments;
using ::Vantor::Common::ButtonSoundType;
using ::Vantor::Common::PopupButton;

// Returns false without changing the scene when there is nothing to sell; onComplete is then not
// passed on to anything. True means the scene change was requested, not that the popup is already
// up.
bool OpenTimeBuffItemPopup(Pinwale::Action<Model::SceneParameter*>* onComplete) {
    TimeBuffItemModel::ItemList* items = TimeBuffItemModel::LoadAll();
    if (items == nullptr || items->get_Count() == 0) return false;
    auto* scenes = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(::Vantor::Common::Scenes::TimeBuffItemPopup);
    // Stored as a plain Object, so the command's Initialize has to test for the type again when it
    // takes the items out.
    parameter->Set<System::Object*>("items", items->ToArray());
    scenes->NextScene(::Vantor::Common::Scenes::TimeBuffItemPopup, parameter, onComplete, true);
    return true;
}

namespace {
// "{0}" of the text filled with the number, or the empty text when it is 0.
String* DurationPart(String* pattern, int32_t value) {
    // Lets a duration drop its empty half: 2 h 0 min gives the hours text followed by nothing, and
    // 0 h 45 min gives the minutes alone.
    return value != 0 ? Parts::Fill(pattern, Parts::Plain(value)) : String::Empty();
}
}  // namespace

// The balances start at -1, which no real balance equals, so the first value set, even 0, differs
// from the initial one.
TimeBuffItemPopupViewModel::TimeBuffItemPopupViewModel()
    : buffItems(managed::New<Items>()),
      coin(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      friendPoint(managed::New<Pinwale::BindableObject<int32_t>>(-1)),
      timeBuffItemExpiredRest(managed::New<Rest>(int64_t{0})) {}

// --- TimeBuffItemPopupCommand ---

void TimeBuffItemPopupCommand::Ctor(TimeBuffItemPopupViewModel* popupViewModel, TimeBuffItemPopupModel* popupModel) {
    // The texts are resolved once here and reused by later purchases. Those made with Positional
    // have their named parameters replaced by numbered slots, which Fill sets when the values are
    // known.
    logger = Pinwale::Logger::Get<TimeBuffItemPopupCommand>();
    viewModel = popupViewModel;
    model = popupModel;
    confirmCaptionKey = Parts::Text("ui_common_purchase_confirm_caption");
    confirmCoinMessageKey = Parts::Text("timebuff_purchase_subject_coin");
    confirmFriendMessageKey = Parts::Text("timebuff_purchase_subject_friend");
    successMessageKey = Parts::Text("shop_purchase_success");
    successEffectMessageKey = Parts::Positional("shop_timebuff_success_message", {{"time", "{0}"}});
    failedMessageKey = Parts::Text("shop_purchase_failed");
    hoursKey = Parts::Positional("ui_hours", {{"hour", "{0}"}});
    minutesKey = Parts::Positional("ui_minutes", {{"minute", "{0}"}});
}

// Expects the view's handlers to be bound already, because the Edit and set_Value calls below are
// what fill the screen.
void TimeBuffItemPopupCommand::Initialize(TimeBuffItemPopupView* popupView) {
    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
    System::Object* stored =
        scenes->GetParameter(::Vantor::Common::Scenes::TimeBuffItemPopup)->Get<System::Object*>("items");
    // Stays empty when the parameter holds neither an array nor a list; the popup then opens
    // without rows.
    auto* items = managed::New<TimeBuffItemPopupModel::ItemList>();
    // The openers store an array; a list is taken too.
    if (auto* array = managed::As<managed::Array<TimeBuffItemModel*>*>(stored)) {
        // An array is copied item by item, so the new list is the popup's own, though the items in
        // it are shared with the opener.
        for (int32_t i = 0; i < array->Length(); ++i) items->Add(array->Get()[i]);
    } else if (auto* list = managed::As<TimeBuffItemPopupModel::ItemList*>(stored)) {
        // A list is taken as it is, without a copy, so it remains shared with whoever stored it.
        items = list;
    }
    // The same list goes to two places: Purchase looks items up in the model, and the view model's
    // list drives the rows.
    model->set_BuffItems(items);
    viewModel->get_BuffItems()->Edit(items);
    view = popupView;
    viewModel->get_Coin()->set_Value(Parts::Player()->get_Coin());
    viewModel->get_FriendPoint()->set_Value(Parts::Player()->get_FriendPoint());
}

// Looks up the item, works out the balance after the purchase, and stops with a popup if it would
// be negative. Otherwise it prepares the confirmation as an action and runs it at once, or after a
// further question when a maintenance start time is known. The context carries the state from one
// callback to the next, since these run long after this method has returned.
void TimeBuffItemPopupCommand::Purchase(int32_t id) {
    using UseItemType = ::Vantor::Common::QuantityConfirmPopup::UseItemType;
    auto* context = managed::New<TimeBuffPurchaseContext>();
    context->id = id;
    context->command = this;
    TimeBuffItemPopupModel::ItemList* items = model->get_BuffItems();
    // Ends at the first match, so with duplicate ids the earlier item is bought.
    for (int32_t i = 0; items != nullptr && i < items->get_Count() && context->item == nullptr; ++i)
        if (items->get_Item(i)->get_Id() == id) context->item = items->get_Item(i);
    // An unknown id, or a model without a list, ends the purchase silently.
    if (context->item == nullptr) return;
    TimeBuffItemModel* item = context->item;
    // Copied into the context, because the success message needs the duration after the server has
    // answered.
    context->itemEffectTime = item->get_EffectTime();
    TimeBuffItemPopupView* popupView = view;
    // Shared by the two popups that report a shortage: it closes the popup and then switches the
    // mask a second time, undoing the switch made before the popup opened.
    auto* backToList = managed::NewDelegate<System::Action>([popupView] {
        ::Vantor::Common::CommonPopup::get_Instance()->Close();
        // The popup may outlive this screen, so the view is checked before it is used.
        if (managed::IsAlive(popupView)) popupView->CallSwitchMask(0.1f);
    });
    Model::PlayerModel* player = Parts::Player();
    if (item->get_Payment() == Payments::FriendPoint) {
        confirmMessage =
            Parts::Positional("timebuff_purchase_subject_friend", {{"capital", "{0}"}, {"product", "{1}"}});
        context->useItemType = static_cast<int32_t>(UseItemType::FriendPoint);
        context->beforeCapital = player->get_FriendPoint();
        // With 500 points and a price of 300, 200 remain. A price of 500 leaves 0 and passes the
        // check below; a price of 800 gives -300 and is refused.
        context->afterCapital = context->beforeCapital - item->get_Price();
        if (context->afterCapital < 0) {
            // The mask is switched before the popup opens; the close button's backToList switches
            // it back.
            view->CallSwitchMask(0.0f);
            ::Vantor::Common::CommonPopup::get_Instance()->Open(
                Parts::Text("ui_common_purchase_confirm_caption"),
                Parts::Text("error_exception_not-enough-friend-point"),
                managed::New<PopupButton>(Parts::Text("ui_close"), backToList, ButtonSoundType::Default), false);
            return;
        }
    } else if (item->get_Payment() == Payments::Coin) {
        confirmMessage = Parts::Positional("timebuff_purchase_subject_coin", {{"capital", "{0}"}, {"product", "{1}"}});
        context->useItemType = static_cast<int32_t>(UseItemType::Coin);
        // The balance comes from the player at the moment of the tap, not from the view model,
        // whose value was set when the popup opened.
        context->beforeCapital = player->get_Coin();
        context->afterCapital = context->beforeCapital - item->get_Price();
        if (context->afterCapital < 0) {
            view->CallSwitchMask(0.0f);
            // With too few coins the player gets a second button, which closes this popup and asks
            // the menu header to open the coin shop.
            auto* toCoins = managed::NewDelegate<System::Action>([popupView] {
                ::Vantor::Common::CommonPopup::get_Instance()->Close();
                if (managed::IsAlive(popupView)) popupView->CallChangePopup(MORVA_LITERAL("OnClickGold"));
            });
            ::Vantor::Common::CommonPopup::get_Instance()->Open(
                Parts::Text("ui_common_purchase_confirm_caption"), Parts::Text("error_exception_not-enough-coin"),
                managed::New<PopupButton>(Parts::Text("ui_cancel"), backToList, ButtonSoundType::None),
                managed::New<PopupButton>(Parts::Text("shop_coin_caption"), toCoins, ButtonSoundType::None), false,
                false);
            return;
        }
    }
    // A local copy for the lambda: the member is overwritten by the next purchase, which may be
    // paid in the other currency, while this confirmation must keep its own text.
    String* message = confirmMessage;
    // Kept as an action because it has two ways to run: directly below, or from the yes button of
    // the maintenance question.
    context->purchaseAction = managed::NewDelegate<System::Action>([context, message] {
        TimeBuffItemPopupCommand* owner = context->command;
        // That question can stay open for a while, so the view may be gone by the time this runs.
        if (managed::IsAlive(owner->view)) owner->view->CallSwitchMask(0.0f);
        auto* back = managed::NewDelegate<System::Action>([owner] {
            ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
            if (managed::IsAlive(owner->view)) owner->view->CallSwitchMask(0.1f);
        });
        // Runs on the purchase button of the confirmation; up to then nothing has been sent.
        auto* buy = managed::NewDelegate<System::Action>([context] {
            TimeBuffItemPopupCommand* buyer = context->command;
            auto* onSuccess = managed::NewDelegate<::Vantor::Common::Api::ShopApi::TimeBuffCallback>(
                [context](UsedTimeBuffItemModel* used) {
                    TimeBuffItemPopupCommand* done = context->command;
                    // Rebuilt from the duration saved in the context. For 1 h 30 min both parts
                    // are filled and joined; for exactly 1 h the minutes part is empty.
                    String* hours = DurationPart(done->hoursKey, context->itemEffectTime.Hours());
                    String* minutes = DurationPart(done->minutesKey, context->itemEffectTime.Minutes());
                    ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                    ::Vantor::Common::CommonPopup::get_Instance()->Open(
                        done->successMessageKey,
                        Parts::Fill(done->successEffectMessageKey, String::Concat(hours, minutes)),
                        ButtonSoundType::Default);
                    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
                    // The result has to be stored before ClosePopup leaves the scene, so the
                    // screen that comes back can find it under "result_item".
                    Model::SceneParameter* bag = scenes->GetParameter(::Vantor::Common::Scenes::TimeBuffItemPopup);
                    bag->Set<System::Object*>("result_item", used);
                    scenes->StoreParameter(::Vantor::Common::Scenes::TimeBuffItemPopup, bag);
                    done->ClosePopup();
                });
            auto* onFailure = managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
                [context](::Vantor::Common::HTTPResponseWrapper* r) {
                    TimeBuffItemPopupCommand* failed = context->command;
                    // The response, or its text, can be null; the log line then ends after the
                    // prefix.
                    String* text = r != nullptr && r->get_Text() != nullptr ? r->get_Text() : String::Empty();
                    // Unlike a success, a failure does not call ClosePopup, so the item list stays
                    // open behind the message.
                    failed->logger->Fatal(String::Concat(MORVA_LITERAL("purchase error: "), text));
                    ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                    ::Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), failed->failedMessageKey,
                                                                        ButtonSoundType::Default);
                });
            (void)buyer;
            // Just the id is sent. The price and the balances in the context serve the
            // confirmation popup and take no part in the request.
            managed::New<::Vantor::Common::Api::ShopApi>()->PurchaseExpUpItem(context->id, onSuccess, onFailure);
        });
        ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
            owner->confirmCaptionKey,
            Parts::Fill(message, Parts::Plain(context->item->get_Price()), context->item->get_Name()),
            static_cast<UseItemType>(context->useItemType), context->beforeCapital, context->afterCapital,
            managed::New<PopupButton>(Parts::Text("ui_return"), back, ButtonSoundType::No),
            managed::New<PopupButton>(Parts::Text("ui_purchase"), buy, ButtonSoundType::Buy), false);
    });
    // Reached once the balance suffices, so a player who cannot pay is not asked about maintenance
    // first.
    Model::MaintenanceInfo* maintenance = ::Vantor::Common::Game::get_MaintenanceInfo();
    const int64_t start = maintenance != nullptr ? maintenance->get_MaintStartTime() : 0;
    // No maintenance info and a start time of 0 are treated alike: no warning, straight to the
    // confirmation.
    if (start == 0) {
        context->purchaseAction->Invoke();
        return;
    }
    logger->Debug(MORVA_LITERAL("popup open"));
    auto* values = managed::New<managed::Dictionary<String*, String*>>();
    // The message names the start as hours and minutes without a date.
    values->set_Item(MORVA_LITERAL("maint_start_time"),
                     String::NewUtf16(::Vantor::Common::AppTime::FromUnixTime(start, true).ToString(u"HH:mm")));
    // Declining just closes the question; purchaseAction is not run and the mask has not been
    // switched yet.
    auto* no = managed::NewDelegate<System::Action>([] { ::Vantor::Common::CommonPopup::get_Instance()->Close(); });
    auto* yes = managed::NewDelegate<System::Action>([context] {
        // The confirmation uses QuantityConfirmPopup and this question CommonPopup, so closing the
        // latter afterwards does not close the confirmation just opened.
        context->purchaseAction->Invoke();
        ::Vantor::Common::CommonPopup::get_Instance()->Close();
    });
    ::Vantor::Common::CommonPopup::get_Instance()->Open(
        Parts::Text("ui_common_maint_confirm_caption"),
        I18n::GetMessage(MORVA_LITERAL("ui_timebuff_maint_confirm_message"), values),
        managed::New<PopupButton>(Parts::Text("ui_no"), no, ButtonSoundType::None),
        managed::New<PopupButton>(Parts::Text("ui_yes"), yes, ButtonSoundType::None), false, false);
}

void TimeBuffItemPopupCommand::ClosePopup() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// --- TimeBuffItemView ---

void TimeBuffItemView::Awake() {
    // Initialize builds the duration text from these three, so Awake has to have run before it.
    hoursKey = Parts::Positional("ui_hours", {{"hour", "{0}"}});
    minutesKey = Parts::Positional("ui_minutes", {{"minute", "{0}"}});
    effectKey = Parts::Text("shop_timebuff_effecttime");
}

// Fills one row from its item. Labels, icons and textures are each checked first, so a prefab that
// lacks one of them still shows the rest.
void TimeBuffItemView::Initialize(TimeBuffItemModel* item, ClickAction* onClicked) {
    model = item;
    onClickedCallback = onClicked;
    // A null item leaves the row's widgets as they are, and since model is null too, its buy
    // button does nothing.
    if (item == nullptr) return;
    const managed::corlib::TimeSpan time = item->get_EffectTime();
    if (effectTimeLabel)
        effectTimeLabel->set_text(
            String::Concat(String::Concat(effectKey.Get(), DurationPart(hoursKey.Get(), time.Hours())),
                           DurationPart(minutesKey.Get(), time.Minutes())));
    // The name keeps "{0}" for the duration; the row fills the hours component in place.
    item->set_Name(Parts::Fill(item->get_Name(), Parts::Plain(time.Hours())));
    // Unlike the name, the description is shown without filling any slot.
    if (descriptionLabel) descriptionLabel->set_text(item->get_Description());
    TimeBuffItemView* self = this;
    ::Vantor::Common::RawImageLoader::LoadAsync(
        MORVA_LITERAL("Thumbnail/bg_item"),
        managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* t) {
            // The texture can arrive after CreateBuffItemList has destroyed the row, so both the
            // row and its widget are checked at that time.
            if (managed::IsAlive(self) && self->thumbnailSheet) self->thumbnailSheet->set_mainTexture(t);
        }));
    ::Vantor::Common::ItemImage::GetImage(
        item->get_Resource2dId(),
        managed::NewDelegate<::Vantor::Common::ItemImage::TextureCallback>([self](MorvaEngine::Texture* t) {
            if (managed::IsAlive(self) && self->thumbnail) self->thumbnail->set_mainTexture(t);
        }));
    // Price format and icon follow the currency: friend points are written plain, coins with digit
    // grouping.
    if (item->get_Payment() == Payments::FriendPoint) {
        if (buyButtonCaption) buyButtonCaption->set_text(Parts::Plain(item->get_Price()));
        if (buyButtonIcon) buyButtonIcon->set_spriteName(MORVA_LITERAL("icon-friend"));
    } else if (item->get_Payment() == Payments::Coin) {
        if (buyButtonCaption) buyButtonCaption->set_text(Parts::Grouped(item->get_Price()));
        if (buyButtonIcon) buyButtonIcon->set_spriteName(MORVA_LITERAL("icon-gold"));
    }
}

void TimeBuffItemView::OnBuyButtonClicked() {
    // Passes on the id alone; the command finds the item again in its model.
    if (onClickedCallback && model) onClickedCallback->Invoke(model->get_Id());
}

// --- TimeBuffItemPopupView ---

void TimeBuffItemPopupView::Awake() {
    // The scroll view is expected on the grid's direct parent. Without a parent the field stays
    // unset, and the reset after filling the list is skipped.
    if (itemsGrid && itemsGrid->get_transform()->get_parent() != nullptr)
        itemsScrollView = itemsGrid->get_transform()->get_parent()->get_gameObject()->GetComponent<UIScrollView>();
}

// Order matters here: the fields come first because the handlers and the row callback use them,
// then the bindings, and the command's Initialize last, since it sets the values that the bindings
// have to see.
void TimeBuffItemPopupView::Initialize(TimeBuffItemPopupViewModel* popupViewModel,
                                       TimeBuffItemPopupCommand* popupCommand) {
    viewModel = popupViewModel;
    command = popupCommand;
    TimeBuffItemPopupView* self = this;
    TimeBuffItemPopupViewModel::Items* list = popupViewModel->get_BuffItems();
    list->Bind(managed::NewDelegate<TimeBuffItemPopupViewModel::Items::Handler>(
        [self, list](System::Object* sender, TimeBuffItemPopupViewModel::Items::Args* e) {
            // Reacts just to a replacement of the whole list, which is how the command delivers
            // the items; other kinds of change leave the rows alone.
            if (sender != list || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            auto* items = managed::New<TimeBuffItemPopupModel::ItemList>();
            // Works on a copy, so the rows are built from a list that is separate from the bound
            // one.
            for (int32_t i = 0; i < list->get_Count(); ++i) items->Add(list->get_Item(i));
            self->CreateBuffItemList(items);
        }));
    popupViewModel->get_Coin()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (self->coinLabel) self->coinLabel->set_text(Parts::Grouped(e->get_NewValue()));
        }));
    popupViewModel->get_FriendPoint()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (!self->friendPointLabel) return;
            // Shows the balance against its maximum, for example "150/1000" for 150 points and a
            // constant of 1000.
            self->friendPointLabel->set_text(
                String::New(std::to_string(e->get_NewValue()) + "/" +
                            std::to_string(Parts::ConstantOrZero("player.friend_point_max"))));
        }));
    using RestArgs = Pinwale::PropertyChangedEventArgs<int64_t>;
    popupViewModel->get_TimeBuffItemExpiredRest()->Bind(
        managed::NewDelegate<TimeBuffItemPopupViewModel::Rest::Handler>([self](System::Object*, RestArgs* e) {
            // The bound value is a tick count, so it is turned back into a TimeSpan for
            // formatting.
            if (self->RemainingTimeValue)
                self->RemainingTimeValue->set_text(RemainingText(managed::corlib::TimeSpan(e->get_NewValue())));
        }));
    // Starts without a delay and then repeats once a second, so the remaining time need not wait a
    // second to appear.
    InvokeRepeating(MORVA_LITERAL("UpdateRemainingTime"), 0.0f, 1.0f);
    popupCommand->Initialize(this);
}

// Days are folded into the hours: 1 day, 2 h, 3 min and 4 s give "26:03:04". Below one hour that
// field is dropped and the minutes lose their leading zero, so 5 min 7 s give "5:07".
String* TimeBuffItemPopupView::RemainingText(managed::corlib::TimeSpan rest) {
    const int64_t hours = (rest.Days() > 0 ? int64_t(rest.Days()) * 24 : 0) + rest.Hours();
    if (hours > 0)
        return managed::corlib::FormatString(u"[FFFF00]{0:0}:{1:00}:{2:00}", hours, rest.Minutes(), rest.Seconds());
    return managed::corlib::FormatString(u"[FFFF00]{0:0}:{1:00}", rest.Minutes(), rest.Seconds());
}

// Called once a second by name. It hides the display when no buff is running, ends a buff whose
// time is up, and otherwise publishes the time left, which the binding in Initialize turns into
// text.
void TimeBuffItemPopupView::UpdateRemainingTime() {
    UsedTimeBuffItemModel* used = ::Vantor::Common::User::get_UsingExpUpItem();
    if (used == nullptr || !used->get_IsEnabled()) {
        if (RemainingTime) RemainingTime->SetActive(false);
        return;
    }
    const managed::corlib::DateTimeOffset now = ::Vantor::Common::AppTime::get_LocalTimeNow();
    // The exact moment of expiry counts as expired, so the rest published below is greater than
    // zero.
    if (used->get_ExpirationDate() <= now) {
        if (RemainingTime) RemainingTime->SetActive(false);
        // Marks the buff itself as ended, so the next call already stops at the first check.
        used->set_IsEnabled(false);
        return;
    }
    if (RemainingTime) RemainingTime->SetActive(true);
    // The view model takes ticks of 100 ns: 90 s are published as 900,000,000.
    viewModel->get_TimeBuffItemExpiredRest()->set_Value((used->get_ExpirationDate() - now).Ticks());
}

void TimeBuffItemPopupView::OnClickClose() {
    // Stops the timer before the scene is left. The string has to match the one given to
    // InvokeRepeating.
    CancelInvoke(MORVA_LITERAL("UpdateRemainingTime"));
    command->ClosePopup();
}

// The flip comes after the wait. Callers use 0 when a popup is about to open and 0.1 after one has
// closed.
managed::Enumerator TimeBuffItemPopupView::SwitchMask(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    Parts::FlipMask(mask.Get());
}

void TimeBuffItemPopupView::CallSwitchMask(float waitTime) { StartCoroutine(SwitchMask(waitTime)); }

// Opens another popup by way of the menu header: action is the name of the header's handler, such
// as "OnClickGold". The short wait lets the popup that was just closed go first.
managed::Enumerator TimeBuffItemPopupView::ChangePopup(String* action) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(::Vantor::Common::Scenes::CoinPopup);
    // This view is stored in the coin popup's parameter before the header is told to act, so the
    // popup it opens can find the view there.
    parameter->Set<System::Object*>(ParameterKey, this);
    scenes->StoreParameter(::Vantor::Common::Scenes::CoinPopup, parameter);
    // A scene without the header is accepted, and DontRequireReceiver keeps a header that lacks
    // the handler from being reported as an error.
    if (MorvaEngine::GameObject* header = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuHeader")))
        header->SendMessage(action, nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

void TimeBuffItemPopupView::CallChangePopup(String* action) { StartCoroutine(ChangePopup(action)); }

// Rebuilds the list from scratch: old rows are destroyed first, so a second call does not append
// to them.
void TimeBuffItemPopupView::CreateBuffItemList(TimeBuffItemPopupModel::ItemList* items) {
    if (itemsGrid) Vantor::Common::DestroyChildren(itemsGrid.Get());
    TimeBuffItemPopupCommand* popupCommand = command.Get();
    // One callback serves the whole list, since a row passes its own item id. It holds the command
    // directly and does not go through the view.
    auto* onClicked =
        managed::NewDelegate<TimeBuffItemView::ClickAction>([popupCommand](int32_t id) { popupCommand->Purchase(id); });
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i) {
        TimeBuffItemView* row = CreateBuffItem();
        // A prefab that cannot be loaded, or has no TimeBuffItemView, costs its row but not the
        // rest of the list.
        if (row == nullptr) continue;
        row->Initialize(items->get_Item(i), onClicked);
        if (itemsGrid) itemsGrid->AddChild(row->get_transform());
        // Set after AddChild, because reparenting can alter the local scale.
        row->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    }
    // The layout runs once, after the last row, and the scroll position is reset after it because
    // it depends on where the rows ended up.
    if (itemsGrid) itemsGrid->Reposition();
    if (itemsScrollView) itemsScrollView->ResetPosition();
}

TimeBuffItemView* TimeBuffItemPopupView::CreateBuffItem() {
    auto* object = I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(timeBuffItemPrefabPath));
    return object != nullptr ? object->GetComponent<TimeBuffItemView>() : nullptr;
}

// --- TimeBuffItemPopupScene ---

void TimeBuffItemPopupScene::RegisteringTaskPhase() {
    TimeBuffItemPopupScene* self = this;
    // Makes the setup a task of the scene, which Initialize itself has to report as done.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void TimeBuffItemPopupScene::Initialize() {
    viewModel = managed::New<TimeBuffItemPopupViewModel>();
    model = managed::New<TimeBuffItemPopupModel>();
    // The command keeps both objects, so they have to exist before it; the view in turn needs the
    // command.
    command = managed::New<TimeBuffItemPopupCommand>(viewModel.Get(), model.Get());
    if (view) view->Initialize(viewModel.Get(), command.Get());
    // Reached without a view as well, so a missing reference does not leave the task open.
    CompleteTask();
}

// The state of one purchase, handed through its callbacks. A new one is made for each call of
// Purchase, so two purchases do not mix their items or balances.
MORVA_BIND(TimeBuffPurchaseContext) {
    MORVA_FIELD(id);
    MORVA_FIELD(item);
    MORVA_FIELD(useItemType);
    MORVA_FIELD(beforeCapital);
    MORVA_FIELD(afterCapital);
    MORVA_FIELD(purchaseAction);
    MORVA_FIELD(command);
}

MORVA_BIND(TimeBuffItemPopupModel) { MORVA_PROPERTY(BuffItems); }

MORVA_BIND(TimeBuffItemPopupViewModel) {
    MORVA_GETTER(BuffItems);
    MORVA_GETTER(Coin);
    MORVA_GETTER(FriendPoint);
    MORVA_GETTER(TimeBuffItemExpiredRest);
}

MORVA_BIND(TimeBuffItemPopupCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(view);
    MORVA_FIELD(confirmCaptionKey);
    MORVA_FIELD(confirmCoinMessageKey);
    MORVA_FIELD(confirmFriendMessageKey);
    MORVA_FIELD(successMessageKey);
    MORVA_FIELD(successEffectMessageKey);
    MORVA_FIELD(failedMessageKey);
    MORVA_FIELD(hoursKey);
    MORVA_FIELD(minutesKey);
    MORVA_FIELD(confirmMessage);
    // The constructor is bound as a method named Ctor, with the parameters in the order the scene
    // passes them.
    MORVA_METHOD(Ctor).Params("viewModel, model");
    MORVA_METHOD(Initialize).Params("view");
    MORVA_METHOD(Purchase).Params("id");
    MORVA_METHOD(ClosePopup);
}

MORVA_BIND(TimeBuffItemView) {
    MORVA_FIELD(model);
    MORVA_FIELD(onClickedCallback);
    MORVA_FIELD(hoursKey);
    MORVA_FIELD(minutesKey);
    MORVA_FIELD(effectKey);
    MORVA_FIELD(effectTimeLabel);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(thumbnailSheet);
    MORVA_FIELD(buyButtonCaption);
    MORVA_FIELD(buyButtonIcon);
    MORVA_FIELD(maskPanel);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize).Params("model, onClicked");
    MORVA_METHOD(OnBuyButtonClicked);
}

MORVA_BIND(TimeBuffItemPopupView) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(itemsScrollView);
    MORVA_FIELD(itemsGrid);
    MORVA_FIELD(coinLabel);
    MORVA_FIELD(friendPointLabel);
    MORVA_FIELD(mask);
    MORVA_FIELD(RemainingTime);
    MORVA_FIELD(RemainingTimeValue);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickClose);
    // The timer refers to this method by name, so renaming it also means changing the strings in
    // Initialize and OnClickClose.
    MORVA_METHOD(UpdateRemainingTime);
    MORVA_METHOD(CallSwitchMask).Params("waitTime");
    MORVA_METHOD(CallChangePopup).Params("action");
    MORVA_METHOD(CreateBuffItem);
}

MORVA_BIND(TimeBuffItemPopupScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    // Bound as virtual because it overrides the base scene's task phase.
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::TimeBuffItem
