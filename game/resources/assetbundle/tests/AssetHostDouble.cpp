/*
 * Serves byte strings by path over loopback HTTP from a thread of its own, and builds the bundles,
 * images and ciphertexts that suites put there. Request handlers and the test thread share the
 * file, mode and counter maps under one mutex. A handler counts its request, waits while the hold
 * is on, and only then chooses its answer. The payload builders stand apart from the server and
 * report a failed write through gtest expectations while still returning what they have.
 */
#include "game/resources/assetbundle/tests/AssetHostDouble.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "platform/managed/crypto/Symmetric.h"

namespace resourcestest {

AssetHostDouble::AssetHostDouble() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::string path = req.matches[1];
        // Both counters rise before the wait, so a test can see requests that are still being
        // held.
        ++requests_[path];
        ++arrived_;
        // The wait gives up the mutex, so the test thread can still call Put, SetMode or Arrived.
        // File and mode are looked up afterwards, so a change made during the hold shapes the held
        // answer.
        released_.wait(lock, [this] { return !holding_; });
        auto file = files_.find(path);
        const Mode mode = modes_.count(path) != 0 ? modes_[path] : Mode::Normal;
        if (file == files_.end() || mode == Mode::NotFound) {
            res.status = 404;
            return;
        }
        std::string body(file->second.begin(), file->second.end());
        // The body is shortened before it is handed over, so the response is complete in HTTP
        // terms and only a comparison with the expected size shows the loss: 5 bytes become 2
        // here.
        if (mode == Mode::Cut) body.resize(body.size() / 2);
        if (mode == Mode::OneByteShort && !body.empty()) body.pop_back();
        res.set_content(body, "application/octet-stream");
    });
    server_.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so the port is known to Url once the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AssetHostDouble::~AssetHostDouble() {
    // A handler still waiting on the hold would never return, and stopping and joining the server
    // would then hang.
    Hold(false);
    server_.stop();
    thread_.join();
}

void AssetHostDouble::Put(const std::string& path, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
}

void AssetHostDouble::SetMode(const std::string& path, Mode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    modes_[path] = mode;
}

int AssetHostDouble::Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path nobody asked for yields 0, and the lookup leaves a zero entry behind.
    return requests_[path];
}

void AssetHostDouble::Hold(bool on) {
    {
        // The flag changes under the mutex the handlers wait with, so none can test the old value
        // and then miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = on;
    }
    released_.notify_all();
}

int AssetHostDouble::Arrived() {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrived_;
}

std::string AssetHostDouble::Url(const std::string& path) const {
    // The path carries no leading slash: the route's capture drops it too, so the same string
    // works as key for Put and Requests.
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::vector<uint8_t> TextBundleStream(const std::string& fileName, const std::string& asset, const std::string& text) {
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    Morva::TextAsset* content = CreateObject<Morva::TextAsset>();
    content->SetName(asset.c_str());
    content->SetScriptText(text);
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(content);
    // Index 0 and size 1 describe a preload range that holds just the text asset pushed below.
    info.preloadIndex = 0;
    info.preloadSize = 1;
    bundle->m_PreloadTable.push_back(PPtr<Morva::Object>(content));
    bundle->m_Container.emplace(asset, info);
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    SerializedFileWriter writer;
    writer.AddObject(*bundle, 1);
    writer.AddObject(*content, 2);
    std::vector<uint8_t> file;
    EXPECT_TRUE(writer.Write(file, SerializedFileWriteOptions()));
    // The objects may go only now, once the writer has serialised them into the file bytes.
    DestroySingleObject(bundle);
    DestroySingleObject(content);
    std::vector<BundleStreamFile> files(1);
    files[0].name = fileName;
    files[0].data = file;
    std::vector<uint8_t> stream;
    std::string error;
    BundleStreamOptions options;
    options.compressed = false;
    EXPECT_TRUE(WriteBundleStream(files, options, &stream, &error)) << error;
    return stream;
}

std::vector<uint8_t> PngImage(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // The values wrap at 256, so index 37 gives 259 - 256 = 3.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7);
    ImageReference picture(width, height, width * 4, kTexFormatRGBA32, rgba.data());
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodeImageToPNG(picture, png));
    return png;
}

std::vector<uint8_t> DesEncipher(const std::vector<uint8_t>& plain, const std::string& key) {
    auto des = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::DES);
    auto encryptor = des->CreateEncryptor(managed::crypto::AsBytes(key), managed::crypto::AsBytes(key));
    managed::crypto::Bytes out;
    EXPECT_TRUE(encryptor->TransformFinalBlock(managed::crypto::ByteView(plain.data(), plain.size()), out));
    return out;
}

}  // namespace resourcestest
