#pragma once
// Earlier names of serialized fields, declared by the classes whose fields were renamed. The texts
// are static strings and are not copied.

#include <cstring>
#include <map>
#include <set>
#include <utility>

struct NameConversionLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const {
        int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::map<std::pair<const char*, const char*>, std::set<const char*, NameConversionLess>, NameConversionLess>
    AllowNameConversionTable;

// Adds oldName under (typeName, newName); nothing happens before the table exists.
void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName);
// The old names of (typeName, newName), or null.
const std::set<const char*, NameConversionLess>* FindAllowedNameConversions(const char* typeName, const char* newName);
// Enters the table's creation (with the engine's renames) and destruction in the start-up table.
void RegisterAllowNameConversionCallbacks();
void CreateAllowNameConversionTable();
void DestroyAllowNameConversionTable();
AllowNameConversionTable* GetAllowNameConversionTable();
// The renames of the engine's built-in classes.
void RegisterEngineFieldRenames();
