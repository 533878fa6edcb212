/*
 * Finds image records by path, by tag or by id, and builds their download address. Single lookups
 * by path try the cache first, then the table, and store what they find; LoadByPath and Exists
 * both go this way. Lookups of several paths read the table at once and then fill the cache.
 */
#include "game/masterdata/records/MRawImage.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/common/Config.h"
#include "game/masterdata/records/MasterRecordTexts.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace {
using RawImageTable = family::Table<MRawImage>;
using RawImageList = System::Collections::Generic::List<MRawImage*>;
}  // namespace

auto MRawImage::Fields() {
    return std::make_tuple(family::Field{"Id", &MRawImage::id_}, family::Field{"Tag", &MRawImage::tag_},
                           family::Field{"Path", &MRawImage::path_}, family::Field{"Version", &MRawImage::version_},
                           family::Field{"EncryptedFileSize", &MRawImage::encryptedFileSize_},
                           family::Field{"Updated", &MRawImage::updated_});
}

System::Collections::Generic::List<System::String*>* MRawImage::get_Tags() { return texts::SplitAt(tag_, u','); }

// Null on either side gives false. With a tag text of "home,shop", both "shop" and "sho" match.
bool MRawImage::HasTag(System::String* tag) {
    return tag_ != nullptr && tag != nullptr && managed::StringOps::Contains(tag_, tag);
}

MRawImage* MRawImage::LoadFromPK(int32_t id) { return RawImageTable::LoadFromPK("id", id); }

MasterRecordSequence* MRawImage::LoadAll(System::String* whereClause) { return RawImageTable::LoadAll(whereClause); }

MRawImage* MRawImage::CacheMRawImage(MRawImage* record) {
    // A miss is not remembered, so asking again for an unknown path queries the table and logs the
    // warning again.
    if (record == nullptr) return nullptr;
    SetCache<MRawImage>(record->path_, record, get_MaxCacheNum());
    return record;
}

RawImageList* MRawImage::CacheMRawImages(RawImageList* records) {
    // The batch is collected first and handed to the cache in one call, keyed by each record's own
    // path.
    auto* data = managed::New<RecordCache>();
    for (int32_t i = 0; i < records->Count(); ++i) data->Add(records->get_Item(i)->path_, records->get_Item(i));
    SetCache<MRawImage>(data, get_MaxCacheNum());
    return records;
}

MRawImage* MRawImage::LoadFromCacheOrMaster(System::String* path) {
    MRawImage* record = GetCache<MRawImage>()->Find<MRawImage>(path);
    if (record == nullptr) {
        Debug::LogWarning(texts::NotCachedWarning(path));
        record = RawImageTable::LoadWhereEquals("path", path);
    }
    // A record found in the cache passes through here as well and is stored again under its path.
    return CacheMRawImage(record);
}

MRawImage* MRawImage::LoadByPath(System::String* path) {
    MRawImage* record = LoadFromCacheOrMaster(path);
    // Only this caller reports an unknown path as an error; Exists treats it as a normal answer.
    if (record == nullptr) Debug::LogError(texts::Join("MRawImage is null. image path is ", path));
    return record;
}

bool MRawImage::Exists(System::String* path) {
    // Pass the path without its ending: "a/b" looks for "a/b.pb". A found record ends up in the
    // cache too.
    return LoadFromCacheOrMaster(System::String::Concat(path, MORVA_LITERAL(".pb"))) != nullptr;
}

RawImageList* MRawImage::LoadByPaths(System::Collections::Generic::List<System::String*>* paths) {
    // Does not look in the cache first, so paths already cached are read from the table again.
    return CacheMRawImages(RawImageTable::LoadWhereIn("path", paths));
}

RawImageList* MRawImage::LoadByTag(System::String* tag) {
    auto* kept = managed::New<RawImageList>();
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    parameters->Add(tag);
    managed::ForEach<MRawImage*>(
        RawImageTable::LoadAll(std::string_view("tag LIKE '%' || ? || '%'"), parameters)->GetEnumerator(),
        [kept, tag](MRawImage* record) {
            // LIKE treats "_" and "%" inside the tag as wildcards, so a search for "a_b" can also
            // fetch "axb". This second check compares the plain text and drops such rows.
            if (record->HasTag(tag)) kept->Add(record);
        });
    return kept;
}

System::String* MRawImage::get_Url() {
    auto text = [](System::String* s) { return s != nullptr ? s->ToUTF8() : std::string(); };
    // Nothing is put between the host and "raw_image/", so a separating slash has to come from the
    // host text. Version 3 and path "a/b.pb" end the address with "raw_image/3/a/b.pb". The host
    // is read on each call, and a null host or path counts as empty text.
    return System::String::New(text(Vantor::Common::Config::get_CurrentAssetsHost()) + "raw_image/" +
                               std::to_string(version_) + "/" + text(path_));
}

System::String* MRawImage::ToString() { return RawImageTable::ToString(this); }

MORVA_BIND(MRawImage) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Tag);
    MORVA_GETTER(Path);
    MORVA_GETTER(Url);
    MORVA_GETTER(Version);
    MORVA_GETTER(EncryptedFileSize);
    MORVA_GETTER(Updated);
    MORVA_GETTER(Tags);
    MORVA_METHOD(HasTag).Params("tag");
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadByPath).Params("path");
    MORVA_METHOD(Exists).Params("path");
    MORVA_METHOD(LoadByPaths).Params("paths");
    MORVA_METHOD(LoadByTag).Params("tag");
}

}  // namespace Vantor::Model::Orvels
