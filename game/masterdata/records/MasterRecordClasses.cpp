/*
 * Names the record classes once, as a compile-time type list, and registers them with a managed
 * image through a single call. The list is the source for both the count check and the
 * registration, so the two cannot drift apart. Each class in it needs its header included above,
 * because the list's code works on the class and not on a mere name. Besides table rows it holds
 * enums, interfaces, nested types and helpers, such as StageType, IQuest, MMainQuest::Level and
 * PieceComparer, and these count as entries like the rest.
 */
#include "game/masterdata/records/MasterRecordClasses.h"

#include "game/masterdata/records/AttackCollision.h"
#include "game/masterdata/records/MAppleProduct.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MBeginnerLoginBonus.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/masterdata/records/MCharacterElement.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MCharacterMaxLevel.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MFavoriteCharacter.h"
#include "game/masterdata/records/MFundsResource.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MGachaLayout.h"
#include "game/masterdata/records/MGoogleProduct.h"
#include "game/masterdata/records/MGuerrillaQuest.h"
#include "game/masterdata/records/MGuerrillaQuestStage.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/records/MInvite.h"
#include "game/masterdata/records/MInviteMessage.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MLimitBreakExp.h"
#include "game/masterdata/records/MLimitBreakMaterialExp.h"
#include "game/masterdata/records/MLimitBreakNecessaryCoin.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MLimitedQuestEvent.h"
#include "game/masterdata/records/MLimitedQuestStage.h"
#include "game/masterdata/records/MLoadingScreenTips.h"
#include "game/masterdata/records/MLoginBonus.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MMissionFree.h"
#include "game/masterdata/records/MMissionPeriod.h"
#include "game/masterdata/records/MNgWord.h"
#include "game/masterdata/records/MNpc.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/records/MProductBonus.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MSerialCodeCampaign.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/records/MSoundBank.h"
#include "game/masterdata/records/MSoundBankEvent.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleLoseComment.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamBattleVictoriesPoint.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/records/MTotalLoginBonus.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/masterdata/records/MWeeklyQuestStage.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/masterdata/records/SoundBankLocalIdManager.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Model::Orvels;
// In registration order: a base before the classes that derive from it.
using MasterRecordClassesList = managed::ClassList<
    MAssetBundle, MAssetMap, MRawImage, MSoundBankSoundBankFlag, MSoundBank, MSoundBankEvent, SoundBankLocalIdManager,
    MDictionary, MNgWord, MLoadingScreenTips, MShopTheater, ShapeType, ImpactType, AttackRangeType,
    FightingAttackCollision, ProjectileAttackCollision, MAttackCollision, MCharacterAttack, MCharacterElement,
    MCharacterLevelTable, MCharacterLinkSlot, MCharacterMaxLevel, MFavoriteCharacter, MLimitBreakExp,
    MLimitBreakMaterialExp, MLimitBreakNecessaryCoin, MAppleProduct, MGoogleProduct, MProductBonus, MProduct,
    MImmediatelyContentShopPayments, MImmediatelyContentShopContents, MImmediatelyContentShop, MFundsResource, MItem,
    SoulPieceThumbnailSize, MItemSoulPieceCategory, PieceComparer, MSoulPiece, StageType, TheaterPlayTiming,
    QuestStageType, QuestStageMaster::IQuestStageMaster, QuestStageMaster::IQuestStageMasterExtention, MQuestStage,
    MWeeklyQuestStage, MGuerrillaQuestStage, MLimitedQuestStage, IQuest, MMainQuest::Level, MMainQuest,
    MMainQuestSection, MGuerrillaQuest, MLimitedQuest, MLimitedQuestEvent, MWeeklyQuest, MStageMission, MNpc,
    MCharacter, MMapModel, MMapCamera, MMapDecorationModel, MQuestBoxModel, MQuestBlockEvent, MQuestBlockBarricade,
    MBossAi, MQuestBlockAssignment, MQuestBlock, MEnemy, MBoss, MTeamEffect,
    // theater rows, character visuals, gachas, login bonuses, missions, invitations and team-battle rules
    MCharacterTheater, MGacha, MGachaLayout, MLoginBonus, MBeginnerLoginBonus, MTotalLoginBonus, MMissionFree,
    MMissionPeriod, MInvite, MInviteMessage, MSerialCodeCampaign, MTeamBattle, MTeamBattleLeague,
    MTeamBattleLoseComment, MTeamBattleOrder, MTeamBattleVictoriesPoint, MTeamCombatPowerImage, VisualSizeType,
    MCharacterVisual, MissionInfo>;
// Stops the build when the list and the number in the header disagree. The list now has 91
// entries; adding a 92nd while kClassCount stays 91 makes this fail, and so does taking one out.
// The header keeps the number as a plain constant so that its users can read it without including
// the record headers. Only the totals are compared: replacing one class by another or changing the
// order passes, so the rule that a base comes first, as IQuestStageMaster does before MQuestStage
// and MWeeklyQuestStage, has to be kept by hand.
static_assert(MasterRecordClassesList::kCount == MasterRecordClasses::kClassCount,
              "MasterRecordClasses.h counts the folder's list");
}  // namespace

// The one way in from outside: the list's alias sits in an unnamed namespace, so other source
// files cannot use it and call this function instead. The image pointer goes straight to the
// list's Register with no check here, so the caller supplies a valid one. The header only
// forward-declares managed::Image, which is enough for a pointer and keeps the managed headers
// away from its users. A class that is declared and included but not listed compiles without
// complaint and is simply not registered by this call.
void MasterRecordClasses::Register(managed::Image* image) { MasterRecordClassesList::Register(image); }
}  // namespace Vantor
