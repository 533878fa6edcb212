/*
 * Lists the managed classes of the server requests in one type list and registers them with an
 * image in that order. The list is the single place where a class is enrolled, and its length is
 * checked against the count that the header publishes, so the two change together.
 */
#include "game/api/ApiClasses.h"

#include "game/api/AesCrypt.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/BaseApiRequest.h"
#include "game/api/CharacterApi.h"
#include "game/api/ChatApi.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/FriendApis.h"
#include "game/api/GachaApi.h"
#include "game/api/JsonReader.h"
#include "game/api/LoginApi.h"
#include "game/api/LoginBonusApi.h"
#include "game/api/MainQuestApi.h"
#include "game/api/MissionApi.h"
#include "game/api/PlayerApis.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/SampleApi.h"
#include "game/api/ShopApi.h"
#include "game/api/SoulPieceApi.h"
#include "game/api/TeamApi.h"
#include "game/api/TeamBattleApi.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ApiClassesList = managed::ClassList<
    Common::Api::JsonReader, Common::Api::ApiErrorCode, Common::Api::ApiErrorHandler, Common::Api::BaseApiRequest,
    Common::Api::DataLinkingApi, Common::Api::MainQuestApi, Common::Api::ApiRequestSample, Common::AesCrypt,
    Common::AESHelper, Pinwale::Network::LoginApi, Common::Api::PresentBoxApi, Common::Api::MissionApi,
    Common::Api::LoginBonusApi, Common::Api::ResourceApi, Common::Api::SampleApi, Common::Api::SellApi,
    Common::Api::SerialCodeApi, Common::Api::ShopApi, Common::Api::BillingApi, Common::Api::GachaApi,
    Common::Api::WalletHistoryApi, Common::Api::ChatApi, Common::Api::InitApi, Common::Api::TutorialApi,
    Common::Api::PlayerApi, Common::Api::PlayerProfileApi, Common::Api::PlayerSettingApi, Common::Api::PlayerWarningApi,
    Common::Api::MyPageApi, Common::Api::FriendApi, Common::Api::FriendsInvitationApi, Common::Api::FacebookApi,
    Common::Api::CharacterApi, Common::Api::BookApi, Common::Api::CharacterLinkApi, Common::Api::LimitBreakApi,
    Common::Api::SoulPieceApi, Common::Api::TeamApi, Common::Api::TeamBattleApi, Common::Api::QuestBattleApi>;
// Adding or removing a class without changing kClassCount stops the build here. The count is all
// it compares: a class listed twice in place of another would still pass.
static_assert(ApiClassesList::kCount == ApiClasses::kClassCount, "ApiClasses.h counts the folder's list");
}  // namespace

// Registration goes through the list, so a class that is not in it is not registered from here,
// and a derived class placed before its base would break the order stated above.
void ApiClasses::Register(managed::Image* image) { ApiClassesList::Register(image); }
}  // namespace Vantor
