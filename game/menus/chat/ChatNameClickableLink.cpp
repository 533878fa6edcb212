/*
 * Follows a tap on a sender's name to that player's status screen. OnClickAction turns the tapped
 * point into a link target, parses the id and asks the friend API for details; OpenPlayerStatus
 * then fills the scene's parameters and moves there. A small separate behaviour resets its
 * parent's scale on start.
 */
#include "game/menus/chat/ChatNameClickableLink.h"

#include "game/api/FriendApis.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/User.h"
#include "game/menus/chat/ChatController.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Menus::Chat {

void ChatNameClickableLink::OnClickAction(UILabel* label) {
    ChatController* chat = ChatController::get_Instance();
    if (chat != nullptr && chat->get_AccessOriginScene() == Common::Scenes::QuestBattle) return;
    if (label == nullptr) return;
    // The hit point gives a character index, and the index gives the link around it, so a tap
    // beside the name yields no target.
    const int32_t index = label->GetCharacterIndex(UICamera::lastHit.get_point());
    System::String* target = label->GetUrlAtCharacterIndex(index);
    int32_t playerId = 0;
    // The line's only link is the sender's id; anything else is not followed.
    if (target == nullptr || !managed::corlib::TryParseInt32(target->View(), playerId)) return;
    // The id is captured by value and the handler is static, so the answer can be handled without
    // this link object, whose line may have been removed by then.
    auto* shown = managed::NewDelegate<Common::Api::FriendApi::DetailCallback>(
        [playerId](Friend::FriendTeamInfoResponse* answer) { OpenPlayerStatus(playerId, answer); });
    // A failed request does nothing: the chat simply stays open.
    auto* ignored =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([](Common::HTTPResponseWrapper*) {});
    managed::New<Common::Api::FriendApi>()->DetailFriend(playerId, shown, ignored);
}

void ChatNameClickableLink::OpenPlayerStatus(int32_t playerId, Friend::FriendTeamInfoResponse* answer) {
    if (answer == nullptr) return;
    Common::SceneManager* scenes = Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = scenes->GetParameter(Common::Scenes::OtherMenuStatus);
    // Clears what an earlier visit left. This matters most for "scene_id", which is set below just
    // in some cases and would otherwise carry over.
    bag->RemoveAll();
    bag->Set("team", answer->Team);
    // An answer without a team stores null here, so the key exists either way.
    bag->Set("characters", answer->Team != nullptr ? answer->Team->get_Characters() : nullptr);
    bag->Set("friend", answer->Friend);
    bag->Set("profile", answer->Profile);
    bag->Set("leagueId", answer->leagueId);
    bag->Set("rank", answer->rank);
    Model::PlayerModel* self = Common::User::get_Player();
    // Left out when the player taps their own name. If the own player is not known, the id counts
    // as someone else's.
    if (self == nullptr || self->get_Id() != playerId) bag->Set("scene_id", FriendSceneId);
    scenes->StoreParameter(Common::Scenes::OtherMenuStatus, bag);
    scenes->NextScene(Common::Scenes::OtherMenuStatus, bag, nullptr, true);
}

void ChatAspectScaleController::Start() {
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    // A root object has no parent and is left as it is.
    if (parent != nullptr) parent->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

MORVA_BIND(ChatNameClickableLink) {
    using namespace managed;
    // Bound as public, although the C++ override is protected.
    MORVA_METHOD(OnClickAction, MethodAttr::Public | MethodAttr::Virtual).Params("label");
}

MORVA_BIND(ChatAspectScaleController) { MORVA_METHOD(Start); }

}  // namespace Vantor::Menus::Chat
