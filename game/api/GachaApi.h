#pragma once
// A gacha draw, and the wallet's balance and histories the purchase-history menu pages through.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class GachaPlayResponse;
class WalletHistoryListResponse;
}  // namespace Vantor::Model

namespace Vantor::Common::Api {

class GachaApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", GachaApi, BaseApiRequest)
  public:
    explicit GachaApi(int32_t drawGachaId) : GachaApi(managed::NoConstructorTag{}) { Ctor(drawGachaId); }
    explicit GachaApi(managed::NoConstructorTag) {}
    void Ctor(int32_t drawGachaId) { drawGachaId_ = drawGachaId; }

    // The draw reaches the shared user (and the chat) whether or not anyone listens; the caller then
    // hears the record.
    void GachaPlay(Pinwale::Action<Model::GachaPlayResponse*>* onSuccess, ErrorCallback* onError);

  private:
    int32_t drawGachaId_ = 0;
};

class WalletHistoryApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", WalletHistoryApi, BaseApiRequest)
  public:
    using WalletCallback = Pinwale::Action<Model::WalletHistoryListResponse*>;

    // Without a listener the answer is not read.
    void GetWalletAmount(WalletCallback* onSuccess, ErrorCallback* onError);
    // Page 0 is the server's default and is not sent.
    void GetChargeHistory(int32_t page, WalletCallback* onSuccess, ErrorCallback* onError);
    void GetUseGoldHistory(int32_t page, WalletCallback* onSuccess, ErrorCallback* onError);
    void GetUseCoinHistory(int32_t page, WalletCallback* onSuccess, ErrorCallback* onError);

  private:
    void SendHistory(const char* path, int32_t page, WalletCallback* onSuccess, ErrorCallback* onError);
};

}  // namespace Vantor::Common::Api
