#pragma once
// Plug-ins the resource suite registers beside the core: a prefab component of its own that is an
// IPoolManaged, gatherers that record or fail, and a family that forgets its item factory.

#include <cstdint>
#include <string>
#include <vector>

#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/download/PreDownloader.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace managed {
class Image;
}

namespace resourcestest {

class CustomPooled : public MorvaEngine::MonoBehaviour, public Pellings::IPoolManaged {
    MORVA_CLASS("ResourcesTests", CustomPooled, MorvaEngine::MonoBehaviour)
  public:
    Pellings::Guid get_UniqueID() override { return guid; }
    MorvaEngine::GameObject* get_GameObject() override { return get_gameObject(); }
    void OnSpawn() override { ++spawns; }
    void OnUnspawn() override { ++unspawns; }

    Pellings::Guid guid = Pellings::Guid::NewGuid();
    int32_t spawns = 0;
    int32_t unspawns = 0;
};

// Takes paths under "boom/"; its coroutine fails in its second step.
class ThrowingGatherer : public Pellings::GathererASync {
    MORVA_CLASS("ResourcesTests", ThrowingGatherer, Pellings::GathererASync)
  public:
    System::Collections::IEnumerator* Acquire(Pellings::AsyncItemList* items,
                                              Pellings::JobPreprocessStatusEnum status) override;
    bool CanProcessPath(System::String* path, System::Type* type) override;
    Pellings::IGatherer* Clone() override { return managed::New<ThrowingGatherer>(); }
    Pellings::PathGroups* PreprocessPaths(Pellings::PathList* paths, System::Type* type) override {
        return Pellings::PreprocessWithFilter(this, paths, type);
    }
    static int s_steps;
};

// Takes paths under "rec/" and bundle assets; records what it was asked, finishes at once.
class RecordingGatherer : public Pellings::GathererASync {
    MORVA_CLASS("ResourcesTests", RecordingGatherer, Pellings::GathererASync)
  public:
    System::Collections::IEnumerator* Acquire(Pellings::AsyncItemList* items,
                                              Pellings::JobPreprocessStatusEnum status) override;
    bool CanProcessPath(System::String* path, System::Type* type) override;
    Pellings::IGatherer* Clone() override { return managed::New<RecordingGatherer>(); }
    Pellings::PathGroups* PreprocessPaths(Pellings::PathList* paths, System::Type* type) override;
    // "path" per PreprocessPaths argument, and "acquire:path:status" per acquired item.
    static std::vector<std::string> s_calls;
};

// Makes synchronous jobs without setting the item factory.
class NoFactoryFamily : public System::Object, public Pellings::IFamily {
    MORVA_CLASS("ResourcesTests", NoFactoryFamily, System::Object)
  public:
    Pellings::SchedulerJob* CreateJob(Pellings::SchedulerJobParams* jobParams) override;
};

// A master record's file as the pre-downloader sees it.
class TestPreDownloadAsset : public System::Object, public Pellings::PluginVantor::IPreDownloadAsset {
    MORVA_CLASS("ResourcesTests", TestPreDownloadAsset, System::Object)
  public:
    TestPreDownloadAsset(int32_t version, System::String* url, System::String* path, int64_t size)
        : version_(version), url_(url), path_(path), size_(size) {}
    int32_t ProvideVersion() override { return version_; }
    System::String* ProvideUrl() override { return url_; }
    System::String* ProvidePath() override { return path_; }
    int64_t ProvideSize() override { return size_; }

  private:
    int32_t version_ = 0;
    System::String* url_ = nullptr;
    System::String* path_ = nullptr;
    int64_t size_ = 0;
};

void RegisterTestPlugins(managed::Image* image);

}  // namespace resourcestest
