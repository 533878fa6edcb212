/*
 * Catches the arguments of a friend-invitation launch and parks them in preferences until an
 * account can use them. The message handler splits and decodes the link data, writes three values
 * and saves once. The static check later reads the same three keys back, so it needs no instance.
 * Writer and reader share nothing but those keys.
 */
#include "game/common/FriendsInvitationManager.h"

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "game/model/PlayerAuthorization.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/web/WWW.h"

namespace Vantor::Managers {
namespace {
using Common::PlayerPrefsManager;

Pinwale::ILogger* InvitationLogger() { return Pinwale::Logger::Get<FriendsInvitationManager>(); }

System::String* Text(const char* s) { return System::String::New(s); }

// An absent key reads as the empty default, so a key never written and one holding empty text both
// count as not stored.
bool Stored(const char* key) {
    return !System::String::IsNullOrEmpty(PlayerPrefsManager::GetString(Text(key), System::String::Empty()));
}
}  // namespace

void FriendsInvitationManager::Awake() {
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    InvitationLogger()->Debug(MORVA_LITERAL("VantorFriendsInvitationMessageReceiver.Awake()"));
}

void FriendsInvitationManager::OnInvitationCodeReceived(System::String* invitationCode, System::String* extra) {
    std::u16string line = u"VantorFriendsInvitationMessageReceiver.OnInvitationCodeReceived(";
    if (invitationCode != nullptr) line += invitationCode->View();
    line += u", ";
    if (extra != nullptr) line += extra->View();
    line += u")";
    InvitationLogger()->Debug(System::String::NewUtf16(line));
    if (extra == nullptr) return;
    // For "summer%20cup/mail/x" the first part is stored as "summer cup", the second as "mail",
    // and the third is ignored.
    managed::Array<System::String*>* parts = managed::StringOps::Split(extra, u"/");
    if (parts->Length() < 2) return;
    PlayerPrefsManager::SetString(Text(PlayerPrefsManager::PrefsInvitationCode), invitationCode);
    // Decoding comes after the split, so an encoded slash (%2F) inside a campaign does not count
    // as a separator.
    PlayerPrefsManager::SetString(Text(PlayerPrefsManager::PrefsCampaignID),
                                  MorvaEngine::WWW::UnEscapeURL(parts->Get()[0]));
    PlayerPrefsManager::SetString(Text(PlayerPrefsManager::PrefsShareType),
                                  MorvaEngine::WWW::UnEscapeURL(parts->Get()[1]));
    PlayerPrefsManager::Save();
}

bool FriendsInvitationManager::IsInvitationCodePrepared() {
    Model::PlayerModel* player = Common::User::get_Player();
    if (player == nullptr || player->get_UserType() != int32_t(Model::PlayerUserTypeCode::Normal)) return false;
    // The user type alone is not enough: an authorized device id and a session key must exist
    // before the stored values are looked at.
    if (System::String::IsNullOrEmpty(Model::PlayerAuthorization::get_AuthorizedDeviceId()) ||
        !Pinwale::Accounts::SessionKey::Exists())
        return false;
    return Stored(PlayerPrefsManager::PrefsInvitationCode) && Stored(PlayerPrefsManager::PrefsCampaignID) &&
           Stored(PlayerPrefsManager::PrefsShareType);
}

MORVA_BIND(FriendsInvitationManager) {
    using namespace managed;
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnInvitationCodeReceived, MethodAttr::Public | MethodAttr::Virtual).Params("invitationCode, extra");
    MORVA_METHOD(IsInvitationCodePrepared, MethodAttr::Public | MethodAttr::Static);
}

}  // namespace Vantor::Managers
