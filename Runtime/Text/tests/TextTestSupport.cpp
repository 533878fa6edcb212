/*
 * Builds the surroundings that text tests run in: an object model over a null graphics device,
 * fonts created on top of it, a log capture and a temporary folder. Both font holders start the
 * object model themselves, and that start also installs the device, so a test can construct one
 * without further set-up. The holders release what they made in their destructors. Log messages
 * reach a capture through one static pointer, so the capture constructed last receives them.
 */
#include "Runtime/Text/tests/TextTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/PlayerSetup.h"
#include "testsupport/StaticTestFont.h"

namespace {
void RegisterTextSuiteClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTextClasses();
}

// The log callback is a plain function without an object to point to, so it finds its capture
// here; while this is null, messages are dropped.
TextCapturedLog* s_TextCapture = nullptr;
void CaptureTextLogMessage(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                           int) {
    if (s_TextCapture != nullptr) s_TextCapture->messages.push_back(message);
}
}  // namespace

void EnsureTextObjectModelForTests() {
    testsupport::StartPlayerObjectModel(&RegisterTextSuiteClasses);
    TextTestDevice();
}

NullGfxDevice& TextTestDevice() {
    // The initialiser runs on the first call only; later calls return the same device with its
    // settings.
    static NullGfxDevice* device = [] {
        NullGfxDevice* d = InstallNullGfxDevice();
        d->SetRecordUploads(true);  // the glyph texture's tests read its uploads back
        GetGraphicsCaps().maxTextureSize = 4096;
        return d;
    }();
    return *device;
}

std::string DejaVuPath(const char* style) {
    std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
    // Null and "" both give the regular face; "Bold" gives DejaVuSans-Bold.ttf.
    if (style != nullptr && *style != '\0') path += std::string("-") + style;
    return path + ".ttf";
}

std::vector<char> ReadTestFile(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TestDynamicFont::TestDynamicFont(const std::vector<char>& bytes, int fontSize, bool awake) {
    EnsureTextObjectModelForTests();
    texture = CreateObject<Morva::Texture2D>();
    font = CreateObject<Morva::Font>();
    // Reset comes before the layout is filled, so that nothing it sets can replace the values
    // below.
    font->Reset();
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = kDynamicFont;
    layout.m_FontData = bytes;
    layout.m_FontSize = fontSize;
    layout.m_FontNames = {"Test Font"};
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    // With awake false the font stays unawakened, and a test can alter the layout before it calls
    // AwakeAfterLoad itself.
    if (awake) font->AwakeAfterLoad(1);
}

TestDynamicFont::~TestDynamicFont() {
    // The font goes first because its layout refers to the texture.
    DestroySingleObject(font);
    DestroySingleObject(texture);
}

TestStaticFont::TestStaticFont(float pixelScale) {
    EnsureTextObjectModelForTests();
    font = testsupport::NewStaticTestFont(pixelScale);
}

TestStaticFont::~TestStaticFont() { DestroySingleObject(font); }

TextCapturedLog::TextCapturedLog() {
    s_TextCapture = this;
    SetLogMessageCallback(&CaptureTextLogMessage);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

TextCapturedLog::~TextCapturedLog() {
    s_TextCapture = nullptr;
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
}

// Counts messages, not occurrences: one message that holds the fragment twice adds one.
size_t TextCapturedLog::Count(const std::string& fragment) const {
    size_t count = 0;
    for (const std::string& message : messages)
        if (message.find(fragment) != std::string::npos) ++count;
    return count;
}

TextTempFolder::TextTempFolder() {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array.
    char pattern[] = "/tmp/morva-text-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made != nullptr ? made : "";
}

TextTempFolder::~TextTempFolder() {
    // An empty path means that the folder could not be created, and nothing is deleted.
    if (!path.empty()) DeleteFileOrDirectory(path);
}

std::string TextTempFolder::Write(const std::string& name, const std::vector<char>& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return file;
}
