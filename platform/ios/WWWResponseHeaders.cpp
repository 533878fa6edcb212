/*
 * Collects header lines into an ordered field list, with a map from lower-cased name to list
 * position so that a repeated name finds its field without a search. AddLine parses and starts
 * afresh at each status line; Text writes out the fields that remain.
 */
#include "platform/ios/WWWResponseHeaders.h"

namespace {
std::string LowerHeaderName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}
}  // namespace

bool WWWResponseHeaderBlock::AddLine(std::string_view line) {
    const size_t bytes = line.size();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new response (redirect, authentication retry, interim 100): only the last one counts.
        Clear();
        return true;
    }
    if (line.empty()) return true;
    // The count includes the line end and is taken before parsing, so lines ignored below use up
    // the cap too. Clear resets it, which gives each response its own allowance.
    m_Bytes += bytes;
    if (m_Bytes > kMaxBytes) return false;
    if ((line[0] == ' ' || line[0] == '\t') && !m_Fields.empty()) {
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos) {
            std::string& value = m_Fields.back().second;
            value += ' ';
            value.append(line.substr(start));
        }
        return true;
    }
    size_t colon = line.find(':');
    // A line without a name is skipped but still answers true, since false would stop the
    // transfer.
    if (colon == std::string_view::npos || colon == 0) return true;
    std::string_view name = line.substr(0, colon);
    size_t start = line.find_first_not_of(" \t", colon + 1);
    std::string_view value = start == std::string_view::npos ? std::string_view() : line.substr(start);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // Repeated fields are joined into one, as the platform's header dictionary does.
    auto [slot, added] = m_IndexByLowerName.try_emplace(LowerHeaderName(name), m_Fields.size());
    if (!added) {
        // With "Vary: a" stored, "vary: b" finds the same slot and gives "Vary: a, b"; the first
        // spelling of the name stays.
        std::string& joined = m_Fields[slot->second].second;
        joined += ", ";
        joined.append(value);
        return true;
    }
    m_Fields.emplace_back(std::string(name), std::string(value));
    return true;
}

void WWWResponseHeaderBlock::Clear() {
    m_Fields.clear();
    m_IndexByLowerName.clear();
    m_Bytes = 0;
}

std::string WWWResponseHeaderBlock::Text() const {
    std::string text;
    size_t size = 0;
    // The 3 stands for the colon, the space and the line feed added to each field.
    for (const auto& [name, value] : m_Fields) size += name.size() + value.size() + 3;
    text.reserve(size);
    for (const auto& [name, value] : m_Fields) {
        text += name;
        text += ": ";
        text += value;
        text += '\n';
    }
    return text;
}
