#pragma once
// Entry points in front of the driver's own where it carries out the GL calls on a thread of its own
// (ios::GLCallsGoThroughDriverThread): an entry that must wait for that thread (it answers something: a name, a value,
// an error, a status) hands it the calls held first, and an entry that queues work the thread does at length (a draw,
// a clear, new storage, a shader's build) marks the calls held as worth handing over. Without the first, the waiting
// call carries out on the calling thread every call still held, that work included. Only the GLES entry-point loaders
// include this header.

#include <type_traits>

#include "platform/ios/MainGLContext.h"

template <typename Fn>
struct DriverThreadEntryGLES;

template <typename R, typename... A>
struct DriverThreadEntryGLES<R (*)(A...)> {
    template <R (**Real)(A...)>
    static R Waiting(A... args) {
        ios::HandHeldGLCallsToDriverThread();
        return (*Real)(args...);
    }
    template <R (**Real)(A...)>
    static void Lengthy(A... args) {
        static_assert(std::is_void_v<R>);
        (*Real)(args...);
        ios::NoteGLDrawQueued();
    }
};

// For X(name) lists over a table `table`: the driver's entry kept in s_Driver_<name>, the table's replaced.
#define MORVA_GLES_DRIVER_ENTRY_STORE(name) decltype(&::name) s_Driver_##name = nullptr;
// `kind` is Waiting or Lengthy.
#define MORVA_GLES_DRIVER_ENTRY(table, name, kind)                                                                  \
    if (table.name != nullptr && table.name != &DriverThreadEntryGLES<decltype(&::name)>::kind<&s_Driver_##name>) { \
        s_Driver_##name = table.name;                                                                               \
        table.name = &DriverThreadEntryGLES<decltype(&::name)>::kind<&s_Driver_##name>;                             \
    }
