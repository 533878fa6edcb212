/*
 * Reads box model rows through the shared record table, which is driven by the field list in
 * Fields, and builds each prefab's path from the stored path. Loading and text output are handed
 * straight to that table.
 */
#include "game/masterdata/records/MQuestBoxModel.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace boxmodels {
using BoxModelTable = family::Table<MQuestBoxModel>;
}  // namespace boxmodels

MQuestBoxModel::MQuestBoxModel(int32_t id, System::String* editorLabel, System::String* path)
    : id_(id), editorLabel_(editorLabel), path_(path) {}

auto MQuestBoxModel::Fields() {
    using family::Field;
    using C = MQuestBoxModel;
    // Same order as the constructor's parameters and the columns in SELECT_STMT; change the three
    // together.
    return std::make_tuple(Field{"Id", &C::id_}, Field{"EditorLabel", &C::editorLabel_}, Field{"Path", &C::path_});
}

System::String* MQuestBoxModel::get_PrefabPath() const {
    // The folder is spelled out here and again in PrefabBasePath, so a new folder has to go into
    // both. A path of "box_a" gives "Models/Map_Objects/box_a".
    return System::String::Concat(MORVA_LITERAL("Models/Map_Objects/"), path_);
}

MQuestBoxModel* MQuestBoxModel::LoadFromPK(int32_t id) { return boxmodels::BoxModelTable::LoadFromPK("id", id); }
MasterRecordSequence* MQuestBoxModel::LoadAll(System::String* whereClause) {
    return boxmodels::BoxModelTable::LoadAll(whereClause);
}
System::String* MQuestBoxModel::ToString() { return boxmodels::BoxModelTable::ToString(this); }

MORVA_BIND(MQuestBoxModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(EditorLabel);
    MORVA_GETTER(Path);
    MORVA_GETTER(PrefabPath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
