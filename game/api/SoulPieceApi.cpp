/*
 * Reads and upgrades a character's soul-piece nodes on the server and brings the shared User in
 * line with the answers. The index call only returns its record, and both UpdateNode forms meet in
 * SendUpdate, which also updates the player. The special soul-piece call replaces more of the
 * state: its answer is first read whole into a SpecialAnswer, then applied to the player,
 * characters, teams and item amounts. Its callback receives the updated character and whether the
 * maximum level was reached.
 */
#include "game/api/SoulPieceApi.h"

#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/CharacterApi.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Model::CharacterModel;
using Model::SoulPieceResponse;
using Model::SoulPieceUpdateResponse;

// Used as the update step of SendUpdate; of the whole answer, only the player is written to User.
void ApplySoulPieceUpdate(SoulPieceUpdateResponse* record) { User::UpdatePlayer(record->get_Player()); }

// The special soul-piece answer as read, before anything is applied.
struct SpecialAnswer {
    // The struct only holds pointers and one id between reading and applying. It has no cleanup of
    // its own, and the defaults stand until ReadSpecialAnswer fills them.
    Model::PlayerModel* player = nullptr;
    User::CharacterList* characters = nullptr;
    int32_t updateCharacterId = 0;
    User::TeamList* teams = nullptr;
    User::ItemList* items = nullptr;
    System::Collections::Generic::List<int32_t>* maxLevelIds = nullptr;
};

// Nothing in here touches User. If a read raises an exception partway, the half-filled answer is
// dropped and the shared state stays as it was.
void ReadSpecialAnswer(JsonReader* reader, SpecialAnswer& answer) {
    answer.player = Model::PlayerModel::CreateFromJson(Model::RequiredJsonReader(reader, "player"));
    answer.characters = Model::ReadCharacters(reader, "characters");
    answer.updateCharacterId = reader->GetValue<int32_t>(MORVA_LITERAL("update_character_id"), 0);
    answer.teams = Model::ReadTeams(reader, "teams", true);
    auto* items = reader->GetJsonReaderList(MORVA_LITERAL("special_soul_piece_items"));
    // The count passed here only reserves room; the loop below adds the entries one by one.
    answer.items = managed::New<User::ItemList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) answer.items->Add(Model::BaseItemModel::CreateFromJson((*items)[i]));
    answer.maxLevelIds = reader->GetIntList(MORVA_LITERAL("be_max_level_in_spec_character_ids"));
}

// Held items take the answer's amounts; items the player does not hold are not added.
void ApplySpecialItems(User::ItemList* answerItems) {
    User::ItemList* held = User::get_Items();
    // With nothing held or nothing answered there is no amount to change, so the index is not
    // built.
    if (held == nullptr || held->Count() == 0 || answerItems->Count() == 0) return;
    // The held items indexed once (the first of a repeated id, as a search from the front finds): an answer and a
    // bag of many thousands each must not cost their product.
    auto* byId = managed::New<System::Collections::Generic::Dictionary<int32_t, Model::BaseItemModel*>>(held->Count());
    for (int32_t k = 0; k < held->Count(); ++k) {
        Model::BaseItemModel* mine = (*held)[k];
        // TryAdd keeps the entry already there, so for a repeated id the first held item wins.
        // Null entries are skipped because their id cannot be read.
        if (mine != nullptr) byId->TryAdd(mine->get_MItemId(), mine);
    }
    for (int32_t i = 0; i < answerItems->Count(); ++i) {
        Model::BaseItemModel* item = (*answerItems)[i];
        Model::BaseItemModel* mine = nullptr;
        // The amount is overwritten, not added. With held items 10 (amount 5) and 20 (amount 1),
        // an answer of 10 with 3 and 30 with 7 leaves 10 at 3, 20 at 1, and ignores 30.
        if (item != nullptr && byId->TryGetValue(item->get_MItemId(), &mine)) mine->set_Amount(item->get_Amount());
    }
}
}  // namespace

void SoulPieceApi::GetSoulPieceNode(int32_t playerCharacterId, Pinwale::Action<SoulPieceResponse*>* onSuccessCallback,
                                    ErrorCallback* onErrorCallback) {
    SuccessCallback* success =
        ApiSuccess<SoulPieceResponse>(logger, onSuccessCallback, onErrorCallback, &SoulPieceResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("soul_piece/index"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("player_character_id"), System::String::New(std::to_string(playerCharacterId)));
    request->Send();
}

// The list form sends several levels in one level field, joined with commas; the other overload
// sends a single number, such as "5", in the same field.
void SoulPieceApi::UpdateNode(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType,
                              IntList* levels, UpdateCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SendUpdate(playerCharacterId, nodeId, unlockConsumeType, JoinRequestIds(levels, ','), onSuccessCallback,
               onErrorCallback);
}

void SoulPieceApi::UpdateNode(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType,
                              int32_t level, UpdateCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SendUpdate(playerCharacterId, nodeId, unlockConsumeType, System::String::New(std::to_string(level)),
               onSuccessCallback, onErrorCallback);
}

// Takes the level as finished text, so the request need not know which overload was called.
void SoulPieceApi::SendUpdate(int32_t playerCharacterId, int32_t nodeId, System::String* unlockConsumeType,
                              System::String* level, UpdateCallback* onSuccessCallback,
                              ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<SoulPieceUpdateResponse>(
        logger, onSuccessCallback, onErrorCallback, &SoulPieceUpdateResponse::CreateFromJson, &ApplySoulPieceUpdate);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("soul_piece/update"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("player_character_id"), System::String::New(std::to_string(playerCharacterId)));
    request->AddBody(MORVA_LITERAL("node_id"), System::String::New(std::to_string(nodeId)));
    request->AddBody(MORVA_LITERAL("unlock_consume_type"), unlockConsumeType);
    request->AddBody(MORVA_LITERAL("level"), level);
    request->Send();
}

void SoulPieceApi::UpdateSpecialNode(int32_t playerCharacterId, IntList* itemIds, IntList* quantities,
                                     SpecialCallback* onSuccessCallback) {
    // The delegate captures the logger and the id by value and not this object, so
    // ApplySpecialNodeAnswer has to be callable without an instance.
    Pinwale::ILogger* log = logger;
    auto* success =
        managed::NewDelegate<SuccessCallback>([log, playerCharacterId, onSuccessCallback](System::String* text) {
            // Without a callback the answer is dropped unread, and User keeps its old characters,
            // teams and items.
            if (onSuccessCallback == nullptr) return;
            CharacterModel* updated = nullptr;
            bool reachedMaxLevel = false;
            // Reading and applying both run inside the guard, but the caller's callback runs
            // outside it, so an exception raised there is not taken for a bad answer.
            System::Exception* failure = managed::CatchManaged([&] {
                updated = ApplySpecialNodeAnswer(ApiCallDetail::ReaderOver(text), playerCharacterId, reachedMaxLevel);
            });
            if (failure != nullptr) {
                // This method has no error callback to offer, so null is passed both here and to
                // the request below.
                ApiCallDetail::ReportInvalidResponse(log, nullptr, failure);
                return;
            }
            // The character may be null when the answer's list does not hold the updated id, so a
            // callback has to allow for that.
            onSuccessCallback->Invoke(updated, reachedMaxLevel);
        });
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("soul_piece/use_special_soul_piece"), success, nullptr, true, 3, false, true);
    request->AddBody(MORVA_LITERAL("player_character_id"), System::String::New(std::to_string(playerCharacterId)));
    // Ids and quantities travel as two separate joined lists that correspond by position, so both
    // must be passed in the same order and length.
    request->AddBody(MORVA_LITERAL("m_item_ids"), JoinRequestIds(itemIds, ','));
    request->AddBody(MORVA_LITERAL("quantities"), JoinRequestIds(quantities, ','));
    request->Send();
}

CharacterModel* SoulPieceApi::ApplySpecialNodeAnswer(JsonReader* reader, int32_t playerCharacterId,
                                                     bool& reachedMaxLevel) {
    SpecialAnswer answer;
    // The whole answer must be read before the first User call below; mixing the two could leave a
    // new player beside old characters if a later field fails.
    ReadSpecialAnswer(reader, answer);
    // The flag is looked up by the id the caller asked about, while the returned character is
    // found by the id in the answer. For id 12 and a list of 12 and 40 the flag is true.
    reachedMaxLevel = answer.maxLevelIds->Contains(playerCharacterId);
    User::UpdatePlayer(answer.player);
    User::set_Characters(answer.characters);
    User::set_Teams(answer.teams);
    ApplySpecialItems(answer.items);
    // The search runs over the list just stored in User, so the caller gets the same object that
    // User was given, not a copy.
    for (int32_t i = 0; i < answer.characters->Count(); ++i) {
        CharacterModel* character = (*answer.characters)[i];
        if (character != nullptr && character->get_Id() == answer.updateCharacterId) return character;
    }
    return nullptr;
}

MORVA_BIND(SoulPieceApi) {
    MORVA_METHOD(GetSoulPieceNode).Params("playerCharacterId, onSuccess, onError");
    // Both UpdateNode forms are told apart by their fourth parameter, a list or a single level, so
    // the signatures are spelled out. SendUpdate is not registered.
    MORVA_OVERLOAD(UpdateNode, (void(int32_t, int32_t, System::String*, IntList*, UpdateCallback*, ErrorCallback*)))
        .Params("playerCharacterId, nodeId, unlockConsumeType, levels, onSuccess, onError");
    MORVA_OVERLOAD(UpdateNode, (void(int32_t, int32_t, System::String*, int32_t, UpdateCallback*, ErrorCallback*)))
        .Params("playerCharacterId, nodeId, unlockConsumeType, level, onSuccess, onError");
    MORVA_METHOD(UpdateSpecialNode).Params("playerCharacterId, itemIds, quantities, onSuccess");
}

}  // namespace Vantor::Common::Api
