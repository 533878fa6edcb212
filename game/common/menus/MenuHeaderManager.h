#pragma once
// Vantor.Menus.Common.MenuHeaderManager: how the scene manager, the user state and the screens reach the
// header of the current screen. It holds no header and looks the object "MenuHeader" up on every call,
// so without a header every call but SetDepth does nothing.
// Vantor.Menus.Common.Command.MenuHeaderCommand: opens the coin, soul-ticket and gold purchase popups with
// their product lists and runs the caller's completion when the popup closes. Main thread only.

#include <cstdint>

#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class Action;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
}
namespace Vantor::Model {
class BillingProductModel;
class SceneParameter;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MProduct;
}
namespace Vantor::Menus::Chat {
class ChatMessage;
}

namespace Vantor::Menus::Common {

class MenuHeaderController;

class MenuHeaderManager : public System::Object {
    MORVA_CLASS("Vantor.Menus.Common", MenuHeaderManager, System::Object)
  public:
    static MenuHeaderManager* get_Instance();
    // The live "MenuHeader" object's controller, or null.
    static MenuHeaderController* GetController();

    void Initialize(Vantor::Common::Scenes scene);
    // The scene manager checks that a header exists first.
    void SetDepth(int32_t depth);
    void UpdateView();
    void UpdatePresentBoxBadge();
    // The one-liner chat handler: reaches the header on my page only.
    void UpdateInfoBar(Chat::ChatMessage* message);
};

namespace Command {

class MenuHeaderCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Common.Command", MenuHeaderCommand, System::Object)
  public:
    using ProductList = System::Collections::Generic::List<Model::Orvels::MProduct*>;

    MenuHeaderCommand() : MenuHeaderCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit MenuHeaderCommand(managed::NoConstructorTag) {}
    // Becomes Instance: each header makes one, so Instance is the newest header's.
    void Ctor();

    static MenuHeaderCommand* get_Instance();
    static void set_Instance(MenuHeaderCommand* value);

    // Each opens its popup with the products under "items"; an empty list logs at fatal level and
    // opens nothing (onComplete is not run). onComplete may be null.
    void BuyCoinAsync(System::Action* onComplete);
    void BuyTicketAsync(System::Action* onComplete);
    void BuyGoldAsync(System::Action* onComplete);
    // The store's gold products as billing product records: the Google list on Android, the Apple list on
    // iOS and in the editor, none elsewhere.
    static System::Collections::Generic::List<Model::BillingProductModel*>* GetGoldItemList();
    void UpdateCoinItemState() {}

    void OnCompleteCoinPopup(Model::SceneParameter* parameter);
    void OnCompleteSoulticketPopup(Model::SceneParameter* parameter);
    void OnCompleteGoldPopup(Model::SceneParameter* parameter);

    System::Action* ActionCompleteCoinPopup = nullptr;
    System::Action* ActionCompleteGoldPopup = nullptr;
    System::Action* ActionCompleteApPopup = nullptr;

  private:
    void OpenPopup(Vantor::Common::Scenes popup, System::Object* items,
                   void (MenuHeaderCommand::*completion)(Model::SceneParameter*));

    Pinwale::ILogger* logger = nullptr;
};

}  // namespace Command

}  // namespace Vantor::Menus::Common
