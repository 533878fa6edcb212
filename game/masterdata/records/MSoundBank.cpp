#include "game/masterdata/records/MSoundBank.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using SoundBankTable = family::Table<MSoundBank>;

// The condition with {0}, {1}, ... replaced by the integers.
std::string FilledCondition(std::string_view pattern, std::initializer_list<int32_t> values) {
    std::string text(pattern);
    int index = 0;
    for (int32_t value : values) {
        const std::string marker = "{" + std::to_string(index++) + "}";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
            text.replace(at, marker.size(), std::to_string(value));
    }
    return text;
}
}  // namespace

auto MSoundBank::Fields() {
    return std::make_tuple(family::Field{"Id", &MSoundBank::id_}, family::Field{"FilePath", &MSoundBank::filePath_},
                           family::Field{"Version", &MSoundBank::version_},
                           family::Field{"FileSize", &MSoundBank::fileSize_},
                           family::Field{"Updated", &MSoundBank::updated_}, family::Field{"Flag", &MSoundBank::flag_},
                           family::Field{"UploadMemberId", &MSoundBank::uploadMemberId_});
}

MSoundBank* MSoundBank::LoadFromPK(int32_t id) { return SoundBankTable::LoadFromPK("id", id); }

MasterRecordSequence* MSoundBank::LoadAll(System::String* whereClause) { return SoundBankTable::LoadAll(whereClause); }

MasterRecordSequence* MSoundBank::GetLatestSoundBank() {
    return SoundBankTable::LoadAll(std::string_view(latestVersionBankWhereQuery));
}

int32_t MSoundBank::GetLastId(int32_t flag) {
    int32_t last = 0;
    managed::ForEach<MSoundBank*>(
        SoundBankTable::LoadAll(std::string_view(FilledCondition(lastIdWhereQuery, {flag})))->GetEnumerator(),
        [&last](MSoundBank* bank) {
            last = bank->id_;
            return false;
        });
    return last;
}

int32_t MSoundBank::GetDefaultFlagLastId() { return GetLastId(0); }
int32_t MSoundBank::GetTutorialFlagLastId() { return GetLastId(1); }

MSoundBank::Array* MSoundBank::GetRecentrySoundBank(int32_t id, int32_t flag) {
    return SoundBankTable::ToList(
               SoundBankTable::LoadAll(std::string_view(FilledCondition(newBankFlagWhereQuery, {id, flag}))))
        ->ToArray();
}

MSoundBank::Array* MSoundBank::GetRecentryDefaultSoundBank(int32_t id) { return GetRecentrySoundBank(id, 0); }
MSoundBank::Array* MSoundBank::GetRecentryTutorialSoundBank(int32_t id) { return GetRecentrySoundBank(id, 1); }

System::String* MSoundBank::ToString() { return SoundBankTable::ToString(this); }

MORVA_BIND(MSoundBank) {
    MORVA_GETTER(Id);
    MORVA_GETTER(FilePath);
    MORVA_GETTER(Version);
    MORVA_GETTER(FileSize);
    MORVA_GETTER(Updated);
    MORVA_GETTER(Flag);
    MORVA_GETTER(UploadMemberId);
    MORVA_GETTER(IsDefaultFlag);
    MORVA_GETTER(IsTutorialFlag);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetLatestSoundBank);
    MORVA_METHOD(GetDefaultFlagLastId);
    MORVA_METHOD(GetTutorialFlagLastId);
    MORVA_METHOD(GetRecentryDefaultSoundBank).Params("id");
    MORVA_METHOD(GetRecentryTutorialSoundBank).Params("id");
}

}  // namespace Vantor::Model::Orvels
