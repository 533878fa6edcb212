#pragma once
// Which asset bundle holds which named asset (table m_asset_map), kept in a bounded cache by asset name.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MAssetBundle;

class MAssetMap : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MAssetMap, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, asset_bundle_name, asset_name, i18n FROM m_asset_map";

    MAssetMap(int32_t id, System::String* assetBundleName, System::String* assetName, managed::Nullable<int32_t> i18n)
        : id_(id), assetBundleName_(assetBundleName), assetName_(assetName), i18n_(i18n) {}

    int32_t get_Id() const { return id_; }
    System::String* get_AssetBundleName() const { return assetBundleName_; }
    System::String* get_AssetName() const { return assetName_; }
    // 1: the asset exists once per language.
    managed::Nullable<int32_t> get_I18N() const { return i18n_; }
    // The bundle record that holds the asset.
    MAssetBundle* get_AssetBundle();

    static MAssetMap* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // From the cache, else from the table (then cached); every hit becomes the newest cache entry.
    static MAssetMap* LoadByName(System::String* assetName);
    static System::Collections::Generic::List<MAssetMap*>* LoadByNames(
        System::Collections::Generic::List<System::String*>* assetNames);
    System::String* ToString() override;

    static auto Fields();

  private:
    static int32_t get_MaxCacheNum();
    static MAssetMap* CacheMAssetMap(MAssetMap* record);
    static System::Collections::Generic::List<MAssetMap*>* CacheMAssetMaps(
        System::Collections::Generic::List<MAssetMap*>* records);

    int32_t id_;
    System::String* assetBundleName_;
    System::String* assetName_;
    managed::Nullable<int32_t> i18n_;
};

}  // namespace Vantor::Model::Orvels
