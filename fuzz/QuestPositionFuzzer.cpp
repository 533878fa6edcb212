// Position texts ("section-area-stage") as the stage select reads them from the preferences and its parameters:
// any text ends in three positive numbers or the section's first stage, and a text that reads gives itself back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/menus/quest-stage-select/QuestStageSelectView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    using Vantor::Menus::QuestStageSelect::QuestPosition;
    const QuestPosition p = QuestPosition::Parse(std::u16string_view(text), 7);
    if (!p.valid) {
        if (p.section != 7 || p.area != 1 || p.stage != 1) std::abort();
        return 0;
    }
    if (p.section < 1 || p.area < 1 || p.stage < 1) std::abort();
    const std::string again = std::to_string(p.section) + "-" + std::to_string(p.area) + "-" + std::to_string(p.stage);
    const QuestPosition q = QuestPosition::Parse(std::u16string(again.begin(), again.end()), 7);
    if (!q.valid || q.section != p.section || q.area != p.area || q.stage != p.stage) std::abort();
    return 0;
}
