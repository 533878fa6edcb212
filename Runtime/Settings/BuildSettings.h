#pragma once
// BuildSettings: how the player was built (global manager slot 10): the levels and their data
// files, build options other subsystems consult, the build's version and the class hashes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

class BuildSettings : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(BuildSettings, 141)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~BuildSettings() override;
    void AwakeAfterLoad(int awakeMode) override;

    // Empty when the index is out of range.
    std::string GetLevelName(int index) const;
    std::string GetLevelShortName(int index) const;
    // The first level whose short name equals the name, ASCII case-insensitively; -1 when none.
    int GetLevelIndexByName(const std::string& name) const;
    uint32_t GetClassHash(int classID) const;
    int GetLevelCount() const { return int(levels.size()); }

    std::vector<std::string> levels;
    bool isEmbedded = false;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    std::string m_Version = "1.6.0";
    std::map<int32_t, uint32_t> runtimeClassHashes;

    // Not serialized: the data file of each level, and the version as a number.
    std::vector<std::string> levelFiles;
    uint32_t versionNumber;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

// GraphicsSettings: the shaders always included in the player's data (global manager slot 6). The
// render manager that its class callbacks create joins with the rendering subsystem.
class GraphicsSettings : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(GraphicsSettings, 30)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~GraphicsSettings() override;
    void Reset() override {}
    // Class callbacks: create and destroy the render manager through the functions the rendering
    // module installs (SetGraphicsSettingsClassCallbacks); nothing while none are installed.
    static void InitializeClass();
    static void CleanupClass();

    std::vector<PPtr<Morva::Object>> m_AlwaysIncludedShaders;
};

// The rendering module's render-manager creation and destruction, run by GraphicsSettings' class
// callbacks at engine start-up and shutdown.
void SetGraphicsSettingsClassCallbacks(void (*initialize)(), void (*cleanup)());
