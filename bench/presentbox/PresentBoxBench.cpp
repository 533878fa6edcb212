// A box of 10,000 presents: the tab's Edit (the container shows the first page of 50, making the page's cells
// from the cell prefab) against instantiating 10,000 one-component objects, one inactive object per present;
// receiving a page (the received ids' one removal as the command makes it, the page's rows, already built as a
// player sees them, handed the next 50 presents and built again) against destroying 50 one-component objects,
// and against that with the direct work of showing the next page: 50 rows' three texts and a picture set.
// Receiving is measured over a box of alike presents (one kind, one amount: the rows' texts stay) and over one
// whose every present has an amount of its own (each row's title line changes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/ScenePrefabs.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentBoxScreen.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/model/PresentModels.h"
#include "game/model/tests/ModelTestWorld.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using MorvaEngine::GameObject;
using System::String;
using namespace Vantor::Menus::PresentBox;
using Vantor::Model::Present;

constexpr int kPresents = 10000;
constexpr int kPage = ContainerController::MaxEachGridPage;

GameObject* Child(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

struct BoxWorld : masterdatatest::MasterGameWorldTest {
    managed::Handle<GameObject> cellPrefab, thumbPrefab, plainPrefab, root;
    managed::Handle<ContainerController> container;
    managed::Handle<TabViewModel> tab;
    managed::Handle<managed::List<Present*>> presents, distinct;
    // The direct work's rows (three labels and a picture each), their two sets of texts and two pictures.
    managed::Handle<managed::List<GameObject*>> rows;
    managed::Handle<managed::List<String*>> texts[2];
    managed::Handle<MorvaEngine::Texture2D> images[2];

    void TestBody() override {}

    BoxWorld() {
        // The world a player has: the whole game assembly, every engine manager, frames on a stepped clock, and
        // the master database the rows' texts and their pictures' records come from (without one each text
        // looks for the database file again).
        MasterGameWorldTest::SetUp();
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        SampleData::MasterTable pictures = SampleData::RawImageTableColumns();
        for (const char* path : {"Items/0001/thumb.pb", "Thumbnail/bg_coin.pb"})
            pictures.rows.push_back({std::to_string(pictures.rows.size() + 1), "", path, "1", "100", ""});
        WriteMasterDatabase({modeltest::SampleTable("m_dictionary"), modeltest::SampleTable("m_constant"), pictures});
        // The cell as its prefab has it: the row script and its four parts.
        GameObject* cell = Child("PresentListCell", nullptr);
        cell->SetActive(false);
        auto* controller = cell->AddComponent<CellController>();
        controller->title = Child("Title", cell)->AddComponent<UILabel>();
        controller->description = Child("Description", cell)->AddComponent<UILabel>();
        controller->expiration = Child("Expiration", cell)->AddComponent<UILabel>();
        controller->thumbnail = Child("Thumbnail", cell)->AddComponent<Vantor::Common::CommonThumbnailHolder>();
        cellPrefab.Reset(cell);
        // The common thumbnail a cell's holder loads when the row is built.
        GameObject* thumb = Child("CommonThumbnail", nullptr);
        thumb->SetActive(false);
        auto* view = thumb->AddComponent<Vantor::Common::CommonThumbnailView>();
        view->background = Child("Background", thumb)->AddComponent<UITexture>();
        view->thumbnail = Child("Thumbnail", thumb)->AddComponent<UITexture>();
        view->frame = Child("Frame", thumb)->AddComponent<UISprite>();
        view->characterElement = Child("CharacterElement", thumb)->AddComponent<UISprite>();
        view->characterElement->set_enabled(false);
        thumbPrefab.Reset(thumb);
        ServeResource("Default/Prefabs/Common/CommonThumbnail", thumb);
        Vantor::Common::SetScenePrefabForTests(String::New(ContainerController::PresentPrefabPath), cell);
        GameObject* plain = Child("Plain", nullptr);
        plain->SetActive(false);
        plain->AddComponent<UILabel>();
        plainPrefab.Reset(plain);

        root.Reset(Child("Container_0", nullptr));
        auto* box = root->AddComponent<ContainerController>();
        GameObject* scroll = Child("Scroll", root.Get());
        // A scroll view moves the panel it sits on.
        scroll->AddComponent<UIPanel>();
        box->scrollView = scroll->AddComponent<UIScrollView>();
        box->grid = Child("Grid", scroll)->AddComponent<UIGrid>();
        container.Reset(box);
        tab.Reset(managed::New<TabViewModel>());
        box->Initialize(tab.Get(), nullptr);
        ContainerController* target = box;
        using ListHandler = Pinwale::BindableList<Present*>::Handler;
        tab->get_Presents()->Bind(managed::NewDelegate<ListHandler>(
            [target](System::Object* s, ContainerController::ListArgs* e) { target->OnEditted(s, e); }));
        tab->get_Presents()->Bind(managed::NewDelegate<ListHandler>(
            [target](System::Object* s, ContainerController::ListArgs* e) { target->OnRemoved(s, e); }));
        presents.Reset(managed::New<managed::List<Present*>>());
        distinct.Reset(managed::New<managed::List<Present*>>());
        for (int i = 0; i < kPresents; ++i) {
            auto* present = managed::New<Present>();
            present->set_Id(i + 1);
            present->set_ContentType(MORVA_LITERAL("coin"));
            presents->Add(present);
            // Coins of amounts 1 to 10,000 arrived a month ago, a message of the dictionary their description.
            auto* own = managed::New<Present>();
            own->set_Id(i + 1);
            own->set_ContentType(MORVA_LITERAL("coin"));
            own->set_Amount(i + 1);
            own->set_Description(MORVA_LITERAL("common_present"));
            own->set_Created(MORVA_LITERAL("2026-12-01 10:00:00"));
            own->set_Expiration(MORVA_LITERAL("2027-06-30 10:00:00"));
            distinct->Add(own);
        }
        rows.Reset(managed::New<managed::List<GameObject*>>());
        // Under a panel, as the box's rows are.
        GameObject* page = Child("Page", nullptr);
        page->AddComponent<UIPanel>();
        for (int i = 0; i < kPage; ++i) {
            GameObject* row = Child("Row", page);
            Child("Title", row)->AddComponent<UILabel>();
            Child("Description", row)->AddComponent<UILabel>();
            Child("Expiration", row)->AddComponent<UILabel>();
            Child("Picture", row)->AddComponent<UITexture>();
            rows->Add(row);
        }
        for (int set = 0; set < 2; ++set) {
            texts[set].Reset(managed::New<managed::List<String*>>());
            for (int i = 0; i < kPage; ++i) {
                const std::string amount = std::to_string(set * kPage + i + 1);
                texts[set]->Add(String::New(amount + " coins"));
                texts[set]->Add(String::New("A present for you " + amount));
                texts[set]->Add(String::New(std::to_string(set + 1) + " days ago"));
            }
            images[set].Reset(managed::New<MorvaEngine::Texture2D>(4, 4, MorvaEngine::TextureFormat::RGBA32, false));
        }
    }
    // The container's cells go, outside the timing.
    void ClearCells() {
        auto* cells = container->cells.Get();
        for (int32_t i = 0; i < cells->get_Count(); ++i)
            MorvaEngine::Object::DestroyImmediate(cells->get_Item(i)->get_gameObject());
        cells->Clear();
        Frames(1);
    }
    // The page on screen is built (its rows' Start) before the player can receive it.
    void BuildPage() { Frames(1); }
    void Fill(bool own = false) {
        auto* copy = managed::New<managed::List<Present*>>();
        copy->AddRange(own ? distinct.Get() : presents.Get());
        tab->get_Presents()->Edit(copy);
    }
};

BoxWorld& World() {
    static BoxWorld world;
    return world;
}

// Each case's timed work sits in a function of its own, so its instructions can be counted alone (callgrind
// --toggle-collect='*Timed*').
[[gnu::noinline]] void TimedEdit(BoxWorld& world) { world.Fill(); }
[[gnu::noinline]] void TimedInstantiate(BoxWorld& world, std::vector<managed::Handle<GameObject>>& made) {
    for (int i = 0; i < kPresents; ++i) {
        auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(world.plainPrefab.Get()));
        copy->SetActive(false);
        made[i].Reset(copy);
    }
}
[[gnu::noinline]] void TimedReceive(BoxWorld& world, PresentBoxCommand::IdList* received) {
    PresentBoxCommand::RemoveReceived(world.tab.Get(), received);
}
[[gnu::noinline]] void TimedDestroy(std::vector<managed::Handle<GameObject>>& made) {
    for (auto& object : made) MorvaEngine::Object::DestroyImmediate(object.Get());
}
// The 50 destroys, then each row's three texts and its picture set from what is at hand.
[[gnu::noinline]] void TimedDestroyAndSetRows(std::vector<managed::Handle<GameObject>>& made, BoxWorld& world,
                                              int set) {
    for (auto& object : made) MorvaEngine::Object::DestroyImmediate(object.Get());
    managed::List<String*>* texts = world.texts[set].Get();
    MorvaEngine::Texture2D* picture = world.images[set].Get();
    for (int i = 0; i < kPage; ++i) {
        MorvaEngine::Transform* row = world.rows->get_Item(i)->get_transform();
        row->GetChild(0)->GetComponent<UILabel>()->set_text(texts->get_Item(3 * i));
        row->GetChild(1)->GetComponent<UILabel>()->set_text(texts->get_Item(3 * i + 1));
        row->GetChild(2)->GetComponent<UILabel>()->set_text(texts->get_Item(3 * i + 2));
        row->GetChild(3)->GetComponent<UITexture>()->set_mainTexture(picture);
    }
}

void BM_EditShowsTheFirstPage(benchmark::State& state) {
    BoxWorld& world = World();
    for (auto _ : state) {
        TimedEdit(world);
        state.PauseTiming();
        world.ClearCells();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPresents);
}
BENCHMARK(BM_EditShowsTheFirstPage)->Unit(benchmark::kMillisecond);

void BM_InstantiateOneComponentObjects(benchmark::State& state) {
    BoxWorld& world = World();
    std::vector<managed::Handle<GameObject>> made(kPresents);
    for (auto _ : state) {
        TimedInstantiate(world, made);
        state.PauseTiming();
        for (auto& object : made) MorvaEngine::Object::DestroyImmediate(object.Get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPresents);
}
BENCHMARK(BM_InstantiateOneComponentObjects)->Unit(benchmark::kMillisecond);

// The page on screen received: the ids of its 50 presents, as the receive's answer names them.
void ReceiveAPage(benchmark::State& state, bool own) {
    BoxWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.Fill(own);
        world.BuildPage();
        auto* received = managed::New<PresentBoxCommand::IdList>();
        for (int i = 1; i <= kPage; ++i) received->Add(i);
        state.ResumeTiming();
        TimedReceive(world, received);
        state.PauseTiming();
        world.ClearCells();
        state.ResumeTiming();
    }
}
// A fixed count: each receive's untimed refill of the box costs a thousand times the receive, so a count chosen by
// time would refill the box for many minutes.
void BM_ReceiveAPage(benchmark::State& state) { ReceiveAPage(state, false); }
BENCHMARK(BM_ReceiveAPage)->Unit(benchmark::kMicrosecond)->Iterations(400);
void BM_ReceiveAPageOfPresentsOfTheirOwn(benchmark::State& state) { ReceiveAPage(state, true); }
BENCHMARK(BM_ReceiveAPageOfPresentsOfTheirOwn)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_DestroyOneComponentObjects(benchmark::State& state) {
    BoxWorld& world = World();
    std::vector<managed::Handle<GameObject>> made(kPage);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPage; ++i)
            made[i].Reset(managed::As<GameObject*>(MorvaEngine::Object::Instantiate(world.plainPrefab.Get())));
        state.ResumeTiming();
        TimedDestroy(made);
    }
}
BENCHMARK(BM_DestroyOneComponentObjects)->Unit(benchmark::kMicrosecond);

void BM_DestroyAndSetFiftyRows(benchmark::State& state) {
    BoxWorld& world = World();
    std::vector<managed::Handle<GameObject>> made(kPage);
    int set = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPage; ++i)
            made[i].Reset(managed::As<GameObject*>(MorvaEngine::Object::Instantiate(world.plainPrefab.Get())));
        set = 1 - set;  // every text and the picture differ from the ones before
        state.ResumeTiming();
        TimedDestroyAndSetRows(made, world, set);
    }
}
BENCHMARK(BM_DestroyAndSetFiftyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
