#pragma once
// System.Text.StringBuilder: a growable run of UTF-16 code units on the collector's heap.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/String.h"

namespace System::Text {
class StringBuilder : public Object {
    MORVA_CLASS("System.Text", StringBuilder, Object)

  public:
    StringBuilder() = default;
    explicit StringBuilder(int32_t capacity);
    explicit StringBuilder(String* value) { Append(value); }

    int32_t get_Length() const { return length_; }
    // Shortening cuts; lengthening pads with NUL characters, as the reference does.
    void set_Length(int32_t length);
    int32_t get_Capacity() const { return chars_ ? chars_->Length() : 0; }
    char16_t get_Chars(int32_t index) const;
    void set_Chars(int32_t index, char16_t c);

    StringBuilder* Append(String* value);  // null appends nothing
    StringBuilder* Append(std::u16string_view value);
    StringBuilder* Append(char16_t c);
    StringBuilder* Append(char16_t c, int32_t repeatCount);
    StringBuilder* Append(bool value);
    StringBuilder* Append(int32_t value);
    StringBuilder* Append(int64_t value);
    StringBuilder* Append(float value);  // the managed ToString() text of the number
    StringBuilder* Append(double value);
    StringBuilder* Append(Object* value);  // ToString(); null appends nothing
    StringBuilder* AppendLine();           // "\n", the platform's new line
    StringBuilder* AppendLine(String* value);
    // The composite formatter ("{0}, {1:D3}") over the arguments.
    StringBuilder* AppendFormat(String* format, std::initializer_list<Object*> args);
    StringBuilder* Insert(int32_t index, String* value);
    StringBuilder* Remove(int32_t startIndex, int32_t length);
    StringBuilder* Replace(String* oldValue, String* newValue);
    StringBuilder* Replace(char16_t oldChar, char16_t newChar);
    StringBuilder* Clear();

    String* ToString() override;
    String* ToString(int32_t startIndex, int32_t length);
    std::u16string_view View() const {
        return chars_ ? std::u16string_view(chars_->Get(), static_cast<size_t>(length_)) : std::u16string_view();
    }

  private:
    char16_t* Reserve(int32_t extra);  // room for `extra` more units; returns the end
    managed::Array<char16_t>* chars_ = nullptr;
    int32_t length_ = 0;
};
}  // namespace System::Text
