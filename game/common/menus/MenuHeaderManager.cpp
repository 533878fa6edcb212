/*
 * Finds the menu header in the scene and forwards view updates to it, and runs the coin, ticket
 * and gold purchase popups opened on its behalf. The manager holds no header pointer: its calls go
 * through GetController, which looks the object up again. The command half runs in two steps: a
 * Buy method collects products, stores the caller's callback and opens a popup, then the matching
 * OnComplete method runs when that popup closes. The callback fields carry the state between the
 * two steps, so a later Buy call of the same kind replaces the earlier callback.
 */
#include "game/common/menus/MenuHeaderManager.h"

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/OneLinerChatHandler.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/coin-shop/CoinPopup.h"
#include "game/menus/soulticket-shop/SoulticketPopup.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace Vantor::Menus::Common {

using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;

namespace {
// Both roots start out null but are filled differently: get_Instance creates the manager on first
// request, while the command appears here only through its Ctor or set_Instance.
managed::StaticRoot<MenuHeaderManager> s_headerManager{managed::StaticImage::Game};
managed::StaticRoot<Command::MenuHeaderCommand> s_headerCommand{managed::StaticImage::Game};
}  // namespace

MenuHeaderManager* MenuHeaderManager::get_Instance() {
    if (s_headerManager.Get() == nullptr) s_headerManager = managed::New<MenuHeaderManager>();
    return s_headerManager.Get();
}

// Searches by object name on each call and caches nothing, so a header replaced along with its
// scene is picked up by the next call. The result is null when no such object is found or it lacks
// the component.
MenuHeaderController* MenuHeaderManager::GetController() {
    MorvaEngine::GameObject* header = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuHeader"));
    return header != nullptr ? header->GetComponent<MenuHeaderController>() : nullptr;
}

void MenuHeaderManager::Initialize(Scenes scene) {
    if (MenuHeaderController* header = GetController()) header->Initialize(scene);
}

void MenuHeaderManager::SetDepth(int32_t depth) {
    managed::Ptr<MenuHeaderController> header(GetController());
    header->SetDepth(depth);
}

void MenuHeaderManager::UpdateView() {
    // Player and teams are passed on without a test here; the controller copes with either being
    // null.
    if (MenuHeaderController* header = GetController()) header->UpdateView(User::get_Player(), User::get_Teams());
}

void MenuHeaderManager::UpdatePresentBoxBadge() {
    MenuHeaderController* header = GetController();
    if (header == nullptr) return;
    Model::PlayerModel* player = User::get_Player();
    // Without a player the badge is switched off rather than left as it was. A count of 0 hides
    // it, 1 or more shows it.
    header->SetPresentBoxBadge(player != nullptr && player->get_PresentCount() > 0);
}

void MenuHeaderManager::UpdateInfoBar(Chat::ChatMessage* message) {
    MenuHeaderController* header = GetController();
    // Chat lines that arrive on another scene are dropped, not queued. The header test comes
    // first, so the scene manager isn't asked when there is no header.
    if (header == nullptr || SceneManager::get_Instance()->get_CurrentScene() != Scenes::MyPage) return;
    header->UpdateInfoBar(message);
}

}  // namespace Vantor::Menus::Common

void Vantor::Menus::Chat::AddOneLinerChatHandler() {
    ChatController::AddMessageHandler(MORVA_LITERAL(ChatController::HandlerNameUpdateOneLinerChat),
                                      managed::NewDelegate<ChatMessageEventDelegate>([](ChatMessage* message) {
                                          // The lambda captures nothing and resolves the manager
                                          // per message, so the registration doesn't depend on a
                                          // particular header staying alive.
                                          Menus::Common::MenuHeaderManager::get_Instance()->UpdateInfoBar(message);
                                      }));
}

namespace Vantor::Menus::Common {

MORVA_BIND(MenuHeaderManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(GetController);
    MORVA_METHOD(Initialize).Params("scene");
    MORVA_METHOD(SetDepth).Params("depth");
    MORVA_METHOD(UpdateView);
    MORVA_METHOD(UpdatePresentBoxBadge);
    MORVA_METHOD(UpdateInfoBar).Params("message");
}

namespace Command {

using Model::Orvels::MProduct;

namespace {
// Copies the record pointers into a new list, not the records themselves. A null sequence gives an
// empty list, so callers need only test the count.
MenuHeaderCommand::ProductList* CopyProducts(Model::Orvels::MasterRecordSequence* products) {
    auto* list = managed::New<MenuHeaderCommand::ProductList>();
    if (products != nullptr) managed::ForEach<MProduct*>(products->GetEnumerator(), [&](MProduct* p) { list->Add(p); });
    return list;
}
}  // namespace

void MenuHeaderCommand::Ctor() {
    logger = Pinwale::Logger::Get<MenuHeaderCommand>();
    // The newest command built becomes the shared instance, replacing the one before it.
    s_headerCommand = this;
}

// Unlike the manager's getter this creates nothing: it returns null until a command has been
// constructed or set.
MenuHeaderCommand* MenuHeaderCommand::get_Instance() { return s_headerCommand.Get(); }
void MenuHeaderCommand::set_Instance(MenuHeaderCommand* value) { s_headerCommand = value; }

// Shared by the three Buy methods. The items go into the popup's parameter before NextScene
// receives it, and the member pointer selects which OnComplete method gets the parameter back on
// closing.
void MenuHeaderCommand::OpenPopup(Scenes popup, System::Object* items,
                                  void (MenuHeaderCommand::*completion)(Model::SceneParameter*)) {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(popup);
    parameter->Set<System::Object*>("items", items);
    MenuHeaderCommand* self = this;
    auto* onClose = managed::NewDelegate<SceneManager::ParameterAction>(
        [self, completion](Model::SceneParameter* closed) { (self->*completion)(closed); });
    // The coin popup goes without the back-stack flag, the others with it; popups never stack anyway.
    scenes->NextScene(popup, parameter, onClose, popup != Scenes::CoinPopup);
}

// With no products it logs and returns early: the popup stays shut, onComplete is not invoked and
// the callback from an earlier call is kept. A null onComplete is allowed and selects the mask
// handling in OnCompleteCoinPopup.
void MenuHeaderCommand::BuyCoinAsync(System::Action* onComplete) {
    ProductList* products = CopyProducts(MProduct::GetCoinProduct());
    if (products->get_Count() == 0) {
        logger->Fatal(MORVA_LITERAL(">> Error: Coin is Empty"));
        return;
    }
    ActionCompleteCoinPopup = onComplete;
    OpenPopup(Scenes::CoinPopup, products, &MenuHeaderCommand::OnCompleteCoinPopup);
}

void MenuHeaderCommand::BuyTicketAsync(System::Action* onComplete) {
    ProductList* products = CopyProducts(MProduct::GetSoulticketProduct());
    if (products->get_Count() == 0) {
        logger->Fatal(MORVA_LITERAL(">> Error: TicketItem is Empty"));
        return;
    }
    // Tickets use the Ap callback field, which OnCompleteSoulticketPopup reads. It must be set
    // before the popup opens, since closing invokes whatever is stored.
    ActionCompleteApPopup = onComplete;
    OpenPopup(Scenes::SoulticketPopup, products, &MenuHeaderCommand::OnCompleteSoulticketPopup);
}

void MenuHeaderCommand::BuyGoldAsync(System::Action* onComplete) {
    Model::BillingProductModel::ProductList* products = GetGoldItemList();
    // GetGoldItemList returns the store's own list without passing through CopyProducts, so null
    // is tested here as well as the count.
    if (products == nullptr || products->get_Count() == 0) {
        logger->Fatal(MORVA_LITERAL(">> Error: GoldItem is Empty"));
        return;
    }
    ActionCompleteGoldPopup = onComplete;
    OpenPopup(Scenes::GoldPopup, products, &MenuHeaderCommand::OnCompleteGoldPopup);
}

// The editor shares the Apple list with iOS. Any other platform gets an empty list, which makes
// BuyGoldAsync log and stop.
Model::BillingProductModel::ProductList* MenuHeaderCommand::GetGoldItemList() {
    if (Pinwale::Platform::IsAndroid()) return Model::BillingProductModel::CreateGoogleProductGoldList();
    if (Pinwale::Platform::IsIos() || Pinwale::Platform::IsEditor())
        return Model::BillingProductModel::CreateAppleProductGoldList();
    return managed::New<Model::BillingProductModel::ProductList>();
}

// A stored callback takes precedence and ends the method, leaving the mask and the parameter
// untouched. The field isn't cleared after the call; it holds until the next BuyCoinAsync that
// finds products.
void MenuHeaderCommand::OnCompleteCoinPopup(Model::SceneParameter* parameter) {
    if (ActionCompleteCoinPopup != nullptr) {
        ActionCompleteCoinPopup->Invoke();
        return;
    }
    if (SceneManager::get_Instance()->get_CurrentScene() != Scenes::TimeBuffItemPopup || parameter == nullptr) return;
    // The time-buff popup handed over for coins; its mask comes off.
    System::String* key = MORVA_LITERAL(TimeBuffItem::TimeBuffItemPopupView::ParameterKey);
    auto* view = managed::As<TimeBuffItem::TimeBuffItemPopupView*>(parameter->Get<System::Object*>(key));
    // The view may have been destroyed while the coin popup was open, hence the test. The key is
    // removed in either case, so the parameter doesn't hold on to a stale view.
    if (managed::IsAlive(view)) view->CallSwitchMask(0.1f);
    parameter->Remove(key);
}

// There is no handover case here: with a null callback, closing the ticket popup does nothing
// further.
void MenuHeaderCommand::OnCompleteSoulticketPopup(Model::SceneParameter*) {
    if (ActionCompleteApPopup != nullptr) ActionCompleteApPopup->Invoke();
}

void MenuHeaderCommand::OnCompleteGoldPopup(Model::SceneParameter* parameter) {
    if (ActionCompleteGoldPopup != nullptr) {
        ActionCompleteGoldPopup->Invoke();
        return;
    }
    if (parameter == nullptr) return;
    // The scene current at closing time tells which popup asked for gold. For example, if it is
    // CoinPopup, only the coin view's key is read and removed; on a scene that is neither popup
    // nothing happens.
    const Scenes current = SceneManager::get_Instance()->get_CurrentScene();
    // The popup that handed over to the gold popup left its view under its class name; its mask comes off.
    if (current == Scenes::CoinPopup) {
        System::String* key = MORVA_LITERAL(CoinShop::CoinPopupView::ParameterKey);
        auto* view = managed::As<CoinShop::CoinPopupView*>(parameter->Get<System::Object*>(key));
        if (managed::IsAlive(view)) view->CallSwitchMask(0.1f);
        parameter->Remove(key);
    } else if (current == Scenes::SoulticketPopup) {
        System::String* key = MORVA_LITERAL(SoulticketShop::SoulticketPopupView::ParameterKey);
        auto* view = managed::As<SoulticketShop::SoulticketPopupView*>(parameter->Get<System::Object*>(key));
        if (managed::IsAlive(view)) view->CallSwitchMask(0.1f);
        parameter->Remove(key);
    }
}

MORVA_BIND(MenuHeaderCommand) {
    using namespace managed;
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(ActionCompleteCoinPopup);
    MORVA_FIELD(ActionCompleteGoldPopup);
    MORVA_FIELD(ActionCompleteApPopup);
    MORVA_CTOR();
    // Instance is bound as a property with a setter, where the manager's is a getter only.
    MORVA_PROPERTY(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(BuyCoinAsync).Params("onComplete");
    MORVA_METHOD(BuyTicketAsync).Params("onComplete");
    MORVA_METHOD(BuyGoldAsync).Params("onComplete");
    MORVA_METHOD(GetGoldItemList);
    MORVA_METHOD(UpdateCoinItemState);
    MORVA_METHOD(OnCompleteCoinPopup).Params("parameter");
    MORVA_METHOD(OnCompleteSoulticketPopup).Params("parameter");
    MORVA_METHOD(OnCompleteGoldPopup).Params("parameter");
}

}  // namespace Command

}  // namespace Vantor::Menus::Common
