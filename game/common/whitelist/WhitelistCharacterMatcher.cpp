/*
 * Decides whether a text holds only listed characters, or strips the others out, by looking each
 * code point up in a sorted binary list. Match and Filter both walk the UTF-16 text with
 * EnumCodePoint and pass each code point to Search, which halves the range from beginIndex to
 * endIndex over the stream given to the constructor. Bytes already in memory can go through
 * SearchInPlace, otherwise CodePoint reads one entry per probe; both routes leave the buffer and
 * the stream position alike. The two wrapper classes create the stream, build a matcher on it and
 * end the stream's life themselves.
 */
#include "game/common/whitelist/WhitelistCharacterMatcher.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/net/Streams.h"

namespace WhitelistCharacterMatcher {
namespace {
constexpr int32_t kStrayUnit = -1;  // an unpaired surrogate: never listed

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Calls fn(codePoint, units) for each code point of the text; a stray surrogate comes as kStrayUnit.
template <class F>
void EnumCodePoint(System::String* text, F&& fn) {
    const std::u16string_view units = text->View();
    for (size_t i = 0; i < units.size();) {
        const char16_t c = units[i];
        if (IsHigh(c) && i + 1 < units.size() && IsLow(units[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both units are
            // passed along as one view, so Filter keeps or drops the pair whole.
            fn(0x10000 + ((int32_t(c) - 0xD800) << 10) + (int32_t(units[i + 1]) - 0xDC00), units.substr(i, 2));
            i += 2;
        } else {
            // A high surrogate at the end of the text or before a unit that is not low lands here,
            // as does a low one with no high before it. Only one unit is consumed, so the next is
            // still examined by itself.
            fn(IsHigh(c) || IsLow(c) ? kStrayUnit : int32_t(c), units.substr(i, 1));
            i += 1;
        }
    }
}

void CheckText(System::String* text) {
    if (text == nullptr)
        managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.\nParameter name: targetString");
}
}  // namespace

WhitelistCharacterMatcher::WhitelistCharacterMatcher(System::IO::Stream* stream) : handle(stream) {
    if (stream == nullptr)
        managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.\nParameter name: handle");
    // Seeking to the end yields the length. Twelve bytes hold three entries, so endIndex is 2 and
    // entries 1 and 2 are searched; below eight bytes endIndex stays under beginIndex and no code
    // point is ever found.
    const int64_t length = handle->Seek(0, System::IO::SeekOrigin::End);
    // Only whole entries are searched: a trailing partial entry is never read.
    endIndex = static_cast<int32_t>(std::min<int64_t>(length / CHAR_SIZE, INT32_MAX) - 1);
    // One entry of scratch space, overwritten by each probe.
    buffer = managed::Array<uint8_t>::New(CHAR_SIZE);
}

int32_t WhitelistCharacterMatcher::CodePoint(int32_t index) {
    // The index is widened before the multiplication, since the byte offset of a large index does
    // not fit 32 bits.
    handle->Seek(int64_t(index) * CHAR_SIZE, System::IO::SeekOrigin::Begin);
    uint8_t* bytes = buffer->begin();
    // A stream may return fewer bytes than asked for, so reading goes on until the entry is
    // complete; a read of nothing before that raises the exception.
    for (int32_t got = 0; got < CHAR_SIZE;) {
        const int32_t n = handle->ReadBytes(bytes + got, CHAR_SIZE - got);
        if (n <= 0) managed::ThrowNew<System::IO::IOException>("The whitelist data ended inside an entry.");
        got += n;
    }
    // Big-endian: the bytes 00 01 F6 00 become 0x1F600. The unsigned casts keep the shift of the
    // first byte out of the sign bit.
    return static_cast<int32_t>(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                                uint32_t(bytes[3]));
}

bool WhitelistCharacterMatcher::Search(int32_t codePoint) {
    // Bytes in memory are probed where they lie; the stream is left where the probes' reads would leave it.
    if (managed::GetObjectClass(handle) == managed::ClassOf<System::IO::MemoryStream>()) {
        // The class test is an exact match, so a stream derived from MemoryStream is still read
        // through its own methods.
        auto* memory = static_cast<System::IO::MemoryStream*>(handle);
        const managed::Array<uint8_t>* bytes = memory->BytesInPlace();
        if (bytes != nullptr && (int64_t(endIndex) + 1) * CHAR_SIZE <= bytes->Length())
            return SearchInPlace(bytes->begin(), codePoint);
    }
    // Both bounds are 64-bit, so lo + hi cannot overflow. The halving relies on entries ascending
    // as signed values; an unsorted list would make listed characters go missing.
    int64_t lo = beginIndex;
    int64_t hi = endIndex;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        const int32_t v = CodePoint(static_cast<int32_t>(mid));
        if (v == codePoint) return true;
        if (v < codePoint)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

bool WhitelistCharacterMatcher::SearchInPlace(const uint8_t* entries, int32_t codePoint) {
    int64_t lo = beginIndex;
    int64_t hi = endIndex;
    // Stays -1 when the range is empty, in which case neither the buffer nor the stream is
    // touched.
    int64_t probed = -1;
    bool found = false;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        probed = mid;
        const uint8_t* e = entries + mid * CHAR_SIZE;
        const auto v = static_cast<int32_t>(uint32_t(e[0]) << 24 | uint32_t(e[1]) << 16 | uint32_t(e[2]) << 8 | e[3]);
        if (v == codePoint) {
            found = true;
            break;
        }
        if (v < codePoint)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // The last probed entry is copied to the buffer and the stream placed just behind it, exactly
    // where CodePoint's seek and read would have left both.
    if (probed >= 0) {
        std::memcpy(buffer->begin(), entries + probed * CHAR_SIZE, CHAR_SIZE);
        handle->Seek((probed + 1) * CHAR_SIZE, System::IO::SeekOrigin::Begin);
    }
    return found;
}

bool WhitelistCharacterMatcher::Match(System::String* targetString) {
    CheckText(targetString);
    bool all = true;
    EnumCodePoint(targetString, [&](int32_t c, std::u16string_view) {
        // After the first miss the walk goes on but no further lookups are made.
        if (all) all = c != kStrayUnit && Search(c);
    });
    return all;
}

System::String* WhitelistCharacterMatcher::Filter(System::String* targetString) {
    CheckText(targetString);
    std::u16string kept;
    // The result can never hold more UTF-16 units than the input, so this single reservation is
    // enough.
    kept.reserve(static_cast<size_t>(targetString->Length()));
    EnumCodePoint(targetString, [&](int32_t c, std::u16string_view units) {
        if (c != kStrayUnit && Search(c)) kept.append(units);
    });
    return System::String::NewUtf16(kept);
}

VantorWhitelistCharacterMatcher::VantorWhitelistCharacterMatcher(managed::Array<uint8_t>* source)
    : stream(managed::New<System::IO::MemoryStream>(source)),
      matcher(managed::New<WhitelistCharacterMatcher>(stream)) {}

void VantorWhitelistCharacterMatcher::Dispose() {
    if (disposed) return;
    // The flag is set after the stream is disposed; if that throws, the object does not count as
    // disposed and a later call tries again.
    stream->Dispose();
    disposed = true;
}

bool VantorWhitelistCharacterMatcher::Match(System::String* targetString) { return matcher->Match(targetString); }
System::String* VantorWhitelistCharacterMatcher::Filter(System::String* targetString) {
    return matcher->Filter(targetString);
}

FileWhitelistCharacterMatcher::FileWhitelistCharacterMatcher(System::String* dataFile)
    : _fileStream(managed::New<System::IO::FileStream>(dataFile)),
      _whitelistCharacterMatcher(managed::New<WhitelistCharacterMatcher>(_fileStream)) {}

bool FileWhitelistCharacterMatcher::Match(System::String* targetString) {
    return _whitelistCharacterMatcher->Match(targetString);
}
System::String* FileWhitelistCharacterMatcher::Filter(System::String* targetString) {
    return _whitelistCharacterMatcher->Filter(targetString);
}
// Closing ends the stream the matcher reads from, so lookups belong before it.
void FileWhitelistCharacterMatcher::Close() { _fileStream->Close(); }
void FileWhitelistCharacterMatcher::Dispose() { _fileStream->Dispose(); }

MORVA_BIND(IWhitelistCharacterMatcher) {
    MORVA_METHOD(Match).Params("targetString");
    MORVA_METHOD(Filter).Params("targetString");
}

MORVA_BIND(WhitelistCharacterMatcher) {
    b.Interface<IWhitelistCharacterMatcher>();
    MORVA_FIELD(handle, managed::FieldAttr::Private);
    MORVA_FIELD(beginIndex, managed::FieldAttr::Private);
    MORVA_FIELD(endIndex, managed::FieldAttr::Private);
    MORVA_FIELD(buffer, managed::FieldAttr::Private);
    MORVA_METHOD(Match, managed::kVirtualMethod).Params("targetString");
    MORVA_METHOD(Filter, managed::kVirtualMethod).Params("targetString");
    MORVA_METHOD(CodePoint, managed::MethodAttr::Private).Params("index");
    MORVA_METHOD(Search, managed::MethodAttr::Private).Params("codePoint");
}

MORVA_BIND(VantorWhitelistCharacterMatcher) {
    b.Interface<IWhitelistCharacterMatcher>();
    MORVA_FIELD(stream, managed::FieldAttr::Private);
    MORVA_FIELD(matcher, managed::FieldAttr::Private);
    MORVA_FIELD(disposed, managed::FieldAttr::Private);
    MORVA_METHOD(Dispose, managed::kVirtualMethod);
    MORVA_METHOD(Match, managed::kVirtualMethod).Params("targetString");
    MORVA_METHOD(Filter, managed::kVirtualMethod).Params("targetString");
}

MORVA_BIND(FileWhitelistCharacterMatcher) {
    b.Interface<IWhitelistCharacterMatcher>();
    MORVA_FIELD(_fileStream, managed::FieldAttr::Private);
    MORVA_FIELD(_whitelistCharacterMatcher, managed::FieldAttr::Private);
    MORVA_METHOD(Match, managed::kVirtualMethod).Params("targetString");
    MORVA_METHOD(Filter, managed::kVirtualMethod).Params("targetString");
    MORVA_METHOD(Close);
    MORVA_METHOD(Dispose, managed::kVirtualMethod);
}

}  // namespace WhitelistCharacterMatcher
