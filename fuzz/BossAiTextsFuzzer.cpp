// A boss's attack plan from hostile master rows: the input gives up to 512 boss AI rows (three attack slots
// with their range classes, weights, status-effect texts and numbers, the character-based weights, speeds and
// times) and, for a boss built on a character, that character's attack groups, icon and parameter texts and the
// groups' attack rows. Each AI is read as a boss's plan: its entries, their descriptions, the lottery of every
// range class drawn several times, the kept range and the special attack. A character-based attack whose icon or
// parameter text does not read, or whose group has no attack rows, is left out; no exception may end a plan. A
// drawn entry is one of the plan's, of the range asked for or farther.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterTableFuzz.h"
#include "game/battle/quest/characters/BossAi.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace {
using namespace Vantor::Games::QuestBattle::Characters;
using namespace Vantor::Model::Orvels;
using fuzzsupport::FuzzReader;
using fuzzsupport::MasterCells;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_boss_ai_texts: %s\n", what.c_str());
    std::abort();
}

// An icon or parameter text: mostly a number with the slot's suffix, sometimes the suffix twice, a sign, a
// point, letters, the largest numbers, an empty text or NULL.
std::string Text(FuzzReader& in, const char* suffix) {
    const int shape = in.Byte();
    if (shape % 16 == 15) return "NULL";
    static const char kAlphabet[] = "0123456789-+. x_";
    std::string text;
    const int length = (shape >> 4) % 12;
    for (int i = 0; i < length; ++i) text += kAlphabet[in.Byte() % (sizeof(kAlphabet) - 1)];
    if (shape % 16 == 14) text = "99999999999";
    if (suffix != nullptr && shape % 3 != 0) text += suffix;
    if (suffix != nullptr && shape % 7 == 0) text = suffix + text;
    return fuzzsupport::SqlText(text);
}

std::string Number(FuzzReader& in) { return std::to_string(in.Byte() % 3 == 0 ? in.Wide() : in.Small(-2, 120)); }

struct Plan {
    int32_t aiId;
    int32_t bossId;
};

bool WriteMaster(FuzzReader& in, std::vector<Plan>& plans) {
    const std::string path =
        Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::vector<MasterCells> ais, bosses, attacks;
    const int count = ((in.Byte() << 8) | in.Byte()) % 513;
    for (int i = 0; i < count; ++i) {
        MasterCells ai = {{"id", std::to_string(i + 1)}};
        for (const char* n : {"1", "2", "3"}) {
            const std::string a = std::string("attack") + n;
            ai.push_back({a + "_type", std::to_string(in.Small(-1, 5))});
            ai.push_back({a + "_ratio", Number(in)});
            ai.push_back({a + "_status_effect", Text(in, nullptr)});
            ai.push_back({a + "_status_effect_params", Number(in)});
            ai.push_back({a + "_wait_time", Number(in)});
            ai.push_back({a + "_weapon_attribute", std::to_string(in.Small(-1, 9))});
            ai.push_back({"m_attack_collision_id_" + a, std::to_string(in.Small(0, 3))});
        }
        for (const char* kind : {"attack", "sp1", "sp2", "sp3", "ex", "other_attack"}) {
            const std::string c = std::string("character_boss_") + kind;
            ai.push_back({c + "_type", std::to_string(in.Small(-1, 5))});
            ai.push_back({c + "_ratio", Number(in)});
        }
        ais.push_back(ai);
        // A boss of its own, or one built on the character of the same id.
        const bool based = in.Byte() % 2 == 0;
        bosses.push_back({{"id", std::to_string(i + 1)}, {"m_character_id_base", based ? std::to_string(i + 1) : "0"}});
        plans.push_back({i + 1, i + 1});
    }
    std::vector<MasterCells> characters;
    for (int i = 0; i < count; ++i) {
        MasterCells character = {{"id", std::to_string(i + 1)}};
        const struct {
            const char* group;
            const char* icon;
            const char* params;
            const char* suffix;
        } slots[] = {
            {"m_character_attack_group_id_normal", "normal_atk_icon", "normal_atk_state_effect_params", "_normal"},
            {"m_character_attack_group_id_heavy1", "heavy_atk_icon1", "heavy_atk_status_effect1_params", "_heavy1"},
            {"m_character_attack_group_id_heavy2", "heavy_atk_icon2", "heavy_atk_status_effect2_params", "_heavy2"},
            {"m_character_attack_group_id_heavy3", "heavy_atk_icon3", "heavy_atk_status_effect3_params", "_heavy3"},
            {"m_character_attack_group_id_ex", nullptr, "ex_atk_status_effect_params", nullptr}};
        for (const auto& slot : slots) {
            // Group 0 is none; groups 1 to 3 have attack rows, group 4 has none.
            character.push_back({slot.group, std::to_string(in.Small(0, 4))});
            if (slot.icon != nullptr) character.push_back({slot.icon, Text(in, slot.suffix)});
            character.push_back({slot.params, Text(in, nullptr)});
        }
        characters.push_back(character);
    }
    for (int group = 1; group <= 3; ++group)
        attacks.push_back({{"id", std::to_string(group)},
                           {"group_id", std::to_string(group)},
                           {"m_attack_collision_id", std::to_string(group)},
                           {"atk_magnification", std::to_string(in.Wide())}});
    // A scratch file rewritten per input: no journal and no syncing.
    const bool ok = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr,
                                 nullptr) == SQLITE_OK &&
                    fuzzsupport::MasterTable(db, MBossAi::SELECT_STMT, ais) &&
                    fuzzsupport::MasterTable(db, MBoss::SELECT_STMT, bosses) &&
                    fuzzsupport::MasterTable(db, MCharacter::SELECT_STMT, characters) &&
                    fuzzsupport::MasterTable(db, MCharacterAttack::SELECT_STMT, attacks) &&
                    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void CheckPlan(MBoss* boss, MBossAi* ai) {
    BossAiDetails::DetailList* details = nullptr;
    if (System::Exception* e = managed::CatchManaged([&] { details = BossAiDetails::Create(boss, ai); }))
        Fault("a boss's plan raised " + managed::ToUTF8(e->ToString()));
    for (int32_t i = 0; i < details->Count(); ++i) {
        BossAiDetails* detail = (*details)[i];
        if (detail == nullptr) Fault("an empty entry in a plan");
        if (boss->get_MCharacterIdBase() == 0 && detail->Pattern != BossAiPatternType::Attack1 &&
            detail->Pattern != BossAiPatternType::Attack2 && detail->Pattern != BossAiPatternType::Attack3)
            Fault("a boss of its own with a character's entry");
    }
    auto* control = managed::New<BossAiPatternControl>(details);
    System::Exception* e = managed::CatchManaged([&] {
        for (int32_t i = 0; i < details->Count(); ++i)
            if ((*details)[i]->GetDataString() == nullptr) Fault("an entry without a description");
        (void)control->GetKeepRadType();
        (void)control->GetExBapm();
        for (int range = int(RangeRadiusType::Close); range <= int(RangeRadiusType::Out); ++range) {
            for (int draw = 0; draw < 4; ++draw) {
                BossAiDetails* drawn = control->GetPatternOnRange(RangeRadiusType(range));
                if (drawn == nullptr) continue;
                if (!details->Contains(drawn)) Fault("a drawn entry that is not the plan's");
                if (int(drawn->RangeRadType) < range) Fault("a drawn entry nearer than the range asked for");
            }
        }
    });
    if (e != nullptr) Fault("a plan's lottery raised " + managed::ToUTF8(e->ToString()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    FuzzReader in{data, size};
    std::vector<Plan> plans;
    if (!WriteMaster(in, plans)) return 0;
    BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    for (const Plan& plan : plans) {
        MBoss* boss = nullptr;
        MBossAi* ai = nullptr;
        if (System::Exception* e = managed::CatchManaged([&] {
                boss = MBoss::LoadFromPK(plan.bossId);
                ai = MBossAi::LoadFromPK(plan.aiId);
            }))
            Fault("a boss or AI row raised " + managed::ToUTF8(e->ToString()));
        if (boss == nullptr || ai == nullptr) Fault("a written boss or AI row is missing");
        CheckPlan(boss, ai);
    }
    return 0;
}
