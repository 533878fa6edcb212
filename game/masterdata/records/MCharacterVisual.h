#pragma once
// A character picture the theater shows in a slot (table m_character_visual): its name, the 2-D resource whose
// folder holds its pictures, its size class, where the face sits, and which faces it has. While a theater plays
// the visual also holds its loaded faces, one model per face.
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CharacterFaceModel.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Texture2D;
}
namespace Pinwale {
template <class... A>
class Action;
}

namespace Vantor::Model::Orvels {

enum class VisualSizeType : int32_t { Unknown = 0, S = 1, M1 = 2, M2 = 3, M3 = 4, L1 = 5, L2 = 6 };
MORVA_ENUM("Vantor.Model.Orvels", VisualSizeType, Unknown, S, M1, M2, M3, L1, L2)

class MCharacterVisual : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterVisual, BaseMasterData)

  public:
    using VisualList = System::Collections::Generic::List<MCharacterVisual*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using FaceTypeList = System::Collections::Generic::List<CharacterFaceType>;
    using PathList = System::Collections::Generic::List<System::String*>;
    using FaceTable = System::Collections::Generic::Dictionary<System::String*, CharacterFaceModel*>;
    using LoadedCallback = Pinwale::Action<int32_t>;

    static constexpr const char* SELECT_STMT =
        "SELECT id, name, resource_2d_id, visual_size, face_x_offset, face_y_offset, has_smile_face, has_angly_face, "
        "has_surprised_face, has_sad_face, has_other1_face, has_other2_face, has_normal_face FROM m_character_visual";

    MCharacterVisual(int32_t id, System::String* name, System::String* resource2DId, System::String* visualSize,
                     int32_t faceXOffset, int32_t faceYOffset, int32_t hasSmileFace, int32_t hasAnglyFace,
                     int32_t hasSurprisedFace, int32_t hasSadFace, int32_t hasOther1Face, int32_t hasOther2Face,
                     int32_t hasNormalFace)
        : id_(id),
          name_(name),
          resource2DId_(resource2DId),
          visualSize_(visualSize),
          faceXOffset_(faceXOffset),
          faceYOffset_(faceYOffset),
          hasSmileFace_(hasSmileFace),
          hasAnglyFace_(hasAnglyFace),
          hasSurprisedFace_(hasSurprisedFace),
          hasSadFace_(hasSadFace),
          hasOther1Face_(hasOther1Face),
          hasOther2Face_(hasOther2Face),
          hasNormalFace_(hasNormalFace) {}
    int32_t get_Id() const { return id_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Resource2DId() const { return resource2DId_; }
    System::String* get_VisualSize() const { return visualSize_; }
    int32_t get_FaceXOffset() const { return faceXOffset_; }
    int32_t get_FaceYOffset() const { return faceYOffset_; }
    int32_t get_HasSmileFace() const { return hasSmileFace_; }
    int32_t get_HasAnglyFace() const { return hasAnglyFace_; }
    int32_t get_HasSurprisedFace() const { return hasSurprisedFace_; }
    int32_t get_HasSadFace() const { return hasSadFace_; }
    int32_t get_HasOther1Face() const { return hasOther1Face_; }
    int32_t get_HasOther2Face() const { return hasOther2Face_; }
    int32_t get_HasNormalFace() const { return hasNormalFace_; }
    static MCharacterVisual* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    // The visuals of those ids in the database's order (a repeated id once, a missing one absent).
    static VisualList* LoadFromIds(IntList* ids);

    // Default, then each face whose flag is 1.
    FaceTypeList* GetEnableFaceTypes();
    // Builds a face model per enabled face and loads its picture; the callback gets the Id once, after the last
    // face has loaded (at once for a visual without a 2-D resource id, whose faces stay as they were).
    void PreLoad(LoadedCallback* callback);
    // The face of that type, else the Default face; null before PreLoad and after UnLoadTexture.
    CharacterFaceModel* GetFace(CharacterFaceType faceType);
    // The picture of the first face other than Default; null when there is none or before PreLoad.
    MorvaEngine::Texture2D* GetFaceOne();
    // The standing picture, then each enabled face's picture; nothing for a visual without a 2-D resource id.
    PathList* GetRequiredRawImagePaths();
    // Releases every face picture and empties the faces.
    void UnLoadTexture();

    // The message of the name's key, else the name itself.
    System::String* get_TranslatedName();
    // A non-zero decimal id.
    bool get_HasResource2DId();
    System::String* get_StandRawImagePath();
    // By member name, letter case counting; Unknown for any other text.
    VisualSizeType get_VisualSizeType() const;
    MorvaEngine::Vector2 get_FaceOffset() const;
    // Faces besides Default have been set up.
    bool get_HasFaces() const;
    // The standing picture the playing theater holds for this visual.
    MorvaEngine::Texture2D* get_Texture();

    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* resource2DId_;
    System::String* visualSize_;
    int32_t faceXOffset_;
    int32_t faceYOffset_;
    int32_t hasSmileFace_;
    int32_t hasAnglyFace_;
    int32_t hasSurprisedFace_;
    int32_t hasSadFace_;
    int32_t hasOther1Face_;
    int32_t hasOther2Face_;
    int32_t hasNormalFace_;
    FaceTable* faces_ = nullptr;
};

}  // namespace Vantor::Model::Orvels
