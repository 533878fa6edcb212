#include "Runtime/Settings/BuildSettings.h"

#include <cstdio>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_OBJECT_CLASS(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, int creationMode)
    : Super(label, creationMode), versionNumber(VersionStringToNumber("1.6.0")) {}

BuildSettings::~BuildSettings() = default;

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(levels, "levels");
    transfer.Transfer(isEmbedded, "isEmbedded");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

void BuildSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    levelFiles = levels;
    if (levelFiles.empty()) {
        levelFiles.push_back("mainData");
        levels.push_back(std::string());
    } else {
        levelFiles[0] = "mainData";
        for (size_t i = 1; i < levelFiles.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "level%d", int(i) - 1);
            levelFiles[i] = name;
        }
    }
    versionNumber = VersionStringToNumber(m_Version.c_str());
}

std::string BuildSettings::GetLevelName(int index) const {
    return index >= 0 && index < int(levels.size()) ? levels[size_t(index)] : std::string();
}

std::string BuildSettings::GetLevelShortName(int index) const {
    if (index < 0 || index >= int(levels.size())) return std::string();
    return StripPathExtension(GetLastPathComponent(levels[size_t(index)]));
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const {
    std::string lower = ToLower(name);
    for (int i = 0; i < int(levels.size()); ++i)
        if (ToLower(GetLevelShortName(i)) == lower) return i;
    return -1;
}

uint32_t BuildSettings::GetClassHash(int classID) const {
    auto it = runtimeClassHashes.find(classID);
    return it == runtimeClassHashes.end() ? 0 : it->second;
}

BuildSettings* GetBuildSettingsPtr() { return static_cast<BuildSettings*>(GlobalManagerAt(kBuildSettings)); }
BuildSettings& GetBuildSettings() { return *GetBuildSettingsPtr(); }

MORVA_IMPLEMENT_OBJECT_CLASS(GraphicsSettings)

GraphicsSettings::GraphicsSettings(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
GraphicsSettings::~GraphicsSettings() = default;

namespace {
void (*s_GraphicsSettingsInitialize)() = nullptr;
void (*s_GraphicsSettingsCleanup)() = nullptr;
}  // namespace

void SetGraphicsSettingsClassCallbacks(void (*initialize)(), void (*cleanup)()) {
    s_GraphicsSettingsInitialize = initialize;
    s_GraphicsSettingsCleanup = cleanup;
}

void GraphicsSettings::InitializeClass() {
    if (s_GraphicsSettingsInitialize != nullptr) s_GraphicsSettingsInitialize();
}

void GraphicsSettings::CleanupClass() {
    if (s_GraphicsSettingsCleanup != nullptr) s_GraphicsSettingsCleanup();
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)
