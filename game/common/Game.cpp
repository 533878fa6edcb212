/*
 * Keeps a run-wide Game object alive across scene loads and attaches to it the components that
 * must outlive a screen. The getters create their object on first use and cache it in a static
 * root; the two component getters go through get_Instance, so asking for either also creates the
 * Game object. League notifications flow from the two Set methods through one shared method, which
 * reads preferences and master data, to Notify, which works out time and text for the plug-in
 * component. Separate small classes report the platform names and delete the decrypted database on
 * quit.
 */
#include "game/common/Game.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/common/AchievementService.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/model/MaintenanceInfo.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common {
namespace {
using managed::corlib::DateTime;

managed::StaticRoot<Game> s_gameInstance{managed::StaticImage::Game};
managed::StaticRoot<Plugin::VantorClientObject> s_vantorClientObect{managed::StaticImage::Game};
managed::StaticRoot<Model::MaintenanceInfo> s_maintenanceInfo{managed::StaticImage::Game};
managed::StaticRoot<AchievementService> s_achievementService{managed::StaticImage::Game};
}  // namespace

Model::MaintenanceInfo* Game::get_MaintenanceInfo() {
    if (s_maintenanceInfo.Get() == nullptr) s_maintenanceInfo = managed::New<Model::MaintenanceInfo>();
    return s_maintenanceInfo.Get();
}

Game* Game::get_Instance() {
    Game* current = s_gameInstance.Get();
    // A destroyed object can leave a non-null reference in the root, so IsAlive decides whether it
    // is reused; a dead one is replaced by a new game object.
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("Game"));
    s_gameInstance = gameObject->AddComponent<Game>();
    return s_gameInstance.Get();
}

Plugin::VantorClientObject* Game::get_VantorClientObject() {
    Plugin::VantorClientObject* current = s_vantorClientObect.Get();
    if (current != nullptr && managed::IsAlive(current)) return current;
    // get_Instance runs first, so the component is attached to a live Game object even when the
    // earlier one was destroyed together with its components.
    s_vantorClientObect = get_Instance()->get_gameObject()->AddComponent<Plugin::VantorClientObject>();
    return s_vantorClientObect.Get();
}

AchievementService* Game::get_AchievementService() {
    AchievementService* current = s_achievementService.Get();
    if (current != nullptr && managed::IsAlive(current)) return current;
    s_achievementService = get_Instance()->get_gameObject()->AddComponent<AchievementService>();
    return s_achievementService.Get();
}

void Game::Awake() {
    // Without this a scene load would destroy the object and with it the components the getters
    // attached.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    logger = Pinwale::Logger::Get<Game>();
}

void Game::RemoveQuestResumeData(bool all) {
    using MorvaEngine::PlayerPrefs;
    PlayerPrefs::DeleteKey(MORVA_LITERAL("QuestSceneQuestType"));
    PlayerPrefs::DeleteKey(MORVA_LITERAL("QuestSceneParam"));
    PlayerPrefs::DeleteKey(MORVA_LITERAL("QuestSceneUIParam"));
    if (all) {
        PlayerPrefs::DeleteKey(MORVA_LITERAL("QuestRecordSnapshot"));
        PlayerPrefs::DeleteKey(MORVA_LITERAL("QuestPlayable"));
    }
    PlayerPrefs::Save();
}

void Game::SetEventStartNotification() {
    SetLeagueNotification(LeagueStartNotificationId, PlayerPrefsManager::PrefsOptionPushEventStart,
                          "push_league_start_title", "push_league_start_msg", false);
}

void Game::SetEventEndNotification() {
    SetLeagueNotification(LeagueEndNotificationId, PlayerPrefsManager::PrefsOptionPushEventEnd, "push_league_end_title",
                          "push_league_end_msg", true);
}

namespace {
// The row's value as a whole number; false for a missing row or a value that is not one.
bool LeagueRowValue(const std::string& id, int32_t& value) {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(id.c_str());
    if (row == nullptr || row->get_Value() == nullptr) return false;
    return managed::corlib::TryParseInt32(row->get_Value()->View(), value);
}
}  // namespace

void Game::SetLeagueNotification(int32_t id, const char* ownSwitch, const char* titleKey, const char* messageKey,
                                 bool end) {
    // Both switches default to false, so a player who has never stored them gets no notification.
    if (!PlayerPrefsManager::GetBool(MORVA_LITERAL("option_push_all"), false)) return;
    if (!PlayerPrefsManager::GetBool(System::String::New(ownSwitch), false)) return;
    const std::string prefix = end ? "team_battle.league_end_notify_" : "team_battle.league_start_notify_";
    int32_t dayOfWeek = 0;
    int32_t buffer = 0;
    // Downloaded rows that are missing or not numbers schedule nothing rather than fail the caller's screen.
    if (!LeagueRowValue(prefix + "dayofweek", dayOfWeek) || !LeagueRowValue(prefix + "buffer", buffer)) return;
    // The buffer counts hours after midnight for a start and hours before the day's end for an
    // end: with 2 the start is at 02:00 and the end at 24 - 2 = 22:00. A buffer of 0 for an end
    // gives hour 24, which AddHours turns into midnight of the following day.
    Notify(id, dayOfWeek, end ? 24 - buffer : buffer, System::String::New(titleKey), System::String::New(messageKey));
}

DateTime Game::GetNotifyDay(int32_t dayOfWeek) {
    // Today counts as a match, so its own weekday takes no steps. From a Wednesday (3), asking for
    // Monday (1) takes five: Thursday, Friday, Saturday, Sunday, Monday.
    DateTime day = DateTime::Today();
    // Seven steps reach every weekday; a number outside 0-6 names none and leaves today.
    for (int step = 0; step < 7 && int32_t(day.GetDayOfWeek()) != dayOfWeek; ++step) day = day.AddDays(1);
    return day;
}

System::String* Game::NotifyTimeText(int32_t dayOfWeek, int32_t hour) {
    DateTime time = GetNotifyDay(dayOfWeek).AddHours(hour);
    // On a Wednesday at 15:00, day 3 with hour 10 gives today 10:00, already past, so the result
    // moves to next Wednesday; hour 18 would stay today.
    if (time < DateTime::Now()) time = time.AddDays(7);
    return System::String::NewUtf16(time.ToString(u"yyyy/MM/dd HH:mm"));
}

void Game::Notify(int32_t id, int32_t dayOfWeek, int32_t hour, System::String* titleKey, System::String* messageKey) {
    System::String* time = NotifyTimeText(dayOfWeek, hour);
    // The plug-in receives finished texts, not keys, so the wording is fixed at the time of this
    // call.
    System::String* title = I18n::GetMessage(titleKey, nullptr);
    System::String* message = I18n::GetMessage(messageKey, nullptr);
    get_VantorClientObject()->SetLocalNotificationRepeatable(id, title, message, time);
}

// Both answers are literals equal to the iOS and Server_iOS constants; nothing is detected at run
// time.
System::String* Platform::get_Current() { return MORVA_LITERAL("ios"); }
System::String* Platform::get_ServerCurrent() { return MORVA_LITERAL("APPLE"); }

// The component must survive scene loads, or it would be gone by the time the quit event arrives.
void RemoveDecryptedSqliteManager::Awake() { MorvaEngine::Object::DontDestroyOnLoad(get_gameObject()); }

void RemoveDecryptedSqliteManager::OnApplicationQuit() { Database::MasterSqliteService::DeleteDecryptedFile(); }

MORVA_BIND(Game) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(Instance, kStatic);
    MORVA_GETTER(MaintenanceInfo, kStatic);
    MORVA_GETTER(VantorClientObject, kStatic);
    MORVA_GETTER(AchievementService, kStatic);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(RemoveQuestResumeData, kStatic).Params("all");
    MORVA_METHOD(SetEventStartNotification);
    MORVA_METHOD(SetEventEndNotification);
    MORVA_METHOD(Notify).Params("id, dayOfWeek, hour, titleKey, messageKey");
}

MORVA_BIND(Platform) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(Current, kStatic);
    MORVA_GETTER(ServerCurrent, kStatic);
}

MORVA_BIND(RemoveDecryptedSqliteManager) {
    using namespace managed;
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnApplicationQuit, MethodAttr::Private);
}

}  // namespace Vantor::Common
