#pragma once
// PlayerSettings: the project-wide options the player was built with (global manager slot 0). Other
// subsystems read single fields directly; most fields are only carried through serialization.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

// The five supported-aspect flags, indexed 0 "Others", 1 "4:3", 2 "5:4", 3 "16:10", 4 "16:9".
struct AspectRatios {
    bool ratios[5] = {true, true, true, true, true};
    MORVA_DECLARE_SERIALIZE(AspectRatios)
};

// The cursor hotspot as its own "Vector2f" record.
struct SerializedVector2f {
    float x = 0;
    float y = 0;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class PlayerSettings : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(PlayerSettings, 129)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~PlayerSettings() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape left.
    bool GetAutoRotationAllowed(int orientation) const;
    // The stored colour space when the device renders linear, else gamma (0).
    int GetEffectiveColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    void ApplyDefaultCursor();

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass() {}

    enum { kAspectOthers, kAspect4by3, kAspect5by4, kAspect16by10, kAspect16by9, kAspectCount };

    bool AndroidProfiler;
    int32_t defaultScreenOrientation;
    int32_t targetDevice;
    int32_t targetGlesGraphics;
    int32_t targetIOSGraphics;
    int32_t targetResolution;
    int32_t accelerometerFrequency;
    std::string companyName;
    std::string productName;
    PPtr<Morva::Object> defaultCursor;
    SerializedVector2f cursorHotspot;
    int32_t defaultScreenWidth;
    int32_t defaultScreenHeight;
    int32_t defaultScreenWidthWeb;
    int32_t defaultScreenHeightWeb;
    int32_t m_RenderingPath;
    int32_t m_MobileRenderingPath;
    int32_t m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_MobileMTRendering;
    bool m_UseDX11;
    bool m_Stereoscopic3D;
    int32_t iosShowActivityIndicatorOnLoading;
    int32_t androidShowActivityIndicatorOnLoading;
    int32_t displayResolutionDialog;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool use24BitDepthBuffer;
    bool defaultIsFullScreen;
    bool defaultIsNativeResolution;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic;
    bool prepareIOSForRecording;
    bool enableHWStatistics;
    bool usePlayerLog;
    bool stripPhysics;
    bool forceSingleInstance;
    bool resizableWindow;
    bool macReservedFlag;
    bool gpuSkinning;
    bool xboxPIXTextureCapture;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    bool visibleInBackground;
    int32_t macFullscreenMode;
    int32_t d3d9FullscreenMode;
    bool d3d11ForceExclusiveMode;
    uint32_t xboxSpeechDB;
    bool xboxEnableHeadOrientation;
    bool xboxEnableGuest;
    int32_t videoMemoryForVertexBuffers;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier;
    bool metroEnableIndependentInputSource;
    bool metroEnableLowLatencyPresentationAPI;

    // Appended by the bundle disk cache to entry names when a record asks for it; nothing sets it.
    std::string m_CacheNameSuffix;
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

// Enters the settings and resource managers into the lifetime table (before InitializeClassRegistry).
void RegisterSettingsClasses();
