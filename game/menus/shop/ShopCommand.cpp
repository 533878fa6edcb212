/*
 * Turns master rows into model objects and publishes them, with purchase results, through the
 * bindable values of the shop's view models. The list builders fill a new list completely and then
 * set it in one step, so an observer gets one change with the whole list; the character list is
 * the exception, a plain list that grows in place. A purchase runs from Purchase to GachaPurchase
 * and on to the server request, whose callbacks write either the draw result or the failure text.
 * The commands return no outcome of a draw, so callers have to watch the view model. The bindings
 * at the end register the classes' members by name.
 */
#include "game/menus/shop/ShopCommand.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/GachaApi.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MGachaLayout.h"
#include "game/masterdata/records/MProduct.h"
#include "game/menus/shop/ShopTexts.h"
#include "game/menus/shop/ShopViews.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/ItemModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::Shop {
namespace {
using namespace ShopTexts;
using Model::GachaDrawInfo;
using Model::ShopBannerModel;
using Model::ShopItemModel;
using Model::ShopTicketItemModel;
using Model::Orvels::MCharacter;
using Model::Orvels::MGacha;
using Model::Orvels::MGachaLayout;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// The bindable starts without a value being set; the first set_Value comes from a command or a
// view.
template <class T>
Pinwale::BindableObject<T>* NewBindable() {
    return managed::New<Pinwale::BindableObject<T>>();
}

// The content types the shop draws; both texts name the character case. Made once per run.
managed::StaticRoot<System::Collections::Generic::Dictionary<String*, int32_t>> s_contentTypes{
    managed::StaticImage::Game};

// Filled on the first call of get_logger; ShopCommand's list builders log through it too.
managed::StaticRoot<Pinwale::ILogger> s_itemLogger{managed::StaticImage::Game};
}  // namespace

// --- view models ---

ShopViewModel::ShopViewModel()
    : shopItemModelsList(NewBindable<ItemList*>()),
      characterModelList(managed::New<CharacterList>()),
      bannerModelList(NewBindable<BannerList*>()),
      shopTicketItemModelsList(NewBindable<TicketList*>()),
      currentBanner(NewBindable<Model::ShopBannerModel*>()),
      shopState(NewBindable<ShopSceneState>()),
      currentGachaItem(NewBindable<ShopGachaListView*>()) {}

// The holders are made here once and later results go in through set_Value, so a view can
// subscribe before the first purchase and keep its subscription.
ShopItemViewModel::ShopItemViewModel()
    : shopItemModel(NewBindable<Model::ShopItemModel*>()),
      gachaResult(NewBindable<DrawList*>()),
      purchasedContent(NewBindable<Model::ContentPurchasedInfo*>()),
      failedMessage(NewBindable<String*>()),
      prevCharacter(NewBindable<Model::CharacterModel*>()) {}

ShopTicketViewModel::ShopTicketViewModel()
    : shopTicketItemModelList(NewBindable<TicketList*>()), nowTicketItem(NewBindable<Model::ShopTicketItemModel*>()) {}

ShopTicketItemViewModel::ShopTicketItemViewModel() : shopTicketItemModel(NewBindable<Model::ShopTicketItemModel*>()) {}

// This holder takes the base character type, unlike the one of the same name in ShopItemViewModel.
ShopBannerViewModel::ShopBannerViewModel() : prevCharacter(NewBindable<Model::BaseCharacterModel*>()) {}

// --- ShopCommand ---

void ShopCommand::Ctor(ShopViewModel* model) {
    // Only viewModel is set on this path; bannerviewModel stays empty.
    viewModel = model;
    bannerObjList = managed::New<ObjectList>();
    bannerTransList = managed::New<TransformList>();
}

// A command built this way has no shop view model. GetBannerList copes with that, but the Request,
// Change and Update methods that publish to viewModel need the other constructor.
void ShopCommand::Ctor(ShopBannerViewModel* model) {
    bannerviewModel = model;
    bannerObjList = managed::New<ObjectList>();
    bannerTransList = managed::New<TransformList>();
}

// Two kinds of type are set here. ContentType is fixed to Gacha and is what Purchase tests;
// DrawGachaContentType comes from the row and later decides in CreateGachaDrawInfo whether a drawn
// id becomes a character.
ShopItemModel* ShopCommand::CreateShopItem(MGacha* row) {
    auto* item = managed::New<ShopItemModel>();
    item->set_Id(row->get_Id());
    item->set_Name(row->get_Name());
    item->set_Price(row->get_Price());
    item->set_ContentType(ShopItemModel::ItemType::Gacha);
    item->set_DrawGachaContentType(row->get_GachaContentType());
    item->set_NewsId(row->get_NewsId());
    return item;
}

void ShopCommand::RequestShopItemsList() {
    auto* list = managed::New<ShopViewModel::ItemList>();
    managed::ForEach<MGacha*>(MGacha::LoadAll(String::Empty())->GetEnumerator(),
                              [list](MGacha* row) { list->Add(ShopCommand::CreateShopItem(row)); });
    viewModel->get_ShopItemModelsList()->set_Value(list);
}

// Builds a new list on each call and publishes nothing itself, so GetTicketAllAmount can use it
// without disturbing the ticket view.
ShopViewModel::TicketList* ShopCommand::CreateTicketGachaList() {
    auto* list = managed::New<ShopViewModel::TicketList>();
    // Read once before the loop, so all rows are judged against the same moment.
    const managed::corlib::DateTimeOffset now = Vantor::Common::AppTime::get_LocalTimeNow();
    ShopCommand* self = this;
    managed::ForEach<MGacha*>(
        MGacha::GetGachaTypeInfo(MORVA_LITERAL("GACHA_TICKET"))->GetEnumerator(), [self, list, now](MGacha* row) {
            managed::corlib::DateTimeOffset end;
            if (!Vantor::Common::AppTime::TryParse(row->get_EndDate(), false, end)) {
                // A damaged end date is a master fault: such a gacha is not offered.
                ShopItemCommand::get_logger()->Warn(String::Concat(
                    MORVA_LITERAL("ticket gacha with an unreadable end date: "), Decimal(row->get_Id())));
                // Leaves the lambda for this row only; the loop goes on with the next gacha.
                return;
            }
            // The end is exclusive: a gacha ending at 12:00:00 is already left out at 12:00:00.
            if (now >= end) return;
            auto* ticket = managed::New<ShopTicketItemModel>();
            ticket->set_Id(row->get_Id());
            ticket->set_Description(row->get_Description());
            ticket->set_Name(row->get_Name());
            ticket->set_DrawGachaContentType(row->get_GachaContentType());
            ticket->set_NewsId(row->get_NewsId());
            ticket->set_Price(row->get_Price());
            ticket->set_TicketAmount(self->GetAmount(row));
            ticket->set_ContentType(ShopItemModel::ItemType::Gacha);
            // The first layout row read gives the order; a gacha without one keeps 0.
            managed::ForEach<MGachaLayout*>(
                MGachaLayout::LoadAll(String::Concat(MORVA_LITERAL("m_gacha_id="), Decimal(row->get_Id())))
                    ->GetEnumerator(),
                [ticket](MGachaLayout* layout) {
                    ticket->set_Order(layout->get_LayoutOrder());
                    // Returning false ends the iteration, so later layout rows cannot overwrite
                    // the order.
                    return false;
                });
            list->Add(ticket);
        });
    return list;
}

void ShopCommand::RequestTicketGachaList(ShopTicketViewModel* ticketViewModel) {
    ticketViewModel->get_ShopTicketItemModelList()->set_Value(CreateTicketGachaList());
}

// Scans the whole item list without stopping at a match, so with two entries of 3 and 5 for the
// same ticket the result is 5, not 8. A missing item list gives 0.
int32_t ShopCommand::GetAmount(MGacha* gacha) {
    int32_t amount = 0;
    Vantor::Common::User::ItemList* items = Vantor::Common::User::get_Items();
    const auto ticketId = gacha->get_GachaTicketId();
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i) {
        Model::BaseItemModel* item = items->get_Item(i);
        // The null and HasValue tests must come before the reads they protect; a gacha without a
        // ticket id matches no item.
        if (item != nullptr && ticketId.get_HasValue() && item->get_MItemId() == ticketId.get_Value())
            amount = item->get_Amount();
    }
    return amount;
}

// Adds up the gachas that CreateTicketGachaList accepts, so an ended gacha contributes nothing:
// running gachas with 3 and 2 tickets give 5. The call reads the master data again, as no total is
// cached.
int32_t ShopCommand::GetTicketAllAmount() {
    ShopViewModel::TicketList* list = CreateTicketGachaList();
    int32_t total = 0;
    for (int32_t i = 0; i < list->get_Count(); ++i) total += list->get_Item(i)->get_TicketAmount();
    return total;
}

void ShopCommand::RequestBannerList(int32_t gachaId) {
    // GetBannerList runs before set_Value, so the characters are already in the view model's
    // character list when observers learn of the new banners.
    viewModel->get_BannerModelList()->set_Value(GetBannerList(gachaId));
}

// Besides returning the banners this changes the view model, and it does not look for duplicates:
// calling it twice for a gacha with two known characters leaves four entries in the character
// list.
ShopCommand::BannerList* ShopCommand::GetBannerList(int32_t gachaId) {
    auto* list = managed::New<BannerList>();
    // Null when the command was built with a ShopBannerViewModel; the banners are then still
    // complete, but no character list is filled.
    ShopViewModel* model = viewModel.Get();
    // The ordering travels inside the filter text, so it has to stay last. For gacha 12 the text
    // is "content_id >0 and m_gacha_id =12 order by layout_order desc".
    String* where = String::Concat(String::Concat(MORVA_LITERAL("content_id >0 and m_gacha_id ="), Decimal(gachaId)),
                                   MORVA_LITERAL(" order by layout_order desc"));
    managed::ForEach<MGachaLayout*>(MGachaLayout::LoadAll(where)->GetEnumerator(), [list, model](MGachaLayout* row) {
        auto* banner = managed::New<ShopBannerModel>();
        banner->set_Id(row->get_Id());
        banner->set_MainImgPath(row->get_MainImgPath());
        banner->set_DecorationPath(row->get_DecorationImgPath());
        banner->set_MGachaId(row->get_MGachaId());
        // The column is nullable and an empty one reads as 0, though the filter already asks for
        // ids above 0.
        const int32_t contentId = row->get_ContentId().GetValueOrDefault();
        banner->set_ContentId(contentId);
        banner->set_LayoutOrder(row->get_LayoutOrder());
        MCharacter* master = MCharacter::LoadFromPK(contentId);
        if (master == nullptr) {
            // A banner of a character the master does not know shows no character.
            ShopItemCommand::get_logger()->Warn(
                String::Concat(MORVA_LITERAL("banner of an unknown character: "), Decimal(contentId)));
        } else {
            // The banner and the character list get separate CharacterModel objects, so changing
            // one does not change the other.
            banner->set_Character(managed::New<Model::CharacterModel>(master));
            if (model != nullptr && contentId != 0 && model->get_CharacterModelList() != nullptr)
                model->get_CharacterModelList()->Add(managed::New<Model::CharacterModel>(master));
        }
        // Reached for unknown characters as well, so the number of banners equals the number of
        // layout rows read.
        list->Add(banner);
    });
    return list;
}

// Publishes a list the caller already has; unlike RequestBannerList it reads no master data and
// adds no characters.
void ShopCommand::UpdateBannerList(BannerList* list) { viewModel->get_BannerModelList()->set_Value(list); }
void ShopCommand::ChangeBanner(ShopBannerModel* banner) { viewModel->get_CurrentBanner()->set_Value(banner); }
void ShopCommand::ChangeGachaItem(ShopGachaListView* page) { viewModel->get_CurrentGachaItem()->set_Value(page); }

bool ShopCommand::IsCurrentGacha(ShopGachaListView* page) {
    // Both sides are wrapped as Refs so that Ref's own equality decides, not a comparison of raw
    // pointers.
    managed::Ref<ShopGachaListView> current = viewModel->get_CurrentGachaItem()->get_Value();
    managed::Ref<ShopGachaListView> given = page;
    return current == given;
}

void ShopCommand::ChangeShopState(ShopSceneState state) { viewModel->get_ShopState()->set_Value(state); }

// Both lists grow together here, so an index means the same banner in each. The banner must not be
// null, as its transform is read at once.
void ShopCommand::AddBannerObjList(MorvaEngine::GameObject* banner) {
    bannerObjList->Add(banner);
    bannerTransList->Add(banner->get_transform());
}

// Kept on the command and not in a bindable, so setting it notifies nobody; ChangeGachaItem is
// what announces a page.
void ShopCommand::SetInitItem(ShopGachaListView* page) { initGachaItem = page; }
ShopGachaListView* ShopCommand::GetInitItem() const { return initGachaItem.Get(); }

String* ShopCommand::GetGachaContent(GachaDrawInfo* info) {
    if (info == nullptr) return MORVA_LITERAL("default");
    MGacha* gacha = MGacha::LoadFromPK(info->get_GachaId());
    return gacha != nullptr ? gacha->get_GachaType() : MORVA_LITERAL("default");
}

// --- ShopItemCommand ---

Pinwale::ILogger* ShopItemCommand::get_logger() {
    if (s_itemLogger.Get() == nullptr) s_itemLogger = Pinwale::Logger::Get<ShopItemCommand>();
    return s_itemLogger.Get();
}

void ShopItemCommand::SetModel(ShopItemModel* item) { viewModel->get_ShopItemModel()->set_Value(item); }

void ShopItemCommand::Purchase(ShopItemModel* item) {
    // Items from CreateShopItem and CreateTicketGachaList both pass this test. The draw content
    // type is not looked at here, so an unknown one shows only after the draw, as null entries in
    // the result.
    if (item == nullptr || item->get_ContentType() != ShopItemModel::ItemType::Gacha) return;
    GachaPurchase(item->get_Id(), item->get_DrawGachaContentType());
}

ShopItemViewModel::DrawList* ShopItemCommand::CreateGachaDrawInfos(int32_t gachaId, String* gachaContentType,
                                                                   Model::GachaPlayResponse* response) {
    auto* list = managed::New<ShopItemViewModel::DrawList>();
    // A null answer, or one without ids, gives an empty list and not null.
    Model::GachaPlayResponse::IdList* ids = response != nullptr ? response->get_ContentIds() : nullptr;
    Model::GachaPlayResponse::IdList* newIds = response != nullptr ? response->get_IsNewIds() : nullptr;
    for (int32_t i = 0; ids != nullptr && i < ids->get_Count(); ++i) {
        const int32_t contentId = ids->get_Item(i);
        // Newness is looked up by id, not by position: ids 7, 8, 7 with 7 in the new ids give
        // true, false, true.
        const bool isNew = newIds != nullptr && newIds->Contains(contentId);
        // A null info is added too, which keeps positions in step with the answer: ids 7, 99, 7
        // with no master row for 99 give info, null, info. Readers must test the entries.
        list->Add(CreateGachaDrawInfo(gachaId, contentId, gachaContentType, isNew));
    }
    return list;
}

void ShopItemCommand::GachaPurchase(int32_t gachaId, String* gachaContentType) {
    // In the tutorial the draw is handed to the tutorial manager; the return keeps a server
    // request from being sent as well.
    if (Managers::TutorialManager::get_Instance()->get_IsTutorial()) {
        Managers::TutorialManager::get_Instance()->EndShop(viewModel.Get(), gachaId);
        return;
    }
    // The callbacks hold this view model and not the command, so an answer goes to the model that
    // was set when the purchase began.
    ShopItemViewModel* model = viewModel.Get();
    auto* success = managed::NewDelegate<Pinwale::Action<Model::GachaPlayResponse*>>(
        [model, gachaId, gachaContentType](Model::GachaPlayResponse* response) {
            model->get_GachaResult()->set_Value(CreateGachaDrawInfos(gachaId, gachaContentType, response));
        });
    // The response is ignored and one fixed dictionary text is shown for any failure. Each
    // callback sets just its own value, so an earlier result or message stays in the other.
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [model](Vantor::Common::HTTPResponseWrapper*) {
            String* message = I18n::GetMessage(MORVA_LITERAL("shop_purchase_failed"), nullptr);
            get_logger()->Error(message);
            model->get_FailedMessage()->set_Value(message);
        });
    managed::New<Vantor::Common::Api::GachaApi>(gachaId)->GachaPlay(success, failure);
}

GachaDrawInfo* ShopItemCommand::CreateGachaDrawInfo(int32_t gachaId, int32_t contentId, String* gachaContentType,
                                                    bool isNew) {
    // Tested before the lookup, because a dictionary does not accept a null key.
    if (gachaContentType == nullptr) return nullptr;
    // Made on first use and assigned to the static root once both entries are in.
    if (s_contentTypes.Get() == nullptr) {
        auto* table = managed::New<System::Collections::Generic::Dictionary<String*, int32_t>>();
        table->Add(MORVA_LITERAL("character"), 0);
        table->Add(MORVA_LITERAL("CharacterGacha"), 0);
        s_contentTypes = table;
    }
    // Only receives the lookup's output and is not read afterwards; being in the table is what
    // lets a type through.
    int32_t kind = 0;
    if (!s_contentTypes->TryGetValue(gachaContentType, &kind)) return nullptr;
    MCharacter* master = MCharacter::LoadFromPK(contentId);
    // A missing row is logged as an error, while an unlisted content type above returns null
    // silently.
    if (master == nullptr) {
        get_logger()->Error(
            String::Concat(MORVA_LITERAL("drawn character without a master row: "), Decimal(contentId)));
        return nullptr;
    }
    return managed::New<GachaDrawInfo>(gachaId, master, isNew);
}

void ShopItemCommand::GoldPurchase(System::Action* onComplete) {
    Model::BillingProductModel::ProductList* products =
        Vantor::Menus::Common::Command::MenuHeaderCommand::GetGoldItemList();
    if (products == nullptr || products->get_Count() == 0) return;
    // Stored before the popup opens because the close callback reads this field. A second call
    // replaces the action, so the callback runs whichever was stored last.
    ActionCompleteGoldPopup = onComplete;
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::GoldPopup);
    parameter->Set<System::Object*>("items", products);
    ShopItemCommand* self = this;
    // The callback ignores the parameter it receives, so onComplete learns nothing about whether
    // gold was bought. A null onComplete is allowed and is skipped.
    scenes->NextScene(Scenes::GoldPopup, parameter,
                      managed::NewDelegate<SceneManager::ParameterAction>([self](Model::SceneParameter*) {
                          if (self->ActionCompleteGoldPopup.Get() != nullptr) self->ActionCompleteGoldPopup->Invoke();
                      }),
                      true);
}

// The callback passed here does nothing, so the view model gets no news of what happened in the
// popup.
void ShopItemCommand::BuyTimeBuffItemAsync() {
    ::Vantor::Menus::TimeBuffItem::OpenTimeBuffItemPopup(
        managed::NewDelegate<SceneManager::ParameterAction>([](Model::SceneParameter*) {}));
}

// The popup was opened as a scene, so closing it is one step back; call it only while a popup is
// on top.
void ShopItemCommand::ClosePopup() { SceneManager::get_Instance()->BackScene(); }

// Describes a product for display and does not set PurchasedContent; that is left to the caller.
// The type is fixed to Coin, a missing quantity counts as 0, and an unknown product gives null.
Model::ContentPurchasedInfo* ShopItemCommand::GetContentInfo(int32_t productId) {
    Model::Orvels::MProduct* product = Model::Orvels::MProduct::LoadFromPK(productId);
    if (product == nullptr) return nullptr;
    return managed::New<Model::ContentPurchasedInfo>(Model::ShopItemModel::ItemType::Coin, product->get_Name(),
                                                     product->get_ContentQuantity().GetValueOrDefault());
}

// --- bindings ---

MORVA_BIND(ShopViewModel) {
    // Bindable holders are registered with a getter only, since their contents change and not the
    // holder. The character list and the three textures are registered as full properties.
    MORVA_GETTER(ShopItemModelsList);
    MORVA_PROPERTY(CharacterModelList);
    MORVA_GETTER(BannerModelList);
    MORVA_GETTER(ShopTicketItemModelsList);
    MORVA_GETTER(CurrentBanner);
    MORVA_GETTER(ShopState);
    MORVA_GETTER(CurrentGachaItem);
    MORVA_PROPERTY(ExceuteGachaTexture);
    MORVA_PROPERTY(GachaCountTexture);
    MORVA_PROPERTY(GachaBonusTexture);
    MORVA_FIELD(shopItemModelsList, managed::FieldAttr::Private);
    MORVA_FIELD(characterModelList, managed::FieldAttr::Private);
    MORVA_FIELD(bannerModelList, managed::FieldAttr::Private);
    MORVA_FIELD(shopTicketItemModelsList, managed::FieldAttr::Private);
    MORVA_FIELD(currentBanner, managed::FieldAttr::Private);
    MORVA_FIELD(shopState, managed::FieldAttr::Private);
    MORVA_FIELD(currentGachaItem, managed::FieldAttr::Private);
    MORVA_FIELD(exceuteGachaTexture, managed::FieldAttr::Private);
    MORVA_FIELD(gachaCountTexture, managed::FieldAttr::Private);
    MORVA_FIELD(gachaBonusTexture, managed::FieldAttr::Private);
}

// These names are the link for lookups by name, so renaming a member means changing its entries
// here too.
MORVA_BIND(ShopItemViewModel) {
    MORVA_GETTER(ShopItemModel);
    MORVA_GETTER(GachaResult);
    MORVA_GETTER(PurchasedContent);
    MORVA_GETTER(FailedMessage);
    MORVA_GETTER(PrevCharacter);
    MORVA_FIELD(shopItemModel, managed::FieldAttr::Private);
    MORVA_FIELD(gachaResult, managed::FieldAttr::Private);
    MORVA_FIELD(purchasedContent, managed::FieldAttr::Private);
    MORVA_FIELD(failedMessage, managed::FieldAttr::Private);
    MORVA_FIELD(prevCharacter, managed::FieldAttr::Private);
}

MORVA_BIND(ShopTicketViewModel) {
    MORVA_GETTER(ShopTicketItemModelList);
    MORVA_GETTER(NowTicketItem);
    MORVA_FIELD(shopTicketItemModelList, managed::FieldAttr::Private);
    MORVA_FIELD(nowTicketItem, managed::FieldAttr::Private);
}

MORVA_BIND(ShopTicketItemViewModel) {
    MORVA_GETTER(ShopTicketItemModel);
    MORVA_FIELD(shopTicketItemModel, managed::FieldAttr::Private);
}

MORVA_BIND(ShopBannerViewModel) {
    MORVA_GETTER(PrevCharacter);
    MORVA_FIELD(prevCharacter, managed::FieldAttr::Private);
}

// The private CreateTicketGachaList is not registered, so by name the ticket list is reached
// through RequestTicketGachaList.
MORVA_BIND(ShopCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(bannerviewModel);
    MORVA_FIELD(bannerObjList);
    MORVA_FIELD(bannerTransList);
    MORVA_FIELD(initGachaItem);
    MORVA_FIELD(nowSelectedTicket);
    MORVA_METHOD(CreateShopItem).Params("row");
    MORVA_METHOD(RequestShopItemsList);
    MORVA_METHOD(RequestTicketGachaList).Params("ticketViewModel");
    MORVA_METHOD(RequestBannerList).Params("gachaId");
    MORVA_METHOD(ChangeItemKind).Params("gachaId");
    MORVA_METHOD(GetBannerList).Params("gachaId");
    MORVA_METHOD(UpdateBannerList).Params("list");
    MORVA_METHOD(ChangeBanner).Params("banner");
    MORVA_METHOD(ChangeGachaItem).Params("page");
    MORVA_METHOD(IsCurrentGacha).Params("page");
    MORVA_METHOD(ChangeShopState).Params("state");
    MORVA_METHOD(AddBannerObjList).Params("banner");
    MORVA_METHOD(GetBannerObjList);
    MORVA_METHOD(GetBannerTranList);
    MORVA_METHOD(SetInitItem).Params("page");
    MORVA_METHOD(GetInitItem);
    MORVA_METHOD(TicketBtnSelected).Params("ticket");
    MORVA_METHOD(GetNowSelectedTicket);
    MORVA_METHOD(GetGachaContent).Params("info");
    MORVA_METHOD(GetAmount).Params("gacha");
    MORVA_METHOD(GetTicketAllAmount);
}

// CreateGachaDrawInfos and get_logger are left out of this registration and can be called from C++
// only.
MORVA_BIND(ShopItemCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(ActionCompleteGoldPopup);
    MORVA_METHOD(SetModel).Params("item");
    MORVA_METHOD(Purchase).Params("item");
    // Several parameter names go into one comma-separated string, in the order of the declaration.
    MORVA_METHOD(GachaPurchase).Params("gachaId, gachaContentType");
    MORVA_METHOD(CreateGachaDrawInfo).Params("gachaId, contentId, gachaContentType, isNew");
    MORVA_METHOD(GoldPurchase).Params("onComplete");
    MORVA_METHOD(BuyTimeBuffItemAsync);
    MORVA_METHOD(ClosePopup);
    MORVA_METHOD(GetContentInfo).Params("productId");
}

}  // namespace Vantor::Menus::Shop
