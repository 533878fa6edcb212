/*
 * Splits and joins managed strings for the records; each function builds new objects and keeps no
 * state.
 */
#include "game/masterdata/records/MasterRecordTexts.h"

#include "platform/managed/List.h"

namespace Vantor::Model::Orvels::texts {

System::Collections::Generic::List<System::String*>* SplitAt(System::String* text, char16_t separator) {
    auto* pieces = managed::New<System::Collections::Generic::List<System::String*>>();
    if (text == nullptr) return pieces;
    const std::u16string_view view = text->View();
    size_t start = 0;
    while (true) {
        const size_t end = view.find(separator, start);
        // substr takes a length, not an end position, hence end - start.
        const std::u16string_view piece =
            view.substr(start, end == std::u16string_view::npos ? view.npos : end - start);
        pieces->Add(System::String::NewUtf16(piece));
        if (end == std::u16string_view::npos) break;
        // Steps over the separator. With ',' the text "a,b," gives "a", "b" and an empty last
        // piece, since start may equal the length.
        start = end + 1;
    }
    return pieces;
}

System::String* Join(const char* prefix, System::String* text) {
    return System::String::Concat(System::String::New(prefix), text);
}

System::String* NotCachedWarning(System::String* key) {
    return System::String::Concat(Join("キャッシュされてないデータをDBから取得しています [", key), MORVA_LITERAL("]"));
}

}  // namespace Vantor::Model::Orvels::texts
