#pragma once
// The in-app web view, managed side: the behaviour a game object carries (WebView), its platform back ends
// (WebViewIos over the native plug-in's entry points, WebViewStub doing nothing) and the event arguments
// of its four events. The native view answers later through the shell's queued messages, which call the
// behaviour's Handle* methods by name on the main thread; the behaviour raises its events from them.

#include <cstddef>
#include <cstdint>

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace managed {
class Image;
}
namespace Pinwale {
class ILogger;
}

namespace Pinwale::Web {

class WebEventArgs : public System::EventArgs {
    MORVA_CLASS("Pinwale.Web", WebEventArgs, System::EventArgs)
  public:
    explicit WebEventArgs(System::String* url) : Url(url) {}
    System::String* get_Url() const { return Url; }

  private:
    System::String* Url = nullptr;
};

class MessageEventArgs : public System::EventArgs {
    MORVA_CLASS("Pinwale.Web", MessageEventArgs, System::EventArgs)
  public:
    explicit MessageEventArgs(System::String* message) : Message(message) {}
    System::String* get_Message() const { return Message; }

  private:
    System::String* Message = nullptr;
};

// (sender, arguments) handlers of the load events and of page messages.
class WebEventHandler : public managed::DelegateOf<void(System::Object*, WebEventArgs*)> {
    MORVA_CLASS("Pinwale.Web", WebEventHandler, System::MulticastDelegate)
};
class MessageEventHandler : public managed::DelegateOf<void(System::Object*, MessageEventArgs*)> {
    MORVA_CLASS("Pinwale.Web", MessageEventHandler, System::MulticastDelegate)
};

// Whatever receives the native view's messages: they are addressed to the game object named ReceiverName.
class IWebViewMessageReceiver {
    MORVA_INTERFACE("Pinwale.Web", IWebViewMessageReceiver)
  public:
    virtual System::String* get_ReceiverName() = 0;
    virtual void HandleStartLoad(System::String* url) = 0;
    virtual void HandleSuccessLoad(System::String* url) = 0;
    virtual void HandleFailureLoad(System::String* url) = 0;
    virtual void HandleReceiveMessage(System::String* parameters) = 0;

  protected:
    ~IWebViewMessageReceiver() = default;
};

using HeaderDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;

// A platform back end; also disposable.
class IWebView {
    MORVA_INTERFACE("Pinwale.Web", IWebView)
  public:
    virtual bool get_Visible() = 0;
    virtual void set_Visible(bool value) = 0;
    virtual bool get_ScaleToFit() = 0;
    virtual void set_ScaleToFit(bool value) = 0;
    virtual bool get_CanGoBack() = 0;
    virtual bool get_CanGoForward() = 0;
    virtual void Initialize(IWebViewMessageReceiver* receiver) = 0;
    virtual void LoadUrl(System::String* url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Reload() = 0;
    virtual void EvaluateJs(System::String* js) = 0;
    virtual void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetDefaultHeaders(HeaderDictionary* headers) = 0;
    virtual void Dispose() = 0;

  protected:
    ~IWebView() = default;
};

// The back end over the native plug-in. Every call but Initialize is made only while it holds a native
// view (a non-zero handle); a back end released with a view still held destroys it on the main thread.
class WebViewIos : public System::Object, public IWebView {
    MORVA_CLASS("Pinwale.Web", WebViewIos, System::Object)
  public:
    bool get_Visible() override { return visible; }
    void set_Visible(bool value) override;
    bool get_ScaleToFit() override { return scaleToFit; }
    void set_ScaleToFit(bool value) override;
    bool get_CanGoBack() override;
    bool get_CanGoForward() override;
    // The receiver must be a behaviour: ArgumentException "receiver needs to inherit MonoBehaviour".
    void Initialize(IWebViewMessageReceiver* receiver) override;
    void LoadUrl(System::String* url) override;
    void GoBack() override;
    void GoForward() override;
    void Reload() override;
    void EvaluateJs(System::String* js) override;
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // "key=value&…" with keys and values escaped as URI data (UriFormatException past 32766 characters);
    // a null dictionary raises ArgumentNullException.
    void SetDefaultHeaders(HeaderDictionary* headers) override;
    void Dispose() override;
    void Finalize();

    // The header text SetDefaultHeaders sends.
    static System::String* HeaderText(HeaderDictionary* headers);
    intptr_t get_Instance() const { return instance; }

  private:
    template <class Call>
    void InvokeIfAvailable(Call call);

    intptr_t instance = 0;
    bool visible = false;
    bool scaleToFit = false;
};

// For platforms without the native view: stored flags, nothing else.
class WebViewStub : public System::Object, public IWebView {
    MORVA_CLASS("Pinwale.Web", WebViewStub, System::Object)
  public:
    bool get_Visible() override { return Visible; }
    void set_Visible(bool value) override { Visible = value; }
    bool get_ScaleToFit() override { return ScaleToFit; }
    void set_ScaleToFit(bool value) override { ScaleToFit = value; }
    // NotImplementedException.
    bool get_CanGoBack() override;
    bool get_CanGoForward() override;
    void Initialize(IWebViewMessageReceiver*) override {}
    void LoadUrl(System::String*) override {}
    void GoBack() override {}
    void GoForward() override {}
    void Reload() override {}
    void EvaluateJs(System::String*) override {}
    void SetMargins(int32_t, int32_t, int32_t, int32_t) override {}
    void SetDefaultHeaders(HeaderDictionary*) override {}
    void Dispose() override {}

  private:
    bool Visible = false;
    bool ScaleToFit = false;
};

// The behaviour. Without a back end (before Initialize, after Dispose) every operation is dropped and
// the getters answer false.
class WebView : public MorvaEngine::MonoBehaviour, public IWebView, public IWebViewMessageReceiver {
    MORVA_CLASS("Pinwale.Web", WebView, MorvaEngine::MonoBehaviour)
  public:
    bool get_Visible() override;
    void set_Visible(bool value) override;
    bool get_ScaleToFit() override;
    void set_ScaleToFit(bool value) override;
    bool get_CanGoBack() override;
    bool get_CanGoForward() override;
    // This behaviour as its own receiver.
    virtual void Initialize();
    // A new native back end; one held before is disposed first, so its view leaves the screen at once.
    void Initialize(IWebViewMessageReceiver* receiver) override;
    void LoadUrl(System::String* url) override;
    void GoBack() override;
    void GoForward() override;
    void Reload() override;
    void EvaluateJs(System::String* js) override;
    // Screen pixels from the left, top, right and bottom edges.
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetDefaultHeaders(HeaderDictionary* headers) override;
    void Dispose() override;
    void OnDestroy();

    System::String* get_ReceiverName() override;
    void HandleStartLoad(System::String* url) override;
    void HandleSuccessLoad(System::String* url) override;
    void HandleFailureLoad(System::String* url) override;
    void HandleReceiveMessage(System::String* parameters) override;

    void add_OnStartLoad(WebEventHandler* handler);
    void remove_OnStartLoad(WebEventHandler* handler);
    void add_OnSuccessLoad(WebEventHandler* handler);
    void remove_OnSuccessLoad(WebEventHandler* handler);
    void add_OnFailureLoad(WebEventHandler* handler);
    void remove_OnFailureLoad(WebEventHandler* handler);
    void add_OnReceiveMessage(MessageEventHandler* handler);
    void remove_OnReceiveMessage(MessageEventHandler* handler);

    IWebView* get_Core() const;
    Pinwale::ILogger* get_Logger() const { return logger; }

  protected:
    void set_Logger(Pinwale::ILogger* value) { logger = value; }

  private:
    System::Object* core = nullptr;  // the back end (an IWebView)
    WebEventHandler* onStartLoad = nullptr;
    WebEventHandler* onSuccessLoad = nullptr;
    WebEventHandler* onFailureLoad = nullptr;
    MessageEventHandler* onReceiveMessage = nullptr;
    Pinwale::ILogger* logger = nullptr;
};

struct WebViewClasses {
    static constexpr size_t kClassCount = 9;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Web
