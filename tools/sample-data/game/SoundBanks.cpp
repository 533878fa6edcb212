#include "tools/sample-data/game/SoundBanks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/audio/SoundBank.h"
#include "tools/sample-data/game/GameDescriptions.h"

namespace SampleData {
namespace {

constexpr int kToneRate = 48000;
constexpr float kLongestTone = 30.0f;  // seconds

void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A sine tone with 5 ms fades, as a 16-bit mono WAV file.
std::vector<uint8_t> ToneWav(float frequency, float seconds, float amplitude) {
    const uint32_t frames = uint32_t(std::lround(seconds * kToneRate));
    const uint32_t fade = std::min<uint32_t>(frames / 2, kToneRate / 200);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLE(out, 36 + frames * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, kToneRate, 4);
    PutLE(out, kToneRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        float gain = amplitude;
        if (fade > 0 && i < fade) gain *= float(i) / float(fade);
        if (fade > 0 && frames - i <= fade) gain *= float(frames - i - 1) / float(fade);
        const double v = gain * std::sin(2.0 * M_PI * frequency * double(i) / kToneRate);
        PutLE(out, uint32_t(uint16_t(int16_t(std::lround(v * 32767.0)))), 2);
    }
    return out;
}

bool Fail(const Description& d, const std::string& what, std::string& error) {
    error = d.path + ": " + what;
    return false;
}

bool ReadParameters(const Description& d, const rapidjson::Value& root, soundengine::SoundBankData& bank,
                    std::string& error) {
    auto list = root.FindMember("parameters");
    if (list == root.MemberEnd()) return true;
    if (!list->value.IsArray()) return Fail(d, "\"parameters\" is an array", error);
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return Fail(d, "a parameter is a JSON object", error);
        soundengine::BankParameter p;
        if (!GetString(d, entry, "name", p.name, error) || !GetFloat(d, entry, "min", p.minValue, error) ||
            !GetFloat(d, entry, "max", p.maxValue, error) || !GetFloat(d, entry, "default", p.defaultValue, error))
            return false;
        if (p.name.empty() || !(p.maxValue > p.minValue)) return Fail(d, "a parameter has a name and min < max", error);
        bank.parameters.push_back(p);
    }
    return true;
}

bool ReadMedia(const Description& d, const rapidjson::Value& root, soundengine::SoundBankData& bank,
               std::map<std::string, uint32_t>& index, std::string& error) {
    auto list = root.FindMember("media");
    if (list == root.MemberEnd()) return true;
    if (!list->value.IsArray()) return Fail(d, "\"media\" is an array", error);
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return Fail(d, "a medium is a JSON object", error);
        std::string name;
        float frequency = 440.0f, seconds = 0.2f, amplitude = 0.5f;
        if (!GetString(d, entry, "name", name, error) || !GetFloat(d, entry, "frequency", frequency, error) ||
            !GetFloat(d, entry, "seconds", seconds, error) || !GetFloat(d, entry, "amplitude", amplitude, error))
            return false;
        if (name.empty() || index.count(name) != 0) return Fail(d, "media have distinct names", error);
        if (!(frequency > 0.0f && frequency < kToneRate / 2) || !(seconds > 0.0f && seconds <= kLongestTone) ||
            !(amplitude > 0.0f && amplitude <= 1.0f))
            return Fail(d, "a tone of \"" + name + "\" is out of range", error);
        index[name] = uint32_t(bank.media.size());
        bank.media.push_back(soundengine::BankMedium{name, ToneWav(frequency, seconds, amplitude)});
    }
    return true;
}

bool ReadAction(const Description& d, const rapidjson::Value& entry, const std::map<std::string, uint32_t>& media,
                soundengine::BankAction& a, std::string& error) {
    if (!entry.IsObject()) return Fail(d, "an action is a JSON object", error);
    bool global = false, stopAll = false;
    int64_t transition = 0;
    std::string play, target;
    if (!GetBool(d, entry, "global", global, error) || !GetBool(d, entry, "stopAll", stopAll, error) ||
        !GetInt(d, entry, "transitionMs", transition, error) || !GetString(d, entry, "play", play, error))
        return false;
    a.scope = global ? soundengine::ActionScope::Global : soundengine::ActionScope::GameObject;
    if (transition < 0 || transition > 60000) return Fail(d, "\"transitionMs\" is 0 to 60000", error);
    a.transitionMs = uint32_t(transition);
    if (!play.empty()) {
        auto found = media.find(play);
        if (found == media.end()) return Fail(d, "no medium \"" + play + "\"", error);
        a.kind = soundengine::ActionKind::Play;
        a.medium = found->second;
        return GetBool(d, entry, "loop", a.looping, error) && GetString(d, entry, "volume", a.volumeParameter, error) &&
               GetBool(d, entry, "positioned", a.positioned, error);
    }
    if (stopAll) {
        a.kind = soundengine::ActionKind::StopAll;
        return true;
    }
    static const std::pair<const char*, soundengine::ActionKind> kTargets[] = {
        {"stop", soundengine::ActionKind::Stop},
        {"pause", soundengine::ActionKind::Pause},
        {"resume", soundengine::ActionKind::Resume}};
    for (const auto& [key, kind] : kTargets) {
        if (!GetString(d, entry, key, target, error)) return false;
        if (target.empty()) continue;
        a.kind = kind;
        a.target = target;
        return true;
    }
    return Fail(d, "an action plays, stops, pauses, resumes or stops all", error);
}

}  // namespace

bool BuildSoundBank(const Description& d, std::vector<uint8_t>& bytes, std::string& error) {
    const rapidjson::Value& root = *d.document;
    soundengine::SoundBankData bank;
    bank.name = d.name;
    std::map<std::string, uint32_t> media;
    if (!ReadParameters(d, root, bank, error) || !ReadMedia(d, root, bank, media, error)) return false;
    auto events = root.FindMember("events");
    if (events != root.MemberEnd()) {
        if (!events->value.IsArray()) return Fail(d, "\"events\" is an array", error);
        for (const rapidjson::Value& entry : events->value.GetArray()) {
            if (!entry.IsObject()) return Fail(d, "an event is a JSON object", error);
            soundengine::BankEvent event;
            if (!GetString(d, entry, "name", event.name, error)) return false;
            if (event.name.empty()) return Fail(d, "an event has a name", error);
            auto actions = entry.FindMember("actions");
            if (actions == entry.MemberEnd() || !actions->value.IsArray())
                return Fail(d, "event \"" + event.name + "\" lists its \"actions\"", error);
            for (const rapidjson::Value& action : actions->value.GetArray()) {
                soundengine::BankAction a;
                if (!ReadAction(d, action, media, a, error)) return false;
                event.actions.push_back(a);
            }
            bank.events.push_back(std::move(event));
        }
    }
    bytes = soundengine::WriteSoundBank(bank);
    return true;
}

bool WriteSoundBanks(const DescriptionSet& set, const std::string& dataFolder, std::string& error) {
    for (const Description& d : set.sounds) {
        std::vector<uint8_t> bytes;
        if (!BuildSoundBank(d, bytes, error)) return false;
        const std::string path = dataFolder + "/Raw/Audio/" + d.name + ".bnk";
        if (!WriteWholeFile(path, bytes.data(), bytes.size(), error)) return false;
        std::printf("wrote %s\n", path.c_str());
    }
    return true;
}

bool PublishSoundBanks(const DescriptionSet& set, const std::string& serverFolder, const std::string& rowTime,
                       std::vector<MasterTable>& tables, std::string& error) {
    struct Published {
        const Description* description;
        int64_t version;
        int64_t flag;
    };
    std::vector<Published> published;
    for (const Description& d : set.sounds) {
        auto list = d.document->FindMember("published");
        if (list == d.document->MemberEnd()) continue;
        if (!list->value.IsArray()) return Fail(d, "\"published\" is an array", error);
        for (const rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) return Fail(d, "a published version is a JSON object", error);
            Published p{&d, 0, 0};
            if (!GetInt(d, entry, "version", p.version, error) || !GetInt(d, entry, "flag", p.flag, error))
                return false;
            if (p.version < 1 || p.flag < 0 || p.flag > 1)
                return Fail(d, "a published version is 1 or more, its flag 0 (default) or 1 (tutorial)", error);
            published.push_back(p);
        }
    }
    // Rows are added as versions appear: every first version, then every second one, and so on.
    std::stable_sort(published.begin(), published.end(),
                     [](const Published& a, const Published& b) { return a.version < b.version; });
    MasterTable banks = SoundBankTableColumns();
    MasterTable events = SoundBankEventTableColumns();
    for (const Published& p : published) {
        std::vector<uint8_t> bytes;
        if (!BuildSoundBank(*p.description, bytes, error)) return false;
        const std::string filePath = p.description->name + ".bnk";
        const std::string path = serverFolder + "/Audio/iOS/v" + std::to_string(p.version) + "/" + filePath;
        if (!WriteWholeFile(path, bytes.data(), bytes.size(), error)) return false;
        const std::string bankId = std::to_string(banks.rows.size() + 1);
        banks.rows.push_back({bankId, filePath, std::to_string(p.version), std::to_string(bytes.size()), rowTime,
                              std::to_string(p.flag), "1"});
        soundengine::SoundBankData bank;
        std::string readError;
        if (soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &readError) !=
            soundengine::BankReadStatus::Ok)
            return Fail(*p.description, "the bank does not read back: " + readError, error);
        for (const soundengine::BankEvent& event : bank.events) {
            events.rows.push_back({std::to_string(events.rows.size() + 1), bankId, event.name,
                                   std::to_string(soundengine::NameId(event.name))});
        }
    }
    tables.push_back(std::move(banks));
    tables.push_back(std::move(events));
    return true;
}

}  // namespace SampleData
