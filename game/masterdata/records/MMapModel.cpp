/*
 * Implements three kinds of map record: the map itself, the camera settings and the decoration
 * laid over a map. They share one pattern: a constructor that stores the columns, a list of named
 * fields, and loaders that pass straight on to the table template for that type. A map refers to
 * its camera by an optional id only; nothing here loads the camera along with it. The one computed
 * value is the map's prefab path, derived from the stored path at each read.
 */
#include "game/masterdata/records/MMapModel.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace mapmodels {
using MapTable = family::Table<MMapModel>;
using CameraTable = family::Table<MMapCamera>;
using DecorationTable = family::Table<MMapDecorationModel>;
}  // namespace mapmodels
using namespace mapmodels;

// The camera id is Nullable, so a map can go without a camera row of its own, and a caller has to
// test for a value before loading one.
MMapModel::MMapModel(int32_t id, System::String* editorLabel, System::String* path, int32_t cameraRangeWidth,
                     int32_t cameraRangeHeight, int32_t cameraRangeOffsetX, int32_t cameraRangeOffsetY,
                     managed::Nullable<int32_t> mMapCameraId)
    : id_(id),
      editorLabel_(editorLabel),
      path_(path),
      cameraRangeWidth_(cameraRangeWidth),
      cameraRangeHeight_(cameraRangeHeight),
      cameraRangeOffsetX_(cameraRangeOffsetX),
      cameraRangeOffsetY_(cameraRangeOffsetY),
      mMapCameraId_(mMapCameraId) {}

// Names the eight stored members. It stands above the loaders because its return type is deduced
// and must be known before use.
auto MMapModel::Fields() {
    using family::Field;
    using C = MMapModel;
    return std::make_tuple(
        Field{"Id", &C::id_}, Field{"EditorLabel", &C::editorLabel_}, Field{"Path", &C::path_},
        Field{"CameraRangeWidth", &C::cameraRangeWidth_}, Field{"CameraRangeHeight", &C::cameraRangeHeight_},
        Field{"CameraRangeOffsetX", &C::cameraRangeOffsetX_}, Field{"CameraRangeOffsetY", &C::cameraRangeOffsetY_},
        Field{"MMapCameraId", &C::mMapCameraId_});
}

// Computed anew at each call; path_ itself is not changed, so get_Path still gives the full path.
System::String* MMapModel::get_PrefabPath() const {
    System::String* prefix = MORVA_LITERAL("Default/Prefabs/");
    // A null path raises NullReferenceException here, as reading it would.
    if (!managed::StringOps::StartsWith(path_, prefix)) return path_;
    // The prefix decides whether anything is removed, but the removal covers the whole text:
    // "Default/Prefabs/A/Default/Prefabs/B" becomes "A/B", while "Other/Default/Prefabs/B" stays
    // whole because it does not start with the folder.
    return managed::StringOps::Replace(path_, prefix, System::String::Empty());
}

MMapModel* MMapModel::LoadFromPK(int32_t id) { return MapTable::LoadFromPK("id", id); }
// The condition is handed on as it came; nothing is checked or added here.
MasterRecordSequence* MMapModel::LoadAll(System::String* whereClause) { return MapTable::LoadAll(whereClause); }
System::String* MMapModel::ToString() { return MapTable::ToString(this); }

// Angle, length and field of view are doubles and are stored as given, with no conversion or range
// check.
MMapCamera::MMapCamera(int32_t id, System::String* memo, double elevationAngle, double elevationLength,
                       double fieldOfView)
    : id_(id),
      memo_(memo),
      elevationAngle_(elevationAngle),
      elevationLength_(elevationLength),
      fieldOfView_(fieldOfView) {}

auto MMapCamera::Fields() {
    using family::Field;
    using C = MMapCamera;
    // The names match the getters bound below, and the order is that of the constructor.
    return std::make_tuple(Field{"Id", &C::id_}, Field{"Memo", &C::memo_}, Field{"ElevationAngle", &C::elevationAngle_},
                           Field{"ElevationLength", &C::elevationLength_}, Field{"FieldOfView", &C::fieldOfView_});
}

MMapCamera* MMapCamera::LoadFromPK(int32_t id) { return CameraTable::LoadFromPK("id", id); }
MasterRecordSequence* MMapCamera::LoadAll(System::String* whereClause) { return CameraTable::LoadAll(whereClause); }
System::String* MMapCamera::ToString() { return CameraTable::ToString(this); }

MMapDecorationModel::MMapDecorationModel(int32_t id, System::String* memo, System::String* path)
    : id_(id), memo_(memo), path_(path) {}

auto MMapDecorationModel::Fields() {
    using family::Field;
    using C = MMapDecorationModel;
    // Only the stored path is listed; unlike a map, a decoration has no shortened form of it.
    return std::make_tuple(Field{"Id", &C::id_}, Field{"Memo", &C::memo_}, Field{"Path", &C::path_});
}

MMapDecorationModel* MMapDecorationModel::LoadFromPK(int32_t id) { return DecorationTable::LoadFromPK("id", id); }
MasterRecordSequence* MMapDecorationModel::LoadAll(System::String* whereClause) {
    return DecorationTable::LoadAll(whereClause);
}
System::String* MMapDecorationModel::ToString() { return DecorationTable::ToString(this); }

MORVA_BIND(MMapModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(EditorLabel);
    MORVA_GETTER(Path);
    MORVA_GETTER(CameraRangeWidth);
    MORVA_GETTER(CameraRangeHeight);
    MORVA_GETTER(CameraRangeOffsetX);
    MORVA_GETTER(CameraRangeOffsetY);
    // Bound like a column getter although it is computed, so it does not appear among the map's
    // Fields.
    MORVA_GETTER(PrefabPath);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

MORVA_BIND(MMapCamera) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(ElevationAngle);
    MORVA_GETTER(ElevationLength);
    MORVA_GETTER(FieldOfView);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

// As with the camera, the getters here return stored columns and have no setters beside them.
MORVA_BIND(MMapDecorationModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Path);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
