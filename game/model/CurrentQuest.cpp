/*
 * Maps every quest-screen property onto one integer preference through two small helpers, one that
 * reads with a default and one that stores and then saves. Sections, areas and stages default to
 * 1, while difficulties, the event quest id and the event quest type default to 0. The event quest
 * id alone has no fixed key: its key is built from the event difficulty stored at that moment, so
 * the difficulty has to be set before the id is read or written.
 */
#include "game/model/CurrentQuest.h"

#include <string>

#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace currentquest {
using Vantor::Common::PlayerPrefsManager;

int32_t Read(System::String* key, int32_t defaultValue) { return PlayerPrefsManager::GetInt(key, defaultValue); }

void Write(System::String* key, int32_t value) {
    PlayerPrefsManager::SetInt(key, value);
    PlayerPrefsManager::Save();
}
}  // namespace currentquest
using currentquest::Read;
using currentquest::Write;

// Has a key of its own, apart from SectionId, so moving the current section leaves the newest one
// where it was.
int32_t CurrentMainQuest::get_NewestSection() { return Read(MORVA_LITERAL("NewestSectionId"), 1); }
void CurrentMainQuest::set_NewestSection(int32_t value) { Write(MORVA_LITERAL("NewestSectionId"), value); }
int32_t CurrentMainQuest::get_CurrentDifficulty() { return Read(MORVA_LITERAL("Difficulty"), 0); }
void CurrentMainQuest::set_CurrentDifficulty(int32_t value) { Write(MORVA_LITERAL("Difficulty"), value); }
int32_t CurrentMainQuest::get_CurrentSection() { return Read(MORVA_LITERAL("SectionId"), 1); }
void CurrentMainQuest::set_CurrentSection(int32_t value) { Write(MORVA_LITERAL("SectionId"), value); }
int32_t CurrentMainQuest::get_CurrentArea() { return Read(MORVA_LITERAL("AreaId"), 1); }
void CurrentMainQuest::set_CurrentArea(int32_t value) { Write(MORVA_LITERAL("AreaId"), value); }
int32_t CurrentMainQuest::get_CurrentStage() { return Read(MORVA_LITERAL("StageId"), 1); }
void CurrentMainQuest::set_CurrentStage(int32_t value) { Write(MORVA_LITERAL("StageId"), value); }

int32_t CurrentEventQuest::get_CurrentEventDifficulty() { return Read(MORVA_LITERAL("EventDifficulty"), 0); }
void CurrentEventQuest::set_CurrentEventDifficulty(int32_t value) { Write(MORVA_LITERAL("EventDifficulty"), value); }

System::String* CurrentEventQuest::EventQuestIdKey(int32_t difficulty) {
    std::string level;
    switch (difficulty) {
        case 0:
            level = "Normal";
            break;
        case 1:
            level = "Hard";
            break;
        case 2:
            level = "Nightmare";
            break;
        // A value outside 0 to 2 still gets its own key: 3 gives "3EventQuestId", so it does not
        // share an id with a named level.
        default:
            level = std::to_string(difficulty);
            break;
    }
    return System::String::New(level + "EventQuestId");
}

int32_t CurrentEventQuest::get_CurrentEventQuestId() { return Read(EventQuestIdKey(get_CurrentEventDifficulty()), 0); }
// With 1 stored as the event difficulty, the value lands under "HardEventQuestId" and the ids of
// the other difficulties stay as they were.
void CurrentEventQuest::set_CurrentEventQuestId(int32_t value) {
    Write(EventQuestIdKey(get_CurrentEventDifficulty()), value);
}
int32_t CurrentEventQuest::get_CurrentEventQuestType() { return Read(MORVA_LITERAL("EventExtension"), 0); }
void CurrentEventQuest::set_CurrentEventQuestType(int32_t value) { Write(MORVA_LITERAL("EventExtension"), value); }

MORVA_BIND(CurrentMainQuest) {
    MORVA_PROPERTY(NewestSection);
    MORVA_PROPERTY(CurrentDifficulty);
    MORVA_PROPERTY(CurrentSection);
    MORVA_PROPERTY(CurrentArea);
    MORVA_PROPERTY(CurrentStage);
}

MORVA_BIND(CurrentEventQuest) {
    MORVA_PROPERTY(CurrentEventDifficulty);
    MORVA_PROPERTY(CurrentEventQuestId);
    MORVA_PROPERTY(CurrentEventQuestType);
}

}  // namespace Vantor::Model
