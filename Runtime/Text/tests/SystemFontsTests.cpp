/*
 * Checks how system font files are scanned, described and looked up by family and style. The tests
 * fill temporary folders, build a SystemFontScene on them, and then ask for faces. A lookup goes
 * through a catalogue of the scanned files, whose face data comes from a table keyed by file name
 * or, for names the table lacks, from FreeType. Catalogue, table, folder list and system version
 * are shared by the whole process, so the scene has to exist before the first lookup and resets
 * most of them when it ends.
 */
#include <gtest/gtest.h>

#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/SystemFonts.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SystemFontFolders.h"

namespace {

// Fresh system-font state on the given folders, with the system version picking the table's rows.
struct SystemFontScene {
    // The version is set before the system fonts are initialized again, and what an earlier test
    // left in the catalogue is dropped first. Without the reset, a lookup could answer with paths
    // from a folder that no longer exists.
    explicit SystemFontScene(const std::vector<std::string>& folders, const char* version = "7.1") {
        EnsureTextObjectModelForTests();
        ios::SetSystemNameAndVersion("iPhone OS", version);
        DestroySystemFontCatalogue();
        CleanupSystemFonts();
        InitializeSystemFonts();
        ios::SetSystemFontFolders(folders);
    }
    // Clears the folder list before rebuilding the state, so that later tests do not see this
    // scene's folders. The system version stays as the scene set it, so a test that depends on a
    // version has to build its own scene.
    ~SystemFontScene() {
        ios::SetSystemFontFolders({});
        DestroySystemFontCatalogue();
        CleanupSystemFonts();
        InitializeSystemFonts();
    }
};

// Path and face are outputs. Tests reuse the same two variables over several lookups, so each
// expectation on them belongs to the call just before it.
bool Find(const std::string& family, int style, std::string& path, int& face) {
    return FindSystemFontFace(family, style, path, face);
}

}  // namespace

// Extensions match without regard to case, and names that start with a dot are left out. "b.ttf"
// is written before "a.TTF" but listed after it, so the order within a folder comes from sorting,
// not from creation.
TEST(SystemFonts, ScanKeepsFontExtensionsInFolderOrder) {
    TextTempFolder first, second;
    for (const char* name : {"b.ttf", "a.TTF", "c.Otf", "d.dfont", "e.ttc", "noext", "dot.", "x.ttfx", ".hidden.ttf"})
        first.Write(name, {});
    second.Write("0.ttf", {});
    // The missing folder stands between two real ones to show that it is skipped and does not end
    // the scan. "0.ttf" would sort before "a.TTF", yet it comes last because its folder does.
    SystemFontScene scene({first.path, "/nonexistent/folder", second.path});
    std::vector<std::string> paths;
    ScanSystemFontFiles(paths);
    const std::vector<std::string> expected = {first.path + "/a.TTF",   first.path + "/b.ttf", first.path + "/c.Otf",
                                               first.path + "/d.dfont", first.path + "/e.ttc", second.path + "/0.ttf"};
    EXPECT_EQ(expected, paths);
}

// Files the table knows are never opened: zero-byte files named after table keys are catalogued.
TEST(SystemFonts, TableKnownFilesAreCataloguedWithoutOpening) {
    TextTempFolder folder;
    const std::string helvetica = folder.Write("_H_Helvetica.ttc", {});
    const std::string zapfino = folder.Write("Zapfino.ttf", {});
    SystemFontScene scene({folder.path});
    // The count runs on from earlier tests, so its starting value is kept and compared instead of
    // expecting zero.
    const int opens = GetFontFileOpenCount();
    std::string path;
    int face = -1;
    ASSERT_TRUE(Find("Helvetica", kStyleNormal, path, face));
    EXPECT_EQ(helvetica, path);
    EXPECT_EQ(0, face);
    ASSERT_TRUE(Find("Helvetica", kStyleItalic, path, face));
    EXPECT_EQ(2, face) << "\"Light Oblique\" is not canonical and does not replace \"Oblique\"";
    ASSERT_TRUE(Find("Helvetica", kStyleBold, path, face));
    EXPECT_EQ(1, face);
    ASSERT_TRUE(Find("Helvetica", kStyleBoldAndItalic, path, face));
    EXPECT_EQ(3, face);
    ASSERT_TRUE(Find(".Helvetica Light", kStyleItalic, path, face));
    EXPECT_EQ(7, face) << "face count 8: faces 0 to 7 are visited";
    ASSERT_TRUE(Find("Zapfino", kStyleItalic, path, face));
    EXPECT_EQ(zapfino, path);
    // The table gives this file an italic face and no normal one, and the lookup does not
    // substitute. The path still held the Zapfino file from the call before, so finding it empty
    // shows that a failed lookup clears it.
    EXPECT_FALSE(Find("Zapfino", kStyleNormal, path, face));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(Find("helvetica", kStyleNormal, path, face)) << "names match exactly";
    EXPECT_EQ(opens, GetFontFileOpenCount());

    // A known file without the asked face: not found, not opened, the count from the table.
    std::string family, style;
    int styleFlags = 0, faceFlags = 0, count = 0;
    // Starts as true so that the false below must have been written by the call.
    bool found = true;
    // The return value tells whether the key is in the table, and the last argument whether the
    // face exists. Here the key is known but face 9 is past the last face, 7, so the call returns
    // 1 with found false. An unknown key returns 0, as checked further down.
    EXPECT_EQ(1, GetSystemFontFaceInfo("_H_Helvetica", family, style, styleFlags, faceFlags, 9, count, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(8, count);
    EXPECT_FALSE(ReadFontFaceInfo(helvetica, family, style, styleFlags, faceFlags, 9, count));
    EXPECT_EQ(opens, GetFontFileOpenCount());
    EXPECT_EQ(0, GetSystemFontFaceInfo("NotInTheTable", family, style, styleFlags, faceFlags, 0, count, found));

    // The table is filled once.
    const size_t keys = GetSystemFontTable()->size();
    EXPECT_EQ(1, GetSystemFontFaceInfo("Arial", family, style, styleFlags, faceFlags, 0, count, found));
    EXPECT_EQ(keys, GetSystemFontTable()->size());
    EXPECT_EQ(0, GetSystemFontTable()->count("Helvetica")) << "the 7.x rows use the long keys";
}

TEST(SystemFonts, LaterVersionsPickTheirRows) {
    TextTempFolder folder;
    folder.Write("Helvetica.ttc", {});
    // Version 8.2 selects the rows with the short key, so the file is named "Helvetica.ttc" here
    // and the long key must be absent from the table.
    SystemFontScene scene({folder.path}, "8.2");
    std::string path;
    int face = -1;
    EXPECT_TRUE(Find("Helvetica", kStyleBold, path, face));
    EXPECT_EQ(1, face);
    EXPECT_EQ(0, GetSystemFontTable()->count("_H_Helvetica"));
    EXPECT_TRUE(ios::IsSystemVersionAtLeast("8.1"));
    // Version parts compare as numbers: 2 is less than 10, so 8.2 is older than 8.10. A plain
    // string comparison would say the opposite.
    EXPECT_FALSE(ios::IsSystemVersionAtLeast("8.10"));
}

// Helvetica Neue's medium italic face (10) reports no italic flag: it is a normal face of the family,
// and its style name is not "Regular", so it leaves the entry of the regular face (0) in place.
TEST(SystemFonts, HelveticaNeueMediumItalicDoesNotReplaceTheRegularFace) {
    // The two versions lie on either side of the change of key names, so the file is named to suit
    // each one. The face data must come out the same for both.
    for (const char* version : {"8.1", "8.2"}) {
        SCOPED_TRACE(version);
        TextTempFolder folder;
        const std::string neue =
            folder.Write(std::string(version) == "8.2" ? "HelveticaNeue.ttc" : "_H_HelveticaNeue.ttc", {});
        SystemFontScene scene({folder.path}, version);
        std::string family, style, path;
        int styleFlags = -1, faceFlags = 0, count = 0, face = -1;
        // Face 10 is the last of 11, so it is visited after face 0 and would win if the later face
        // simply replaced the earlier one.
        ASSERT_TRUE(ReadFontFaceInfo(neue, family, style, styleFlags, faceFlags, 10, count));
        EXPECT_EQ("Helvetica Neue", family);
        EXPECT_EQ("Medium Italic", style);
        EXPECT_EQ(0, styleFlags);
        EXPECT_EQ(0x859, faceFlags);
        EXPECT_EQ(11, count);
        ASSERT_TRUE(Find("Helvetica Neue", kStyleNormal, path, face));
        EXPECT_EQ(neue, path);
        EXPECT_EQ(0, face);
        ASSERT_TRUE(Find("Helvetica Neue", kStyleBoldAndItalic, path, face));
        EXPECT_EQ(3, face);
    }
}

// Unknown files are read through FreeType; the same family in two folders names the first folder's
// file unless a later face has the canonical style name (DejaVu's regular style is "Book").
TEST(SystemFonts, UnknownFilesAreReadThroughFreeType) {
    TextTempFolder first, second;
    const std::vector<char> regular = ReadTestFile(DejaVuPath());
    const std::string firstCopy = first.Write("CopyA.ttf", regular);
    second.Write("CopyB.ttf", regular);
    const std::string bold = second.Write("CopyBold.ttf", ReadTestFile(DejaVuPath("Bold")));
    // Sixty-four equal bytes are no font format, so FreeType cannot open the file. The scan still
    // lists it by its extension, and it has to drop out when its faces are read.
    first.Write("Broken.ttf", std::vector<char>(64, 'z'));
    SystemFontScene scene({first.path, second.path});
    std::string path;
    int face = -1;
    ASSERT_TRUE(Find("DejaVu Sans", kStyleNormal, path, face));
    EXPECT_EQ(firstCopy, path);
    ASSERT_TRUE(Find("DejaVu Sans", kStyleBold, path, face)) << "\"Bold\" is canonical";
    EXPECT_EQ(bold, path);
    // Four files give two entries: CopyA and CopyB share the normal style of one family, CopyBold
    // adds the bold style, and the broken file adds none.
    EXPECT_EQ(2u, GetSystemFontCatalogueSize()) << "the broken file is skipped";
}

TEST(SystemFonts, FallbackFamilies) {
    // The fallback names do not depend on what is installed: with no folders the list still has
    // its 11 names, while looking up the first of them fails.
    SystemFontScene scene({});
    const std::vector<std::string>& names = GetOSFallbackFontNames();
    ASSERT_EQ(11u, names.size());
    EXPECT_EQ("Arial", names.front());
    EXPECT_EQ("LastResort", names.back());
    EXPECT_EQ(names, GetOSFallbackFontNames());
    std::string path;
    int face = 0;
    EXPECT_FALSE(Find("Arial", 0, path, face)) << "no folder: an empty catalogue";
}
