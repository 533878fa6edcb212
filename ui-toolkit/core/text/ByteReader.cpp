/*
 * Turns a byte buffer into lines, string tables and comma-separated records. A forward cursor,
 * mOffset, is shared by the reading methods, so calls on one reader eat the same stream and
 * nothing here rewinds it. ReadDictionary runs ReadLine until the data ends, while ReadCSV takes
 * one record per call and may pull in further lines when a quoted field stays open. Records are
 * gathered in the static list from Temp, so a caller copies what it wants to keep.
 */
#include "ui-toolkit/core/text/ByteReader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/assets/Assets.h"

managed::StaticRoot<BetterList<System::String*>> ByteReader::mTemp{managed::StaticImage::Game};

namespace {
using ReaderString = System::String;

// Every backslash-n pair as a line feed.
ReaderString* ReaderUnescapeLineFeeds(ReaderString* s) {
    // Null passes straight through, so ReadCSV can unescape a line first and test for the end of
    // data afterwards.
    if (s == nullptr || managed::StringOps::IndexOf(s, MORVA_LITERAL("\\n")) < 0) return s;
    return managed::StringOps::Replace(s, MORVA_LITERAL("\\n"), MORVA_LITERAL("\n"));
}

// Doubled quotes read as one.
ReaderString* ReaderUndoubleQuotes(std::u16string_view field) {
    std::u16string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out.push_back(field[i]);
        // Keeps the first quote of a pair and steps over the second: a""b becomes a"b, while a
        // lone quote stays.
        if (field[i] == u'"' && i + 1 < field.size() && field[i + 1] == u'"') ++i;
    }
    return ReaderString::NewUtf16(out);
}
}  // namespace

ByteReader::ByteReader(MorvaEngine::TextAsset* asset) { Ctor(asset); }

void ByteReader::Ctor(MorvaEngine::TextAsset* asset) {
    if (!managed::IsAlive(asset)) managed::ThrowNullReference();
    mBuffer = asset->get_bytes();
}

ByteReader* ByteReader::Open(String* path) {
    // A null path and a file that does not open both give null; an empty file gives a reader whose
    // canRead is false.
    if (path == nullptr) return nullptr;
    std::ifstream in(path->ToUTF8(), std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* buffer = managed::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) buffer->Get()[i] = static_cast<uint8_t>(bytes[i]);
    return managed::New<ByteReader>(buffer);
}

// A missing buffer counts as nothing to read here, whereas ReadLine throws on it.
bool ByteReader::get_canRead() const { return mBuffer && mOffset < mBuffer->Length(); }

System::String* ByteReader::ReadLine(bool skipEmptyLines) {
    if (!mBuffer) managed::ThrowNullReference();
    const int32_t max = mBuffer->Length();
    const uint8_t* data = mBuffer->Get();
    // Passes leading tabs and the LF left over from a CR LF pair as well as blank lines; a space
    // is 32 and stays.
    if (skipEmptyLines) {
        while (mOffset < max && data[mOffset] < 32) ++mOffset;
    }
    if (mOffset >= max) {
        mOffset = max;
        return nullptr;
    }
    int32_t end = mOffset;
    while (end < max && data[end] != 10 && data[end] != 13) ++end;
    String* line = String::New(
        std::string_view(reinterpret_cast<const char*>(data + mOffset), static_cast<size_t>(end - mOffset)));
    // Steps over one terminator byte: in "ab\ncd" the line ends at 2 and the next read starts at
    // 3.
    mOffset = end < max ? end + 1 : max;
    return line;
}

ByteReader::TextTable* ByteReader::ReadDictionary() {
    auto* dict = managed::New<TextTable>();
    while (get_canRead()) {
        String* line = ReadLine();
        // canRead is still true when just control bytes remain; ReadLine skips them and returns
        // null, which ends the loop.
        if (line == nullptr) break;
        if (managed::StringOps::StartsWith(line, MORVA_LITERAL("//"))) continue;
        // The limit of 2 keeps later equals signs in the value: "a = b=c" gives a and b=c. "key="
        // yields one piece and is skipped.
        managed::Array<String*>* split =
            managed::StringOps::Split(line, u"=", managed::StringOps::StringSplitOptions::RemoveEmptyEntries, 2);
        if (split->Length() != 2) continue;
        String* key = managed::StringOps::Trim(split->Get()[0]);
        // Trimming comes before unescaping, so a line feed written as an escape at the end of a
        // value survives.
        String* val = ReaderUnescapeLineFeeds(managed::StringOps::Trim(split->Get()[1]));
        dict->set_Item(key, val);
    }
    return dict;
}

BetterList<System::String*>* ByteReader::Temp() {
    if (mTemp.Get() == nullptr) mTemp = managed::New<BetterList<String*>>();
    return mTemp.Get();
}

BetterList<System::String*>* ByteReader::ReadCSV() {
    BetterList<String*>* record = Temp();
    // Cleared before the read, so a call that returns null has emptied the previous record too.
    record->Clear();
    String* first = ReaderUnescapeLineFeeds(ReadLine());
    if (first == nullptr) return nullptr;
    // Fields are tracked by index into this copy, not by views, because appending a continuation
    // line can move its storage.
    std::u16string line(first->View());
    size_t wordStart = 0;
    bool insideQuotes = false;
    size_t i = 0;
    for (;;) {
        const size_t max = line.size();
        for (; i < max; ++i) {
            const char16_t ch = line[i];
            // For a,"b,c",d the comma at 1 ends the field a, the one at 4 is inside quotes and
            // stays, and the one at 7 is consumed with the closing quote.
            if (ch == u',') {
                if (!insideQuotes) {
                    record->Add(String::NewUtf16(std::u16string_view(line).substr(wordStart, i - wordStart)));
                    wordStart = i + 1;
                }
            } else if (ch == u'"') {
                if (insideQuotes) {
                    if (i + 1 >= max) {
                        record->Add(ReaderUndoubleQuotes(std::u16string_view(line).substr(wordStart, i - wordStart)));
                        return record;
                    }
                    if (line[i + 1] != u'"') {
                        record->Add(ReaderUndoubleQuotes(std::u16string_view(line).substr(wordStart, i - wordStart)));
                        insideQuotes = false;
                        if (line[i + 1] == u',') {
                            ++i;
                            wordStart = i + 1;
                        }
                    } else {
                        ++i;  // an escaped quote
                    }
                } else {
                    wordStart = i + 1;
                    insideQuotes = true;
                }
            }
        }
        // A line that ends in a comma adds no empty last field: "a," gives just a.
        if (wordStart >= line.size()) return record;
        if (insideQuotes) {
            // A quoted field goes on over the next line; data that ends inside it drops the record.
            String* next = ReadLine(false);
            if (next == nullptr) return nullptr;
            next = ReaderUnescapeLineFeeds(next);
            // ReadLine dropped the terminator, so a line feed is put back into the field. The scan
            // resumes at it, since i still stands at the old end.
            line.push_back(u'\n');
            line.append(next->View());
            continue;
        }
        record->Add(String::NewUtf16(std::u16string_view(line).substr(wordStart)));
        return record;
    }
}

MORVA_BIND(ByteReader) {
    using namespace managed;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(managed::Array<uint8_t>*)), kConstructorFlags).Params("bytes");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(MorvaEngine::TextAsset*)), kConstructorFlags).Params("asset");
    MORVA_FIELD(mBuffer, FieldAttr::Private);
    MORVA_FIELD(mOffset, FieldAttr::Private);
    MORVA_STATIC_FIELD(mTemp, FieldAttr::Private);
    MORVA_METHOD(Open).Params("path");
    MORVA_GETTER(canRead);
    MORVA_OVERLOAD(ReadLine, (String * ()));
    MORVA_OVERLOAD(ReadLine, (String * (bool))).Params("skipEmptyLines");
    MORVA_METHOD(ReadDictionary);
    MORVA_METHOD(ReadCSV);
}
