// The contact sheet: its grid for a count of pictures, each thumbnail the picture shrunk into its cell (a picture of
// another shape fitted inside), its label drawn under it, and the errors that leave no sheet.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/ContactSheet.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * 3; }
};

class ContactSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir =
            std::filesystem::temp_directory_path() / ("contact-sheet-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // A picture of one colour, its left half a second colour when given.
    std::string Write(const std::string& name, int width, int height, uint32_t colour, int64_t left = -1) {
        std::vector<uint8_t> pixels(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t c = left >= 0 && x < width / 2 ? uint32_t(left) : colour;
                uint8_t* p = pixels.data() + (size_t(y) * width + x) * 3;
                p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
            }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = uint32_t(width);
        image.height = uint32_t(height);
        image.format = PNG_FORMAT_RGB;
        const std::string path = (m_Dir / name).string();
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
        return path;
    }

    Rgb Read(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        Rgb out;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
        image.format = PNG_FORMAT_RGB;
        out.width = int(image.width);
        out.height = int(image.height);
        out.pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) out = Rgb();
        return out;
    }

    std::filesystem::path m_Dir;
};

void ExpectColour(const uint8_t* p, uint32_t colour, const std::string& where) {
    EXPECT_EQ(p[0], uint8_t(colour >> 16)) << where;
    EXPECT_EQ(p[1], uint8_t(colour >> 8)) << where;
    EXPECT_EQ(p[2], uint8_t(colour)) << where;
}

TEST_F(ContactSheetTest, GridOfLabelledThumbnails) {
    // 1, 4 and 5 pictures: one row up to four, a second row begun by the fifth.
    const uint32_t colours[5] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff};
    struct Case {
        int count, width, height;
    } cases[] = {{1, 176, 8 + 107 + 18 + 8}, {4, 8 + 4 * 168, 8 + 107 + 18 + 8}, {5, 8 + 4 * 168, 8 + 2 * 133}};
    for (const Case& c : cases) {
        std::vector<ContactSheetPicture> pictures;
        for (int i = 0; i < c.count; ++i)
            pictures.push_back({Write(std::to_string(i) + ".png", 480, 320, colours[i]), "Screen" + std::to_string(i)});
        const std::string path = (m_Dir / "sheet.png").string();
        std::string error;
        ASSERT_TRUE(WriteContactSheet(pictures, kFont, path, error)) << error;
        const Rgb sheet = Read(path);
        EXPECT_EQ(sheet.width, c.width) << c.count;
        EXPECT_EQ(sheet.height, c.height) << c.count;
        for (int i = 0; i < c.count; ++i) {
            const int x = 8 + (i % 4) * 168, y = 8 + (i / 4) * 133;
            // The thumbnail fills its cell with its picture, edge to edge.
            ExpectColour(sheet.At(x, y), colours[i], "thumbnail " + std::to_string(i) + "'s corner");
            ExpectColour(sheet.At(x + 159, y + 106), colours[i], "thumbnail " + std::to_string(i) + "'s far corner");
            // The label strip below holds drawn text: pixels much lighter than the background.
            int lit = 0;
            for (int ly = y + 107; ly < y + 107 + 18; ++ly)
                for (int lx = x; lx < x + 160; ++lx) lit += sheet.At(lx, ly)[0] > 128;
            EXPECT_GT(lit, 20) << "label " << i;
            // Between cells, the background.
            ExpectColour(sheet.At(x - 4, y + 50), 0x1c1c20, "the gap before " + std::to_string(i));
        }
    }
}

TEST_F(ContactSheetTest, ThumbnailIsTheShrunkPicture) {
    // Left half red, right half blue, shrunk three times: the halves stay apart, and a taller picture after it is
    // fitted into the first one's cell, centred, the background beside it.
    const std::string wide = Write("wide.png", 480, 320, 0x0000ff, 0xff0000);
    const std::string tall = Write("tall.png", 100, 200, 0x00ff00);
    const std::string path = (m_Dir / "sheet.png").string();
    std::string error;
    ASSERT_TRUE(WriteContactSheet({{wide, "wide"}, {tall, "tall"}}, kFont, path, error)) << error;
    const Rgb sheet = Read(path);
    ASSERT_EQ(sheet.width, 8 + 2 * 168);
    ExpectColour(sheet.At(8 + 10, 8 + 50), 0xff0000, "the left half");
    ExpectColour(sheet.At(8 + 150, 8 + 50), 0x0000ff, "the right half");
    // 107 high: 54 wide, centred in 160.
    const int x = 8 + 168;
    ExpectColour(sheet.At(x + 80, 8 + 50), 0x00ff00, "the tall picture's middle");
    ExpectColour(sheet.At(x + 20, 8 + 50), 0x1c1c20, "beside the tall picture");
    EXPECT_EQ(ContactSheetThumbHeight(480, 320), 107);
    EXPECT_EQ(ContactSheetThumbHeight(1000, 1), 1);
}

TEST_F(ContactSheetTest, NoSheetWhenSomethingCannotBeRead) {
    const std::string good = Write("good.png", 48, 32, 0xffffff);
    const std::string huge = Write("huge.png", kContactSheetLargestSide + 1, 1, 0xffffff);
    const std::string text = (m_Dir / "text.png").string();
    std::filesystem::copy_file(kFont, text);
    const std::string path = (m_Dir / "sheet.png").string();
    struct Case {
        std::vector<ContactSheetPicture> pictures;
        std::string font, out, error;
    } cases[] = {
        {{}, kFont, path, "there are no pictures"},
        {{{good, "a"}, {(m_Dir / "missing.png").string(), "b"}}, kFont, path, "missing.png cannot be read"},
        {{{text, "a"}}, kFont, path, "text.png cannot be read"},
        {{{good, "a"}, {huge, "b"}}, kFont, path, "huge.png is too large"},
        {{{good, "a"}}, (m_Dir / "none.ttf").string(), path, "none.ttf cannot be read"},
        {{{good, "a"}}, kFont, (m_Dir / "no" / "sheet.png").string(), "sheet.png cannot be written"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteContactSheet(c.pictures, c.font, c.out, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.error;
    }
}

}  // namespace
