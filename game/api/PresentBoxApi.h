#pragma once
// The present box's requests: the grouped list and receiving presents. A present that expired
// meanwhile (2109) reaches the caller's error callback; every other code is handled centrally.
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class PresentGetListResponse;
class PresentReceiveBulkResponse;
class PresentReceiveResponse;
}  // namespace Vantor::Model
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common::Api {

class JsonReader;

class PresentBoxApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", PresentBoxApi, BaseApiRequest)
  public:
    using IdList = System::Collections::Generic::List<int64_t>;

    void GetList(Pinwale::Action<Model::PresentGetListResponse*>* onSuccess, ErrorCallback* onError);
    // The shared user state takes the answer's player, and its lists when they are not empty.
    void Receive(IdList* presentIds, Pinwale::Action<Model::PresentReceiveBulkResponse*>* onSuccess,
                 ErrorCallback* onError);

    bool HandleErrorCode(HTTPResponseWrapper* response) override;

    // Every present must carry all nine keys with their JSON types; anything else fails the whole list
    // (FormatException). A group with an empty list is left out.
    static Model::PresentGetListResponse* ParseGetList(JsonReader* reader);
    static Model::PresentReceiveBulkResponse* ParseReceiveBulk(JsonReader* reader);
    static Model::PresentReceiveResponse* ParseReceive(JsonReader* reader);
};

}  // namespace Vantor::Common::Api
