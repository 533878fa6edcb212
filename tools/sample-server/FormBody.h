#pragma once
// Readers of what clients put into a request: form-encoded fields (the body of every API request and
// the query of a URI) and JSON texts carried in a field.
#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MorvaSampleServer {

// Fields in the order sent; a name may repeat.
class FormFields {
  public:
    // The first value of name, or null.
    const std::string* Find(std::string_view name) const;
    size_t Count(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& All() const { return fields_; }
    void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    void Clear() { fields_.clear(); }

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// More fields than any request of the game sends.
inline constexpr size_t kMaxFormFields = 256;

// Reads "name=value&name=value" with "+" for a space and %XX escapes, as the client encodes its forms.
// A piece without "=" is a name with the empty value. Refused (false, with a reason): an empty piece
// or name, a bad escape, text that is not UTF-8 once decoded, more than kMaxFormFields fields.
bool ParseFormFields(std::string_view text, FormFields& fields, std::string& reason);

// Nesting allowed in a JSON text carried by a field (team lists, battle results are a few levels deep).
inline constexpr int kMaxJsonDepth = 32;

// Reads text as one JSON value (valid UTF-8, nothing after it) nested at most kMaxJsonDepth deep into
// document; false when it is anything else. Reading never recurses, so a hostile text cannot exhaust
// the stack.
bool ReadJsonText(std::string_view text, rapidjson::Document& document);

}  // namespace MorvaSampleServer
