#pragma once
// Errors and warnings collected while a shader's text is parsed, built and its programs created.

#include <string>
#include <vector>

class ShaderErrors {
  public:
    struct Entry {
        std::string message;
        int line;
        bool warning;
        bool programError;
    };
    void AddShaderError(const std::string& message, int line, bool warning, bool programError = false) {
        m_Entries.push_back(Entry{message, line, warning, programError});
    }
    // A non-warning entry fails the shader.
    bool HasErrors() const {
        for (const Entry& entry : m_Entries)
            if (!entry.warning) return true;
        return false;
    }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

  private:
    std::vector<Entry> m_Entries;
};
