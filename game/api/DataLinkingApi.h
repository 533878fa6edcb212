#pragma once
// Links to outside accounts (Game Center, Google Play game services, Facebook): link, transfer a
// linked account's data to this device, unlink. Every request is signed, goes to the secure host, is
// retried 3 times and shows the loading indicator. The outside-account secrets travel AES-encrypted
// with the session key, the IV in "X-VECTOR"; nothing here logs them.
#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class DataLinkingResponse;
class PlayerModel;
}  // namespace Vantor::Model

namespace Vantor::Common::Api {

class DataLinkingApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", DataLinkingApi, BaseApiRequest)
  public:
    using LinkCallback = Pinwale::Action<Model::DataLinkingResponse*>;

    void LinkWithGameCenter(System::String* gameCenterID, LinkCallback* onSuccess, ErrorCallback* onError);
    void TransferWithGameCenter(System::String* gameCenterID, LinkCallback* onSuccess, ErrorCallback* onError,
                                Model::PlayerModel* deleteUser);
    void LinkWithGooglePlayGameServices(System::String* gpgsID, System::String* gpgsPass, LinkCallback* onSuccess,
                                        ErrorCallback* onError);
    void TransferWithGooglePlayGameServices(System::String* gpgsID, System::String* gpgsPass, LinkCallback* onSuccess,
                                            ErrorCallback* onError, Model::PlayerModel* deleteUser);
    void UnlinkWithGooglePlayGameServices(System::String* gpgsID, LinkCallback* onSuccess, ErrorCallback* onError);
    void LinkWithFacebook(System::String* facebookID, System::String* accessToken, LinkCallback* onSuccess,
                          ErrorCallback* onError);
    void TransferWithFacebook(System::String* facebookID, System::String* accessToken, LinkCallback* onSuccess,
                              ErrorCallback* onError, Model::PlayerModel* deleteUser);
    void UnlinkWithFacebook(System::String* facebookID, LinkCallback* onSuccess, ErrorCallback* onError);

    Pinwale::Network::HTTPRequest* CreateRequest(System::String* path, LinkCallback* onSuccess, ErrorCallback* onError);
    // Base64 of the session key's AES-256 ciphertext of the text's UTF-8 bytes.
    static System::String* Encrypt(managed::Array<uint8_t>* iv, System::String* data);

    bool HandleErrorCode(HTTPResponseWrapper* response) override;

    void SetUpGameCenterRequest(Pinwale::Network::HTTPRequest* request, System::String* gameCenterID);
    void SetUpGpgsRequest(Pinwale::Network::HTTPRequest* request, System::String* gpgsID, System::String* gpgsPass);
    void SetUpFacebookRequest(Pinwale::Network::HTTPRequest* request, System::String* facebookID,
                              System::String* accessToken);
    void SetUpTransferRequest(Pinwale::Network::HTTPRequest* request, Model::PlayerModel* deleteUser);

    bool transfer = false;

  private:
    // "X-VECTOR" with a new IV and the field encrypted with it.
    static void AddEncrypted(Pinwale::Network::HTTPRequest* request, const char* field, System::String* value);
};

}  // namespace Vantor::Common::Api
