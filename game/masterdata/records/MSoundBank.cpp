/*
 * Finds the sound banks that still have to be downloaded and gives each its address and local
 * path. For a group, the last id recorded on the device is compared with the largest id in the
 * table, and the latest-version rows between them are the ones to fetch. GetUpdatingRequired picks
 * the groups from a tag and drops banks whose file path fails the path check. The same check
 * stands before the address and the local path, so both are null for a refused path.
 */
#include "game/masterdata/records/MSoundBank.h"

#include <algorithm>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/common/Config.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/SoundBankLocalIdManager.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace {
using SoundBankTable = family::Table<MSoundBank>;

// The condition with {0}, {1}, ... replaced by the integers.
std::string FilledCondition(std::string_view pattern, std::initializer_list<int32_t> values) {
    // Values fill the markers by position: 120 and 1 turn "id > {0} and flag = {1}" into "id > 120
    // and flag = 1". Each marker is replaced wherever it occurs, and the search can go on from the
    // inserted number because digits never form a marker.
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
    // In the order of the constructor's parameters and the SELECT_STMT columns, which must stay
    // aligned.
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
    // Stays 0 when the group has no rows, as the callback is then not run.
    int32_t last = 0;
    managed::ForEach<MSoundBank*>(
        SoundBankTable::LoadAll(std::string_view(FilledCondition(lastIdWhereQuery, {flag})))->GetEnumerator(),
        [&last](MSoundBank* bank) {
            last = bank->id_;
            // One row is enough: the query sorts by falling id and is limited to one.
            return false;
        });
    return last;
}

int32_t MSoundBank::GetDefaultFlagLastId() { return GetLastId(0); }
int32_t MSoundBank::GetTutorialFlagLastId() { return GetLastId(1); }

MSoundBank::Array* MSoundBank::GetRecentrySoundBank(int32_t id, int32_t flag) {
    // The id fills {0} and the flag {1}; swapping them would still give a valid query, but for the
    // wrong rows.
    return SoundBankTable::ToList(
               SoundBankTable::LoadAll(std::string_view(FilledCondition(newBankFlagWhereQuery, {id, flag}))))
        ->ToArray();
}

MSoundBank::Array* MSoundBank::GetRecentryDefaultSoundBank(int32_t id) { return GetRecentrySoundBank(id, 0); }
MSoundBank::Array* MSoundBank::GetRecentryTutorialSoundBank(int32_t id) { return GetRecentrySoundBank(id, 1); }

bool MSoundBank::HasSafeFilePath() {
    // Must come first, since front() below needs at least one character. A null or empty path is
    // refused without an error line.
    if (filePath_ == nullptr || filePath_->Length() == 0) return false;
    const std::u16string_view path = filePath_->View();
    // Two dots are refused anywhere in the text, so a name such as "a..b" fails too, not just a
    // parent folder step.
    const bool safe = path.front() != u'/' && path.find(u'\\') == std::u16string_view::npos &&
                      path.find(u'\0') == std::u16string_view::npos && path.find(u"..") == std::u16string_view::npos;
    if (!safe) {
        Debug::LogError(System::String::Concat(MORVA_LITERAL("Sound bank file path refused: "), filePath_));
    }
    return safe;
}

System::String* MSoundBank::get_Url() {
    if (!HasSafeFilePath()) return nullptr;
    // The host text is joined directly to "Audio", so it has to end with a slash. The version is
    // part of the address, which gives each version of a file its own.
    const std::string url = Common::Config::get_CurrentAssetsHost()->ToUTF8() + "Audio/iOS/v" +
                            std::to_string(version_) + "/" + filePath_->ToUTF8();
    return System::String::New(url);
}

System::String* MSoundBank::get_LocalPath() {
    if (!HasSafeFilePath()) return nullptr;
    // No separator is added here, so the directory path must bring its own at the end.
    return System::String::Concat(Common::SoundManager::GetSoundBankDirectoryPath(), filePath_);
}

MSoundBank::Array* MSoundBank::GetUpdatingRequiredOf(int32_t flag) {
    const int32_t local = SoundBankLocalIdManager::Get(flag);
    const int32_t last = GetLastId(flag);
    // With 55 recorded and 55 the largest id, nothing is left and the row query is skipped. With
    // 40 recorded, the rows from 41 to 55 that are their file's latest version are returned.
    if (local >= last) return Array::New(0);
    return GetRecentrySoundBank(local, flag);
}

MSoundBank::Array* MSoundBank::GetUpdatingRequiredDefaultFlag() { return GetUpdatingRequiredOf(0); }
MSoundBank::Array* MSoundBank::GetUpdatingRequiredTutorialFlag() { return GetUpdatingRequiredOf(1); }

MSoundBank::Array* MSoundBank::GetUpdatingRequired(System::String* tag) {
    std::string upper = tag != nullptr ? tag->ToUTF8() : std::string();
    // Only the letters a to z are changed, so the result does not depend on the locale and the
    // bytes of other UTF-8 characters stay as they are.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    // The groups stay in locals, where the collector sees them: this runs on a download thread, and a collection the
    // main thread starts meanwhile would free a group held only in malloc'd memory.
    Array* const defaults = upper.find("TUTORIAL") == std::string::npos ? GetUpdatingRequiredDefaultFlag() : nullptr;
    Array* const tutorials = GetUpdatingRequiredTutorialFlag();
    // A bank whose path could leave the bank folder is never downloaded.
    auto* kept = managed::New<System::Collections::Generic::List<MSoundBank*>>();
    // The order of this list is the order of the result: default banks first, then tutorial banks.
    // The default group is null for a tutorial tag.
    for (Array* group : {defaults, tutorials}) {
        if (group == nullptr) continue;
        for (MSoundBank* bank : *group)
            if (bank->HasSafeFilePath()) kept->Add(bank);
    }
    return kept->ToArray();
}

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
    MORVA_GETTER(Url);
    MORVA_GETTER(LocalPath);
    // Bound callers choose a group by tag or by the default and tutorial methods; those that take
    // a raw flag have no entry here.
    MORVA_METHOD(GetUpdatingRequired).Params("tag");
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetLatestSoundBank);
    MORVA_METHOD(GetDefaultFlagLastId);
    MORVA_METHOD(GetTutorialFlagLastId);
    MORVA_METHOD(GetRecentryDefaultSoundBank).Params("id");
    MORVA_METHOD(GetRecentryTutorialSoundBank).Params("id");
}

}  // namespace Vantor::Model::Orvels
