/*
 * Lets the full-screen movie player use the shell for its root controller, orientation rules and
 * rotation notices. Installation stores callbacks; the orientation and status-bar functions are
 * filled in only when the callback that initialises the controller class runs.
 */
#include "Classes/MorvaMovies.h"

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/ViewControllerMethods.h"
#include "platform/ios/MoviePlayer.h"

namespace {
ViewControllerClassRecord& MovieControllerClassRecord() {
    static ViewControllerClassRecord record = [] {
        ViewControllerClassRecord made;
        made.name = "MorvaVideoViewController";
        return made;
    }();
    return record;
}

ios::ViewController* MovieRootViewController() { return static_cast<ios::ViewController*>(GetRootViewController()); }

void InitializeMovieControllerClass() {
    ViewControllerClassRecord& record = MovieControllerClassRecord();
    // Fills the record, so it has to come before the three functions are copied from it.
    AddViewControllerMethods(record);
    ios::MovieShellServices& services = ios::GetMovieShellServices();
    services.supportedInterfaceOrientations = record.supportedInterfaceOrientations;
    services.shouldAutorotate = record.shouldAutorotate;
    services.prefersStatusBarHidden = record.prefersStatusBarHidden;
}

void MovieWillRotateTo(int32_t interfaceOrientation) {
    // Without a game view the notice is dropped; otherwise the interface orientation is turned
    // into the engine's numbering first.
    if (auto* view = static_cast<MorvaView*>(GetAppControllerView()))
        view->willRotateTo(EngineOrientationFromInterface(interfaceOrientation));
}

void MovieDidRotate() {
    MorvaAppController* controller = GetAppController();
    // The root view is laid out before the game view hears of the rotation. Each has its own null
    // check, so a missing controller doesn't by itself stop didRotate.
    if (controller != nullptr && controller->rootView() != nullptr)
        static_cast<ios::View*>(controller->rootView())->LayoutSubviews();
    if (auto* view = static_cast<MorvaView*>(GetAppControllerView())) view->didRotate();
}
}  // namespace

ViewControllerClassRecord& MorvaVideoViewControllerClass() { return MovieControllerClassRecord(); }

void InstallMorvaMovieHooks() {
    GetMorvaShellHooks().stopPlayingMovie = &ios::MorvaStopFullScreenMovie;
    ios::MovieShellServices& services = ios::GetMovieShellServices();
    services.rootViewController = &MovieRootViewController;
    services.initializeControllerClass = &InitializeMovieControllerClass;
    services.willRotateTo = &MovieWillRotateTo;
    services.didRotate = &MovieDidRotate;
}
