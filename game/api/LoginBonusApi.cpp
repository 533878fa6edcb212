#include "game/api/LoginBonusApi.h"

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/common/User.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
void ApplyLoginBonus(Model::LoginBonusReceiveResponse* record) {
    if (record->get_Player() != nullptr) Common::User::UpdatePlayer(record->get_Player());
}
}  // namespace

void LoginBonusApi::Receive(Pinwale::Action<Model::LoginBonusReceiveResponse*>* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    SuccessCallback* build = ApiSuccess<Model::LoginBonusReceiveResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::LoginBonusReceiveResponse::CreateFromJson,
        &ApplyLoginBonus);
    // The raw answer is logged before the record is built, also when nobody listens.
    Pinwale::ILogger* log = logger;
    auto* success = managed::NewDelegate<SuccessCallback>([build, log](System::String* text) {
        log->Debug(text);
        build->Invoke(text);
    });
    CreateApiRequest(MORVA_LITERAL("login_bonus/receive"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void ResourceApi::GetItemList(Pinwale::Action<Model::ItemListResponse*>* onSuccessCallback,
                              ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::ItemListResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                   &Model::ItemListResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("item/list"), success, ApiError(onErrorCallback), true, 3, false, true)->Send();
}

MORVA_BIND(LoginBonusApi) { MORVA_METHOD(Receive).Params("onSuccess, onError"); }

MORVA_BIND(ResourceApi) { MORVA_METHOD(GetItemList).Params("onSuccess, onError"); }

}  // namespace Vantor::Common::Api
