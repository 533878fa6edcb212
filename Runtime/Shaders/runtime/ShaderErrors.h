#pragma once
// Errors and warnings collected while a shader's text is parsed, built and its programs created: an
// ordered set (errors before warnings, then by file, line, platform and message) without duplicates.

#include <string>
#include <vector>

class ShaderErrors {
  public:
    struct Entry {
        std::string message;
        int line = 0;
        bool warning = false;
        bool programError = false;
        std::string details;
        std::string file;
        int platform = -1;
    };
    // Adds the entry in its place; an entry equal to one already held is not added again.
    void AddShaderError(const std::string& message, int line, bool warning, bool programError = false);
    void AddShaderError(const Entry& entry);
    // A non-warning entry fails the shader.
    bool HasErrors() const {
        for (const Entry& entry : m_Entries)
            if (!entry.warning) return true;
        return false;
    }
    // Before a text is parsed again: program errors from compilation survive.
    void ClearNonProgramErrors();
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    bool IsEmpty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

  private:
    std::vector<Entry> m_Entries;
};
