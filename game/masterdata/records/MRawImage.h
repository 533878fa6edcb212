#pragma once
// The stand-alone images of the asset server (table m_raw_image), kept in a bounded cache by path.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MRawImage : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MRawImage, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, tag, path, version, encrypted_file_size, updated FROM m_raw_image";

    MRawImage(int32_t id, System::String* tag, System::String* path, int32_t version, int32_t encryptedFileSize,
              System::String* updated)
        : id_(id),
          tag_(tag),
          path_(path),
          version_(version),
          encryptedFileSize_(encryptedFileSize),
          updated_(updated) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Tag() const { return tag_; }
    // Ends in ".pb".
    System::String* get_Path() const { return path_; }
    int32_t get_Version() const { return version_; }
    int32_t get_EncryptedFileSize() const { return encryptedFileSize_; }
    // The download address: the current asset host + "raw_image/" + version + "/" + path.
    System::String* get_Url();
    System::String* get_Updated() const { return updated_; }
    // Tag split at every ",".
    System::Collections::Generic::List<System::String*>* get_Tags();
    // Tag holds tag anywhere (a piece of text, not a whole tag).
    bool HasTag(System::String* tag);

    static MRawImage* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Cache-first by path; null (with an error to the debug facade) for an unknown path.
    static MRawImage* LoadByPath(System::String* path);
    // Whether the image of path + ".pb" exists.
    static bool Exists(System::String* path);
    static System::Collections::Generic::List<MRawImage*>* LoadByPaths(
        System::Collections::Generic::List<System::String*>* paths);
    // The images of one download group; not cached.
    static System::Collections::Generic::List<MRawImage*>* LoadByTag(System::String* tag);
    System::String* ToString() override;

    static auto Fields();

  private:
    static MRawImage* LoadFromCacheOrMaster(System::String* path);
    static MRawImage* CacheMRawImage(MRawImage* record);
    static System::Collections::Generic::List<MRawImage*>* CacheMRawImages(
        System::Collections::Generic::List<MRawImage*>* records);

    int32_t id_;
    System::String* tag_;
    System::String* path_;
    int32_t version_;
    int32_t encryptedFileSize_;
    System::String* updated_;
};

}  // namespace Vantor::Model::Orvels
