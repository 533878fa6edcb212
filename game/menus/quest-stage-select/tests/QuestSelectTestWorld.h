/*
 * Builds the master tables that quest screen tests load, from small row makers whose cells are all
 * text. The tables refer to each other by id: a quest names its section and a stage per
 * difficulty, and a stage names its missions. An id changed in one table therefore has to be
 * changed in the others. Tests can load the whole set or take the row makers alone for a smaller
 * world.
 */
#pragma once
// The quest screens' master rows and objects: section 1 with three stages over two areas (the first with all three
// difficulties, the nightmare one a secret story), section 2 with two stages and no nightmare one (its first a
// theater-only stage with a scene), no stages in section 3; two missions and the screens' texts.
#include <string>

#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"

namespace questselecttest {
using Values = rewardstest::Values;
using rewardstest::Child;
using rewardstest::Part;

// A stage id of 0 means the quest doesn't have that difficulty. The quest's id also serves as its
// story number.
inline Values Quest(int id, int section, int area, int stage, int normal, int hard, int nightmare) {
    return {{"id", std::to_string(id)},
            {"m_main_quest_section_id", std::to_string(section)},
            {"area_number", std::to_string(area)},
            {"stage_number", std::to_string(stage)},
            {"story_number", std::to_string(id)},
            {"m_quest_stage_id_normal", std::to_string(normal)},
            {"m_quest_stage_id_hard", std::to_string(hard)},
            {"m_quest_stage_id_nightmare", std::to_string(nightmare)}};
}
// Stage 1004 alone gets a theater scene, 205, shown before the action; the others carry 0. A
// mission id of 0 leaves that slot empty.
inline Values Stage(int id, const char* type, int element, int mission1, int mission2) {
    return {{"id", std::to_string(id)},
            {"stage_type", type},
            {"stage_element", std::to_string(element)},
            {"m_stage_mission_id1", std::to_string(mission1)},
            {"m_stage_mission_id2", std::to_string(mission2)},
            {"m_character_theater_id_before_action", id == 1004 ? "205" : "0"}};
}

// Quest 2 is listed before quest 1 on purpose of order: code that relies on row order instead of
// the stage number would show them swapped.
inline std::vector<SampleData::MasterTable> QuestMaster() {
    // The texts go in as an m_dictionary table with the other tables, so the first argument, the
    // short form for texts, stays empty.
    return rewardstest::RewardsMaster(
        {}, {{"m_main_quest",
              {Quest(2, 1, 1, 2, 1002, 1102, 0), Quest(1, 1, 1, 1, 1001, 1101, 1201), Quest(3, 1, 2, 1, 1003, 1103, 0),
               Quest(4, 2, 1, 1, 1004, 1104, 0), Quest(5, 2, 1, 2, 1005, 1105, 0)}},
             {"m_main_quest_section",
              {{{"id", "1"}, {"name", "section_one"}, {"key_visual_path", "KeyVisual/section_1"}, {"number", "1"}},
               {{"id", "2"}, {"name", "section_two"}, {"key_visual_path", "KeyVisual/section_2"}, {"number", "2"}}}},
             {"m_quest_stage",
              {Stage(1001, "mix_boss_small", 1, 1, 2), Stage(1002, "only_action", 2, 1, 0),
               Stage(1003, "mix_boss_large", 3, 0, 0), Stage(1004, "only_theater", 1, 0, 0),
               Stage(1101, "mix_boss_small", 4, 0, 0), Stage(1201, "secret_story", 5, 0, 0)}},
             {"m_stage_mission",
              {{{"id", "1"}, {"mission_type", "quest_clear"}}, {{"id", "2"}, {"mission_type", "quest_clear"}}}},
             {"m_dictionary",
              {{{"dictkey", "ui_quest_detail_not_clear"}, {"content_en", "Not cleared"}},
               {{"dictkey", "ui_quest_stage"}, {"content_en", "Stage {stage}"}},
               {{"dictkey", "section_one"}, {"content_en", "Section One"}},
               {{"dictkey", "ui_quest_difficulty_hard"}, {"content_en", "Hard"}},
               {{"dictkey", "ui_quest_difficulty_veryhard"}, {"content_en", "Very hard"}},
               {{"dictkey", "ui_quest_difficulty_open_condition_message"}, {"content_en", "From {now} to {next}"}},
               {{"dictkey", "stage_mission_quest_clear"}, {"content_en", "Clear the stage"}}}}});
}
}  // namespace questselecttest
