// Asset-bundle, asset-map and raw-image records: their derived lists, cache-first lookups (a hit runs no
// query and becomes the newest entry; an unknown name is never remembered), batch loads with repeated
// and missing names, download groups by whole tag or by piece of text, and the bounded caches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "testsupport/ManagedText.h"

namespace {
using managedtest::S;
using managedtest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using namespace Vantor::Model::Orvels;
using StringList = System::Collections::Generic::List<System::String*>;
using Row = std::vector<std::optional<std::string>>;

// A null pointer in the braces becomes a null element, so a batch can include a name that is null
// as well as one that is unknown.
StringList* Texts(std::initializer_list<const char*> texts) {
    auto* list = managed::New<StringList>();
    for (const char* t : texts) list->Add(t ? S(t) : nullptr);
    return list;
}

std::vector<std::string> Utf8(StringList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back(U(list->get_Item(i)));
    return out;
}

template <class T, class F>
std::vector<std::string> NamesOf(System::Collections::Generic::List<T*>* records, F name) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < records->Count(); ++i) out.push_back(U(name(records->get_Item(i))));
    return out;
}

// Joins the keys in the cache's own order, which runs from the oldest entry to the newest: the
// last name in the text is the one used most recently.
std::string CachedKeys(RecordCache* cache) {
    std::string text;
    cache->ForEach([&](System::String* key, BaseMasterData*) { text += (text.empty() ? "" : ",") + U(key); });
    return text;
}

// Takes the column list from the sample data, so the cells of each row must follow the sample's
// column order.
MasterTable BundleRows(std::vector<Row> rows) {
    MasterTable table = SampleData::AssetBundleTableColumns();
    table.rows = std::move(rows);
    return table;
}
// Only the id, name, tag and dependencies vary between rows. Without a fourth argument the
// dependencies cell is NULL, not empty text.
Row Bundle(int id, const char* name, const char* tag, std::optional<std::string> dependencies = std::nullopt) {
    return {std::to_string(id), name, "3", tag, dependencies, "100", "128", "101", "129", "2020-01-01 00:00:00"};
}
// The single constant that bounds the record caches, as text, since the value column is TEXT. With
// "2" each cache keeps two entries.
MasterTable CacheLimit(const char* limit) {
    return MasterTable{"m_constant",
                       {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                       {{"db.common_cache_number", limit, ""}}};
}

class AssetRecordTest : public MasterDataTest {
  protected:
    // The rows are chosen for their edges: TOP_DL stands first in one bundle's tags and last in
    // another's, TOP_DL_OLD merely contains it, and the last bundle has a quote in both its name
    // and its tag, which would break a query built by pasting text.
    void WriteAssets(const char* limit = "100") {
        MasterTable maps = SampleData::AssetMapTableColumns();
        maps.rows = {{"1", "ui_common", "Prefabs/Title", "1"}, {"2", "ui_common", "Prefabs/Home", std::nullopt}};
        MasterTable images = SampleData::RawImageTableColumns();
        images.rows = {{"1", "TOP_DL_OLD", "bg/title.pb", "3", "64", ""}, {"2", "OTHER", "bg/home.pb", "1", "32", ""}};
        WriteMasterDatabase(
            {CacheLimit(limit), maps, images,
             BundleRows({Bundle(1, "ui_common", "TOP_DL,TUTORIAL_DL", " a & b "), Bundle(2, "ui_old", "TOP_DL_OLD"),
                         Bundle(3, "chara_01", "TUTORIAL_DL,TOP_DL"), Bundle(4, "it's", "x'y")})});
    }
    // Deletes the file under the records, so that a lookup which still succeeds afterwards must
    // have been answered from memory.
    void RemoveDatabase() { std::filesystem::remove(FilePath("_master.db")); }
};

TEST_F(AssetRecordTest, DependenciesAndTagsAreSplitAsWritten) {
    struct Case {
        // NULL and empty text both give an empty list, but once there is any text each separator
        // counts: "a&" gives "a" and an empty name. Blanks around a name are trimmed, so " a & b "
        // gives "a" and "b".
        std::optional<std::string> dependencies;
        std::vector<std::string> names;
    } cases[] = {{" a & b ", {"a", "b"}},  {"", {}},           {std::nullopt, {}},
                 {"a&&b", {"a", "", "b"}}, {"solo", {"solo"}}, {"a&", {"a", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dependencies.value_or("<null>"));
        auto* bundle = managed::New<MAssetBundle>(
            1, S("n"), 1, S("A, B,C"), c.dependencies ? S(c.dependencies->c_str()) : nullptr, 1, 2, 3, 4, nullptr);
        EXPECT_EQ(Utf8(bundle->get_DependenciesAssetBundles()), c.names);
    }
    auto* bundle = managed::New<MAssetBundle>(1, S("n"), 1, S("A, B,C"), nullptr, 10, 20, 30, 40, nullptr);
    // Tags keep their blanks, unlike dependencies: "A, B,C" splits into "A", " B" and "C", so a
    // question for "B" finds nothing.
    EXPECT_EQ(Utf8(bundle->get_Tags()), (std::vector<std::string>{"A", " B", "C"}));
    EXPECT_TRUE(bundle->HasTag(S("C")));
    EXPECT_FALSE(bundle->HasTag(S("B"))) << "whole, untrimmed tags";
    // The size getters pick one platform's pair. Here they give the iOS figures, 10 and 20, not
    // the Android ones, 30 and 40.
    EXPECT_EQ(bundle->get_FileSize(), 10);
    EXPECT_EQ(bundle->get_EncryptedFileSize(), 20);
    EXPECT_EQ(U(bundle->ToString()),
              "MAssetBundle(Id=1,AssetBundleName=n,Version=1,Tag=A, B,C,Dependencies=,IosFileSize=10,"
              "IosEncryptedFileSize=20,AndroidFileSize=30,AndroidEncryptedFileSize=40,Updated=,)");
    // An image's tag test looks for a piece of text, so TOP_DL is found inside "TOP_DL_OLD,X". A
    // null tag column matches nothing and must not throw.
    auto* image = managed::New<MRawImage>(1, S("TOP_DL_OLD,X"), S("p.pb"), 1, 1, nullptr);
    EXPECT_TRUE(image->HasTag(S("TOP_DL")));
    EXPECT_FALSE(managed::New<MRawImage>(1, nullptr, S("p.pb"), 1, 1, nullptr)->HasTag(S("TOP_DL")));
    EXPECT_EQ(U(managed::New<MAssetMap>(5, S("b"), S("a"), managed::Nullable<int32_t>())->ToString()),
              "MAssetMap(Id=5,AssetBundleName=b,AssetName=a,I18N=,)");
}

TEST_F(AssetRecordTest, ACachedNameIsAnsweredWithoutAQueryAndBecomesTheNewest) {
    WriteAssets();
    MAssetBundle* common = MAssetBundle::LoadByName(S("ui_common"));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->get_Id(), 1);
    ASSERT_NE(MAssetBundle::LoadByName(S("ui_old")), nullptr);
    // Both loads ran a query and were added at the end, so the order is that of the calls.
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_common,ui_old");
    // The constants are cached too, so with the database gone only the record caches answer.
    RemoveDatabase();
    // The same pointer comes back, which shows the cached object itself is returned, and the hit
    // moves its key behind ui_old.
    EXPECT_EQ(MAssetBundle::LoadByName(S("ui_common")), common);
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_old,ui_common");
    // This name is in the table but was never loaded, so with the file gone the answer is null,
    // not an exception.
    EXPECT_EQ(MAssetBundle::LoadByName(S("chara_01")), nullptr);
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_old,ui_common") << "unknown names are not kept";
    WriteAssets();
    EXPECT_NE(MAssetBundle::LoadByName(S("chara_01")), nullptr) << "and are looked up again";
    EXPECT_NE(MAssetBundle::LoadByName(S("it's")), nullptr) << "names are bound";

    MAssetMap* map = MAssetMap::LoadByName(S("Prefabs/Title"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->get_I18N().GetValueOrDefault(), 1);
    // The map reaches its bundle through the bundle cache: this is the very object loaded before
    // the database was deleted and rewritten.
    EXPECT_EQ(map->get_AssetBundle(), common);
    EXPECT_FALSE(MAssetMap::LoadByName(S("Prefabs/Home"))->get_I18N().hasValue);
    EXPECT_EQ(MAssetMap::LoadByName(S("Prefabs/None")), nullptr);

    // Exists adds the ".pb" ending itself. "bg/title" therefore finds the row "bg/title.pb", while
    // a path that already has the ending is not found.
    EXPECT_TRUE(MRawImage::Exists(S("bg/title")));
    EXPECT_FALSE(MRawImage::Exists(S("bg/title.pb")));
    EXPECT_FALSE(MRawImage::Exists(S("bg/missing")));
    EXPECT_EQ(MRawImage::LoadByPath(S("bg/missing.pb")), nullptr);
    EXPECT_EQ(MRawImage::LoadByPath(S("bg/home.pb"))->get_Version(), 1);
    // The first key was put there by Exists, which loads the record and keeps it like any other
    // lookup. The missing paths left no entry.
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MRawImage>()), "bg/title.pb,bg/home.pb");
}

TEST_F(AssetRecordTest, BatchLoadsQueryEachNameOnceAndCacheTheRows) {
    WriteAssets();
    auto bundleName = [](MAssetBundle* b) { return b->get_AssetBundleName(); };
    // The result follows the table's order, not the order asked for. The repeated name gives one
    // record, and the unknown and null names give none.
    EXPECT_EQ(
        NamesOf(MAssetBundle::LoadByNames(Texts({"ui_old", "missing", "ui_common", "ui_old", nullptr})), bundleName),
        (std::vector<std::string>{"ui_common", "ui_old"}));
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_common,ui_old");
    EXPECT_EQ(MAssetBundle::LoadByNames(Texts({}))->Count(), 0);
    EXPECT_EQ(MAssetBundle::LoadByNames(nullptr)->Count(), 0);

    auto assetName = [](MAssetMap* m) { return m->get_AssetName(); };
    // Asked for in reverse, and still returned in row order.
    EXPECT_EQ(NamesOf(MAssetMap::LoadByNames(Texts({"Prefabs/Home", "Prefabs/Title"})), assetName),
              (std::vector<std::string>{"Prefabs/Title", "Prefabs/Home"}));
    auto imagePath = [](MRawImage* i) { return i->get_Path(); };
    EXPECT_EQ(NamesOf(MRawImage::LoadByPaths(Texts({"bg/home.pb", "bg/home.pb"})), imagePath),
              (std::vector<std::string>{"bg/home.pb"}));

    // More names than one statement may bind.
    auto* many = managed::New<StringList>();
    // The one name that exists comes after 1200 unknown ones, so it falls into the last portion of
    // the split query. A split that dropped its remainder would return an empty list here.
    for (int i = 0; i < 1200; ++i) many->Add(S(("n" + std::to_string(i)).c_str()));
    many->Add(S("chara_01"));
    EXPECT_EQ(NamesOf(MAssetBundle::LoadByNames(many), bundleName), (std::vector<std::string>{"chara_01"}));
}

TEST_F(AssetRecordTest, DownloadGroupsMatchWholeTagsForBundlesAndPiecesForImages) {
    WriteAssets();
    auto bundleName = [](MAssetBundle* b) { return b->get_AssetBundleName(); };
    // Rows 1 and 3 carry the whole tag, at opposite ends of their lists. Row 2's TOP_DL_OLD must
    // stay out, although a plain text search would match it.
    EXPECT_EQ(NamesOf(MAssetBundle::LoadByTag(S("TOP_DL")), bundleName),
              (std::vector<std::string>{"ui_common", "chara_01"}));
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_common,chara_01");
    EXPECT_EQ(NamesOf(MAssetBundle::LoadByTag(S("x'y")), bundleName), (std::vector<std::string>{"it's"}));
    EXPECT_EQ(MAssetBundle::LoadByTag(S("NONE"))->Count(), 0);
    auto imagePath = [](MRawImage* i) { return i->get_Path(); };
    // The same word does match TOP_DL_OLD here, because image groups are matched by a piece of
    // text.
    EXPECT_EQ(NamesOf(MRawImage::LoadByTag(S("TOP_DL")), imagePath), (std::vector<std::string>{"bg/title.pb"}));
    EXPECT_EQ(BaseMasterData::GetCache<MRawImage>()->get_Count(), 0) << "image groups are not cached";
}

TEST_F(AssetRecordTest, CachesKeepTheLastEntriesUpToTheLimitConstant) {
    // With room for two, the third load pushes out ui_common, the oldest entry.
    WriteAssets("2");
    for (const char* name : {"ui_common", "ui_old", "chara_01"}) ASSERT_NE(MAssetBundle::LoadByName(S(name)), nullptr);
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetBundle>()), "ui_old,chara_01");
    // A batch larger than the limit still returns its rows, but the cache must end with two
    // entries, not three.
    MAssetBundle::LoadByNames(Texts({"ui_common", "ui_old", "chara_01"}));
    EXPECT_EQ(BaseMasterData::GetCache<MAssetBundle>()->get_Count(), 2);
    MAssetMap::LoadByNames(Texts({"Prefabs/Home", "Prefabs/Title"}));
    // Home is already the newest entry after the batch, so this hit leaves the order as it was.
    MAssetMap::LoadByName(S("Prefabs/Home"));
    EXPECT_EQ(CachedKeys(BaseMasterData::GetCache<MAssetMap>()), "Prefabs/Title,Prefabs/Home");
}

}  // namespace
