/*
 * Carries game service requests from scripts to internal calls and brings the answers back. A
 * request that takes a callback stores it in a static slot for its kind and then makes the call;
 * an answer method later invokes whatever that slot holds. Friends, users and achievement
 * descriptions arrive in steps: the array is sized, entries are set by index, images are added,
 * and a trigger delivers the result. Scores for a leaderboard object go into that object through a
 * GcLeaderboard, and its callback learns only of success or failure.
 */
#include "scripting-api/social/GameCenterPlatform.h"

#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine::SocialPlatforms::GameCenter {
namespace {
using managed::Array;
using managed::StaticImage;

void Log(const char* text) { Debug::Log(System::String::New(text)); }

// No time zone is applied: 86400 gives 1970-01-02 00:00:00, and a negative value gives a time
// before 1970.
managed::corlib::DateTime FromUnixSeconds(int32_t seconds) {
    // 1970-01-01 00:00:00, kind unspecified, plus the seconds.
    return managed::corlib::DateTime(managed::corlib::DateTime::UnixEpochTicks).AddSeconds(double(seconds));
}

// Returns an array of exactly the wanted length. One that already fits is handed back as it
// stands, with its old entries, and the setters then overwrite them by index. A negative size
// gives an empty array.
template <class T>
Array<T*>* SafeClearArray(Array<T*>* array, int32_t size) {
    if (array != nullptr && array->Length() == size) return array;
    return Array<T*>::New(size < 0 ? 0 : size);
}

// A bad index is logged and dropped, not thrown. An entry that was never set is null, the cast
// then gives null, and the image is ignored without a message.
void SafeSetUserImage(Array<IUserProfile*>* array, MorvaEngine::Object* texture, int32_t number) {
    if (array == nullptr || number < 0 || number >= array->Length()) {
        Log("User number out of bounds when setting image");
        return;
    }
    if (auto* profile = dynamic_cast<Impl::UserProfile*>(array->Get()[number])) profile->SetImage(texture);
}

// The static initializer's list; made again when an image's statics were reset.
managed::List<GcLeaderboard*>* Boards() {
    if (GameCenterPlatform::m_GcBoards.Get() == nullptr) {
        GameCenterPlatform::m_GcBoards = managed::New<managed::List<GcLeaderboard*>>();
    }
    return GameCenterPlatform::m_GcBoards.Get();
}

// Scripts may pass no callback, so a null one is accepted and the answer is dropped.
void Answer(BoolCallback* callback, bool value) {
    if (callback != nullptr) callback->Invoke(value);
}
}  // namespace

// One slot for each kind of request, not for each request. If ReportScore is called twice before
// an answer comes, the second callback replaces the first and receives both answers.
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_AuthenticateCallback{StaticImage::Engine};
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_FriendsCallback{StaticImage::Engine};
managed::StaticRoot<AchievementDescriptionsCallback> GameCenterPlatform::s_AchievementDescriptionLoaderCallback{
    StaticImage::Engine};
managed::StaticRoot<AchievementsCallback> GameCenterPlatform::s_AchievementLoaderCallback{StaticImage::Engine};
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_ProgressCallback{StaticImage::Engine};
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_ScoreCallback{StaticImage::Engine};
managed::StaticRoot<ScoresCallback> GameCenterPlatform::s_ScoreLoaderCallback{StaticImage::Engine};
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_LeaderboardCallback{StaticImage::Engine};
managed::StaticRoot<UserProfilesCallback> GameCenterPlatform::s_UsersCallback{StaticImage::Engine};
// This array and the two below are filled entry by entry between a Clear call and a Trigger call.
managed::StaticRoot<Array<IAchievementDescription*>> GameCenterPlatform::s_adCache{StaticImage::Engine};
managed::StaticRoot<Array<IUserProfile*>> GameCenterPlatform::s_friends{StaticImage::Engine};
managed::StaticRoot<Array<IUserProfile*>> GameCenterPlatform::s_users{StaticImage::Engine};
managed::StaticRoot<BoolCallback> GameCenterPlatform::s_ResetAchievements{StaticImage::Engine};
// Made on first need. Code that uses it checks for null first, since ResetStatics empties it.
managed::StaticRoot<Impl::LocalUser> GameCenterPlatform::m_LocalUser{StaticImage::Engine};
// LoadScores for a leaderboard object adds one entry a call, and GetLoading searches the list.
// ResetStatics starts a new one.
managed::StaticRoot<managed::List<GcLeaderboard*>> GameCenterPlatform::m_GcBoards{StaticImage::Engine};

// --- Records ------------------------------------------------------------------------------------

Impl::UserProfile* GcUserProfileData::ToUserProfile() const {
    // Only the value 1 counts as a friend, whereas the flags in the achievement records accept any
    // nonzero value. The state starts as Offline whatever the record holds.
    return managed::New<Impl::UserProfile>(userName, userID, isFriend == 1, UserState::Offline, image);
}

void GcUserProfileData::AddToArray(Array<IUserProfile*>* array, int32_t number) const {
    if (array == nullptr || number < 0 || number >= array->Length()) {
        Log("Index number out of bounds when setting user data");
        return;
    }
    // Puts a new profile in the slot, so an image given to the previous profile does not carry
    // over. Data therefore has to be set before SetFriendImage or SetUserImage for the same index.
    array->Get()[number] = ToUserProfile();
}

Impl::AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription() const {
    return managed::New<Impl::AchievementDescription>(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                                      m_UnachievedDescription, m_Hidden != 0, m_Points);
}

Impl::Achievement* GcAchievementData::ToAchievement() const {
    return managed::New<Impl::Achievement>(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                           FromUnixSeconds(m_LastReportedDate));
}

int64_t GcScoreData::Value() const {
    // Both halves pass through uint32_t so that a negative low half is not sign-extended over the
    // high one. High 1 and low -1 give 0x1FFFFFFFF, or 8589934591; high -1 and low -1 give -1.
    return int64_t(uint64_t(uint32_t(m_ValueHigh)) << 32 | uint64_t(uint32_t(m_ValueLow)));
}

Impl::Score* GcScoreData::ToScore() const {
    return managed::New<Impl::Score>(m_Category, Value(), m_PlayerID, FromUnixSeconds(m_Date), m_FormattedValue,
                                     m_Rank);
}

// --- GcLeaderboard ------------------------------------------------------------------------------

void GcLeaderboard::SetScores(Array<GcScoreData>* result) {
    // LoadScores passes null to the constructor when the script's leaderboard is of another class.
    // With no leaderboard to fill, the scores are dropped here.
    if (m_GenericLeaderboard == nullptr) return;
    // A null result counts as no scores, so the leaderboard receives an empty array and not a null
    // one.
    const int32_t n = result != nullptr ? result->Length() : 0;
    auto* scores = Array<IScore*>::New(n);
    for (int32_t i = 0; i < n; ++i) scores->Get()[i] = result->Get()[i].ToScore();
    m_GenericLeaderboard->SetScores(scores);
}
void GcLeaderboard::SetLocalScore(GcScoreData score) {
    if (m_GenericLeaderboard != nullptr) m_GenericLeaderboard->SetLocalUserScore(score.ToScore());
}
void GcLeaderboard::SetMaxRange(uint32_t value) {
    if (m_GenericLeaderboard != nullptr) m_GenericLeaderboard->SetMaxRange(value);
}
void GcLeaderboard::SetTitle(System::String* title) {
    if (m_GenericLeaderboard != nullptr) m_GenericLeaderboard->SetTitle(title);
}
void GcLeaderboard::Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope) {
    ICallCell<ICall::GcLeaderboard_Internal_LoadScores>::Invoke(this, category, from, count, playerScope, timeScope);
}
void GcLeaderboard::Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope,
                                                 Array<System::String*>* userIDs) {
    ICallCell<ICall::GcLeaderboard_Internal_LoadScoresWithUsers>::Invoke(this, category, timeScope, userIDs);
}
bool GcLeaderboard::Loading() { return ICallCell<ICall::GcLeaderboard_Loading>::Invoke(this) != 0; }
// Forwards the call and leaves m_GcBoards alone, so the entry stays in that list.
void GcLeaderboard::Dispose() { ICallCell<ICall::GcLeaderboard_Dispose>::Invoke(this); }

// --- GameCenterPlatform: requests ---------------------------------------------------------------

void GameCenterPlatform::ResetStatics() {
    // With the slots empty, an answer to a request made before the reset finds no callback to
    // invoke.
    s_AuthenticateCallback = nullptr;
    s_FriendsCallback = nullptr;
    s_AchievementDescriptionLoaderCallback = nullptr;
    s_AchievementLoaderCallback = nullptr;
    s_ProgressCallback = nullptr;
    s_ScoreCallback = nullptr;
    s_ScoreLoaderCallback = nullptr;
    s_LeaderboardCallback = nullptr;
    s_UsersCallback = nullptr;
    s_ResetAchievements = nullptr;
    // Empty arrays and not null: the bounds checks then reject every index, and a trigger without
    // a preceding Clear still delivers a valid array.
    s_adCache = Array<IAchievementDescription*>::New(0);
    s_friends = Array<IUserProfile*>::New(0);
    s_users = Array<IUserProfile*>::New(0);
    m_LocalUser = nullptr;
    m_GcBoards = managed::New<managed::List<GcLeaderboard*>>();
}

// Gate for the requests that need a signed-in user. It goes through get_localUser, so it can
// create and fill the user as a side effect. On false the caller must answer its own callback.
bool GameCenterPlatform::VerifyAuthentication() {
    if (get_localUser()->get_authenticated()) return true;
    Log("Must authenticate first");
    return false;
}

Impl::LocalUser* GameCenterPlatform::get_localUser() {
    if (m_LocalUser.Get() == nullptr) m_LocalUser = managed::New<Impl::LocalUser>();
    // An id of "0" marks a user not filled in yet. Once a real id is stored this branch is
    // skipped, and the fields keep their values until AuthenticateCallbackWrapper fills them
    // again.
    if (Internal_Authenticated() && m_LocalUser->get_id()->ToUTF8() == "0") PopulateLocalUser();
    return m_LocalUser.Get();
}

// Needs m_LocalUser to exist already; both callers create it first. Every field is read afresh
// through its own internal call.
void GameCenterPlatform::PopulateLocalUser() {
    Impl::LocalUser* user = m_LocalUser.Get();
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName());
    user->SetUserID(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage());
}

// The user argument is ignored, as there is a single local user. No authentication check is made,
// because this is the request that brings it about.
void GameCenterPlatform::Authenticate(Impl::LocalUser*, BoolCallback* callback) {
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

void GameCenterPlatform::LoadFriends(Impl::LocalUser*, BoolCallback* callback) {
    s_FriendsCallback = callback;
    Internal_LoadFriends();
}

void GameCenterPlatform::LoadAchievementDescriptions(AchievementDescriptionsCallback* callback) {
    if (!VerifyAuthentication()) {
        // When not authenticated, the callback runs before this method returns, with an empty
        // array. The slot is left untouched, so an earlier request still waiting keeps its
        // callback. The other checked requests behave the same way.
        if (callback != nullptr) callback->Invoke(Array<IAchievementDescription*>::New(0));
        return;
    }
    // Stored before the call is made, so that an answer arriving during the call already finds it.
    s_AchievementDescriptionLoaderCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback) {
    if (!VerifyAuthentication()) {
        if (callback != nullptr) callback->Invoke(Array<IAchievement*>::New(0));
        return;
    }
    s_AchievementLoaderCallback = callback;
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportProgress(System::String* id, double progress, BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        // Requests with a yes-or-no callback report false here, where the loading ones pass an
        // empty array.
        Answer(callback, false);
        return;
    }
    s_ProgressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::ReportScore(int64_t score, System::String* board, BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, false);
        return;
    }
    s_ScoreCallback = callback;
    Internal_ReportScore(score, board);
}

// Loads by category and hands the scores themselves to the callback through
// ScoreLoaderCallbackWrapper. The overload below fills the given leaderboard instead.
void GameCenterPlatform::LoadScores(System::String* category, ScoresCallback* callback) {
    if (!VerifyAuthentication()) {
        if (callback != nullptr) callback->Invoke(Array<IScore*>::New(0));
        return;
    }
    s_ScoreLoaderCallback = callback;
    Internal_LoadScores(category);
}

void GameCenterPlatform::LoadScores(ILeaderboard* board, BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, false);
        return;
    }
    s_LeaderboardCallback = callback;
    // Null for a leaderboard of another class. The request is still sent, but the GcLeaderboard
    // then has nowhere to put the scores.
    auto* generic = dynamic_cast<Impl::Leaderboard*>(board);
    auto* gcBoard = managed::New<GcLeaderboard>(generic);
    // GetLoading finds the request through this list.
    Boards()->Add(gcBoard);
    // A board of another class has no user filter and reads through the interface.
    Array<System::String*>* filter = generic != nullptr ? generic->GetUserFilter() : nullptr;
    // A user filter replaces the range. With two ids in it, the id, time scope and those ids are
    // sent, and range and user scope are not; with a null or empty filter, range and both scopes
    // are sent.
    if (filter == nullptr || filter->Length() == 0) {
        Range range = board->get_range();
        gcBoard->Internal_LoadScores(board->get_id(), range.from, range.count, int32_t(board->get_userScope()),
                                     int32_t(board->get_timeScope()));
    } else {
        gcBoard->Internal_LoadScoresWithUsers(board->get_id(), int32_t(board->get_timeScope()), filter);
    }
}

// Searches in the order the requests were made, and the first entry holding this leaderboard
// answers. A leaderboard that was never passed to LoadScores gives false.
bool GameCenterPlatform::GetLoading(ILeaderboard* board) {
    if (!VerifyAuthentication()) return false;
    auto* generic = dynamic_cast<Impl::Leaderboard*>(board);
    managed::List<GcLeaderboard*>* boards = Boards();
    for (int32_t i = 0; i < boards->get_Count(); ++i) {
        GcLeaderboard* gcBoard = boards->get_Item(i);
        if (gcBoard->Contains(generic)) return gcBoard->Loading();
    }
    return false;
}

void GameCenterPlatform::LoadUsers(Array<System::String*>* userIDs, UserProfilesCallback* callback) {
    if (!VerifyAuthentication()) {
        if (callback != nullptr) callback->Invoke(Array<IUserProfile*>::New(0));
        return;
    }
    s_UsersCallback = callback;
    Internal_LoadUsers(userIDs);
}

// The calls that show UI have no callback and make no authentication check here.
void GameCenterPlatform::ShowAchievementsUI() { Internal_ShowAchievementsUI(); }
void GameCenterPlatform::ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }
ILeaderboard* GameCenterPlatform::CreateLeaderboard() { return managed::New<Impl::Leaderboard>(); }
IAchievement* GameCenterPlatform::CreateAchievement() { return managed::New<Impl::Achievement>(); }

void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback) {
    // Goes out without an authentication check, so the callback is never answered from here, only
    // through TriggerResetAchievementCallback.
    s_ResetAchievements = callback;
    Internal_ResetAllAchievements();
}
void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value) {
    Internal_ShowDefaultAchievementBanner(value);
}
void GameCenterPlatform::ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope) {
    Internal_ShowSpecificLeaderboardUI(leaderboardID, int32_t(timeScope));
}

// --- GameCenterPlatform: answers ----------------------------------------------------------------
// An empty slot makes an answer a no-op; slots are not cleared after use.

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result) {
    // Without a callback the local user is not refreshed either. get_localUser can still fill it
    // later, while its id is "0".
    if (s_AuthenticateCallback.Get() == nullptr) return;
    if (m_LocalUser.Get() == nullptr) m_LocalUser = managed::New<Impl::LocalUser>();
    // Done before the callback so that a script reading the local user inside it sees current
    // values. This happens on a failed result as well.
    PopulateLocalUser();
    s_AuthenticateCallback->Invoke(result == 1);
}

void GameCenterPlatform::FriendsCallbackWrapper(int32_t result) { Answer(s_FriendsCallback.Get(), result == 1); }

// Starts a delivery of friends. For two friends the order is ClearFriends(2), SetFriends with
// indices 0 and 1, any SetFriendImage calls, then TriggerFriendsCallbackWrapper.
void GameCenterPlatform::ClearFriends(int32_t size) { s_friends = SafeClearArray(s_friends.Get(), size); }
void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number) { data.AddToArray(s_friends, number); }
void GameCenterPlatform::SetFriendImage(MorvaEngine::Object* texture, int32_t number) {
    SafeSetUserImage(s_friends, texture, number);
}
void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result) {
    if (s_friends.Get() != nullptr) {
        if (m_LocalUser.Get() == nullptr) m_LocalUser = managed::New<Impl::LocalUser>();
        // The local user gets the list before the callback runs, so a script can read its friends
        // there. FriendsCallbackWrapper passes on the result alone.
        m_LocalUser->SetFriends(s_friends);
    }
    Answer(s_FriendsCallback.Get(), result == 1);
}

// Users follow the same steps as friends, but the trigger passes the array itself to the callback
// and carries no success flag.
void GameCenterPlatform::ClearUsers(int32_t size) { s_users = SafeClearArray(s_users.Get(), size); }
void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number) { data.AddToArray(s_users, number); }
void GameCenterPlatform::SetUserImage(MorvaEngine::Object* texture, int32_t number) {
    SafeSetUserImage(s_users, texture, number);
}
void GameCenterPlatform::TriggerUsersCallbackWrapper() {
    if (s_UsersCallback.Get() != nullptr) s_UsersCallback->Invoke(s_users);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size) {
    s_adCache = SafeClearArray(s_adCache.Get(), size);
}
void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number) {
    Array<IAchievementDescription*>* cache = s_adCache;
    if (cache == nullptr || number < 0 || number >= cache->Length()) {
        // A bad index throws here, while the friend and user setters and the image setter below
        // log and return.
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    }
    cache->Get()[number] = data.ToAchievementDescription();
}
void GameCenterPlatform::SetAchievementDescriptionImage(MorvaEngine::Object* texture, int32_t number) {
    Array<IAchievementDescription*>* cache = s_adCache;
    if (cache == nullptr || number < 0 || number >= cache->Length()) {
        Log("Achievement description number out of bounds when setting image");
        return;
    }
    // A description not set yet is null and is skipped, so data has to come before its image.
    if (auto* description = dynamic_cast<Impl::AchievementDescription*>(cache->Get()[number])) {
        description->SetImage(texture);
    }
}
void GameCenterPlatform::TriggerAchievementDescriptionCallback() {
    if (s_AchievementDescriptionLoaderCallback.Get() == nullptr || s_adCache.Get() == nullptr) return;
    // An empty list is logged but still delivered, so the script is not left waiting.
    if (s_adCache->Length() == 0) Log("No achivevement descriptions returned");
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(Array<GcAchievementData>* result) {
    if (s_AchievementLoaderCallback.Get() == nullptr) return;
    // Null and empty results are treated alike: both log the message and give the callback an
    // array of length 0.
    const int32_t n = result != nullptr ? result->Length() : 0;
    if (n == 0) Log("No achivevements returned");
    auto* achievements = Array<IAchievement*>::New(n);
    for (int32_t i = 0; i < n; ++i) achievements->Get()[i] = result->Get()[i].ToAchievement();
    s_AchievementLoaderCallback->Invoke(achievements);
}

// Exactly 1 means success; any other value reports false.
void GameCenterPlatform::ProgressCallbackWrapper(int32_t success) { Answer(s_ProgressCallback.Get(), success == 1); }
void GameCenterPlatform::ScoreCallbackWrapper(int32_t success) { Answer(s_ScoreCallback.Get(), success == 1); }

void GameCenterPlatform::ScoreLoaderCallbackWrapper(Array<GcScoreData>* result) {
    if (s_ScoreLoaderCallback.Get() == nullptr) return;
    // As for achievements, null becomes an empty array, but nothing is logged when there are no
    // scores.
    const int32_t n = result != nullptr ? result->Length() : 0;
    auto* scores = Array<IScore*>::New(n);
    for (int32_t i = 0; i < n; ++i) scores->Get()[i] = result->Get()[i].ToScore();
    s_ScoreLoaderCallback->Invoke(scores);
}

void GameCenterPlatform::LeaderboardCallbackWrapper(int32_t success) {
    // Reports the outcome alone. The scores reach the leaderboard separately, through
    // GcLeaderboard::SetScores.
    Answer(s_LeaderboardCallback.Get(), success == 1);
}
void GameCenterPlatform::TriggerResetAchievementCallback(int32_t result) {
    Answer(s_ResetAchievements.Get(), result == 1);
}

// --- Internal calls -----------------------------------------------------------------------------

void GameCenterPlatform::Internal_Authenticate() {
    ICallCell<ICall::GameCenterPlatform_Internal_Authenticate>::Invoke();
}
bool GameCenterPlatform::Internal_Authenticated() {
    // The internal call returns the flag as a number, and any nonzero value becomes true.
    return ICallCell<ICall::GameCenterPlatform_Internal_Authenticated>::Invoke() != 0;
}
System::String* GameCenterPlatform::Internal_UserName() {
    return ICallCell<ICall::GameCenterPlatform_Internal_UserName>::Invoke();
}
System::String* GameCenterPlatform::Internal_UserID() {
    return ICallCell<ICall::GameCenterPlatform_Internal_UserID>::Invoke();
}
bool GameCenterPlatform::Internal_Underage() {
    return ICallCell<ICall::GameCenterPlatform_Internal_Underage>::Invoke() != 0;
}
MorvaEngine::Object* GameCenterPlatform::Internal_UserImage() {
    return ICallCell<ICall::GameCenterPlatform_Internal_UserImage>::Invoke();
}
void GameCenterPlatform::Internal_LoadFriends() { ICallCell<ICall::GameCenterPlatform_Internal_LoadFriends>::Invoke(); }
void GameCenterPlatform::Internal_LoadAchievementDescriptions() {
    ICallCell<ICall::GameCenterPlatform_Internal_LoadAchievementDescriptions>::Invoke();
}
void GameCenterPlatform::Internal_LoadAchievements() {
    ICallCell<ICall::GameCenterPlatform_Internal_LoadAchievements>::Invoke();
}
void GameCenterPlatform::Internal_ReportProgress(System::String* id, double progress) {
    ICallCell<ICall::GameCenterPlatform_Internal_ReportProgress>::Invoke(id, progress);
}
void GameCenterPlatform::Internal_ReportScore(int64_t score, System::String* category) {
    ICallCell<ICall::GameCenterPlatform_Internal_ReportScore>::Invoke(score, category);
}
void GameCenterPlatform::Internal_LoadScores(System::String* category) {
    ICallCell<ICall::GameCenterPlatform_Internal_LoadScores>::Invoke(category);
}
void GameCenterPlatform::Internal_ShowAchievementsUI() {
    ICallCell<ICall::GameCenterPlatform_Internal_ShowAchievementsUI>::Invoke();
}
void GameCenterPlatform::Internal_ShowLeaderboardUI() {
    ICallCell<ICall::GameCenterPlatform_Internal_ShowLeaderboardUI>::Invoke();
}
void GameCenterPlatform::Internal_LoadUsers(Array<System::String*>* userIDs) {
    ICallCell<ICall::GameCenterPlatform_Internal_LoadUsers>::Invoke(userIDs);
}
void GameCenterPlatform::Internal_ResetAllAchievements() {
    ICallCell<ICall::GameCenterPlatform_Internal_ResetAllAchievements>::Invoke();
}
void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value) {
    // The flag crosses the internal call as a number, so the bool is turned into exactly 1 or 0.
    ICallCell<ICall::GameCenterPlatform_Internal_ShowDefaultAchievementBanner>::Invoke(value ? 1 : 0);
}
void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System::String* id, int32_t timeScope) {
    ICallCell<ICall::GameCenterPlatform_Internal_ShowSpecificLeaderboardUI>::Invoke(id, timeScope);
}

}  // namespace MorvaEngine::SocialPlatforms::GameCenter
