#pragma once
// Where the player was on the quest screens, kept only in the preference store: every read asks the store
// and every write stores and saves at once, so the values survive a restart and every screen agrees.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model {

class CurrentMainQuest : public System::Object {
    MORVA_CLASS("Vantor.Model", CurrentMainQuest, System::Object)
  public:
    static int32_t get_NewestSection();
    static void set_NewestSection(int32_t value);
    // 0 Normal, 1 Hard, 2 Nightmare.
    static int32_t get_CurrentDifficulty();
    static void set_CurrentDifficulty(int32_t value);
    static int32_t get_CurrentSection();
    static void set_CurrentSection(int32_t value);
    static int32_t get_CurrentArea();
    static void set_CurrentArea(int32_t value);
    static int32_t get_CurrentStage();
    static void set_CurrentStage(int32_t value);
};

class CurrentEventQuest : public System::Object {
    MORVA_CLASS("Vantor.Model", CurrentEventQuest, System::Object)
  public:
    static int32_t get_CurrentEventDifficulty();
    static void set_CurrentEventDifficulty(int32_t value);
    // One value per event difficulty: the key follows the difficulty stored at the time of the access.
    static int32_t get_CurrentEventQuestId();
    static void set_CurrentEventQuestId(int32_t value);
    // A quest kind: 1 Guerrilla, 2 Weekly, 3 Limited.
    static int32_t get_CurrentEventQuestType();
    static void set_CurrentEventQuestType(int32_t value);

    // The preference key of CurrentEventQuestId for a difficulty: "NormalEventQuestId", "HardEventQuestId",
    // "NightmareEventQuestId", or the value's digits for another value.
    static System::String* EventQuestIdKey(int32_t difficulty);
};

}  // namespace Vantor::Model
