/*
 * Joins the on-screen keyboard to the shell and passes application events on to managed code.
 * Native callbacks only raise an event; the player's seam later runs the dispatcher, which takes
 * each raised event, looks up its managed method by name and invokes it. The keyboard part is a
 * set of callbacks, filled in by one install function.
 */
#include "Classes/MorvaKeyboard.h"

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/SystemViews.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/PendingAppEvents.h"

namespace {
struct PendingAppEventMethod {
    ios::PendingAppEvent event;
    const char* method;  // the scripting manager's common-method name
};
// Delivery order. The advertisement classes are not among this program's managed classes, so their
// three lookups find nothing and those events are only cleared.
constexpr PendingAppEventMethod kPendingAppEventMethods[] = {
    {ios::PendingAppEvent::kDisplaysUpdated, "Display.FireDisplaysUpdated"},
    {ios::PendingAppEvent::kBannerClicked, "ADBannerView.FireBannerWasClicked"},
    {ios::PendingAppEvent::kBannerLoaded, "ADBannerView.FireBannerWasLoaded"},
    {ios::PendingAppEvent::kInterstitialLoaded, "ADInterstitialAd.FireInterstitialWasLoaded"},
};

void InvokePendingAppEventMethod(const ScriptingMethod* method) {
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}

// Casts to the concrete MorvaView first and lets the compiler convert to its ios::View base; a
// null view stays null.
ios::View* KeyboardGameView() { return static_cast<MorvaView*>(GetAppControllerView()); }
}  // namespace

void DispatchPendingAppEventsWith(const ScriptingMethod* (*lookup)(const char* name),
                                  void (*invoke)(const ScriptingMethod* method)) {
    for (const PendingAppEventMethod& entry : kPendingAppEventMethods) {
        // Taken before the lookup, so an event without a method is used up instead of returning at
        // each pass. Events are tested one row at a time: a displays-updated method that raises
        // kBannerClicked has it taken later in the same pass, while raising its own event again
        // waits for the next.
        if (!ios::TakePendingAppEvent(entry.event)) continue;
        const ScriptingMethod* method = lookup(entry.method);
        if (method == nullptr) continue;  // never called through an empty method
        invoke(method);
    }
}

void DispatchPendingAppEvents() {
    DispatchPendingAppEventsWith(&FindCommonScriptingMethod, &InvokePendingAppEventMethod);
}

// These four run no managed code themselves; that waits for the next dispatch.
void MorvaOnDisplaysUpdated() { ios::RaisePendingAppEvent(ios::PendingAppEvent::kDisplaysUpdated); }
void MorvaOnAdBannerActionFinished() { ios::RaisePendingAppEvent(ios::PendingAppEvent::kBannerClicked); }
void MorvaOnAdBannerLoaded() { ios::RaisePendingAppEvent(ios::PendingAppEvent::kBannerLoaded); }
void MorvaOnInterstitialAdLoaded() { ios::RaisePendingAppEvent(ios::PendingAppEvent::kInterstitialLoaded); }

void InstallMorvaKeyboardHooks() {
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    hooks.initializeKeyboard = &KeyboardDelegate::Initialize;
    hooks.keyboardStartReorientation = &KeyboardDelegate::StartReorientation;
    hooks.keyboardFinishReorientation = &KeyboardDelegate::FinishReorientation;
    ios::SetKeyboardMainViewProvider(&KeyboardGameView);
    GetLevelLoadingHooks().hideKeyboard = &MorvaKeyboardHide;
    GetPlayerSeams().deliverPendingApplicationEvents = &DispatchPendingAppEvents;
    // The keyboard's edit view (and the web views' pages) are drawn over the game.
    shellviews::InstallSystemViewDrawing();
}
