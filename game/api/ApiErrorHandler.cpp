/*
 * Turns the error code of a server answer into what the player sees: a popup, often with a change
 * of scene behind its button. BeforeHandleErrorCode takes the codes that need special treatment or
 * lead to another scene; HandleErrorCode takes those that need just a popup over the current one.
 * Each returns true when it has dealt with the code and false when it leaves it. The code groups
 * choose the path, and the Open methods build the popup, whose button carries the action to run
 * later. Text keys are localized on the way, and a missing key or text shows as an empty string.
 */
#include "game/api/ApiErrorHandler.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/ApiScreens.h"
#include "game/api/JsonReader.h"
#include "game/common/CommonPopup.h"
#include "game/common/Config.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/NoticePopups.h"
#include "game/common/SimpleRequest.h"
#include "game/common/UI/FadeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/application/Application.h"

namespace Vantor::Common::Api {
namespace {
// The code groups the two steps act on (the enumerators unqualified inside this scope only).
struct ErrorCodeGroups {
    using enum ApiErrorCode;

    // IsDefined searches this list, so a code left out of it is unknown to both steps, even when a
    // group or the switch below names it. A new enumerator has to be added here, and the count
    // under the list raised with it.
    static constexpr ApiErrorCode kAllCodes[] = {InvalidResponse,
                                                 NotFoundException,
                                                 ValidationException,
                                                 InvalidMasterDataException,
                                                 OutOfDateException,
                                                 ForbiddenWordsException,
                                                 TextLengthException,
                                                 NotAvailableException,
                                                 RankingDataNotFoundException,
                                                 InvalidWorldException,
                                                 InvalidLanguageException,
                                                 OwnerDifferentException,
                                                 BanPlayerException,
                                                 TutorialInvalidApiException,
                                                 TutorialInvalidStatusException,
                                                 TutorialGachaException,
                                                 TutorialQuestPlayIllegalException,
                                                 DebugLockTimeDisableException,
                                                 DebugLockTimeOverLimitException,
                                                 AlreadyReceivedException,
                                                 ItemOverflowException,
                                                 LoginBonusReceivedException,
                                                 ChatWordReceivedException,
                                                 CantUseExpUpItemException,
                                                 PresentExpiredException,
                                                 UnjustDemandException,
                                                 DemandSendCountOverException,
                                                 DemandStockCountOverException,
                                                 FriendCountOverException,
                                                 WasFriendException,
                                                 PlayerNotReceiverAllowException,
                                                 PlayerNotSenderCancelException,
                                                 PlayerNotReceiverRemoveException,
                                                 AlreadyCanceledDemandException,
                                                 AlreadyDeniedDemandException,
                                                 CantDemandByFriendCountOverException,
                                                 DemandSendCountOverInDayException,
                                                 FriendAcceptCountOverInDayException,
                                                 CharacterLinkException,
                                                 InvalidDrawerTypeException,
                                                 GachaRateException,
                                                 GachaIllegalTimeException,
                                                 TutorialGachaIllegalException,
                                                 GachaOutOfDateException,
                                                 SellingNotPermittedException,
                                                 DuplicateTeamRoleException,
                                                 DuplicateTeamCharacterException,
                                                 MainTeamRequiredLeaderCharacterException,
                                                 MainTeamIsNotSetException,
                                                 AuthenticationException,
                                                 AuthCountException,
                                                 NotMatchCurrentResourceUpdateException,
                                                 InvalidStringException,
                                                 OpensslPrivateKeyException,
                                                 DecryptKeyException,
                                                 NonNameParamException,
                                                 UnknownPlatformException,
                                                 PlayerNameUpdateLimitExceededException,
                                                 CantPlayQuestException,
                                                 InvalidQuestResultException,
                                                 CantPlayWithFriendException,
                                                 CantPlayCharacterMaxException,
                                                 QuestOutOfDateException,
                                                 QuestNotNeedToBuyApException,
                                                 MissionReceivedException,
                                                 MissionReceivedExpiredException,
                                                 NotEnoughFriendPointException,
                                                 ExceedFriendPointException,
                                                 NotEnoughCoinException,
                                                 ExceedCoinException,
                                                 NotEnoughGoldException,
                                                 ExceedGoldException,
                                                 NotEnoughGachaTicketException,
                                                 NotEnoughApException,
                                                 ExceedApException,
                                                 NotEnoughSoulPieceItemException,
                                                 ExceedCharacterException,
                                                 ExceedMaxCharacterException,
                                                 ExceedMaxTeamsException,
                                                 ExceedJoinRoomException,
                                                 InvalidChannelPassException,
                                                 InvalidInviteCodeException,
                                                 RegisteredInviteException,
                                                 InvalidShareTypeException,
                                                 CantCreateInviteCodeRetryMaxException,
                                                 InviteNotExistException,
                                                 InviteMessageNotExistException,
                                                 DataTransferAccountNotFoundException,
                                                 DataTransferInvalidDeleteInfoException,
                                                 DataUnlinkInvalidAccountException,
                                                 DataLinkNotFoundAccountException,
                                                 DataLinkSameAccountException,
                                                 DataLinkDifferentAccountException,
                                                 DataLinkAuthenticationFailedException,
                                                 AppleFeatureDeliverException,
                                                 GooglePlayPrePurchaseException,
                                                 GooglePlayPurchaseFinishedException,
                                                 BattleAlreadyEndException,
                                                 BadSelectTeamBattleEnemyException,
                                                 TeamBattleInCloseTimeException,
                                                 TeamBattleNotFinishException,
                                                 TeamBattleCannotFreePlayException,
                                                 TeamBattleIllegalAccessException,
                                                 TeamBattleOutOfRankingTimeException,
                                                 TeamBattleNotNecessaryPayBattleException,
                                                 SerialCodeNotFoundException,
                                                 SerialCodeAlreadyRegisteredSameSerialCodeException,
                                                 SerialCodeAlreadyRegisteredOtherSerialCodeException,
                                                 SerialCodeDuplicatedException,
                                                 SerialCodeCampaignOutOfDateException,
                                                 ProductSellOutOfDateException,
                                                 ExpUpItemTimeOverException,
                                                 MaintenanceModeException,
                                                 UnsupportedAppVersionException,
                                                 InvalidAuthTokenException,
                                                 MasterRecordNotFoundException,
                                                 ApiFormatException,
                                                 RecordNotFoundException,
                                                 DictionaryMasterRecordNotFoundException,
                                                 NoContent,
                                                 LoginOtherDeviceException,
                                                 DeviceNotFoundException};
    // Catches an entry added or dropped without the count being changed. It does not notice one
    // code listed twice in place of another, since it compares the length alone.
    static_assert(std::size(kAllCodes) == 122, "the server's code list has 122 members");

    // The first step's groups.
    static constexpr ApiErrorCode kToMyPage[] = {MissionReceivedException, MissionReceivedExpiredException,
                                                 ExceedCharacterException};
    // No code here stands in kToMyPage, the popup groups or the switch of BeforeHandleErrorCode as
    // well. Keep it so: a code in two places is handled by whichever is asked first, and the other
    // entry has no effect.
    static constexpr ApiErrorCode kToTitle[] = {NotFoundException,
                                                ValidationException,
                                                InvalidMasterDataException,
                                                NotAvailableException,
                                                RankingDataNotFoundException,
                                                InvalidWorldException,
                                                InvalidLanguageException,
                                                OwnerDifferentException,
                                                TutorialInvalidApiException,
                                                TutorialInvalidStatusException,
                                                TutorialGachaException,
                                                TutorialQuestPlayIllegalException,
                                                InvalidDrawerTypeException,
                                                GachaRateException,
                                                GachaIllegalTimeException,
                                                TutorialGachaIllegalException,
                                                AuthenticationException,
                                                InvalidStringException,
                                                OpensslPrivateKeyException,
                                                DecryptKeyException,
                                                UnknownPlatformException,
                                                CantPlayQuestException,
                                                InvalidQuestResultException,
                                                InvalidAuthTokenException,
                                                MasterRecordNotFoundException,
                                                ApiFormatException,
                                                RecordNotFoundException,
                                                DictionaryMasterRecordNotFoundException,
                                                NoContent,
                                                DeviceNotFoundException};
    // The second step's groups.
    static constexpr ApiErrorCode kPopupOk[] = {ForbiddenWordsException,
                                                TextLengthException,
                                                AlreadyReceivedException,
                                                ItemOverflowException,
                                                LoginBonusReceivedException,
                                                CantUseExpUpItemException,
                                                PresentExpiredException,
                                                UnjustDemandException,
                                                WasFriendException,
                                                PlayerNotReceiverAllowException,
                                                PlayerNotSenderCancelException,
                                                PlayerNotReceiverRemoveException,
                                                CharacterLinkException,
                                                GachaOutOfDateException,
                                                SellingNotPermittedException,
                                                DuplicateTeamRoleException,
                                                DuplicateTeamCharacterException,
                                                MainTeamRequiredLeaderCharacterException,
                                                MainTeamIsNotSetException,
                                                NonNameParamException,
                                                PlayerNameUpdateLimitExceededException,
                                                CantPlayWithFriendException,
                                                QuestNotNeedToBuyApException,
                                                NotEnoughFriendPointException,
                                                ExceedFriendPointException,
                                                NotEnoughCoinException,
                                                ExceedCoinException,
                                                NotEnoughGoldException,
                                                NotEnoughGachaTicketException,
                                                NotEnoughApException,
                                                ExceedApException,
                                                NotEnoughSoulPieceItemException,
                                                ExceedMaxCharacterException,
                                                ExceedMaxTeamsException,
                                                ExceedJoinRoomException,
                                                CantCreateInviteCodeRetryMaxException,
                                                InviteNotExistException,
                                                InviteMessageNotExistException,
                                                AppleFeatureDeliverException,
                                                GooglePlayPrePurchaseException,
                                                GooglePlayPurchaseFinishedException,
                                                BattleAlreadyEndException,
                                                BadSelectTeamBattleEnemyException,
                                                TeamBattleCannotFreePlayException,
                                                TeamBattleIllegalAccessException,
                                                TeamBattleOutOfRankingTimeException,
                                                TeamBattleNotNecessaryPayBattleException,
                                                SerialCodeNotFoundException,
                                                SerialCodeAlreadyRegisteredSameSerialCodeException,
                                                SerialCodeAlreadyRegisteredOtherSerialCodeException,
                                                SerialCodeDuplicatedException,
                                                SerialCodeCampaignOutOfDateException,
                                                ProductSellOutOfDateException};
    // Handled like kPopupOk except for the button, which is labelled with ui_close instead of
    // ui_ok. A code belongs in one of the two; HandleErrorCode asks kPopupOk first.
    static constexpr ApiErrorCode kPopupClose[] = {
        DemandSendCountOverException,      DemandStockCountOverException,       FriendCountOverException,
        AlreadyCanceledDemandException,    AlreadyDeniedDemandException,        CantDemandByFriendCountOverException,
        DemandSendCountOverInDayException, FriendAcceptCountOverInDayException, QuestOutOfDateException,
        ExpUpItemTimeOverException};
};

// The group's size is deduced from the array, so a group can grow without a count to keep. The
// comparison is made on plain integers, so the code need not be a valid enumerator.
template <size_t N>
bool InGroup(const ApiErrorCode (&group)[N], int32_t code) {
    return std::any_of(std::begin(group), std::end(group), [code](ApiErrorCode c) { return int32_t(c) == code; });
}

// Keeps null out of the popups: a null or empty key is not looked up at all, and a key for which
// I18n gives null also ends as an empty string. This lets callers pass an empty title for a popup
// without one.
System::String* LocalizedOrEmpty(System::String* key) {
    if (System::String::IsNullOrEmpty(key)) return System::String::Empty();
    System::String* text = I18n::GetMessage(key, nullptr);
    return text != nullptr ? text : System::String::Empty();
}

// The text form of a custom value; null when the key is absent.
System::String* CustomValueText(HTTPResponseWrapper* response, const char* key) {
    // An answer may come without a custom map, which counts the same as a map without the key.
    CustomMessageMap* custom = response->get_CustomMessage();
    System::Object* value = nullptr;
    if (custom == nullptr || !custom->TryGetValue(System::String::New(key), &value)) return nullptr;
    // A key that is present but whose value has no text form gives an empty string. Null therefore
    // means just one thing to callers, an absent key, and that is what MaintenanceNotice tests
    // before it puts in its own text or address.
    System::String* text = managed::json::TextForm(value);
    return text != nullptr ? text : System::String::Empty();
}

// Closes the popup before running what follows, so that a following action which opens the popup
// again does not have it closed at once. A null action gives a button that just closes.
System::Action* ClosingPopupThen(System::Action* then) {
    return managed::NewDelegate<System::Action>([then] {
        CommonPopup::get_Instance()->Close();
        if (then != nullptr) then->Invoke();
    });
}

// Nothing changes when this is called; the scene is copied into the delegate and forced when the
// delegate is invoked.
System::Action* ForcingSceneAction(Scenes scene) {
    return managed::NewDelegate<System::Action>([scene] { ApiScreens::ForceChangeScene(scene); });
}

// Shows one of two popups, depending on where the player is. On the title scene it is the server's
// message with two buttons, one of which opens the official site. On another scene it is a fixed
// localized text with one button leading to the intro, and the message and site read here are not
// used.
void MaintenanceNotice(HTTPResponseWrapper* response) {
    System::String* message = CustomValueText(response, "message");
    if (message == nullptr) message = MORVA_LITERAL("Maintnance Now");
    System::String* site = CustomValueText(response, "official_site");
    // The configured address stands in only when the answer carries no official_site key.
    if (site == nullptr) site = Config::get_OfficialSiteUrl();
    if (ApiScreens::CurrentScene() == Scenes::Title) {
        auto* left = managed::New<PopupButton>(LocalizedOrEmpty(MORVA_LITERAL("ui_close")),
                                               ForcingSceneAction(Scenes::Intro), ButtonSoundType::None);
        // The popup is closed and the intro forced before the page is opened, so the game's own
        // part is done when the browser comes to the front. The site is captured by value because
        // the action runs after this function has returned.
        auto* right =
            managed::New<PopupButton>(LocalizedOrEmpty(MORVA_LITERAL("ui_common_maint_notify_button_caption")),
                                      managed::NewDelegate<System::Action>([site] {
                                          CommonPopup::get_Instance()->Close();
                                          ApiScreens::ForceChangeScene(Scenes::Intro);
                                          MorvaEngine::Application::OpenURL(site);
                                      }),
                                      ButtonSoundType::None);
        // The message is finished text from the server, not a key, so it goes through the variant
        // that shows it as it stands. OpenDoubleButtonPopup would look it up in I18n.
        ApiErrorHandler::OpenDoubleButtonPopupUsePlaneMessage(System::String::Empty(), message, left, right);
        return;
    }
    // Here the second argument is a text key and is localized by the callee.
    ApiErrorHandler::OpenCommonPopupScreenTransition(
        System::String::Empty(), MORVA_LITERAL("ui_common_maint_title_button_caption"), Scenes::Intro);
}

// Tells the player to update and leads to the store page of the platform. The address comes from
// the answer's custom values, under a different key for Android and for iOS.
void StoreNotice(HTTPResponseWrapper* response) {
    System::String* store = nullptr;
    // On a platform that is neither of the two the address stays null and takes the same way as an
    // answer that names none: a warning and a popup without a page.
    if (Pinwale::Platform::IsAndroid()) {
        store = CustomValueText(response, "android_store_url");
    } else if (Pinwale::Platform::IsIos()) {
        store = CustomValueText(response, "app_store_url");
    }
    if (System::String::IsNullOrEmpty(store)) {
        // The popup still leads to the intro; there is just no page to open.
        ApiErrorHandler::get_logger()->Warn(MORVA_LITERAL("the update answer names no store address"));
        store = System::String::Empty();
    }
    // The message key is the one the server sent, while the title is fixed. An empty address is
    // passed on as it is, and the button's action then skips OpenURL.
    ApiErrorHandler::OpenCommonPopupOtherPage(MORVA_LITERAL("ui_confirm_title"), response->get_ErrorDictkey(), store,
                                              Scenes::Intro);
}
}  // namespace

// True when the code is one of the listed enumerators. Both steps ask this before acting, which
// keeps numbers unknown to the client away from the switch and the groups.
bool ApiErrorHandler::IsDefined(int32_t code) {
    return std::any_of(std::begin(ErrorCodeGroups::kAllCodes), std::end(ErrorCodeGroups::kAllCodes),
                       [code](ApiErrorCode c) { return int32_t(c) == code; });
}

Pinwale::ILogger* ApiErrorHandler::get_logger() { return Pinwale::Logger::Get<ApiErrorHandler>(); }

// The first step. The switch takes the codes with a treatment of their own, then two groups share
// a popup whose button forces a scene. True means that the code was dealt with here; false leaves
// the response untouched for HandleErrorCode.
bool ApiErrorHandler::BeforeHandleErrorCode(HTTPResponseWrapper* response) {
    const int32_t code = response->get_ErrorCode();
    // Both cases pass in silence here. HandleErrorCode also turns -1 away without a word but logs
    // an undefined code, so that code is reported once when both steps run.
    if (code == -1 || !IsDefined(code)) return false;
    System::String* dictKey = response->get_ErrorDictkey();
    // The cast is sound because IsDefined has already found the number among the enumerators.
    switch (ApiErrorCode(code)) {
        case ApiErrorCode::BanPlayerException: {
            // Either value is null when the answer does not carry its key, and it is handed to the
            // popup like that, without a text put in its place.
            System::String* message = CustomValueText(response, "message");
            System::String* playerId = CustomValueText(response, "player_id");
            // Asked first, so that the instance is fetched only when a fade object exists. The
            // fade goes before the popup opens, as in the single-button Open methods, which do it
            // through HideFade.
            if (UI::FadeManager::get_HasFadeObject()) UI::FadeManager::get_Instance()->Hide();
            BanPopup::get_Instance()->Open(playerId, message, ButtonSoundType::Yes);
            return true;
        }
        case ApiErrorCode::NotMatchCurrentResourceUpdateException:
            // Title and message are fixed keys; the key the server sent is not used for this code.
            OpenCommonPopupScreenTransition(MORVA_LITERAL("ui_game_updated_title"),
                                            MORVA_LITERAL("ui_game_updated_message"), Scenes::Title);
            return true;
        case ApiErrorCode::CantPlayCharacterMaxException:
            ApiScreens::OpenCharactersLimitConfirm();
            return true;
        case ApiErrorCode::MaintenanceModeException:
            // The helper chooses between its two popups by the current scene, so the code counts
            // as handled in both cases.
            MaintenanceNotice(response);
            return true;
        case ApiErrorCode::UnsupportedAppVersionException:
            StoreNotice(response);
            return true;
        case ApiErrorCode::LoginOtherDeviceException:
            // The popup opens with the title scene behind its button, but the next line does not
            // wait for that button: the quest's resume data is removed at once, while the popup is
            // still being shown.
            OpenCommonPopupScreenTransition(System::String::Empty(), dictKey, Scenes::Title);
            Game::RemoveQuestResumeData(true);
            return true;
        default:
            break;
    }
    // The groups are asked after the switch, so a code with a case of its own never gets here.
    // MissionReceivedException, for example, has none: it is found in this group, shows the
    // server's text and leads to MyPage.
    if (InGroup(ErrorCodeGroups::kToMyPage, code)) {
        OpenCommonPopupScreenTransition(System::String::Empty(), dictKey, Scenes::MyPage);
        return true;
    }
    if (InGroup(ErrorCodeGroups::kToTitle, code)) {
        OpenCommonPopupScreenTransition(System::String::Empty(), dictKey, Scenes::Title);
        return true;
    }
    // A defined code that fits neither the switch nor the two groups, such as
    // FriendCountOverException, is left to the second step.
    return false;
}

// The second step, for codes after which the player stays on the current scene. It opens a popup
// with a fixed error title, the server's text key and a button that closes it. False means that
// nothing was shown, so the caller still has the error in hand.
bool ApiErrorHandler::HandleErrorCode(HTTPResponseWrapper* response) {
    const int32_t code = response->get_ErrorCode();
    if (code == -1) return false;
    if (!IsDefined(code)) {
        // A code that the client's list does not know is logged under a text of its own, which
        // tells it apart in the log from a known code without a popup.
        get_logger()->Debug(
            System::String::Concat(MORVA_LITERAL("not defined error:"), System::String::New(std::to_string(code))));
        return false;
    }
    // WasFriendException, for example, is in this group and gets the ui_ok button;
    // FriendCountOverException is not, falls through to the next one and gets ui_close.
    if (InGroup(ErrorCodeGroups::kPopupOk, code)) {
        OpenCommonPopup(MORVA_LITERAL("ui_error"), response->get_ErrorDictkey(), MORVA_LITERAL("ui_ok"));
        return true;
    }
    if (InGroup(ErrorCodeGroups::kPopupClose, code)) {
        OpenCommonPopup(MORVA_LITERAL("ui_error"), response->get_ErrorDictkey(), MORVA_LITERAL("ui_close"));
        return true;
    }
    // Reached by a defined code that is in neither popup group. InvalidResponse is one: the first
    // step returns false for it, and here it is logged and returned as false again. A code of the
    // first step's groups would also end here if this method were called alone.
    get_logger()->Debug(
        System::String::Concat(MORVA_LITERAL("ErrorCode: "), System::String::New(std::to_string(code))));
    return false;
}

// Takes the custom values out of an answer's JSON text. The result is never null: an answer that
// reads as null and one whose custom_message gives null both end as a new empty object, so callers
// can look up a key without a check.
managed::json::JsonObject* ApiErrorHandler::GetCustomMessageFromJson(System::String* jsonText) {
    auto* reader = managed::New<JsonReader>(jsonText);
    if (reader->IsNull()) return managed::New<managed::json::JsonObject>();
    // The message is read for the log alone and is not part of the result.
    get_logger()->Debug(System::String::Concat(MORVA_LITERAL("response message:"),
                                               reader->GetString(MORVA_LITERAL("message"), System::String::Empty())));
    managed::json::JsonObject* custom = reader->GetDictionaryStringObject(MORVA_LITERAL("custom_message"));
    return custom != nullptr ? custom : managed::New<managed::json::JsonObject>();
}

// The popup for errors that leave the scene as it is. All three arguments are text keys, btnLabel
// included, and the button has no action beyond closing.
void ApiErrorHandler::OpenCommonPopup(System::String* titleKey, System::String* messageKey, System::String* btnLabel) {
    HideFade();
    auto* button =
        managed::New<PopupButton>(LocalizedOrEmpty(btnLabel), ClosingPopupThen(nullptr), ButtonSoundType::Yes);
    CommonPopup::get_Instance()->Open(LocalizedOrEmpty(titleKey), LocalizedOrEmpty(messageKey), button, true);
}

// The same popup with a scene change behind its button. The label is fixed to ui_ok, since going
// on is the only choice the player has.
void ApiErrorHandler::OpenCommonPopupScreenTransition(System::String* titleKey, System::String* messageKey,
                                                      Scenes scenes) {
    HideFade();
    // Two delegates are nested here: the outer one closes the popup and then invokes the inner
    // one, which forces the scene. Both run when the button's action is invoked, not while the
    // popup is being opened.
    auto* button = managed::New<PopupButton>(LocalizedOrEmpty(MORVA_LITERAL("ui_ok")),
                                             ClosingPopupThen(ForcingSceneAction(scenes)), ButtonSoundType::Yes);
    CommonPopup::get_Instance()->Open(LocalizedOrEmpty(titleKey), LocalizedOrEmpty(messageKey), button, true);
}

// Shows a finished text instead of looking up a key. The first parameter is unnamed because it is
// not used: the popup opens with an empty title whatever the caller passes.
void ApiErrorHandler::OpenCommonPopupTransitionUsePlaneMessage(System::String*, System::String* customMessage,
                                                               Scenes scenes) {
    HideFade();
    auto* button = managed::New<PopupButton>(LocalizedOrEmpty(MORVA_LITERAL("ui_ok")),
                                             ClosingPopupThen(ForcingSceneAction(scenes)), ButtonSoundType::Yes);
    // Only null needs replacing, as the text is not looked up; an empty string is shown as it is.
    CommonPopup::get_Instance()->Open(System::String::Empty(),
                                      customMessage != nullptr ? customMessage : System::String::Empty(), button, true);
}

// Closes the popup, moves to a scene and opens a web page with one button. The last two are
// optional: Scenes::None keeps the current scene and a null or empty url opens no page.
// StoreNotice relies on the second when an answer names no store.
void ApiErrorHandler::OpenCommonPopupOtherPage(System::String* titleKey, System::String* messageKey,
                                               System::String* url, Scenes nextScene) {
    HideFade();
    // The address and the scene are captured by value, because the action runs after this method
    // has returned and its parameters are gone.
    auto* action = managed::NewDelegate<System::Action>([url, nextScene] {
        CommonPopup::get_Instance()->Close();
        // Uses NextScene, where the other popups of this class force the change with
        // ForceChangeScene.
        if (nextScene != Scenes::None) ApiScreens::NextScene(nextScene);
        // Comes last, so the popup is closed and the scene change asked for before the player is
        // taken to the browser.
        if (!System::String::IsNullOrEmpty(url)) MorvaEngine::Application::OpenURL(url);
    });
    auto* button = managed::New<PopupButton>(LocalizedOrEmpty(MORVA_LITERAL("ui_ok")), action, ButtonSoundType::Yes);
    CommonPopup::get_Instance()->Open(LocalizedOrEmpty(titleKey), LocalizedOrEmpty(messageKey), button, true);
}

// The caller builds both buttons with their labels and actions. Nothing here closes the popup or
// changes the scene, so whatever should happen belongs in those actions. Unlike the single-button
// methods, this one does not hide the fade.
void ApiErrorHandler::OpenDoubleButtonPopup(System::String* titleKey, System::String* messageKey,
                                            PopupButton* leftButton, PopupButton* ritButton) {
    CommonPopup::get_Instance()->Open(LocalizedOrEmpty(titleKey), LocalizedOrEmpty(messageKey), leftButton, ritButton,
                                      false, false);
}

// Differs from OpenDoubleButtonPopup in the message alone, which is shown without a lookup. The
// title is still a key, so a caller that wants none passes an empty string, as MaintenanceNotice
// does.
void ApiErrorHandler::OpenDoubleButtonPopupUsePlaneMessage(System::String* titleKey, System::String* customMessage,
                                                           PopupButton* leftButton, PopupButton* ritButton) {
    CommonPopup::get_Instance()->Open(LocalizedOrEmpty(titleKey),
                                      customMessage != nullptr ? customMessage : System::String::Empty(), leftButton,
                                      ritButton, false, false);
}

// Called before a single-button popup opens. The helper it forwards to hides the fade only if one
// is shown, so no check is needed at the call.
void ApiErrorHandler::HideFade() { ApiScreens::HideFadeIfShown(); }

// Makes the handler's methods known to the managed runtime by name. IsDefined and get_logger are
// not listed, so this block does not bind them.
MORVA_BIND(ApiErrorHandler) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Each Params text names the parameters in the order of the signature and has to be changed
    // along with it.
    MORVA_METHOD(BeforeHandleErrorCode, kStatic).Params("response");
    MORVA_METHOD(HandleErrorCode, kStatic).Params("response");
    MORVA_METHOD(GetCustomMessageFromJson, kStatic).Params("jsonText");
    MORVA_METHOD(OpenCommonPopup, kStatic).Params("titleKey, messageKey, btnLabel");
    MORVA_METHOD(OpenCommonPopupScreenTransition, kStatic).Params("titleKey, messageKey, scenes");
    // The first name is given here although the definition above leaves that parameter unnamed; it
    // still takes its place in the argument list.
    MORVA_METHOD(OpenCommonPopupTransitionUsePlaneMessage, kStatic).Params("titleKey, customMessage, scenes");
    MORVA_METHOD(OpenCommonPopupOtherPage, kStatic).Params("titleKey, messageKey, url, nextScene");
    MORVA_METHOD(OpenDoubleButtonPopup, kStatic).Params("titleKey, messageKey, leftButton, ritButton");
    MORVA_METHOD(OpenDoubleButtonPopupUsePlaneMessage, kStatic)
        .Params("titleKey, customMessage, leftButton, ritButton");
    MORVA_METHOD(HideFade, kStatic);
}

}  // namespace Vantor::Common::Api
