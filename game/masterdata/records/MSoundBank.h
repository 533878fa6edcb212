#pragma once
// The sound-bank files of the asset server (table m_sound_bank): one row per version of a file, in two
// groups (default and tutorial banks). Row ids grow as rows are added and a changed file is a new row
// with a higher version, so the rows above the last downloaded id, at their file's latest version, are
// the banks still to download.
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Array.h"

namespace Vantor::Model::Orvels {

enum class MSoundBankSoundBankFlag : int32_t { DefaultBank = 0, TutorialBank = 1 };
MORVA_ENUM_NAMED("Vantor.Model.Orvels", MSoundBankSoundBankFlag, "MSoundBank/SoundBankFlag", DefaultBank, TutorialBank)

class MSoundBank : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MSoundBank, BaseMasterData)

  public:
    using SoundBankFlag = MSoundBankSoundBankFlag;
    using Array = managed::Array<MSoundBank*>;

    static constexpr const char* SELECT_STMT =
        "SELECT id, file_path, version, file_size, updated, flag, upload_member_id FROM m_sound_bank";
    // Conditions, filled with decimal integers ({0}, {1}).
    static constexpr const char* latestVersionBankWhereQuery =
        " version = ( SELECT max(version) FROM m_sound_bank a2 WHERE m_sound_bank.file_path = a2.file_path)";
    static constexpr const char* newBankFlagWhereQuery =
        " version = ( SELECT max(version) FROM m_sound_bank a2 WHERE m_sound_bank.file_path = a2.file_path) AND id > "
        "{0} and flag = {1} ORDER BY id ASC";
    static constexpr const char* lastIdWhereQuery = "flag = {0} ORDER BY id desc limit 1";

    MSoundBank(int32_t id, System::String* filePath, int32_t version, int32_t fileSize, System::String* updated,
               int32_t flag, int32_t uploadMemberId)
        : id_(id),
          filePath_(filePath),
          version_(version),
          fileSize_(fileSize),
          updated_(updated),
          flag_(flag),
          uploadMemberId_(uploadMemberId) {}

    int32_t get_Id() const { return id_; }
    System::String* get_FilePath() const { return filePath_; }
    int32_t get_Version() const { return version_; }
    int32_t get_FileSize() const { return fileSize_; }
    System::String* get_Updated() const { return updated_; }
    int32_t get_Flag() const { return flag_; }
    int32_t get_UploadMemberId() const { return uploadMemberId_; }
    bool get_IsDefaultFlag() const { return flag_ == 0; }
    bool get_IsTutorialFlag() const { return flag_ == 1; }
    // "<assets host>Audio/iOS/v<version>/<file path>"; null for a file path that is not a plain relative
    // path (see LocalPath).
    System::String* get_Url();
    // The sound manager's bank folder joined with the file path; null (one error line) when the path
    // could leave the folder: "..", a leading "/", "\\" or a NUL.
    System::String* get_LocalPath();

    static MSoundBank* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The latest version of every bank file, both groups.
    static MasterRecordSequence* GetLatestSoundBank();
    static int32_t GetDefaultFlagLastId();
    static int32_t GetTutorialFlagLastId();
    // The latest-version rows of a group above id, in ascending id order.
    static Array* GetRecentryDefaultSoundBank(int32_t id);
    static Array* GetRecentryTutorialSoundBank(int32_t id);
    // The banks a download group of the title still has to fetch: the tutorial group's for a tag holding
    // "TUTORIAL" (any letter case), else the default group's followed by the tutorial group's. Banks
    // without a local path are left out. A null tag counts as the default download.
    static Array* GetUpdatingRequired(System::String* tag);
    System::String* ToString() override;

    static auto Fields();

  private:
    // The group's largest id, 0 for an empty group.
    static int32_t GetLastId(int32_t flag);
    static Array* GetRecentrySoundBank(int32_t id, int32_t flag);
    // The group's banks above its recorded id, when the group has rows past it.
    static Array* GetUpdatingRequiredDefaultFlag();
    static Array* GetUpdatingRequiredTutorialFlag();
    static Array* GetUpdatingRequiredOf(int32_t flag);
    bool HasSafeFilePath();

    int32_t id_;
    System::String* filePath_;
    int32_t version_;
    int32_t fileSize_;
    System::String* updated_;
    int32_t flag_;
    int32_t uploadMemberId_;
};

}  // namespace Vantor::Model::Orvels
