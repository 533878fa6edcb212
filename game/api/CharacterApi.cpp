/*
 * Sends the character requests and, for two of them, writes the answer into the shared data held
 * by User. Each method wraps the caller's callbacks, builds a signed request with a retry count of
 * 3 and sends it; body fields have to go in between building and sending. Applying a link replaces
 * the shared teams and characters as a whole. A limit break edits the shared character list step
 * by step, so there the order of the steps matters.
 */
#include "game/api/CharacterApi.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Model::CharacterLinkResponse;
using Model::LimitBreakExecuteResponse;

// ApiSuccess is given a function to build the record, and C++ allows no pointer to a constructor,
// hence this wrapper.
LimitBreakExecuteResponse* ReadLimitBreak(JsonReader* reader) {
    return managed::New<LimitBreakExecuteResponse>(reader);
}

// The materials leave the box in one pass over it (a search of the box for each material cost their product). As
// removing each in turn did: an id the box holds twice stops there with the materials before it gone, and an id the
// box does not hold, or named twice, removes nothing more.
void RemoveMaterials(System::Collections::Generic::List<int32_t>* ids) {
    User::CharacterList* box = User::get_Characters();
    // With no box or no materials there is nothing to remove. The id list itself must not be null
    // once a box exists.
    if (box == nullptr || ids->Count() == 0) return;
    // Counts are kept, not just presence, because an id held twice has to stop the removal.
    std::unordered_map<int32_t, int32_t> held;  // id -> characters of the box with it
    held.reserve(size_t(box->Count()));
    for (int32_t i = 0; i < box->Count(); ++i)
        if (Model::CharacterModel* character = (*box)[i]) ++held[character->get_Id()];
    std::unordered_set<int32_t> leaving;
    bool twice = false;
    // With box ids 5, 7, 7, 9 and materials 5, 7, 9: 5 is marked, 7 has a count of 2 and ends the
    // loop, and 9 is never looked at. Character 5 is then removed and the exception raised. With
    // materials 5, 5 the set simply holds 5 once.
    for (int32_t i = 0; i < ids->Count() && !twice; ++i) {
        const auto found = held.find((*ids)[i]);
        if (found == held.end()) continue;
        twice = found->second > 1;
        if (!twice) leaving.insert(found->first);
    }
    if (!leaving.empty())
        box->RemoveAll(
            [&leaving](Model::CharacterModel* c) { return c != nullptr && leaving.count(c->get_Id()) != 0; });
    // Raised after the removal, so the materials before the repeated id are already gone from the
    // box.
    if (twice) managed::ThrowNew<System::InvalidOperationException>("Sequence contains more than one matching element");
}

// The materials go first. If RemoveMaterials raises, neither the base character nor the player
// record is updated.
void ApplyLimitBreak(LimitBreakExecuteResponse* record) {
    RemoveMaterials(record->MaterialCharacterIds);
    User::UpdateCharacters(record->BaseCharacter);
    User::UpdatePlayer(record->Player);
}
}  // namespace

// Ids 3, 14 and 15 with ',' give "3,14,15"; a null or empty list gives an empty string. No
// separator is put before the first id or after the last.
System::String* JoinRequestIds(System::Collections::Generic::List<int32_t>* ids, char separator) {
    std::string text;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (i > 0) text += separator;
        text += std::to_string((*ids)[i]);
    }
    return System::String::New(text);
}

// The answer goes to the callback as a record; this method itself does not store it in User.
void CharacterApi::GetCharacterList(Pinwale::Action<Model::CharacterListResponse*>* onSuccessCallback,
                                    ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::CharacterListResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                        &Model::CharacterListResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("character/get_all"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void BookApi::GetCharacterBookState(Pinwale::Action<BookList*>* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success =
        ApiSuccess<BookList>(logger, onSuccessCallback, onErrorCallback, &Model::BookModel::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("character_book/get_all_to_update"), success, ApiError(onErrorCallback), true, 3,
                     false, true)
        ->Send();
}

void CharacterLinkApi::RequestApplyLink(int32_t characterId, IdList* linkedCharacterIds,
                                        Pinwale::Action<CharacterLinkResponse*>* onSuccessCallback,
                                        ErrorCallback* onErrorCallback) {
    // No callback check here: the caller gives both, and a missing one raises as a null call would.
    Pinwale::ILogger* log = logger;
    // The closure captures the logger and both callbacks, not the request object. Parsing alone is
    // guarded: an unreadable answer is reported through ReportInvalidResponse and returns before
    // any shared data is touched.
    auto* success =
        managed::NewDelegate<SuccessCallback>([log, onSuccessCallback, onErrorCallback](System::String* text) {
            CharacterLinkResponse* record = nullptr;
            System::Exception* failure = managed::CatchManaged(
                [&] { record = CharacterLinkResponse::CreateFromJson(ApiCallDetail::ReaderOver(text)); });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
                return;
            }
            // Teams and characters are stored before the callback runs, so onSuccess already finds
            // the new data in User.
            User::set_Teams(record->Teams);
            User::set_Characters(record->Characters);
            managed::Ptr<Pinwale::Action<CharacterLinkResponse*>>(onSuccessCallback)->Invoke(record);
        });
    auto* error = managed::NewDelegate<ErrorCallback>([onErrorCallback](HTTPResponseWrapper* response) {
        // A null response is dropped here, so onError can rely on getting a real one.
        if (response != nullptr) managed::Ptr<ErrorCallback>(onErrorCallback)->Invoke(response);
    });
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("character_link/apply_link"), success, error, true, 3, false, true);
    // The two endpoints are sent different separators: ids 3 and 14 go out as "3&14" here but as
    // "3,14" in RequestExecute.
    request->AddBody(MORVA_LITERAL("linked_character_ids"), JoinRequestIds(linkedCharacterIds, '&'));
    request->AddBody(MORVA_LITERAL("character_id"), System::String::New(std::to_string(characterId)));
    request->Send();
}

void LimitBreakApi::RequestExecute(int32_t baseCharacterId, IdList* materialCharacterIds,
                                   Pinwale::Action<LimitBreakExecuteResponse*>* onSuccessCallback,
                                   ErrorCallback* onErrorCallback) {
    // ApplyLimitBreak is handed over rather than called, because it needs the record that
    // ReadLimitBreak builds from the answer.
    SuccessCallback* success = ApiSuccess<LimitBreakExecuteResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                     &ReadLimitBreak, &ApplyLimitBreak);
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("limit_break/execute"), success,
                                                              ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("base_character_id"), System::String::New(std::to_string(baseCharacterId)));
    request->AddBody(MORVA_LITERAL("material_character_ids"), JoinRequestIds(materialCharacterIds, ','));
    request->Send();
}

MORVA_BIND(CharacterApi) { MORVA_METHOD(GetCharacterList).Params("onSuccess, onError"); }

MORVA_BIND(BookApi) { MORVA_METHOD(GetCharacterBookState).Params("onSuccess, onError"); }

MORVA_BIND(CharacterLinkApi) {
    MORVA_METHOD(RequestApplyLink).Params("characterId, linkedCharacterIds, onSuccess, onError");
}

MORVA_BIND(LimitBreakApi) {
    MORVA_METHOD(RequestExecute).Params("baseCharacterId, materialCharacterIds, onSuccess, onError");
}

}  // namespace Vantor::Common::Api
