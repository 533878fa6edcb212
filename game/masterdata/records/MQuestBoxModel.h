#pragma once
// One kind of box (a breakable map object) that a quest block's box points use (table m_quest_box_model):
// the prefab the battle's box manager makes it from.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

class MQuestBoxModel : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MQuestBoxModel, System::Object)
  public:
    static constexpr const char* SELECT_STMT = "SELECT id, editor_label, path FROM m_quest_box_model";
    static constexpr const char* PrefabBasePath = "Models/Map_Objects/";

    MQuestBoxModel(int32_t id, System::String* editorLabel, System::String* path);

    int32_t get_Id() const { return id_; }
    System::String* get_EditorLabel() const { return editorLabel_; }
    System::String* get_Path() const { return path_; }
    // The base folder followed directly by the path (no separator added); the folder alone for no path.
    System::String* get_PrefabPath() const;

    static MQuestBoxModel* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* editorLabel_;
    System::String* path_;
};

}  // namespace Vantor::Model::Orvels
