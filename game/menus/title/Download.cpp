/*
 * Works out which sound banks and assets a download tag still needs, fetches them and shows the
 * progress above a carousel of tips. CheckUpdate fills two downloaders and must be done before
 * Download starts the coroutine, which takes the downloaders and the bank list from the command's
 * fields. Banks run first, assets follow only if no bank failed, and each phase polls its
 * downloader and pushes the numbers into the view. The view's carousel runs on its own: two tip
 * panels swap roles with each slide, and one flag drops new slides while one is moving.
 */
#include "game/menus/title/Download.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleThread.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MSoundBank.h"
#include "game/masterdata/records/SoundBankLocalIdManager.h"
#include "game/menus/title/TitleScene.h"
#include "game/resources/bridge/Downloader.h"
#include "game/resources/download/PreDownloader.h"
#include "game/resources/download/WebClientExt.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::Title {
namespace {
using MorvaEngine::Vector3;
using System::String;

String* Message(const std::string& key) { return I18n::GetMessage(String::New(key), nullptr); }

// Changes x alone: the whole position is read, altered and written back, so y and z stay as the
// layout set them. A widget that is not alive is passed over.
void SetLocalX(MorvaEngine::Component* widget, float x) {
    if (!managed::IsAlive(widget)) return;
    MorvaEngine::Transform* transform = widget->get_transform();
    Vector3 at = transform->get_localPosition();
    at.x = x;
    transform->set_localPosition(at);
}

Pinwale::ILogger* DownloadLogger() { return Pinwale::Logger::Get("Vantor.Menus.Title.DownloadCommand"); }
}  // namespace

// Refuses a path if one whole segment is "..": "a/../b" fails, "a..b/c" passes. A NUL is refused
// because C file functions would stop at it, so the path checked and the path opened could differ.
bool IsCacheRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // With <= the empty segment after a trailing slash is still compared, which is valid at that
    // position. In "ab/.." the segments are 0 to 2 and 3 to 5, and the second one gives false.
    // Without a further slash, start ends up at size + 1 and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// --- the tip panels -------------------------------------------------------------------------------------

void DownloadBGView::Awake() {
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    // The labels move outwards with the aspect ratio, held between 1.5 and 1.775. 1920x1080 gives
    // about 1.778, clamped to 1.775, so the message labels stand at 195.25; a 4:3 screen counts as
    // 1.5 and puts them at 165. A height of zero takes 1.5 instead of dividing by it.
    const float aspect = std::clamp(height > 0.0f ? width / height : 1.5f, 1.5f, 1.775f);
    SetLocalX(nameLabel.Get(), aspect * MessagePositionX);
    SetLocalX(titleLabel.Get(), aspect * MessagePositionX);
    SetLocalX(messageLabel.Get(), aspect * MessagePositionX);
    SetLocalX(nameBGLabel.Get(), aspect * NameBGPositionX);
}

// Puts one picture on the character and its shadow, and builds each text's key from a prefix and
// the id in two digits: tip 5 takes its name from ui_download_tips_name05. Parts that are not set
// are skipped, so a panel may lack some of them.
void DownloadBGView::SetPanel(int32_t tipId, MorvaEngine::Texture* texture) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", tipId);
    if (charaTexture) charaTexture->set_mainTexture(texture);
    if (shadowTexture) shadowTexture->set_mainTexture(texture);
    if (nameLabel) nameLabel->set_text(Message(std::string(tipsNameKey) + digits));
    if (nameBGLabel) nameBGLabel->set_text(Message(std::string(tipsNameBGKey) + digits));
    if (titleLabel) titleLabel->set_text(Message(std::string(tipsTitleKey) + digits));
    if (messageLabel) messageLabel->set_text(Message(std::string(tipsMessageKey) + digits));
}

// --- the download screen --------------------------------------------------------------------------------

DownloadView::DownloadView() {
    // The lists hold tip ids, not places in the carousel: the third tutorial place shows tip 5. An
    // id selects both the texture and the message keys, so a new one needs an entry in each.
    tutorialTipsIds = managed::New<IdList>();
    for (int32_t id : {0, 1, 5, 6}) tutorialTipsIds->Add(id);
    mainTipsIds = managed::New<IdList>();
    for (int32_t id : {0, 1, 2, 3, 4}) mainTipsIds->Add(id);
}

// Asked anew at each use, so the count can change between four and five while index stays as it
// is. Lookups of a tip therefore take index modulo the count.
DownloadView::IdList* DownloadView::get_TipsIds() {
    return Managers::TutorialManager::get_Instance()->get_IsTutorial() ? tutorialTipsIds.Get() : mainTipsIds.Get();
}

// Null for an id outside the array or when no textures are set; the tip's texts are still shown
// then.
MorvaEngine::Texture* DownloadView::TipTexture(int32_t tipId) {
    if (!bgTextures || tipId < 0 || tipId >= bgTextures->Length()) return nullptr;
    return bgTextures->Get()[tipId];
}

// A screen that is already active is left alone, so a repeated call does not disturb the carousel.
// Dots and first panel are filled before the object is activated, so it does not appear with old
// content. downloadView1 is the panel in front until the first slide.
void DownloadView::StartDownload() {
    if (get_gameObject()->get_activeSelf()) return;
    SetTipes();
    IdList* tips = get_TipsIds();
    if (downloadView1 && tips->Count() > 0) {
        const int32_t tip = tips->get_Item(index % tips->Count());
        downloadView1->SetPanel(tip, TipTexture(tip));
    }
    get_gameObject()->SetActive(true);
}

void DownloadView::SetText(String* text) {
    if (state) state->set_text(text);
}

// The bar is drawn by its x scale, so the clamp keeps it from growing past full width: 0.5 shows
// as "50.00%", and 1.2 as "100.00%".
void DownloadView::SetMasterProgress(float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    if (progressBar) progressBar->get_transform()->set_localScale(Vector3{p, 1.0f, 1.0f});
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", double(p) * 100.0);
    if (progressLabel) progressLabel->set_text(String::New(text));
}

// Takes the running phase's own progress, so this bar starts over when the assets follow the
// banks, while the main bar goes on.
void DownloadView::SetAssetProgress(float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    if (progressSmallBar) progressSmallBar->get_transform()->set_localScale(Vector3{p, 1.0f, 1.0f});
}

void DownloadView::UpdatePlayerId() {
    if (playerIdView) playerIdView->Initialize();
}

// Spreads the visible dots evenly from -170 to 190 and hides those beyond the count. Five tips
// give steps of 360 / 4 = 90: -170, -80, 10, 100, 190. A single tip has no gap to divide by and
// sits at -170.
void DownloadView::SetTipes() {
    if (!carouselParent) return;
    const int32_t count = get_TipsIds()->Count();
    // The true includes inactive children: dots hidden for the four tutorial tips must be found
    // again for the five main ones.
    auto* indicators = carouselParent->GetComponentsInChildren<UISprite>(true);
    for (int32_t i = 0; i < indicators->Length(); ++i) {
        UISprite* indicator = indicators->Get()[i];
        indicator->get_gameObject()->SetActive(i < count);
        const float x = count > 1 ? float(i) * 360.0f / float(count - 1) - 170.0f : -170.0f;
        indicator->get_transform()->set_localPosition(Vector3{x, 0.0f, 0.0f});
        indicator->set_spriteName(i == index ? MORVA_LITERAL("carousel_on") : MORVA_LITERAL("carousel_off"));
    }
}

// Goes to the next tip, from the last back to the first. A call during a slide is dropped, not
// queued. index has to change before the two calls below, as both read it for the dots and the
// incoming panel.
void DownloadView::SetTipesSlideLeft() {
    if (isSliding) return;
    const int32_t count = get_TipsIds()->Count();
    if (count == 0) return;
    index = (index + 1) % count;
    SetTipes();
    SlideUITexture(-TextureWidth);
}

void DownloadView::SetTipesSlideRight() {
    if (isSliding) return;
    const int32_t count = get_TipsIds()->Count();
    if (count == 0) return;
    // Adding count keeps the operand from going negative, since -1 % 5 is -1 in C++: from 0 with
    // five tips, (0 + 5 - 1) % 5 is 4.
    index = (index + count - 1) % count;
    SetTipes();
    SlideUITexture(TextureWidth);
}

// Moves the front panel to x while the other comes from -x to 0. For a slide to the left x is
// -1138, so the new panel enters from 1138 on the right. The timer restarts here, so a slide by
// hand also puts off the automatic one.
void DownloadView::SlideUITexture(float x) {
    isSliding = true;
    autoSlideTime = AutoSlideTime;
    DownloadBGView* outgoing = isMainBGTexture ? downloadView1.Get() : downloadView2.Get();
    DownloadBGView* incoming = isMainBGTexture ? downloadView2.Get() : downloadView1.Get();
    isMainBGTexture = !isMainBGTexture;
    // Without both panels no tween starts and none would report its end, so the flag is cleared
    // here; left set, it would block the carousel for good.
    if (!managed::IsAlive(outgoing) || !managed::IsAlive(incoming)) {
        isSliding = false;
        return;
    }
    IdList* tips = get_TipsIds();
    const int32_t tip = tips->Count() > 0 ? tips->get_Item(index % tips->Count()) : 0;
    incoming->SetPanel(tip, TipTexture(tip));
    incoming->get_transform()->set_localPosition(Vector3{-x, 0.0f, 0.0f});
    using TweenKit::EaseType;
    TweenKit::Tween::MoveTo(outgoing->get_gameObject(), TweenKit::MakeHash("x", x, "time", SlideTime, "islocal", true,
                                                                           "easetype", EaseType::easeOutCubic));
    // Only this tween reports its end, which is enough as both take the same time.
    // CompleteHandler, named by a string, clears isSliding; if the method is renamed, the string
    // must follow or no further slide starts.
    TweenKit::Tween::MoveTo(incoming->get_gameObject(),
                            TweenKit::MakeHash("x", 0.0f, "time", SlideTime, "islocal", true, "easetype",
                                               EaseType::easeOutCubic, "oncomplete", "CompleteHandler",
                                               "oncompletetarget", static_cast<System::Object*>(get_gameObject())));
}

// The slide itself resets the timer. With an empty tip list nothing does, and the call below just
// returns on each update.
void DownloadView::Update() {
    autoSlideTime -= MorvaEngine::Time::get_deltaTime();
    if (autoSlideTime <= 0.0f) SetTipesSlideLeft();
}

// A click on the left goes back one tip, which moves the panels to the right, hence the crossed
// names. The check stands before the sound so that a dropped click stays silent.
void DownloadView::ClickLeft() {
    if (isSliding) return;
    Common::SoundManager::get_Instance()->PlaySeUiStageCursor();
    SetTipesSlideRight();
}

void DownloadView::ClickRight() {
    if (isSliding) return;
    Common::SoundManager::get_Instance()->PlaySeUiStageCursor();
    SetTipesSlideLeft();
}

void DownloadView::BackgroundPress() {
    mousePositionOrigin = MorvaEngine::Input::get_mousePosition();
    flickStartTime = MorvaEngine::Time::get_realtimeSinceStartup();
}

void DownloadView::BackgroundRelease() {
    mousePosition = MorvaEngine::Input::get_mousePosition();
    Release(mousePosition.x - mousePositionOrigin.x, MorvaEngine::Time::get_realtimeSinceStartup() - flickStartTime);
}

// A flick moves more than 100 in at most 0.3 s: -150 in 0.2 s brings the next tip, while -150 in
// 0.5 s or exactly -100 does nothing. The press data is cleared in either case.
void DownloadView::Release(float dx, float seconds) {
    if (seconds <= FlickOkTime) {
        if (dx < -FlickDistance)
            SetTipesSlideLeft();
        else if (dx > FlickDistance)
            SetTipesSlideRight();
    }
    mousePositionOrigin = Vector3{};
    mousePosition = Vector3{};
    flickStartTime = 0.0f;
}

// --- the download ---------------------------------------------------------------------------------------

WebClientExt::FileDownloader* DownloadCommand::get_Assets() const { return assets.Get(); }

// Both downloaders are made new, so items of an earlier tag do not mix with this one's. The second
// delegate relies on what the first left in updatedBanks and assets.
void DownloadCommand::CheckUpdate(String* tag, NeededCallback* needed) {
    Model::Orvels::SoundBankLocalIdManager::Cache();
    banks = managed::New<WebClientExt::FileDownloader>();
    assets = Common::Downloader::Create();
    DownloadCommand* self = this;
    Common::SimpleThread::Call(
        managed::NewDelegate<System::Action>([self, tag] {
            self->updatedBanks = Model::Orvels::MSoundBank::GetUpdatingRequired(tag);
            if (!self->assets) return;
            self->assets->AddPreDownload(Common::Downloader::CreateAssetBundleRequestsByTag(tag));
            self->assets->AddPreDownload(Common::Downloader::CreateRawImageRequestsByTag(tag));
        }),
        managed::NewDelegate<System::Action>([self, needed] {
            // A null list means no banks: the loop is skipped and the answer rests on the assets
            // alone.
            if (auto* list = self->updatedBanks.Get()) {
                for (int32_t i = 0; i < list->Length(); ++i) {
                    Model::Orvels::MSoundBank* bank = list->Get()[i];
                    String* file = bank->get_FilePath();
                    String* local = bank->get_LocalPath();
                    String* url = bank->get_Url();
                    // A bank row whose path would leave the sound folder is no download of ours.
                    if (file == nullptr || !IsCacheRelativePath(file->ToUTF8()) || local == nullptr || url == nullptr)
                        continue;
                    self->banks->AddItem(
                        managed::New<WebClientExt::FileDownloadItem>(url, local, bank->get_FileSize()));
                }
            }
            const int32_t assetCount = self->assets ? self->assets->get_Total() : 0;
            needed->Invoke(self->banks->get_Total() + assetCount > 0);
        }));
}

void DownloadCommand::Download(MorvaEngine::MonoBehaviour* host, StepCallback* next) {
    MorvaEngine::Screen::set_sleepTimeout(-1);
    host->StartCoroutine(DownloadCoroutine(next));
}

// Logs the count even when it is zero, then one block per failed file. A null list counts as zero,
// and a null url or message is printed as empty text.
void DownloadCommand::LogFailures(const char* what, WebClientExt::FileDownloader* downloader) {
    Pinwale::ILogger* logger = DownloadLogger();
    auto* failed = downloader->get_FailedLogs();
    const int32_t count = failed != nullptr ? failed->Count() : 0;
    logger->Debug(String::New(std::string(what) + std::to_string(count)));
    for (int32_t i = 0; i < count; ++i) {
        WebClientExt::FailedLog* log = failed->get_Item(i);
        auto text = [](String* s) { return s != nullptr ? s->ToUTF8() : std::string(); };
        logger->Debug(String::New("Url: " + text(log->Url)));
        logger->Debug(String::New("   State: " + std::to_string(int32_t(log->ResponseStatus))));
        logger->Debug(String::New("   Downloaded: " + std::to_string(log->ActualDownloadSize) + "/" +
                                  std::to_string(log->ExpectedDownloadSize)));
        logger->Debug(String::New("   Retry: " + std::to_string(log->RetryCount)));
        logger->Debug(String::New("   Message: " + text(log->Message)));
    }
}

managed::Enumerator DownloadCommand::DownloadCoroutine(StepCallback* next) {
    DownloadView* view = downloadView.Get();
    WebClientExt::FileDownloader* bankLoader = banks.Get();
    WebClientExt::FileDownloader* assetLoader = assets.Get();
    // Empty downloaders stand in for missing ones, so a Download without a CheckUpdate before it
    // has no bytes to fetch and reports success.
    if (bankLoader == nullptr) bankLoader = managed::New<WebClientExt::FileDownloader>();
    if (assetLoader == nullptr) assetLoader = managed::New<WebClientExt::FileDownloader>();
    bankLoader->set_TimeoutPerDownload(BankTimeout);
    bool error = false;
    if (managed::IsAlive(view)) view->SetAssetProgress(0.0f);
    // The platform's figure is scaled by 1024 to match the byte sizes below, and widened first so
    // that the product fits: 8,000,000 becomes 8,192,000,000, too much for 32 bits. A test value
    // of 0 or more takes its place.
    const int64_t freeSpace =
        freeSpaceForTests >= 0 ? freeSpaceForTests : int64_t(Pinwale::Platform::GetDiskFreeSpace()) * 1024;
    const int64_t bankBytes = bankLoader->get_TotalDownloadSize();
    const int64_t assetBytes = assetLoader->get_TotalDownloadSize();
    const int64_t totalSize = bankBytes + assetBytes;
    if (bankBytes > 0 && assetBytes > 0 && freeSpace < totalSize + OffsetSize) {
        next->Invoke(false, managed::New<Initialize::InitializeFailureMessage>(
                                I18n::GetMessage(MORVA_LITERAL("ui_download_free_space_error"), nullptr)));
        co_return;
    }
    Pinwale::ILogger* logger = DownloadLogger();
    // At least 1, because the byte counts are divided by it. Both phases share it: with 20 MB of
    // banks and 80 MB of assets, the main bar stands at 20% when the banks are done.
    const float both = float(std::max<int64_t>(totalSize, 1));
    if (bankBytes > 0) {
        logger->Debug(MORVA_LITERAL("Start banks download"));
        bankLoader->Start();
        for (;;) {
            // The view can go away between two passes while the download continues, so it is
            // checked each time. Showing the numbers before the completion test lets the last pass
            // display the final values.
            if (managed::IsAlive(view)) {
                view->SetAssetProgress(bankLoader->get_Progress());
                view->SetMasterProgress(float(bankLoader->get_CurrentDownloadSize()) / both);
            }
            if (bankLoader->get_HasCompleted()) break;
            co_yield nullptr;
        }
        error = bankLoader->get_FailedDownloadingCount() > 0;
        if (!error && updatedBanks) {
            // Ids are saved only after a bank phase without failures. If several banks carry a
            // flag, the last in the list wins; -1 means none did, and the saved id stays. Key 0
            // holds the default bank, key 1 the tutorial's.
            int32_t lastDefault = -1;
            int32_t lastTutorial = -1;
            for (int32_t i = 0; i < updatedBanks->Length(); ++i) {
                Model::Orvels::MSoundBank* bank = updatedBanks->Get()[i];
                if (bank->get_IsDefaultFlag()) lastDefault = bank->get_Id();
                if (bank->get_IsTutorialFlag()) lastTutorial = bank->get_Id();
            }
            if (lastDefault >= 0) Model::Orvels::SoundBankLocalIdManager::Save(0, lastDefault);
            if (lastTutorial >= 0) Model::Orvels::SoundBankLocalIdManager::Save(1, lastTutorial);
        }
        LogFailures("Failed banks: ", bankLoader);
    }
    // Skipped after a failed bank, whose error stands as the result. The banks' bytes are added to
    // the assets' below, so the main bar does not fall back at the change of phase.
    if (!error && assetBytes > 0) {
        logger->Debug(MORVA_LITERAL("Start asset bundle download."));
        assetLoader->Start();
        for (;;) {
            if (managed::IsAlive(view)) {
                view->SetAssetProgress(assetLoader->get_Progress());
                view->SetMasterProgress(
                    float(bankLoader->get_CurrentDownloadSize() + assetLoader->get_CurrentDownloadSize()) / both);
            }
            if (assetLoader->get_HasCompleted()) break;
            co_yield nullptr;
        }
        error = assetLoader->get_FailedDownloadingCount() > 0;
        LogFailures("Failed asset bundles: ", assetLoader);
    }
    // The keep-awake set by Download is lifted unless the player's option asks to keep it; an
    // option never saved counts as off.
    if (!Common::PlayerPrefsManager::GetBool(MORVA_LITERAL("option_stop_sleep_mode"), false))
        MorvaEngine::Screen::set_sleepTimeout(-2);
    logger->Debug(String::New("\n\nFailed banks: " + std::to_string(bankLoader->get_FailedDownloadingCount()) +
                              " / Failed assets: " + std::to_string(assetLoader->get_FailedDownloadingCount()) + "\n"));
    // The failure text goes along on success too, so the receiver must go by the bool and not by
    // whether a message came.
    next->Invoke(!error, managed::New<Initialize::InitializeFailureMessage>(
                             I18n::GetMessage(MORVA_LITERAL("ui_download_failed"), nullptr)));
}

MORVA_BIND(DownloadBGView) {
    MORVA_FIELD(charaTexture);
    MORVA_FIELD(shadowTexture);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(nameBGLabel);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(messageLabel);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetPanel).Params("tipId, texture");
}

// CompleteHandler is listed here under the same name that SlideUITexture gives to the tween as a
// string; the two have to change together.
MORVA_BIND(DownloadView) {
    MORVA_FIELD(progressBar);
    MORVA_FIELD(progressSmallBar);
    MORVA_FIELD(progressLabel);
    MORVA_FIELD(state);
    MORVA_FIELD(carouselParent);
    MORVA_FIELD(playerIdView);
    MORVA_FIELD(downloadView1);
    MORVA_FIELD(downloadView2);
    MORVA_FIELD(bgTextures);
    MORVA_FIELD(tutorialTipsIds, managed::FieldAttr::Private);
    MORVA_FIELD(mainTipsIds, managed::FieldAttr::Private);
    MORVA_METHOD(StartDownload);
    MORVA_METHOD(SetText).Params("text");
    MORVA_METHOD(SetMasterProgress).Params("progress");
    MORVA_METHOD(SetAssetProgress).Params("progress");
    MORVA_METHOD(UpdatePlayerId);
    MORVA_METHOD(SetTipes);
    MORVA_METHOD(SetTipesSlideLeft);
    MORVA_METHOD(SetTipesSlideRight);
    MORVA_METHOD(SlideUITexture).Params("x");
    MORVA_METHOD(CompleteHandler);
    MORVA_METHOD(Update);
    MORVA_METHOD(ClickLeft);
    MORVA_METHOD(ClickRight);
    MORVA_METHOD(BackgroundPress);
    MORVA_METHOD(BackgroundRelease);
    MORVA_METHOD(SlideLeft);
    MORVA_METHOD(SlideRight);
}

// The references to managed objects are listed, the private ones marked as such; freeSpaceForTests
// is a plain number and stays out.
MORVA_BIND(DownloadCommand) {
    MORVA_FIELD(downloadView);
    MORVA_FIELD(updatedBanks, managed::FieldAttr::Private);
    MORVA_FIELD(banks, managed::FieldAttr::Private);
    MORVA_FIELD(assets, managed::FieldAttr::Private);
    MORVA_METHOD(CheckUpdate).Params("tag, needed");
    MORVA_METHOD(Download).Params("host, next");
}

}  // namespace Vantor::Menus::Title
