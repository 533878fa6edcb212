#pragma once
// The asset bundles of the asset server (table m_asset_bundle): versions, sizes, download groups and
// dependencies, kept in a bounded cache by name.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MAssetBundle : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MAssetBundle, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, asset_bundle_name, version, tag, dependencies, ios_file_size, ios_encrypted_file_size, "
        "android_file_size, android_encrypted_file_size, updated FROM m_asset_bundle";

    MAssetBundle(int32_t id, System::String* assetBundleName, int32_t version, System::String* tag,
                 System::String* dependencies, int32_t iosFileSize, int32_t iosEncryptedFileSize,
                 int32_t androidFileSize, int32_t androidEncryptedFileSize, System::String* updated)
        : id_(id),
          assetBundleName_(assetBundleName),
          version_(version),
          tag_(tag),
          dependencies_(dependencies),
          iosFileSize_(iosFileSize),
          iosEncryptedFileSize_(iosEncryptedFileSize),
          androidFileSize_(androidFileSize),
          androidEncryptedFileSize_(androidEncryptedFileSize),
          updated_(updated) {}

    int32_t get_Id() const { return id_; }
    System::String* get_AssetBundleName() const { return assetBundleName_; }
    int32_t get_Version() const { return version_; }
    System::String* get_Tag() const { return tag_; }
    System::String* get_Dependencies() const { return dependencies_; }
    int32_t get_IosFileSize() const { return iosFileSize_; }
    int32_t get_IosEncryptedFileSize() const { return iosEncryptedFileSize_; }
    int32_t get_AndroidFileSize() const { return androidFileSize_; }
    int32_t get_AndroidEncryptedFileSize() const { return androidEncryptedFileSize_; }
    System::String* get_Updated() const { return updated_; }

    // The plain size and the download size on this platform.
    int32_t get_FileSize() const { return iosFileSize_; }
    int32_t get_EncryptedFileSize() const { return iosEncryptedFileSize_; }
    // The download address: the current asset host + "asset_bundle/" + platform + "/" + version + "/" + name.
    System::String* get_Url();
    // Tag split at every "," (untrimmed); empty for no tag.
    System::Collections::Generic::List<System::String*>* get_Tags();
    // Dependencies split at every "&", each trimmed (empty pieces stay); empty for none.
    System::Collections::Generic::List<System::String*>* get_DependenciesAssetBundles();
    // A whole tag equal to tag.
    bool HasTag(System::String* tag);

    static MAssetBundle* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // From the cache, else from the table (then cached); every hit becomes the newest cache entry.
    static MAssetBundle* LoadByName(System::String* name);
    // The bundles of those names, from the table, cached.
    static System::Collections::Generic::List<MAssetBundle*>* LoadByNames(
        System::Collections::Generic::List<System::String*>* names);
    // The bundles of one download group, from the table, cached.
    static System::Collections::Generic::List<MAssetBundle*>* LoadByTag(System::String* tag);
    System::String* ToString() override;

    static auto Fields();

  private:
    static MAssetBundle* CacheMAssetBundle(MAssetBundle* record);
    static System::Collections::Generic::List<MAssetBundle*>* CacheMAssetBundles(
        System::Collections::Generic::List<MAssetBundle*>* records);

    int32_t id_;
    System::String* assetBundleName_;
    int32_t version_;
    System::String* tag_;
    System::String* dependencies_;
    int32_t iosFileSize_;
    int32_t iosEncryptedFileSize_;
    int32_t androidFileSize_;
    int32_t androidEncryptedFileSize_;
    System::String* updated_;
};

}  // namespace Vantor::Model::Orvels
