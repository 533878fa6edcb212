#pragma once
// Layout adapters that keep the native web view over a rectangle of the game's UI: UIWebView follows the
// clipping rectangle of the toolkit panel on its game object (screen-pixel margins from the panel's clip
// region under its UI root), NIVUWebView the anchors of its canvas rectangle.

#include <cstddef>

#include "framework/web/WebView.h"
#include "platform/managed/Ref.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

class UIPanel;
class UIPanelOnClippingMoved;

namespace MorvaEngine {
class RectTransform;
struct Vector2;
}  // namespace MorvaEngine

namespace Pinwale::Web {

class UIWebView : public WebView {
    MORVA_CLASS("Pinwale.Web", UIWebView, WebView)
  public:
    void Start();
    void OnDestroy();
    using WebView::Initialize;
    void Initialize(IWebViewMessageReceiver* receiver) override;
    void Dispose() override;

    bool get_AutoResizing() const { return autoResizing; }
    void set_AutoResizing(bool value);
    UIPanel* get_Viewport() const { return viewport.Get(); }
    // The panel's clip region as screen-pixel margins; nothing before Initialize has found the panel.
    void UpdateSize();
    void UpdateSize(UIPanel* panel);
    // The panel's clipping-moved callback; both act only once the panel is known.
    void AddAutoResizeObserver();
    void RemoveAutoResizeObserver();
    // The margins UpdateSize sets for a clip region (centre x, centre y, width, height) under a root of
    // activeHeight, on a screen of screenHeight pixels, with the aspect ratio taken at Initialize.
    static void Margins(float clipX, float clipY, float clipWidth, float clipHeight, int32_t activeHeight,
                        float aspectRatio, bool portrait, int32_t screenHeight, int32_t out[4]);

    bool autoResizing = false;
    bool initializeOnStart = false;
    bool scaleToFitOnInitialize = false;

  private:
    managed::Ref<UIPanel> viewport;
    float aspectRatio = 0;
    UIPanelOnClippingMoved* observer = nullptr;
};

class NIVUWebView : public MorvaEngine::EventSystems::UIBehaviour {
    MORVA_CLASS("Pinwale.Web", NIVUWebView, MorvaEngine::EventSystems::UIBehaviour)
  public:
    void Start() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    NIVUWebView* Initialize(MorvaEngine::Vector2 anchorMin, MorvaEngine::Vector2 anchorMax);

    bool get_AutoResizing() const { return autoResizing; }
    void set_AutoResizing(bool value);
    // The web view's; false, and dropped, before Initialize has found it.
    virtual bool get_Visible();
    virtual void set_Visible(bool value);
    void LoadUrl(System::String* url);
    void UpdateSize();
    // The margins UpdateSize sets for anchors on a screen of width × height pixels.
    static void Margins(MorvaEngine::Vector2 anchorMin, MorvaEngine::Vector2 anchorMax, int32_t width, int32_t height,
                        int32_t out[4]);

    bool autoResizing = false;
    bool initializeOnStart = false;
    bool scaleToFitOnInitialize = false;

  private:
    managed::Ref<WebView> webview;
    managed::Ref<MorvaEngine::RectTransform> rectTransform;
    Pinwale::ILogger* logger = nullptr;
};

struct WebLayoutClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Web
