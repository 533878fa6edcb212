#pragma once
// Small requests of the economy screens and the developer sample: selling characters or soul
// pieces, redeeming a serial code, and the server's sample-information route.
#include <cstdint>

#include "game/api/BaseApiRequest.h"
#include "game/model/EconomyRecords.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

class JsonReader;

class SampleApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", SampleApi, BaseApiRequest)
  public:
    // The server's developer route with a fixed test player.
    static constexpr const char* SamplePath = "sample/get_info?_force_player_id=1";

    void GetSampleInfo(Pinwale::Action<Model::SampleInfoResponse*>* onSuccess, ErrorCallback* onError);
    static Model::SampleInfoResponse* ParseSampleInfo(JsonReader* json);
};

class SellApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", SellApi, BaseApiRequest)
  public:
    using IdList = System::Collections::Generic::List<int32_t>;

    // The sold kind's list and the player go to the shared user state before the caller hears.
    void RequestExecute(Model::SellType sellType, IdList* sellIds, int32_t amount,
                        Pinwale::Action<Model::SellResponse*>* onSuccess, ErrorCallback* onError);
};

class SerialCodeApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", SerialCodeApi, BaseApiRequest)
  public:
    SerialCodeApi() = default;
    SerialCodeApi(int32_t campaignId, System::String* serial) { Ctor(campaignId, serial); }
    void Ctor(int32_t campaignId, System::String* serial) {
        campaignId_ = campaignId;
        serial_ = serial;
    }

    void Register(Pinwale::Action<Model::SerialCodeRegisterResponse*>* onSuccess, ErrorCallback* onError);

  private:
    int32_t campaignId_ = 0;
    System::String* serial_ = nullptr;
};

}  // namespace Vantor::Common::Api
