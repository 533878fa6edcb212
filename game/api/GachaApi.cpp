/*
 * Sends the gacha draw and the wallet's balance and history requests. A draw changes the player's
 * state: its parsed record is applied before the caller's callback hears of it, whereas the wallet
 * calls just read and hand over a record. The three histories differ only in their path and share
 * SendHistory.
 */
#include "game/api/GachaApi.h"

#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {

// The gacha id was fixed when the object was constructed, so calling this again on the same object
// asks for another draw of the same gacha.
void GachaApi::GachaPlay(Pinwale::Action<Model::GachaPlayResponse*>* onSuccessCallback,
                         ErrorCallback* onErrorCallback) {
    // Apply is passed as a separate step, so updating the player does not depend on the caller's
    // callback.
    SuccessCallback* success = ApiSuccessApplied<Model::GachaPlayResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::GachaPlayResponse::CreateFromJson,
        [](Model::GachaPlayResponse* record) { record->Apply(); });
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("gacha/play"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("gacha_id"), System::String::New(std::to_string(drawGachaId_)));
    request->Send();
}

// Balance and histories arrive in the same record type but through different readers. This path
// needs CreateFromJsonAmount; the history paths need CreateFromJsonHistory.
void WalletHistoryApi::GetWalletAmount(WalletCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::WalletHistoryListResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::WalletHistoryListResponse::CreateFromJsonAmount);
    CreateApiRequest(MORVA_LITERAL("wallet_history/get_wallet_amount"), success, ApiError(onErrorCallback), true, 3,
                     false, true)
        ->Send();
}

void WalletHistoryApi::GetChargeHistory(int32_t page, WalletCallback* onSuccessCallback,
                                        ErrorCallback* onErrorCallback) {
    SendHistory("wallet_history/get_charge_history", page, onSuccessCallback, onErrorCallback);
}

void WalletHistoryApi::GetUseGoldHistory(int32_t page, WalletCallback* onSuccessCallback,
                                         ErrorCallback* onErrorCallback) {
    SendHistory("wallet_history/get_use_gold_history", page, onSuccessCallback, onErrorCallback);
}

void WalletHistoryApi::GetUseCoinHistory(int32_t page, WalletCallback* onSuccessCallback,
                                         ErrorCallback* onErrorCallback) {
    SendHistory("wallet_history/get_use_coin_history", page, onSuccessCallback, onErrorCallback);
}

// The caller passes the full endpoint path and the page it wants; each call fetches one page, and
// moving through pages is left to the caller.
void WalletHistoryApi::SendHistory(const char* path, int32_t page, WalletCallback* onSuccessCallback,
                                   ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::WalletHistoryListResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::WalletHistoryListResponse::CreateFromJsonHistory);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(System::String::Intern(path), success, ApiError(onErrorCallback), true, 3, false, true);
    // Page 0 adds no field, while page 2 adds "page" with the text "2". There is no range check,
    // so a negative page would be sent as it is.
    if (page != 0) request->AddBody(MORVA_LITERAL("page"), System::String::New(std::to_string(page)));
    request->Send();
}

MORVA_BIND(GachaApi) {
    // The constructor is registered with its parameter because a GachaApi needs its gacha id
    // before GachaPlay can name a draw.
    MORVA_CTOR().Params("drawGachaId");
    MORVA_METHOD(GachaPlay).Params("onSuccess, onError");
}

MORVA_BIND(WalletHistoryApi) {
    MORVA_METHOD(GetWalletAmount).Params("onSuccess, onError");
    MORVA_METHOD(GetChargeHistory).Params("page, onSuccess, onError");
    MORVA_METHOD(GetUseGoldHistory).Params("page, onSuccess, onError");
    MORVA_METHOD(GetUseCoinHistory).Params("page, onSuccess, onError");
}

}  // namespace Vantor::Common::Api
