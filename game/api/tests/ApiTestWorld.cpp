#include "game/api/tests/ApiTestWorld.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/accounts/AccountValues.h"
#include "framework/network/HTTPService.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientWorker.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SimpleThread.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/World.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::CommonPopup;
using Vantor::Common::CommonPopupComponent;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UILabel* LabelOn(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<UILabel>(); }

UISprite* ButtonOn(GameObject* parent, const char* name) {
    auto* sprite = Child(parent, name)->AddComponent<UISprite>();
    LabelOn(sprite->get_gameObject(), "Label");
    return sprite;
}

// The box as the sample prefab lays it out; inactive, a template.
GameObject* BuildPopupPrefab() {
    GameObject* root = Child(nullptr, "CommonPopup");
    root->SetActive(false);
    root->AddComponent<UIPanel>();
    auto* box = root->AddComponent<CommonPopupComponent>();
    GameObject* container = Child(root, "Container");
    box->containerPanel = container->AddComponent<UIPanel>();
    box->dialogTitle = LabelOn(container, "Title");
    box->titleIndex = Child(container, "TitleFrame");
    GameObject* scroll = Child(container, "Scroll");
    auto* clip = scroll->AddComponent<UIPanel>();
    clip->set_clipping(UIDrawCallClipping::SoftClip);
    clip->set_baseClipRegion(MorvaEngine::Vector4{0.0f, 0.0f, 400.0f, 100.0f});
    box->scrollview = scroll->AddComponent<UIScrollView>();
    box->scrollview->movement = UIScrollViewMovement::Vertical;
    const managed::Field* legacy = managed::ClassOf<UIScrollView>()->FindField("scale");
    *reinterpret_cast<Vector3*>(reinterpret_cast<char*>(box->scrollview.Get()) + legacy->GetOffset()) = Vector3{};
    box->dialogMessage = LabelOn(scroll, "Message");
    box->dialogMessage->set_width(380);
    box->dialogMessage->set_height(60);
    box->leftButton = ButtonOn(container, "Left");
    box->rightButton = ButtonOn(container, "Right");
    box->middleButton = ButtonOn(container, "Middle");
    return root;
}

// The quantity confirmation as the sample prefab lays it out; inactive, a template.
GameObject* BuildQuantityPrefab() {
    GameObject* root = Child(nullptr, "QuantityConfirmPopup");
    root->SetActive(false);
    root->AddComponent<UIPanel>();
    auto* popup = root->AddComponent<Vantor::Common::QuantityConfirmPopupComponent>();
    GameObject* container = Child(root, "Container");
    popup->container = container;
    popup->dialogTitle = LabelOn(container, "Title");
    popup->dialogMessage = LabelOn(container, "Message");
    popup->titleIndex = Child(container, "TitleFrame");
    popup->leftButton = ButtonOn(container, "Left");
    popup->rightButton = ButtonOn(container, "Right");
    popup->middleButton = ButtonOn(container, "Middle");
    popup->threeLeftButton = ButtonOn(container, "ThreeLeft");
    popup->threeMiddleButton = ButtonOn(container, "ThreeMiddle");
    popup->threeRightButton = ButtonOn(container, "ThreeRight");
    popup->useItemType = Child(container, "Icon")->AddComponent<UISprite>();
    popup->leftLabel = LabelOn(container, "Before");
    popup->rightLabel = LabelOn(container, "After");
    return root;
}

std::string Caption(UISprite* button) {
    if (button == nullptr || !button->get_gameObject()->get_activeSelf()) return {};
    return U(button->get_gameObject()->GetComponentInChildren<UILabel>()->get_text());
}

// Objects made at run time take ever lower instance ids, so the newest box has the lowest: a box still
// fading out when the next one opens (an answer quicker than the fade) is older and has a higher id.
CommonPopupComponent* NewestBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<CommonPopupComponent>();
    CommonPopupComponent* newest = nullptr;
    for (int32_t i = 0; i < all->Length(); ++i) {
        CommonPopupComponent* box = all->Get()[i];
        if (newest == nullptr || box->GetInstanceID() < newest->GetInstanceID()) newest = box;
    }
    return newest;
}

const char* const kTexts =
    "ui_ok\tOK\tOK\n"
    "ui_close\t閉じる\tClose\n"
    "ui_error\tエラー\tError\n"
    "ui_confirm_title\t確認\tConfirm\n"
    "ui_request_retry\t再試行\tRetry\n"
    "ui_request_give_up\tあきらめる\tGive up\n"
    "error_not_connection\t通信できません\tNo connection\n"
    "error_server\tサーバーエラー\tServer error\n"
    "error_preferences_not_saved\t保存できません\tThis device cannot keep your settings\n"
    "ui_game_updated_title\t更新\tUpdated\n"
    "ui_game_updated_message\t更新されました\tThe game was updated\n"
    "ui_common_maint_title_button_caption\tメンテナンス中\tUnder maintenance\n"
    "ui_common_maint_notify_button_caption\tお知らせ\tNotice\n"
    "error_sample\tサンプルエラー\tSample error\n"
    "error_link\t連携エラー\tLink error\n";
}  // namespace

const std::string kSessionKey = "0123456789abcdef0123456789ABCDEF";

void ApiWorldTest::SetUp() {
    GameWorldTest::SetUp();
    server_ = std::make_unique<gameapitest::LoopbackGameServer>(kSessionKey);
    SetWebRequestCertificateAuthorities(server_->AuthorityFile());
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", server_->Host());
    deployment.SetString("officialSite", "https://official.example/site");
    SetDeployment(deployment);
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
    Vantor::Common::PlayerPrefsManager::SetString(S("device-id"), S("device-1"));
    auto* key = managed::Array<uint8_t>::New(int32_t(kSessionKey.size()));
    std::copy(kSessionKey.begin(), kSessionKey.end(), key->Get());
    Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
    AddTextResources({{"Default/I18n/api", kTexts}});
    CommonPopup::ResetForTests();
    Vantor::Common::SceneManager::ResetForTests();
    Vantor::Common::UI::FadeManager::ResetForTests();
    prefab_.Reset(BuildPopupPrefab());
    // Served where the sample data keeps it: the box comes through the localized resource load.
    ServeResource("Default/Prefabs/Common/CommonPopup", prefab_.Get());
    Vantor::Common::QuantityConfirmPopup::ResetForTests();
    quantityPrefab_.Reset(BuildQuantityPrefab());
    ServeResource("Default/Prefabs/Common/QuantityConfirmPopup", quantityPrefab_.Get());
    // Each case starts without a master database: one left in the suite's home by an earlier case (or
    // written late by its work) would answer the texts and rows this case gives itself.
    std::error_code ignored;
    std::filesystem::remove(managed::New<Vantor::Database::MasterSqliteClient>()->get_DbFilePath()->ToUTF8(), ignored);
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::I18n::ClearLocalDictionaries();
    TakeLoggerLines();
}

void ApiWorldTest::TearDown() {
    Vantor::Common::SceneManager::ResetForTests();
    Vantor::Common::UI::FadeManager::ResetForTests();
    CommonPopup::ResetForTests();
    Vantor::Common::QuantityConfirmPopup::ResetForTests();
    Pinwale::Accounts::SessionKey::Delete();
    SetWebRequestCertificateAuthorities("");
    server_.reset();
    GameWorldTest::TearDown();
}

namespace {
// A request queued or held by a worker of either transport pool, or thread-pool work not yet handed back.
template <class Pool>
bool PoolBusy(Pool* pool) {
    if (pool == nullptr) return false;
    if (pool->QueuedCount() > 0) return true;
    auto* workers = pool->get_ConnectionPool();
    for (int32_t i = 0; workers != nullptr && i < workers->Count(); ++i)
        if ((*workers)[i] != nullptr && (*workers)[i]->get_IsConnected()) return true;
    return false;
}

bool ClientBusy() {
    auto* services = MorvaEngine::Object::FindObjectsOfType<Pinwale::Network::HTTPService>();
    for (int32_t i = 0; services != nullptr && i < services->Length(); ++i) {
        auto* service = (*services)[i];
        if (PoolBusy(service->get_WwwPool()) || PoolBusy(service->get_WebClientPool())) return true;
    }
    auto* threads = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::SimpleThread>();
    for (int32_t i = 0; threads != nullptr && i < threads->Length(); ++i)
        if ((*threads)[i]->get_PendingCount() > 0) return true;
    return false;
}
}  // namespace

void ApiWorldTest::Settle(int frames) {
    for (int i = 0; i < frames; ++i) FrameAfterPause();
    // A loaded machine (or a sanitizer build) can take longer than the frames asked for to finish an
    // exchange and hand its parsing back; wait for that, bounded, so a request left hanging on purpose
    // only costs the bound.
    for (int i = 0; i < 2000 && ClientBusy(); ++i) FrameAfterPause();
}

gameapitest::ApiOutcome ApiWorldTest::SendAnswered(const gameapitest::ApiRow& row) {
    Server().Answer(row.path, gameapitest::SignedBody(row.answer()));
    gameapitest::ApiOutcome outcome;
    row.send(&outcome);
    Pump([&] { return outcome.Done(); });
    return outcome;
}

PopupView ApiWorldTest::Popup() {
    PopupView view;
    if (!CommonPopup::get_Instance()->get_IsShowPopup()) return view;
    CommonPopupComponent* box = NewestBox();
    if (box == nullptr) return view;
    view.shown = true;
    view.title = U(box->dialogTitle->get_text());
    view.message = U(box->dialogMessage->get_text());
    view.left = Caption(box->leftButton.Get());
    view.right = Caption(box->rightButton.Get());
    view.middle = Caption(box->middleButton.Get());
    return view;
}

void ApiWorldTest::ClearPopups() {
    CommonPopup::ResetForTests();
    auto* all = MorvaEngine::Object::FindObjectsOfType<CommonPopupComponent>();
    for (int32_t i = 0; i < all->Length(); ++i)
        MorvaEngine::Object::DestroyImmediate(all->Get()[i]->get_gameObject(), false);
}

void ApiWorldTest::PressLeftOrMiddle() { CommonPopup::get_Instance()->ForceOnClickLeftButton(); }

void ApiWorldTest::PressRight() {
    if (CommonPopupComponent* box = NewestBox()) box->OnClickRight();
}

bool ApiWorldTest::LevelRequested(const char* name) {
    const std::string wanted = std::string("Level '") + name + "'";
    bool found = false;
    for (const std::string& line : TakeEngineLog()) found = found || line.find(wanted) != std::string::npos;
    return found;
}

std::vector<std::string> ApiWorldTest::DebugLines(const char* caller) {
    const std::string prefix = std::string(caller) + ": ";
    std::vector<std::string> out;
    for (std::string& line : TakeLoggerLines("Debug")) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos) out.push_back(line.substr(at + prefix.size()));
    }
    return out;
}

}  // namespace apitest
