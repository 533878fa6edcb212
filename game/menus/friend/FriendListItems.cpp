/*
 * Fills a list row from one Friend record and turns taps on its buttons into commands that the
 * player confirms first. A row needs its command and record before SetFirstViewData, which writes
 * the labels, draws the leader and, on friend rows with a linked account, starts a picture request
 * answered later in SetSnsImageTexture. Action buttons go through Confirm, so the command runs
 * only from the popup's OK. Friend rows pick their button in a separate ButtonInfoUpdate call,
 * while search rows do it inside SetFirstViewData and swap buttons after an answer. Callbacks that
 * touch a row check that it is still alive.
 */
#include "game/menus/friend/FriendListItems.h"

#include <cctype>
#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPTypes.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/FriendModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::Friend {
namespace {
using System::String;
using TextValues = System::Collections::Generic::Dictionary<String*, String*>;

// Builds a message with one named number: WithValue("friend_day_ago", "day", 3) looks up that key
// and passes "3" under the name "day". The name must match the placeholder in the message text.
String* WithValue(const char* key, const char* name, int64_t value) {
    auto* values = managed::New<TextValues>();
    values->set_Item(String::New(name), String::New(std::to_string(value)));
    return I18n::GetMessage(String::New(key), values);
}

// Other players typed these: shown as typed, so no colour or link codes of theirs take effect.
void SetPlayerText(UILabel* label, String* text) {
    if (label == nullptr) return;
    // Switched off before the text goes in, so the new text is never held with codes enabled.
    label->set_supportEncoding(false);
    label->set_text(text != nullptr ? text : String::Empty());
}

namespace Widgets = ::Vantor::Common::Widgets;

// The leader's thumbnail: a model of the master character (none without a master row: an empty
// thumbnail), the loupe and the tap as asked, drawn 10 above the row.
void ShowLeader(Common::CharacterThumbnailHolder* holder, Friend* record, bool withLoupe, System::Action* onLoupe) {
    // IsAlive also covers a holder whose object was destroyed, which a plain null test would miss.
    if (!managed::IsAlive(holder) || record == nullptr) return;
    // The thumbnail must exist before the calls below use it, hence this first Initialize without
    // a model; the second one passes the model and the tap handler.
    holder->Initialize();
    if (holder->get_Thumbnail() == nullptr) return;  // the thumbnail prefab has reported its failure
    Model::Orvels::MCharacter* master = Model::Orvels::MCharacter::LoadFromPK(record->get_LeaderCharacterId());
    Model::CharacterModel* leader = master != nullptr ? managed::New<Model::CharacterModel>(master) : nullptr;
    // Adapts the thumbnail's callback, which passes a model, to a plain action without arguments.
    // The model is dropped because the row already knows its record.
    auto* clicked =
        managed::NewDelegate<Common::CharacterThumbnailView::ClickCallback>([onLoupe](Model::CharacterModel*) {
            if (onLoupe != nullptr) onLoupe->Invoke();
        });
    holder->Initialize(leader, clicked);
    // The friend answer names the leader but not its level: a model made from the master record would read "Lv.0".
    holder->get_Thumbnail()->VisibleLevel(false);
    // Set after the second Initialize, so the choice made here is the last one applied.
    holder->get_Thumbnail()->VisibleLoupe(withLoupe);
    // Without a loupe the tap handler is taken away as well, so tapping the leader does not open
    // the player's details.
    if (!withLoupe) holder->get_Thumbnail()->set_ClickAction(nullptr);
    // The offset is added to the depth read at this moment, not to a fixed base, so the result
    // depends on what Initialize left there.
    holder->set_ThumbnailDepth(holder->get_ThumbnailDepth() + 10);
}

// Opens a cancel/OK popup whose message names the player. Nothing is sent from here: cancel only
// closes, and onOk runs from the OK button.
void Confirm(const char* messageKey, Friend* record, System::Action* onOk) {
    auto* values = managed::New<TextValues>();
    // A missing record or name becomes an empty text, so the placeholder always receives a string.
    String* name = record != nullptr ? record->get_PlayerName() : nullptr;
    values->set_Item(MORVA_LITERAL("name"), name != nullptr ? name : String::Empty());
    auto* cancel = managed::New<Common::PopupButton>(
        I18n::GetMessage(MORVA_LITERAL("ui_cancel"), nullptr),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::No);
    auto* ok = managed::New<Common::PopupButton>(I18n::GetMessage(MORVA_LITERAL("ui_ok"), nullptr),
                                                 managed::NewDelegate<System::Action>([onOk] {
                                                     // onOk runs while this popup is still open; Close
                                                     // comes after it.
                                                     if (onOk != nullptr) onOk->Invoke();
                                                     Common::CommonPopup::get_Instance()->Close();
                                                 }),
                                                 Common::ButtonSoundType::Yes);
    // The title is the same for all questions; only the message differs by messageKey.
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage(MORVA_LITERAL("friend_confirm"), nullptr),
                                              I18n::GetMessage(String::New(messageKey), values), cancel, ok, false,
                                              false);
}
}  // namespace

// --- FriendRows ---

String* FriendRows::CutComment(String* comment, int32_t limit) {
    // Lengths count UTF-16 units, not visible characters, so an emoji may count as two. limit must
    // be at least 1, since limit - 1 becomes a length; the rows pass 19, 14 or 10.
    if (comment == nullptr) return String::Empty();
    if (comment->Length() <= limit) return comment;
    // With limit 19 a text of 19 units is returned whole, while one of 25 keeps 18 units plus
    // "...", 21 in all. The dots are not counted against the limit.
    int32_t keep = limit - 1;
    // A cut between the halves of a surrogate pair would leave half a character.
    if (keep > 0 && keep < comment->Length() && (comment->Chars()[keep - 1] & 0xFC00) == 0xD800) --keep;
    // If the 18th unit is 0xD83D, the first half of an emoji, masking with 0xFC00 gives 0xD800 and
    // only 17 units are kept here.
    return String::Concat(String::NewUtf16(std::u16string_view(comment->Chars(), size_t(keep))),
                          MORVA_LITERAL(FriendListItemView::AbbreviationStr));
}

// Takes elapsed seconds, not a point in time, and names only the largest unit that is not zero.
// 90061 seconds are 1 day, 1 hour and 1 minute, and read as 1 day.
String* FriendRows::LastLoginText(int64_t seconds) {
    const int64_t days = seconds / 86400;
    // The remainder drops whole days: 90000 seconds are 25 hours, which leaves 1 here beside 1
    // day.
    const int64_t hours = seconds / 3600 % 24;
    const int64_t minutes = seconds / 60 % 60;
    if (days != 0) return WithValue("friend_day_ago", "day", days);
    if (hours != 0) return WithValue("friend_hour_ago", "hour", hours);
    // 7500 seconds stop at the hour line above with 2, while 45 seconds come here with 0 minutes
    // and are shown as 1.
    return WithValue("friend_minute_ago", "minute", minutes != 0 ? minutes : 1);
}

// Takes the remaining time in seconds. 200000 gives 2 whole days and the rest is dropped; 7500
// gives "2:5".
String* FriendRows::AllowLimitText(int64_t seconds) {
    const int64_t days = seconds / 86400;
    if (days != 0) return WithValue("friend_day", "day", days);
    return String::New(std::to_string(seconds / 3600 % 24) + ":" + std::to_string(seconds / 60 % 60));
}

bool FriendRows::IsFetchablePictureAddress(String* address) {
    if (address == nullptr) return false;
    std::string text = address->ToUTF8();
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string prefix : {"http://", "https://"})
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 && text[prefix.size()] != '/')
            return true;
    return false;
}

// --- FriendListItemView ---

bool FriendListItemView::TryReadStatus(String* text, Status& status) {
    // On false the caller's status is left as it was, so callers set it beforehand and check the
    // result. "Friend" and "FRIEND" both read as Status::Friend.
    if (text == nullptr) return false;
    std::string lower = text->ToUTF8();
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "friend")
        status = Status::Friend;
    else if (lower == "send")
        status = Status::Send;
    else if (lower == "receive")
        status = Status::Receive;
    else if (lower == "none")
        status = Status::None;
    else
        return false;
    return true;
}

// Sets both references before filling the row, because SetFirstViewData reads the record and the
// button handlers need the command. It does not choose an action button; that takes a
// ButtonInfoUpdate call.
void FriendListItemView::Initialize(FriendCommand* friendCommand, Friend* model, Tab tab) {
    command = friendCommand;
    friendModel = model;
    SetFirstViewData(tab);
}

void FriendListItemView::SetFirstViewData(Tab tab) {
    Friend* record = friendModel.Get();
    // Without a record the row keeps whatever its layout shows.
    if (record == nullptr) return;
    if (level) level->set_text(String::New(std::to_string(record->get_Level())));
    // The tap can come long after this call, so the lambda checks that the row is alive before
    // using the raw pointer.
    FriendListItemView* self = this;
    ShowLeader(charaView.Get(), record, tab != Tab::Friend, managed::NewDelegate<System::Action>([self] {
                   if (managed::IsAlive(self)) self->OnClickLoupe();
               }));
    SetPlayerText(userName.Get(), record->get_PlayerName());
    // The picture, the service's icon and the name are the friend's social-network account: a friend linked to none
    // has none to show, and the layout's plate, icon and "-" would read as a missing picture.
    const bool linked = !String::IsNullOrEmpty(record->get_SNSName());
    // All three parts are switched both ways, so filling the row again with a linked friend brings
    // them back.
    for (UIWidget* part : {static_cast<UIWidget*>(snsImage.Get()), static_cast<UIWidget*>(snsIcon.Get()),
                           static_cast<UIWidget*>(snsName.Get())})
        if (part != nullptr) Widgets::Show(part->get_gameObject(), linked);
    if (!linked) {
        if (snsName) snsName->set_text(MORVA_LITERAL("-"));
    } else {
        // Only starts the request. The rest of the row is filled at once and the picture follows
        // when the answer arrives.
        GetSnsImage();
        SetPlayerText(snsName.Get(), record->get_SNSName());
    }
    Status status = Status::None;
    const bool known = TryReadStatus(record->get_Status(), status);
    // Friends get 19 units of comment and every other status, an unreadable one included, gets 14.
    const int32_t limit = known && status == Status::Friend ? MaxCommentsNum : MaxCommentsReceiveNum;
    SetPlayerText(friendMessage.Get(), FriendRows::CutComment(record->get_PlayerComment(), limit));
    if (lastLoginDate) lastLoginDate->set_text(FriendRows::LastLoginText(record->get_LastLogin()));
    // A limit of 0 leaves the label alone instead of writing "0:0".
    if (allowLimit && record->get_AllowLimit() != 0)
        allowLimit->set_text(FriendRows::AllowLimitText(record->get_AllowLimit()));
}

void FriendListItemView::ResetActiveButton() {
    Widgets::Show(clearBtn.Get(), false);
    Widgets::Show(allowFriendBtn.Get(), false);
    Widgets::Show(cancelFriendBtn.Get(), false);
    Widgets::Show(sendFriendBtn.Get(), false);
}

// Clears all four buttons first, so at most one is visible afterwards, even when the record's
// status has changed since the last call.
void FriendListItemView::ButtonInfoUpdate() {
    ResetActiveButton();
    Status status = Status::None;
    // A status the row cannot read offers no action.
    if (friendModel == nullptr || !TryReadStatus(friendModel->get_Status(), status)) return;
    switch (status) {
        case Status::Friend:
            Widgets::Show(clearBtn.Get(), true);
            break;
        case Status::Send:
            Widgets::Show(cancelFriendBtn.Get(), true);
            break;
        case Status::Receive:
            Widgets::Show(allowFriendBtn.Get(), true);
            break;
        case Status::None:
            Widgets::Show(sendFriendBtn.Get(), true);
            break;
    }
}

void FriendListItemView::GetSnsImage() {
    // A row without a record yields a null address, which the check below turns away like any
    // other unusable one.
    String* address = friendModel ? friendModel->get_SNSImagePath() : nullptr;
    // The address comes from the server: nothing but the web is fetched, the layout's picture stays.
    if (!FriendRows::IsFetchablePictureAddress(address)) {
        Pinwale::Logger::Get<FriendListItemView>()->Warn(
            MORVA_LITERAL("the social-network picture address is not http(s); the layout's picture stays"));
        return;
    }
    using namespace Pinwale::Network;
    auto* picture = managed::New<HTTPRequest>(address, HTTPMethod::Get, HTTPRequestType::Texture);
    // Sent asynchronously, so filling a list of rows does not wait for each picture.
    picture->set_Sync(false);
    picture->set_RetryCount(1);
    FriendListItemView* self = this;
    // Combine adds the row's handler to those already on the request instead of replacing them.
    // The row may be destroyed before the answer comes, hence the check inside.
    picture->set_ResponseHandler(managed::Combine(
        picture->get_ResponseHandler(), managed::NewDelegate<ResponseDelegate>([self](HTTPRequest* r, HTTPResponse* a) {
            if (managed::IsAlive(self)) self->SetSnsImageTexture(r, a);
        })));
    request = picture;
    picture->Send();
}

// A missing response or one without a texture changes nothing, so a failed download keeps the
// picture the row already shows.
void FriendListItemView::SetSnsImageTexture(Pinwale::Network::HTTPRequest*, Pinwale::Network::HTTPResponse* response) {
    if (snsImageTexture && response != nullptr && response->get_Texture() != nullptr)
        snsImageTexture->set_mainTexture(response->get_Texture());
}

// Captures the command and the record at the moment of the tap, not the row, so OK still works if
// the list was rebuilt while the popup was open. No callback is passed, so the row does not change
// its own buttons. The macro declares local variables and can stand only once in a function.
#define MORVA_ROW_CONFIRM(messageKey, operation)                                                                       \
    Friend* record = friendModel.Get();                                                                                \
    FriendCommand* target = command.Get();                                                                             \
    Confirm(messageKey, record, managed::NewDelegate<System::Action>([target, record] {                                \
                if (target != nullptr && record != nullptr) target->operation(record, ResponseType::ListAll, nullptr); \
            }))

void FriendListItemView::OnClickFriendButton() { MORVA_ROW_CONFIRM("friend_remove_query_message", DoRemoveFriend); }
void FriendListItemView::OnClickCancelDemand() { MORVA_ROW_CONFIRM("friend_cancel_query_message", DoCancelDemand); }
void FriendListItemView::OnClickAllowDemand() { MORVA_ROW_CONFIRM("friend_allow_query_message", DoAllowDemand); }
void FriendListItemView::OnClickRemoveDemand() {
    MORVA_ROW_CONFIRM("friend_remove_demand_query_message", DoRemoveDemand);
}
void FriendListItemView::OnClickSendDemand() { MORVA_ROW_CONFIRM("friend_demand_query_message", DoSendDemand); }

#undef MORVA_ROW_CONFIRM

// A tap does nothing until both the command and the record are set.
void FriendListItemView::OnClickLoupe() {
    if (command && friendModel) command->TransitPlayerDetail(friendModel.Get());
}

// --- SearchListItemView ---

void SearchListItemView::Initialize(FriendCommand* friendCommand, Friend* model) {
    command = friendCommand;
    friendModel = model;
    SetFirstViewData();
}

// Fills the labels and shows one action button without hiding the others, so it expects a freshly
// spawned row rather than one reused for another record.
void SearchListItemView::SetFirstViewData() {
    Friend* record = friendModel.Get();
    if (record == nullptr) return;
    SearchListItemView* self = this;
    // Search rows have the loupe in every case, unlike friend rows, which lose it on the friend
    // tab.
    ShowLeader(charaView.Get(), record, true, managed::NewDelegate<System::Action>([self] {
                   if (managed::IsAlive(self)) self->OnClickLoupe();
               }));
    SetPlayerText(userName.Get(), record->get_PlayerName());
    // MaxCommentsNum is this class's own 10, not the friend row's 19: a longer comment keeps 9
    // units plus "...".
    SetPlayerText(friendMessage.Get(), FriendRows::CutComment(record->get_PlayerComment(), MaxCommentsNum));
    if (level) level->set_text(String::New(std::to_string(record->get_Level())));
    if (lastLoginDate) lastLoginDate->set_text(FriendRows::LastLoginText(record->get_LastLogin()));
    // Any text other than the three below, null included, ends at the demand button.
    String* status = record->get_Status();
    if (String::Equals(status, MORVA_LITERAL("friend")))
        Widgets::Show(removeButton.Get(), true);
    else if (String::Equals(status, MORVA_LITERAL("receive")))
        Widgets::Show(allowButton.Get(), true);
    else if (String::Equals(status, MORVA_LITERAL("send")))
        Widgets::Show(cancelButton.Get(), true);
    else
        Widgets::Show(demandButton.Get(), true);
}

// A search row keeps the results on screen and switches its own buttons once the answer is in.
#define MORVA_SEARCH_CONFIRM(messageKey, operation, hidden, shown)                                     \
    Friend* record = friendModel.Get();                                                                \
    FriendCommand* target = command.Get();                                                             \
    SearchListItemView* self = this;                                                                   \
    auto* switchButtons = managed::NewDelegate<System::Action>([self] {                                \
        if (!managed::IsAlive(self)) return;                                                           \
        Widgets::Show(self->hidden.Get(), false);                                                      \
        Widgets::Show(self->shown.Get(), true);                                                        \
    });                                                                                                \
    Confirm(messageKey, record, managed::NewDelegate<System::Action>([target, record, switchButtons] { \
                if (target != nullptr && record != nullptr)                                            \
                    target->operation(record, ResponseType::FriendList, switchButtons);                \
            }))

// The first button named is the one just tapped and the second fits the new relation: a removed
// friend can be asked again.
void SearchListItemView::OnClickFriendButton() {
    MORVA_SEARCH_CONFIRM("friend_remove_query_message", DoRemoveFriend, removeButton, demandButton);
}
// Accepting makes the player a friend, so the remove button takes over.
void SearchListItemView::OnClickAllowDemand() {
    MORVA_SEARCH_CONFIRM("friend_allow_query_message", DoAllowDemand, allowButton, removeButton);
}
void SearchListItemView::OnClickCancelDemand() {
    MORVA_SEARCH_CONFIRM("friend_cancel_query_message", DoCancelDemand, cancelButton, demandButton);
}
// Cancelling and sending mirror each other: each hides its own button and shows the other's, so
// the player can go back and forth without a new search.
void SearchListItemView::OnClickSendDemand() {
    MORVA_SEARCH_CONFIRM("friend_demand_query_message", DoSendDemand, demandButton, cancelButton);
}

#undef MORVA_SEARCH_CONFIRM

void SearchListItemView::OnClickLoupe() {
    if (command && friendModel) command->TransitPlayerDetail(friendModel.Get());
}

// --- Registration ---

MORVA_BIND(FriendListItemView) {
    MORVA_FIELD(level);
    MORVA_FIELD(snsImage);
    MORVA_FIELD(snsImageTexture);
    MORVA_FIELD(charaView);
    MORVA_FIELD(userName);
    MORVA_FIELD(snsName);
    MORVA_FIELD(snsIcon);
    MORVA_FIELD(friendMessage);
    MORVA_FIELD(lastLoginDate);
    MORVA_FIELD(allowLimit);
    MORVA_FIELD(cancelFriendBtn);
    MORVA_FIELD(sendFriendBtn);
    MORVA_FIELD(allowFriendBtn);
    MORVA_FIELD(clearBtn);
    MORVA_FIELD(command);
    MORVA_FIELD(friendModel);
    MORVA_FIELD(request);
    // The names in Params are given as text, apart from the C++ signature, where the second
    // parameter is called model.
    MORVA_METHOD(Initialize).Params("friendCommand, friendModel, tab");
    MORVA_METHOD(SetFirstViewData).Params("tab");
    MORVA_METHOD(ButtonInfoUpdate);
    MORVA_METHOD(ResetActiveButton);
    MORVA_METHOD(GetSnsImage);
    MORVA_METHOD(SetSnsImageTexture).Params("request, response");
    MORVA_METHOD(OnClickFriendButton);
    MORVA_METHOD(OnClickCancelDemand);
    MORVA_METHOD(OnClickAllowDemand);
    MORVA_METHOD(OnClickRemoveDemand);
    MORVA_METHOD(OnClickSendDemand);
    MORVA_METHOD(OnClickLoupe);
}

MORVA_BIND(SearchListItemView) {
    MORVA_FIELD(charaView);
    MORVA_FIELD(userName);
    MORVA_FIELD(friendMessage);
    MORVA_FIELD(level);
    MORVA_FIELD(lastLoginDate);
    MORVA_FIELD(allowButton);
    MORVA_FIELD(cancelButton);
    MORVA_FIELD(removeButton);
    MORVA_FIELD(demandButton);
    MORVA_FIELD(command);
    MORVA_FIELD(friendModel);
    MORVA_METHOD(Initialize).Params("friendCommand, friendModel");
    MORVA_METHOD(SetFirstViewData);
    MORVA_METHOD(OnClickFriendButton);
    MORVA_METHOD(OnClickCancelDemand);
    MORVA_METHOD(OnClickAllowDemand);
    MORVA_METHOD(OnClickSendDemand);
    MORVA_METHOD(OnClickLoupe);
}

}  // namespace Vantor::Menus::Friend
