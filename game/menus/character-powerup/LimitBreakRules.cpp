/*
 * Computes the limit break's numbers from plain values, without master-data access or shared
 * state. Simulate looks up each material's gain by rarity, scales it through MaterialGain and
 * hands it to CalcLevel, which carries the running experience from one material to the next.
 * GetGaugeInfo splits an amount of experience into completed loops and a remainder, and
 * PreviewBarIndex compares two such splits. Sums that could leave the 32-bit range are taken in 64
 * bits and clamped at the end.
 */
#include "game/menus/character-powerup/LimitBreakRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Vantor::Menus::LimitBreak::Rules {
namespace {
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

int32_t MaterialGain(int32_t gain, bool sameIdentity, double bonus) {
    if (!sameIdentity) return gain;
    const double product = static_cast<double>(gain) * bonus;
    if (std::isnan(product)) return gain;
    // Rounded to single precision before the ceiling: 15 x 1.5 gives 23, and 0.1-style products do not
    // creep up a whole point.
    const double clamped = std::clamp(product, -2147483648.0, 2147483647.0);
    const float single = static_cast<float>(clamped);
    return Clamp32(static_cast<int64_t>(std::ceil(static_cast<double>(single))));
}

int32_t CalcLevel(int32_t& limitBreakExp, int32_t addExp, int32_t necessaryExp, int32_t maxLevel, int32_t level) {
    // No level to reach (an unreadable maximum reads as none) must not take the level down to 0.
    if (necessaryExp <= 0 || maxLevel <= 0) return level;
    const int64_t cap = static_cast<int64_t>(std::max(maxLevel, 0)) * necessaryExp;
    // Widened before the addition, so a large gain cannot wrap. With 100 per level and 4 levels,
    // 350 + 120 is held at 400 and answers level 4, while 250 + 120 keeps 370 and answers level 3.
    const int64_t exp = std::min(static_cast<int64_t>(limitBreakExp) + addExp, cap);
    limitBreakExp = Clamp32(exp);
    return limitBreakExp / necessaryExp;
}

Outcome Simulate(const Growth& growth, int32_t baseLevel, int32_t baseExp, const std::vector<Material>& materials) {
    Outcome out;
    out.limitBreakLv = baseLevel;
    out.limitBreakExp = baseExp;
    if (growth.necessaryExp <= 0 || growth.maxLevel <= 0) {
        // Without a step of experience, or without a level above none, no level can be reached: nothing is
        // accepted.
        out.isLimitBreakMax = true;
        return out;
    }
    auto gainOf = [&growth, &out](const Material& m) {
        auto it = growth.gains.find(m.rarity);
        if (it == growth.gains.end()) {
            out.missingGain = true;
            return 0;
        }
        return it->second;
    };
    std::vector<std::pair<int32_t, Material>> sorted;
    sorted.reserve(materials.size());
    for (const Material& m : materials) sorted.emplace_back(gainOf(m), m);
    // The key is the gain before the identity bonus: a copy worth 15 that the bonus raises to 23
    // still comes ahead of a plain 20.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int64_t gainSum = 0;
    int64_t coinSum = 0;
    for (const auto& [base, m] : sorted) {
        const int32_t gain = MaterialGain(base, m.sameIdentity, growth.identityBonus);
        gainSum += gain;
        // Looked up before CalcLevel moves the level, so the material that reaches a level still
        // pays the previous level's price. At 100 per level from level 0, gains of 60, 60 and 60
        // pay the level 0 price twice and the level 1 price once.
        auto coin = growth.coins.find(out.limitBreakLv);
        if (coin == growth.coins.end())
            out.missingCoin = true;
        else
            coinSum += coin->second;
        out.limitBreakLv = CalcLevel(out.limitBreakExp, gain, growth.necessaryExp, growth.maxLevel, out.limitBreakLv);
    }
    // The full sum, including any part above the experience cap; the cap applies to limitBreakExp.
    out.gainExp = Clamp32(gainSum);
    out.necessaryCoin = Clamp32(coinSum);
    out.isLimitBreakMax = out.limitBreakLv >= growth.maxLevel;
    return out;
}

Gauge GetGaugeInfo(int32_t value, int32_t maxValue, int32_t maxLoopCount) {
    Gauge g;
    if (maxValue <= 0) return g;
    const int32_t v = std::max(value, 0);
    g.valueOnGauge = v;
    if (maxLoopCount <= 0) {
        // No level to loop through: the bar is at most full.
        g.valueOnGauge = std::min(v, maxValue);
        return g;
    }
    // With 100 per loop and 4 loops, 230 gives 2 loops and 30, and 200 gives 2 loops and 0. From
    // 400 on, the result is loop 3 with 100, a full bar instead of an empty one.
    const int32_t loops = std::min(v / maxValue, maxLoopCount);
    if (loops == maxLoopCount) {
        g.loopCount = maxLoopCount - 1;
        g.valueOnGauge = maxValue;
        return g;
    }
    g.loopCount = loops;
    g.valueOnGauge = v - loops * maxValue;
    return g;
}

int32_t CalcWidth(int32_t value, int32_t maxValue, int32_t maxWidth) {
    if (maxValue <= 0) return 0;
    const float w = static_cast<float>(value) / static_cast<float>(maxValue) * static_cast<float>(maxWidth);
    if (std::isnan(w)) return 0;
    // The upper bound is the largest float below 2 to the 31st; 2147483647 has no single-precision
    // value and would round up out of range.
    return Clamp32(static_cast<int64_t>(std::clamp(w, -2147483648.0f, 2147483520.0f)));
}

int32_t PreviewBarIndex(int32_t currentValue, int32_t previewValue, int32_t maxValue, int32_t maxLoopCount) {
    const int32_t k = GetGaugeInfo(previewValue, maxValue, maxLoopCount).loopCount -
                      GetGaugeInfo(currentValue, maxValue, maxLoopCount).loopCount;
    return std::max(0, std::min(k, maxLoopCount));
}

double ParseDecimal(std::string_view text, double fallback) {
    std::string copy(text);
    if (copy.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Text left over after the number also counts as malformed, so "1.5x" gives the fallback.
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(v)) return fallback;
    return v;
}

}  // namespace Vantor::Menus::LimitBreak::Rules
