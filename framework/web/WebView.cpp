/*
 * Runs a native iOS web view on behalf of a game component. Calls on the component go to its
 * current back end, which converts text to UTF-8 and passes it with the native handle to the
 * plug-in functions; load results and page messages come back through the Handle methods, which
 * log them and raise events. Initialize has to come first: before it, and after Dispose, commands
 * are dropped and state queries answer false. The native view is destroyed by Dispose, or by a job
 * posted to the main thread if the back end is finalized without it.
 */
#include "framework/web/WebView.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/web/WebConfig.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "plugins/ios/shell/QMPWebView.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale::Web {

namespace {
// A managed text as the entry points take it: UTF-8, null staying null.
class WebViewText {
  public:
    // Keeps whether the text was null apart from the converted bytes, so that null and an empty
    // string remain different to the plug-in.
    explicit WebViewText(System::String* text) : null_(text == nullptr), utf8_(text ? text->ToUTF8() : std::string()) {}
    // The pointer belongs to this object. Callers hold the WebViewText in a named local until the
    // native call has returned.
    const char* c_str() const { return null_ ? nullptr : utf8_.c_str(); }

  private:
    bool null_;
    std::string utf8_;
};

void* NativeWebView(intptr_t instance) { return reinterpret_cast<void*>(instance); }

// The native view of a back end nobody disposed, destroyed on the main thread (the finalizer's data is the
// handle, never a managed pointer).
void DestroyReleasedWebView(void* instance) { _QMPWebView_Destroy(instance); }
}  // namespace

// --- WebViewIos ------------------------------------------------------------------------------------

template <class Call>
void WebViewIos::InvokeIfAvailable(Call call) {
    // A zero handle means there is no native view, either not yet or no longer. Every plug-in call
    // on an existing view from this class's members passes through this test, except the
    // destruction posted by Finalize.
    if (instance != 0) call(NativeWebView(instance));
}

void WebViewIos::set_Visible(bool value) {
    // Stored even without a native view; the plug-in is told only if one exists.
    visible = value;
    InvokeIfAvailable([value](void* view) { _QMPWebView_SetVisibility(view, value); });
}

void WebViewIos::set_ScaleToFit(bool value) {
    scaleToFit = value;
    InvokeIfAvailable([value](void* view) { _QMPWebView_SetScaleToFit(view, value); });
}

bool WebViewIos::get_CanGoBack() {
    // Remains the answer when there is no native view to ask.
    bool answer = false;
    InvokeIfAvailable([&answer](void* view) { answer = _QMPWebView_CanGoBack(view); });
    return answer;
}

bool WebViewIos::get_CanGoForward() {
    bool answer = false;
    InvokeIfAvailable([&answer](void* view) { answer = _QMPWebView_CanGoForward(view); });
    return answer;
}

// Creates the native view and keeps its handle. An earlier handle would be overwritten without
// being destroyed, so this is for a fresh object; WebView::Initialize makes a new one each time.
void WebViewIos::Initialize(IWebViewMessageReceiver* receiver) {
    // A null receiver fails this cast as well and ends in the same ArgumentException, before its
    // name is read.
    if (dynamic_cast<MorvaEngine::MonoBehaviour*>(receiver) == nullptr)
        managed::ThrowNew<System::ArgumentException>("receiver needs to inherit MonoBehaviour");
    // The plug-in is given the receiver by name only, and the name is read once here. Renaming the
    // object later doesn't reach the native side.
    const WebViewText name(receiver->get_ReceiverName());
    instance = reinterpret_cast<intptr_t>(_QMPWebView_Initialize(name.c_str()));
}

void WebViewIos::LoadUrl(System::String* url) {
    const WebViewText text(url);
    InvokeIfAvailable([&text](void* view) { _QMPWebView_LoadUrl(view, text.c_str()); });
}

void WebViewIos::GoBack() {
    InvokeIfAvailable([](void* view) { _QMPWebView_GoBack(view); });
}

void WebViewIos::GoForward() {
    InvokeIfAvailable([](void* view) { _QMPWebView_GoForward(view); });
}

void WebViewIos::Reload() {
    InvokeIfAvailable([](void* view) { _QMPWebView_Reload(view); });
}

void WebViewIos::EvaluateJs(System::String* js) {
    const WebViewText text(js);
    InvokeIfAvailable([&text](void* view) { _QMPWebView_EvaluateJs(view, text.c_str()); });
}

void WebViewIos::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    InvokeIfAvailable([=](void* view) { _QMPWebView_SetMargins(view, left, top, right, bottom); });
}

// Builds a query-style text: headers A = "1 2" and B = "x" first become "A=1%202&B=x&", then lose
// the last separator. Escaping keeps an "=" or "&" inside a key or value from being taken for a
// separator.
System::String* WebViewIos::HeaderText(HeaderDictionary* headers) {
    if (headers == nullptr) managed::ThrowNew<System::ArgumentNullException>("headers");
    auto* text = managed::New<System::Text::StringBuilder>();
    for (auto& entry : *headers) {
        text->Append(managed::corlib::FormatString(u"{0}={1}&", managed::corlib::Managed::EscapeDataString(entry.key),
                                                   managed::corlib::Managed::EscapeDataString(entry.value)));
    }
    // Cuts the trailing "&". With no headers the text is empty, and shortening it would ask for a
    // length of -1.
    if (headers->get_Count() > 0) text->set_Length(text->get_Length() - 1);
    return text->ToString();
}

// The text is built whether or not a native view exists, so a null dictionary throws in either
// case.
void WebViewIos::SetDefaultHeaders(HeaderDictionary* headers) {
    // Escaped (and refused when too long) before anything is sent.
    const WebViewText text(HeaderText(headers));
    InvokeIfAvailable([&text](void* view) { _QMPWebView_SetDefaultHeaders(view, text.c_str()); });
}

void WebViewIos::Dispose() {
    InvokeIfAvailable([](void* view) { _QMPWebView_Destroy(view); });
    // Clearing the handle makes a second Dispose harmless and tells Finalize that there is nothing
    // left to destroy.
    instance = 0;
}

// The fallback for a back end that was never disposed. It posts the bare handle because this
// object may be gone by the time the main thread runs the job.
void WebViewIos::Finalize() {
    if (instance == 0) return;
    managed::PostToMainThread(&DestroyReleasedWebView, NativeWebView(instance));
    instance = 0;
}

// --- WebViewStub -----------------------------------------------------------------------------------

bool WebViewStub::get_CanGoBack() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}
bool WebViewStub::get_CanGoForward() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}

// --- WebView ---------------------------------------------------------------------------------------

IWebView* WebView::get_Core() const { return core != nullptr ? managed::InterfaceCast<IWebView>(core) : nullptr; }

bool WebView::get_Visible() {
    IWebView* back = get_Core();
    return back != nullptr && back->get_Visible();
}

void WebView::set_Visible(bool value) {
    if (IWebView* back = get_Core()) back->set_Visible(value);
}

bool WebView::get_ScaleToFit() {
    IWebView* back = get_Core();
    return back != nullptr && back->get_ScaleToFit();
}

void WebView::set_ScaleToFit(bool value) {
    if (IWebView* back = get_Core()) back->set_ScaleToFit(value);
}

bool WebView::get_CanGoBack() {
    IWebView* back = get_Core();
    return back != nullptr && back->get_CanGoBack();
}

bool WebView::get_CanGoForward() {
    IWebView* back = get_Core();
    return back != nullptr && back->get_CanGoForward();
}

// Makes the component its own receiver, so the Handle methods below get the messages. The call is
// virtual: a derived class's Initialize with a receiver runs from here.
void WebView::Initialize() { Initialize(this); }

void WebView::Initialize(IWebViewMessageReceiver* receiver) {
    // The back end held before leaves with its native view now, not whenever the collector finds it.
    if (IWebView* previous = get_Core()) previous->Dispose();
    auto* back = managed::New<WebViewIos>();
    // Stored before the native view is created. If the receiver is refused, the exception leaves
    // this new back end in core, and the logger and margin steps below don't run.
    core = back;
    back->Initialize(receiver);
    logger = Pinwale::Logger::Get<WebView>();
    // Starts with no margin on any side. Layout code that wants a smaller rectangle sets it after
    // this call, as UIWebView::Initialize does.
    SetMargins(0, 0, 0, 0);
}

void WebView::LoadUrl(System::String* url) {
    IWebView* back = get_Core();
    if (back == nullptr) return;
    // Pushes the default user agent and page script before the first address is loaded, so that
    // the first page already gets them. It comes after the null test: a call without a back end
    // doesn't use up the one-time push.
    Config::BootStrap();
    back->LoadUrl(url);
}

void WebView::GoBack() {
    if (IWebView* back = get_Core()) back->GoBack();
}

void WebView::GoForward() {
    if (IWebView* back = get_Core()) back->GoForward();
}

void WebView::Reload() {
    if (IWebView* back = get_Core()) back->Reload();
}

void WebView::EvaluateJs(System::String* js) {
    if (IWebView* back = get_Core()) back->EvaluateJs(js);
}

// Each value is the distance in pixels from that edge of the screen, not a position or a size.
// Calls made without a back end are neither logged nor remembered, so margins must be set again
// after Initialize.
void WebView::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    IWebView* back = get_Core();
    if (back == nullptr) return;
    if (logger != nullptr)
        logger->Debug(managed::corlib::FormatString(u"set mergins: {0} {1} {2} {3}", left, top, right, bottom));
    back->SetMargins(left, top, right, bottom);
}

// Without a back end the call is dropped before the dictionary is looked at, so a null one throws
// only once the view is initialized.
void WebView::SetDefaultHeaders(HeaderDictionary* headers) {
    if (IWebView* back = get_Core()) back->SetDefaultHeaders(headers);
}

// Safe to repeat: the second call finds core empty. Event handlers and the logger are left alone,
// so subscribers still get events if the component is initialized again.
void WebView::Dispose() {
    IWebView* back = get_Core();
    if (back == nullptr) return;
    back->Dispose();
    core = nullptr;
}

void WebView::OnDestroy() { Dispose(); }

// The name handed to the plug-in to address this component. It is the game object's name, so two
// objects with the same name can't be told apart by it.
System::String* WebView::get_ReceiverName() { return get_gameObject()->get_name(); }

void WebView::HandleStartLoad(System::String* url) {
    if (logger != nullptr) logger->Debug(managed::corlib::FormatString(u"start loading: {0}", url));
    // The event field is null while nobody has subscribed. The sender is this component, not the
    // back end, so a handler can call straight back into it.
    if (onStartLoad != nullptr) onStartLoad->Invoke(this, managed::New<WebEventArgs>(url));
}

void WebView::HandleSuccessLoad(System::String* url) {
    if (logger != nullptr) logger->Debug(managed::corlib::FormatString(u"load success: {0}", url));
    if (onSuccessLoad != nullptr) onSuccessLoad->Invoke(this, managed::New<WebEventArgs>(url));
}

// Passes on the url alone; the event carries no error code or reason.
void WebView::HandleFailureLoad(System::String* url) {
    if (logger != nullptr) logger->Debug(managed::corlib::FormatString(u"load failure: {0}", url));
    if (onFailureLoad != nullptr) onFailureLoad->Invoke(this, managed::New<WebEventArgs>(url));
}

// Carries the text a page sent. The string is handed on unparsed, so its format is a matter
// between the page and the subscribers.
void WebView::HandleReceiveMessage(System::String* parameters) {
    if (logger != nullptr) logger->Debug(managed::corlib::FormatString(u"receive message: {0}", parameters));
    if (onReceiveMessage != nullptr) onReceiveMessage->Invoke(this, managed::New<MessageEventArgs>(parameters));
}

// Combine yields the delegate to keep rather than changing the field itself, so the result has to
// be assigned back. The same holds for Remove in the accessors below.
void WebView::add_OnStartLoad(WebEventHandler* handler) { onStartLoad = managed::Combine(onStartLoad, handler); }
void WebView::remove_OnStartLoad(WebEventHandler* handler) { onStartLoad = managed::Remove(onStartLoad, handler); }
void WebView::add_OnSuccessLoad(WebEventHandler* handler) { onSuccessLoad = managed::Combine(onSuccessLoad, handler); }
void WebView::remove_OnSuccessLoad(WebEventHandler* handler) {
    onSuccessLoad = managed::Remove(onSuccessLoad, handler);
}
void WebView::add_OnFailureLoad(WebEventHandler* handler) { onFailureLoad = managed::Combine(onFailureLoad, handler); }
void WebView::remove_OnFailureLoad(WebEventHandler* handler) {
    onFailureLoad = managed::Remove(onFailureLoad, handler);
}
void WebView::add_OnReceiveMessage(MessageEventHandler* handler) {
    onReceiveMessage = managed::Combine(onReceiveMessage, handler);
}
void WebView::remove_OnReceiveMessage(MessageEventHandler* handler) {
    onReceiveMessage = managed::Remove(onReceiveMessage, handler);
}

MORVA_BIND(WebEventArgs) { MORVA_GETTER(Url); }
MORVA_BIND(MessageEventArgs) { MORVA_GETTER(Message); }
MORVA_BIND(WebEventHandler) {}
MORVA_BIND(MessageEventHandler) {}

MORVA_BIND(IWebViewMessageReceiver) {
    using namespace managed;
    // Interface members have no body of their own, so each is bound as both virtual and abstract.
    constexpr uint32_t kAbstract = kVirtualMethod | MethodAttr::Abstract;
    MORVA_GETTER(ReceiverName, kAbstract);
    MORVA_METHOD(HandleStartLoad, kAbstract).Params("url");
    MORVA_METHOD(HandleSuccessLoad, kAbstract).Params("url");
    MORVA_METHOD(HandleFailureLoad, kAbstract).Params("url");
    MORVA_METHOD(HandleReceiveMessage, kAbstract).Params("parameters");
}

MORVA_BIND(IWebView) {
    using namespace managed;
    constexpr uint32_t kAbstract = kVirtualMethod | MethodAttr::Abstract;
    MORVA_PROPERTY(Visible, kAbstract);
    MORVA_PROPERTY(ScaleToFit, kAbstract);
    MORVA_GETTER(CanGoBack, kAbstract);
    MORVA_GETTER(CanGoForward, kAbstract);
    MORVA_METHOD(Initialize, kAbstract).Params("receiver");
    MORVA_METHOD(LoadUrl, kAbstract).Params("url");
    MORVA_METHOD(GoBack, kAbstract);
    MORVA_METHOD(GoForward, kAbstract);
    MORVA_METHOD(Reload, kAbstract);
    MORVA_METHOD(EvaluateJs, kAbstract).Params("js");
    MORVA_METHOD(SetMargins, kAbstract).Params("left, top, right, bottom");
    MORVA_METHOD(SetDefaultHeaders, kAbstract).Params("headers");
}

MORVA_BIND(WebViewIos) {
    using namespace managed;
    // Both interfaces are declared: IWebView is what WebView::get_Core casts to, and IDisposable
    // exposes Dispose.
    b.Interface<IWebView>();
    b.Interface<System::IDisposable>();
    MORVA_FIELD(instance, FieldAttr::Private);
    MORVA_FIELD(visible, FieldAttr::Private);
    MORVA_FIELD(scaleToFit, FieldAttr::Private);
    MORVA_PROPERTY(Visible, kVirtualMethod);
    MORVA_PROPERTY(ScaleToFit, kVirtualMethod);
    MORVA_GETTER(CanGoBack, kVirtualMethod);
    MORVA_GETTER(CanGoForward, kVirtualMethod);
    MORVA_METHOD(Initialize, kVirtualMethod).Params("receiver");
    MORVA_METHOD(LoadUrl, kVirtualMethod).Params("url");
    MORVA_METHOD(GoBack, kVirtualMethod);
    MORVA_METHOD(GoForward, kVirtualMethod);
    MORVA_METHOD(Reload, kVirtualMethod);
    MORVA_METHOD(EvaluateJs, kVirtualMethod).Params("js");
    MORVA_METHOD(SetMargins, kVirtualMethod).Params("left, top, right, bottom");
    MORVA_METHOD(SetDefaultHeaders, kVirtualMethod).Params("headers");
    MORVA_METHOD(Dispose, kVirtualMethod);
}

MORVA_BIND(WebViewStub) {
    using namespace managed;
    b.Interface<IWebView>();
    b.Interface<System::IDisposable>();
    MORVA_PROPERTY(Visible, kVirtualMethod);
    MORVA_PROPERTY(ScaleToFit, kVirtualMethod);
    MORVA_GETTER(CanGoBack, kVirtualMethod);
    MORVA_GETTER(CanGoForward, kVirtualMethod);
    MORVA_METHOD(Initialize, kVirtualMethod).Params("receiver");
    MORVA_METHOD(LoadUrl, kVirtualMethod).Params("url");
    MORVA_METHOD(GoBack, kVirtualMethod);
    MORVA_METHOD(GoForward, kVirtualMethod);
    MORVA_METHOD(Reload, kVirtualMethod);
    MORVA_METHOD(EvaluateJs, kVirtualMethod).Params("js");
    MORVA_METHOD(SetMargins, kVirtualMethod).Params("left, top, right, bottom");
    MORVA_METHOD(SetDefaultHeaders, kVirtualMethod).Params("headers");
    MORVA_METHOD(Dispose, kVirtualMethod);
}

MORVA_BIND(WebView) {
    using namespace managed;
    // Marks the add and remove methods as event accessors rather than ordinary methods.
    constexpr uint32_t kEvent = MethodAttr::Public | MethodAttr::SpecialName;
    b.Interface<IWebView>();
    b.Interface<IWebViewMessageReceiver>();
    b.Interface<System::IDisposable>();
    MORVA_FIELD(core, FieldAttr::Private);
    MORVA_FIELD(onStartLoad, FieldAttr::Private);
    MORVA_FIELD(onSuccessLoad, FieldAttr::Private);
    MORVA_FIELD(onFailureLoad, FieldAttr::Private);
    MORVA_FIELD(onReceiveMessage, FieldAttr::Private);
    // Overridable, in slot order: Visible, both Initialize forms, Dispose, HandleReceiveMessage.
    MORVA_PROPERTY(Visible, kVirtualMethod);
    // Bound with explicit signatures because the name is overloaded. Moving these overridable
    // entries would change the slot order described above.
    MORVA_OVERLOAD(Initialize, (void()), kVirtualMethod);
    MORVA_OVERLOAD(Initialize, (void(IWebViewMessageReceiver*)), kVirtualMethod).Params("receiver");
    MORVA_METHOD(Dispose, kVirtualMethod);
    MORVA_METHOD(HandleReceiveMessage, kVirtualMethod).Params("parameters");
    MORVA_PROPERTY(ScaleToFit);
    MORVA_GETTER(CanGoBack);
    MORVA_GETTER(CanGoForward);
    MORVA_GETTER(ReceiverName);
    MORVA_PROPERTY(Logger, MethodAttr::Private);  // protected
    MORVA_METHOD(LoadUrl).Params("url");
    MORVA_METHOD(GoBack);
    MORVA_METHOD(GoForward);
    MORVA_METHOD(Reload);
    MORVA_METHOD(EvaluateJs).Params("js");
    MORVA_METHOD(SetMargins).Params("left, top, right, bottom");
    MORVA_METHOD(SetDefaultHeaders).Params("headers");
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(HandleStartLoad).Params("url");
    MORVA_METHOD(HandleSuccessLoad).Params("url");
    MORVA_METHOD(HandleFailureLoad).Params("url");
    // The bound parameter is called "value", the usual name in an event accessor, although the C++
    // parameter is handler.
    MORVA_METHOD(add_OnStartLoad, kEvent).Params("value");
    MORVA_METHOD(remove_OnStartLoad, kEvent).Params("value");
    MORVA_METHOD(add_OnSuccessLoad, kEvent).Params("value");
    MORVA_METHOD(remove_OnSuccessLoad, kEvent).Params("value");
    MORVA_METHOD(add_OnFailureLoad, kEvent).Params("value");
    MORVA_METHOD(remove_OnFailureLoad, kEvent).Params("value");
    MORVA_METHOD(add_OnReceiveMessage, kEvent).Params("value");
    MORVA_METHOD(remove_OnReceiveMessage, kEvent).Params("value");
}

void WebViewClasses::Register(managed::Image* image) {
    using List = managed::ClassList<WebEventArgs, MessageEventArgs, WebEventHandler, MessageEventHandler,
                                    IWebViewMessageReceiver, IWebView, WebViewIos, WebViewStub, WebView>;
    // The list and the header's count must change together; a mismatch fails at compile time, not
    // at registration.
    static_assert(List::kCount == kClassCount, "WebView.h counts its classes");
    List::Register(image);
}
}  // namespace Pinwale::Web
