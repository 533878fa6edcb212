#pragma once
// ByteReader: reads the bytes of a text asset as lines, key = value pairs or CSV records. The record
// ReadCSV returns is one list shared by every reader, valid until the next ReadCSV call.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "ui-toolkit/core/util/BetterList.h"

namespace MorvaEngine {
class TextAsset;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

class ByteReader : public System::Object {
    MORVA_CLASS("", ByteReader, System::Object)
  public:
    using String = System::String;
    using TextTable = System::Collections::Generic::Dictionary<String*, String*>;

    ByteReader() = default;
    explicit ByteReader(managed::Array<uint8_t>* bytes) : mBuffer(bytes) {}
    explicit ByteReader(MorvaEngine::TextAsset* asset);
    void Ctor(managed::Array<uint8_t>* bytes) { mBuffer = bytes; }
    void Ctor(MorvaEngine::TextAsset* asset);

    // The whole file at path, or null when it does not open.
    static ByteReader* Open(String* path);
    bool get_canRead() const;
    String* ReadLine() { return ReadLine(true); }
    // The next line (ended by LF or CR), or null at the end; skipEmptyLines first passes every byte
    // below 32.
    String* ReadLine(bool skipEmptyLines);
    // "key = value" lines ("//" comments), "\n" in values as a line feed.
    TextTable* ReadDictionary();
    // The next record (quoted fields may hold commas, doubled quotes and line breaks), or null at the end.
    BetterList<String*>* ReadCSV();

  private:
    static BetterList<String*>* Temp();

    managed::Ptr<managed::Array<uint8_t>> mBuffer;
    int32_t mOffset = 0;
    static managed::StaticRoot<BetterList<String*>> mTemp;
};
