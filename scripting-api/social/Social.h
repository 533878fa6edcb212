/*
 * Defines the contract between scripts and a social platform: enums and callbacks, interfaces,
 * record classes that hold the data, and the static classes through which calls enter. Social
 * forwards to ActivePlatform, which holds one ISocialPlatform, and that platform fills the Impl
 * records and hands them over through the callback types. The records are plain mutable holders:
 * their setters store the reference or number given, with no checks and no copies of arrays.
 */
#pragma once
// The platform-neutral social API: MorvaEngine.Social, ActivePlatform, the interfaces and the record
// classes of MorvaEngine.SocialPlatforms.Impl. Requests are asynchronous: the answer arrives later
// through the caller's callback.
//
// Images are Texture2D objects (the Game Center bindings make them from the platform's pictures);
// image fields and parameters are typed as the engine-object base.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace MorvaEngine {
// A forward declaration is enough here, since the header only handles pointers to engine objects.
class Object;
}

namespace MorvaEngine::SocialPlatforms {

enum class UserState : int32_t { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };
// The names are listed a second time for the registration, so a new state has to be added both in
// the enum and here.
MORVA_ENUM("MorvaEngine.SocialPlatforms", UserState, Online, OnlineAndAway, OnlineAndBusy, Offline, Playing)
enum class UserScope : int32_t { Global = 0, FriendsOnly = 1 };
MORVA_ENUM("MorvaEngine.SocialPlatforms", UserScope, Global, FriendsOnly)
enum class TimeScope : int32_t { Today = 0, Week = 1, AllTime = 2 };
// Keep the numbers as they are: the Game Center bindings take a time scope as a plain int32_t, so
// AllTime must stay 2.
MORVA_ENUM("MorvaEngine.SocialPlatforms", TimeScope, Today, Week, AllTime)

struct Range {
    MORVA_VALUE_TYPE("MorvaEngine.SocialPlatforms", Range)
  public:
    // First position wanted, followed by how many, not by an end position. The Leaderboard default
    // {1, 10} covers positions 1 to 10, and {11, 10} would cover 11 to 20.
    int32_t from;
    int32_t count;
};

// Interfaces (metadata in the image; C++ callers use the record classes).
class IUserProfile : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", IUserProfile)
  public:
    virtual System::String* get_id() = 0;
};
// Has no C++ methods, so code that holds an IAchievement* needs the Impl::Achievement type to read
// the id or progress. The description and score interfaces below work the same way.
class IAchievement : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", IAchievement)
};
class IAchievementDescription : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", IAchievementDescription)
};
class IScore : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", IScore)
};
// Exposes just what describes a score query: which board, whose scores, which positions and which
// period. Results and setters are found on Impl::Leaderboard.
class ILeaderboard : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", ILeaderboard)
  public:
    virtual System::String* get_id() = 0;
    virtual UserScope get_userScope() = 0;
    virtual Range get_range() = 0;
    virtual TimeScope get_timeScope() = 0;
};
// Registers the interface under its managed name only. LocalUser does not derive from it in C++,
// so no pointer conversion between the two exists; C++ signatures use Impl::LocalUser* directly.
struct ILocalUserMarker {
    MORVA_INTERFACE_NAMED("MorvaEngine.SocialPlatforms", ILocalUserMarker, "ILocalUser")
};  // ILocalUser: implemented by LocalUser only

// Callbacks of the requests.
class BoolCallback : public managed::DelegateOf<void(bool)> {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", BoolCallback, System::MulticastDelegate)
};
// The array is typed by the interface, so its elements have to be treated as
// Impl::AchievementDescription to read titles or points.
class AchievementDescriptionsCallback : public managed::DelegateOf<void(managed::Array<IAchievementDescription*>*)> {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", AchievementDescriptionsCallback, System::MulticastDelegate)
};
class AchievementsCallback : public managed::DelegateOf<void(managed::Array<IAchievement*>*)> {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", AchievementsCallback, System::MulticastDelegate)
};
class ScoresCallback : public managed::DelegateOf<void(managed::Array<IScore*>*)> {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", ScoresCallback, System::MulticastDelegate)
};
class UserProfilesCallback : public managed::DelegateOf<void(managed::Array<IUserProfile*>*)> {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", UserProfilesCallback, System::MulticastDelegate)
};

}  // namespace MorvaEngine::SocialPlatforms

namespace MorvaEngine::SocialPlatforms::Impl {

// Shared record for friends, other users and, through LocalUser, the signed-in player.
class UserProfile : public IUserProfile {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", UserProfile, System::Object)
  public:
    // "Uninitialized", id "0", not a friend, Offline, no image.
    UserProfile();
    // Keeps the references passed in, so the profile shares its strings and image with the caller.
    UserProfile(System::String* name, System::String* id, bool isFriend, UserState state, MorvaEngine::Object* image);
    // id - userName - isFriend - state
    System::String* ToString() override;
    // The only getter that can be reached through IUserProfile; name, friend flag and state need
    // the record type.
    System::String* get_id() override { return m_ID; }
    virtual System::String* get_userName() { return m_UserName; }
    virtual bool get_isFriend() { return m_IsFriend; }
    virtual UserState get_state() { return m_State; }
    // This setter and the two below change the profile in place, so code that already holds the
    // pointer sees the new value.
    void SetUserName(System::String* name) { m_UserName = name; }
    void SetUserID(System::String* id) { m_ID = id; }
    // Lets a picture be attached after construction, which fits the separate image answers of the
    // Game Center platform.
    void SetImage(MorvaEngine::Object* image) { m_Image = image; }

    System::String* m_UserName = nullptr;
    System::String* m_ID = nullptr;
    bool m_IsFriend = false;
    UserState m_State = UserState::Offline;
    // Null stands for no image, both by default and when a caller passes null to SetImage.
    MorvaEngine::Object* m_Image = nullptr;
};

// Adds sign-in state and friends to a profile. The flags are plain fields that change only when
// someone sets them: reading them asks no platform.
class LocalUser : public UserProfile {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", LocalUser, UserProfile)
  public:
    LocalUser();
    // Signs in through the active platform.
    virtual void Authenticate(BoolCallback* callback);
    // Returns the stored flag, which is false until SetAuthenticated(true).
    virtual bool get_authenticated() { return m_Authenticated; }
    // Replaces the whole array and keeps the caller's reference; nothing is merged with the
    // friends set before.
    void SetFriends(managed::Array<IUserProfile*>* friends) { m_Friends = friends; }
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    void SetUnderage(bool value) { m_Underage = value; }

    // The constructor replaces this null with an empty array, but SetFriends(nullptr) can bring
    // null back.
    managed::Array<IUserProfile*>* m_Friends = nullptr;
    bool m_Authenticated = false;
    bool m_Underage = false;
};

// Progress on one achievement. Id and percentage have virtual setters, while the completed and
// hidden flags and the report date are given at construction.
class Achievement : public IAchievement {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", Achievement, System::Object)
  public:
    Achievement();  // "unknown", 0
    Achievement(System::String* id, double percentCompleted);
    Achievement(System::String* id, double percentCompleted, bool completed, bool hidden,
                managed::corlib::DateTime lastReportedDate);
    // id - percentCompleted - completed - hidden - lastReportedDate
    System::String* ToString() override;
    virtual System::String* get_id() { return id; }
    virtual void set_id(System::String* value) { id = value; }
    virtual double get_percentCompleted() { return percentCompleted; }
    // Stores the number without a range check and leaves m_Completed alone: after
    // set_percentCompleted(100) on a new object, get_completed still answers false.
    virtual void set_percentCompleted(double value) { percentCompleted = value; }
    virtual bool get_completed() { return m_Completed; }
    virtual bool get_hidden() { return m_Hidden; }
    virtual managed::corlib::DateTime get_lastReportedDate() { return m_LastReportedDate; }

    bool m_Completed = false;
    bool m_Hidden = false;
    managed::corlib::DateTime m_LastReportedDate;
    System::String* id = nullptr;
    double percentCompleted = 0;
};

// The fixed texts, points and picture of an achievement; a player's progress lives in Achievement,
// and the two are related only by id.
class AchievementDescription : public IAchievementDescription {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", AchievementDescription, System::Object)
  public:
    // Leaves the strings and the image null, with 0 points and not hidden.
    AchievementDescription() = default;
    AchievementDescription(System::String* id, System::String* title, MorvaEngine::Object* image,
                           System::String* achievedDescription, System::String* unachievedDescription, bool hidden,
                           int32_t points);
    // id - title - achievedDescription - unachievedDescription - points - hidden
    System::String* ToString() override;
    virtual System::String* get_id() { return id; }
    virtual void set_id(System::String* value) { id = value; }
    virtual System::String* get_title() { return m_Title; }
    // There are two texts because the wording can differ before and after the achievement is
    // earned; this class does not choose between them.
    virtual System::String* get_achievedDescription() { return m_AchievedDescription; }
    virtual System::String* get_unachievedDescription() { return m_UnachievedDescription; }
    virtual bool get_hidden() { return m_Hidden; }
    virtual int32_t get_points() { return m_Points; }
    void SetImage(MorvaEngine::Object* image) { m_Image = image; }

    System::String* m_Title = nullptr;
    MorvaEngine::Object* m_Image = nullptr;
    System::String* m_AchievedDescription = nullptr;
    System::String* m_UnachievedDescription = nullptr;
    bool m_Hidden = false;
    int32_t m_Points = 0;
    // Declared after the m_ fields, so it is initialized last whatever the order in a
    // constructor's list. Keep both orders in step when adding fields.
    System::String* id = nullptr;
};

class Score : public IScore {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", Score, System::Object)
  public:
    // Differs from the two-argument constructor: the strings are null instead of "0" and "", and
    // the rank is 0 instead of -1.
    Score() = default;
    // User id "0", now, "", rank -1.
    Score(System::String* leaderboardID, int64_t value);
    Score(System::String* leaderboardID, int64_t value, System::String* userID, managed::corlib::DateTime date,
          System::String* formattedValue, int32_t rank);
    // "Rank: '…' Value: '…' Category: '…' PlayerID: '…' Date: '…" (no closing quote)
    System::String* ToString() override;
    virtual System::String* get_leaderboardID() { return leaderboardID; }
    virtual void set_leaderboardID(System::String* v) { leaderboardID = v; }
    virtual int64_t get_value() { return value; }
    // Changes the number only. m_FormattedValue keeps its old text, so a score built with 5 and "5
    // pts" still holds "5 pts" after set_value(7).
    virtual void set_value(int64_t v) { value = v; }

    managed::corlib::DateTime m_Date;
    System::String* m_FormattedValue = nullptr;
    System::String* m_UserID = nullptr;
    // The constructor without a rank parameter stores -1, so code that reads ranks must expect a
    // negative number.
    int32_t m_Rank = 0;
    System::String* leaderboardID = nullptr;
    int64_t value = 0;
};

// Holds both sides of a score query: id, scopes, range and user filter go in, while title, scores,
// local score and maximum range come back. Setting a query value leaves results already stored
// untouched, so the two sides match only after a new load.
class Leaderboard : public ILeaderboard {
    MORVA_CLASS("MorvaEngine.SocialPlatforms.Impl", Leaderboard, System::Object)
  public:
    // "Invalid", range (1, 10), Global, AllTime, local score Score("Invalid", 0), no scores.
    Leaderboard();
    System::String* ToString() override;
    System::String* get_id() override { return id; }
    UserScope get_userScope() override { return userScope; }
    // Returns a copy, so changing its from or count does not alter the board; call set_range with
    // the edited value.
    Range get_range() override { return range; }
    TimeScope get_timeScope() override { return timeScope; }
    virtual void set_id(System::String* v) { id = v; }
    virtual void set_userScope(UserScope v) { userScope = v; }
    virtual void set_range(Range v) { range = v; }
    virtual void set_timeScope(TimeScope v) { timeScope = v; }
    void SetLocalUserScore(IScore* score) { m_LocalUserScore = score; }
    // Unsigned, as is the matching answer GcLeaderboard::SetMaxRange; it does not limit what
    // set_range accepts.
    void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
    void SetScores(managed::Array<IScore*>* scores) { m_Scores = scores; }
    void SetTitle(System::String* title) { m_Title = title; }
    // Returns the stored array itself, so writing to its elements changes the filter of this
    // board. It can be null if SetUserFilter was given null.
    managed::Array<System::String*>* GetUserFilter() { return m_UserIDs; }
    void SetUserFilter(managed::Array<System::String*>* userIDs) { m_UserIDs = userIDs; }

    bool m_Loading = false;
    // The constructor puts a placeholder score here with board "Invalid" and value 0, so non-null
    // does not mean that the player has a score.
    IScore* m_LocalUserScore = nullptr;
    uint32_t m_MaxRange = 0;
    managed::Array<IScore*>* m_Scores = nullptr;
    System::String* m_Title = nullptr;
    managed::Array<System::String*>* m_UserIDs = nullptr;
    System::String* id = nullptr;
    UserScope userScope = UserScope::Global;
    Range range{1, 10};
    TimeScope timeScope = TimeScope::AllTime;
};

}  // namespace MorvaEngine::SocialPlatforms::Impl

namespace MorvaEngine::SocialPlatforms {

// The smallest set of calls a platform must offer to be installed as the active one. Score and
// leaderboard calls are not in it; GameCenterPlatform adds those itself.
class ISocialPlatform : public System::Object {
    MORVA_INTERFACE("MorvaEngine.SocialPlatforms", ISocialPlatform)
  public:
    virtual Impl::LocalUser* get_localUser() = 0;
    virtual void ReportProgress(System::String* achievementID, double progress, BoolCallback* callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    // The user argument is not used by the platform.
    virtual void Authenticate(Impl::LocalUser* user, BoolCallback* callback) = 0;
    virtual void LoadFriends(Impl::LocalUser* user, BoolCallback* callback) = 0;
};

// Holds the single platform that the whole social API uses, as static state without instances.
class ActivePlatform : public System::Object {
    MORVA_CLASS("MorvaEngine.SocialPlatforms", ActivePlatform, System::Object)
  public:
    // Made on first use: a Game Center platform.
    static ISocialPlatform* get_Instance();
    // Accepts any ISocialPlatform, for example a replacement for tests. Null makes the next
    // get_Instance build the default again.
    static void set_Instance(ISocialPlatform* value);
};

}  // namespace MorvaEngine::SocialPlatforms

namespace MorvaEngine {

// The entry point for scripts: static members only, with no state of its own, since everything is
// passed on to the active platform.
class Social : public System::Object {
    MORVA_CLASS("MorvaEngine", Social, System::Object)
  public:
    static SocialPlatforms::ISocialPlatform* get_Active() { return SocialPlatforms::ActivePlatform::get_Instance(); }
    // Users and records obtained from the previous platform stay as they are, but a later
    // LocalUser::Authenticate on them goes to the new one.
    static void set_Active(SocialPlatforms::ISocialPlatform* value) {
        SocialPlatforms::ActivePlatform::set_Instance(value);
    }
    static SocialPlatforms::Impl::LocalUser* get_localUser();
    static void ReportProgress(System::String* achievementID, double progress, SocialPlatforms::BoolCallback* callback);
    static void ShowAchievementsUI();
};

// Registers the social API and the Game Center platform in "MorvaEngine.dll".
void RegisterSocialApiClasses();

}  // namespace MorvaEngine
