/*
 * Puts the framework's classes into the game image and then prepares the statics that go with
 * them. The classes are named once, in a type list whose order is the registration order.
 * RegisterFrameworkClasses walks that list through Register and afterwards runs the two static
 * initializers, with one flag keeping the whole sequence to a single run.
 */
#include "framework/core/CoreRegistration.h"

#include "framework/core/caching/CacheAdapter.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/caching/Memory.h"
#include "framework/core/contexts/Context.h"
#include "framework/core/lang/Case.h"
#include "framework/core/lang/Enumeration.h"
#include "framework/core/lang/Tuple.h"
#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/mapping/Mappers.h"
#include "framework/core/scenes/SceneTransitionSupport.h"
#include "framework/core/scheduling/Schedulers.h"
#include "framework/core/text/NamedFormat.h"
#include "framework/core/text/QueryParameter.h"
#include "framework/core/threading/ActionQueue.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/localization/LocalizedMessage.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
namespace E = Extensions;
// In registration order: a base before the classes that derive from it.
using FrameworkClasses = managed::ClassList<
    // logging, mapping, tuples, cases, text
    LogLevel, ILoggerHandler, ILogger, LoggerReport, Logger, DebugLogHandler, CountryCodeMapper, OlsonMapper, ITuple,
    IStructuralEquatable, IStructuralComparable, IComparable, IEqualityComparer, IComparer, TupleDefinitions, CasePair,
    CaseDefinitions, QueryParameter, E::NamedFormatDelegate, E::NamedFormatExtension,
    E::NamedFormatExtension::ITextExpression, E::NamedFormatExtension::LiteralExpression,
    E::NamedFormatExtension::FormatExpression, E::NamedFormatLocalClasses,
    // threading, memory stores and caches, enumerations, contexts, schedulers, scenes
    ActionQueue, DispatcherLocalClasses, MainThreadDispatcher, IMemory, Memory, ConcurrentMemory, ApplicationCache,
    SceneCache, Enumeration, EnumerationDefinitions, Context, ContextDefinitions, ICacheAdapter, CacheAdapter,
    CachingDefinitions, SchedulerState, IScheduler, SchedulerBase, DelayFrameScheduler, IntervalScheduler,
    TimeoutScheduler, ISceneTransitionSupport, GuiLogReports, GuiLogHandler,
    // localization
    Localization::LangpackDelegate, Localization::Gender, Localization::LocalizedMessage>;
bool s_registered = false;
}  // namespace

void RegisterFrameworkClasses() {
    // The flag is raised before the work starts, so a call made while registration is still
    // running also returns at once.
    if (s_registered) return;
    s_registered = true;
    FrameworkClasses::Register(managed::GetGameImage());
    // Both initializers come after Register, so they can count on the listed classes already being
    // in the game image.
    InitializeDispatcherStatics();
    Localization::InitializeLocalizationStatics();
}

// An entry in the list is not always one class: CachingDefinitions puts two into the image and
// says so through its kClassCount.
size_t FrameworkClassCount() { return FrameworkClasses::kCount; }
}  // namespace Pinwale
