/*
 * Shows the gachas paid with tickets and carries out a draw from one of them. ShopTicketView
 * creates a view model and an item command, binds its handlers, then asks the shop command for the
 * ticket list; when the list arrives it rebuilds the grid with one ShopTicketItemView per gacha.
 * The rows share that item command, so a draw confirmed in a row reports through the common view
 * model to the handlers of ShopTicketView. A row keeps only its own labels, image and tap checks.
 */
#include "game/menus/shop/ShopTicketViews.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/masterdata/records/MGacha.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopTexts.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Shop {
namespace {
using namespace ShopTexts;
using Model::ShopTicketItemModel;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

using Values = System::Collections::Generic::Dictionary<String*, String*>;

// The gacha's end as the master writes it, at the device's zone; false when it does not read.
bool EndOf(ShopTicketItemModel* gacha, managed::corlib::DateTimeOffset& end) {
    Model::Orvels::MGacha* row = gacha != nullptr ? Model::Orvels::MGacha::LoadFromPK(gacha->get_Id()) : nullptr;
    // The row is tested first, so a gacha without a master row gives false and no parse is tried.
    // Callers may read the end only when this returns true.
    return row != nullptr && Vantor::Common::AppTime::TryParse(row->get_EndDate(), false, end);
}
// Closes CommonPopup only. The ticket confirmation is a QuantityConfirmPopup and needs the buttons
// built in OnUseTicketButton.
PopupButton* CloseButton(const char* key) {
    return managed::New<PopupButton>(
        Text(key), managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
        Vantor::Common::ButtonSoundType::Default);
}
}  // namespace

// --- ShopTicketItemView ---

void ShopTicketItemView::Initialize(ShopTicketItemModel* gacha, ShopItemCommand* itemCommand) {
    // The order matters. The model is stored before SetLabelActivate and SetTicketImage read it.
    // Texts are set before SetLabelAlign measures the labels' heights. SetLabelAlign switches
    // limitLabelObj on, so SetLabelActivate, which may hide Limit, has to follow it. The gacha
    // must not be null, since its fields are read straight away.
    get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    ticketItem = gacha;
    command = itemCommand;
    SetTicketInfo(gacha);
    SetLabelAlign();
    SetLabelActivate();
    SetTicketImage();
}

void ShopTicketItemView::SetTicketInfo(ShopTicketItemModel* gacha) {
    if (NameLabel) NameLabel->set_text(Text(gacha->get_Name()));
    managed::corlib::DateTimeOffset end;
    auto* limit = managed::New<Values>();
    // A gacha whose end cannot be read gets an empty limit text; SetLabelActivate later hides the
    // label in that case.
    limit->set_Item(MORVA_LITERAL("limit"),
                    EndOf(gacha, end) ? String::NewUtf16(end.ToString(u"yyyy/MM/dd")) : String::Empty());
    if (Limit) Limit->set_text(I18n::GetMessage(MORVA_LITERAL("ui_shop_ticket_limit"), limit));
    auto* amount = managed::New<Values>();
    amount->set_Item(MORVA_LITERAL("amount"), Decimal(gacha->get_TicketAmount()));
    if (Amount) Amount->set_text(I18n::GetMessage(MORVA_LITERAL("ui_shop_ticket_amount"), amount));
    if (Description) Description->set_text(Text(gacha->get_Description()));
}

// Stacks from the bottom up: the description sits at 0 and the limit goes on top of it. With a
// description 40 high, the limit is placed at y 40.
void ShopTicketItemView::SetLabelAlign() {
    SetArrangeBottomAlign(descriptionLabelObj.Get(), false);
    SetArrangeBottomAlign(limitLabelObj.Get(), true);
}

// Each call adds the widget's height to bottomAlignOffset, and no method here sets it back. Run
// the alignment once per row: with heights 40 and 20 the offset ends at 60, and a second pass
// would put the limit at 100 instead of 40. Rebuilding the grid creates new rows, which start
// afresh.
int32_t ShopTicketItemView::SetArrangeBottomAlign(UIWidget* widget, bool stacked) {
    // A missing widget adds no height, so without a description the limit drops to 0 and leaves no
    // gap.
    if (!managed::IsAlive(widget)) return 0;
    SafeGameObjectSetActive(widget, true);
    MorvaEngine::Transform* transform = widget->get_transform();
    // The parent is set before the position, because the local position counts from the anchor.
    if (bottomAnchor) transform->SetParent(bottomAnchor.Get(), false);
    transform->set_localPosition(Vector3{0.0f, stacked ? float(bottomAlignOffset) : 0.0f, 0.0f});
    transform->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    const int32_t height = widget->get_height();
    bottomAlignOffset += height;
    return height;
}

void ShopTicketItemView::SafeGameObjectSetActive(UIWidget* widget, bool active) {
    if (managed::IsAlive(widget)) widget->get_gameObject()->SetActive(active);
}

// Compares calendar years, not elapsed time. An end in 2040 seen in 2030 gives 10 and hides the
// limit, whatever the months; an end in 2039 gives 9 and leaves it visible. An unreadable end is
// treated as 10 years, so it is hidden too.
void ShopTicketItemView::SetLabelActivate() {
    managed::corlib::DateTimeOffset end;
    const bool ends = EndOf(ticketItem.Get(), end);
    const int32_t years =
        ends ? end.ClockDateTime().Year() - Vantor::Common::AppTime::get_LocalTimeNow().ClockDateTime().Year() : 10;
    if (years >= 10 && Limit) Limit->get_gameObject()->SetActive(false);
}

// The picture's path is the fixed prefix followed by the gacha's id. The row may be destroyed by a
// grid rebuild while the load runs, so the callback holds the image widget and tests it before
// use.
void ShopTicketItemView::SetTicketImage() {
    UITexture* image = ticketImage.Get();
    Vantor::Common::RawImageLoader::LoadAsync(
        String::Concat(MORVA_LITERAL(TicketImagePath), Decimal(ticketItem->get_Id())),
        managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
            [image](String*, MorvaEngine::Texture2D* texture) {
                if (managed::IsAlive(image)) image->set_mainTexture(texture);
            }));
}

// Checks run in a fixed order: box space, then tickets, then the confirmation. A player with a
// full box and no tickets therefore sees the box-limit scene, not the ticket message.
void ShopTicketItemView::OnUseTicketButton() {
    ShopTicketItemModel* gacha = ticketItem.Get();
    if (gacha == nullptr) return;
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    Vantor::Common::User::CharacterList* characters = Vantor::Common::User::get_Characters();
    const int32_t count = characters != nullptr ? characters->get_Count() : 0;
    // A missing player is treated like a full box, which also keeps the later steps from running
    // without one.
    if (player == nullptr || count >= player->get_MaxCharacter()) {
        SceneManager* scenes = SceneManager::get_Instance();
        Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
        parameter->Set("isLimitedCharacters", true);
        scenes->StoreParameter(Scenes::CharactersLimitConfirmPopup, parameter);
        scenes->NextScene(Scenes::CharactersLimitConfirmPopup, nullptr, nullptr, true);
        return;
    }
    // Only a count of exactly 0 stops here. One ticket against a cost of 3 goes on, and the
    // confirmation shows 1 before and -2 after.
    if (gacha->get_TicketAmount() == 0) {
        Vantor::Common::CommonPopup::get_Instance()->Open(
            String::Empty(), Text("error_exception_not-enough-gacha-ticket"), CloseButton("ui_close"), false);
        return;
    }
    auto* positions = managed::New<Values>();
    // The text is filled in two passes. The first swaps the named places for {0} and {1}, so a
    // text such as "Use {price} of {ticketname}" becomes "Use {1} of {0}"; FormatString then
    // inserts the name and the cost, in whatever order the translation has them.
    positions->set_Item(MORVA_LITERAL("ticketname"), MORVA_LITERAL("{0}"));
    positions->set_Item(MORVA_LITERAL("price"), MORVA_LITERAL("{1}"));
    String* pattern = I18n::GetMessage(MORVA_LITERAL("shop_gacha_ticket_use_confirm"), positions);
    // A missing text becomes an empty pattern, so the popup still opens but with no message.
    String* message = managed::corlib::FormatString(pattern != nullptr ? pattern->View() : std::u16string_view(),
                                                    Text(gacha->get_Name()), gacha->get_Price());
    ShopItemCommand* itemCommand = command.Get();
    auto* no =
        managed::NewDelegate<System::Action>([] { Vantor::Common::QuantityConfirmPopup::get_Instance()->Close(); });
    // Holds the command and the gacha, not the row, so a confirmed draw does not depend on the row
    // still being in the grid.
    auto* yes = managed::NewDelegate<System::Action>([itemCommand, gacha] {
        // Only the tap that finds the popup open draws.
        if (!Vantor::Common::QuantityConfirmPopup::get_Instance()->get_IsShowPopup()) return;
        Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
        itemCommand->Purchase(gacha);
    });
    // Fewer tickets than the cost still confirm (the after-amount goes below 0); the server refuses.
    Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
        Text("shop_gacha_ticket_use_title"), message, Vantor::Common::QuantityConfirmPopup::UseItemType::GachaTicket,
        gacha->get_TicketAmount(), gacha->get_TicketAmount() - gacha->get_Price(),
        managed::New<PopupButton>(Text("ui_no"), no, Vantor::Common::ButtonSoundType::Default),
        managed::New<PopupButton>(Text("ui_yes"), yes, Vantor::Common::ButtonSoundType::Default), false);
}

void ShopTicketItemView::OnClickLope() {
    // The news id is optional, so HasValue is tested before GetValue is called. In the tutorial,
    // or without a news id, the tap does nothing.
    if (IsTutorial() || !ticketItem || !ticketItem->get_NewsId().get_HasValue()) return;
    Vantor::Common::WebViewPopup::get_Instance()->GachaIndex(ticketItem->get_NewsId().get_Value());
}

// --- ShopTicketView ---

void ShopTicketView::Initialize(ShopCommand* shopCommand) {
    // The list request comes last, after the handlers are bound and the item command exists: the
    // answer arrives through the view model, and the rows built from it are given that command.
    // The shop command must not be null.
    viewModel = managed::New<ShopTicketViewModel>();
    itemCommand = managed::New<ShopItemCommand>(viewModel.Get());
    ShopTicketView* self = this;
    viewModel->get_ShopTicketItemModelList()->Bind(managed::NewDelegate<Pinwale::BindableObject<TicketList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<TicketList*>* e) {
            // The list may arrive after the view has gone, and rebuilding reads the grid and
            // scroll view, so liveness is tested first.
            if (managed::IsAlive(self)) self->OnUpdateTicketItemModel(e->get_NewValue());
        }));
    // The draw's handlers touch only the scene manager and popups: they also serve a draw from the result screen.
    viewModel->get_GachaResult()->Bind(managed::NewDelegate<Pinwale::BindableObject<DrawList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<DrawList*>* e) {
            self->BuyGachaSucceed(e->get_NewValue());
        }));
    viewModel->get_PurchasedContent()->Bind(
        managed::NewDelegate<Pinwale::BindableObject<Model::ContentPurchasedInfo*>::Handler>(
            [self](System::Object*, Pinwale::PropertyChangedEventArgs<Model::ContentPurchasedInfo*>* e) {
                self->OpenPurchasedContentSucceed(e->get_NewValue());
            }));
    viewModel->get_FailedMessage()->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<String*>* e) {
            self->BuyFailed(e->get_NewValue());
        }));
    command = shopCommand;
    UITexture* stand = shopStandTexture.Get();
    Vantor::Common::RawImageLoader::LoadAsync(MORVA_LITERAL(ShopStandPath),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [stand](String*, MorvaEngine::Texture2D* texture) {
                                                      if (managed::IsAlive(stand)) stand->set_mainTexture(texture);
                                                  }));
    shopCommand->RequestTicketGachaList(viewModel.Get());
}

// Replaces the whole grid on each change. A null list just empties it.
void ShopTicketView::OnUpdateTicketItemModel(TicketList* list) {
    if (!ticketGrid) return;
    MorvaEngine::Transform* grid = ticketGrid->get_transform();
    // Goes from the last child to the first, since detaching one shifts the indexes of those after
    // it. Of three children, 2, 1 and 0 are removed in turn; counting upwards would skip the
    // middle one.
    for (int32_t i = grid->get_childCount() - 1; i >= 0; --i) {
        GameObject* child = grid->GetChild(i)->get_gameObject();
        child->get_transform()->SetParent(nullptr, false);
        // DestroyImmediate removes the old row now and not at the end of the frame, so old rows
        // are gone before the new ones are added and laid out.
        MorvaEngine::Object::DestroyImmediate(child);
    }
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i) {
        GameObject* item = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(TicketItemPrefabPath), grid);
        ShopTicketItemView* view = item != nullptr ? item->GetComponent<ShopTicketItemView>() : nullptr;
        // A prefab that does not load, or has no ShopTicketItemView, leaves out that entry and the
        // rest still appear.
        if (view != nullptr) view->Initialize(list->get_Item(i), itemCommand.Get());
    }
    // Reposition lays the rows out at once, and the flag asks the grid for another layout on its
    // next update. The scroll reset follows, because it depends on where the rows ended up.
    ticketGrid->Reposition();
    ticketGrid->set_repositionNow(true);
    if (scrollView) scrollView->ResetPosition();
}

void ShopTicketView::BuyGachaSucceed(DrawList* list) {
    if (list == nullptr) return;
    auto* parameter = managed::New<Model::SceneParameter>(Scenes::CharaGachaAnimation);
    parameter->Set<System::Object*>(Model::GachaDrawInfo::DrawnGachaInfos, list->ToArray());
    // The animation gets a new command on the same view model, so further draws made through it
    // still report to the handlers bound in Initialize.
    parameter->Set<System::Object*>("shopCommand", managed::New<ShopItemCommand>(viewModel.Get()));
    SceneManager::get_Instance()->NextScene(Scenes::CharaGachaAnimation, parameter, nullptr, false);
}

// Missing info shows nothing, and a missing product name becomes an empty string in the text.
void ShopTicketView::OpenPurchasedContentSucceed(Model::ContentPurchasedInfo* info) {
    if (info == nullptr) return;
    auto* values = managed::New<Values>();
    values->set_Item(MORVA_LITERAL("product"), info->get_ContentName() ? info->get_ContentName() : String::Empty());
    values->set_Item(MORVA_LITERAL("amount"), Decimal(info->get_Amount()));
    values->set_Item(MORVA_LITERAL("unit"), info->GetUnit());
    Vantor::Common::CommonPopup::get_Instance()->Open(
        Text("ui_shop_purchase_success"), I18n::GetMessage(MORVA_LITERAL("ui_shop_purchase_success"), values),
        CloseButton("ui_yes"), false);
}

void ShopTicketView::BuyFailed(String* message) {
    if (message == nullptr || message->Length() == 0) return;
    // The message is kept: the same text again reports no change and shows nothing.
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), message, CloseButton("ui_yes"), false);
}

MORVA_BIND(ShopTicketItemView) {
    MORVA_FIELD(NameLabel);
    MORVA_FIELD(Amount);
    MORVA_FIELD(Limit);
    MORVA_FIELD(Description);
    MORVA_FIELD(ticketImage);
    MORVA_FIELD(bottomAnchor);
    MORVA_FIELD(limitLabelObj);
    MORVA_FIELD(descriptionLabelObj);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(ticketItem, managed::FieldAttr::Private);
    MORVA_FIELD(bottomAlignOffset, managed::FieldAttr::Private);
    // Both parameter names go in one string, separated by a comma, in the order of the C++
    // parameters.
    MORVA_METHOD(Initialize).Params("gacha, command");
    MORVA_METHOD(SetTicketInfo).Params("gacha");
    MORVA_METHOD(SetLabelAlign);
    MORVA_METHOD(SetLabelActivate);
    MORVA_METHOD(SetTicketImage);
    MORVA_METHOD(SetArrangeBottomAlign).Params("widget, stacked");
    MORVA_METHOD(SafeGameObjectSetActive).Params("widget, active");
    MORVA_METHOD(OnUseTicketButton);
    MORVA_METHOD(OnClickLope);
}

// No code here assigns ticketGrid, scrollView or shopStandTexture, whereas Initialize fills the
// three private fields.
MORVA_BIND(ShopTicketView) {
    MORVA_FIELD(ticketGrid);
    MORVA_FIELD(scrollView);
    MORVA_FIELD(shopStandTexture);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(itemCommand, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("shopCommand");
    MORVA_METHOD(OnUpdateTicketItemModel).Params("list");
    MORVA_METHOD(BuyGachaSucceed).Params("list");
    MORVA_METHOD(OpenPurchasedContentSucceed).Params("info");
    MORVA_METHOD(BuyFailed).Params("message");
}

}  // namespace Vantor::Menus::Shop
