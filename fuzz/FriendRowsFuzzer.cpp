// Friend records from the server as the friend screen shows them: the input is a friend-list answer's text
// read by the answer's reader; every record of every list then fills a friend row (on each tab, with its
// status's button) and a search row, with huge and negative times, long comments and surrogate pairs,
// inline codes and odd statuses; and the sorters' comparison of every pair must be a total order
// (antisymmetric, and consistent over each triple) in all three sort kinds. Refused answers must fail as
// managed exceptions, and a shown name or comment must never have its codes read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendListItems.h"
#include "game/model/FriendModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Friend;

struct RowsWorld {
    managed::Handle<FriendListItemView> row;
    managed::Handle<SearchListItemView> search;
};

UILabel* Label(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go->AddComponent<UILabel>();
}
GameObject* Button(GameObject* parent) {
    auto* go = managed::New<GameObject>(System::String::New("Button"));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

RowsWorld& World() {
    static RowsWorld world;
    static bool started = false;
    if (started) return world;
    started = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
    auto* root = managed::New<GameObject>(System::String::New("FriendListItem"));
    auto* row = root->AddComponent<FriendListItemView>();
    row->level = Label(root, "Level");
    row->userName = Label(root, "Name");
    row->snsName = Label(root, "SnsName");
    row->friendMessage = Label(root, "Comment");
    row->lastLoginDate = Label(root, "LastLogin");
    row->allowLimit = Label(root, "AllowLimit");
    row->cancelFriendBtn = Button(root);
    row->sendFriendBtn = Button(root);
    row->allowFriendBtn = Button(root);
    row->clearBtn = Button(root);
    world.row.Reset(row);
    auto* searchRoot = managed::New<GameObject>(System::String::New("SearchListItem"));
    auto* search = searchRoot->AddComponent<SearchListItemView>();
    search->level = Label(searchRoot, "Level");
    search->userName = Label(searchRoot, "Name");
    search->friendMessage = Label(searchRoot, "Comment");
    search->lastLoginDate = Label(searchRoot, "LastLogin");
    search->allowButton = Button(searchRoot);
    search->cancelButton = Button(searchRoot);
    search->removeButton = Button(searchRoot);
    search->demandButton = Button(searchRoot);
    world.search.Reset(search);
    return world;
}

int Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_friend_rows: %s\n", what);
    std::abort();
}

void CheckOrder(managed::List<Friend*>* all) {
    auto* sorter = managed::New<BaseFriendSort>(managed::NoConstructorTag{});  // no master data: rarity 0
    const int32_t n = all->get_Count() < 12 ? all->get_Count() : 12;
    for (SortType type : {SortType::Level, SortType::Demand, SortType::LoginDate}) {
        sorter->sortType = type;
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                Friend* a = all->get_Item(i);
                Friend* b = all->get_Item(j);
                const int ab = Sign(sorter->CompareFriend(a, b));
                if (ab != -Sign(sorter->CompareFriend(b, a))) Fail("the comparison is not antisymmetric");
                for (int32_t k = 0; k < n; ++k) {
                    Friend* c = all->get_Item(k);
                    if (ab <= 0 && Sign(sorter->CompareFriend(b, c)) <= 0 && Sign(sorter->CompareFriend(a, c)) > 0)
                        Fail("the comparison is not transitive");
                }
            }
        }
        // The sort itself must finish and keep every record.
        auto* copy = managed::New<managed::List<Friend*>>();
        copy->AddRange(all);
        copy->Sort([sorter](Friend* x, Friend* y) { return sorter->CompareFriend(x, y); });
        if (copy->get_Count() != all->get_Count()) Fail("the sort lost records");
    }
}

void CheckShownAsTyped(UILabel* label) {
    if (label->get_supportEncoding()) Fail("a player's text is read for codes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RowsWorld& world = World();
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data), size));
    FriendListResponse* response = nullptr;
    System::Exception* refused = managed::CatchManaged(
        [&] { response = FriendListResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(text)); });
    if (refused != nullptr || response == nullptr) return 0;
    auto* all = managed::New<managed::List<Friend*>>();
    for (auto* list : {response->FriendList, response->SNSFriendList, response->SendDemandFriendList,
                       response->ReceiveDemandFriendList, response->SearchFriendList})
        if (list != nullptr) all->AddRange(list);
    for (int32_t i = 0; i < all->get_Count() && i < 64; ++i) {
        Friend* record = all->get_Item(i);
        // The rows' picture download is left out: the fuzz world has no network.
        record->set_SNSName(nullptr);
        for (Tab tab : {Tab::Friend, Tab::SNS, Tab::Demand}) {
            System::Exception* error = managed::CatchManaged([&] {
                world.row->friendModel = record;
                world.row->SetFirstViewData(tab);
                world.row->ButtonInfoUpdate();
            });
            if (error != nullptr) {
                std::fprintf(stderr, "fuzz_friend_rows: %s\n", managed::ToUTF8(error->ToString()).c_str());
                std::abort();
            }
            CheckShownAsTyped(world.row->userName.Get());
            CheckShownAsTyped(world.row->friendMessage.Get());
        }
        System::Exception* error = managed::CatchManaged([&] {
            world.search->friendModel = record;
            world.search->SetFirstViewData();
        });
        if (error != nullptr) {
            std::fprintf(stderr, "fuzz_friend_rows: %s\n", managed::ToUTF8(error->ToString()).c_str());
            std::abort();
        }
        CheckShownAsTyped(world.search->friendMessage.Get());
    }
    CheckOrder(all);
    return 0;
}
