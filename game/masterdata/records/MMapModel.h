#pragma once
// The maps of the quest battle: the map prefab of a quest block with the range its camera may move in
// (table m_map_model), the camera settings (m_map_camera) and an extra prefab laid over a map
// (m_map_decoration_model). Lengths are stored in hundredths of a world unit; the battle divides them.
#include <cstdint>

#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace System {
class String;
}

namespace Vantor::Model::Orvels {

class MMapModel : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MMapModel, System::Object)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, editor_label, path, camera_range_width, camera_range_height, camera_range_offset_x, "
        "camera_range_offset_y, m_map_camera_id FROM m_map_model";

    MMapModel(int32_t id, System::String* editorLabel, System::String* path, int32_t cameraRangeWidth,
              int32_t cameraRangeHeight, int32_t cameraRangeOffsetX, int32_t cameraRangeOffsetY,
              managed::Nullable<int32_t> mMapCameraId);

    int32_t get_Id() const { return id_; }
    System::String* get_EditorLabel() const { return editorLabel_; }
    System::String* get_Path() const { return path_; }
    int32_t get_CameraRangeWidth() const { return cameraRangeWidth_; }
    int32_t get_CameraRangeHeight() const { return cameraRangeHeight_; }
    int32_t get_CameraRangeOffsetX() const { return cameraRangeOffsetX_; }
    int32_t get_CameraRangeOffsetY() const { return cameraRangeOffsetY_; }
    managed::Nullable<int32_t> get_MMapCameraId() const { return mMapCameraId_; }
    // A camera range width of 0 means the battle's default range; the other three are then unused.
    // A path under "Default/Prefabs/" loses every occurrence of that folder; any other path is kept.
    System::String* get_PrefabPath() const;

    static MMapModel* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* editorLabel_;
    System::String* path_;
    int32_t cameraRangeWidth_;
    int32_t cameraRangeHeight_;
    int32_t cameraRangeOffsetX_;
    int32_t cameraRangeOffsetY_;
    managed::Nullable<int32_t> mMapCameraId_;
};

class MMapCamera : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MMapCamera, BaseMasterData)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, elevation_angle, elevation_length, field_of_view FROM m_map_camera";

    MMapCamera(int32_t id, System::String* memo, double elevationAngle, double elevationLength, double fieldOfView);

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    double get_ElevationAngle() const { return elevationAngle_; }
    double get_ElevationLength() const { return elevationLength_; }
    double get_FieldOfView() const { return fieldOfView_; }

    static MMapCamera* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    double elevationAngle_;
    double elevationLength_;
    double fieldOfView_;
};

class MMapDecorationModel : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MMapDecorationModel, BaseMasterData)
  public:
    static constexpr const char* SELECT_STMT = "SELECT id, memo, path FROM m_map_decoration_model";

    MMapDecorationModel(int32_t id, System::String* memo, System::String* path);

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Path() const { return path_; }

    static MMapDecorationModel* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* path_;
};

}  // namespace Vantor::Model::Orvels
