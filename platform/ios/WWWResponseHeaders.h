#pragma once
// The header fields of one web response as the platform's header dictionary gives them: repeated
// names (compared without case) joined into one field with ", ", folded lines appended to the
// field before, fields in order of first appearance. Built line by line from what the transfer
// delivers, in time linear in the header text.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class WWWResponseHeaderBlock {
  public:
    // Response header text of one response is capped at this many bytes.
    static constexpr size_t kMaxBytes = 256u << 10;

    // One received line, with or without its line end. A status line ("HTTP/…") starts a new
    // response (a redirect or an interim 100 came first). False once the response's header text
    // has passed the cap: the transfer is to be stopped.
    bool AddLine(std::string_view line);
    void Clear();
    // "Name: value\n" per field.
    std::string Text() const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return m_Fields; }

  private:
    std::vector<std::pair<std::string, std::string>> m_Fields;
    std::unordered_map<std::string, size_t> m_IndexByLowerName;
    size_t m_Bytes = 0;
};
