/*
 * Builds PNG and JPEG files in memory with libpng and libjpeg, loads them into textures and checks
 * the stored pixels, then goes the other way and encodes images to PNG. The writers produce
 * well-formed files, which some tests then cut, corrupt or relabel with a false size.
 * LoadMemoryBufferIntoTexture reports success even for undecodable data, so those tests look for
 * the error picture instead of a false result. ImageDecodingTest sets fixed device limits and owns
 * the textures made during a test. Textures store the bottom row first while both file formats
 * store the top row first, so many expectations depend on that flip.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <zlib.h>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// ---- Fixtures written at test time -----------------------------------------------------------

struct PngFixtureSpec {
    // For bit depths below 8 several pixels share one byte of rows, and with a palette the rows
    // hold indices. An empty palette or trns leaves out its chunk.
    int width, height, bitDepth, colorType;
    bool interlaced;
    double gamma;  // 0: no gAMA chunk
    std::vector<png_color> palette;
    std::vector<uint8_t> trns;
    std::vector<uint8_t> rows;  // file rows, top first, packed as libpng expects
};

// libpng hands over the file in pieces; each is appended to the vector registered as its I/O
// pointer.
void PngFixtureWrite(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void PngFixtureFlush(png_structp) {}

std::vector<uint8_t> WritePngFixture(const PngFixtureSpec& s) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &PngFixtureWrite, &PngFixtureFlush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The optional chunks have to be set before png_write_info, which writes them out ahead of the
    // pixel data.
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    if (s.gamma > 0) png_set_gAMA(png, info, s.gamma);
    png_write_info(png, info);
    // The row size comes from libpng because it depends on depth and colour type: four 2-bit grey
    // pixels take one byte.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(s.height);
    for (int r = 0; r < s.height; ++r) rows[r] = const_cast<png_bytep>(s.rows.data() + rowBytes * r);
    // Handing over all rows at once lets libpng make the repeated passes that Adam7 interlacing
    // needs.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WriteJpegFixture(int width, int height, int components, const std::vector<uint8_t>& pixels) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so this call has to follow the input
    // description; the quality is set after it, or it would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_mem_dest allocated the buffer and leaves it to the caller, so the bytes are copied out
    // before it is freed. Quality 100 is still lossy, hence the tolerances in the JPEG tests.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// Rewrites the IHDR size of a PNG (and its checksum), so a tiny file claims a huge picture.
void ClaimPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v) {
        png[at] = uint8_t(v >> 24);
        png[at + 1] = uint8_t(v >> 16);
        png[at + 2] = uint8_t(v >> 8);
        png[at + 3] = uint8_t(v);
    };
    // The 8-byte signature and the chunk's length and type take 16 bytes, so the big-endian width
    // is at 16 and the height at 20.
    put(16, width);
    put(20, height);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and must be
    // computed after both sizes are in. With a stale one the file could be rejected for its
    // checksum instead of its size.
    put(29, uint32_t(crc32(0, png.data() + 12, 17)));
}

// Finds the first baseline frame header, 0xFF 0xC0, and overwrites its size. Two length bytes and
// one precision byte follow the marker, so height sits at +5 and width at +7, high byte first:
// 60000 is stored as 0xEA, 0x60. JPEG has no checksum to update.
void ClaimJpegSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return;
        }
}

class ImageDecodingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        InstallNullGfxDevice();
        // The capabilities are shared global state, so they are saved before being changed and put
        // back in TearDown; otherwise the limits would leak into other tests.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 16384;
        GetGraphicsCaps().npotTextureLevel = 2;
    }
    void TearDown() override {
        for (Morva::Texture2D* t : m_Textures) DestroySingleObject(t);
        GetGraphicsCaps() = m_SavedCaps;
    }
    // The fixture keeps the pointer and destroys the texture in TearDown, so tests must not
    // destroy it themselves.
    Morva::Texture2D* Make() {
        Morva::Texture2D* t = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        t->Reset();
        m_Textures.push_back(t);
        return t;
    }
    // Recognises the substitute picture by its width, format and two pixels. Checking the green
    // byte suffices to tell red (0) from white (255). A failed ASSERT here leaves this helper, not
    // the calling test.
    static void ExpectErrorPicture(Morva::Texture2D* t) {
        ASSERT_EQ(t->GetDataWidth(), 8);
        ASSERT_EQ(t->GetTextureFormat(), kTexFormatRGB24);
        const uint8_t* p = t->GetRawImageData();
        // Row 0 (bottom), column 3 is red; column 0 white.
        EXPECT_EQ(p[3 * 3 + 1], 0);
        EXPECT_EQ(p[0 + 1], 255);
    }
    std::vector<Morva::Texture2D*> m_Textures;
    GraphicsCaps m_SavedCaps;
};

TEST_F(ImageDecodingTest, JpegRowsGoBottomUpAndGreyFillsAllChannels) {
    const std::vector<uint8_t> grey = {200, 200, 200, 40, 40, 40};  // first scanline bright
    std::vector<uint8_t> file = WriteJpegFixture(3, 2, 1, grey);
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), false, false));
    ASSERT_EQ(t->GetTextureFormat(), kTexFormatRGB24);
    ASSERT_EQ(t->GetDataWidth(), 3);
    ASSERT_EQ(t->GetDataHeight(), 2);
    const uint8_t* p = t->GetRawImageData();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(p[i * 3] == p[i * 3 + 1] && p[i * 3] == p[i * 3 + 2]);
    // Rows are packed without padding: row 1 starts after 3 pixels of 3 bytes, at byte 9.
    EXPECT_NEAR(p[3 * 3], 200, 3);  // row 1 holds the first scanline
    EXPECT_NEAR(p[0], 40, 3);

    // Colour is stored R, G, B (an 8x8 red block: chroma subsampling cannot blur it).
    std::vector<uint8_t> colour;
    for (int i = 0; i < 64; ++i) colour.insert(colour.end(), {255, 0, 0});
    file = WriteJpegFixture(8, 8, 3, colour);
    // The same texture is loaded again with another size, so it has to go from 3x2 to 8x8.
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), false, false));
    EXPECT_GT(t->GetRawImageData()[0], 200);
    EXPECT_LT(t->GetRawImageData()[2], 60);
}

TEST_F(ImageDecodingTest, PngTransformationTable) {
    struct Case {
        const char* name;
        PngFixtureSpec spec;
        std::vector<uint8_t> expectedFirstStoredPixel;  // A, R, G, B of stored row 0, column 0
    };
    std::vector<Case> cases;
    {
        // The transparency list is shorter than the palette: index 0 gets alpha 128, and index 1
        // has no entry, which PNG defines as opaque.
        PngFixtureSpec s{2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, 0, {{10, 20, 30}, {40, 50, 60}}, {128}, {0, 1}};
        cases.push_back({"palette with transparency", s, {128, 10, 20, 30}});
    }
    {
        // Each 16-bit sample is reduced to its high byte, so 0x1234 becomes 0x12.
        PngFixtureSpec s{1, 1, 16, PNG_COLOR_TYPE_RGB, false, 0, {}, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};
        cases.push_back({"16-bit RGB", s, {255, 0x12, 0x56, 0x9A}});
    }
    {
        // The file's second row holds grey 77 with alpha 7; being the last, it becomes stored row
        // 0.
        PngFixtureSpec s{2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, 0, {}, {}, {9, 99, 9, 99, 77, 7, 77, 7}};
        cases.push_back({"grey with alpha, bottom row from the last file row", s, {7, 77, 77, 77}});
    }
    {
        // 0xE4 is 11 10 01 00 in binary. The first pixel has the highest 2-bit value, 3, which
        // must widen to 255 rather than stay 3 or become 0xC0.
        PngFixtureSpec s{4, 1, 2, PNG_COLOR_TYPE_GRAY, false, 0, {}, {}, {0xE4}};  // 3, 2, 1, 0
        cases.push_back({"2-bit grey widened", s, {255, 255, 255, 255}});
    }
    {
        // The expected curve is close to a square root: sqrt(64 / 255) * 255 is 127.7, so 64
        // becomes 128. An exponent of 1 / 2.2 would give about 136, outside the tolerance of 2.
        PngFixtureSpec s{1, 1, 8, PNG_COLOR_TYPE_RGB, false, 1.0, {}, {}, {64, 64, 64}};
        cases.push_back({"gamma of a linear file", s, {255, 128, 128, 128}});
    }
    for (const Case& c : cases) {
        std::vector<uint8_t> file = WritePngFixture(c.spec);
        Morva::Texture2D* t = Make();
        ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), false, false)) << c.name;
        ASSERT_EQ(t->GetTextureFormat(), kTexFormatARGB32) << c.name;
        ASSERT_EQ(t->GetDataWidth(), c.spec.width) << c.name;
        const uint8_t* p = t->GetRawImageData();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expectedFirstStoredPixel[i], 2) << c.name << " channel " << i;
    }
}

TEST_F(ImageDecodingTest, InterlacedPngEqualsTheSamePictureStraight) {
    PngFixtureSpec s{8, 8, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 0, {}, {}, {}};
    // 7 is odd, so the 256 bytes are all different and a pixel put in the wrong place by an
    // interlace pass cannot go unnoticed.
    for (int i = 0; i < 8 * 8 * 4; ++i) s.rows.push_back(uint8_t(i * 7));
    std::vector<uint8_t> straight = WritePngFixture(s);
    s.interlaced = true;
    std::vector<uint8_t> interlaced = WritePngFixture(s);
    Morva::Texture2D* a = Make();
    Morva::Texture2D* b = Make();
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*a, straight.data(), straight.size(), false, false));
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*b, interlaced.data(), interlaced.size(), false, false));
    EXPECT_EQ(std::memcmp(a->GetRawImageData(), b->GetRawImageData(), 8 * 8 * 4), 0);
}

TEST_F(ImageDecodingTest, UndecodableDataBecomesTheErrorPicture) {
    PngFixtureSpec s{4, 4, 8, PNG_COLOR_TYPE_RGB, false, 0, {}, {}, std::vector<uint8_t>(48, 100)};
    std::vector<uint8_t> png = WritePngFixture(s);
    // Half the file keeps a valid signature and header, so decoding starts and then runs out of
    // data.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> badSignature = png;
    badSignature[1] = 'X';
    const std::vector<uint8_t> noise(300, 0x5A);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
    };
    const std::vector<uint8_t> empty;
    for (const Case& c : {Case{"empty", &empty}, Case{"truncated PNG", &truncated},
                          Case{"bad signature", &badSignature}, Case{"noise", &noise}}) {
        Morva::Texture2D* t = Make();
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, c.data->data(), c.data->size(), false, false)) << c.name;
        ExpectErrorPicture(t);
    }
    // A file without the signature never reaches libpng.
    Morva::Texture2D* t = Make();
    uint8_t* temporary = nullptr;
    // Called directly, the PNG loader reports the failure itself and leaves the texture empty; the
    // error picture comes from LoadMemoryBufferIntoTexture.
    EXPECT_FALSE(LoadPNGIntoTexture(*t, badSignature.data(), badSignature.size(), false, &temporary));
    EXPECT_EQ(t->GetDataWidth(), 0);
}

// What the decoders print to the console while a case runs.
std::string* s_ConsolePrinted = nullptr;
// The callback receives no context pointer, so the text goes through the global string pointer.
// Lines beyond 1023 characters are cut.
int KeepConsoleText(int, const char* format, va_list args) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    if (s_ConsolePrinted != nullptr) *s_ConsolePrinted += line;
    return 0;
}

// A texture load tries JPEG first: data without the start-of-image marker (a PNG, noise) goes on to the PNG reader
// without libjpeg printing "Not a JPEG file" for it, and a real JPEG still decodes.
TEST_F(ImageDecodingTest, OnlyDataWithTheJpegMarkerReachesTheJpegDecoder) {
    PngFixtureSpec s{2, 2, 8, PNG_COLOR_TYPE_RGB, false, 0, {}, {}, std::vector<uint8_t>(12, 200)};
    const std::vector<uint8_t> png = WritePngFixture(s);
    const std::vector<uint8_t> jpeg = WriteJpegFixture(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 90));
    const std::vector<uint8_t> noise(300, 0x5A);
    // Just the first byte of the marker: the check has to cope with data too short to hold all of
    // it.
    const std::vector<uint8_t> lone{0xFF};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
        int width;  // 8 for the JPEG and the error picture
    };
    for (const Case& c :
         {Case{"PNG", &png, 2}, Case{"JPEG", &jpeg, 8}, Case{"noise", &noise, 8}, Case{"a lone 0xFF", &lone, 8}}) {
        std::string printed;
        s_ConsolePrinted = &printed;
        SetConsoleFilterCallback(&KeepConsoleText);
        Morva::Texture2D* t = Make();
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, c.data->data(), c.data->size(), false, false)) << c.name;
        // The callback is removed before the pointer is cleared, and both happen before printed
        // goes out of scope at the end of the round.
        SetConsoleFilterCallback(nullptr);
        s_ConsolePrinted = nullptr;
        // Width 2 proves that the PNG was really decoded and not replaced by the 8-pixel error
        // picture.
        EXPECT_EQ(t->GetDataWidth(), c.width) << c.name;
        EXPECT_EQ(printed, "") << c.name;
    }
    uint8_t* temporary = nullptr;
    EXPECT_FALSE(LoadJPEGIntoTexture(*Make(), png.data(), png.size(), false, &temporary));
    FreeImageDecodeTemporary(temporary);
}

TEST_F(ImageDecodingTest, PicturesLargerThanTheDeviceAreRefusedBeforeAllocation) {
    PngFixtureSpec s{1, 1, 8, PNG_COLOR_TYPE_RGB, false, 0, {}, {}, {1, 2, 3}};
    std::vector<uint8_t> png = WritePngFixture(s);
    // At 60000 x 60000 even three bytes per pixel would need 10.8 GB, so the header's size must be
    // checked against the device limit of 16384 set in SetUp.
    ClaimPngSize(png, 60000, 60000);
    std::vector<uint8_t> jpeg = WriteJpegFixture(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 90));
    ClaimJpegSize(jpeg, 60000, 60000);
    for (std::vector<uint8_t>* file : {&png, &jpeg}) {
        Morva::Texture2D* t = Make();
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, file->data(), file->size(), false, false));
        ExpectErrorPicture(t);
    }
    // Within the device's size but beyond the texture limit: InitTexture refuses it.
    GraphicsCapturedLog log;
    std::vector<uint8_t> wide = WritePngFixture(s);
    ClaimPngSize(wide, 12000, 1);
    Morva::Texture2D* t = Make();
    EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, wide.data(), wide.size(), false, false));
    ExpectErrorPicture(t);
    EXPECT_EQ(log.Count("Texture has out of range width / height"), 1u);
}

TEST_F(ImageDecodingTest, SameSizeLoadKeepsTheBlockAndMipFlag) {
    Morva::Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(64, 64, kTexFormatARGB32, kTexInitMipmaps, 1));
    uint8_t* block = t->GetRawImageData();
    PngFixtureSpec s{64, 64, 8, PNG_COLOR_TYPE_RGB, false, 0, {}, {}, std::vector<uint8_t>(64 * 64 * 3, 33)};
    std::vector<uint8_t> file = WritePngFixture(s);
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), false, false));
    // An equal size and format must reuse the existing allocation, so the pointer stays the same.
    EXPECT_EQ(t->GetRawImageData(), block);
    EXPECT_TRUE(t->HasMipMap());
    // Mip levels were rebuilt from level 0.
    EXPECT_EQ(t->GetRawImageData()[64 * 64 * 4 + 1], 33);
    // Marked non-readable: the CPU copy goes after the upload and never comes back.
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(*t, file.data(), file.size(), false, true));
    EXPECT_EQ(t->GetRawImageData(), nullptr);
    EXPECT_TRUE(t->IsUnreloadable());
}

TEST_F(ImageDecodingTest, EncodedPngStartsWithTheTopRow) {
    // 2x2 RGB565, stored bottom row first: bottom red, top blue.
    uint16_t pixels[4] = {0xF800, 0xF800, 0x001F, 0x001F};
    ImageReference image(2, 2, 4, kTexFormatRGB565, pixels);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImageToPNG(image, bytes));
    png_image read;
    // libpng's simplified API requires a zeroed structure with its version set before reading
    // begins.
    std::memset(&read, 0, sizeof(read));
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, bytes.data(), bytes.size()));
    EXPECT_EQ(read.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    // The output format must be chosen before PNG_IMAGE_SIZE, which computes the buffer size from
    // it.
    read.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, out.data(), 0, nullptr));
    // Each row has two 3-byte pixels, so out[2] is blue in the first row and out[6] is red in the
    // second. The 5-bit value 31 widens to 31 << 3 = 0xF8.
    EXPECT_EQ(out[2], 0xF8);  // first PNG row: blue
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[6], 0xF8);  // second: red

    // The process id keeps test runs going on at the same time from sharing one file.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-h5-screenshot.png";
    ASSERT_TRUE(WriteImageToPNGFile(image, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint8_t signature[8];
    ASSERT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(signature[1], 'P');
    EXPECT_FALSE(WriteImageToPNGFile(image, "/nonexistent-folder/x.png"));
}

// A screenshot stored over an older one takes its place whole: a reader that had the old file open goes on reading
// the old picture (it was not cut short and written over where it lay), one opening the path finds the new picture
// whole, and the folder holds no half-written file beside it.
TEST_F(ImageDecodingTest, AStoredPictureTakesTheOldOnesPlaceWhole) {
    uint16_t red[4] = {0xF800, 0xF800, 0xF800, 0xF800};
    uint16_t blue[4] = {0x001F, 0x001F, 0x001F, 0x001F};
    const ImageReference first(2, 2, 4, kTexFormatRGB565, red);
    const ImageReference second(2, 2, 4, kTexFormatRGB565, blue);
    std::vector<uint8_t> firstBytes, secondBytes;
    ASSERT_TRUE(EncodeImageToPNG(first, firstBytes));
    ASSERT_TRUE(EncodeImageToPNG(second, secondBytes));
    // If both pictures encoded alike, the comparisons below could not tell old content from new.
    ASSERT_NE(firstBytes, secondBytes);
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "stored-pictures";
    // A run that stopped early may have left the folder behind. Its files would spoil the listing
    // at the end, and create_directories returns false for a folder that already exists.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string path = (folder / "capture-001.png").string();
    auto readAll = [](FILE* f) {
        std::vector<uint8_t> bytes;
        uint8_t chunk[256];
        for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
        return bytes;
    };

    ASSERT_TRUE(WriteImageToPNGFile(first, path));
    // Opened before the second write and read after it: on POSIX an open handle stays with the
    // file it opened even when another file takes over the name, so the old bytes must still be
    // there.
    FILE* earlier = std::fopen(path.c_str(), "rb");
    ASSERT_NE(earlier, nullptr);
    ASSERT_TRUE(WriteImageToPNGFile(second, path));
    EXPECT_EQ(readAll(earlier), firstBytes);
    std::fclose(earlier);
    FILE* later = std::fopen(path.c_str(), "rb");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(readAll(later), secondBytes);
    std::fclose(later);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A leftover temporary file would appear here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"capture-001.png"});
    std::filesystem::remove_all(folder);
}

}  // namespace
