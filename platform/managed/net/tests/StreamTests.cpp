// The decompressing streams over bodies made with zlib: each format, several gzip members, and
// the failures of truncated and corrupt data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/Uri.h"

namespace {

using System::IO::CompressionMode;

// windowBits as zlib takes them: 31 gzip, 15 zlib, -15 raw deflate.
std::vector<uint8_t> DeflateText(const std::string& text, int windowBits) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size one deflate call can need for this input, so the single
    // Z_FINISH call below can end the stream without looping for more output space. The buffer is
    // then cut down to total_out, the bytes really written.
    std::vector<uint8_t> out(deflateBound(&z, uLong(text.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Copies the bytes into a managed array, the form MemoryStream takes. An empty vector gives an
// array of length zero.
managed::Array<uint8_t>* StreamBytes(const std::vector<uint8_t>& data) {
    auto* array = managed::Array<uint8_t>::New(int32_t(data.size()));
    std::copy(data.begin(), data.end(), array->begin());
    return array;
}

// Reads everything through the decoder in small steps; "<Class>" when it raised.
std::string InflateAll(const std::vector<uint8_t>& data, int windowBits) {
    // Runs on each call and again in the tests themselves, so registering repeatedly has to be
    // harmless.
    managed::RegisterNetClasses();
    auto* inner = managed::New<System::IO::MemoryStream>(StreamBytes(data));
    System::IO::Stream* stream = nullptr;
    // The zlib number also picks the stream class: 31 is above 16 and takes gzip, 15 takes zlib,
    // -15 takes raw deflate. Passing bits other than those used to compress is how a test feeds a
    // decoder a foreign format.
    if (windowBits > 16)
        stream = managed::New<System::IO::GZipStream>(inner, CompressionMode::Decompress);
    else if (windowBits > 0)
        stream = managed::New<System::IO::ZLibStream>(inner, CompressionMode::Decompress);
    else
        stream = managed::New<System::IO::DeflateStream>(inner, CompressionMode::Decompress);
    std::string out;
    System::Exception* error = managed::CatchManaged([&] {
        // Seven bytes per read forces the decoder to carry its state across many calls. The loop
        // stops at the first read that returns 0.
        uint8_t buffer[7];
        while (int32_t n = stream->ReadBytes(buffer, sizeof(buffer)))
            out.append(reinterpret_cast<char*>(buffer), size_t(n));
    });
    // Text decoded before an error is dropped, so a test sees either the whole body or the class
    // name without its namespace.
    return error != nullptr ? "<" + error->GetClass()->GetName() + ">" : out;
}

TEST(InflatingStreams, EachFormatDecodesItsOwnData) {
    std::string text;
    // The text is 18890 bytes long, which takes at least 2699 reads of seven bytes.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    for (int bits : {31, 15, -15}) {
        std::vector<uint8_t> data = DeflateText(text, bits);
        EXPECT_EQ(InflateAll(data, bits), text) << bits;
        // Half of the compressed data still decodes for a while. Running out of input before the
        // end marker must raise instead of passing as a shorter body.
        std::vector<uint8_t> cut(data.begin(), data.begin() + std::ptrdiff_t(data.size() / 2));
        EXPECT_EQ(InflateAll(cut, bits), "<InvalidDataException>") << bits;
    }
    // Another format's data, and garbage, are refused.
    EXPECT_EQ(InflateAll(DeflateText(text, 31), 15), "<InvalidDataException>");
    EXPECT_EQ(InflateAll({1, 2, 3, 4, 5, 6, 7, 8}, 31), "<InvalidDataException>");
    // Two gzip members in a row decode as one body.
    std::vector<uint8_t> twice = DeflateText("first ", 31);
    std::vector<uint8_t> second = DeflateText("second", 31);
    twice.insert(twice.end(), second.begin(), second.end());
    EXPECT_EQ(InflateAll(twice, 31), "first second");
    // An empty body is still a full gzip member with header and trailer, so the first read returns
    // 0 and nothing is raised.
    EXPECT_EQ(InflateAll(DeflateText("", 31), 31), "");
}

TEST(InflatingStreams, OnlyDecompressionIsSupported) {
    managed::RegisterNetClasses();
    auto* inner = managed::New<System::IO::MemoryStream>(StreamBytes({}));
    // The constructor itself has to raise here; no read is attempted.
    System::Exception* error =
        managed::CatchManaged([inner] { managed::New<System::IO::GZipStream>(inner, CompressionMode::Compress); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetClass()->GetFullName(), "System.NotSupportedException");
    EXPECT_EQ(System::IO::Stream::get_Null()->ReadBytes(nullptr, 0), 0);
}

}  // namespace
