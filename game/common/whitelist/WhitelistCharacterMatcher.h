#pragma once
// The characters players may type: a sorted list of allowed code points (32-bit big-endian entries after
// a header word) looked up by binary search straight in the data, one seek and one 4-byte read per probe
// (bytes in memory are probed where they lie), so a large list costs nothing at start-up. Not safe for
// concurrent use: lookups move the shared stream.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace System::IO {
class Stream;
class MemoryStream;
class FileStream;
}  // namespace System::IO
namespace managed {
template <class T>
class Array;
}  // namespace managed

namespace WhitelistCharacterMatcher {

class IWhitelistCharacterMatcher {
    MORVA_INTERFACE("WhitelistCharacterMatcher", IWhitelistCharacterMatcher)
  public:
    virtual bool Match(System::String* targetString) = 0;
    virtual System::String* Filter(System::String* targetString) = 0;
    virtual ~IWhitelistCharacterMatcher() = default;
};

class WhitelistCharacterMatcher : public System::Object, public IWhitelistCharacterMatcher {
    MORVA_CLASS("WhitelistCharacterMatcher", WhitelistCharacterMatcher, System::Object)
  public:
    static constexpr int32_t CHAR_SIZE = 4;

    // The stream stays the creator's to close.
    explicit WhitelistCharacterMatcher(System::IO::Stream* handle);

    // True when every code point is listed (the empty text included); a stray surrogate is never listed.
    bool Match(System::String* targetString) override;
    // The listed code points in their order; the others, and stray surrogates, are dropped.
    System::String* Filter(System::String* targetString) override;

  private:
    int32_t CodePoint(int32_t index);
    bool Search(int32_t codePoint);
    // The search over entries already in memory (the stream's own bytes).
    bool SearchInPlace(const uint8_t* entries, int32_t codePoint);

    System::IO::Stream* handle = nullptr;
    int32_t beginIndex = 1;
    int32_t endIndex = 0;
    managed::Array<uint8_t>* buffer = nullptr;
};

class VantorWhitelistCharacterMatcher : public System::Object, public IWhitelistCharacterMatcher {
    MORVA_CLASS("WhitelistCharacterMatcher", VantorWhitelistCharacterMatcher, System::Object)
  public:
    explicit VantorWhitelistCharacterMatcher(managed::Array<uint8_t>* source);

    // A second call does nothing.
    virtual void Dispose();
    bool Match(System::String* targetString) override;
    System::String* Filter(System::String* targetString) override;
    void Finalize() { Dispose(); }

    bool get_IsDisposed() const { return disposed; }

  private:
    System::IO::MemoryStream* stream = nullptr;
    WhitelistCharacterMatcher* matcher = nullptr;
    bool disposed = false;
};

class FileWhitelistCharacterMatcher : public System::Object, public IWhitelistCharacterMatcher {
    MORVA_CLASS("WhitelistCharacterMatcher", FileWhitelistCharacterMatcher, System::Object)
  public:
    // FileNotFoundException when the file cannot be opened.
    explicit FileWhitelistCharacterMatcher(System::String* dataFile);

    bool Match(System::String* targetString) override;
    System::String* Filter(System::String* targetString) override;
    void Close();
    void Dispose();

  private:
    System::IO::FileStream* _fileStream = nullptr;
    WhitelistCharacterMatcher* _whitelistCharacterMatcher = nullptr;
};

}  // namespace WhitelistCharacterMatcher
