#pragma once
// The home page's requests: the day's login bonus, and the player's item list.
#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class LoginBonusReceiveResponse;
class ItemListResponse;
}  // namespace Vantor::Model

namespace Vantor::Common::Api {

class LoginBonusApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", LoginBonusApi, BaseApiRequest)
  public:
    // The raw answer goes to the debug log; the answer's player becomes the shared one.
    void Receive(Pinwale::Action<Model::LoginBonusReceiveResponse*>* onSuccess, ErrorCallback* onError);
};

class ResourceApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", ResourceApi, BaseApiRequest)
  public:
    void GetItemList(Pinwale::Action<Model::ItemListResponse*>* onSuccess, ErrorCallback* onError);
};

}  // namespace Vantor::Common::Api
