/*
 * Checks the scripting web classes: form bodies, URL escaping, response header and charset
 * parsing, cached downloads and the life of a running request. The earlier tests call the managed
 * classes directly and compare exact bytes or strings. The later ones use a derived fixture that
 * runs an HTTP server on a loopback port, so their requests travel over real sockets: a WWW starts
 * its transfer when constructed, is polled until done, read and then disposed. Logged lines go
 * through a callback into one global vector, which a test clears right before the call it watches.
 * The count of running requests is shared by the whole process, so a test has to dispose what it
 * starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Encoding.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "scripting-api/web/WWW.h"
#include "testsupport/ManagedText.h"

using managed::corlib::Encoding;

namespace MorvaEngine {
namespace WebApiSuite {

using managedtest::S;
using managedtest::U;
// Builds the string from pointer and length, so zero bytes inside a body survive the comparison. A
// null array turns into "<null>", so a failed expectation prints that text instead of crashing.
std::string Text(ByteArray* bytes) {
    return bytes == nullptr ? "<null>" : std::string(reinterpret_cast<const char*>(bytes->begin()), bytes->Length());
}
// Takes its length from the string object, not from a terminator, so embedded zeros are copied.
// The cast to uint8_t keeps a byte such as 0x89 unchanged whether or not char is signed.
ByteArray* Bytes(const std::string& text) {
    ByteArray* array = ByteArray::New(int32_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i) (*array)[int32_t(i)] = uint8_t(text[i]);
    return array;
}
std::string Message(System::Exception* e) { return e == nullptr ? "<none>" : U(e->get_Message()); }

// Filled by the capture callback. Comparisons look at the whole vector, so a line left over from
// an earlier step would make them fail; hence the clears inside the tests.
std::vector<std::string> g_Logs;
// Keeps the message text and drops the other arguments, which are present because the callback
// type demands them.
void CaptureLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
    g_Logs.push_back(message);
}

// Gives each test a ready scripting world, an empty log and the capture installed, and removes the
// capture again afterwards.
class WebApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The world comes first and the callback last, so whatever is logged while the world
        // starts up does not end up in the vector.
        scriptingtest::EnsureScriptingWorld();
        g_Logs.clear();
        SetLogMessageCallback(&CaptureLog);
    }
    // The callback belongs to the process, not to the fixture; left installed it would go on
    // appending lines during tests of other suites.
    void TearDown() override { SetLogMessageCallback(nullptr); }
};

// --- WWWForm ---

TEST_F(WebApiTest, UrlEncodedFormBodyAndHeaders) {
    // A form without fields still yields a body, of length zero, and the url-encoded type, because
    // no binary data has switched it to multipart.
    WWWForm* empty = managed::New<WWWForm>();
    EXPECT_EQ(Text(empty->get_data()), "");
    EXPECT_EQ(U(static_cast<System::String*>(empty->get_headers()->get_Item(S("Content-Type")))),
              "application/x-www-form-urlencoded");

    WWWForm* form = managed::New<WWWForm>();
    form->AddField(S("a b"), S("x&y=z"));
    form->AddField(S("k"), S("v"));
    // The name is two UTF-8 bytes plus a slash and the value three bytes plus a tilde. Escaping
    // works on the encoded bytes, so C3 A9 becomes %c3%a9, while the tilde passes unchanged.
    form->AddField(S("\xC3\xA9/"), S("\xE2\x82\xAC~"));
    EXPECT_EQ(Text(form->get_data()), "a+b=x%26y%3dz&k=v&%c3%a9%2f=%e2%82%ac~");
    EXPECT_EQ(Text(form->get_data()), Text(form->get_data())) << "rebuilt the same on every read";
    // A part type is recorded for a plain field too, although the url-encoded body has no place
    // for it; it is written once the form becomes multipart.
    EXPECT_EQ(U(form->types->get_Item(0)), "text/plain; charset=\"utf-8\"");
    // The accented letter has no ASCII code, so the encoding replaces it with a question mark,
    // which is then escaped to %3f in the body.
    form->AddField(S("n"), S("\xC3\xA9"), &Encoding::ASCII());
    EXPECT_EQ(U(form->types->get_Item(3)), "text/plain; charset=\"us-ascii\"");
    EXPECT_NE(Text(form->get_data()).find("&n=%3f"), std::string::npos);

    // A null encoding fails after the name was added.
    EXPECT_NE(managed::CatchManaged([&] { form->AddField(S("z"), S("v"), nullptr); }), nullptr);
    // Four complete fields plus the lone name "z" make five names against four contents: the name
    // list grows before the encoding is used, and the failure does not take the name back.
    EXPECT_EQ(form->fieldNames->get_Count(), 5);
    EXPECT_EQ(form->formData->get_Count(), 4);
}

TEST_F(WebApiTest, MultipartBodyIsWrittenExactly) {
    WWWForm* form = managed::New<WWWForm>();
    form->AddField(S("n"), S("v"));
    // Nine bytes: the eight of the PNG signature and one more. The next part holds the signature
    // alone and is expected as octet-stream with a .dat name, so data must be longer than the
    // signature to be taken for PNG.
    ByteArray* png = Bytes(std::string("\x89PNG\r\n\x1a\n", 8) + "X");
    form->AddBinaryData(S("file"), png);
    form->AddBinaryData(S("sig"), Bytes(std::string("\x89PNG\r\n\x1a\n", 8)));
    form->AddBinaryData(S("doc"), Bytes("{}"), S("d.json"), S("application/json"));
    std::string boundary = Text(form->boundary);
    // Asserted first, since the expected body below is assembled from this boundary. Letters and
    // digits can stand in the quoted header parameter without escaping.
    ASSERT_EQ(boundary.size(), 40u);
    for (char c : boundary) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;

    // Each part opens with a line break, two dashes and the boundary, the first part included. A
    // blank line ends the part's headers, the contents follow with nothing added, and the closing
    // boundary carries two more dashes and a final line break.
    std::string expected = "\r\n--" + boundary +
                           "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                           "Content-disposition: form-data; name=\"n\"\r\n\r\nv"
                           "\r\n--" +
                           boundary +
                           "\r\nContent-Type: image/png\r\n"
                           "Content-disposition: form-data; name=\"file\"; filename=\"file.png\"\r\n\r\n" +
                           std::string("\x89PNG\r\n\x1a\nX", 9) + "\r\n--" + boundary +
                           "\r\nContent-Type: application/octet-stream\r\n"
                           "Content-disposition: form-data; name=\"sig\"; filename=\"sig.dat\"\r\n\r\n" +
                           std::string("\x89PNG\r\n\x1a\n", 8) + "\r\n--" + boundary +
                           "\r\nContent-Type: application/json\r\n"
                           "Content-disposition: form-data; name=\"doc\"; filename=\"d.json\"\r\n\r\n{}"
                           "\r\n--" +
                           boundary + "--\r\n";
    EXPECT_EQ(Text(form->get_data()), expected);
    // Compares addresses: the form holds the caller's array and not a copy of it.
    EXPECT_EQ(form->formData->get_Item(1), png) << "the contents array itself is kept";
    // The boundary in the header must be the one written in the body, or the receiver could not
    // split the parts.
    EXPECT_EQ(U(static_cast<System::String*>(form->get_headers()->get_Item(S("Content-Type")))),
              "multipart/form-data; boundary=\"" + boundary + "\"");
}

// A harmless name is written as it is. Otherwise the whole name becomes a MIME encoded word, where
// a quote turns into =22, a line break into =0D=0A and a space into an underscore, so the name
// cannot end its quoted parameter or start a header line of its own.
TEST_F(WebApiTest, MultipartNamesAndTypesCannotBreakTheBody) {
    // The second member has to begin with the six characters name=" because the file name check
    // below cuts them off by position. In the last row the backslash stays as it is inside the
    // encoded word, where the closing ?= keeps it away from the final quote.
    struct Case {
        const char* name;
        const char* written;
    } cases[] = {
        {"plain", "name=\"plain\""},
        {"caf\xC3\xA9", "name=\"=?utf-8?Q?caf=C3=A9?=\""},
        {"a=?b", "name=\"=?utf-8?Q?a=3D=3Fb?=\""},
        {"x\"; filename=\"evil", "name=\"=?utf-8?Q?x=22=3B_filename=3D=22evil?=\""},
        {"line\r\nX-Injected: 1", "name=\"=?utf-8?Q?line=0D=0AX-Injected:_1?=\""},
        {"back\\", "name=\"=?utf-8?Q?back\\?=\""},
    };
    for (const Case& c : cases) {
        WWWForm* form = managed::New<WWWForm>();
        form->AddField(S(c.name), S("v"));
        // The same text serves as field name and as file name, so one body shows both header
        // parameters.
        form->AddBinaryData(S("f"), Bytes("d"), S(c.name), nullptr);
        std::string body = Text(form->get_data());
        EXPECT_NE(body.find(c.written), std::string::npos) << c.name << "\n" << body;
        // Skips the six characters name=" and puts the longer parameter name in front: the first
        // row leaves plain" and the search is for filename="plain".
        EXPECT_NE(body.find(std::string("filename=\"") + (c.written + 6)), std::string::npos) << c.name;
    }
    // A type holding a line break would forge part headers: refused before anything changes.
    WWWForm* form = managed::New<WWWForm>();
    System::Exception* refused = managed::CatchManaged(
        [&] { form->AddBinaryData(S("f"), Bytes("d"), S("f.txt"), S("text/plain\r\nX-Injected: 1")); });
    EXPECT_NE(refused, nullptr);
    // The flag and the lists are unchanged, which shows that the type is checked before the form
    // is touched. The null contents case below reuses this form and relies on that.
    EXPECT_FALSE(form->containsFiles);
    EXPECT_EQ(form->fieldNames->get_Count(), 0);
    // Null contents fail after the form switched to multipart.
    EXPECT_NE(managed::CatchManaged([&] { form->AddBinaryData(S("f"), nullptr); }), nullptr);
    // Here the order shows the other way round: the multipart flag is set before the contents are
    // looked at, while the name is added after them, so the failed call leaves the flag on and the
    // lists empty.
    EXPECT_TRUE(form->containsFiles);
    EXPECT_EQ(form->fieldNames->get_Count(), 0);
}

// Draws the expected boundary by hand from a fixed seed, then rewinds the generator and lets the
// form draw its own. Creating a form thus moves the sequence that other users of this generator
// see.
TEST_F(WebApiTest, BoundaryDrawsFortyValuesFromTheSharedGenerator) {
    SetRandomState(MakeRandomState(1234));
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        int32_t r = RandomRangeInt(48, 110);
        // Maps 48 to 109 onto digits, capitals and small letters: 57 stays '9', 58 becomes 65 'A',
        // and 84 becomes 91 and then 97 'a'. The second test must follow the first addition,
        // because it compares the already shifted value: 83 becomes 90 and stays 'Z'.
        if (r >= 58) r += 7;
        if (r >= 91) r += 6;
        expected += char(r);
    }
    // The value after the forty draws. Getting the same one after the form was made shows that the
    // constructor took neither more nor fewer.
    const uint32_t next = RandomNextUInt();
    // Without this rewind the form would continue behind the values drawn above and could not
    // match them.
    SetRandomState(MakeRandomState(1234));
    WWWForm* form = managed::New<WWWForm>();
    EXPECT_EQ(Text(form->boundary), expected);
    EXPECT_EQ(RandomNextUInt(), next);
}

// --- Escaping and the transcoder ---

TEST_F(WebApiTest, EscapeAndUnescapeTable) {
    // Each row is checked in both directions. A space is written as a plus sign, so a real plus
    // has to become %2b to come back as itself.
    struct Case {
        const char* in;
        const char* escaped;
    } escapes[] = {
        {"", ""},
        {"~a.b-c_d", "~a.b-c_d"},
        {"\t", "%09"},
        {"a b", "a+b"},
        {"a/b?c=d&e", "a%2fb%3fc%3dd%26e"},
        {"\xC3\xA9", "%c3%a9"},
        {"100%+", "100%25%2b"},
        {"@;:<>\"'\\!#$,{}|^[]`", "%40%3b%3a%3c%3e%22%27%5c%21%23%24%2c%7b%7d%7c%5e%5b%5d%60"},
    };
    for (const Case& c : escapes) {
        EXPECT_EQ(U(WWW::EscapeURL(S(c.in))), c.escaped) << c.in;
        EXPECT_EQ(U(WWW::UnEscapeURL(S(c.escaped))), c.in) << c.escaped;
    }
    // A null text or a null encoding gives a null result and raises nothing.
    EXPECT_EQ(WWW::EscapeURL(nullptr), nullptr);
    EXPECT_EQ(WWW::EscapeURL(S("a"), nullptr), nullptr);
    EXPECT_EQ(WWW::UnEscapeURL(nullptr), nullptr);
    System::String* plain = S("no escapes here");
    // An address comparison, so it would fail if text without a percent or plus sign took a detour
    // through bytes and came back as an equal copy.
    EXPECT_EQ(WWW::UnEscapeURL(plain), plain) << "returned as the same object";
    // An escape needs two characters after the percent sign: "%4" and "%" are too short and stay
    // as they are, while "%zz" has the length but no hex digits and gives one question mark. The
    // last row joins three bytes into a single character.
    struct Decode {
        const char* in;
        const char* out;
    } decodes[] = {{"a+b%41", "a bA"}, {"%4", "%4"}, {"%zz", "?"}, {"%", "%"}, {"%e2%82%ac", "\xE2\x82\xAC"}};
    for (const Decode& d : decodes) EXPECT_EQ(U(WWW::UnEscapeURL(S(d.in))), d.out) << d.in;
    EXPECT_EQ(U(WWW::UnEscapeURL(S("%e9"), &Encoding::UTF8())), "\xEF\xBF\xBD") << "invalid UTF-8 is replaced";
}

TEST_F(WebApiTest, TranscoderCoders) {
    // A space becomes an underscore here, so a real underscore must be escaped to =5F to stay
    // distinguishable.
    EXPECT_EQ(U(WWWTranscoder::QPEncode(S("a=b c_d"), &Encoding::UTF8())), "a=3Db_c=5Fd");
    EXPECT_EQ(Text(WWWTranscoder::Byte2Hex(0xAF, WWWTranscoder::get_ucHexChars())), "AF");
    EXPECT_EQ(Text(WWWTranscoder::Byte2Hex(0x0A, WWWTranscoder::get_lcHexChars())), "0a");
    // The second argument is the offset of the first digit: from 1 the pair read is "4f", and the
    // leading x is skipped.
    EXPECT_EQ(WWWTranscoder::Hex2Byte(Bytes("x4f"), 1), 0x4F);
    EXPECT_EQ(WWWTranscoder::Hex2Byte(Bytes("aF"), 0), 0xAF);
    // A character that is no hex digit gives a question mark instead of an error, in line with the
    // "%zz" row of the escape table.
    EXPECT_EQ(WWWTranscoder::Hex2Byte(Bytes("g0"), 0), '?');
    EXPECT_EQ(WWWTranscoder::get_urlForbidden()->Length(), 25);
    EXPECT_EQ(WWWTranscoder::get_qpForbidden()->Length(), 9);
    // These lines mark the upper limit: 0x7E still counts as clean and 0x7F does not. The string
    // overload judges the encoded bytes, and both bytes of the accented letter lie above it.
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(Bytes(" ~")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(Bytes("\x7f")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(S("\xC3\xA9"), &Encoding::UTF8()));
    EXPECT_TRUE(WWWTranscoder::ByteArrayContains(WWWTranscoder::get_qpForbidden(), '_'));
    // With '=' as escape and '_' as space, "a_b=41=" gives a, space, b, then 'A' from the digits
    // 41. The last '=' has no digits behind it and is kept.
    EXPECT_EQ(Text(WWWTranscoder::Decode(Bytes("a_b=41="), '=', '_')), "a bA=");
    EXPECT_EQ(Text(WWWTranscoder::Encode(Bytes("a b\x01"), '=', '_', WWWTranscoder::get_qpForbidden(), true)),
              "a_b=01");
}

// --- Response headers and charsets ---

TEST_F(WebApiTest, ResponseHeaderParsing) {
    // Seven lines with mixed endings (\r\n, \n and a lone \r) and none after the last. Five
    // entries remain, because the two content types share one upper-cased key, where the later
    // value wins, and "X-Flag:1" lacks the space after its colon.
    StringDictionary* headers = WWW::ParseHTTPHeaderString(
        S("HTTP/1.1 200 OK\r\ncontent-type: a\nContent-Type: b\rX-Flag:1\r\nX-Empty: \nHTTP-Like: x: y\nlast: z"));
    EXPECT_EQ(headers->get_Count(), 5);
    EXPECT_EQ(U(headers->get_Item(S("STATUS"))), "HTTP/1.1 200 OK");
    EXPECT_EQ(U(headers->get_Item(S("CONTENT-TYPE"))), "b");
    EXPECT_FALSE(headers->ContainsKey(S("X-FLAG:1")));
    EXPECT_EQ(U(headers->get_Item(S("X-EMPTY"))), "");
    // The split is at the first colon and space, so the rest of the line stays whole, second colon
    // included. Starting with HTTP does not make it a status line.
    EXPECT_EQ(U(headers->get_Item(S("HTTP-LIKE"))), "x: y");
    EXPECT_EQ(U(headers->get_Item(S("LAST"))), "z");
    // Only the first line may be the status line.
    EXPECT_FALSE(WWW::ParseHTTPHeaderString(S("A: 1\nHTTP/1.1 200 OK"))->ContainsKey(S("STATUS")));
    System::Exception* e = managed::CatchManaged([] { WWW::ParseHTTPHeaderString(nullptr); });
    EXPECT_EQ(Message(e), "input was null to ParseHTTPHeaderString");
}

TEST_F(WebApiTest, CharsetChoice) {
    // A null expected encoding means that none was chosen. A null log text means that nothing may
    // be logged: a type without a usable charset is silent, while a name that is not known is
    // reported. In the fourth row the name looked up is utf-8 with the closing quote still
    // attached, hence the doubled quote in the message.
    struct Case {
        const char* contentType;
        const Encoding* expected;
        const char* logged;
    } cases[] = {
        {"text/html; Charset = 'UTF-8'", &Encoding::UTF8(), nullptr},
        {"text/plain; charset=\"us-ascii\"", &Encoding::ASCII(), nullptr},
        {"text/plain;charset=utf-16; format=flowed", &Encoding::Unicode(), nullptr},
        {"text/html; charset='utf-8'; level=1", nullptr, "Unsupported encoding: 'utf-8''"},
        {"text/html; charset=klingon", nullptr, "Unsupported encoding: 'klingon'"},
        {"text/html", nullptr, nullptr},
        {"text/html; charset", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        g_Logs.clear();
        // Compares addresses, so the result must be one of the shared encoding objects.
        EXPECT_EQ(WWW::EncodingForContentType(S(c.contentType)), c.expected) << c.contentType;
        if (c.logged != nullptr) {
            ASSERT_EQ(g_Logs.size(), 1u) << c.contentType;
            EXPECT_EQ(g_Logs[0], c.logged);
        } else {
            EXPECT_TRUE(g_Logs.empty()) << c.contentType;
        }
    }
}

// --- Cached bundle downloads ---

TEST_F(WebApiTest, CachedDownloadsOnlyGiveTheirBundle) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal. Afterwards it holds the real folder name, used as cache path and for
    // the final delete.
    char pattern[] = "/tmp/morva-www-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    SetUserCachesPath(pattern);
    EXPECT_FALSE(Caching::IsVersionCached(S("http://127.0.0.1:1/packs/a.morva3d"), 1));
    // Without a preload queue the cache cannot be read and the download ends with that error.
    SetPreloadQueueFunction(nullptr);
    WWW* cached = WWW::LoadFromCacheOrDownload(S("http://127.0.0.1:1/packs/a.morva3d?token=x"), 1);
    // No waiting is needed: the failure is already recorded when the call returns.
    EXPECT_TRUE(cached->get_isDone());
    EXPECT_NE(cached->get_error(), nullptr);
    g_Logs.clear();
    // Raw bytes and textures are closed to a cached download: each getter logs the same line and
    // returns null.
    EXPECT_EQ(cached->get_bytes(), nullptr);
    EXPECT_EQ(g_Logs, std::vector<std::string>{"WWWCached data can only be accessed using the assetBundle property!"});
    g_Logs.clear();
    EXPECT_EQ(cached->get_texture(), nullptr);
    EXPECT_EQ(g_Logs, std::vector<std::string>{"WWWCached data can only be accessed using the assetBundle property!"});
    EXPECT_EQ(cached->get_assetBundle(), nullptr);
    cached->Dispose();
    // The folder's scan has to end before the directory under it is deleted. The registry may have
    // no folder, hence the test.
    if (BundleCacheFolder* folder = GetBundleCacheRegistry().GetFolder()) folder->WaitForScan();
    DeleteFileOrDirectory(pattern);
}

// --- The request's lifecycle against a loopback server ---

class WebRequestApiTest : public WebApiTest {
  protected:
    void SetUp() override {
        // The base part comes first, then the handlers, and the listening thread last, so that
        // thread starts with a complete handler table.
        WebApiTest::SetUp();
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "a");
            res.set_content("h\xC3\xA9llo", "text/plain; charset=utf-8");
        });
        server_.Get("/utf16", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the text contains zero bytes: h 0 i 0 is "hi" in
            // little-endian UTF-16, and a plain literal would end after the h.
            res.set_content(std::string("h\0i\0", 4), "text/plain; charset=utf-16");
        });
        // Joins method, content type, custom header and body with bars, so one comparison shows
        // what the request carried. A header that was not sent leaves its place empty.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                                req.get_header_value("X-Custom") + "|" + req.body,
                            "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            // One opaque red pixel and one blue pixel with alpha 128. Two pixels of four bytes
            // give the row length of 8 passed below.
            const uint8_t rgba[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
            ImageReference picture(2, 1, 8, kTexFormatRGBA32, const_cast<uint8_t*>(rgba));
            std::vector<uint8_t> png;
            EncodeImageToPNG(picture, png);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // Answers only once the test lets it, so "still running" never depends on the machine's speed.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(slowLock_);
            // The flag is tested as well as the signal, so a wake-up without release keeps waiting
            // and a release before the request arrived is not missed. After 30 seconds the handler
            // answers anyway and cannot block for good.
            slowReleased_.wait_for(lock, std::chrono::seconds(30), [this] { return slowAnswers_; });
            res.set_content("late", "text/plain");
        });
        // With one request per connection, no server worker sits waiting on an idle connection
        // when the server is stopped.
        server_.set_keep_alive_max_count(1);
        // Binding happens on this thread, so the port is known before any address is built.
        // Letting the system pick it avoids clashes with other processes.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // A handler may still be waiting for its release; freeing it first keeps stop and join
        // from lasting until its timeout.
        AnswerSlow();
        server_.stop();
        thread_.join();
        WebApiTest::TearDown();
    }
    // Releases the slow handler for the rest of the test, since nothing sets the flag back.
    // Calling it again, as the teardown does, has no further effect.
    void AnswerSlow() {
        {
            std::lock_guard<std::mutex> lock(slowLock_);
            slowAnswers_ = true;
        }
        slowReleased_.notify_all();
    }
    System::String* Url(const std::string& path) {
        return S(("http://127.0.0.1:" + std::to_string(port_) + path).c_str());
    }
    // Polls for up to 20 seconds and then returns without reporting anything, so the caller's next
    // check has to notice a request that never finished. The steady clock is not moved by changes
    // of the system time.
    static void Wait(WWW* www) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!www->get_isDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex slowLock_;
    std::condition_variable slowReleased_;
    bool slowAnswers_ = false;
};

TEST_F(WebRequestApiTest, GetDeliversTextHeadersAndBytes) {
    // Cannot finish before AnswerSlow, so the checks up to that call see a running request.
    WWW* slow = managed::New<WWW>(Url("/slow"));
    // Raised as MorvaEngine.MorvaException (its text carries the class name until the class is registered).
    EXPECT_THAT(Message(managed::CatchManaged([&] { slow->get_responseHeaders(); })),
                ::testing::EndsWith("WWW is not finished downloading yet"));
    EXPECT_THAT(Message(managed::CatchManaged([&] { slow->get_text(); })),
                ::testing::EndsWith("WWW is not ready downloading yet"));
    EXPECT_EQ(slow->get_bytes()->Length(), 0) << "empty before the download finished";
    EXPECT_EQ(slow->get_progress(), 0.0f);
    g_Logs.clear();
    EXPECT_EQ(slow->get_assetBundle(), nullptr) << "no bundle while the download runs";
    EXPECT_TRUE(g_Logs.empty());
    AnswerSlow();
    Wait(slow);
    EXPECT_EQ(U(slow->get_text()), "late");
    slow->Dispose();

    WWW* www = managed::New<WWW>(Url("/hello"));
    Wait(www);
    ASSERT_TRUE(www->get_isDone());
    EXPECT_EQ(www->get_error(), nullptr);
    EXPECT_EQ(U(www->get_text()), "h\xC3\xA9llo");
    EXPECT_EQ(Text(www->get_bytes()), "h\xC3\xA9llo");
    EXPECT_NE(www->get_bytes(), www->get_bytes()) << "a new copy on every read";
    StringDictionary* headers = www->get_responseHeaders();
    EXPECT_EQ(U(headers->get_Item(S("X-TEST"))), "a");
    EXPECT_EQ(U(headers->get_Item(S("CONTENT-TYPE"))), "text/plain; charset=utf-8");
    // The parser test above gets a STATUS entry from the first line of its text; a finished
    // download has none.
    EXPECT_FALSE(headers->ContainsKey(S("STATUS")));
    EXPECT_EQ(www->get_progress(), 1.0f);
    EXPECT_EQ(www->get_uploadProgress(), 1.0f);
    // Now that the download is done, bytes that are no bundle are reported; the same getter stayed
    // silent while the request was running.
    g_Logs.clear();
    EXPECT_EQ(www->get_assetBundle(), nullptr);
    EXPECT_EQ(g_Logs, std::vector<std::string>{"The morva3d file is not a valid asset bundle."});

    WWW* utf16 = managed::New<WWW>(Url("/utf16"));
    Wait(utf16);
    EXPECT_EQ(U(utf16->get_text()), "hi");
    www->Dispose();
    utf16->Dispose();
}

TEST_F(WebRequestApiTest, TextureIsANewTextureOfTheDownloadedPictureOnEveryRead) {
    // A device is installed only if there is none yet, and it stays in place after this test.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    std::vector<Morva::Object*> made;
    // Unwraps the managed texture and notes the native one for the cleanup at the end, because
    // each read creates another. A null is passed on for the caller's assertion.
    auto native = [&made](MorvaEngine::Texture2D* wrapper) {
        Morva::Texture2D* texture = Texture2DFromScriptingWrapper(wrapper);
        if (texture != nullptr) made.push_back(texture);
        return texture;
    };
    WWW* slow = managed::New<WWW>(Url("/slow"));
    Morva::Texture2D* early = native(slow->get_texture());
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetDataWidth(), 8) << "the error picture before the download ends";
    EXPECT_EQ(early->GetTextureFormat(), kTexFormatRGB24);
    AnswerSlow();
    slow->Dispose();

    WWW* www = managed::New<WWW>(Url("/picture.png"));
    Wait(www);
    Morva::Texture2D* first = native(www->get_texture());
    Morva::Texture2D* second = native(www->get_texture());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a new texture on every read";
    ASSERT_EQ(first->GetDataWidth(), 2);
    ASSERT_EQ(first->GetDataHeight(), 1);
    EXPECT_TRUE(first->IsReadable());
    ColorRGBA32 pixels[2];
    ASSERT_TRUE(first->GetPixels32(0, pixels));
    // Red and blue of the first pixel, blue and alpha of the second: enough to show that pixel
    // order, channel order and alpha survive encoding, transfer and decoding.
    EXPECT_EQ((std::vector<int>{pixels[0].r, pixels[0].b, pixels[1].b, pixels[1].a}),
              (std::vector<int>{255, 0, 255, 128}));
    www->Dispose();
    // The textures do not go away with the request they came from, so they are destroyed one by
    // one.
    for (Morva::Object* texture : made) DestroySingleObject(texture);
}

TEST_F(WebRequestApiTest, FormsAndHeadersArePostedAndEmptyBodiesAreGets) {
    WWWForm* form = managed::New<WWWForm>();
    form->AddField(S("a"), S("1 2"));
    WWW* posted = managed::New<WWW>(Url("/echo"), form);

    auto* headers = managed::New<StringDictionary>();
    headers->set_Item(S("X-Custom"), S("first"));
    headers->set_Item(S("X-Custom"), S("second"));
    // A body of length zero sends a GET, the same as a null body, and the headers still go out.
    WWW* empty = managed::New<WWW>(Url("/echo"), ByteArray::New(0), headers);
    // The cast picks the byte array overload, as a bare nullptr would fit the form overload too. A
    // null form, tried further down, raises an exception instead.
    WWW* none = managed::New<WWW>(Url("/echo"), static_cast<ByteArray*>(nullptr), nullptr);
    Wait(posted);
    Wait(empty);
    Wait(none);
    EXPECT_EQ(U(posted->get_text()), "POST|application/x-www-form-urlencoded||a=1+2");
    EXPECT_EQ(U(empty->get_text()), "GET||second|");
    EXPECT_EQ(U(none->get_text()), "GET|||");
    EXPECT_NE(managed::CatchManaged([&] { managed::New<WWW>(Url("/echo"), static_cast<WWWForm*>(nullptr)); }), nullptr);

    // An odd header array drops its last element; later pairs replace earlier ones.
    StringArray* flat = StringArray::New(5);
    const char* items[] = {"X-Custom", "one", "X-Custom", "two", "X-Dangling"};
    for (int i = 0; i < 5; ++i) (*flat)[i] = S(items[i]);
    // Made without running a constructor, so the internal call can be invoked directly with a flat
    // header array; a dictionary could not produce an odd count or a repeated name.
    WWW* raw = managed::New<WWW>(managed::NoConstructorTag{});
    ICallCell<ICall::WWW_InitWWW>::Invoke(raw, Url("/echo"), static_cast<managed::ArrayBase*>(nullptr), flat);
    Wait(raw);
    EXPECT_EQ(U(raw->get_text()), "GET||two|");
    for (WWW* w : {posted, empty, none, raw}) w->Dispose();
}

TEST_F(WebRequestApiTest, FailuresDisposalAndFinalization) {
    WWW* missing = managed::New<WWW>(Url("/missing"));
    Wait(missing);
    EXPECT_EQ(U(missing->get_error()), "404: not found");
    EXPECT_EQ(U(missing->get_text()), "");
    g_Logs.clear();
    EXPECT_EQ(missing->get_assetBundle(), nullptr);
    EXPECT_EQ(g_Logs, std::vector<std::string>{"You are trying to load data from a www stream which had the "
                                               "following error when downloading.\n404: not found"});

    WWW* slow = managed::New<WWW>(Url("/slow"));
    EXPECT_FALSE(slow->get_isDone());
    slow->Dispose();
    // Checked without any wait, although the server's handler is still blocked. The finished
    // request above has not been disposed yet, so finished ones do not count.
    EXPECT_EQ(GetRunningWebRequestCount(), 0u) << "dispose cancels the transfer";
    EXPECT_EQ(Message(managed::CatchManaged([&] { slow->get_isDone(); })), "WWW class has already been disposed.");
    EXPECT_EQ(Message(managed::CatchManaged([&] { slow->get_responseHeaders(); })),
              "WWW class has already been disposed.");
    EXPECT_EQ(managed::CatchManaged([&] { slow->Dispose(); }), nullptr) << "a second dispose does nothing";

    // The finalizer (its own thread) hands the release to the main thread.
    WWW* dropped = managed::New<WWW>(Url("/slow"));
    dropped->get_isDone();
    std::thread([dropped] {
        // A thread must be attached to the managed runtime before it touches a managed object. The
        // join makes sure the finalizer has ended before the checks.
        managed::ThreadAttachScope attach;
        dropped->Finalize();
    }).join();
    // The handle is cleared at once on the finalizer's thread, while the transfer goes on until
    // the main thread's queue is run below.
    EXPECT_EQ(dropped->m_Ptr, 0);
    EXPECT_EQ(GetRunningWebRequestCount(), 1u) << "not released on the finalizer thread";
    managed::RunMainThreadQueue();
    EXPECT_EQ(GetRunningWebRequestCount(), 0u);
    missing->Dispose();
}

}  // namespace WebApiSuite
}  // namespace MorvaEngine
