#pragma once
// The start-up's asset download: what a download tag still needs (sound banks first, then asset bundles
// and raw images), fetched in two phases while the download screen shows two bars, a percentage and a
// carousel of tips that slides by itself every 20 s and by flicks.
#include <cstdint>
#include <string>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Texture;
class Texture2D;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Model::Orvels {
class MSoundBank;
}
namespace Pellings::PluginVantor {
class PreDownloader;
}
namespace WebClientExt {
class FileDownloader;
}
namespace Vantor::Menus::Initialize {
class InitializeFailureMessage;
}
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Common {}

namespace Vantor::Menus::Title {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class PlayerIdView;

// A path a master row names for a file of the download cache: relative, no "..", no NUL or backslash.
bool IsCacheRelativePath(const std::string& path);

class DownloadBGView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", DownloadBGView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* tipsNameKey = "ui_download_tips_name";
    static constexpr const char* tipsNameBGKey = "ui_download_tips_name_bg";
    static constexpr const char* tipsTitleKey = "ui_download_tips_title";
    static constexpr const char* tipsMessageKey = "ui_download_tips_message";
    static constexpr float MessagePositionX = 110.0f;
    static constexpr float NameBGPositionX = -315.0f;

    managed::Ref<UITexture> charaTexture;
    managed::Ref<UITexture> shadowTexture;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> nameBGLabel;
    managed::Ref<UILabel> titleLabel;
    managed::Ref<UILabel> messageLabel;

    void Awake();
    void SetPanel(int32_t tipId, MorvaEngine::Texture* texture);
};

class DownloadView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", DownloadView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float TextureWidth = 1138.0f;
    static constexpr float AutoSlideTime = 20.0f;
    static constexpr float FlickDistance = 100.0f;
    static constexpr float FlickOkTime = 0.3f;
    static constexpr float SlideTime = 0.4f;
    using IdList = System::Collections::Generic::List<int32_t>;
    using TextureList = managed::Array<MorvaEngine::Texture*>;

    DownloadView();

    managed::Ref<UISprite> progressBar;
    managed::Ref<UISprite> progressSmallBar;
    managed::Ref<UILabel> progressLabel;
    managed::Ref<UILabel> state;
    managed::Ref<MorvaEngine::GameObject> carouselParent;
    managed::Ref<PlayerIdView> playerIdView;
    managed::Ref<DownloadBGView> downloadView1;
    managed::Ref<DownloadBGView> downloadView2;
    managed::Ptr<TextureList> bgTextures;

    void StartDownload();
    void SetText(System::String* text);
    void SetMasterProgress(float progress);
    void SetAssetProgress(float progress);
    void UpdatePlayerId();
    IdList* get_TipsIds();
    void SetTipes();
    void SetTipesSlideLeft();
    void SetTipesSlideRight();
    void SlideUITexture(float x);
    void CompleteHandler() { isSliding = false; }
    void Update();
    void ClickLeft();
    void ClickRight();
    void BackgroundPress();
    void BackgroundRelease();
    void SlideLeft() { SlideUITexture(-TextureWidth); }
    void SlideRight() { SlideUITexture(TextureWidth); }

    // Tests and diagnostics.
    int32_t get_Index() const { return index; }
    bool get_IsSliding() const { return isSliding; }
    bool get_IsMainBGTexture() const { return isMainBGTexture; }
    float get_AutoSlideTimeLeft() const { return autoSlideTime; }
    // The release as BackgroundRelease reads it: x moved and seconds since the press.
    void Release(float dx, float seconds);

  private:
    MorvaEngine::Texture* TipTexture(int32_t tipId);

    managed::Ptr<IdList> tutorialTipsIds;
    managed::Ptr<IdList> mainTipsIds;
    int32_t index = 0;
    bool isMainBGTexture = true;
    bool isSliding = false;
    float autoSlideTime = AutoSlideTime;
    MorvaEngine::Vector3 mousePositionOrigin{};
    MorvaEngine::Vector3 mousePosition{};
    float flickStartTime = 0.0f;
};

class DownloadCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", DownloadCommand, System::Object)
  public:
    using StepCallback = Pinwale::Action<bool, Initialize::InitializeFailureMessage*>;
    using NeededCallback = Pinwale::Action<bool>;
    static constexpr int64_t OffsetSize = 10485760;  // head room kept free on the disk
    static constexpr int32_t BankTimeout = 100000;   // milliseconds per bank file

    explicit DownloadCommand(DownloadView* view) : downloadView(view) {}

    // The lists on a pool worker, the items and `needed` on the main thread.
    void CheckUpdate(System::String* tag, NeededCallback* needed);
    // Keeps the screen awake and runs the download on `host`.
    void Download(MorvaEngine::MonoBehaviour* host, StepCallback* next);

    WebClientExt::FileDownloader* get_Banks() const { return banks.Get(); }
    WebClientExt::FileDownloader* get_Assets() const;
    // Tests: the free disk space in bytes the download compares with (default: the platform's).
    void set_FreeSpaceForTests(int64_t bytes) { freeSpaceForTests = bytes; }

    managed::Ref<DownloadView> downloadView;

  private:
    managed::Enumerator DownloadCoroutine(StepCallback* next);
    void LogFailures(const char* what, WebClientExt::FileDownloader* downloader);

    managed::Ptr<managed::Array<Model::Orvels::MSoundBank*>> updatedBanks;
    managed::Ptr<WebClientExt::FileDownloader> banks;
    managed::Ptr<Pellings::PluginVantor::PreDownloader> assets;
    int64_t freeSpaceForTests = -1;
};

}  // namespace Vantor::Menus::Title
