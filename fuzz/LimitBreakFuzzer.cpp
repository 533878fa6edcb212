// The limit break's preview and gauge over outside master rows and constants: lines of experience per level,
// maximum level, the identity bonus as text, gains ("rarity:gain,..."), coins ("level:coin,..."), the base's level
// and experience, and the materials ("rarity" or "rarity*" for the base's identity). Every preview stays inside
// its bounds: the level at most the maximum once a material applies, the gauge inside one loop, the preview bar
// inside the configured loops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/menus/character-powerup/LimitBreakRules.h"

namespace {
namespace R = Vantor::Menus::LimitBreak::Rules;

int32_t Int(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, separator) && parts.size() < 64) parts.push_back(part);
    return parts;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::stringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 8 && std::getline(in, line)) lines.push_back(line);
    lines.resize(8);
    R::Growth growth;
    growth.necessaryExp = Int(lines[0]);
    growth.maxLevel = Int(lines[1]);
    growth.identityBonus = R::ParseDecimal(lines[2], 1.0);
    for (const std::string& pair : Split(lines[3], ',')) {
        std::vector<std::string> kv = Split(pair, ':');
        if (kv.size() == 2) growth.gains[Int(kv[0])] = Int(kv[1]);
    }
    for (const std::string& pair : Split(lines[4], ',')) {
        std::vector<std::string> kv = Split(pair, ':');
        if (kv.size() == 2) growth.coins[Int(kv[0])] = Int(kv[1]);
    }
    std::vector<std::string> base = Split(lines[5], ',');
    base.resize(2);
    const int32_t baseLevel = Int(base[0]);
    const int32_t baseExp = Int(base[1]);
    std::vector<R::Material> materials;
    for (const std::string& m : Split(lines[6], ',')) materials.push_back({Int(m), !m.empty() && m.back() == '*'});

    const R::Outcome out = R::Simulate(growth, baseLevel, baseExp, materials);
    // A material applies only where a level above none can be reached: with a maximum of 0 or less (an unreadable
    // one reads as 0) nothing is accepted and the base keeps its level.
    if (!materials.empty() && growth.necessaryExp > 0 && growth.maxLevel > 0)
        Check(out.limitBreakLv <= growth.maxLevel);
    if (growth.maxLevel <= 0) Check(out.limitBreakLv == baseLevel && out.gainExp == 0);
    int32_t exp = baseExp;
    R::CalcLevel(exp, out.gainExp, growth.necessaryExp, growth.maxLevel, baseLevel);

    const int32_t width = Int(lines[7]);
    for (int32_t value : {baseExp, out.limitBreakExp, exp}) {
        const R::Gauge g = R::GetGaugeInfo(value, growth.necessaryExp, growth.maxLevel);
        if (growth.necessaryExp > 0) Check(g.valueOnGauge >= 0 && g.valueOnGauge <= growth.necessaryExp);
        Check(g.loopCount >= 0);
        R::CalcWidth(g.valueOnGauge, growth.necessaryExp, width);
    }
    const int32_t k = R::PreviewBarIndex(baseExp, out.limitBreakExp, growth.necessaryExp, growth.maxLevel);
    Check(k >= 0 && (growth.maxLevel <= 0 || k <= growth.maxLevel));
    return 0;
}
