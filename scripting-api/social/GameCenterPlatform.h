/*
 * Declares the records that carry native Game Center data, an object that ties one native
 * leaderboard to one script-side leaderboard, and the platform class that sends requests and takes
 * the answers. Answers come in as records or integers, and the conversion methods of the records
 * turn them into the neutral classes of Social.h. The platform class has no instance fields, so
 * its objects share the same callbacks, caches and local user. Lists of friends, users and
 * achievement descriptions are sized first, then filled by index, then delivered by a trigger
 * call.
 */
#pragma once
// MorvaEngine.SocialPlatforms.GameCenter: the Game Center platform of the social API. Requests store
// the caller's callback in a static slot and start the native operation; the native layer answers
// later by calling the static answer methods of GameCenterPlatform (and the instance methods of
// GcLeaderboard) by name, at once or one per frame from its callback queue on the main thread.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/social/Social.h"

namespace MorvaEngine::SocialPlatforms::GameCenter {

// Records the native layer fills (field order is the native layer's).
struct GcUserProfileData {
    MORVA_VALUE_TYPE("MorvaEngine.SocialPlatforms.GameCenter", GcUserProfileData)
  public:
    System::String* userName;
    System::String* userID;
    int32_t isFriend;  // 1 = friend
    MorvaEngine::Object* image;

    // The record carries no presence state, while the full UserProfile constructor asks for one,
    // so the conversion has to supply a UserState itself.
    Impl::UserProfile* ToUserProfile() const;
    // Logs "Index number out of bounds when setting user data" for a number outside the array.
    void AddToArray(managed::Array<IUserProfile*>* array, int32_t number) const;
};

struct GcAchievementDescriptionData {
    MORVA_VALUE_TYPE("MorvaEngine.SocialPlatforms.GameCenter", GcAchievementDescriptionData)
  public:
    System::String* m_Identifier;
    System::String* m_Title;
    MorvaEngine::Object* m_Image;
    System::String* m_AchievedDescription;
    System::String* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;

    // The seven fields stand in the same order as the parameters of the AchievementDescription
    // constructor; only m_Hidden changes type, from integer to bool.
    Impl::AchievementDescription* ToAchievementDescription() const;
};

struct GcAchievementData {
    MORVA_VALUE_TYPE("MorvaEngine.SocialPlatforms.GameCenter", GcAchievementData)
  public:
    System::String* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    // A value of 0 means the start of 1970 and 86400 means one day later. That differs from
    // DateTime::MinValue, which the short Achievement constructors use when there is no report
    // date.
    int32_t m_LastReportedDate;  // seconds since 1970-01-01 00:00:00

    Impl::Achievement* ToAchievement() const;
};

struct GcScoreData {
    MORVA_VALUE_TYPE("MorvaEngine.SocialPlatforms.GameCenter", GcScoreData)
  public:
    System::String* m_Category;
    int32_t m_ValueLow;  // the lower 32 bits, unsigned
    int32_t m_ValueHigh;
    int32_t m_Date;  // seconds since 1970-01-01 00:00:00
    System::String* m_FormattedValue;
    System::String* m_PlayerID;
    int32_t m_Rank;

    // Joins the two halves into one signed 64-bit number. The low half must be widened as
    // unsigned: high 1 with low -1 (all bits set) stands for 4294967296 + 4294967295 = 8589934591,
    // while adding a sign-extended low half would give 4294967295.
    int64_t Value() const;
    Impl::Score* ToScore() const;
};

// Pairs a native leaderboard, held as a plain integer handle, with the Impl::Leaderboard that the
// script sees. The native layer answers on this object, so it has to stay alive while a load is
// running.
class GcLeaderboard : public System::Object {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.GameCenter", GcLeaderboard, System::Object)
  public:
    // Only stores the board; the native handle stays 0 here, and Loading answers false in that
    // state.
    explicit GcLeaderboard(Impl::Leaderboard* board) : m_GenericLeaderboard(board) {}
    explicit GcLeaderboard(managed::NoConstructorTag) {}
    // Runs on the finalizer thread: releases the native leaderboard.
    void Finalize() { Dispose(); }
    // Compares references, not ids: two Leaderboard objects with the same id are different boards
    // here.
    bool Contains(Impl::Leaderboard* board) { return m_GenericLeaderboard == board; }

    // Answers of the native layer.
    void SetScores(managed::Array<GcScoreData>* result);
    void SetLocalScore(GcScoreData score);
    void SetMaxRange(uint32_t value);
    void SetTitle(System::String* title);

    // Range and scopes travel as plain integers. A Leaderboard left at its defaults holds from 1,
    // count 10, Global (0) and AllTime (2).
    void Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    // Takes a list of user ids in place of the range and player scope of the other load call.
    void Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope,
                                      managed::Array<System::String*>* userIDs);
    // False without a native leaderboard.
    bool Loading();
    // Finalize forwards here, so this can run on the finalizer thread as well as on a caller's
    // thread and must not rely on main-thread state.
    void Dispose();

    // 0 means no native leaderboard. The collector does not follow an integer, so the native
    // object is freed only through Dispose.
    intptr_t m_InternalLeaderboard = 0;
    Impl::Leaderboard* m_GenericLeaderboard = nullptr;
};

class GameCenterPlatform : public ISocialPlatform {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.GameCenter", GameCenterPlatform, System::Object)
  public:
    Impl::LocalUser* get_localUser() override;
    void ReportProgress(System::String* id, double progress, BoolCallback* callback) override;
    void ShowAchievementsUI() override;
    void Authenticate(Impl::LocalUser* user, BoolCallback* callback) override;
    void LoadFriends(Impl::LocalUser* user, BoolCallback* callback) override;
    // This method and the virtual ones below are not part of ISocialPlatform, so a caller holding
    // the result of ActivePlatform::get_Instance needs this class to reach them.
    virtual void LoadAchievementDescriptions(AchievementDescriptionsCallback* callback);
    virtual void LoadAchievements(AchievementsCallback* callback);
    virtual void ReportScore(int64_t score, System::String* board, BoolCallback* callback);
    virtual void LoadScores(System::String* category, ScoresCallback* callback);
    // Unlike the overload by category, which hands its callback an array of scores, this one
    // reports only a bool; the scores themselves belong in the board passed in.
    virtual void LoadScores(ILeaderboard* board, BoolCallback* callback);
    virtual bool GetLoading(ILeaderboard* board);
    virtual void ShowLeaderboardUI();
    virtual void LoadUsers(managed::Array<System::String*>* userIDs, UserProfilesCallback* callback);
    virtual ILeaderboard* CreateLeaderboard();
    virtual IAchievement* CreateAchievement();

    static void ResetAllAchievements(BoolCallback* callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope);

    // Answers the native layer calls by name.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void FriendsCallbackWrapper(int32_t result);
    // Must come before the SetFriends and SetFriendImage calls, because their number is an index
    // into the array sized here: size 3 allows 0, 1 and 2.
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(MorvaEngine::Object* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(MorvaEngine::Object* texture, int32_t number);
    // Takes no result code, and the callback type has no success flag either: the caller gets just
    // the array of profiles.
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(MorvaEngine::Object* texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    // Achievements arrive as one complete array, so they need no sizing step and no cache slot,
    // unlike the descriptions above.
    static void AchievementCallbackWrapper(managed::Array<GcAchievementData>* result);
    static void ProgressCallbackWrapper(int32_t success);
    static void ScoreCallbackWrapper(int32_t success);
    static void ScoreLoaderCallbackWrapper(managed::Array<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(int32_t success);
    static void TriggerResetAchievementCallback(int32_t result);

    // Internal calls.
    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static System::String* Internal_UserName();
    static System::String* Internal_UserID();
    static bool Internal_Underage();
    static MorvaEngine::Object* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(System::String* id, double progress);
    static void Internal_ReportScore(int64_t score, System::String* category);
    static void Internal_LoadScores(System::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(managed::Array<System::String*>* userIDs);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(System::String* id, int32_t timeScope);

    // The static state as the static initializer leaves it (start-up, tests).
    static void ResetStatics();

    // There is one slot for each kind of request, not one for each call: it holds the callback
    // stored last for that kind.
    static managed::StaticRoot<BoolCallback> s_AuthenticateCallback;
    static managed::StaticRoot<BoolCallback> s_FriendsCallback;
    static managed::StaticRoot<AchievementDescriptionsCallback> s_AchievementDescriptionLoaderCallback;
    static managed::StaticRoot<AchievementsCallback> s_AchievementLoaderCallback;
    static managed::StaticRoot<BoolCallback> s_ProgressCallback;
    static managed::StaticRoot<BoolCallback> s_ScoreCallback;
    static managed::StaticRoot<ScoresCallback> s_ScoreLoaderCallback;
    static managed::StaticRoot<BoolCallback> s_LeaderboardCallback;
    static managed::StaticRoot<UserProfilesCallback> s_UsersCallback;
    // Holds the descriptions while they are filled in by index, until the trigger call delivers
    // them.
    static managed::StaticRoot<managed::Array<IAchievementDescription*>> s_adCache;
    static managed::StaticRoot<managed::Array<IUserProfile*>> s_friends;
    static managed::StaticRoot<managed::Array<IUserProfile*>> s_users;
    static managed::StaticRoot<BoolCallback> s_ResetAchievements;
    static managed::StaticRoot<Impl::LocalUser> m_LocalUser;
    // A board in this list stays reachable, which keeps its finalizer from releasing the native
    // leaderboard.
    static managed::StaticRoot<managed::List<GcLeaderboard*>> m_GcBoards;

  private:
    // Logs "Must authenticate first" and answers false when the local user is not signed in.
    bool VerifyAuthentication();
    // Static, so the static answer methods can call it without a platform object.
    static void PopulateLocalUser();
};

}  // namespace MorvaEngine::SocialPlatforms::GameCenter
