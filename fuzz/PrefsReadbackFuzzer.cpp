// Stored dates and ids read back from the preferences, as a damaged or edited preferences file leaves them:
// records of the input (a key of the game's, a kind: integer, float or text, of any size and code units,
// under any key whatever kind its reader expects) are stored, then every reader of those keys runs: the
// login bonus's and the news's stored dates, the selected world and its key and name, the language, the
// current quest's section, area, stage, difficulty and event quest, the stage select's last positions, the
// device id, the sound banks' last ids, the saved quest resume's texts and the four lists' sort switches. No
// exception may leave a reader; a world that is neither of the two has no other world, a position that does
// not read falls back to the section's first stage, and an id that was never stored reads as its default.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/GameFuzzWorld.h"
#include "fuzz/PrefsFuzzParts.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SortConditions.h"
#include "game/common/World.h"
#include "game/masterdata/records/SoundBankLocalIdManager.h"
#include "game/menus/login-bonus/LoginBonusChecker.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/model/CurrentQuest.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace {
using Vantor::Common::PlayerPrefsManager;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_prefs_readback: %s\n", what.c_str());
    std::abort();
}

// The keys the readers below read (the quest positions' keys are made from their section and difficulty).
const char* const kKeys[] = {
    PlayerPrefsManager::PrefsLoginBonusLastReceiveDateKey,
    PlayerPrefsManager::PrefsLoginBonusNormalKey,
    PlayerPrefsManager::PrefsLoginBonusBeginnerKey,
    PlayerPrefsManager::PrefsNewsLastDateKey,
    PlayerPrefsManager::PrefsNewsVisibilityKey,
    PlayerPrefsManager::PrefsSelectedWorld,
    "CurrentLanguage",
    "NewestSectionId",
    "Difficulty",
    "SectionId",
    "AreaId",
    "StageId",
    "EventDifficulty",
    "NormalEventQuestId",
    "HardEventQuestId",
    "EventExtension",
    "device-id",
    "sound_bank_default_flag_last_id",
    "sound_bank_tutorial_flag_last_id",
    PlayerPrefsManager::PrefsQuestSceneQuestType,
    PlayerPrefsManager::PrefsQuestSceneParam,
    PlayerPrefsManager::PrefsQuestSceneUIParam,
    PlayerPrefsManager::PrefsUserId,
    PlayerPrefsManager::PrefsSortLimitBreakAttr,
    PlayerPrefsManager::PrefsSortCharacterLinkAttr,
    PlayerPrefsManager::PrefsSortItemBoxCharacterAttr,
    PlayerPrefsManager::PrefsSortTeamEditAttr,
};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Word() {
        return uint32_t(Byte()) | uint32_t(Byte()) << 8 | uint32_t(Byte()) << 16 | uint32_t(Byte()) << 24;
    }
    // A text of up to 255 UTF-16 code units (lone surrogates and NULs included).
    System::String* Text() {
        std::u16string text(Byte(), u'\0');
        for (char16_t& c : text) c = char16_t(Byte() | Byte() << 8);
        return System::String::NewUtf16(text);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

System::String* Key(const char* key) { return System::String::New(key); }

void StoreRecords(Bytes& in) {
    for (int records = 0; records < 32 && !in.Empty(); ++records) {
        const uint8_t head = in.Byte();
        System::String* key;
        if (head % (kKeyCount + 1) == kKeyCount) {
            // A quest position's key: "SectionId<section>Difficulty<difficulty>".
            const int32_t section = int32_t(in.Byte() % 4), difficulty = int32_t(in.Byte() % 4);
            key =
                System::String::New("SectionId" + std::to_string(section) + "Difficulty" + std::to_string(difficulty));
        } else {
            key = Key(kKeys[head % (kKeyCount + 1)]);
        }
        fuzzsupport::StoreAnyPrefsValue(in, key);
    }
}

void ReadEverything(Bytes& in) {
    auto* loginBonus = managed::New<Vantor::Menus::LoginBonus::LoginBonusChecker>();
    (void)loginBonus->IsNeedRequest();
    using BonusType = Vantor::Menus::LoginBonus::LoginBonusChecker::BonusType;
    (void)loginBonus->IsNeedShow(in.Byte() & 1 ? BonusType::Beginner : BonusType::Normal, int32_t(in.Word()));

    using Vantor::Common::World;
    using Vantor::Common::WorldType;
    const WorldType world = World::get_SelectedWorld();
    const bool known = world == WorldType::Japan || world == WorldType::Global;
    if (!known && World::get_AnotherWorld() != WorldType::NotSelected) Fault("an unknown world has another world");
    if (known != (World::GetKey(world) != nullptr)) Fault("a world's key disagrees with the world");
    (void)World::GetName(world);
    (void)World::GetSpriteName(world);
    if (Vantor::I18n::get_CurrentLanguageString() == nullptr) Fault("no language text");

    using Vantor::Model::CurrentEventQuest;
    using Vantor::Model::CurrentMainQuest;
    const int32_t section = CurrentMainQuest::get_CurrentSection();
    (void)CurrentMainQuest::get_NewestSection();
    (void)CurrentMainQuest::get_CurrentArea();
    (void)CurrentMainQuest::get_CurrentStage();
    const int32_t difficulty = CurrentMainQuest::get_CurrentDifficulty();
    (void)CurrentEventQuest::get_CurrentEventDifficulty();
    (void)CurrentEventQuest::get_CurrentEventQuestId();
    (void)CurrentEventQuest::get_CurrentEventQuestType();

    using Vantor::Menus::QuestStageSelect::QuestPosition;
    System::String* stored = PlayerPrefsManager::GetQuestLastPosition(section, difficulty);
    if (stored == nullptr) Fault("a quest position read as null");
    const QuestPosition position = QuestPosition::Parse(stored->View(), section);
    if (!position.valid && (position.section != section || position.area != 1 || position.stage != 1))
        Fault("an unreadable quest position that is not the section's first stage");

    (void)Vantor::Model::PlayerAuthorization::get_AuthorizedDeviceId();
    Vantor::Model::Orvels::SoundBankLocalIdManager::ClearCache();
    (void)Vantor::Model::Orvels::SoundBankLocalIdManager::Get(0);
    (void)Vantor::Model::Orvels::SoundBankLocalIdManager::Get(1);
    (void)PlayerPrefsManager::GetString(Key(PlayerPrefsManager::PrefsQuestSceneQuestType), System::String::Empty());
    (void)PlayerPrefsManager::GetBinaryString(Key(PlayerPrefsManager::PrefsQuestSceneParam), System::String::Empty());
    (void)PlayerPrefsManager::GetBinaryString(Key(PlayerPrefsManager::PrefsQuestSceneUIParam), System::String::Empty());
    for (const char* sortKey :
         {PlayerPrefsManager::PrefsSortLimitBreakAttr, PlayerPrefsManager::PrefsSortCharacterLinkAttr,
          PlayerPrefsManager::PrefsSortItemBoxCharacterAttr, PlayerPrefsManager::PrefsSortTeamEditAttr}) {
        System::String* text = PlayerPrefsManager::GetString(
            Key(sortKey), Vantor::Common::SortCharacterCondition::get_DefaultSortAttributesJson());
        if (Vantor::Common::SortCharacterCondition::ReadStoredAttributes(text) == nullptr) Fault("no sort switches");
    }
    if (!MorvaEngine::PlayerPrefs::HasKey(Key(PlayerPrefsManager::PrefsUserId)) &&
        PlayerPrefsManager::GetInt(Key(PlayerPrefsManager::PrefsUserId), 0) != 0)
        Fault("a user id that was never stored");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    MorvaEngine::PlayerPrefs::DeleteAll();
    Bytes in(data, size);
    StoreRecords(in);
    System::Exception* error = managed::CatchManaged([&] { ReadEverything(in); });
    if (error != nullptr) Fault(managed::ToUTF8(error->ToString()));
    return 0;
}
