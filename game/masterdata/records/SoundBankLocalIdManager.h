#pragma once
// For each sound-bank group, the id of the last bank row the device downloaded, kept in the preferences
// ("sound_bank_default_flag_last_id", "sound_bank_tutorial_flag_last_id"). The title loads the ids on the
// main thread before its download worker asks for them, and records them there after the downloads.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model::Orvels {

class SoundBankLocalIdManager : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", SoundBankLocalIdManager, System::Object)
  public:
    // Loads the ids from the preferences (0 for an absent one) unless they are loaded.
    static void Cache();
    // The group's recorded id; 0 for a group without a preference key.
    static int32_t Get(int32_t flag);
    // Records the group's id, saves the preferences and drops the loaded ids.
    static void Save(int32_t flag, int32_t id);
    static void ClearCache();
    // The group's preference key; the empty text for another group.
    static System::String* ResolvePrefsKey(int32_t flag);
};

}  // namespace Vantor::Model::Orvels
