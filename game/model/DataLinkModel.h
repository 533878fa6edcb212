#pragma once
// The player's links to outside accounts: DataLinkModel (from the start-up answer's "data_link"; the
// Game Center id travels encrypted with the session key) and DataLinkingResponse (the answer of every
// data-linking request: what changed and the destination account's players in both worlds).
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

class PlayerModel;

class DataLinkModel : public System::Object {
    MORVA_CLASS("Vantor.Model", DataLinkModel, System::Object)
  public:
    static constexpr const char* AppleGameCenterIdKey = "apple_game_center_id";
    static constexpr const char* GpgsIdKey = "gpgs_id";
    static constexpr const char* FacebookIdKey = "facebook_id";
    static constexpr const char* InitializationVectorKey = "initialization_vector";

    // An encrypted id that does not open (a bad IV, ciphertext or no session key) leaves that id none,
    // with one warning; FormatException for a null reader.
    static DataLinkModel* CreateFromJson(Common::Api::JsonReader* json);
    // The session key's AES-256 plaintext of the Base64 ciphertext, without the trailing zeros.
    static System::String* Decrypt(managed::Array<uint8_t>* iv, System::String* data);

    System::String* get_AppleGameCenterId() const { return appleGameCenterId_; }
    void set_AppleGameCenterId(System::String* value) { appleGameCenterId_ = value; }
    System::String* get_GpgsId() const { return gpgsId_; }
    void set_GpgsId(System::String* value) { gpgsId_ = value; }
    System::String* get_FacebookId() const { return facebookId_; }
    void set_FacebookId(System::String* value) { facebookId_ = value; }

  private:
    System::String* appleGameCenterId_ = nullptr;
    System::String* gpgsId_ = nullptr;
    System::String* facebookId_ = nullptr;
};

class DataLinkingResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", DataLinkingResponse, System::Object)
  public:
    // FormatException for a null reader, a "destination_users" that is not an object, and a player
    // entry the player record refuses.
    static DataLinkingResponse* CreateFromJson(Common::Api::JsonReader* json);

    bool get_Updated() const { return updated_; }
    void set_Updated(bool value) { updated_ = value; }
    bool get_DeleteCurrentUser() const { return deleteCurrentUser_; }
    void set_DeleteCurrentUser(bool value) { deleteCurrentUser_ = value; }
    PlayerModel* get_DestinationPlayer() const { return destinationPlayer_; }
    void set_DestinationPlayer(PlayerModel* value) { destinationPlayer_ = value; }
    PlayerModel* get_AnotherWorldPlayer() const { return anotherWorldPlayer_; }
    void set_AnotherWorldPlayer(PlayerModel* value) { anotherWorldPlayer_ = value; }

  private:
    bool updated_ = false;
    bool deleteCurrentUser_ = false;
    PlayerModel* destinationPlayer_ = nullptr;
    PlayerModel* anotherWorldPlayer_ = nullptr;
};

}  // namespace Vantor::Model
