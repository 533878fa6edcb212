/*
 * Shows the wallet balance and three paged histories: purchases, gold spent and coins spent. The
 * scene's start-up task creates the view model and command, gives them to the view, and completes
 * when the first balance request succeeds or fails. Tabs and arrows send requests through the
 * command; each response goes into the bindable view model, whose handlers in the view refresh
 * labels or rebuild rows. The three lists share one page number and page count, which belong to
 * the response applied last. Handlers must be bound before the first request, and the page values
 * set before a list is edited.
 */
#include "game/menus/other-menu-history/OtherMenuHistory.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/GachaApi.h"
#include "game/common/AppTime.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SimpleRequest.h"
#include "game/common/UI/TabController.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/other-menu-history/HistoryItemModel.h"
#include "game/model/EconomyRecords.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::OtherMenuHistory {
namespace {
using MorvaEngine::GameObject;
using System::String;
using Vantor::Common::AppTime;
using Vantor::Common::Api::WalletHistoryApi;
using WalletCallback = WalletHistoryApi::WalletCallback;
using RecordList = OtherMenuHistoryViewModel::RecordList;
using IntBindable = Pinwale::BindableObject<int32_t>;
using AmountBindable = Pinwale::BindableObject<HistoryItemModel*>;

// Has to stay outside the values of UseRecordType: BuildRows tests for it first and casts whatever
// else it gets to that enum.
constexpr int32_t kBuyRow = -1;  // BuildRows' kind for purchase rows; otherwise a UseRecordType

String* Localized(const char* key, System::Object* args = nullptr) {
    return I18n::GetMessage(String::Intern(key), args);
}
// A record without a name key looks up String::Empty() instead of handing null to the dictionary.
// The arguments may be null, which is how a record without any arrives.
String* RecordName(HistoryItemModel* record) {
    return I18n::GetMessage(record->ChargeNameDictKey != nullptr ? record->ChargeNameDictKey : String::Empty(),
                            record->ChargeNameDictParam);
}
// A server date that does not parse shows no date rather than stopping the row.
String* RecordDate(HistoryItemModel* record) {
    AppTime::DateTimeOffset when;
    if (record->Created == nullptr || !AppTime::TryParse(record->Created, when)) return String::Empty();
    return String::NewUtf16(when.ToString(u"yyyy/MM/dd HH:mm"));
}
// Groups the digits and drops decimals: 1234567 reads "1,234,567". It returns UTF-8 so that the
// value texts can be joined as std::string before one managed string is made.
std::string Digits(int32_t number) { return managed::ToUTF8(managed::corlib::FormatString(u"{0:N0}", number)); }
// Null becomes an empty string, so a missing text can be joined to others without a check.
std::string Text(String* s) { return s != nullptr ? managed::ToUTF8(s) : std::string(); }
// A label that is not alive is skipped, so one missing widget does not stop the rest of the row or
// screen from being filled.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
namespace Widgets = ::Vantor::Common::Widgets;
void DestroyChildren(MorvaEngine::Transform* parent) { Vantor::Common::DestroyChildren(parent); }

// The currency picture and its background; a row destroyed before they arrive is left alone.
void ShowPictures(UITexture* thumbnail, UITexture* background, bool gold) {
    String* picture = gold ? Vantor::Common::ItemImage::GetCommonGoldResource2DId()
                           : Vantor::Common::ItemImage::GetCoinResource2DIdDefault();
    // Both images arrive through callbacks, possibly after the list has been rebuilt. The
    // callbacks therefore hold a Ref, which tests false once the widget is destroyed, instead of
    // the raw pointer.
    managed::Ref<UITexture> thumb(thumbnail);
    Vantor::Common::ItemImage::GetImage(
        picture, managed::NewDelegate<Vantor::Common::ItemImage::TextureCallback>([thumb](MorvaEngine::Texture* tex) {
            if (thumb) thumb->set_mainTexture(tex);
        }));
    managed::Ref<UITexture> bg(background);
    Vantor::Common::RawImageLoader::LoadAsync(
        gold ? MORVA_LITERAL("Thumbnail/bg_gold") : MORVA_LITERAL("Thumbnail/bg_coin"),
        managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>([bg](String*, MorvaEngine::Texture2D* tex) {
            if (bg) bg->set_mainTexture(tex);
        }));
}
}  // namespace

// --- view model and command ---------------------------------------------------------------------------

OtherMenuHistoryViewModel::OtherMenuHistoryViewModel()
    : Amount(managed::New<AmountBindable>()),
      ChargeHistoryList(managed::New<RecordList>(true)),
      UseGoldHistoryList(managed::New<RecordList>(true)),
      UseCoinHistoryList(managed::New<RecordList>(true)),
      Page(managed::New<IntBindable>(0)),
      PageCount(managed::New<IntBindable>(0)) {}

// Shared end of the three history requests. The page values go in before the list because editing
// the list leads to BuildRows, which ends by showing or hiding the arrows from the current page
// count. With the list first, going from a one-page tab to a tab with 5 pages would decide from
// the old count of 1 and keep the arrows hidden.
void OtherMenuHistoryCommand::ApplyPage(RecordList* list, Model::WalletHistoryListResponse* response) {
    viewModel->Page->set_Value(response->page);
    viewModel->PageCount->set_Value(response->pageCount);
    // The records are collected first and handed over in a single Edit, so the rows are rebuilt
    // per response and not per record.
    auto* records = managed::New<managed::List<HistoryItemModel*>>(response->historyList->Count());
    for (int32_t i = 0; i < response->historyList->Count(); ++i)
        records->Add(managed::Cast<HistoryItemModel*>((*response->historyList)[i]));
    list->Edit(records);
}

// The only request here with an error callback, because the loading of the scene waits for its
// outcome. Success reaches the view through the Amount binding, failure through onAmountFailed.
void OtherMenuHistoryCommand::DoGetAmount() {
    OtherMenuHistoryCommand* self = this;
    managed::New<WalletHistoryApi>()->GetWalletAmount(
        managed::NewDelegate<WalletCallback>([self](Model::WalletHistoryListResponse* response) {
            self->viewModel->Amount->set_Value(managed::Cast<HistoryItemModel*>(response->amount));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper*) {
                // Set by the view's Initialize; a command used without a view leaves it empty.
                if (self->onAmountFailed) self->onAmountFailed->Invoke();
            }));
}

// No error callback is given, so a failed request changes neither the list nor the page values,
// and the rows on screen stay as they are.
void OtherMenuHistoryCommand::DoGetChargedHistory(int32_t page) {
    OtherMenuHistoryCommand* self = this;
    managed::New<WalletHistoryApi>()->GetChargeHistory(
        page, managed::NewDelegate<WalletCallback>([self](Model::WalletHistoryListResponse* response) {
            self->ApplyPage(self->viewModel->ChargeHistoryList, response);
        }),
        nullptr);
}

// Works like DoGetChargedHistory but fills the gold list. The page values it writes replace those
// of whichever history was loaded before.
void OtherMenuHistoryCommand::DoGetUseGoldHistory(int32_t page) {
    OtherMenuHistoryCommand* self = this;
    managed::New<WalletHistoryApi>()->GetUseGoldHistory(
        page, managed::NewDelegate<WalletCallback>([self](Model::WalletHistoryListResponse* response) {
            self->ApplyPage(self->viewModel->UseGoldHistoryList, response);
        }),
        nullptr);
}

// The coin counterpart, with the same handling of pages and failures.
void OtherMenuHistoryCommand::DoGetUseCoinHistory(int32_t page) {
    OtherMenuHistoryCommand* self = this;
    managed::New<WalletHistoryApi>()->GetUseCoinHistory(
        page, managed::NewDelegate<WalletCallback>([self](Model::WalletHistoryListResponse* response) {
            self->ApplyPage(self->viewModel->UseCoinHistoryList, response);
        }),
        nullptr);
}

// --- rows -----------------------------------------------------------------------------------------------

String* BuyRecordItemView::SeparateDigits(int32_t number) { return managed::corlib::FormatString(u"{0:N0}", number); }
String* UseRecordItemView::SeparateDigits(int32_t number) { return managed::corlib::FormatString(u"{0:N0}", number); }

// Writes the amount a purchase added, where common is the free part and charged the paid part. For
// gold, 100 common and 1200 charged give "+100" with the free word, then "/1,200" with the paid
// word.
String* BuyRecordItemView::GetValueText(HistoryItemModel* record) {
    const std::string paid = Text(Localized("ui_paid"));
    const std::string free = Text(Localized("ui_free"));
    std::string text;
    if (String::Equals(record->PaymentType, MORVA_LITERAL("gold"))) {
        if (record->CommonGold < 1)
            text = Digits(record->ChargedGold) + paid;
        else
            text = "+" + Digits(record->CommonGold) + free + "/" + Digits(record->ChargedGold) + paid;
    } else if (record->CommonCoin < 1) {
        // This branch and the next serve every payment type other than "gold". With no free coins,
        // 500 charged reads "+500" and the paid word.
        text = "+" + Digits(record->ChargedCoin) + paid;
    } else {
        text = "+" + Digits(record->CommonCoin) + free;
        // The paid part is added only when there is one: 50 common and 0 charged stay "+50" with
        // the free word, without a slash.
        if (record->ChargedCoin > 0) text += "/" + Digits(record->ChargedCoin) + paid;
    }
    return String::New(text);
}

void BuyRecordItemView::Initialize(HistoryItemModel* record) {
    SetText(date.Get(), RecordDate(record));
    // The payment type decides both the price suffix on the name and which pair of pictures is
    // loaded.
    const bool gold = String::Equals(record->PaymentType, MORVA_LITERAL("gold"));
    String* name = RecordName(record);
    // Only gold purchases show a price. Yen is the server's own text and is inserted unchanged, so
    // "480" gives the name followed by " (￥480)".
    if (gold) name = String::New(Text(name) + " (￥" + Text(record->Yen) + ")");
    SetText(title.Get(), name);
    SetText(value.Get(), GetValueText(record));
    ShowPictures(thumbnail.Get(), thumbnailBg.Get(), gold);
}

// Takes the amounts as positive numbers and writes the minus itself. The free part is printed
// first although charged is the first parameter: charged 300 and common 20 give "-20" with the
// free word, then "/-300" with the paid word.
String* UseRecordItemView::GetValueText(int32_t charged, int32_t common) {
    const std::string paid = Text(Localized("ui_paid"));
    const std::string free = Text(Localized("ui_free"));
    if (charged > 0 && common > 0) return String::New("-" + Digits(common) + free + "/-" + Digits(charged) + paid);
    if (common > 0) return String::New("-" + Digits(common) + free);
    // Also reached when both amounts are 0, which gives "-0" and the paid word.
    return String::New("-" + Digits(charged) + paid);
}

// The record carries amounts for both currencies, so the type chooses which pair is shown. It
// comes from the tab's list, not from the record's PaymentType.
void UseRecordItemView::Initialize(HistoryItemModel* record, UseRecordType type) {
    SetText(date.Get(), RecordDate(record));
    SetText(title.Get(), RecordName(record));
    switch (type) {
        case UseRecordType::Gold:
            SetText(value.Get(), GetValueText(record->ChargedGold, record->CommonGold));
            ShowPictures(thumbnail.Get(), thumbnailBg.Get(), true);
            break;
        case UseRecordType::Coin:
            SetText(value.Get(), GetValueText(record->ChargedCoin, record->CommonCoin));
            ShowPictures(thumbnail.Get(), thumbnailBg.Get(), false);
            break;
        // An unknown type clears the value text, so the prefab's placeholder does not show, and
        // loads no pictures.
        default:
            SetText(value.Get(), String::Empty());
            break;
    }
}

// --- view -----------------------------------------------------------------------------------------------

void OtherMenuHistoryView::Initialize(OtherMenuHistoryCommand* historyCommand, OtherMenuHistoryViewModel* model,
                                      System::Action* onInitFinish) {
    command = historyCommand;
    viewModel = model;
    OtherMenuHistoryView* self = this;
    // The model's handlers are bound before the request at the end of this method, so the first
    // balance cannot arrive unnoticed. Each history handler ignores its event arguments and reads
    // the whole list again from the view model.
    model->Amount->Bind(managed::NewDelegate<AmountBindable::Handler>(
        [self](System::Object*, AmountBindable::Args* e) { self->OnChangeAmount(e->get_NewValue()); }));
    model->ChargeHistoryList->Bind(managed::NewDelegate<RecordList::Handler>(
        [self](System::Object*, RecordList::Args*) { self->OnChangeChargeHistory(); }));
    model->UseGoldHistoryList->Bind(managed::NewDelegate<RecordList::Handler>(
        [self](System::Object*, RecordList::Args*) { self->OnChangeUseGoldHistory(); }));
    model->UseCoinHistoryList->Bind(managed::NewDelegate<RecordList::Handler>(
        [self](System::Object*, RecordList::Args*) { self->OnChangeUseCoinHistory(); }));
    model->Page->Bind(managed::NewDelegate<IntBindable::Handler>(
        [self](System::Object*, IntBindable::Args* e) { self->OnChangePage(e->get_NewValue()); }));
    model->PageCount->Bind(managed::NewDelegate<IntBindable::Handler>(
        [self](System::Object*, IntBindable::Args* e) { self->OnChangePageCount(e->get_NewValue()); }));
    // The screen opens on the balance, which has no pages.
    Widgets::Show(pageChanger.Get(), false);
    // Stored before the request is sent, because both outcomes look for it: OnChangeAmount on
    // success and the delegate below on failure.
    OnInitFinish = onInitFinish;
    historyCommand->onAmountFailed = managed::NewDelegate<System::Action>([self] {
        if (!managed::IsAlive(self) || !self->OnInitFinish) return;
        // The action is copied out and the field cleared before the call, so the scene's task is
        // completed once even if a balance arrives later or the action leads back here. Later
        // balance failures find the field empty and do nothing.
        System::Action* finish = self->OnInitFinish.Get();
        self->OnInitFinish = nullptr;
        finish->Invoke();
    });

    // The header's purchase buttons buy as usual, then refresh the tab on screen.
    headerCommand = managed::New<Common::Command::MenuHeaderCommand>();
    // Without a header controller there are no buttons to set, and the screen works on without
    // them.
    if (Common::MenuHeaderController* header = Common::MenuHeaderManager::GetController()) {
        Common::Command::MenuHeaderCommand* buyer = headerCommand.Get();
        // One delegate serves all three buttons. A purchase can end after the screen has closed,
        // hence the check that the view is still alive.
        auto* refresh = managed::NewDelegate<System::Action>([self] {
            if (managed::IsAlive(self)) self->RefreshAfterPurchase();
        });
        header->ActionClickGold =
            managed::NewDelegate<System::Action>([buyer, refresh] { buyer->BuyCoinAsync(refresh); });
        header->ActionClickGem =
            managed::NewDelegate<System::Action>([buyer, refresh] { buyer->BuyGoldAsync(refresh); });
        header->ActionClickAp =
            managed::NewDelegate<System::Action>([buyer, refresh] { buyer->BuyTicketAsync(refresh); });
    }
    // Comes last, when the bindings, the finish action and the failure handler are all in place.
    command->DoGetAmount();
}

// Reloads the visible tab from page 0, asking the tab controller for the index and falling back to
// currentTab when none is wired. The arrows are first set from the page count already known; the
// reply then settles them, since a balance hides them and a history recomputes them.
void OtherMenuHistoryView::RefreshAfterPurchase() {
    ShowHistory(tabController ? tabController->GetCurrentTabIndex() : int32_t(currentTab), 0);
    ShowPageChanger();
}

// The tab index is cast straight to Tab, so the order of the tab buttons must match the enum.
// currentTab is recorded because the arrows use it to repeat the request for another page. The
// page is ignored for the balance.
void OtherMenuHistoryView::ShowHistory(int32_t tab, int32_t page) {
    switch (Tab(tab)) {
        case Tab::Amount:
            currentTab = Tab::Amount;
            command->DoGetAmount();
            break;
        case Tab::Charged:
            command->DoGetChargedHistory(page);
            currentTab = Tab::Charged;
            break;
        case Tab::UseGold:
            command->DoGetUseGoldHistory(page);
            currentTab = Tab::UseGold;
            break;
        case Tab::UseCoin:
            command->DoGetUseCoinHistory(page);
            currentTab = Tab::UseCoin;
            break;
        // An index outside the enum loads the balance and leaves currentTab unchanged.
        default:
            command->DoGetAmount();
            break;
    }
}

// A newly opened tab asks for page 0, while the arrows ask for numbers from 1 up. The number
// displayed is the one the response reports.
void OtherMenuHistoryView::OnChangeTab(int32_t index) { ShowHistory(index, 0); }

// Wraps around at the first page: with 4 pages, page 3 goes to 2 and page 1 goes to 4. currentPage
// does not move here but when the response sets it, so the label keeps the old page until then.
void OtherMenuHistoryView::OnClickLeftArrow() {
    ShowHistory(int32_t(currentTab), currentPage > 1 ? currentPage - 1 : currentPageCount);
}

// Wraps the other way: with 4 pages, page 3 goes to 4 and page 4 goes back to 1.
void OtherMenuHistoryView::OnClickRightArrow() {
    ShowHistory(int32_t(currentTab), currentPage < currentPageCount ? currentPage + 1 : 1);
}

// With one page or none the arrows would lead nowhere, so they are hidden.
void OtherMenuHistoryView::ShowPageChanger() { Widgets::Show(pageChanger.Get(), currentPageCount > 1); }

// Fills the balance tab, then ends the scene's loading step if it is still open. A null record
// leaves the labels as they were but still goes through the second half, so a response without a
// balance does not hold up the screen.
void OtherMenuHistoryView::OnChangeAmount(HistoryItemModel* record) {
    if (record != nullptr) {
        // A time the calendar cannot hold shows no time rather than stopping the screen's set-up.
        std::u16string when;
        if (record->RequestTime >= 0 && record->RequestTime <= 253402300799LL)
            when = AppTime::FromUnixTime(record->RequestTime, true).ToString(u"yyyy/MM/dd HH:mm");
        // Fills the time placeholder of the localized title. For a time out of range the argument
        // is an empty string, and the title is still set.
        auto* args = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
        args->set_Item(MORVA_LITERAL("time"), String::NewUtf16(when));
        SetText(title.Get(), Localized("ui_point_in_time", args));
        // The format groups digits and keeps a single 0: 1234567 gives "1,234,567" and 0 gives
        // "0".
        SetText(chargedGold.Get(), managed::corlib::FormatString(u"{0:#,0}", record->ChargedGold));
        SetText(commonGold.Get(), managed::corlib::FormatString(u"{0:#,0}", record->CommonGold));
        // The totals are the server's own figures and are not added up here from the charged and
        // common parts.
        SetText(totalGold.Get(), managed::corlib::FormatString(u"{0:#,0}", record->Gold));
        SetText(chargedCoin.Get(), managed::corlib::FormatString(u"{0:#,0}", record->ChargedCoin));
        SetText(commonCoin.Get(), managed::corlib::FormatString(u"{0:#,0}", record->CommonCoin));
        SetText(totalCoin.Get(), managed::corlib::FormatString(u"{0:#,0}", record->Coin));
    }
    // Needed when coming from a history tab with several pages, whose arrows would otherwise stay
    // on the balance.
    Widgets::Show(pageChanger.Get(), false);
    // Empty after the first outcome, so later balance refreshes skip this. It is cleared before
    // the call, as in the failure handler.
    if (OnInitFinish) {
        System::Action* finish = OnInitFinish.Get();
        OnInitFinish = nullptr;
        finish->Invoke();
    }
}

// Called after either value changes, so the label passes through a mixed state: going from 3/5 to
// page 1 of 2 it reads "1/5" until the new count arrives, then "1/2".
void OtherMenuHistoryView::ShowPageLabel() {
    SetText(pageCount.Get(), String::New(std::to_string(currentPage) + "/" + std::to_string(currentPageCount)));
}

void OtherMenuHistoryView::OnChangePage(int32_t page) {
    currentPage = page;
    ShowPageLabel();
}

// Only the label follows the count here; the arrows are updated at the end of BuildRows, after the
// rows.
void OtherMenuHistoryView::OnChangePageCount(int32_t count) {
    currentPageCount = count;
    ShowPageLabel();
}

// Rebuilds one history tab from its list. The kind selects the row prefab and, for spending rows,
// the currency shown. Rows are not reused: each change of the list removes them all and loads new
// ones.
void OtherMenuHistoryView::BuildRows(RecordList* list, UIGrid* grid, UIScrollView* scroll, GameObject* emptyMessage,
                                     int32_t kind) {
    // Done before looking at the list, so an empty result also clears the rows of the previous
    // page and leaves just the message.
    if (managed::IsAlive(grid)) DestroyChildren(grid->get_transform());
    if (list->get_Count() > 0) {
        Widgets::Show(emptyMessage, false);
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            HistoryItemModel* record = list->get_Item(i);
            // A null record costs its own row only; the others are still built.
            if (record == nullptr) continue;
            MorvaEngine::Transform* parent = managed::IsAlive(grid) ? grid->get_transform() : nullptr;
            if (kind == kBuyRow) {
                auto* row = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(BuyRecordItemPrefabPath), parent);
                if (row == nullptr) continue;  // the load has reported it
                managed::Ref<BuyRecordItemView>(row->GetComponent<BuyRecordItemView>())->Initialize(record);
            } else {
                auto* row = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(UseRecordItemPrefabPath), parent);
                if (row == nullptr) continue;
                managed::Ref<UseRecordItemView>(row->GetComponent<UseRecordItemView>())
                    ->Initialize(record, UseRecordItemView::UseRecordType(kind));
            }
        }
        // The grid lays out its children once, after the last row has been added. The scroll view
        // then returns to its start, so a new page is not opened at the previous page's scroll
        // position.
        if (managed::IsAlive(grid)) grid->Reposition();
        if (managed::IsAlive(scroll)) scroll->ResetPosition();
    } else {
        Widgets::Show(emptyMessage, true);
    }
    // Runs for empty lists as well, which hides the arrows when the new count is 1 or less.
    ShowPageChanger();
}

// The list, grid, scroll view, message and kind must all belong to the same tab; here and in the
// two handlers below nothing in BuildRows checks that they match.
void OtherMenuHistoryView::OnChangeChargeHistory() {
    BuildRows(viewModel->ChargeHistoryList, gridCharged.Get(), scrollCharged.Get(), noBuyRecordMessage.Get(), kBuyRow);
}
// The kind sent here makes each row read the record's gold amounts and load the gold pictures.
void OtherMenuHistoryView::OnChangeUseGoldHistory() {
    BuildRows(viewModel->UseGoldHistoryList, gridUseGold.Get(), scrollUseGold.Get(), noUseRecordGoldMessage.Get(),
              int32_t(UseRecordItemView::UseRecordType::Gold));
}
void OtherMenuHistoryView::OnChangeUseCoinHistory() {
    BuildRows(viewModel->UseCoinHistoryList, gridUseCoin.Get(), scrollUseCoin.Get(), noUseRecordCoinMessage.Get(),
              int32_t(UseRecordItemView::UseRecordType::Coin));
}

// --- scene ----------------------------------------------------------------------------------------------

void OtherMenuHistoryScene::RegisteringTaskPhase() {
    OtherMenuHistoryScene* self = this;
    // Initialize runs as a registered task, and the loading step stays open until CompleteTask is
    // called.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuHistoryScene::Initialize() {
    // Created before the command, which takes the view model in its constructor.
    viewModel = managed::New<OtherMenuHistoryViewModel>();
    command = managed::New<OtherMenuHistoryCommand>(viewModel.Get());
    OtherMenuHistoryScene* self = this;
    // Initialize returns before the balance has arrived. The callback completes the task later,
    // from the success or the failure path, unless the scene has been destroyed in the meantime.
    view->Initialize(command.Get(), viewModel.Get(), managed::NewDelegate<System::Action>([self] {
                         if (managed::IsAlive(self)) self->CompleteTask();
                     }));
}

MORVA_BIND(OtherMenuHistoryViewModel) {
    MORVA_FIELD(Amount);
    MORVA_FIELD(ChargeHistoryList);
    MORVA_FIELD(UseGoldHistoryList);
    MORVA_FIELD(UseCoinHistoryList);
    MORVA_FIELD(Page);
    MORVA_FIELD(PageCount);
}

MORVA_BIND(OtherMenuHistoryCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(onAmountFailed);
    MORVA_METHOD(DoGetAmount);
    MORVA_METHOD(DoGetChargedHistory).Params("page");
    MORVA_METHOD(DoGetUseGoldHistory).Params("page");
    MORVA_METHOD(DoGetUseCoinHistory).Params("page");
}

MORVA_BIND(BuyRecordItemView) {
    using namespace managed;
    MORVA_FIELD(date);
    MORVA_FIELD(title);
    MORVA_FIELD(value);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(thumbnailBg);
    MORVA_METHOD(Initialize).Params("record");
    MORVA_METHOD(SeparateDigits, MethodAttr::Public | MethodAttr::Static).Params("number");
}

MORVA_BIND(UseRecordItemView) {
    using namespace managed;
    MORVA_FIELD(date);
    MORVA_FIELD(title);
    MORVA_FIELD(value);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(thumbnailBg);
    MORVA_METHOD(Initialize).Params("record, type");
    // Both parameters are integers, so exchanging them would go unnoticed by the compiler and swap
    // the paid and free parts of the text.
    MORVA_METHOD(GetValueText, MethodAttr::Public | MethodAttr::Static).Params("charged, common");
    MORVA_METHOD(SeparateDigits, MethodAttr::Public | MethodAttr::Static).Params("number");
}

MORVA_BIND(OtherMenuHistoryView) {
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(tabController);
    MORVA_FIELD(title);
    MORVA_FIELD(chargedGold);
    MORVA_FIELD(commonGold);
    MORVA_FIELD(totalGold);
    MORVA_FIELD(chargedCoin);
    MORVA_FIELD(commonCoin);
    MORVA_FIELD(totalCoin);
    MORVA_FIELD(pageCount);
    MORVA_FIELD(gridCharged);
    MORVA_FIELD(gridUseGold);
    MORVA_FIELD(gridUseCoin);
    MORVA_FIELD(scrollCharged);
    MORVA_FIELD(scrollUseGold);
    MORVA_FIELD(scrollUseCoin);
    MORVA_FIELD(noBuyRecordMessage);
    MORVA_FIELD(noUseRecordGoldMessage);
    MORVA_FIELD(noUseRecordCoinMessage);
    MORVA_FIELD(pageChanger);
    MORVA_FIELD(currentTab);
    MORVA_FIELD(currentPage);
    MORVA_FIELD(currentPageCount);
    MORVA_FIELD(OnInitFinish);
    // The names in Params are plain text, separate from the C++ ones: the definition above calls
    // the first two historyCommand and model.
    MORVA_METHOD(Initialize).Params("command, viewModel, onInitFinish");
    MORVA_METHOD(ShowHistory).Params("tab, page");
    MORVA_METHOD(OnChangeTab).Params("index");
    MORVA_METHOD(OnClickTab);
    MORVA_METHOD(OnClickLeftArrow);
    MORVA_METHOD(OnClickRightArrow);
    MORVA_METHOD(ShowPageChanger);
    MORVA_METHOD(OnChangeAmount).Params("record");
    MORVA_METHOD(OnChangeChargeHistory);
    MORVA_METHOD(OnChangeUseGoldHistory);
    MORVA_METHOD(OnChangeUseCoinHistory);
    MORVA_METHOD(OnChangePage).Params("page");
    MORVA_METHOD(OnChangePageCount).Params("count");
}

MORVA_BIND(OtherMenuHistoryScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::OtherMenuHistory
