/*
 * Implements the holder of the active platform, the constructors and text forms of the record
 * classes, and the static entry points of Social. Social and LocalUser::Authenticate look up the
 * active platform on each call, so a replaced platform takes effect from the next call. The record
 * classes only store what they are given and do no requests of their own, apart from that sign-in.
 */
#include "scripting-api/social/Social.h"

#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/social/GameCenterPlatform.h"

namespace MorvaEngine::SocialPlatforms {
namespace {
// Null until the first get_Instance, and again after set_Instance(nullptr).
managed::StaticRoot<ISocialPlatform> s_Active{managed::StaticImage::Engine};

System::String* Text(const char* text) { return System::String::New(text); }
System::String* DateText(const managed::corlib::DateTime& date) {
    return managed::corlib::Managed::ToString(date, nullptr);
}
}  // namespace

// Creates the default platform only when the slot is empty, so a platform installed earlier
// through set_Instance is kept and returned.
ISocialPlatform* ActivePlatform::get_Instance() {
    if (s_Active.Get() == nullptr) s_Active = managed::New<GameCenter::GameCenterPlatform>();
    return s_Active.Get();
}
// Storing null does not switch the social API off: the next get_Instance creates a new Game Center
// platform.
void ActivePlatform::set_Instance(ISocialPlatform* value) { s_Active = value; }

namespace Impl {
using managed::Box;
using managed::StringOps::ConcatObjects;

UserProfile::UserProfile()
    : m_UserName(MORVA_LITERAL("Uninitialized")), m_ID(MORVA_LITERAL("0")), m_State(UserState::Offline) {}

UserProfile::UserProfile(System::String* name, System::String* id, bool isFriend, UserState state,
                         MorvaEngine::Object* image)
    : m_UserName(name), m_ID(id), m_IsFriend(isFriend), m_State(state), m_Image(image) {}

// Values go through the virtual getters, so an override in a subclass shows up in the text. The
// bool and the enum are boxed because ConcatObjects takes objects. A default profile starts with
// "0 - Uninitialized".
System::String* UserProfile::ToString() {
    System::String* sep = MORVA_LITERAL(" - ");
    return ConcatObjects({get_id(), sep, get_userName(), sep, Box(get_isFriend()), sep, Box(get_state())});
}

// The UserProfile default constructor runs first, so the user begins with id "0" and not
// authenticated. Friends start as an empty array, so code can read its length before any friends
// are loaded.
LocalUser::LocalUser() : m_Friends(managed::Array<IUserProfile*>::New(0)) {}

// Goes to whichever platform is active now, which need not be the one that supplied this user.
void LocalUser::Authenticate(BoolCallback* callback) { ActivePlatform::get_Instance()->Authenticate(this, callback); }

// The constructors chain: this one passes "unknown" and 0.0 to the next, which adds false, false
// and DateTime::MinValue for the full one.
Achievement::Achievement() : Achievement(MORVA_LITERAL("unknown"), 0.0) {}
Achievement::Achievement(System::String* id, double percentCompleted)
    : Achievement(id, percentCompleted, false, false, managed::corlib::DateTime::MinValue()) {}
Achievement::Achievement(System::String* id, double percentCompleted, bool completed, bool hidden,
                         managed::corlib::DateTime lastReportedDate)
    : m_Completed(completed), m_Hidden(hidden), m_LastReportedDate(lastReportedDate) {
    // During construction a virtual call reaches the version of this class, so a subclass override
    // of the setters does not run here.
    set_id(id);
    set_percentCompleted(percentCompleted);
}

System::String* Achievement::ToString() {
    System::String* sep = MORVA_LITERAL(" - ");
    return ConcatObjects({get_id(), sep, Box(get_percentCompleted()), sep, Box(get_completed()), sep, Box(get_hidden()),
                          sep, DateText(get_lastReportedDate())});
}

// In id(id) the outer name is the field and the inner one the parameter. The list follows the
// declaration order of the fields, in which id comes last.
AchievementDescription::AchievementDescription(System::String* id, System::String* title, MorvaEngine::Object* image,
                                               System::String* achievedDescription,
                                               System::String* unachievedDescription, bool hidden, int32_t points)
    : m_Title(title),
      m_Image(image),
      m_AchievedDescription(achievedDescription),
      m_UnachievedDescription(unachievedDescription),
      m_Hidden(hidden),
      m_Points(points),
      id(id) {}

// Points are printed before hidden, the reverse of the constructor's parameter order.
System::String* AchievementDescription::ToString() {
    System::String* sep = MORVA_LITERAL(" - ");
    return ConcatObjects({get_id(), sep, get_title(), sep, get_achievedDescription(), sep, get_unachievedDescription(),
                          sep, Box(get_points()), sep, Box(get_hidden())});
}

// The date is read from the clock when the object is made, not when the score is reported.
Score::Score(System::String* leaderboardID, int64_t value)
    : Score(leaderboardID, value, MORVA_LITERAL("0"), managed::corlib::DateTime::Now(), MORVA_LITERAL(""), -1) {}
Score::Score(System::String* leaderboardID, int64_t value, System::String* userID, managed::corlib::DateTime date,
             System::String* formattedValue, int32_t rank)
    : m_Date(date), m_FormattedValue(formattedValue), m_UserID(userID), m_Rank(rank) {
    set_leaderboardID(leaderboardID);
    set_value(value);
}

// Reads the fields directly, unlike the other records, so overridden getters do not affect the
// text. The formatted value is left out. Score("b", 5) begins "Rank: '-1' Value: '5' Category: 'b'
// PlayerID: '0'".
System::String* Score::ToString() {
    return ConcatObjects({Text("Rank: '"), Box(m_Rank), Text("' Value: '"), Box(value), Text("' Category: '"),
                          leaderboardID, Text("' PlayerID: '"), m_UserID, Text("' Date: '"), DateText(m_Date)});
}

Leaderboard::Leaderboard()
    : m_LocalUserScore(managed::New<Score>(MORVA_LITERAL("Invalid"), int64_t(0))),
      m_Scores(managed::Array<IScore*>::New(0)),
      m_Title(MORVA_LITERAL("Invalid")),
      m_UserIDs(managed::Array<System::String*>::New(0)),
      id(MORVA_LITERAL("Invalid")) {}

System::String* Leaderboard::ToString() {
    // SetScores and SetUserFilter accept null, so a missing array counts as 0 instead of being
    // dereferenced.
    const int32_t scores = m_Scores != nullptr ? m_Scores->Length() : 0;
    const int32_t users = m_UserIDs != nullptr ? m_UserIDs->Length() : 0;
    // Scores and user filter appear as counts, not as contents. A new board shows "Range: [1,10]
    // MaxRange: '0'", where 10 is the count and not the last position.
    return ConcatObjects({Text("ID: '"),
                          id,
                          Text("' Title: '"),
                          m_Title,
                          Text("' Loading: '"),
                          Box(m_Loading),
                          Text("' Range: ["),
                          Box(range.from),
                          Text(","),
                          Box(range.count),
                          Text("] MaxRange: '"),
                          Box(m_MaxRange),
                          Text("' Scores: '"),
                          Box(scores),
                          Text("' UserScope: '"),
                          Box(userScope),
                          Text("' TimeScope: '"),
                          Box(timeScope),
                          Text("' UserFilter: '"),
                          Box(users)});
}
}  // namespace Impl

}  // namespace MorvaEngine::SocialPlatforms

namespace MorvaEngine {
using namespace SocialPlatforms;

// May create the default platform as a side effect, as may the other Social calls.
Impl::LocalUser* Social::get_localUser() { return ActivePlatform::get_Instance()->get_localUser(); }
void Social::ReportProgress(System::String* achievementID, double progress, BoolCallback* callback) {
    ActivePlatform::get_Instance()->ReportProgress(achievementID, progress, callback);
}
void Social::ShowAchievementsUI() { ActivePlatform::get_Instance()->ShowAchievementsUI(); }

}  // namespace MorvaEngine
