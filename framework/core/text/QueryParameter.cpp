/*
 * Keeps query parameters as a map from name to a list of values, and converts between that map and
 * query text. Parsing and the AddParam overloads all end in AddOne, which appends, so a repeated
 * name collects values instead of replacing them. Names and values are held unescaped and are
 * escaped again when the text is built. Null maps and lists are reported as managed null-reference
 * exceptions through Required.
 */
#include "framework/core/text/QueryParameter.h"

#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Uri.h"
#include "scripting-api/web/WWW.h"

namespace Pinwale {
namespace {

[[noreturn]] void ThrowNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

// Passes the pointer through, so a check can sit inside an expression, as in
// Required(parameters_)->Count().
template <class T>
T* Required(T* object) {
    if (object == nullptr) ThrowNullReference();
    return object;
}

System::String* Unescape(std::u16string_view text) {
    return System::String::NewUtf16(managed::corlib::UriEscape::UnescapeDataString(text));
}

}  // namespace

QueryParameter::QueryParameter() : parameters_(managed::New<ParameterMap>()) {}

QueryParameter* QueryParameter::ParseQuery(System::String* queryString) {
    auto* result = managed::New<QueryParameter>();
    if (System::String::IsNullOrEmpty(queryString)) return result;
    std::u16string_view rest = queryString->View();
    // The view can't be empty here because of the check above, so front() is valid. One leading
    // "?" is dropped; a further one would become part of the first name.
    if (rest.front() == u'?') rest.remove_prefix(1);
    while (true) {
        size_t amp = rest.find(u'&');
        std::u16string_view part = rest.substr(0, amp);
        // A part without "=" (a bare name, or the empty part of a trailing or doubled "&") is taken
        // as a name with an empty value rather than failing the whole query.
        size_t eq = part.find(u'=');
        std::u16string_view name = part.substr(0, eq);
        std::u16string_view value;
        if (eq != std::u16string_view::npos) {
            value = part.substr(eq + 1);
            value = value.substr(0, value.find(u'='));  // pieces after the second are ignored
        }
        // Unescaping comes after the split, so an escaped "&" or "=" stays inside its name or
        // value. A part with no name, such as "=x", is dropped.
        if (!name.empty()) result->AddOne(Unescape(name), Unescape(value));
        if (amp == std::u16string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return result;
}

void QueryParameter::AddOne(System::String* name, System::String* value) {
    ParameterMap* map = Required(parameters_);
    ValueList* values = nullptr;
    // A new name gets its list first, so the append below is the same for new and repeated names:
    // "a=1&a=2" ends as one entry with the values 1 and 2.
    if (!map->TryGetValue(name, &values)) {
        values = managed::New<ValueList>();
        map->Add(name, values);
    }
    Required(values);
    values->Add(value);
}

void QueryParameter::AddParam(System::String* name, System::String* value) { AddOne(name, value); }

void QueryParameter::AddParam(System::String* name, System::String* value,
                              managed::Array<System::String*>* moreValues) {
    AddOne(name, value);
    // The first value has already been added by now, so a null array means just that one.
    if (moreValues == nullptr) return;
    for (int32_t i = 0; i < moreValues->Length(); ++i) AddOne(name, moreValues->Get()[i]);
}

void QueryParameter::AddParam(QueryParameter* queryParam) {
    if (queryParam == nullptr) return;
    // A null set is ignored, but a set whose own map is null throws.
    AddParam(Required(queryParam->parameters_));
}

void QueryParameter::AddParam(SingleValueMap* dict) {
    if (dict == nullptr || dict->Count() == 0) return;
    for (auto& entry : *dict) AddOne(entry.key, entry.value);
}

void QueryParameter::AddParam(ParameterMap* dict) {
    if (dict == nullptr || dict->Count() == 0) return;
    // Adding a set to itself walks a snapshot, so it doubles each list once instead of forever.
    auto* names = dict->get_Keys();
    for (int32_t i = 0; i < names->Count(); ++i) {
        ValueList* values = dict->get_Item((*names)[i]);
        Required(values);
        // Read once before appending, because values may be the very list AddOne extends. With [1,
        // 2] n stays 2 and the list ends as [1, 2, 1, 2]; testing Count() in the loop would never
        // finish.
        int32_t n = values->Count();
        for (int32_t j = 0; j < n; ++j) AddOne((*names)[i], (*values)[j]);
    }
}

// Gives the first value added under the name. A missing name reads as empty text, the same as a
// name with an empty value, so use GetParams to tell them apart.
System::String* QueryParameter::GetParam(System::String* name) {
    ValueList* values = nullptr;
    if (!Required(parameters_)->TryGetValue(name, &values)) return System::String::Empty();
    Required(values);
    return (*values)[0];  // an empty list supplied with the constructor's map is out of range
}

// Returns a new list, empty for an unknown name, so callers may change it freely.
QueryParameter::ValueList* QueryParameter::GetParams(System::String* name) {
    auto* copy = managed::New<ValueList>();
    ValueList* values = nullptr;
    if (Required(parameters_)->TryGetValue(name, &values)) {
        Required(values);
        copy->AddRange(values);
    }
    return copy;
}

QueryParameter::ParameterMap* QueryParameter::GetAllParams() {
    auto* copy = managed::New<ParameterMap>();
    // Copies the map but not the lists. Adding a name to the result leaves this object alone,
    // while appending to one of its lists changes the values here too.
    for (auto& entry : *Required(parameters_)) copy->Add(entry.key, entry.value);
    return copy;
}

bool QueryParameter::IsEmpty() { return Required(parameters_)->Count() == 0; }

// Writes one name=value pair per value, so a = [1, 2] and b = [x] give "a=1&a=2&b=x". A name with
// an empty list leaves no trace in the text.
System::String* QueryParameter::CreateQueryString(ParameterMap* parameters) {
    std::u16string text;
    for (auto& entry : *Required(parameters)) {
        ValueList* values = entry.value;
        Required(values);
        for (int32_t i = 0; i < values->Count(); ++i) {
            text += MorvaEngine::WWW::EscapeURL(entry.key)->View();
            text.push_back(u'=');
            // A null result from the escape leaves the pair as "name=" with nothing after it.
            if (System::String* value = MorvaEngine::WWW::EscapeURL((*values)[i])) text += value->View();
            text.push_back(u'&');
        }
    }
    // Drops the "&" after the last pair. The test matters because pop_back on an empty string is
    // undefined.
    if (!text.empty()) text.pop_back();
    return System::String::NewUtf16(text);
}

System::String* QueryParameter::ToString() { return CreateQueryString(parameters_); }

// The "?" is written even when there are no parameters, so an empty set gives "?", which
// ParseQuery reads back as empty.
System::String* QueryParameter::ToQuery() {
    System::String* query = CreateQueryString(parameters_);
    std::u16string text = u"?";
    text += query->View();
    return System::String::NewUtf16(text);
}

MORVA_BIND(QueryParameter) {
    using namespace managed;
    MORVA_METHOD(ParseQuery);
    // The two-argument AddParam isn't bound; this form with a null array does the same.
    MORVA_OVERLOAD(AddParam, (void(System::String*, System::String*, managed::Array<System::String*>*)));
    MORVA_OVERLOAD(AddParam, (void(QueryParameter*)));
    MORVA_OVERLOAD(AddParam, (void(QueryParameter::SingleValueMap*)));
    MORVA_OVERLOAD(AddParam, (void(QueryParameter::ParameterMap*)));
    MORVA_METHOD(GetParam);
    MORVA_METHOD(GetParams);
    MORVA_METHOD(GetAllParams);
    MORVA_METHOD(IsEmpty);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(ToQuery);
}

}  // namespace Pinwale
