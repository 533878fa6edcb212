/*
 * Turns assets into batch items and keeps the cache index in step with what was fetched.
 * AddPreDownload wraps the assets and passes them to the base class's AddItem, which calls back
 * into ValidateItem; after a successful transfer the base calls OnCompletedDownload. Both
 * overrides cast to PreDownloadItem, so items must enter the batch as that type.
 */
#include "game/resources/download/PreDownloader.h"

#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"

namespace Pellings::PluginVantor {

// ProvidePath is asked twice, for the full LocalPath and for the bare Path used as index key, so
// an asset must give the same answer both times.
PreDownloadItem::PreDownloadItem(IPreDownloadAsset* asset)
    : FileDownloadItem(asset->ProvideUrl(),
                       managed::StringOps::Concat({FileSystem::get_FSPath(), MORVA_LITERAL("/"), asset->ProvidePath()}),
                       asset->ProvideSize()),
      Version(asset->ProvideVersion()),
      Path(asset->ProvidePath()) {}

void PreDownloader::AddPreDownload(System::Collections::Generic::List<IPreDownloadAsset*>* assets) {
    for (int32_t i = 0; i < assets->Count(); ++i) AddItem(managed::New<PreDownloadItem>((*assets)[i]));
}

bool PreDownloader::ValidateItem(WebClientExt::FileDownloadItem* item) {
    auto* cached = managed::Cast<PreDownloadItem*>(item);
    // A path from the master data that would leave the cache is skipped (and reported).
    if (!FileSystem::CheckItemName(cached->Path)) return false;
    FileSystem* index = rmi->Filesystem;
    // Versions are compared for equality, not order: with version 5 cached, an asset at version 4
    // is fetched too.
    return !index->Contains(cached->Path) || index->GetVersion(cached->Path) != cached->Version;
}

void PreDownloader::OnCompletedDownload(WebClientExt::FileDownloadItem* item) {
    auto* cached = managed::Cast<PreDownloadItem*>(item);
    // An error thrown here makes the batch count the file as failed, without a retry.
    rmi->Filesystem->AddEntry(cached->Path, cached->Version);
}

MORVA_BIND(IPreDownloadAsset) {
    b.AbstractMethod("ProvideVersion", 0, &managed::ClassOf<int32_t>);
    b.AbstractMethod("ProvideUrl", 0);
    b.AbstractMethod("ProvidePath", 0);
    b.AbstractMethod("ProvideSize", 0, &managed::ClassOf<int64_t>);
}

MORVA_BIND(PreDownloadItem) {
    MORVA_FIELD(Version);
    MORVA_FIELD(Path);
}

MORVA_BIND(PreDownloader) {
    MORVA_FIELD(rmi, managed::FieldAttr::Private);
    MORVA_METHOD(AddPreDownload);
    MORVA_METHOD(ValidateItem, managed::kVirtualMethod);
    MORVA_METHOD(OnCompletedDownload, managed::kVirtualMethod);
}

PreDownloader* ResourceManagerExtVantor::CreatePreDownloader(ResourceManagerImpl* rmi) {
    return managed::New<PreDownloader>(rmi);
}

MORVA_BIND(ResourceManagerExtVantor) {
    MORVA_METHOD(CreatePreDownloader, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

}  // namespace Pellings::PluginVantor
