#pragma once
// Pellings.FileSystem: the index of what the resource manager downloaded into its cache folder
// "rmfs" (under the persistent folder): item name to version, mirrored as one TOC file per item in
// "rmfs/toc" so that it survives restarts. Downloads complete on transfer threads, so every access
// holds a reader-writer lock.
//
// Item names come from master data and name files below "rmfs": a name that is empty, absolute,
// holds "..", "\" or NUL, or whose path would leave "rmfs" is refused (reported once per call,
// nothing written or deleted).

#include <cstdint>

#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"

namespace System::Threading {
class ReaderWriterLockSlim;
}

namespace Pellings {

class FileSystem : public System::Object {
    MORVA_CLASS("Pellings", FileSystem, System::Object)
  public:
    // Makes "rmfs" and "rmfs/toc" when missing, then reads the TOC folder.
    FileSystem();

    // The cache folder and its TOC folder, fixed at their first use.
    static System::String* get_FSPath();
    static System::String* get_ToCPath();

    bool Contains(System::String* itemName);
    // -1 (with a report) before the index exists; KeyNotFoundException for a name it lacks.
    int32_t GetVersion(System::String* itemName);
    void AddEntry(System::String* itemName, int32_t version);
    // Deletes the data file and the TOC file too.
    void RemoveEntry(System::String* itemName);
    // Deletes every regular file below "rmfs" (TOC files included); folders stay, links are not followed.
    void Format();

    // Whether a name may become a path below "rmfs".
    static bool IsValidItemName(System::String* itemName);
    // The same, reporting a refused name once to the index's logger.
    static bool CheckItemName(System::String* itemName);
    // Base64 of the name's ASCII bytes with "/" as "_", plus ".toc".
    static System::String* ItemNameToFileName(System::String* itemName);
    // The reverse, from a TOC file's path; null when it does not decode.
    static System::String* FileNameToItemName(System::String* fileName);
    // MD5 of the version's four little-endian bytes, 32 lower-case hex digits.
    static System::String* IntToHash(int32_t version);
    // The version a TOC file records, or -1.
    static int32_t ReadVersion(System::String* path);

    System::Collections::Generic::Dictionary<System::String*, int32_t>* mapFiles = nullptr;
    System::Threading::ReaderWriterLockSlim* rwl = nullptr;
    System::Threading::ReaderWriterLockSlim* rwlFS = nullptr;

  private:
    void DeserializeTOC();
    // The TOC file of a name the map holds; written beside it and renamed over it.
    void Serialize(System::String* itemName);
};

}  // namespace Pellings
