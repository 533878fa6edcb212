/*
 * Drives the account-linking rows and popups. A row's view draws what its view model reports; a
 * click makes the model unlink, or sign in and then link, through a DataLinkingCommand, and unless
 * player data was transferred the outcome returns as a fresh sign-in value that redraws the row.
 * The confirmation popups take their command from the scene parameters, show the players in its
 * link answer and hand the button press back to it. Each popup registers Initialize as a task, and
 * Initialize has to reach CompleteTask on every path, even with nothing to show.
 */
#include "game/menus/data-linking/DataLinkingPopups.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/StringUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/World.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::DataLinking {
namespace {
using System::String;
using TextValues = System::Collections::Generic::Dictionary<String*, String*>;

// Builds a localised message with named placeholders. A null value is stored as the empty string,
// which matters for service names: GetName returns null for a type outside the enumeration.
String* Named(const char* key, std::initializer_list<std::pair<const char*, String*>> values) {
    auto* table = managed::New<TextValues>();
    for (const auto& [name, value] : values)
        table->set_Item(String::New(name), value != nullptr ? value : String::Empty());
    return I18n::GetMessage(String::New(key), table);
}

// Labels are optional in a layout, so a missing or destroyed one is skipped. Callers can therefore
// set every label they know of without checking first.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}

// The caption alone in the row: centred vertically in its parent.
void MoveToMiddle(UILabel* label) {
    if (!managed::IsAlive(label)) return;
    MorvaEngine::Transform* t = label->get_transform();
    MorvaEngine::Vector3 at = t->get_localPosition();
    // Only the height changes; x and z keep the values from the layout.
    at.y = 0.0f;
    t->set_localPosition(at);
}

// The game object of the "Center" child of the popup's parent: what the popup scales in and out.
MorvaEngine::GameObject* CenterOf(MorvaEngine::Component* scene) {
    // Null when the scene has no parent or the parent has no such child, so a popup without that
    // layout passes null as its transition target.
    MorvaEngine::Transform* parent = scene->get_transform()->get_parent();
    MorvaEngine::Transform* center = parent != nullptr ? parent->Find(MORVA_LITERAL("Center")) : nullptr;
    return center != nullptr ? center->get_gameObject() : nullptr;
}

// Whoever opens the popup has to put the command under "command" in that scene's parameters.
// Without it the default is null, and the popups test for that before each use.
DataLinkingCommand* CommandOf(Common::Scenes scene) {
    return managed::As<DataLinkingCommand*>(
        Common::SceneManager::get_Instance()->GetParameter(scene)->Get<System::Object*>("command", nullptr));
}
}  // namespace

// Age of the last login measured against server time, not the device clock. A null player, an
// empty date and a date that does not parse all give 0, so callers may pass a player the link
// answer does not contain.
int32_t SecondsSinceLastLogin(Model::PlayerModel* player) {
    if (player == nullptr || String::IsNullOrEmpty(player->get_LastLoginDate())) return 0;
    Common::AppTime::DateTimeOffset login;
    if (!Common::AppTime::TryParse(player->get_LastLoginDate(), false, login)) return 0;
    // The subtraction is done in 64 bits so that the clamp below sees the true difference before
    // it is narrowed. A login 90 seconds before server time gives 90, one 5 seconds ahead of it
    // gives 0, and a gap too large for int32_t gives INT32_MAX.
    const int64_t seconds =
        Common::AppTime::ToUnixTime(Common::AppTime::get_ServerTime()) - Common::AppTime::ToUnixTime(login);
    return seconds < 0 ? 0 : seconds > INT32_MAX ? INT32_MAX : int32_t(seconds);
}

// --- ServiceLoginViewModel ---

ServiceLoginViewModel::ServiceLoginViewModel(DataLinkingCommand* command)
    : IsSignIn(managed::New<Pinwale::BindableObject<bool>>(command->IsSignIn())),
      Service(managed::New<Pinwale::BindableObject<DataLinkingServiceType>>(command->get_ServiceType())),
      Command(command) {}

// Asks the command again instead of assuming a result, so the bindable value follows the real
// sign-in state after a success, a refusal or an error alike.
void ServiceLoginViewModel::Reset() { IsSignIn->set_Value(Command->IsSignIn()); }

// Works as a toggle. The direction comes from the stored IsSignIn value, the one the row was drawn
// from, and not from a new query, so the action matches what the player saw when clicking.
void ServiceLoginViewModel::Start() {
    ServiceLoginViewModel* self = this;
    auto* reset = managed::NewDelegate<System::Action>([self] { self->Reset(); });
    if (IsSignIn->get_Value()) {
        // The same delegate serves success and failure, since either way the row only has to show
        // the state the command now reports.
        Command->Unlink(reset, reset);
        return;
    }
    // After a transfer the game starts again: nothing is left to redraw.
    auto* activated = managed::NewDelegate<ActivateCallback>([self](bool transfer) {
        // The flag is false both for a plain link and when the player declined or the link failed,
        // so all of these redraw the row.
        if (!transfer) self->Reset();
    });
    // Two stages: Link runs only from the success callback of Initialize, and a failed sign-in
    // goes straight to the reset. Link gets one callback for both outcomes because the transfer
    // flag alone decides what follows.
    Command->Initialize(
        managed::NewDelegate<System::Action>([self, activated] { self->Command->Link(activated, activated); }), reset);
}

// --- ServiceLoginView ---

void ServiceLoginView::Initialize(ServiceLoginViewModel* model, bool logOut) {
    // The model has to be stored before Reset runs, because Reset returns at once without one. The
    // logOut argument is a request that Reset may overrule.
    viewModel = model;
    canLogOut = logOut;
    const DataLinkingServiceType service = model->Service->get_Value();
    // Game Center is the one service whose row carries a description. The others lose the second
    // line, and their caption moves to the middle of the row.
    if (service == DataLinkingServiceType::GameCenter) {
        SetText(descriptionLabel.Get(), I18n::GetMessage("ui_datalink_game_center_description"));
    } else if (descriptionLabel) {
        CentreCaption();
    }
    if (icon) icon->set_spriteName(DataLinkingServiceTypeUtility::GetSpriteName(service));
    Reset();
}

// Reset does not undo this: once the description is cleared and the name moved, later redraws
// leave both as they are.
void ServiceLoginView::CentreCaption() {
    SetText(descriptionLabel.Get(), String::Empty());
    MoveToMiddle(nameLabel.Get());
}

// Redraws the row from the stored sign-in value and can run any number of times. It has three
// looks: signed out, signed in with sign-out allowed, and signed in but locked.
void ServiceLoginView::Reset() {
    if (!viewModel) return;
    const DataLinkingServiceType service = viewModel->Service->get_Value();
    // The Game Center command refuses Unlink by raising an exception, so sign-out is withdrawn
    // here whatever the caller of Initialize asked for.
    if (service == DataLinkingServiceType::GameCenter) canLogOut = false;
    const bool signedIn = viewModel->IsSignIn->get_Value();
    const char* captionKey = !signedIn ? "ui_sign_in" : canLogOut ? "ui_sign_out" : "ui_already_signed_in";
    // For example, a signed-in Facebook row with canLogOut true is not locked: it reads
    // "ui_sign_out" and shows "bt_toggle2_on" at 592 by 88. A signed-in Game Center row is locked:
    // it reads "ui_already_signed_in" and shows "base_list" at 576 by 80.
    const bool locked = signedIn && !canLogOut;
    String* name = DataLinkingServiceTypeUtility::GetName(service);
    // The name and the message are joined without a separator, so any space between them has to
    // come from the localised text.
    SetText(nameLabel.Get(), String::Concat(name != nullptr ? name : String::Empty(), I18n::GetMessage(captionKey)));
    if (buttonSprite) {
        buttonSprite->set_spriteName(String::New(locked ? "base_list" : signedIn ? "bt_toggle2_on" : "bt_toggle2_off"));
        buttonSprite->set_width(locked ? 576 : 592);
        buttonSprite->set_height(locked ? 80 : 88);
    }
    if (button) {
        // With its collider off the button no longer receives taps. This keeps a locked row away
        // from Start, which would call Unlink for a signed-in service. The collider comes back on
        // when a redraw finds the row unlocked.
        if (auto* collider = button->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(!locked);
    }
    if (locked) CentreCaption();
}

void ServiceLoginView::OnClickButton() {
    if (!viewModel) return;
    ServiceLoginView* self = this;
    // Each click adds one more listener; all of them only redraw the row.
    viewModel->IsSignIn->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<bool>::Args*) {
            // The listener stays bound to the model, and a sign-in can end after the popup has
            // closed, so the view may be destroyed by the time the value changes.
            if (managed::IsAlive(self)) self->OnSignChanged();
        }));
    // Runs after the binding, so that a result arriving during this call already finds a listener.
    viewModel->Start();
}

void ServiceLoginView::OnSignChanged() { Reset(); }

// --- The index and guidance popups ---

void DataLinkingIndexPopupScene::RegisteringTaskPhase() {
    // The transition target is set here, before the registered task runs, so it does not depend on
    // Initialize.
    set_PopupTransitionTarget(CenterOf(this));
    DataLinkingIndexPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Each row gets its own command and view model, so the rows share no sign-in state. Both ask for
// sign-out, but the Game Center row refuses it in Reset.
void DataLinkingIndexPopupScene::Initialize() {
    if (gameServiceLoginView)
        gameServiceLoginView->Initialize(managed::New<ServiceLoginViewModel>(managed::New<DataLinkingCommand>(
                                             DataLinkingServiceType::GameCenter, nullptr)),
                                         true);
    if (facebookLoginView)
        facebookLoginView->Initialize(managed::New<ServiceLoginViewModel>(
                                          managed::New<DataLinkingCommand>(DataLinkingServiceType::Facebook, nullptr)),
                                      true);
    // Stands outside the checks above, so the task also finishes when a layout has neither row.
    CompleteTask();
}

void DataLinkingGuidancePopupScene::RegisteringTaskPhase() {
    set_PopupTransitionTarget(CenterOf(this));
    DataLinkingGuidancePopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Sets up the Facebook and VilkorId rows and remembers whether either service is already signed
// in, which decides the wording of the close button.
void DataLinkingGuidancePopupScene::Initialize() {
    bool anySignedIn = false;
    for (auto [view, type] : {std::pair{facebookLoginView.Get(), DataLinkingServiceType::Facebook},
                              std::pair{vilkorIdLoginView.Get(), DataLinkingServiceType::VilkorId}}) {
        // A row missing from the layout gets no model, so its service does not count towards
        // anySignedIn either.
        if (!managed::IsAlive(view)) continue;
        auto* model = managed::New<ServiceLoginViewModel>(managed::New<DataLinkingCommand>(type, nullptr));
        // Sign-out is not offered in this popup: a service that is already signed in appears as a
        // locked row.
        view->Initialize(model, false);
        anySignedIn = anySignedIn || model->IsSignIn->get_Value();
    }
    // If Facebook is signed in and VilkorId is not, the label keeps its text from the layout. It
    // changes only when no row is signed in.
    if (!anySignedIn) SetText(CloseLabel.Get(), I18n::GetMessage("ui_datalink_not_now"));
    CompleteTask();
}

// During the tutorial the popup leaves a finished flag in its own scene parameters, whether or not
// the player linked anything. The flag is stored before Close, so it is in place when the popup
// goes away. Outside the tutorial nothing is written.
void DataLinkingGuidancePopupScene::OnClickClose() {
    if (Managers::TutorialManager::get_Instance()->get_IsTutorial()) {
        Common::SceneManager* scenes = Common::SceneManager::get_Instance();
        Model::SceneParameter* bag = scenes->GetParameter(Common::Scenes::DataLinkingGuidancePopup);
        bag->Set("isFinishDataLink", true);
        scenes->StoreParameter(Common::Scenes::DataLinkingGuidancePopup, bag);
    }
    Close();
}

// --- TransferPlayerView ---

void TransferPlayerView::Initialize(Model::PlayerModel* player, int32_t secondsSinceLogin, Common::WorldType world,
                                    DataLinkingServiceType serviceType) {
    Show(player, secondsSinceLogin, world, true, serviceType);
}

void TransferPlayerView::Initialize(Model::PlayerModel* player, int32_t secondsSinceLogin, Common::WorldType world) {
    // The service type only fills the parameter here; Show does not read it when withService is
    // false.
    Show(player, secondsSinceLogin, world, false, DataLinkingServiceType::GameCenter);
}

// Shared body of both Initialize overloads. With a null player it returns before touching
// anything, so the view keeps the look of its layout; the confirmation popups rely on this when
// the link answer lacks a player.
void TransferPlayerView::Show(Model::PlayerModel* player, int32_t secondsSinceLogin, Common::WorldType world,
                              bool withService, DataLinkingServiceType serviceType) {
    if (player == nullptr) return;
    SetText(nameLabel.Get(), player->get_Name());
    SetText(idLabel.Get(), Utils::StringUtils::FormatPlayerId(player->get_Id()));
    // Groups the digits in threes and still prints a zero: 1234567 becomes 1,234,567 where the
    // comma is the group separator, and 0 stays 0.
    SetText(goldLabel.Get(), managed::corlib::FormatString(u"{0:#,0}", player->get_Gold()));
    SetText(coinLabel.Get(), managed::corlib::FormatString(u"{0:#,0}", player->get_Coin()));
    SetText(lastLoginLabel.Get(), Common::AppTime::GetBeforeTimeString(secondsSinceLogin));
    // One of the two state views is switched off before the other is switched on, so they are not
    // both active in between. The service icon is set only for a player shown with a service.
    if (withService) {
        if (serviceIcon) serviceIcon->set_spriteName(DataLinkingServiceTypeUtility::GetSpriteName(serviceType));
        if (LoggedOutView) LoggedOutView->SetActive(false);
        if (LoggedInView) LoggedInView->SetActive(true);
    } else {
        if (LoggedInView) LoggedInView->SetActive(false);
        if (LoggedOutView) LoggedOutView->SetActive(true);
    }
    if (!worldIcon) return;
    // The test is on the selected world, not on the world of the player shown, so with Japan
    // selected the icon is hidden in every view that passes through here. Nothing in this method
    // shows it again.
    if (Common::World::get_SelectedWorld() == Common::WorldType::Japan) worldIcon->get_gameObject()->SetActive(false);
    worldIcon->set_mainTexture(world == Common::WorldType::Global ? globalTexture.Get() : japanTexture.Get());
}

// --- The confirmations ---

void DataLinkingConfirmPopupScene::RegisteringTaskPhase() {
    set_PopupTransitionTarget(CenterOf(this));
    DataLinkingConfirmPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Fills the popup from the command's link answer. Views and labels are each checked on their own,
// so a layout may carry just the ones it needs.
void DataLinkingConfirmPopupScene::Initialize() {
    // Looks in the current scene's parameters instead of naming a scene, so the class can serve
    // more than one confirmation scene. It requires this popup to be the current scene when the
    // task runs.
    command = CommandOf(Common::SceneManager::get_Instance()->get_CurrentScene());
    if (command && command->get_LinkResponse() != nullptr) {
        Model::DataLinkingResponse* answer = command->get_LinkResponse();
        const DataLinkingServiceType service = command->get_ServiceType();
        if (currentWorldPlayerView)
            currentWorldPlayerView->Initialize(answer->get_DestinationPlayer(),
                                               SecondsSinceLastLogin(answer->get_DestinationPlayer()),
                                               Common::World::get_SelectedWorld(), service);
        // The answer may have no player for the other world. The age is then 0 and the view leaves
        // itself unchanged.
        if (anotherWorldPlayerView)
            anotherWorldPlayerView->Initialize(answer->get_AnotherWorldPlayer(),
                                               SecondsSinceLastLogin(answer->get_AnotherWorldPlayer()),
                                               Common::World::get_AnotherWorld(), service);
        String* serviceName = command->get_ServiceName();
        String* current = Common::World::GetName(Common::World::get_SelectedWorld());
        String* another = Common::World::GetName(Common::World::get_AnotherWorld());
        SetText(dataExistLabel.Get(), Named("ui_datalink_data_exist", {{"service", serviceName}}));
        SetText(anotherWorldDataExistLabel.Get(),
                Named("ui_datalink_another_world_data_exist", {{"service", serviceName}, {"another_world", another}}));
        SetText(currentWorldContinueLabel.Get(),
                Named("ui_datalink_current_world_continue", {{"current_world", current}}));
        SetText(anotherWorldCautionLabel.Get(),
                Named("ui_datalink_another_world_caution", {{"another_world", another}}));
        SetText(anotherWorldCoutionLabel2.Get(),
                Named("ui_datalink_another_world_caution_medium-window", {{"another_world", another}}));
        SetText(currentWorldTransferLabel.Get(),
                Named("ui_datalink_current_world_transfer", {{"current_world", current}}));
    }
    CompleteTask();
}

// Goes back first and then continues the command. In the reverse order BackScene could remove a
// popup that the command had just opened.
void DataLinkingConfirmPopupScene::OnClickLink() {
    Common::SceneManager::get_Instance()->BackScene();
    if (command) command->FinishLinking();
}

void DataLinkingConfirmPopupScene::OnClickCancel() {
    Common::SceneManager::get_Instance()->BackScene();
    // Ends the attempt with the transfer flag false, so the row that started it is redrawn.
    if (command) command->FailActivate(false);
}

void DataLinkingConfirmPopupScene::OnClickTransfer() {
    // Unlike link and cancel, this does not go back first; the command takes over with this popup
    // still open.
    if (command) command->ReconfirmTransfer();
}

// Follows the same path as OnClickTransfer and passes no world along.
void DataLinkingConfirmPopupScene::OnClickAnotherTransfer() {
    if (command) command->ReconfirmTransfer();
}

void DataLinkingReconfirmPopupScene::RegisteringTaskPhase() {
    set_PopupTransitionTarget(CenterOf(this));
    DataLinkingReconfirmPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Shows what would be gained beside what is held now. The command comes from this popup's own
// named scene, so the lookup does not depend on which scene is current.
void DataLinkingReconfirmPopupScene::Initialize() {
    command = CommandOf(Common::Scenes::DataLinkingReconfirmPopup);
    if (command && command->get_LinkResponse() != nullptr) {
        Model::DataLinkingResponse* answer = command->get_LinkResponse();
        if (destinationPlayerView)
            destinationPlayerView->Initialize(answer->get_DestinationPlayer(),
                                              SecondsSinceLastLogin(answer->get_DestinationPlayer()),
                                              Common::World::get_SelectedWorld(), command->get_ServiceType());
        // The player now in the game is shown without a service, which selects the logged-out
        // look, and with an age of 0 because that player is playing at this moment.
        if (currentPlayerView)
            currentPlayerView->Initialize(Common::User::get_Player(), 0, Common::World::get_SelectedWorld());
        // The answer says whether accepting also deletes the current player, and the caution text
        // has to tell the two cases apart before the player agrees.
        SetText(cautionLabel.Get(), I18n::GetMessage(answer->get_DeleteCurrentUser() ? "ui_datalink_delete_caution"
                                                                                     : "ui_datalink_transfer_caution"));
    }
    CompleteTask();
}

void DataLinkingReconfirmPopupScene::OnClickYes() {
    if (command) command->AcceptTransfer();
}

// --- Registration ---

namespace {
// Flags under which the popups bind RegisteringTaskPhase; the other methods here are bound without
// explicit flags.
constexpr uint32_t kProtectedVirtual = managed::MethodAttr::Private | managed::MethodAttr::Virtual;
}

MORVA_BIND(ServiceLoginViewModel) {
    MORVA_FIELD(IsSignIn);
    MORVA_FIELD(Service);
    MORVA_FIELD(Command);
    MORVA_METHOD(Start);
    MORVA_METHOD(Reset);
}

MORVA_BIND(ServiceLoginView) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(previousScene);
    MORVA_FIELD(canLogOut);
    MORVA_FIELD(buttonSprite);
    MORVA_FIELD(icon);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(button);
    MORVA_FIELD(buttonLabel);
    MORVA_FIELD(descriptionLabel);
    MORVA_METHOD(Initialize).Params("viewModel, canLogOut");
    MORVA_METHOD(Reset);
    MORVA_METHOD(OnClickButton);
    MORVA_METHOD(OnSignChanged);
}

MORVA_BIND(DataLinkingIndexPopupScene) {
    MORVA_FIELD(gameServiceLoginView);
    MORVA_FIELD(facebookLoginView);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
}

MORVA_BIND(DataLinkingGuidancePopupScene) {
    MORVA_FIELD(facebookLoginView);
    MORVA_FIELD(vilkorIdLoginView);
    MORVA_FIELD(CloseLabel);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
}

MORVA_BIND(TransferPlayerView) {
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(idLabel);
    MORVA_FIELD(lastLoginLabel);
    MORVA_FIELD(goldLabel);
    MORVA_FIELD(coinLabel);
    MORVA_FIELD(accountStateLabel);
    MORVA_FIELD(serviceIcon);
    MORVA_FIELD(worldIcon);
    MORVA_FIELD(LoggedInView);
    MORVA_FIELD(LoggedOutView);
    MORVA_FIELD(globalTexture);
    MORVA_FIELD(japanTexture);
    // Initialize has two overloads, so each is bound by its full signature; the name alone would
    // be ambiguous. A changed parameter list has to be changed here as well.
    MORVA_OVERLOAD(Initialize, (void(Model::PlayerModel*, int32_t, Common::WorldType, DataLinkingServiceType)))
        .Params("player, secondsSinceLogin, world, serviceType");
    MORVA_OVERLOAD(Initialize, (void(Model::PlayerModel*, int32_t, Common::WorldType)))
        .Params("player, secondsSinceLogin, world");
}

MORVA_BIND(DataLinkingConfirmPopupScene) {
    MORVA_FIELD(command);
    MORVA_FIELD(currentWorldPlayerView);
    MORVA_FIELD(anotherWorldPlayerView);
    MORVA_FIELD(dataExistLabel);
    MORVA_FIELD(anotherWorldDataExistLabel);
    MORVA_FIELD(currentWorldContinueLabel);
    MORVA_FIELD(currentWorldTransferLabel);
    MORVA_FIELD(anotherWorldCautionLabel);
    MORVA_FIELD(anotherWorldCoutionLabel2);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickLink);
    MORVA_METHOD(OnClickCancel);
    MORVA_METHOD(OnClickTransfer);
    MORVA_METHOD(OnClickAnotherTransfer);
}

MORVA_BIND(DataLinkingReconfirmPopupScene) {
    MORVA_FIELD(command);
    MORVA_FIELD(currentPlayerView);
    MORVA_FIELD(destinationPlayerView);
    MORVA_FIELD(cautionLabel);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickYes);
    MORVA_METHOD(OnClickNo);
}

}  // namespace Vantor::Menus::DataLinking
