#pragma once
// A section (chapter) of the main quests (table m_main_quest_section), or an event quest standing in
// for one: the event-quest constructor gives it the quest kind and id as its extension.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

class MMainQuestSection : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MMainQuestSection, System::Object)
  public:
    using SectionList = System::Collections::Generic::List<MMainQuestSection*>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, name, description, background_resource_2d_id, key_visual_path, number, coming_soon FROM "
        "m_main_quest_section";

    MMainQuestSection(int32_t id, System::String* name, System::String* description,
                      System::String* backgroundResource2DId, System::String* keyVisualPath, int32_t number,
                      int32_t comingSoon)
        : id_(id),
          name_(name),
          description_(description),
          backgroundResource2DId_(backgroundResource2DId),
          keyVisualPath_(keyVisualPath),
          number_(number),
          comingSoon_(comingSoon) {}
    // An event quest as a section: no background, no key visual, the extension kind + id ("Limited30").
    MMainQuestSection(int32_t id, System::String* name, System::String* description, int32_t number, int32_t comingSoon,
                      System::String* extension);

    int32_t get_Id() const { return id_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Description() const { return description_; }
    // The number of the menu background image.
    System::String* get_BackgroundResource2DId() const { return backgroundResource2DId_; }
    System::String* get_KeyVisualPath() const { return keyVisualPath_; }
    // The section's place in the order of sections.
    int32_t get_Number() const { return number_; }
    // 1: shown as coming soon.
    int32_t get_ComingSoon() const { return comingSoon_; }
    // "Main" + id for a section of the table (stored at the first read), else the event quest's.
    System::String* get_QuestExtension();

    static MMainQuestSection* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The sections of the ids, by Number; ids without a row are left out.
    static SectionList* LoadFromPKs(System::Collections::Generic::List<int32_t>* pks);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* description_;
    System::String* backgroundResource2DId_;
    System::String* keyVisualPath_;
    int32_t number_;
    int32_t comingSoon_;
    System::String* questExtension = nullptr;
};

}  // namespace Vantor::Model::Orvels
