/*
 * Maps refused server requests to what the player sees, in two halves: a numbered list of codes
 * and a class of static functions that act on them. A response goes first to BeforeHandleErrorCode
 * and then to HandleErrorCode, so codes that replace the whole screen are considered before the
 * ordinary popups. The popup helpers differ in three ways: whether the message is a key or
 * finished text, how many buttons are passed in, and whether a destination scene or a web address
 * goes along. The class declares no data beyond its constants, so what a call needs arrives
 * through its arguments or is fetched by the function itself.
 */
#pragma once
// Server error codes and the central handling of them: what the player sees for a refused request (a
// popup with the server's message key, a scene change, a store or web page, a maintenance or ban
// notice). The request base calls the two steps through its hooks; the title's login steps call them
// directly. Main thread.
#include <cstdint>

#include "game/common/PopupButton.h"
#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/json/Json.h"

namespace Pinwale {
// Declared only by name, which is enough for the pointer returned by get_logger. Code that calls a
// method on the logger must include its full definition.
class ILogger;
}
namespace Vantor::Common {
// Both handling steps take the response by pointer, so this header does not depend on its layout.
// The implementation needs the complete type to read anything from it.
class HTTPResponseWrapper;
}

namespace Vantor::Common::Api {

// Each value is written out because it has to equal the number the server sends; renumbering or
// relying on automatic counting would map a refusal to the wrong case. The numbers ascend with
// gaps, for example from 2102 to 2106, so the list can't serve as an array index or a dense loop
// range. With the fixed int32_t base, a cast from any 32-bit number is legal C++, even when no
// enumerator has that value, so a switch over this type still needs a path for unlisted codes.
enum class ApiErrorCode : int32_t {
    // Zero is an error here, not success. It is also what a value-initialised ApiErrorCode holds,
    // so a variable that was never assigned a real code can't be told apart from this one.
    InvalidResponse = 0,
    NotFoundException = 1001,
    ValidationException = 1002,
    InvalidMasterDataException = 1003,
    OutOfDateException = 1004,
    ForbiddenWordsException = 1005,
    TextLengthException = 1006,
    NotAvailableException = 1007,
    RankingDataNotFoundException = 1008,
    InvalidWorldException = 1009,
    InvalidLanguageException = 1010,
    OwnerDifferentException = 1011,
    // Although it sits among general request errors in the 1000s, this code belongs to the bans
    // taken by the first step. Its number gives no hint of that, so handling has to be chosen per
    // code and not by range.
    BanPlayerException = 1012,
    TutorialInvalidApiException = 1101,
    TutorialInvalidStatusException = 1102,
    // Distinct from TutorialGachaIllegalException, which is 2704 and sits with the other gacha
    // codes. A case written for one does not cover the other.
    TutorialGachaException = 1103,
    TutorialQuestPlayIllegalException = 1104,
    DebugLockTimeDisableException = 1501,
    DebugLockTimeOverLimitException = 1502,
    AlreadyReceivedException = 2101,
    ItemOverflowException = 2102,
    LoginBonusReceivedException = 2106,
    ChatWordReceivedException = 2107,
    CantUseExpUpItemException = 2108,
    PresentExpiredException = 2109,
    UnjustDemandException = 2300,
    DemandSendCountOverException = 2301,
    DemandStockCountOverException = 2302,
    // Friend limits are spread over several codes: 2303 here, 2310 for a demand blocked by the
    // friend count, and 2311 and 2312 for the per-day counts. Each needs its own case if the
    // player is to see the matching reason.
    FriendCountOverException = 2303,
    WasFriendException = 2304,
    PlayerNotReceiverAllowException = 2305,
    PlayerNotSenderCancelException = 2306,
    PlayerNotReceiverRemoveException = 2307,
    AlreadyCanceledDemandException = 2308,
    AlreadyDeniedDemandException = 2309,
    CantDemandByFriendCountOverException = 2310,
    DemandSendCountOverInDayException = 2311,
    FriendAcceptCountOverInDayException = 2312,
    CharacterLinkException = 2601,
    InvalidDrawerTypeException = 2701,
    GachaRateException = 2702,
    GachaIllegalTimeException = 2703,
    TutorialGachaIllegalException = 2704,
    // One of several separate out-of-date codes: 1004 is the general one, 2705 is for gacha, 4504
    // for quests, 5815 for serial code campaigns and 5900 for product sales. Handling 1004 alone
    // leaves the other four untouched.
    GachaOutOfDateException = 2705,
    SellingNotPermittedException = 3101,
    DuplicateTeamRoleException = 3201,
    DuplicateTeamCharacterException = 3202,
    MainTeamRequiredLeaderCharacterException = 3203,
    MainTeamIsNotSetException = 3204,
    AuthenticationException = 4101,
    AuthCountException = 4102,
    NotMatchCurrentResourceUpdateException = 4103,
    InvalidStringException = 4104,
    OpensslPrivateKeyException = 4105,
    DecryptKeyException = 4106,
    NonNameParamException = 4107,
    UnknownPlatformException = 4108,
    // Shares the 41xx block with the authentication and key errors but concerns a player name
    // limit. A test such as 4101 to 4109 would wrongly treat it as a failed login.
    PlayerNameUpdateLimitExceededException = 4109,
    CantPlayQuestException = 4500,
    InvalidQuestResultException = 4501,
    CantPlayWithFriendException = 4502,
    CantPlayCharacterMaxException = 4503,
    QuestOutOfDateException = 4504,
    QuestNotNeedToBuyApException = 4505,
    MissionReceivedException = 4601,
    MissionReceivedExpiredException = 4602,
    NotEnoughFriendPointException = 5101,
    ExceedFriendPointException = 5102,
    NotEnoughCoinException = 5103,
    ExceedCoinException = 5104,
    NotEnoughGoldException = 5105,
    ExceedGoldException = 5106,
    NotEnoughGachaTicketException = 5107,
    NotEnoughApException = 5108,
    ExceedApException = 5109,
    NotEnoughSoulPieceItemException = 5110,
    // Not the same code as ExceedMaxCharacterException, 5201, in spite of the close name.
    // CantPlayCharacterMaxException, 4503, is a third one, placed with the quest codes.
    ExceedCharacterException = 5111,
    ExceedMaxCharacterException = 5201,
    ExceedMaxTeamsException = 5202,
    ExceedJoinRoomException = 5301,
    InvalidChannelPassException = 5302,
    InvalidInviteCodeException = 5401,
    RegisteredInviteException = 5402,
    InvalidShareTypeException = 5403,
    CantCreateInviteCodeRetryMaxException = 5404,
    InviteNotExistException = 5405,
    InviteMessageNotExistException = 5406,
    DataTransferAccountNotFoundException = 5501,
    DataTransferInvalidDeleteInfoException = 5502,
    DataUnlinkInvalidAccountException = 5503,
    DataLinkNotFoundAccountException = 5504,
    DataLinkSameAccountException = 5505,
    DataLinkDifferentAccountException = 5506,
    DataLinkAuthenticationFailedException = 5507,
    AppleFeatureDeliverException = 5601,
    GooglePlayPrePurchaseException = 5602,
    GooglePlayPurchaseFinishedException = 5603,
    BattleAlreadyEndException = 5701,
    BadSelectTeamBattleEnemyException = 5702,
    TeamBattleInCloseTimeException = 5703,
    TeamBattleNotFinishException = 5704,
    TeamBattleCannotFreePlayException = 5705,
    TeamBattleIllegalAccessException = 5706,
    TeamBattleOutOfRankingTimeException = 5707,
    TeamBattleNotNecessaryPayBattleException = 5708,
    SerialCodeNotFoundException = 5801,
    // 5802 and 5803 separate a repeat of the same serial code from a different one already
    // registered, while 5804 is a further code for duplicates. Merging them would lose that
    // distinction in the message.
    SerialCodeAlreadyRegisteredSameSerialCodeException = 5802,
    SerialCodeAlreadyRegisteredOtherSerialCodeException = 5803,
    SerialCodeDuplicatedException = 5804,
    SerialCodeCampaignOutOfDateException = 5815,
    ProductSellOutOfDateException = 5900,
    ExpUpItemTimeOverException = 5902,
    // The 9000s mix conditions that concern the whole session, such as maintenance, app version
    // and token, with plain lookup failures such as 9004, 9006 and 9007. A check for codes of 9001
    // and above would therefore catch both kinds.
    MaintenanceModeException = 9001,
    UnsupportedAppVersionException = 9002,
    InvalidAuthTokenException = 9003,
    MasterRecordNotFoundException = 9004,
    ApiFormatException = 9005,
    RecordNotFoundException = 9006,
    DictionaryMasterRecordNotFoundException = 9007,
    // An application code in this list, not the HTTP status 204 of the same name.
    NoContent = 9008,
    LoginOtherDeviceException = 9012,
    DeviceNotFoundException = 9013,
};
// Repeats the enumerators by name in declaration order, without their numbers. The list is kept by
// hand, so adding, renaming or removing a code above means making the same edit here.
MORVA_ENUM("Vantor.Common.Api", ApiErrorCode, InvalidResponse, NotFoundException, ValidationException,
           InvalidMasterDataException, OutOfDateException, ForbiddenWordsException, TextLengthException,
           NotAvailableException, RankingDataNotFoundException, InvalidWorldException, InvalidLanguageException,
           OwnerDifferentException, BanPlayerException, TutorialInvalidApiException, TutorialInvalidStatusException,
           TutorialGachaException, TutorialQuestPlayIllegalException, DebugLockTimeDisableException,
           DebugLockTimeOverLimitException, AlreadyReceivedException, ItemOverflowException,
           LoginBonusReceivedException, ChatWordReceivedException, CantUseExpUpItemException, PresentExpiredException,
           UnjustDemandException, DemandSendCountOverException, DemandStockCountOverException, FriendCountOverException,
           WasFriendException, PlayerNotReceiverAllowException, PlayerNotSenderCancelException,
           PlayerNotReceiverRemoveException, AlreadyCanceledDemandException, AlreadyDeniedDemandException,
           CantDemandByFriendCountOverException, DemandSendCountOverInDayException, FriendAcceptCountOverInDayException,
           CharacterLinkException, InvalidDrawerTypeException, GachaRateException, GachaIllegalTimeException,
           TutorialGachaIllegalException, GachaOutOfDateException, SellingNotPermittedException,
           DuplicateTeamRoleException, DuplicateTeamCharacterException, MainTeamRequiredLeaderCharacterException,
           MainTeamIsNotSetException, AuthenticationException, AuthCountException,
           NotMatchCurrentResourceUpdateException, InvalidStringException, OpensslPrivateKeyException,
           DecryptKeyException, NonNameParamException, UnknownPlatformException, PlayerNameUpdateLimitExceededException,
           CantPlayQuestException, InvalidQuestResultException, CantPlayWithFriendException,
           CantPlayCharacterMaxException, QuestOutOfDateException, QuestNotNeedToBuyApException,
           MissionReceivedException, MissionReceivedExpiredException, NotEnoughFriendPointException,
           ExceedFriendPointException, NotEnoughCoinException, ExceedCoinException, NotEnoughGoldException,
           ExceedGoldException, NotEnoughGachaTicketException, NotEnoughApException, ExceedApException,
           NotEnoughSoulPieceItemException, ExceedCharacterException, ExceedMaxCharacterException,
           ExceedMaxTeamsException, ExceedJoinRoomException, InvalidChannelPassException, InvalidInviteCodeException,
           RegisteredInviteException, InvalidShareTypeException, CantCreateInviteCodeRetryMaxException,
           InviteNotExistException, InviteMessageNotExistException, DataTransferAccountNotFoundException,
           DataTransferInvalidDeleteInfoException, DataUnlinkInvalidAccountException, DataLinkNotFoundAccountException,
           DataLinkSameAccountException, DataLinkDifferentAccountException, DataLinkAuthenticationFailedException,
           AppleFeatureDeliverException, GooglePlayPrePurchaseException, GooglePlayPurchaseFinishedException,
           BattleAlreadyEndException, BadSelectTeamBattleEnemyException, TeamBattleInCloseTimeException,
           TeamBattleNotFinishException, TeamBattleCannotFreePlayException, TeamBattleIllegalAccessException,
           TeamBattleOutOfRankingTimeException, TeamBattleNotNecessaryPayBattleException, SerialCodeNotFoundException,
           SerialCodeAlreadyRegisteredSameSerialCodeException, SerialCodeAlreadyRegisteredOtherSerialCodeException,
           SerialCodeDuplicatedException, SerialCodeCampaignOutOfDateException, ProductSellOutOfDateException,
           ExpUpItemTimeOverException, MaintenanceModeException, UnsupportedAppVersionException,
           InvalidAuthTokenException, MasterRecordNotFoundException, ApiFormatException, RecordNotFoundException,
           DictionaryMasterRecordNotFoundException, NoContent, LoginOtherDeviceException, DeviceNotFoundException)

class ApiErrorHandler : public System::Object {
    // The functions below are static, so callers use the class name and need no instance.
    MORVA_CLASS("Vantor.Common.Api", ApiErrorHandler, System::Object)
  public:
    // HTTP treats header names as case-insensitive, but a plain string comparison does not. Code
    // that looks this up in an ordinary map has to allow for the case in which the headers were
    // stored.
    static constexpr const char* xErrorCode = "X-ERROR-CODE";
    static constexpr const char* xErrorDictKey = "X-ERROR-DICTKEY";
    // The maintenance notice's text when the server sends none.
    static constexpr const char* DefaultMaintenanceMessage = "Maintnance Now";

    // Takes the raw number, so a code can be checked before it is cast to ApiErrorCode. The cast
    // itself checks nothing: 2103 would convert without complaint although no enumerator has that
    // value.
    static bool IsDefined(int32_t code);

    // The first step: codes that leave the screen (title, intro, my page), bans, maintenance, store.
    static bool BeforeHandleErrorCode(HTTPResponseWrapper* response);
    // The second step: codes answered with an error popup; logs the rest.
    static bool HandleErrorCode(HTTPResponseWrapper* response);
    // The body's "custom_message" object; empty for a body that is not a JSON object and for a missing
    // or non-object value.
    static managed::json::JsonObject* GetCustomMessageFromJson(System::String* jsonText);

    // All three arguments have the same type, so the compiler accepts them in any order; a swapped
    // title and message would show up only on screen. There is no scene parameter, unlike in the
    // transition variants.
    static void OpenCommonPopup(System::String* titleKey, System::String* messageKey, System::String* btnLabel);
    static void OpenCommonPopupScreenTransition(System::String* titleKey, System::String* messageKey, Scenes scenes);
    // The title is still a key, but the second argument is the message text itself, as a
    // server-written message needs. The signature equals that of OpenCommonPopupScreenTransition,
    // so passing a key here or text there compiles silently.
    static void OpenCommonPopupTransitionUsePlaneMessage(System::String* titleKey, System::String* customMessage,
                                                         Scenes scenes);
    // Carries both a web address and a scene, so the caller has to choose a destination inside the
    // game as well as the page. The address is the third string, after the two keys.
    static void OpenCommonPopupOtherPage(System::String* titleKey, System::String* messageKey, System::String* url,
                                         Scenes nextScene);
    // The caller supplies both buttons, left first. They share one type, so exchanging them
    // compiles and would put each action on the opposite side.
    static void OpenDoubleButtonPopup(System::String* titleKey, System::String* messageKey, PopupButton* leftButton,
                                      PopupButton* ritButton);
    // Same argument types as OpenDoubleButtonPopup, with finished text in place of the message
    // key; only the function name tells the two apart.
    static void OpenDoubleButtonPopupUsePlaneMessage(System::String* titleKey, System::String* customMessage,
                                                     PopupButton* leftButton, PopupButton* ritButton);
    static void HideFade();

    static Pinwale::ILogger* get_logger();
};

}  // namespace Vantor::Common::Api
