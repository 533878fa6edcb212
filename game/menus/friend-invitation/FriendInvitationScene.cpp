/*
 * Fills the friend invitation popup and passes the invitation texts to the sharing channel the
 * player presses. Opening is one registered task: Initialize takes the invitation info from the
 * scene parameter, SetInviteInfo shows the reward, and the task is then completed. The share
 * buttons all go through LoadMessagesIfNotYet, which uses the kept texts, joins the queue of a
 * request in flight, or sends a new one. A successful answer is kept and runs the queued actions
 * in order; a failed one drops them, and the next press asks again.
 */
#include "game/menus/friend-invitation/FriendInvitationScene.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/plugins/ClientPlugin.h"
#include "framework/plugins/FriendsInvitation.h"
#include "game/api/FriendApis.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MInvite.h"
#include "game/masterdata/records/MItem.h"
#include "game/model/InvitationModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::FriendInvitation {
namespace {
using Common::Api::FriendsInvitationUriResponse;
using System::String;
using Waiting = managed::List<FriendInvitationScene::MessagesCallback*>;

Pinwale::ILogger* Log() { return Pinwale::Logger::Get<FriendInvitationScene>(); }

// Each loaded picture goes to its widget as it arrives; a failed load leaves the layout's picture.
Common::ItemImage::TextureCallback* Into(UITexture* picture) {
    // The load can finish after the popup has closed, so the widget is checked for being alive
    // when the picture arrives, not when it is requested.
    return managed::NewDelegate<Common::ItemImage::TextureCallback>([picture](MorvaEngine::Texture* texture) {
        if (managed::IsAlive(picture) && texture != nullptr) picture->set_mainTexture(texture);
    });
}
// The same rule for the backgrounds, which are loaded by path instead of by resource id.
void Background(UITexture* picture, const char* path) {
    Common::RawImageLoader::LoadAsync(String::New(path), managed::NewDelegate<Common::RawImageLoader::Callback>(
                                                             [picture](String*, MorvaEngine::Texture2D* texture) {
                                                                 if (managed::IsAlive(picture) && texture != nullptr)
                                                                     picture->set_mainTexture(texture);
                                                             }));
}
}  // namespace

// Reports the failure first, then leaves the decision to the base class, so the central error
// handling runs as it would without this class. With no onFailed set it behaves just like the
// base.
bool InvitationUriRequest::BeforeHandleErrorCode(Common::HTTPResponseWrapper* response) {
    if (onFailed != nullptr) onFailed->Invoke();
    return FriendsInvitationApi::BeforeHandleErrorCode(response);
}

void FriendInvitationScene::RegisteringTaskPhase() {
    FriendInvitationScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void FriendInvitationScene::Initialize() {
    // Info ends up null when the popup was opened without this parameter. The reward part and the
    // log lines are then skipped, while the platform icon and message are still set.
    Info = managed::As<Common::Api::FriendsInvitationInfoResponse*>(
        Common::SceneManager::get_Instance()
            ->GetParameter(Common::Scenes::FriendInvitationPopup)
            ->Get<System::Object*>("invitationInfo", nullptr));
    SetInviteInfo();
    if (Info != nullptr) {
        Log()->Debug(String::New("invited: " + std::to_string(Info->get_InvitedUserNumber())));
        Model::Orvels::MInvite* invite = Info->get_Invite();
        Log()->Debug(String::Concat(MORVA_LITERAL("info: "), invite != nullptr ? invite->ToString() : String::Empty()));
        Log()->Debug(
            String::Concat(MORVA_LITERAL("invite: "), invite != nullptr ? invite->ToString() : String::Empty()));
    }
    // Every platform other than the iPhone gets the Android icon and the "other" button text.
    const bool iPhone = MorvaEngine::Application::get_platform() == MorvaEngine::RuntimePlatform::IPhonePlayer;
    if (platformIcon) platformIcon->set_spriteName(String::New(iPhone ? iPhoneIconName : androidIconName));
    if (platformInviteMessage)
        platformInviteMessage->set_text(
            I18n::GetMessage(iPhone ? "friend_invite_button_message_copy" : "friend_invite_button_message_other"));
    // Reached on every path, with or without Info, because the popup's opening waits for this task
    // to be completed.
    CompleteTask();
}

void FriendInvitationScene::SetInviteInfo() {
    if (Info == nullptr) return;
    // Set before the invite is looked at, so the number of invited players shows even when there
    // is no reward to describe.
    if (SuccessNumber) SuccessNumber->set_text(String::New(std::to_string(Info->get_InvitedUserNumber())));
    Model::Orvels::MInvite* invite = Info->get_Invite();
    if (invite == nullptr) return;
    // The kind decides where the picture and name come from: "character" and the fallback look up
    // Content1Id in the master data, while the two currencies have fixed names and use no id.
    String* kind = invite->get_Content1Type();
    String* name = String::Empty();
    if (String::Equals(kind, MORVA_LITERAL("character"))) {
        Model::Orvels::MCharacter* character = Model::Orvels::MCharacter::LoadFromPK(invite->get_Content1Id());
        if (thumbnailView && character != nullptr) thumbnailView->Initialize(character);
        // A character is drawn by thumbnailView, so the small icon is switched off and element is
        // shown; the other kinds leave both states as the layout has them.
        if (iconSprite) iconSprite->set_enabled(false);
        if (element) element->SetActive(true);
        if (character != nullptr) name = I18n::GetMessage(character->get_Name(), nullptr);
    } else if (String::Equals(kind, MORVA_LITERAL("coin"))) {
        // The coin picture is chosen by the amount, unlike the common_gold picture below, which is
        // the same for any amount.
        Common::ItemImage::GetImage(Common::ItemImage::GetCoinResource2DId(invite->get_Amount1()),
                                    Into(thumbnail.Get()));
        Background(thumbnailBackGround.Get(), "Thumbnail/bg_coin");
        name = I18n::GetMessage("common_unit_coin");
        // Kind and sprite names do not line up: "coin" shows "icon-gold", and "common_gold" shows
        // "icon-gem".
        if (iconSprite) iconSprite->set_spriteName(MORVA_LITERAL("icon-gold"));
        if (thumbnailFrame) thumbnailFrame->set_spriteName(MORVA_LITERAL("thum_frame_item_m"));
    } else if (String::Equals(kind, MORVA_LITERAL("common_gold"))) {
        Common::ItemImage::GetImage(Common::ItemImage::GetCommonGoldResource2DId(), Into(thumbnail.Get()));
        Background(thumbnailBackGround.Get(), "Thumbnail/bg_gold");
        name = I18n::GetMessage("shop_productname_gold");
        if (iconSprite) iconSprite->set_spriteName(MORVA_LITERAL("icon-gem"));
        if (thumbnailFrame) thumbnailFrame->set_spriteName(MORVA_LITERAL("thum_frame_item_m"));
    } else {
        // Any kind not named above is taken as an item, with Content1Id as its key.
        Model::Orvels::MItem* item = Model::Orvels::MItem::LoadFromPK(invite->get_Content1Id());
        if (item == nullptr) {
            // No picture and an empty name: the reward has no master row to show.
            Log()->Warn(String::New("invitation reward item " + std::to_string(invite->get_Content1Id()) +
                                    " has no master row"));
        } else {
            Common::ItemImage::GetImage(item->get_Resource2DId(), Into(thumbnail.Get()));
            Background(thumbnailBackGround.Get(), "Thumbnail/bg_item");
            name = I18n::GetMessage(item->get_Name(), nullptr);
        }
    }
    // Also reached when no master row was found. With an empty name and an amount of 5, the label
    // then reads "5" followed by the unit.
    if (GetItemLabel) GetItemLabel->set_text(GetItemMessage(name));
}

// A character is shown by name alone. Other rewards get name, amount and unit joined without
// separators, so "Potion" with an amount of 3 gives "Potion3" and then the text of
// "common_unit_item". A null name counts as empty, and without an invite the name comes back as it
// is.
String* FriendInvitationScene::GetItemMessage(String* name) {
    Model::Orvels::MInvite* invite = Info != nullptr ? Info->get_Invite() : nullptr;
    if (name == nullptr) name = String::Empty();
    if (invite == nullptr || String::Equals(invite->get_Content1Type(), MORVA_LITERAL("character"))) return name;
    return String::Concat(String::Concat(name, String::New(std::to_string(invite->get_Amount1()))),
                          I18n::GetMessage("common_unit_item"));
}

// Three states: Messages set means the texts are here, waiting set means a request is in flight,
// and neither means one has to be sent. A null onSuccess still loads the texts.
void FriendInvitationScene::LoadMessagesIfNotYet(MessagesCallback* onSuccess) {
    if (Messages != nullptr) {
        if (onSuccess != nullptr) onSuccess->Invoke(Messages);
        return;
    }
    // A press while the texts are on their way waits for the same answer.
    if (waiting != nullptr) {
        // The header declares waiting as a plain object; LoadMessagesIfNotYet is what fills it,
        // and with this list type, which is why the cast holds.
        if (onSuccess != nullptr) static_cast<Waiting*>(waiting)->Add(onSuccess);
        return;
    }
    auto* queue = managed::New<Waiting>();
    if (onSuccess != nullptr) queue->Add(onSuccess);
    // Set before the request is sent, so that a further press, or an answer arriving during the
    // call, finds the queue in place.
    waiting = queue;
    FriendInvitationScene* self = this;
    auto* answered = managed::NewDelegate<MessagesCallback>([self, queue](FriendsInvitationUriResponse* answer) {
        // Both fields are updated before the actions run. An action that asks for the texts again
        // is then served from Messages and does not add to the queue being walked.
        self->Messages = answer;
        self->waiting = nullptr;
        // Pressing LINE and then e-mail during one request runs both shares here, in that order,
        // from the same answer.
        for (int32_t i = 0; i < queue->get_Count(); ++i) queue->get_Item(i)->Invoke(answer);
    });
    auto* request = managed::New<InvitationUriRequest>();
    // The queued actions are dropped without being called, and clearing waiting lets the next
    // press send a new request. The comparison keeps a late or repeated failure report from
    // clearing the queue of a newer request.
    request->onFailed = managed::NewDelegate<System::Action>([self, queue] {
        if (self->waiting == queue) self->waiting = nullptr;
    });
    // An answer that does not read ends the same way.
    request->CreateUri(answered, managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>(
                                     [request](Common::HTTPResponseWrapper*) { request->onFailed->Invoke(); }));
}

// The press is logged before the texts are asked for, so it shows in the log even when the request
// fails.
void FriendInvitationScene::Share(const char* logLine, MessagesCallback* action) {
    Log()->Debug(String::New(logLine));
    LoadMessagesIfNotYet(action);
}

// Unlike the other channels, this one goes through the game's client object and passes an image
// URL along with the text. Without a client object the press does nothing further.
void FriendInvitationScene::OnTwitterClick() {
    Share("Friends Invitation Twitter", managed::NewDelegate<MessagesCallback>([](FriendsInvitationUriResponse* m) {
              if (Common::Plugin::VantorClientObject* client = Common::Game::get_VantorClientObject())
                  client->ShareViaTwitter(m->get_Twitter(), m->get_ImgUrl());
          }));
}
// Like the other share actions, this one captures nothing and takes its text from the answer it is
// given, so it does not depend on the state of the popup's widgets.
void FriendInvitationScene::OnFacebookClick() {
    Share("Friends Invitation Facebook", managed::NewDelegate<MessagesCallback>([](FriendsInvitationUriResponse* m) {
              FriendsInvitationPlugin::FriendsInvitation::ShareViaFacebook(m->get_Facebook());
          }));
}
void FriendInvitationScene::OnLineClick() {
    Share("Friends Invitation LINE", managed::NewDelegate<MessagesCallback>([](FriendsInvitationUriResponse* m) {
              FriendsInvitationPlugin::FriendsInvitation::ShareViaLine(m->get_Line());
          }));
}
void FriendInvitationScene::OnEmailClick() {
    Share("Friends Invitation e-mail", managed::NewDelegate<MessagesCallback>([](FriendsInvitationUriResponse* m) {
              FriendsInvitationPlugin::FriendsInvitation::ShareViaEmail(m->get_Email());
          }));
}
// Uses the text for unnamed channels; it is the same on both platforms, though the button's icon
// and label differ.
void FriendInvitationScene::OnOtherClick() {
    Share("Friends Invitation other", managed::NewDelegate<MessagesCallback>([](FriendsInvitationUriResponse* m) {
              FriendsInvitationPlugin::FriendsInvitation::ShareViaOther(m->get_Other());
          }));
}

void FriendInvitationScene::CloseButtonClicked() { Common::SceneManager::get_Instance()->BackScene(); }

MORVA_BIND(InvitationUriRequest) {
    MORVA_METHOD(BeforeHandleErrorCode, managed::MethodAttr::Public | managed::MethodAttr::Virtual).Params("response");
}

MORVA_BIND(FriendInvitationScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(SuccessNumber);
    MORVA_FIELD(GetItemLabel);
    MORVA_FIELD(thumbnailView);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(thumbnailBackGround);
    MORVA_FIELD(thumbnailFrame);
    MORVA_FIELD(iconSprite);
    MORVA_FIELD(element);
    MORVA_FIELD(platformIcon);
    MORVA_FIELD(platformInviteMessage);
    // Messages and Info are each listed twice: here as private fields, and below as properties
    // over their get_ and set_ pairs.
    MORVA_FIELD(Messages, FieldAttr::Private);
    MORVA_FIELD(Info, FieldAttr::Private);
    MORVA_PROPERTY(Messages);
    MORVA_PROPERTY(Info);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetInviteInfo);
    MORVA_METHOD(GetItemMessage).Params("name");
    MORVA_METHOD(LoadMessagesIfNotYet).Params("onSuccess");
    MORVA_METHOD(OnTwitterClick);
    MORVA_METHOD(OnFacebookClick);
    MORVA_METHOD(OnLineClick);
    MORVA_METHOD(OnEmailClick);
    MORVA_METHOD(OnOtherClick);
    MORVA_METHOD(CloseButtonClicked);
}

}  // namespace Vantor::Menus::FriendInvitation
