/*
 * Keeps one quest row in private members that the constructor fills and the getters hand out
 * unchanged; there are no setters. Static loaders fetch records by primary key or by a where
 * clause, and one of them converts a quest to a main quest section. Code that knows just IQuest
 * can still read the id, title and description.
 */
#pragma once
// A guerrilla quest (table m_guerrilla_quest): its event, priority, texts, images and the guerrilla stage of each
// difficulty.
#include <cstdint>

#include "game/masterdata/records/MMainQuest.h"
#include "platform/managed/corlib/Collections.h"

namespace Vantor::Model::Orvels {

class MGuerrillaQuest : public IQuest {
    MORVA_CLASS("Vantor.Model.Orvels", MGuerrillaQuest, System::Object)
  public:
    // The columns stand in the order of the constructor's parameters and of Fields(). The text
    // ends after the table name, without a WHERE clause.
    static constexpr const char* SELECT_STMT =
        "SELECT id, event_id, priority, is_all_level_force_open, m_guerrilla_quest_stage_id_normal, "
        "m_guerrilla_quest_stage_id_hard, m_guerrilla_quest_stage_id_nightmare, title, sub_description, "
        "description, banner_image_path, main_image_path, news_id FROM m_guerrilla_quest";

    // Seven int32_t parameters and then five strings follow each other, so two swapped arguments
    // of the same type would still compile. The string pointers are stored as given; no text is
    // copied here.
    MGuerrillaQuest(int32_t id, int32_t eventId, int32_t priority, int32_t isAllLevelForceOpen,
                    int32_t mGuerrillaQuestStageIdNormal, int32_t mGuerrillaQuestStageIdHard,
                    int32_t mGuerrillaQuestStageIdNightmare, System::String* title, System::String* subDescription,
                    System::String* description, System::String* bannerImagePath, System::String* mainImagePath,
                    managed::Nullable<int32_t> newsId)
        : id_(id),
          eventId_(eventId),
          priority_(priority),
          isAllLevelForceOpen_(isAllLevelForceOpen),
          mGuerrillaQuestStageIdNormal_(mGuerrillaQuestStageIdNormal),
          mGuerrillaQuestStageIdHard_(mGuerrillaQuestStageIdHard),
          mGuerrillaQuestStageIdNightmare_(mGuerrillaQuestStageIdNightmare),
          title_(title),
          subDescription_(subDescription),
          description_(description),
          bannerImagePath_(bannerImagePath),
          mainImagePath_(mainImagePath),
          newsId_(newsId) {}

    // Not const, because an override has to match the interface's signature. The same goes for the
    // title and the description, so these three can't be called on a const MGuerrillaQuest.
    int32_t get_Id() override { return id_; }
    int32_t get_EventId() const { return eventId_; }
    int32_t get_Priority() const { return priority_; }
    // 1: every difficulty is open.
    int32_t get_IsAllLevelForceOpen() const { return isAllLevelForceOpen_; }
    // The stage of each difficulty; 0 or less: none.
    int32_t get_MGuerrillaQuestStageIdNormal() const { return mGuerrillaQuestStageIdNormal_; }
    int32_t get_MGuerrillaQuestStageIdHard() const { return mGuerrillaQuestStageIdHard_; }
    int32_t get_MGuerrillaQuestStageIdNightmare() const { return mGuerrillaQuestStageIdNightmare_; }
    System::String* get_Title() override { return title_; }
    System::String* get_SubDescription() const { return subDescription_; }
    System::String* get_Description() override { return description_; }
    System::String* get_BannerImagePath() const { return bannerImagePath_; }
    System::String* get_MainImagePath() const { return mainImagePath_; }
    // The one optional column of the row; callers have to allow for a missing value.
    managed::Nullable<int32_t> get_NewsId() const { return newsId_; }

    static MGuerrillaQuest* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The quest as a section whose extension is "Guerrilla" + id; null without a row.
    static MMainQuestSection* LoadFromPKCreateMMainQuestSection(int32_t guerrillaQuestId);
    System::String* ToString() override;

    // The return type is deduced from the body in the .cpp, so this can be called only there,
    // after the definition.
    static auto Fields();

  private:
    int32_t id_;
    int32_t eventId_;
    int32_t priority_;
    // Kept as a number and not as a bool; the getter passes it on without checking it.
    int32_t isAllLevelForceOpen_;
    int32_t mGuerrillaQuestStageIdNormal_;
    int32_t mGuerrillaQuestStageIdHard_;
    int32_t mGuerrillaQuestStageIdNightmare_;
    System::String* title_;
    System::String* subDescription_;
    System::String* description_;
    System::String* bannerImagePath_;
    System::String* mainImagePath_;
    managed::Nullable<int32_t> newsId_;
};

}  // namespace Vantor::Model::Orvels
