#pragma once
// The limit break's arithmetic on plain values: the preview of a selection (gain, level, coins), the level an
// amount of experience reaches, and the gauge's loops and widths. Master rows may be missing or zero: a missing
// gain or coin counts 0, and a base without a positive experience per level takes no material.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Vantor::Menus::LimitBreak::Rules {

struct Growth {
    int32_t necessaryExp = 0;          // experience per limit-break level of the base's rarity
    std::map<int32_t, int32_t> gains;  // material rarity -> gained experience
    std::map<int32_t, int32_t> coins;  // base limit-break level -> coins per material
    int32_t maxLevel = 0;              // the highest limit-break level
    double identityBonus = 1.0;        // multiplier for materials of the base's own identity
};

struct Material {
    int32_t rarity = 0;
    bool sameIdentity = false;
};

struct Outcome {
    int32_t gainExp = 0;
    int32_t limitBreakLv = 0;
    int32_t necessaryCoin = 0;
    bool isLimitBreakMax = false;
    int32_t limitBreakExp = 0;  // the base's experience after the selection (capped at the last level)
    bool missingGain = false;   // a material's rarity had no gain row
    bool missingCoin = false;   // a level had no coin row
};

// The gain of one material: identity copies get ceiling(gain x bonus), the product rounded to single
// precision first; the result is clamped to the 32-bit range.
int32_t MaterialGain(int32_t gain, bool sameIdentity, double bonus);
// Experience after adding, capped at maxLevel x necessary; the level is experience / necessary. A non-positive
// necessary experience or maximum keeps both as they are.
int32_t CalcLevel(int32_t& limitBreakExp, int32_t addExp, int32_t necessaryExp, int32_t maxLevel, int32_t level);
// Materials in ascending gain (ties in selection order), each priced at the level reached before it.
Outcome Simulate(const Growth& growth, int32_t baseLevel, int32_t baseExp, const std::vector<Material>& materials);

struct Gauge {
    int32_t valueOnGauge = 0;
    int32_t loopCount = 0;
};
// Completed loops of maxValue; a value filling every loop shows the last loop full. A non-positive maximum
// shows an empty gauge.
Gauge GetGaugeInfo(int32_t value, int32_t maxValue, int32_t maxLoopCount);
// value / maxValue x width in single precision, truncated; 0 for a non-positive maximum.
int32_t CalcWidth(int32_t value, int32_t maxValue, int32_t maxWidth);
// The preview bar that shows the preview's last loop: the loops it spans beyond the current value, at most
// maxLoopCount and never below 0.
int32_t PreviewBarIndex(int32_t currentValue, int32_t previewValue, int32_t maxValue, int32_t maxLoopCount);

// A decimal constant text ("1.5"); the fallback for empty or malformed text.
double ParseDecimal(std::string_view text, double fallback);

}  // namespace Vantor::Menus::LimitBreak::Rules
