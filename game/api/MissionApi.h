#pragma once
// The mission screen's requests: the player's mission state and receiving mission rewards.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class MissionResponse;
class MissionReceiveResponse;
}  // namespace Vantor::Model
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

class JsonReader;

class MissionApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", MissionApi, BaseApiRequest)
  public:
    using IdList = System::Collections::Generic::List<int64_t>;
    using ReceiveCallback = Pinwale::Action<Model::MissionReceiveResponse*>;

    void GetCompleteMission(Pinwale::Action<Model::MissionResponse*>* onSuccess, ErrorCallback* onError, bool loading);
    // type is "free" or "period"; the shared user state takes the answer's player, and its lists when
    // they are not empty.
    void GetReward(int64_t id, System::String* type, ReceiveCallback* onSuccess, ErrorCallback* onError);
    void GetRewards(IdList* ids, System::String* type, ReceiveCallback* onSuccess, ErrorCallback* onError);

    static Model::MissionReceiveResponse* ParseReceive(JsonReader* reader);
};

}  // namespace Vantor::Common::Api
