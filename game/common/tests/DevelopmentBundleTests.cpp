// The development bundle loader: a bundle file in the developer's folder hands its main asset to the request's
// callback (and is unloaded, the asset kept); a missing file ends the coroutine with the download's error and
// never calls back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "game/common/ResourcesManager.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace devbundletest {
namespace {

using gametest::S;
using Vantor::Managers::AssetRequest;
using Vantor::Managers::ResourcesManager;

// A stored bundle stream whose main asset is one text asset.
std::vector<uint8_t> TextBundle(const std::string& text) {
    // Both objects exist only to be serialized and are destroyed before the function returns, so
    // the loader can get the text only from the stream's bytes.
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    Morva::TextAsset* content = CreateObject<Morva::TextAsset>();
    content->SetName("notes");
    content->SetScriptText(text);
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(content);
    // The range of preload entries this asset needs: starting at 0 and one long, it covers exactly
    // the single entry pushed below. The two must be changed together.
    info.preloadIndex = 0;
    info.preloadSize = 1;
    bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(content));
    bundle->m_Container.emplace("notes", info);
    // The main asset uses the same record as the container entry "notes", so both lead to the one
    // text asset.
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    SerializedFileWriter writer;
    // The bundle points at the text asset, so both go into the same file, each under an id of its
    // own.
    writer.AddObject(*bundle, 1);
    writer.AddObject(*content, 2);
    std::vector<uint8_t> file;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(writer.Write(file, SerializedFileWriteOptions()));
    DestroySingleObject(bundle);
    DestroySingleObject(content);
    std::vector<BundleStreamFile> files(1);
    files[0].name = "CAB-notes";
    files[0].data = file;
    std::vector<uint8_t> stream;
    std::string error;
    BundleStreamOptions options;
    options.compressed = false;
    EXPECT_TRUE(WriteBundleStream(files, options, &stream, &error)) << error;
    return stream;
}

class DevelopmentBundleTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The base address is static and ends in a slash, so the tests can request bare file names
        // from the test's folder.
        ResourcesManager::set_BaseUrl(S(("file://" + Folder() + "/").c_str()));
        loader_ = managed::New<MorvaEngine::GameObject>(S("Loader"))->AddComponent<ResourcesManager>();
    }
    void TearDown() override {
        // Cleared so that the folder of this test doesn't remain as the base address for later
        // tests.
        ResourcesManager::set_BaseUrl(nullptr);
        GameWorldTest::TearDown();
    }
    AssetRequest* Request(const char* name) {
        return managed::New<AssetRequest>(
            S(name), managed::NewDelegate<AssetRequest::CallbackDelegate>([this](MorvaEngine::Object* asset) {
                // An asset of another type, or none, gives null here and is recorded as a marker.
                // A wrong asset thus fails the comparison instead of looking like a missing
                // callback.
                auto* text = managed::As<MorvaEngine::TextAsset*>(asset);
                received_.push_back(text != nullptr ? text->get_text()->ToUTF8() : "<not a text>");
            }));
    }
    ResourcesManager* loader_ = nullptr;
    std::vector<std::string> received_;
};

TEST_F(DevelopmentBundleTest, TheBundlesMainAssetReachesTheCallback) {
    const std::vector<uint8_t> bundle = TextBundle("from the developer's folder");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the request reads it.
    std::ofstream(Folder() + "/notes.bundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(bundle.data()), std::streamsize(bundle.size()));
    loader_->RequestAssetAsync(Request("notes.bundle"));
    // Loading takes several frames; the wait ends at the first callback, or fails after 500
    // frames.
    ASSERT_TRUE(FramesUntil([this] { return !received_.empty(); }, 500));
    EXPECT_EQ(received_, std::vector<std::string>{"from the developer's folder"});
}

TEST_F(DevelopmentBundleTest, AMissingBundleEndsWithTheDownloadsErrorAndNoCallback) {
    // Drops the lines logged so far, so an older message can't count as this request's error.
    TakeEngineLog();
    loader_->RequestAssetAsync(Request("missing.bundle"));
    bool reported = false;
    FramesUntil(
        [this, &reported] {
            // Taking the log empties it, so each poll sees only new lines; the flag keeps a match
            // found earlier.
            for (const std::string& line : TakeEngineLog())
                reported = reported || line.find("WWW download had an error:") != std::string::npos;
            return reported;
        },
        500);
    EXPECT_TRUE(reported);
    // A few more frames after the error give a late callback the chance to show itself.
    Frames(5);
    EXPECT_TRUE(received_.empty());
}

}  // namespace
}  // namespace devbundletest
