/*
 * Builds the inputs of the bundle tests in memory: repeatable payload bytes, streams made by the
 * real writer, a small serialized bundle file, and directories put together by hand. Payloads feed
 * file lists, and file lists feed streams. The hand-made directories skip the writer's file list
 * so that tests can state entries that do not fit their data. Failures in the writers are reported
 * as test failures, and the helper still returns what it has.
 */
#include "Runtime/Bundles/tests/BundleTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/Crc32.h"
#include "Runtime/Serialization/SerializedFileWriter.h"

namespace bundletest {

void RunOperationNow(PreloadManagerOperation* operation) {
    operation->Perform();
    operation->IntegrateMainThread();
    operation->InvokeCoroutine();
    // Gives up the reference the caller passed in, so a caller that wants to look at the operation
    // afterwards must retain it beforehand.
    operation->Release();
}

// The same size and seed give the same bytes every time. In each block of 64, the first 48 are
// text that ignores the seed and the last 16 are noise, so results of up to 48 bytes are equal for
// all seeds.
std::vector<uint8_t> MakeBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        // Advances for text bytes too, so the noise depends on the position as well as the seed;
        // unsigned overflow simply wraps.
        state = state * 1664525u + 1013904223u;
        // Runs of repeated text with noise every so often, so LZMA has work on both sides.
        bytes[i] = (i % 64) < 48 ? uint8_t("morva bundle payload "[i % 21]) : uint8_t(state >> 24);
    }
    return bytes;
}

std::vector<BundleStreamFile> MakeFiles(const std::vector<size_t>& sizes, const std::vector<std::string>& names) {
    std::vector<BundleStreamFile> files;
    for (size_t i = 0; i < sizes.size(); ++i) {
        BundleStreamFile file;
        // A list of names shorter than the sizes is allowed: with one name and three sizes, the
        // others become "CAB-1" and "CAB-2".
        file.name = i < names.size() ? names[i] : "CAB-" + std::to_string(i);
        // The seed comes from the index alone, so two calls with equal sizes give equal contents
        // whatever the names.
        file.data = MakeBytes(sizes[i], uint32_t(i + 7));
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<uint8_t> MakeStream(const std::vector<BundleStreamFile>& files, const BundleStreamOptions& options) {
    std::vector<uint8_t> stream;
    std::string error;
    EXPECT_TRUE(WriteBundleStream(files, options, &stream, &error)) << error;
    return stream;
}

std::vector<uint8_t> SingleFileStream(const std::vector<uint8_t>& file, const std::string& name, bool compressed) {
    std::vector<BundleStreamFile> files(1);
    files[0].name = name;
    files[0].data = file;
    BundleStreamOptions options;
    options.compressed = compressed;
    return MakeStream(files, options);
}

std::vector<uint8_t> HeroBundleFile(uint32_t runtimeCompatibility, bool withBundle, uint32_t scriptHash) {
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    Morva::AssetBundle* asset = CreateObject<Morva::AssetBundle>();
    asset->SetName("hero asset");
    AssetInfo info;
    info.asset = asset;
    // Index 0 and size 1 cover the single preload table entry, which is the asset itself.
    info.preloadIndex = 0;
    info.preloadSize = 1;
    bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(asset));
    bundle->m_Container.emplace("hero", info);
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = runtimeCompatibility;
    // Zero means no script entry at all, so an entry with a hash of zero cannot be requested.
    if (scriptHash != 0) {
        AssetBundleScriptInfo script;
        script.className = "HeroController";
        script.hash = scriptHash;
        bundle->m_ScriptCompatibility.push_back(script);
    }
    SerializedFileWriter writer;
    if (withBundle) writer.AddObject(*bundle, 1);
    // Without a bundle object the stand-in asset (itself of the bundle class) sits where no bundle
    // is looked for.
    writer.AddObject(*asset, withBundle ? 2 : 3);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.Write(bytes, SerializedFileWriteOptions()));
    // Both objects are kept until the writer is done, since it was given the objects themselves to
    // write.
    DestroySingleObject(bundle);
    DestroySingleObject(asset);
    return bytes;
}

// One running CRC crosses file boundaries: files "ab" and "c" give the same value as a single
// "abc". Names and sizes do not count.
uint32_t FilesCrc(const std::vector<BundleStreamFile>& files) {
    uint32_t crc = Crc32Begin();
    for (const BundleStreamFile& file : files) crc = Crc32Update(crc, file.data.data(), file.data.size());
    return Crc32End(crc);
}

std::vector<uint8_t> MakeRawDecoded(const std::vector<RawEntry>& entries, size_t totalSize, uint32_t declaredCount) {
    std::vector<uint8_t> decoded;
    // Writes the highest byte first, so 200 becomes 00 00 00 C8.
    auto put = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) decoded.push_back(uint8_t(v >> (8 * i)));
    };
    // UINT32_MAX stands for the real number of entries; other values are written as given, even
    // when they disagree with the list.
    put(declaredCount == UINT32_MAX ? uint32_t(entries.size()) : declaredCount);
    for (const RawEntry& entry : entries) {
        decoded.insert(decoded.end(), entry.name.begin(), entry.name.end());
        decoded.push_back(0);
        put(entry.offset);
        put(entry.size);
    }
    // Filler only lengthens the data. A 25-byte directory with a total of 200 gets 175 bytes,
    // while a directory longer than the total is kept whole.
    if (decoded.size() < totalSize) decoded.resize(totalSize, 0x5A);
    return decoded;
}

std::string MakeTempFolder(const char* tag) {
    std::string pattern = std::string("/tmp/morva-") + tag + "-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
    // terminating zero. If it fails, the result is an empty string, which callers have to check.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    const char* made = mkdtemp(buffer.data());
    return made != nullptr ? std::string(made) : std::string();
}

}  // namespace bundletest
