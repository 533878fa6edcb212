/*
 * Keeps m_Entries sorted by inserting each new entry at its place through one comparison key. Both
 * ways of adding end in the overload that takes an Entry, which looks for a duplicate among the
 * neighbours with the same key before it inserts.
 */
#include "Runtime/Shaders/runtime/ShaderErrors.h"

#include <algorithm>
#include <tuple>

namespace {
auto ShaderErrorOrderKey(const ShaderErrors::Entry& entry) {
    return std::tie(entry.warning, entry.file, entry.line, entry.platform, entry.message);
}
bool ShaderErrorEquals(const ShaderErrors::Entry& a, const ShaderErrors::Entry& b) {
    return ShaderErrorOrderKey(a) == ShaderErrorOrderKey(b) && a.details == b.details &&
           a.programError == b.programError;
}
}  // namespace

void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning, bool programError) {
    Entry entry;
    entry.message = message;
    entry.line = line;
    entry.warning = warning;
    entry.programError = programError;
    AddShaderError(entry);
}

void ShaderErrors::AddShaderError(const Entry& entry) {
    auto position = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry, [](const Entry& a, const Entry& b) {
        return ShaderErrorOrderKey(a) < ShaderErrorOrderKey(b);
    });
    // Equal keys sit just before the insertion point.
    for (auto it = position; it != m_Entries.begin();) {
        // Entries with the same key can still differ in details or programError, so the whole run
        // is compared before the new entry goes behind it.
        --it;
        if (ShaderErrorOrderKey(*it) != ShaderErrorOrderKey(entry)) break;
        if (ShaderErrorEquals(*it, entry)) return;
    }
    m_Entries.insert(position, entry);
}

void ShaderErrors::ClearNonProgramErrors() {
    // remove_if keeps the survivors in their order, so the set stays sorted.
    m_Entries.erase(
        std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry& entry) { return !entry.programError; }),
        m_Entries.end());
}
