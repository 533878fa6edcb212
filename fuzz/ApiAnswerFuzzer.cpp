// Server answers as the records read them: the first byte picks a record's builder from the table
// below, the rest is the answer's text, read through the answer reader and built into the record,
// whose derived values are then read. An unreadable answer (FormatException) is what the request
// layer reports as malformed; any other exception is a fault. Each record of the server API adds its
// builder to the table. The records that look up master rows (characters, items, team effects) read a
// small master database made from the sample's tables at start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/api/MissionApi.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/SampleApi.h"
#include "game/api/SoulPieceApi.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/World.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/ChatSharedContext.h"
#include "game/model/DataLinkModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/FriendModels.h"
#include "game/model/GachaModels.h"
#include "game/model/InitResponse.h"
#include "game/model/InvitationModels.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/MissionResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestBattle/Result/QuestResultModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/RewardContent.h"
#include "game/model/ShopModels.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using Vantor::Common::Api::JsonReader;

// The sample's character, item, soul-piece, constant, team-effect, quest-section, main-quest, quest-stage and
// league tables as "_master.db".
void WriteMasterDatabase() {
    // `read` receives the tables ReadMasterTables delivers, `kept` the ones that go into the
    // database, and `error` is shared by both steps. A failure in either step prints its text and
    // aborts, because the records that look up master rows would otherwise run against a missing
    // database.
    std::vector<SampleData::MasterTable> read, kept;
    std::string error;
    if (!SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, read, error)) {
        std::fprintf(stderr, "fuzz_api_answer: %s\n", error.c_str());
        std::abort();
    }
    // Tables stay in the order in which they were read, not in that of the name list. A listed
    // name that is not among the read tables adds nothing and raises no error. A record that
    // starts to look up rows of a further table needs that table's name here, or its lookups find
    // no row.
    for (auto& table : read) {
        for (const char* name :
             {"m_character", "m_item", "m_item_soul_piece_category", "m_constant", "m_team_effect", "m_soul_piece",
              "m_main_quest_section", "m_main_quest", "m_quest_stage", "m_invite", "m_invite_message", "m_dictionary",
              "m_team_battle_league", "m_team_battle_order", "m_team_battle_lose_comment"}) {
            if (table.name == name) kept.push_back(table);
        }
    }
    std::vector<uint8_t> bytes;
    if (!SampleData::BuildMasterDatabase(kept, bytes, error)) {
        std::fprintf(stderr, "fuzz_api_answer: %s\n", error.c_str());
        std::abort();
    }
    // The folder is asked for only now because StartWorld has by then started the scripting world
    // with a private application folder. Called earlier, this would not be sure to get the folder
    // that belongs to this process.
    const std::string path =
        Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the function returns. `trunc` drops whatever an earlier run left
    // under the same name.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs its setup once per process: the lambda initialises a function-local static, so later calls
// find `started` set and return at once. What is set up here is therefore shared by the inputs
// that follow, and a builder that changes such state changes it for later inputs too.
void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;  // text assets: the records' texts look in the local dictionaries
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;  // "_master.db" is written by other targets running alongside
        setup.standingClock = true;             // a player taken into the user state is stamped with the time
        // Has to come before the lines below, which create managed objects and ask for the
        // persistent folder. The options are read from `setup`, so they are filled in before this
        // call.
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The link record opens its Game Center id with the session key; the linking answer picks its
        // players by the selected world.
        auto* key = managed::Array<uint8_t>::New(32);
        // A fixed pattern instead of random bytes, so an input gives the same result when it is
        // run again. The bytes are 1, 8, 15 and so on up to 31 * 7 + 1 = 218, which still fits a
        // byte, so nothing wraps and no two are equal.
        for (int32_t i = 0; i < 32; ++i) key->Get()[i] = uint8_t(i * 7 + 1);
        Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Japan);
        WriteMasterDatabase();
        return true;
    }();
    (void)started;
}

// One row of the table: a name that appears only in the failure message, and a plain function
// pointer. A builder must be a lambda without captures, since only such a lambda converts to that
// pointer. Rows that give just two values get `masterRows` false and so tolerate no missing master
// row.
struct Builder {
    const char* record;
    void (*build)(JsonReader* answer);
    // The record looks up master rows by the answer's ids: an id without a row is an expected outcome.
    bool masterRows = false;
};

// Like the other Read functions, this calls getters and drops their results: the point is that the
// getters run on whatever the answer held. An exception from one of them ends the whole build, so
// the reads after it do not happen for that input. An empty dictionary or group reads nothing.
void ReadPresentGroups(Vantor::Model::PresentGetListResponse* list) {
    for (auto& group : *list->get_PresentDict()) {
        for (int32_t i = 0; i < group.value->Count(); ++i) {
            Vantor::Model::Present* present = (*group.value)[i];
            present->get_BackgroundSpriteName();
            present->get_ResourceId();
        }
    }
}

using namespace Vantor::Model;

// The AP figures need the engine clock, which this world does not run; the record's own numbers go
// through the quotient instead, zero and negative intervals included.
void ReadPlayer(PlayerModel* player) {
    // The function is static and takes its figures as arguments, so it can be called without the
    // clock. Its result is dropped; only the calculation is run.
    PlayerModel::GetRestCnt(static_cast<float>(player->get_ApRestSecond()), player->get_Ap());
    player->GetLoginPastSeconds();  // an unparsable last login is a FormatException
}

// Uses its argument without a null test. Builders whose parser can return no character, such as
// the special-node one, test for null before they call this.
void ReadCharacter(CharacterModel* character) {
    character->ToString();
    character->get_Master();
    // The flag is asked of the copy, not of the original, so that both the cloning and a read of
    // the cloned record are run.
    character->Clone()->get_IsLeader();
    character->get_LinkedParentCharacter();
    if (CharacterLinkModel* link = character->get_CharacterLink()) link->get_LinkedCharacters();
}

// Takes a list, even for one team, because the last step needs the list as a whole. The loops work
// through the teams and their members; then the same teams are written out again as a request.
void ReadTeams(System::Collections::Generic::List<TeamModel*>* teams) {
    for (int32_t i = 0; i < teams->Count(); ++i) {
        TeamModel* team = (*teams)[i];
        team->GetCharacterLink(1);
        for (int32_t c = 0; c < team->get_Characters()->Count(); ++c) {
            // The team is handed its own members one at a time, so the correction runs once for
            // each character in the list, and not at all for a team without characters.
            team->CorrectionTeamEffects((*team->get_Characters())[c]);
        }
    }
    // Sends parsed data the other way: what came from an answer must also be writable as a
    // request. It runs for an empty list as well, since it stands outside the loop.
    managed::New<TeamListRequest>(teams, 1)->ToJsonString();
}

// Makes a new table on each call and numbers the names by their place in the list: "character" is
// 0, "coin" 1, and so on to "ap" with 5. A name inserted in the middle would shift the numbers
// after it, so the order matters as much as the names.
ReceiveItemModel::NameTable* ContentNames(bool withBp) {
    auto* names = managed::New<ReceiveItemModel::NameTable>();
    int32_t i = 0;
    for (const char* n : {"character", "coin", "common_gold", "friend_point", "item", "ap"}) {
        names->Add(System::String::New(n), i++);
    }
    // After the loop `i` is 6, so "bp" follows "ap" without a gap and the other numbers are the
    // same with or without it.
    if (withBp) names->Add(System::String::New("bp"), i);
    return names;
}

// Everything the battle and the result screen read of the quest answers.
void ReadPlay(QuestBattlePlayResponse* play) {
    // The quest form of ReadPlay; the team-battle form further down has the same name, and the
    // type of the response picks between them. The same holds for the two ReadFinish functions.
    ReadPlayer(play->get_Player());
    // The boxes are nested: blocks, and in each block its boxes. Both levels may be empty, in
    // which case the loops do nothing.
    PreDroppedBoxes boxes = play->get_PreDroppedBoxes();
    for (int32_t b = 0; b < boxes.Blocks->Count(); ++b) {
        BlockDroppedBoxes block = boxes.Blocks->get_Item(b);
        for (int32_t x = 0; x < block.Boxes->Count(); ++x) block.Boxes->get_Item(x).BoxParameter.get_IsPresentable();
    }
    for (int32_t i = 0; i < play->get_PlayerCharacters()->Length(); ++i)
        ReadCharacter((*play->get_PlayerCharacters())[i]);
    // An answer may leave out the following friend, so it is tested first; the player and the
    // player's characters are read without such a test.
    if (play->get_FollowingFriend() != nullptr) ReadCharacter(play->get_FollowingFriend()->get_LeaderCharacter());
}

void ReadFinish(QuestBattleFinishResponse* finish) {
    ReadPlayer(finish->get_Player());
    ReadTeams(finish->get_Teams());
    // The result model is made from the whole finish answer, not from one of its parts, and the
    // stage numbers and name are then asked of it. Its builder row allows missing master rows, so
    // a lookup without a row may end the read at this point or at one of the getters below.
    auto* result = QuestBattle::Result::QuestResultModel::Create(finish);
    result->get_StageNumber();
    result->get_NextStageNumber();
    result->get_PrevStageNumber();
    result->get_StageName();
}

// Shared by the present and the mission form of ReceiveItemModel, which differ in how the record
// is made but not in what is read from it afterwards.
void ReadContent(ReceiveItemModel* content) {
    content->get_BackgroundSpriteName();
    content->get_ObtainableThingsKind();
    content->get_IsEmpty();
}

// Takes an array so that it serves both sides of a battle; the builder for a single fighter wraps
// it in an array of one to come through here as well.
void ReadFighters(managed::Array<TeamBattleCharacterModel*>* fighters) {
    for (TeamBattleCharacterModel* fighter : *fighters) {
        fighter->ToString();
        fighter->get_Character();
    }
}

// Accepts null, which is why the play and finish readers can pass their `Enemy` field on untested.
void ReadOpponent(TeamBattleEnemyModel* enemy) {
    if (enemy == nullptr) return;
    enemy->ToString();
    enemy->get_LeaderCharacter();
    // Comes after the reads, so the text and the leader character are taken from the record as it
    // was parsed, before this call marks it.
    enemy->SetRequested();
}

void ReadPlay(TeamBattlePlayResponse* play) {
    ReadFighters(play->PlayerTeam);
    ReadFighters(play->EnemyTeam);
    ReadOpponent(play->Enemy);
    play->get_MLeague();
}

// Reads the league and then turns the rewards, one by one, into presents and texts. The
// RankingPresent row of the table makes the same two calls on a reward parsed by itself, so an
// input can reach them without a complete summary around it.
void ReadSummary(TeamBattleIndexResponse* summary) {
    summary->get_MLeague();
    for (int32_t i = 0; i < summary->RankingPresents->Count(); ++i) {
        TeamBattleIndexResponse::RankingPresent* reward = (*summary->RankingPresents)[i];
        reward->ToPresent();
        reward->get_Text();
    }
}

void ReadTeamInfo(TeamBattleTeamInfoModel* info) {
    info->get_TeamTacticsMaster();
    info->get_Team();
}

// Used for the opponents of the preparation answer and for those of the rematching answer, which
// arrive as the same kind of array.
void ReadOpponents(managed::Array<TeamBattleEnemyInfoModel*>* opponents) {
    for (TeamBattleEnemyInfoModel* opponent : *opponents) opponent->get_LeaderCharacter();
}

void ReadPreparation(TeamBattlePrepareResponse* prepare) {
    prepare->get_MLeague();
    for (TeamBattleTeamInfoModel* info : *prepare->TeamInfos) ReadTeamInfo(info);
    ReadOpponents(prepare->EnemyInfos);
}

void ReadFinish(TeamBattleFinishResponse* finish) {
    finish->get_IsWin();
    finish->get_AdviceCharacterTheater();
    ReadOpponent(finish->Enemy);
}

void ReadRanking(TeamBattleRankingResponse* page) {
    for (TeamBattleRankingPlayerInfoModel* row : *page->RankingList) row->get_Characters();
}

// The position of a row is part of the input format, because the first byte modulo the number of
// rows selects it. Inserting or removing a row changes which record stored inputs reach. Appending
// does too for larger bytes: with n rows, byte n picks row 0, but after one more is appended it
// picks the new row. A byte has 256 values, so a row at index 256 or above could not be reached.
const Builder kBuilders[] = {
    {"CharacterSkillModel",
     [](JsonReader* answer) {
         // The parser may give no skill. Such an answer is a normal result, so the builder returns
         // before the derived name and description.
         Vantor::Model::CharacterSkillModel* skill = Vantor::Model::CharacterSkillModel::CreateFromJson(answer);
         if (!skill) return;
         skill->get_LinkSkillName();
         skill->get_LinkSkillDescription();
     }},
    {"PlayerModel", [](JsonReader* answer) { ReadPlayer(PlayerModel::CreateFromJson(answer)); }},
    {"PlayerModel (my page)", [](JsonReader* answer) { ReadPlayer(PlayerModel::CreateFromMyPageInfoJson(answer)); }},
    {"PlayerResponse", [](JsonReader* answer) { ReadPlayer(PlayerResponse::CreateFromJson(answer)->get_Player()); }},
    {"PlayerProfileResponse", [](JsonReader* answer) { PlayerProfileResponse::CreateFromJson(answer); }},
    {"PlayerSettingResponse", [](JsonReader* answer) { PlayerSettingResponse::CreateFromJson(answer); }},
    {"PlayerWarningMessageModel", [](JsonReader* answer) { PlayerWarningMessageModel::CreateFromJson(answer); }},
    {"UsedTimeBuffItemModel", [](JsonReader* answer) { managed::New<UsedTimeBuffItemModel>(answer); }},
    {"DataLinkModel",
     [](JsonReader* answer) {
         DataLinkModel* link = DataLinkModel::CreateFromJson(answer);
         link->get_AppleGameCenterId();
     }},
    {"DataLinkingResponse",
     [](JsonReader* answer) {
         DataLinkingResponse* linking = DataLinkingResponse::CreateFromJson(answer);
         // The two players are independent of each other: an answer may yield both, one or
         // neither, and only those present are read.
         if (linking->get_DestinationPlayer()) ReadPlayer(linking->get_DestinationPlayer());
         if (linking->get_AnotherWorldPlayer()) ReadPlayer(linking->get_AnotherWorldPlayer());
     }},
    {"CharacterModel", [](JsonReader* answer) { ReadCharacter(CharacterModel::CreateFromJson(answer, 1, 2)); }},
    {"CharacterModel (friend)",
     [](JsonReader* answer) { ReadCharacter(CharacterModel::CreateFromFriendJson(answer)); }},
    {"CharacterListResponse",
     [](JsonReader* answer) {
         auto* list = CharacterListResponse::CreateFromJson(answer)->get_Characters();
         for (int32_t i = 0; i < list->Count(); ++i) ReadCharacter((*list)[i]);
     }},
    {"LinkedCharacterListResponse",
     [](JsonReader* answer) {
         managed::New<LinkedCharacterListResponse>(answer)->get_CharacterLink()->get_LinkedCharacters();
     }},
    {"TeamModel",
     [](JsonReader* answer) {
         // A single team is put into a list of its own, so it gets the same reads as a list
         // answer, including being written as a TeamListRequest.
         auto* teams = managed::New<System::Collections::Generic::List<TeamModel*>>();
         teams->Add(TeamModel::CreateFromJson(answer, 0));
         ReadTeams(teams);
     }},
    {"TeamListResponse", [](JsonReader* answer) { ReadTeams(TeamListResponse::CreateFromJson(answer)->get_Teams()); }},
    {"TeamsResponse", [](JsonReader* answer) { ReadTeams(TeamsResponse::CreateFromJson(answer)->get_Teams()); }},
    {"SoulPieceResponse", [](JsonReader* answer) { SoulPieceResponse::CreateFromJson(answer); }},
    {"SoulPieceUpdateResponse",
     [](JsonReader* answer) {
         auto* update = SoulPieceUpdateResponse::CreateFromJson(answer);
         // The node list is used twice: once to build a tree and ask it for nodes, and once below
         // by a static function that takes the raw list without a tree.
         managed::New<SoulPieceTree>(update->get_SoulPieceNodeList())->GetLevelOneNodes();
         SoulPieceTree::GetMaxLevelId(update->get_SoulPieceNodeList(), 1);
     }},
    {"ItemListResponse", [](JsonReader* answer) { ItemListResponse::CreateFromJson(answer); }},
    {"BaseItemModel",
     [](JsonReader* answer) {
         BaseItemModel* item = BaseItemModel::CreateFromJson(answer);
         // The same base item goes into both wrappers whatever its kind, so each must cope with
         // items meant for the other. This row leaves `masterRows` false: a KeyNotFoundException
         // from the master lookup counts as a fault here.
         managed::New<ItemModel>(item)->get_Master();
         managed::New<SoulPieceItem>(item);
     }},
    {"ReceiveItemModel (present)",
     [](JsonReader* answer) {
         // The present form: the amount's name is "amount", and "bp" is not among the known
         // content names.
         ReadContent(ReceiveItemModel::CreateFromReceivedContent(answer, System::String::New("amount"),
                                                                 ContentNames(false), true));
     }},
    {"ReceiveItemModel (mission)",
     [](JsonReader* answer) {
         // The mission form differs in three arguments: the amount is called "content_amount", the
         // name table also knows "bp", and the last flag is false. A content named "bp" is
         // therefore in the table here but not in the present form.
         ReadContent(ReceiveItemModel::CreateFromReceivedContent(answer, System::String::New("content_amount"),
                                                                 ContentNames(true), false));
     }},
    {"InitResponse",
     [](JsonReader* answer) {
         // As the start-up builds it: without the team effects, which the main thread then computes.
         InitResponse* init = InitResponse::CreateFromJson(answer, true);
         // The effects are computed for all the teams before ReadTeams goes through them, because
         // ReadTeams corrects those effects member by member and then writes the teams out.
         for (int32_t i = 0; i < init->get_Teams()->Count(); ++i) (*init->get_Teams())[i]->UpdateTeamEffects();
         ReadTeams(init->get_Teams());
         for (int32_t i = 0; i < init->get_Characters()->Count(); ++i) ReadCharacter((*init->get_Characters())[i]);
     }},
    {"AllQuestStateResponse", [](JsonReader* answer) { AllQuestStateResponse::CreateFromJson(answer); }},
    {"MainQuestCurrentStateResponse",
     [](JsonReader* answer) { MainQuestCurrentStateResponse::CreateFromJson(answer); }},
    {"EventQuestCurrentStateResponse",
     [](JsonReader* answer) { EventQuestCurrentStateResponse::CreateFromJson(answer); }},
    {"QuestProgressModel",
     [](JsonReader* answer) {
         QuestProgressModel* progress = QuestProgressModel::CreateFromJson(answer, QuestType::Weekly);
         // Runs through -1, 0, 1, 2 and 3 whatever the answer contained, so the two functions are
         // also asked about a negative level and about levels the answer did not mention. They may
         // not answer with an exception such as an index error, which would be reported as a
         // fault.
         for (int32_t level = -1; level <= 3; ++level) {
             progress->HasCleared(level);
             progress->ClearTime(level);
         }
     }},
    {"EventSchedule", [](JsonReader* answer) { EventSchedule::CreateFromJson(answer); }},
    {"CompleteRateInfo list",
     [](JsonReader* answer) { MainQuestCurrentStateResponse::CreateMissionCompleteRatesFromJson(answer); }},
    {"MainQuestFriendsFollowingModel",
     [](JsonReader* answer) {
         auto* follower = MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel::Parse(answer);
         // The leader is read through a clone, so a copy that failed to carry the leader over
         // would show up here. Parse's result is used directly, while the play-answer form below
         // can be null and is tested.
         ReadCharacter(follower->Clone()->get_LeaderCharacter());
     }},
    {"MainQuestFriendsFollowingModel (play answer)",
     [](JsonReader* answer) {
         auto* follower = MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel::ParseForQuest(answer);
         if (follower != nullptr) ReadCharacter(follower->Clone()->get_LeaderCharacter());
     }},
    {"PresentGetListResponse",
     [](JsonReader* answer) { ReadPresentGroups(Vantor::Common::Api::PresentBoxApi::ParseGetList(answer)); }, true},
    {"PresentReceiveBulkResponse",
     [](JsonReader* answer) {
         PresentReceiveBulkResponse* bulk = Vantor::Common::Api::PresentBoxApi::ParseReceiveBulk(answer);
         // The player is optional in this answer. The row allows missing master rows, so contents
         // with an unknown id end the build with a tolerated KeyNotFoundException, and the player
         // is then not read.
         if (bulk->Player) ReadPlayer(bulk->Player);
     },
     true},
    {"PresentReceiveResponse",
     [](JsonReader* answer) {
         PresentReceiveResponse* single = Vantor::Common::Api::PresentBoxApi::ParseReceive(answer);
         // Same optional player as in the bulk answer, but this row leaves `masterRows` false, so
         // a KeyNotFoundException is a fault here.
         if (single->Player) ReadPlayer(single->Player);
     }},
    {"MissionResponse", [](JsonReader* answer) { MissionResponse::CreateFromJson(answer)->get_IsVibration(); }},
    {"MissionReceiveResponse",
     [](JsonReader* answer) {
         MissionReceiveResponse* received = Vantor::Common::Api::MissionApi::ParseReceive(answer);
         if (received->Player) ReadPlayer(received->Player);
     },
     true},
    {"LoginBonusReceiveResponse",
     [](JsonReader* answer) {
         LoginBonusReceiveResponse* bonus = LoginBonusReceiveResponse::CreateFromJson(answer);
         if (bonus->get_Player()) ReadPlayer(bonus->get_Player());
     }},
    {"SellResponse (characters)",
     [](JsonReader* answer) { ReadPlayer(SellResponse::CreateFromJson(answer, SellType::Characters)->get_Player()); }},
    {"SellResponse (soul pieces)",
     [](JsonReader* answer) { ReadPlayer(SellResponse::CreateFromJson(answer, SellType::SoulPieces)->get_Player()); }},
    {"SellResponse (items)",
     [](JsonReader* answer) { ReadPlayer(SellResponse::CreateFromJson(answer, SellType::Items)->get_Player()); }},
    {"SerialCodeRegisterResponse", [](JsonReader* answer) { SerialCodeRegisterResponse::CreateFromJson(answer); }},
    {"SampleInfoResponse",
     [](JsonReader* answer) { Vantor::Common::Api::SampleApi::ParseSampleInfo(answer)->ToString(); }},
    {"PurchaseMaxCharacterResponse",
     [](JsonReader* answer) { ReadPlayer(PurchaseMaxCharacterResponse::CreateFromJson(answer)->get_Player()); }},
    {"PurchaseExpUpResponseItem",
     [](JsonReader* answer) {
         PurchaseExpUpResponseItem* expUp = PurchaseExpUpResponseItem::CreateFromJson(answer);
         ReadPlayer(expUp->get_Player());
         // The buff item is used without a null test, unlike the optional players in other rows,
         // and is read only after the player's reads have gone through.
         expUp->get_TimeBuffItem()->get_ExpirationDate();
     }},
    {"GooglePlayPrePurchaseResponse",
     [](JsonReader* answer) { GooglePlayPrePurchaseResponse::CreateFromJson(answer)->get_Payload(); }},
    {"GachaPlayResponse",
     [](JsonReader* answer) {
         GachaPlayResponse* draw = GachaPlayResponse::CreateFromJson(answer);
         ReadPlayer(draw->get_Player());
         for (int32_t i = 0; i < draw->get_Characters()->Count(); ++i) ReadCharacter((*draw->get_Characters())[i]);
     },
     true},
    {"WalletHistoryListResponse (amount)",
     [](JsonReader* answer) { WalletHistoryListResponse::CreateFromJsonAmount(answer); }},
    {"WalletHistoryListResponse (history)",
     [](JsonReader* answer) { WalletHistoryListResponse::CreateFromJsonHistory(answer)->historyList->Count(); }},
    {"LoginChatRoomResponse", [](JsonReader* answer) { LoginChatRoomResponse::CreateFromJson(answer); }},
    {"FriendListResponse",
     [](JsonReader* answer) {
         auto* lists = Vantor::Menus::Friend::FriendListResponse::CreateFromJson(answer);
         for (int32_t i = 0; i < lists->FriendList->Count(); ++i) (*lists->FriendList)[i]->get_Status();
     }},
    {"FriendListResponse (search)",
     [](JsonReader* answer) { Vantor::Menus::Friend::FriendListResponse::SearchResponseCreateFromJson(answer); }},
    {"FriendTeamInfoResponse",
     [](JsonReader* answer) {
         auto* detail = Vantor::Menus::Friend::FriendTeamInfoResponse::CreateFromJson(answer);
         detail->Team->get_Characters();
     },
     true},
    {"FriendsInvitationInfoResponse",
     [](JsonReader* answer) { Vantor::Common::Api::FriendsInvitationInfoResponse::CreateFromJson(answer); }},
    {"FriendsInvitationUriResponse",
     [](JsonReader* answer) { Vantor::Common::Api::FriendsInvitationUriResponse::CreateFromJson(answer); }},
    // The social network's friend list, decoded and written for the server: a friend without picture
    // data cannot be written, and only then may writing fail.
    {"FacebookApiFriendsResult",
     [](JsonReader* answer) {
         // This record is made from a parsed JSON value instead of from the reader, so the answer
         // is turned back into text and parsed a second time. A null answer is passed on as a null
         // pointer.
         FacebookApiFriendsResult* friends = FacebookApiFriendsResult::FromJsonValue(
             answer->IsNull() ? nullptr : managed::json::Parse(answer->ToString()));
         if (friends == nullptr) return;
         // Stays true only while each friend so far has a picture and that picture has data. The
         // && tests in this order keep `data` from being read through a missing picture. An empty
         // friend list leaves it true, so writing an empty request has to succeed.
         bool complete = true;
         for (int32_t i = 0; i < friends->data->Count(); ++i) {
             FacebookApiFriend* f = (*friends->data)[i];
             complete = complete && f->picture.Get() != nullptr && f->picture->data.Get() != nullptr;
         }
         auto* request = managed::New<UpdateFacebookFriendsRequest>(friends);
         if (complete) {
             // Not caught here: an exception from writing a complete list travels to
             // LLVMFuzzerTestOneInput and is judged there like one from parsing.
             request->ToJsonString();
             return;
         }
         // For an incomplete list the expectation is reversed: writing must fail, and with a
         // NullReferenceException. Success aborts as well as any other exception, even a
         // FormatException, which the caller would have accepted. The exception is caught here so
         // that the expected one does not reach the caller and count as a fault.
         System::Exception* failure = managed::CatchManaged([&] { request->ToJsonString(); });
         if (failure == nullptr || managed::GetObjectClass(failure)->GetFullName() != "System.NullReferenceException")
             std::abort();
     }},
    // Character growth, soul pieces and the team-battle league; league records in both reader forms.
    {"LimitBreakExecuteResponse",
     [](JsonReader* answer) {
         auto* result = managed::New<LimitBreakExecuteResponse>(answer);
         ReadCharacter(result->BaseCharacter);
         ReadTeams(result->Teams);
         ReadPlayer(result->Player);
     }},
    {"BookModel list", [](JsonReader* answer) { BookModel::CreateFromJson(answer); }},
    {"CharacterLinkResponse",
     [](JsonReader* answer) {
         CharacterLinkResponse* link = CharacterLinkResponse::CreateFromJson(answer);
         ReadTeams(link->Teams);
         for (int32_t i = 0; i < link->Characters->Count(); ++i) ReadCharacter((*link->Characters)[i]);
     }},
    {"SoulPieceApi special-node answer",
     [](JsonReader* answer) {
         bool reachedMaxLevel = false;
         // Declared in the condition, so the character is read only when the call returns one.
         // `reachedMaxLevel` is there because the call needs somewhere to put it; its value is not
         // used.
         if (CharacterModel* updated =
                 Vantor::Common::Api::SoulPieceApi::ApplySpecialNodeAnswer(answer, 7, reachedMaxLevel))
             ReadCharacter(updated);
     }},
    {"TeamBattlePlayResponse", [](JsonReader* answer) { ReadPlay(TeamBattlePlayResponse::CreateFromJson(answer)); }},
    {"TeamBattlePlayResponse (text)",
     [](JsonReader* answer) { ReadPlay(TeamBattlePlayResponse::CreateFromJson(answer->ToString())); }},
    {"TeamBattleCharacterModel (text)",
     [](JsonReader* answer) {
         // The "(text)" rows turn the answer back into a string and use the overload that takes
         // text, so the same input format serves both ways into a record.
         auto* fighters = managed::Array<TeamBattleCharacterModel*>::New(1);
         (*fighters)[0] = TeamBattleCharacterModel::CreateFromJson(answer->ToString());
         ReadFighters(fighters);
     }},
    {"TeamBattleEnemyModel", [](JsonReader* answer) { ReadOpponent(TeamBattleEnemyModel::CreateFromJson(answer)); }},
    {"TeamBattleIndexResponse",
     [](JsonReader* answer) { ReadSummary(TeamBattleIndexResponse::CreateFromJson(answer->ToString())); }, true},
    {"TeamBattleIndexResponse.RankingPresent",
     [](JsonReader* answer) {
         TeamBattleIndexResponse::RankingPresent* reward = TeamBattleIndexResponse::RankingPresent::Parse(answer);
         reward->ToPresent();
         reward->get_Text();
     },
     true},
    {"TeamBattlePrepareResponse",
     [](JsonReader* answer) { ReadPreparation(TeamBattlePrepareResponse::CreateFromJson(answer)); }},
    {"TeamBattlePrepareResponse (text)",
     [](JsonReader* answer) { ReadPreparation(TeamBattlePrepareResponse::CreateFromJson(answer->ToString())); }},
    {"TeamBattleTeamInfoModel",
     [](JsonReader* answer) { ReadTeamInfo(TeamBattleTeamInfoModel::CreateFromJson(answer)); }},
    {"TeamBattleTeamInfoModel (text)",
     [](JsonReader* answer) { ReadTeamInfo(TeamBattleTeamInfoModel::CreateFromJson(answer->ToString())); }},
    {"TeamBattleEnemyInfoModel",
     [](JsonReader* answer) { TeamBattleEnemyInfoModel::CreateFromJson(answer)->get_LeaderCharacter(); }},
    {"TeamBattleEnemyInfoModel (text)",
     [](JsonReader* answer) { TeamBattleEnemyInfoModel::CreateFromJson(answer->ToString())->get_LeaderCharacter(); }},
    {"TeamBattleApi rematching answer",
     [](JsonReader* answer) { ReadOpponents(Vantor::Common::Api::TeamBattleApi::ApplyRematchingAnswer(answer)); }},
    {"TeamBattleFinishResponse",
     [](JsonReader* answer) { ReadFinish(TeamBattleFinishResponse::CreateFromJson(answer)); }},
    {"TeamBattleFinishResponse (text)",
     [](JsonReader* answer) { ReadFinish(TeamBattleFinishResponse::CreateFromJson(answer->ToString())); }},
    {"TeamBattleRankingResponse",
     [](JsonReader* answer) { ReadRanking(TeamBattleRankingResponse::CreateFromJson(answer)); }},
    {"TeamBattleRankingResponse (text)",
     [](JsonReader* answer) { ReadRanking(TeamBattleRankingResponse::CreateFromJson(answer->ToString())); }},
    {"TeamBattleRankingPlayerInfoModel",
     [](JsonReader* answer) { TeamBattleRankingPlayerInfoModel::CreateFromJson(answer)->get_Characters(); }},
    {"TeamBattleRankingPlayerInfoModel (text)",
     [](JsonReader* answer) {
         TeamBattleRankingPlayerInfoModel::CreateFromJson(answer->ToString())->get_Characters();
     }},
    {"QuestBattlePlayResponse",
     [](JsonReader* answer) { ReadPlay(Vantor::Common::Api::QuestBattleApi::ParseQuestBattlePlayResponse(answer)); },
     true},
    {"QuestBattleFinishResponse",
     [](JsonReader* answer) {
         // Goes through the API's own parse function, not through a CreateFromJson of the record,
         // and the type it returns selects the quest form of ReadFinish.
         ReadFinish(Vantor::Common::Api::QuestBattleApi::ParseQuestBattleFinishResponse(answer));
     },
     true},
    {"QuestBattleContinueResponse",
     [](JsonReader* answer) {
         ReadPlayer(Vantor::Common::Api::QuestBattleApi::ParseQuestBattleContinueResponse(answer)->get_Player());
     }},
};

}  // namespace

// Runs one input: choose a row, build the record, judge the exception. It returns 0 whether the
// answer was accepted or refused; a fault is signalled by abort, which libFuzzer treats as a crash
// and for which it keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    // Without a first byte there is no row to choose. One byte is enough: the text is then empty,
    // and the chosen record is built from an empty answer.
    if (size < 1) return 0;
    const Builder& builder = kBuilders[data[0] % std::size(kBuilders)];
    // The input buffer has no terminating zero, so the length is passed explicitly. With size 1 it
    // is 0, which gives an empty string, and zero bytes inside the text are kept by std::string
    // instead of ending it.
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // The reader is created inside the caught call, so text it rejects on construction is judged
    // in the same way as a failure while the record is built or read.
    System::Exception* error = managed::CatchManaged([&] { builder.build(managed::New<JsonReader>(text)); });
    managed::Class* kind = error ? managed::GetObjectClass(error) : nullptr;
    // The class must match exactly; an exception derived from FormatException would count as a
    // fault. KeyNotFoundException passes only for rows with `masterRows` set. Without an error
    // `kind` is null, and the leading test keeps it from being compared.
    if (error && kind != managed::ClassOf<System::FormatException>() &&
        !(builder.masterRows && kind == managed::ClassOf<System::Collections::Generic::KeyNotFoundException>())) {
        // The record's name is printed because the input itself holds only a number, whose meaning
        // depends on the table's present size and order.
        std::fprintf(stderr, "fuzz_api_answer (%s): %s\n", builder.record, managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    return 0;
}
