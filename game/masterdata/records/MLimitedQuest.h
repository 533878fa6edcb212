#pragma once
// A limited quest (table m_limited_quest): its event, priority, the quests to clear first (one text), texts,
// images and the limited stage of each difficulty.
#include <cstdint>

#include "game/masterdata/records/MMainQuest.h"
#include "platform/managed/corlib/Collections.h"

namespace Vantor::Model::Orvels {

class MLimitedQuest : public IQuest {
    MORVA_CLASS("Vantor.Model.Orvels", MLimitedQuest, System::Object)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, event_id, priority, need_clear_quest_ids, is_all_level_force_open, "
        "m_limited_quest_stage_id_normal, m_limited_quest_stage_id_hard, m_limited_quest_stage_id_nightmare, "
        "title, sub_description, description, banner_image_path, main_image_path, news_id FROM "
        "m_limited_quest";

    MLimitedQuest(int32_t id, int32_t eventId, int32_t priority, System::String* needClearQuestIds,
                  int32_t isAllLevelForceOpen, int32_t mLimitedQuestStageIdNormal, int32_t mLimitedQuestStageIdHard,
                  int32_t mLimitedQuestStageIdNightmare, System::String* title, System::String* subDescription,
                  System::String* description, System::String* bannerImagePath, System::String* mainImagePath,
                  managed::Nullable<int32_t> newsId)
        : id_(id),
          eventId_(eventId),
          priority_(priority),
          needClearQuestIds_(needClearQuestIds),
          isAllLevelForceOpen_(isAllLevelForceOpen),
          mLimitedQuestStageIdNormal_(mLimitedQuestStageIdNormal),
          mLimitedQuestStageIdHard_(mLimitedQuestStageIdHard),
          mLimitedQuestStageIdNightmare_(mLimitedQuestStageIdNightmare),
          title_(title),
          subDescription_(subDescription),
          description_(description),
          bannerImagePath_(bannerImagePath),
          mainImagePath_(mainImagePath),
          newsId_(newsId) {}

    int32_t get_Id() override { return id_; }
    int32_t get_EventId() const { return eventId_; }
    int32_t get_Priority() const { return priority_; }
    System::String* get_NeedClearQuestIds() const { return needClearQuestIds_; }
    // 1: every difficulty is open.
    int32_t get_IsAllLevelForceOpen() const { return isAllLevelForceOpen_; }
    // The stage of each difficulty; 0 or less: none.
    int32_t get_MLimitedQuestStageIdNormal() const { return mLimitedQuestStageIdNormal_; }
    int32_t get_MLimitedQuestStageIdHard() const { return mLimitedQuestStageIdHard_; }
    int32_t get_MLimitedQuestStageIdNightmare() const { return mLimitedQuestStageIdNightmare_; }
    System::String* get_Title() override { return title_; }
    System::String* get_SubDescription() const { return subDescription_; }
    System::String* get_Description() override { return description_; }
    System::String* get_BannerImagePath() const { return bannerImagePath_; }
    System::String* get_MainImagePath() const { return mainImagePath_; }
    managed::Nullable<int32_t> get_NewsId() const { return newsId_; }

    static MLimitedQuest* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The quest as a section whose extension is "Limited" + id; null without a row.
    static MMainQuestSection* LoadFromPKCreateMMainQuestSection(int32_t limitedQuestId);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t eventId_;
    int32_t priority_;
    System::String* needClearQuestIds_;
    int32_t isAllLevelForceOpen_;
    int32_t mLimitedQuestStageIdNormal_;
    int32_t mLimitedQuestStageIdHard_;
    int32_t mLimitedQuestStageIdNightmare_;
    System::String* title_;
    System::String* subDescription_;
    System::String* description_;
    System::String* bannerImagePath_;
    System::String* mainImagePath_;
    managed::Nullable<int32_t> newsId_;
};

}  // namespace Vantor::Model::Orvels
