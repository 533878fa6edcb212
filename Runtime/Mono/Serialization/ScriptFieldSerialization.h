#pragma once
// Serialized fields of managed script classes. A class is compiled once per transfer kind into a
// flat list of commands (base-class fields first, nested serializable classes inlined behind a
// begin command); every later transfer of an instance only runs that list. The lists of a class
// live in a ScriptTransferCommandCache hung from one atomic slot of the class's script record,
// published by compare-and-swap, so whichever thread transfers the first instance builds them.

#include <atomic>
#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class GenerateIDFunctor;
class PPtrRemapTransfer;
class TypeTreeTransfer;

// Kind byte | flag byte << 8; the flag limits a list to commands that can touch references.
enum ScriptTransferKind : uint16_t {
    kScriptTransferBinaryRead = 1,
    kScriptTransferBinaryWrite = 3,
    kScriptTransferTypeTree = 6,
    kScriptTransferPPtrRemap = 7 | (1 << 8),
    // A clone's fields copied from its original's (CopyScriptFieldsForClone).
    kScriptTransferCloneCopy = 8,
};

struct ScriptTransferCommand;
struct ScriptTransferCommandList {
    ScriptTransferCommand* data = nullptr;
    int size = 0;
    int capacity = 0;
    bool depthMessageLogged = false;
    bool copiesStraight = false;  // the clone-copy list: every command can copy without the stream
};
struct ScriptTransferCommandCache;
typedef std::atomic<ScriptTransferCommandCache*> ScriptTransferCommandCacheSlot;

// Transfer every serialized field of instance (of class klass). cacheSlot may be null: the list is
// then built for this call alone. With a null instance only the type tree is meaningful.
void TransferScriptFieldsBinaryRead(BinaryReadTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                    ScriptTransferCommandCacheSlot* cacheSlot);
void TransferScriptFieldsBinaryWrite(BinaryWriteTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                     ScriptTransferCommandCacheSlot* cacheSlot);
void TransferScriptFieldsPPtrRemap(PPtrRemapTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                   ScriptTransferCommandCacheSlot* cacheSlot);
void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, ScriptingObject* instance, ScriptingClass* klass,
                                  ScriptTransferCommandCacheSlot* cacheSlot);

// Gives target (a new instance of klass) every serialized field of source as writing source, reading
// the bytes into target and remapping target's references through functor (which may be null) would:
// values copied, not written out and read back. False, with nothing done, for a class that keeps that
// road (serialization callbacks, styles).
bool CopyScriptFieldsForClone(ScriptingObject* source, ScriptingObject* target, ScriptingClass* klass,
                              ScriptTransferCommandCacheSlot* cacheSlot, GenerateIDFunctor* functor);

// The published list of a kind, building and publishing all four when the slot is empty; null
// without a slot. depthMessageLogged carries the depth message's once-per-class state in and out.
const ScriptTransferCommandList* GetScriptTransferCommands(ScriptTransferCommandCacheSlot* cacheSlot,
                                                           ScriptingClass* klass, uint16_t kind,
                                                           bool& depthMessageLogged);
// Frees every list, then the cache (the script record calls it when it goes away).
void FreeScriptTransferCommandCache(ScriptTransferCommandCache* cache);
void FreeScriptTransferCommandList(ScriptTransferCommandList& list);

// True when the field of klass named like field would be serialized (the field-choice rules).
bool ShouldSerializeScriptField(ScriptTransferCommandList& list, ScriptingClass* klass, int depth,
                                ScriptingField* field, uint32_t& metaFlags);
// One-dimensional array classes and the core library's List`1 classes.
bool IsScriptArrayOrListClass(ScriptingClass* klass);

// Called between building a new cache and publishing it; lets tests line threads up.
void SetScriptTransferCommandCacheBuildHook(void (*hook)());
