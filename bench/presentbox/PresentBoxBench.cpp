// A box of 10,000 presents: the tab's Edit (the container makes one inactive cell per present from the cell
// prefab and shows the first page of 50) against instantiating 10,000 one-component objects; receiving a page
// (one RemoveAll of the 50 presents on screen, their cells taken off the grid and destroyed, the next page
// shown) against destroying 50 one-component objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/ScenePrefabs.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentBoxScreen.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/model/PresentModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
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

struct BoxWorld : gametest::GameWorldTest {
    managed::Handle<GameObject> cellPrefab, plainPrefab, root;
    managed::Handle<ContainerController> container;
    managed::Handle<TabViewModel> tab;
    managed::Handle<managed::List<Present*>> presents;

    void TestBody() override {}

    BoxWorld() {
        // The world a player has: the whole game assembly, every engine manager, frames on a stepped clock.
        GameWorldTest::SetUp();
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The cell as its prefab has it: the row script and its four parts.
        GameObject* cell = Child("PresentListCell", nullptr);
        cell->SetActive(false);
        auto* controller = cell->AddComponent<CellController>();
        controller->title = Child("Title", cell)->AddComponent<UILabel>();
        controller->description = Child("Description", cell)->AddComponent<UILabel>();
        controller->expiration = Child("Expiration", cell)->AddComponent<UILabel>();
        controller->thumbnail = Child("Thumbnail", cell)->AddComponent<Vantor::Common::CommonThumbnailHolder>();
        cellPrefab.Reset(cell);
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
        for (int i = 0; i < kPresents; ++i) {
            auto* present = managed::New<Present>();
            present->set_Id(i + 1);
            present->set_ContentType(MORVA_LITERAL("coin"));
            presents->Add(present);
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
    void Fill() {
        auto* copy = managed::New<managed::List<Present*>>();
        copy->AddRange(presents.Get());
        tab->get_Presents()->Edit(copy);
    }
};

BoxWorld& World() {
    static BoxWorld world;
    return world;
}

void BM_EditMakesOneCellPerPresent(benchmark::State& state) {
    BoxWorld& world = World();
    for (auto _ : state) {
        world.Fill();
        state.PauseTiming();
        world.ClearCells();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPresents);
}
BENCHMARK(BM_EditMakesOneCellPerPresent)->Unit(benchmark::kMillisecond);

void BM_InstantiateOneComponentObjects(benchmark::State& state) {
    BoxWorld& world = World();
    std::vector<managed::Handle<GameObject>> made(kPresents);
    for (auto _ : state) {
        for (int i = 0; i < kPresents; ++i) {
            auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(world.plainPrefab.Get()));
            copy->SetActive(false);
            made[i].Reset(copy);
        }
        state.PauseTiming();
        for (auto& object : made) MorvaEngine::Object::DestroyImmediate(object.Get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPresents);
}
BENCHMARK(BM_InstantiateOneComponentObjects)->Unit(benchmark::kMillisecond);

void BM_ReceiveAPage(benchmark::State& state) {
    BoxWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.Fill();
        auto* received = managed::New<managed::List<int64_t>>();
        for (int i = 1; i <= kPage; ++i) received->Add(i);
        auto* match = managed::NewDelegate<Pinwale::BindableList<Present*>::Match>(
            [received](Present* p) { return p->get_Id() <= received->get_Count(); });
        state.ResumeTiming();
        world.tab->get_Presents()->RemoveAll(match);
        state.PauseTiming();
        world.ClearCells();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReceiveAPage)->Unit(benchmark::kMicrosecond);

void BM_DestroyOneComponentObjects(benchmark::State& state) {
    BoxWorld& world = World();
    std::vector<managed::Handle<GameObject>> made(kPage);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPage; ++i)
            made[i].Reset(managed::As<GameObject*>(MorvaEngine::Object::Instantiate(world.plainPrefab.Get())));
        state.ResumeTiming();
        for (auto& object : made) MorvaEngine::Object::DestroyImmediate(object.Get());
    }
}
BENCHMARK(BM_DestroyOneComponentObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
