#pragma once
// The asset host the plug-in suites talk to: a loopback HTTP server of files by path, counting the
// requests per path, that can cut a body, answer 404 or hold an answer back; and the bundles and
// images the suites serve, made by our own writers and enciphered as the asset build does.

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace resourcestest {

class AssetHostDouble {
  public:
    enum class Mode { Normal, Cut, NotFound, OneByteShort };

    AssetHostDouble();
    ~AssetHostDouble();

    void Put(const std::string& path, std::vector<uint8_t> bytes);
    void SetMode(const std::string& path, Mode mode);
    int Requests(const std::string& path);
    std::string Url(const std::string& path) const;
    // While held, every request waits (counted as arrived) until the hold is lifted.
    void Hold(bool on);
    int Arrived();

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, Mode> modes_;
    std::map<std::string, int> requests_;
    std::condition_variable released_;
    bool holding_ = false;
    int arrived_ = 0;
};

// A bundle stream whose container names one text asset `asset` holding `text`.
std::vector<uint8_t> TextBundleStream(const std::string& fileName, const std::string& asset, const std::string& text);
// A PNG image of the size.
std::vector<uint8_t> PngImage(int width, int height);
// DES-CBC with PKCS #7 under the key as key and IV (the resource manager's default encipherment).
std::vector<uint8_t> DesEncipher(const std::vector<uint8_t>& plain, const std::string& key);

}  // namespace resourcestest
