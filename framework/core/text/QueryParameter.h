#pragma once
// Named text parameters with several values each: read from a URL query, written as the
// URL-encoded name=value text of a query or a form body. Names keep their first-added order and
// values their added order. One request's object, used by one thread at a time.

#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace Pinwale {

class QueryParameter : public System::Object {
    MORVA_CLASS("Pinwale", QueryParameter, System::Object)
  public:
    using ValueList = managed::List<System::String*>;
    using ParameterMap = managed::Dictionary<System::String*, ValueList*>;
    using SingleValueMap = managed::Dictionary<System::String*, System::String*>;

    QueryParameter();
    // Shares `dictionary` (not copied); an absent one fails each operation that touches it.
    explicit QueryParameter(ParameterMap* dictionary) : parameters_(dictionary) {}

    // A leading "?" is dropped; empty parts are skipped; a part without "=" is a name with an
    // empty value; a part with an empty name is skipped; names and values are URI-unescaped.
    static QueryParameter* ParseQuery(System::String* queryString);

    void AddParam(System::String* name, System::String* value);
    void AddParam(System::String* name, System::String* value, managed::Array<System::String*>* moreValues);
    void AddParam(QueryParameter* queryParam);
    void AddParam(SingleValueMap* dict);
    void AddParam(ParameterMap* dict);

    // The first value; the empty text when the name is not present.
    System::String* GetParam(System::String* name);
    // A new list of the values; a new empty list when the name is not present.
    ValueList* GetParams(System::String* name);
    // A new map whose value lists are the stored lists themselves.
    ParameterMap* GetAllParams();
    bool IsEmpty();

    // "a=1&a=2&b=x"; the empty text when there is no value.
    System::String* ToString() override;
    // "?" followed by ToString().
    System::String* ToQuery();

  private:
    void AddOne(System::String* name, System::String* value);
    static System::String* CreateQueryString(ParameterMap* parameters);

    ParameterMap* parameters_ = nullptr;
};

}  // namespace Pinwale
