/*
 * Implements the test gatherers and the family, and registers them with the managed runtime. Each
 * gatherer's Acquire hands back a coroutine: one fails after a yield, the other records its items
 * and reports completion without yielding. What they did is kept in static members, because an
 * asynchronous job runs a clone and not the instance a test registered. Tests therefore have to
 * reset those statics before they count.
 */
#include "game/resources/core/tests/TestPlugins.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace resourcestest {
namespace {
managed::Enumerator FailInSecondStep(ThrowingGatherer*) {
    ++ThrowingGatherer::s_steps;
    co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    ++ThrowingGatherer::s_steps;
    managed::ThrowNew<System::InvalidOperationException>("gatherer failed");
}

// With no yield on the way, a job that starts this coroutine is finished within its first step.
// The handler is tested for null because a gatherer has one just while something is attached to
// it.
managed::Enumerator FinishAtOnce(RecordingGatherer* gatherer, Pellings::AsyncItemList* items,
                                 Pellings::JobPreprocessStatusEnum status) {
    for (int32_t i = 0; i < items->Count(); ++i)
        RecordingGatherer::s_calls.push_back("acquire:" + (*items)[i]->get_A()->ToUTF8() + ":" +
                                             std::to_string(static_cast<int32_t>(status)));
    if (gatherer->onAcquireFinished != nullptr) gatherer->onAcquireFinished->Invoke();
    co_return;
}

// A path shorter than the prefix is no problem: substr cuts to what is there, so "rec" simply
// differs from "rec/".
bool StartsWith(System::String* path, std::u16string_view prefix) {
    return path != nullptr && path->View().substr(0, prefix.size()) == prefix;
}
}  // namespace

int ThrowingGatherer::s_steps = 0;
std::vector<std::string> RecordingGatherer::s_calls;

System::Collections::IEnumerator* ThrowingGatherer::Acquire(Pellings::AsyncItemList*,
                                                            Pellings::JobPreprocessStatusEnum) {
    return FailInSecondStep(this);
}

bool ThrowingGatherer::CanProcessPath(System::String* path, System::Type*) { return StartsWith(path, u"boom/"); }

System::Collections::IEnumerator* RecordingGatherer::Acquire(Pellings::AsyncItemList* items,
                                                             Pellings::JobPreprocessStatusEnum status) {
    return FinishAtOnce(this, items, status);
}

bool RecordingGatherer::CanProcessPath(System::String* path, System::Type*) {
    return StartsWith(path, u"rec/") || (path != nullptr && path->View().find(u'|') != std::u16string_view::npos);
}

// Paths are recorded before the filter runs, so the list also shows those this gatherer then turns
// down.
Pellings::PathGroups* RecordingGatherer::PreprocessPaths(Pellings::PathList* paths, System::Type* type) {
    for (int32_t i = 0; i < paths->Count(); ++i) s_calls.push_back((*paths)[i]->ToUTF8());
    return Pellings::PreprocessWithFilter(this, paths, type);
}

// The parameters are passed on just as they came in, with onSetupNewItem still unset, and that is
// what makes the job raise once it runs.
Pellings::SchedulerJob* NoFactoryFamily::CreateJob(Pellings::SchedulerJobParams* jobParams) {
    auto* job = managed::New<Pellings::JobSynchronous>();
    job->set_Parameters(jobParams);
    return job;
}

// Classes that implement a managed interface directly name it here; the two gatherers add none
// beyond their base class.
MORVA_BIND(CustomPooled) { b.Interface<Pellings::IPoolManaged>(); }
MORVA_BIND(ThrowingGatherer) {}
MORVA_BIND(RecordingGatherer) {}
MORVA_BIND(NoFactoryFamily) { b.Interface<Pellings::IFamily>(); }
MORVA_BIND(TestPreDownloadAsset) { b.Interface<Pellings::PluginVantor::IPreDownloadAsset>(); }

void RegisterTestPlugins(managed::Image* image) {
    managed::ClassList<CustomPooled, ThrowingGatherer, RecordingGatherer, NoFactoryFamily,
                       TestPreDownloadAsset>::Register(image);
}

}  // namespace resourcestest
