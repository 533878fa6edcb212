#include "game/model/ModelClasses.h"

#include "game/masterdata/records/MQuestBlock.h"
#include "game/model/Abilities.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterElementType.h"
#include "game/model/CharacterFaceModel.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "game/model/CharacterTheaterTypes.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/ChatSharedContext.h"
#include "game/model/CombineAbilityModel.h"
#include "game/model/CurrentQuest.h"
#include "game/model/DataLinkModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/FriendModels.h"
#include "game/model/GachaModels.h"
#include "game/model/InitResponse.h"
#include "game/model/InvitationModels.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/MissionItemModel.h"
#include "game/model/MissionResponse.h"
#include "game/model/ObtainableThings.h"
#include "game/model/PlayerAuthorization.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/Point.h"
#include "game/model/PreDrawnDrops.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestBattle/Result/QuestResultModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/RewardContent.h"
#include "game/model/ShopModels.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/SoundBankInfo.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ModelClassesList = managed::ClassList<
    // skills, abilities and attack behaviours; combined abilities
    Model::IAbility, Model::AbilityModel, Model::HealType, Model::AttackBehaviorModel, Model::CharacterSkillModel,
    Model::CombineAbilityModel,
    // the player, its profile, settings and warning
    Model::PlayerUserTypeCode, Model::PlayerModel, Model::PlayerResponse, Model::MyPageInfoResponse,
    Model::PlayerProfileResponse::PlayCountInfo, Model::PlayerProfileResponse::ProgressInfo,
    Model::PlayerProfileResponse::CompleteRateInfo, Model::PlayerProfileResponse, Model::PlayerSettingRequest,
    Model::PlayerSettingResponse, Model::PlayerWarningMessageModel,
    // time buffs
    Model::TimeBuffItemModel, Model::UsedTimeBuffItemModel,
    // sound banks
    Model::SoundBankInfo,
    // obtainable things, reward contents, items and positions
    Model::ObtainableThingsKind, Model::SizeKind, Model::IObtainableThings, Model::RewardContentType,
    Model::RewardContentTypeUtility, Model::ReceiveItemModel, Model::BaseItemModel, Model::ItemModel, Model::Point,
    BattleItemModelBattleType, BattleItemModel,
    // characters
    Common::CharacterElementType, Model::CharacterFaceType, Model::CharacterFaceModel, Model::BaseCharacterModel,
    Model::CharacterModel, Model::CharacterListResponse, Model::CharacterLinkInfoTypeValue,
    Model::CharacterLinkInfoModel, Model::CharacterLinkModel, Model::LinkedCharacterListResponse,
    Model::LinkSkillAbilityModel,
    // teams and team effects
    Model::TeamCharacterLinkModel, Model::TeamModel, Model::UpdateTeamModel, Model::TeamListRequest,
    Model::TeamListResponse, Model::TeamsResponse, Model::TeamEffectChecker, Model::TeamEffectTrioChecker,
    Model::TeamEffectCombiChecker, Model::TeamEffectCheckerBuilder, Model::TeamEffectModel,
    // soul pieces and the item list
    Model::SoulPieceChara, Model::SoulPieceItem, Model::SoulPieceResponse, Model::SoulPieceUpdateResponse,
    Model::SoulPieceTree, Model::ItemListResponse,
    // the credentials, the maintenance window and the outside-account links
    Model::PlayerAuthorization, Model::MaintenanceInfo, Model::DataLinkModel, Model::DataLinkingResponse,
    // quest stages, their blocks' layout and the block sequence
    Model::QuestType, Model::Quest, Model::MapTime, Model::QuestClearCondition, Model::EnemyFormationType,
    Model::QuestBlockEventType, Model::QuestEnemySpawnPoint, Model::QuestBossesSpawnPoint, Model::QuestBoxSpawnPoint,
    Model::QuestBlockEvent, Model::QuestBlockBarricade, Model::QuestStageModel, Model::QuestStage,
    Model::QuestBlockSequence,
    // the quest selection, the quest state, the guide and following friends
    Model::CurrentMainQuest, Model::CurrentEventQuest, Model::BaseQuestProgressModel, Model::QuestProgressModel,
    Model::EventSchedule, Model::MainQuest::FriendsFollowing::Player,
    Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel, Model::MainQuestCurrentStateResponse,
    Model::EventQuestCurrentStateResponse, Model::AllQuestStateResponse, Model::MainQuestGuideModel,
    // character sorting
    Model::Extensions::CharactersExtensions,
    // theater rows, character visuals, gachas, login bonuses, missions, invitations and team-battle rules
    Model::FullScreenEffectType, Model::WindowType, Model::TheaterPosition, Model::CharacterTheaterAppearanceType,
    Model::CharacterTheaterExitType, Model::CharacterTheaterLooksModel, Model::CharacterTheaterTransitionModel,
    Model::CharacterTheaterResourceManagerModelCacheState, Model::CharacterTheaterResourceManagerModel,
    Model::MissionItemModel,
    // the start-up answer
    Model::InitResponse,
    // presents, missions and login bonuses
    Model::Present, Model::PresentGetListResponse, Model::PresentReceiveBulkResponse, Model::PresentReceiveResponse,
    Model::MissionResponse::MissionFreeInfo, Model::MissionResponse::MissionPeriodInfo, Model::MissionResponse,
    Model::MissionReceiveResponse, Model::LoginBonusReceiveResponse, Model::LoginBonusItemModel,
    // sales, serial codes and the sample record
    Model::SellType, Model::SellResponse, Model::SerialCodeRegisterResponse, Model::SampleInfoResponse,
    // the shop's offers, store products and purchase answers
    Model::ShopItemModelItemType, Model::ShopItemModelGachaContentType, Model::ShopItemModel,
    Model::ShopTicketItemModel, Model::ShopBannerModel, Model::BillingProductModel, Model::ContentPurchasedInfo,
    Model::GooglePlayPrePurchaseResponse, Model::PurchaseMaxCharacterResponse, Model::PurchaseExpUpResponseItem,
    // gacha draws and the wallet
    Model::GachaPlayResponse, Model::GachaDrawInfo, Model::WalletHistoryListResponse,
    // the chat connection's shared context and the chat-room login answer
    Model::ChatSharedContextIrcConnectState, Model::ChatSharedContext, Model::LoginChatRoomResponse,
    // friends, invitations and the social network's friends
    Menus::Friend::ResponseType, Menus::Friend::SearchType, Menus::Friend::Friend, Menus::Friend::FriendListResponse,
    Menus::Friend::FriendTeamInfoResponse, Common::Api::FriendsInvitationInfoResponse,
    Common::Api::FriendsInvitationUriResponse, Model::FacebookApiPictureData, Model::FacebookApiPicture,
    Model::FacebookApiFriend, Model::FacebookApiFriendsResult, Model::UpdateFacebookFriendsRequest,
    // character growth: limit breaks, the book and character links
    Model::LimitBreakExecuteResponse, Model::BookModel, Model::CharacterLinkResponse,
    // the team-battle league: play, summary, preparation, result and rankings
    Model::TeamBattleCharacterModel, Model::TeamBattleEnemyModel, Model::TeamBattlePlayResponse,
    Model::LeagueRankChangeState, Model::TeamBattleIndexResponse::RankingPresent, Model::TeamBattleIndexResponse,
    Model::TeamBattleTeamInfoModel, Model::TeamBattleEnemyInfoModel, Model::TeamBattlePrepareResponse,
    Model::TeamBattleFinishResponse, Model::TeamBattleRankingPlayerInfoModel, Model::TeamBattleRankingResponse,
    // quest battles: the pre-drawn drops, the play, finish and continue answers and the result screen's model
    Model::BoxParameters, Model::BlockBox, Model::BlockDroppedBoxes, Model::PreDroppedBoxes,
    Model::PreEnemyDroppedContents, Model::PreDroppedSoulpieces, Model::PreDroppedBoxesResponse,
    Model::PreEnemyDroppedContentsResponse, Model::PreDroppedSoulpiecesResponse, Model::QuestBattlePlayResponse,
    Model::QuestBattleFinishResponse::ClearTimeResult, Model::QuestBattleFinishResponse::Before,
    Model::QuestBattleFinishResponse::After, Model::QuestBattleFinishResponse::CharacterResult,
    Model::QuestBattleFinishResponse::Reward, Model::QuestBattleFinishResponse::StageMission,
    Model::QuestBattleFinishResponse, Model::QuestBattleContinueResponse, Model::QuestBattle::Result::ClearTime,
    Model::QuestBattle::Result::LevelExpPair, Model::QuestBattle::Result::CharacterResult,
    Model::QuestBattle::Result::Reward, Model::QuestBattle::Result::StageMission,
    Model::QuestBattle::Result::QuestResultModel>;
static_assert(ModelClassesList::kCount == ModelClasses::kClassCount, "ModelClasses.h counts the folder's list");
}  // namespace

void ModelClasses::Register(managed::Image* image) { ModelClassesList::Register(image); }
}  // namespace Vantor
