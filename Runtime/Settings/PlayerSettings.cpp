#include "Runtime/Settings/PlayerSettings.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace {
// The class a default cursor texture must derive from.
constexpr int kCursorTexture2DClassID = 28;
const char* const kAspectNames[PlayerSettings::kAspectCount] = {"Others", "4:3", "5:4", "16:10", "16:9"};

int EffectiveColorSpaceQuery() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr ? -1 : settings->GetEffectiveColorSpace();
}
}  // namespace

template <class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer) {
    for (int i = 1; i < PlayerSettings::kAspectCount; ++i) transfer.Transfer(ratios[i], kAspectNames[i]);
    transfer.Transfer(ratios[0], kAspectNames[0]);
    transfer.Align();
}

template <class TransferFunction>
void SerializedVector2f::Transfer(TransferFunction& transfer) {
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

MORVA_IMPLEMENT_OBJECT_CLASS(PlayerSettings)

PlayerSettings::PlayerSettings(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      AndroidProfiler(false),
      defaultScreenOrientation(4),
      targetDevice(2),
      targetGlesGraphics(1),
      targetIOSGraphics(-1),
      targetResolution(0),
      accelerometerFrequency(60),
      defaultScreenWidth(1024),
      defaultScreenHeight(768),
      defaultScreenWidthWeb(960),
      defaultScreenHeightWeb(600),
      m_RenderingPath(1),
      m_MobileRenderingPath(1),
      m_ActiveColorSpace(0),
      m_MTRendering(true),
      m_MobileMTRendering(false),
      m_UseDX11(true),
      m_Stereoscopic3D(false),
      iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1),
      displayResolutionDialog(1),
      allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true),
      allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true),
      useOSAutorotation(true),
      use32BitDisplayBuffer(true),
      use24BitDepthBuffer(true),
      defaultIsFullScreen(true),
      defaultIsNativeResolution(true),
      runInBackground(false),
      captureSingleScreen(false),
      overrideIPodMusic(false),
      prepareIOSForRecording(false),
      enableHWStatistics(true),
      usePlayerLog(true),
      stripPhysics(false),
      forceSingleInstance(false),
      resizableWindow(false),
      macReservedFlag(false),
      gpuSkinning(false),
      xboxPIXTextureCapture(false),
      xboxEnableAvatar(false),
      xboxEnableKinect(false),
      xboxEnableKinectAutoTracking(false),
      xboxEnableFitness(false),
      visibleInBackground(false),
      macFullscreenMode(2),
      d3d9FullscreenMode(1),
      d3d11ForceExclusiveMode(false),
      xboxSpeechDB(0),
      xboxEnableHeadOrientation(false),
      xboxEnableGuest(false),
      videoMemoryForVertexBuffers(0),
      iPhoneBundleIdentifier("com.Company.ProductName"),
      metroEnableIndependentInputSource(false),
      metroEnableLowLatencyPresentationAPI(false) {}

PlayerSettings::~PlayerSettings() = default;

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    // Old graphics-level code; the file keeps what it held, the object the corrected value.
    if (targetIOSGraphics == 9000) targetIOSGraphics = 4;
    transfer.Transfer(targetResolution, "targetResolution");
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.TransferWithTypeString(defaultCursor, "defaultCursor", "PPtr<Texture2D>");
    transfer.Transfer(cursorHotspot, "cursorHotspot", 0x200000);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(macReservedFlag, "macReservedFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // The aspect ratios: indices 1-4, then "Others", as one nested record.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

void PlayerSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // With mode 0 (created from code) the cursor waits for the class's post-initialisation; it is
    // applied only once a graphics device exists.
    if ((awakeMode == 1 || awakeMode == 2) && IsGfxDevice()) ApplyDefaultCursor();
}

void PlayerSettings::CheckConsistency() {
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAutoRotationAllowed(int orientation) const {
    switch (orientation) {
        case 0:
            return allowedAutorotateToPortrait;
        case 1:
            return allowedAutorotateToPortraitUpsideDown;
        case 2:
            return allowedAutorotateToLandscapeRight;
        case 3:
            return allowedAutorotateToLandscapeLeft;
        default:
            EmitLogMessage("orientation out of range", 0, "", 199, kLogModeError, 0, 0);
            return false;
    }
}

int PlayerSettings::GetEffectiveColorSpace() const {
    bool (*linear)() = GetPlayerSeams().supportsLinearColorSpace;
    return linear != nullptr && linear() ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor() {
    // Only a Texture2D makes a cursor; anything else (or nothing loadable) leaves the cursor as it was.
    Morva::Object* texture = defaultCursor.IsNull() ? nullptr : static_cast<Morva::Object*>(defaultCursor);
    if (texture != nullptr && !::IsDerivedFrom(texture->GetClassID(), kCursorTexture2DClassID)) texture = nullptr;
    SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

void PlayerSettings::InitializeClass() {
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    SetEffectiveColorSpaceQuery(&EffectiveColorSpaceQuery);
}

void PlayerSettings::PostInitializeClass() {
    if (PlayerSettings* settings = GetPlayerSettingsPtr()) settings->ApplyDefaultCursor();
}

PlayerSettings* GetPlayerSettingsPtr() { return static_cast<PlayerSettings*>(GlobalManagerAt(kPlayerSettings)); }
PlayerSettings& GetPlayerSettings() { return *GetPlayerSettingsPtr(); }

void RegisterSettingsClasses() {
    AddClassLifecycleCallbacks(PlayerSettings::kClassID, &PlayerSettings::RegisterClass,
                               &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass,
                               &PlayerSettings::CleanupClass);
    AddClassLifecycleCallbacks(BuildSettings::kClassID, &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(GraphicsSettings::kClassID, &GraphicsSettings::RegisterClass,
                               &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
    AddClassLifecycleCallbacks(Morva::QualitySettings::kClassID, &Morva::QualitySettings::RegisterClass, nullptr,
                               nullptr, nullptr);
    AddClassLifecycleCallbacks(ResourceManager::kClassID, &ResourceManager::RegisterClass, nullptr, nullptr, nullptr);
}
