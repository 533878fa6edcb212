#pragma once
// The game sample: an application bundle for the player and the data folder the sample server serves,
// made from the descriptions (GameDescriptions.h). The same descriptions and seed give the same bytes.
//
// The bundle: Info.plist, Data/mainData (the managers and the boot level "Intro"), Data/level<N> for the
// other levels (in name order), their empty shared-assets files, the built-in resources and
// Data/deployment.json (hosts, ports and keys; platform/ios/DeploymentSettings.h) with Data/ca.pem, the
// sample CA it names, and the sound banks in the streaming assets (Data/Raw/Audio/<name>.bnk, SoundBanks.h).
//
// The certificates' folder (kept apart from the served folder, as it holds the server's private key):
// the sample CA, the server's certificate and key and the account key pair the sample server uses.
//
// The server folder:
//   master/master.db          the master database, enciphered with the deployment's master key
//   master/version.json       {"hash": MD5 of master.db in lower-case hexadecimal, "size": its bytes}
//   asset_bundle/ios/<version>/<name>.byte   each asset bundle, enciphered with the asset key; a bundle
//                                        described as plain is served as written under <name>
//   raw_image/<version>/<path>           each raw image a picture publishes (".pb" enciphered, ".png" plain)
//   asset_bundle/ios/versions.json      {"bundles": [{"name", "version", "size" (plain), "encryptedSize",
//                                        "hash" (MD5 of the enciphered file)}, ...]}
//   Audio/iOS/v<version>/<name>.bnk   each published sound bank (SoundBanks.h)
// The master tables m_asset_bundle and m_asset_map are made from the bundle descriptions, m_sound_bank and
// m_sound_bank_event from the sound descriptions' published versions, m_raw_image from the pictures'
// published raw images.
//
// The bundle's Data/store/products is the store stand-in's catalogue (platform/ios/Store.h): the gold
// shop's products of the master table m_apple_product.

#include <string>
#include <vector>

namespace ios {
struct StoreProduct;
}

namespace SampleData {

struct MasterTable;

struct GameSampleOptions {
    std::string descriptions;     // the descriptions folder
    std::string bundle;           // the application bundle to write
    std::string server;           // the server's data folder to write
    std::string certs;            // the sample certificates' folder; empty: "certs" beside the server folder
    std::string seed = "sample";  // the sample deployment's keys derive from it
    int jobs = 0;                 // threads packing the asset bundles; 0: one a core. The output is the same.
};

bool WriteGameSample(const GameSampleOptions& options, std::string& error);

// The sample deployment's keys: the master-database key (32 lower-case hexadecimal digits) and the asset
// key (32 printable characters), derived from the seed so the repository holds no key.
std::string SampleMasterDatabaseKey(const std::string& seed);
std::string SampleAssetKey(const std::string& seed);

// The store's products from the master table m_apple_product: each row with a product_id, under its
// name and description, priced in yen (the price column) in the locale ja_JP; none without the table.
std::vector<ios::StoreProduct> StoreCatalogueOf(const std::vector<MasterTable>& tables);

}  // namespace SampleData
