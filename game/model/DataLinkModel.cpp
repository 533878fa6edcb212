/*
 * Turns the data-linking parts of a server answer into records. Two kinds of damage are treated
 * differently: a Game Center id that cannot be opened is logged and dropped so the other links
 * still load, while malformed destination users raise a FormatException to the caller. Decrypt
 * joins the answer's initialization vector with the session key, so that key must be set before a
 * model with an encrypted id is parsed. Destination players are matched through World's keys, so
 * the world selection has to be in place before the response is parsed.
 */
#include "game/model/DataLinkModel.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "game/api/AesCrypt.h"
#include "game/api/JsonReader.h"
#include "game/common/World.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

System::String* LinkKey(const char* key) { return System::String::New(key); }

// The Game Center id, or none when it does not open; the warning names the reason, never the value.
System::String* OpenGameCenterId(JsonReader* json) {
    System::String* id = nullptr;
    System::Exception* failure = managed::CatchManaged([&] {
        // The vector is decoded before the id is looked for, so a vector that is not Base64 ends
        // in the warning even when the answer has no id.
        managed::Array<uint8_t>* iv = managed::corlib::Managed::FromBase64String(
            json->GetString(LinkKey(DataLinkModel::InitializationVectorKey), nullptr));
        if (!json->HasField(LinkKey(DataLinkModel::AppleGameCenterIdKey))) return;
        id = DataLinkModel::Decrypt(iv, json->GetString(LinkKey(DataLinkModel::AppleGameCenterIdKey), nullptr));
    });
    if (failure != nullptr) {
        Pinwale::Logger::Get<DataLinkModel>()->Warn(System::String::Concat(
            MORVA_LITERAL("the linked Game Center id does not decrypt: "), failure->get_Message()));
        return nullptr;
    }
    return id;
}
}  // namespace

DataLinkModel* DataLinkModel::CreateFromJson(JsonReader* json) {
    auto* model = managed::New<DataLinkModel>();
    // The vector's presence decides whether the id is tried at all: without it the id stays null
    // and nothing is logged, even if ciphertext is there.
    if (json->HasField(LinkKey(InitializationVectorKey))) model->appleGameCenterId_ = OpenGameCenterId(json);
    if (json->HasField(LinkKey(GpgsIdKey))) model->gpgsId_ = json->GetString(LinkKey(GpgsIdKey), nullptr);
    if (json->HasField(LinkKey(FacebookIdKey))) model->facebookId_ = json->GetString(LinkKey(FacebookIdKey), nullptr);
    return model;
}

System::String* DataLinkModel::Decrypt(managed::Array<uint8_t>* iv, System::String* data) {
    Pinwale::Accounts::SessionKey* session = Pinwale::Accounts::SessionKey::Resolve();
    // Raised as a managed exception, so OpenGameCenterId turns it into its warning; a direct
    // caller of Decrypt has to handle it.
    if (session == nullptr) managed::ThrowNew<System::InvalidOperationException>("session key was not set");
    managed::Array<uint8_t>* plain =
        Common::AesCrypt::Decrypt256(iv, session->ToBytes(), managed::corlib::Managed::FromBase64String(data));
    // Only NUL characters at the end are stripped: "abc" followed by two NULs becomes "abc", and a
    // text of nothing but NULs becomes empty.
    std::u16string text(managed::corlib::Managed::GetString(managed::corlib::Encoding::UTF8(), plain)->View());
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return System::String::NewUtf16(text);
}

DataLinkingResponse* DataLinkingResponse::CreateFromJson(JsonReader* json) {
    auto* response = managed::New<DataLinkingResponse>();
    response->updated_ = json->GetBool(LinkKey("updated"), false);
    response->deleteCurrentUser_ = json->GetBool(LinkKey("delete_current_user"), false);
    // Without destination users the two flags are still returned and both players stay null.
    if (!json->HasField(LinkKey("destination_users"))) return response;
    JsonReader* users = json->GetJsonReader(LinkKey("destination_users"));
    if (users == nullptr) {
        managed::ThrowNew<System::FormatException>("LinkKey \"destination_users\" holds no object of players.");
    }
    System::String* selected = Common::World::GetKey(Common::World::get_SelectedWorld());
    System::String* another = Common::World::GetKey(Common::World::get_AnotherWorld());
    // A world without an entry is accepted and leaves its player null; the check keeps PlayerModel
    // from being asked to parse an absent entry.
    if (selected != nullptr && users->HasField(selected)) {
        response->destinationPlayer_ = PlayerModel::CreateFromJson(users->GetJsonReader(selected));
    }
    if (another != nullptr && users->HasField(another)) {
        response->anotherWorldPlayer_ = PlayerModel::CreateFromJson(users->GetJsonReader(another));
    }
    return response;
}

MORVA_BIND(DataLinkModel) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(CreateFromJson, kStatic).Params("json");
    MORVA_METHOD(Decrypt, kStatic).Params("iv, data");
    MORVA_PROPERTY(AppleGameCenterId);
    MORVA_PROPERTY(GpgsId);
    MORVA_PROPERTY(FacebookId);
}

MORVA_BIND(DataLinkingResponse) {
    MORVA_METHOD(CreateFromJson, managed::MethodAttr::Public | managed::MethodAttr::Static).Params("json");
    MORVA_PROPERTY(Updated);
    MORVA_PROPERTY(DeleteCurrentUser);
    MORVA_PROPERTY(DestinationPlayer);
    MORVA_PROPERTY(AnotherWorldPlayer);
}

}  // namespace Vantor::Model
