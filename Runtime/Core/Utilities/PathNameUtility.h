#pragma once
// Path strings ('/' separated) and the process-wide base folder relative paths resolve against.

#include <string>
#include <vector>

void SetBaseFolder(const std::string& path);
void ClearBaseFolder();
std::string GetBaseFolder();
// The path itself when absolute, else joined to the base folder.
std::string MakeAbsolutePath(const std::string& path);

// Joins with exactly one '/'; an empty side gives the other.
std::string AppendPathComponent(const std::string& a, const std::string& b);
std::string AppendPathExtension(const std::string& path, const std::string& extension);
// The text after the last '.' of the last component ("" when it has none).
std::string GetPathExtension(const std::string& path);
std::string StripPathExtension(const std::string& path);
// The text before the last '/' ("" when there is none).
std::string DeleteLastPathComponent(const std::string& path);
// The text after the last '/' (the whole path when there is none).
std::string GetLastPathComponent(const std::string& path);
// The prefix matches the start of the path (ASCII case ignored) and ends at a component boundary.
bool StartsWithPath(const std::string& path, const std::string& prefix);
// The pieces between separators; empty pieces are dropped.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
inline std::vector<std::string> SplitString(const std::string& text, char separator) {
    return SplitString(text.data(), text.size(), separator);
}
