// The screen check's rules on a busy screen of 960 x 640 (the check runs once per settled screen, goal ≤ 5 ms):
// a background, a header of 8 captioned buttons, a clipped list of 120 rows (a framed button, its caption, an icon,
// a level and a count each, the rows below the list's edge culled by it): 745 items; with a popup over them (/1: a
// dimming backdrop, its window, title, message and two buttons) 755, most of them hidden by the backdrop. The
// baseline is one pass testing each item against the screen's edges, the least any check of the same items does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/sample-behaviours/ScreenCheck.h"

namespace {

using Sample::ScreenItem;
using Sample::ScreenRect;
using Kind = ScreenItem::Kind;

ScreenItem Item(Kind kind, std::string path, ScreenRect rect, int64_t order, std::string text = std::string()) {
    ScreenItem item;
    item.kind = kind;
    item.path = std::move(path);
    item.drawn = item.widget = rect;
    item.order = order;
    item.text = std::move(text);
    item.frame = kind == Kind::Sprite;
    return item;
}

std::vector<ScreenItem> BusyScreen(bool popup) {
    std::vector<ScreenItem> items;
    items.push_back(Item(Kind::Texture, "Screen/Background", {0, 0, 960, 640}, 0));
    for (int i = 0; i < 8; ++i) {
        const std::string path = "Screen/Header/Button[" + std::to_string(i + 1) + "]";
        const float x = 10 + i * 118.0f;
        items.push_back(Item(Kind::Sprite, path, {x, 590, x + 110, 630}, 10));
        items.push_back(Item(Kind::Button, path, {x, 590, x + 110, 630}, 10));
        items.push_back(Item(Kind::Label, path + "/Label", {x + 8, 598, x + 102, 622}, 11, "Menu"));
    }
    const ScreenRect list{20, 60, 940, 580};
    for (int row = 0; row < 120; ++row) {
        const std::string path = "Screen/List/Grid/Row[" + std::to_string(row + 1) + "]";
        const float y = 570 - row * 64.0f;
        std::vector<ScreenItem> parts = {
            Item(Kind::Sprite, path, {30, y - 60, 930, y}, 20),
            Item(Kind::Button, path, {30, y - 60, 930, y}, 20),
            Item(Kind::Sprite, path + "/Icon", {40, y - 55, 90, y - 5}, 21),
            Item(Kind::Label, path + "/Title", {100, y - 30, 600, y - 6}, 22, "ボスを3体倒す"),
            Item(Kind::Label, path + "/Level", {100, y - 56, 250, y - 34}, 22, "Lv.12"),
            Item(Kind::Label, path + "/Count", {700, y - 44, 900, y - 16}, 22, "3/10"),
        };
        parts[2].frame = false;
        for (ScreenItem& part : parts) {
            part.clipped = true;
            part.clip = list;
            part.clipScrolls = true;
            items.push_back(std::move(part));
        }
    }
    if (!popup) return items;
    items.push_back(Item(Kind::Sprite, "Popup/Dim", {0, 0, 960, 640}, 100));
    items.back().alpha = 0.6f;
    items.push_back(Item(Kind::Sprite, "Popup/Window", {180, 120, 780, 520}, 101));
    items.push_back(Item(Kind::Label, "Popup/Window/Title", {200, 460, 760, 500}, 102, "Account link"));
    items.push_back(Item(Kind::Label, "Popup/Window/Message", {200, 260, 760, 440}, 102, "Link this account?"));
    for (int i = 0; i < 2; ++i) {
        const std::string path = i == 0 ? "Popup/Window/Yes" : "Popup/Window/No";
        const float x = 220 + i * 280.0f;
        items.push_back(Item(Kind::Sprite, path, {x, 140, x + 240, 200}, 103));
        items.push_back(Item(Kind::Button, path, {x, 140, x + 240, 200}, 103));
        items.push_back(Item(Kind::Label, path + "/Label", {x + 10, 150, x + 230, 190}, 104, i == 0 ? "Yes" : "No"));
    }
    return items;
}

Sample::ScreenCheckContext Context() {
    Sample::ScreenCheckContext context;
    context.formatKeys = {"param", "value", "name", "gold", "type"};
    for (int i = 0; i < 400; ++i) context.dictionaryKeys.insert("ui_sample_key_" + std::to_string(i));
    return context;
}

void BM_ScreenCheck(benchmark::State& state) {
    const std::vector<ScreenItem> items = BusyScreen(state.range(0) != 0);
    const Sample::ScreenCheckContext context = Context();
    size_t findings = 0;
    for (auto _ : state) {
        findings = Sample::CheckScreen(items, context).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["items"] = double(items.size());
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_ScreenCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EdgePassBaseline(benchmark::State& state) {
    const std::vector<ScreenItem> items = BusyScreen(state.range(0) != 0);
    for (auto _ : state) {
        int outside = 0;
        for (const ScreenItem& item : items)
            outside += item.drawn.x0 < 0 || item.drawn.y0 < 0 || item.drawn.x1 > 960 || item.drawn.y1 > 640;
        benchmark::DoNotOptimize(outside);
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_EdgePassBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
