/*
 * Ties the account-linking command to what the player sees. A row view draws the state its view
 * model publishes and hands clicks back to that model, which runs the command; when the link
 * changes, the bound values make the row redraw itself. The confirmation and reconfirmation scenes
 * instead hold the command directly, taken from the scene's parameter bag under "command", and
 * their buttons answer it. Player views are filled once through Initialize and keep no link to the
 * command.
 */
#pragma once
// Account linking's popups: the sign-in rows of the link index and guidance popups (one command per row,
// drawn as sign-in, sign-out or locked), the three link confirmations showing the players tied to the
// outside account, and the transfer reconfirmation with its caution.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Texture;
}  // namespace MorvaEngine
namespace Pinwale {
template <class T>
class BindableObject;
}
namespace Vantor::Common {
enum class WorldType : int32_t;
}
namespace Vantor::Model {
class PlayerModel;
}
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::DataLinking {

class DataLinkingCommand;
enum class DataLinkingServiceType : int32_t;

class ServiceLoginViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.DataLinking", ServiceLoginViewModel, System::Object)
  public:
    explicit ServiceLoginViewModel(DataLinkingCommand* command);
    explicit ServiceLoginViewModel(managed::NoConstructorTag) {}

    // Linked: unlink; otherwise sign in and link. Every outcome but a transfer ends in Reset.
    void Start();
    // Brings IsSignIn back in line with the link. After a finished link it reads true, after an
    // unlink false, and a failed sign-in leaves it false.
    void Reset();

    Pinwale::BindableObject<bool>* IsSignIn = nullptr;
    Pinwale::BindableObject<DataLinkingServiceType>* Service = nullptr;
    DataLinkingCommand* Command = nullptr;
};

class ServiceLoginView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.DataLinking", ServiceLoginView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ptr<ServiceLoginViewModel> viewModel;
    Vantor::Common::Scenes previousScene = Vantor::Common::Scenes::None;
    // Decides what a linked row shows: true gives the sign-out button, false the locked look. A
    // row that is not linked offers sign-in either way.
    bool canLogOut = false;
    managed::Ref<UISprite> buttonSprite;
    managed::Ref<UISprite> icon;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<MorvaEngine::GameObject> button;
    managed::Ref<UILabel> buttonLabel;
    managed::Ref<UILabel> descriptionLabel;

    // Draws the row before returning, so the labels and sprites can be read straight after the
    // call.
    void Initialize(ServiceLoginViewModel* model, bool logOut);
    // Sign-in, sign-out or locked; Game Center never offers sign-out.
    void Reset();
    void OnClickButton();
    void OnSignChanged();

  private:
    // Moves the caption to height 0 in rows without a description. A row with a description, such
    // as unlinked Game Center, keeps its laid-out height.
    void CentreCaption();
};

class DataLinkingIndexPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingIndexPopupScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<ServiceLoginView> gameServiceLoginView;
    managed::Ref<ServiceLoginView> facebookLoginView;

    void Initialize();
    void OnClickClose() { Close(); }

  protected:
    void RegisteringTaskPhase() override;
};

class DataLinkingGuidancePopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingGuidancePopupScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<ServiceLoginView> facebookLoginView;
    managed::Ref<ServiceLoginView> vilkorIdLoginView;
    // Replaced by the "not now" text while no service is linked; otherwise it keeps the text from
    // the layout.
    managed::Ref<UILabel> CloseLabel;

    void Initialize();
    void OnClickClose();

  protected:
    void RegisteringTaskPhase() override;
};

// One player's card. The time since the last login is passed in as seconds, so the caller works it
// out and the view just formats it.
class TransferPlayerView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.DataLinking", TransferPlayerView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> idLabel;
    managed::Ref<UILabel> lastLoginLabel;
    managed::Ref<UILabel> goldLabel;
    managed::Ref<UILabel> coinLabel;
    managed::Ref<UILabel> accountStateLabel;
    managed::Ref<UISprite> serviceIcon;
    // Shows the texture of the player's world, but its object is switched off while the game
    // itself runs in the Japan world.
    managed::Ref<UITexture> worldIcon;
    managed::Ref<MorvaEngine::GameObject> LoggedInView;
    managed::Ref<MorvaEngine::GameObject> LoggedOutView;
    managed::Ref<MorvaEngine::Texture> globalTexture;
    managed::Ref<MorvaEngine::Texture> japanTexture;

    // An absent player leaves the labels as laid out.
    void Initialize(Model::PlayerModel* player, int32_t secondsSinceLogin, Vantor::Common::WorldType world,
                    DataLinkingServiceType serviceType);
    // No service: the signed-out view.
    void Initialize(Model::PlayerModel* player, int32_t secondsSinceLogin, Vantor::Common::WorldType world);

  private:
    void Show(Model::PlayerModel* player, int32_t secondsSinceLogin, Vantor::Common::WorldType world, bool withService,
              DataLinkingServiceType serviceType);
};

// Serves several layouts, each of which fills just some of these references. The unavailable
// layout, for one, has the other world's card, its data label and its caution, so code here must
// accept unset references.
class DataLinkingConfirmPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingConfirmPopupScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<DataLinkingCommand> command;
    managed::Ref<TransferPlayerView> currentWorldPlayerView;
    managed::Ref<TransferPlayerView> anotherWorldPlayerView;
    managed::Ref<UILabel> dataExistLabel;
    managed::Ref<UILabel> anotherWorldDataExistLabel;
    managed::Ref<UILabel> currentWorldContinueLabel;
    managed::Ref<UILabel> currentWorldTransferLabel;
    managed::Ref<UILabel> anotherWorldCautionLabel;
    managed::Ref<UILabel> anotherWorldCoutionLabel2;

    void Initialize();
    void OnClickLink();
    void OnClickCancel();
    void OnClickTransfer();
    void OnClickAnotherTransfer();

  protected:
    void RegisteringTaskPhase() override;
};

class DataLinkingReconfirmPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingReconfirmPopupScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ptr<DataLinkingCommand> command;
    managed::Ref<TransferPlayerView> currentPlayerView;
    managed::Ref<TransferPlayerView> destinationPlayerView;
    // Chosen by the delete flag on the command's link answer: the delete caution when it is set,
    // the transfer caution when it is not.
    managed::Ref<UILabel> cautionLabel;

    void Initialize();
    void OnClickYes();
    void OnClickNo() { Close(); }

  protected:
    void RegisteringTaskPhase() override;
};

// The seconds since the player's last login by the server clock; 0 when the time is absent or unreadable.
int32_t SecondsSinceLastLogin(Model::PlayerModel* player);

}  // namespace Vantor::Menus::DataLinking
