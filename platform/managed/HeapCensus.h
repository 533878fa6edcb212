// A diagnosis of what the collector keeps: the reachable objects by class, and for chosen classes the chains through
// which the collector reaches them from its roots (a static, a GC handle, an attached thread's stack, static data,
// and below a waiting thread's stack pointer the registers the collector saved when it stopped the thread).
// Slow (it walks the whole heap twice), for finding what holds memory, never for a frame's work.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace managed {
struct HeapCensusOptions {
    // Classes by full name ("System.String", "System.Byte[]"; a generic instance as "System.Collections.Generic.
    // List`1<System.String>") whose holder chains are listed.
    std::vector<std::string> traced;
    size_t classRows = 40;   // rows of the table by class, the largest first
    size_t holderRows = 25;  // chains listed for each traced class, the largest first
    // Every block grouped by the first links of its chain (the root, then what it names, ...); 0: no such table.
    size_t holderDepth = 0;
    // Strings of one text held more than once, the most bytes beyond the first copy first; 0: no such table.
    size_t duplicateTextRows = 0;
};

// Collects, then describes what the collection left reachable: a table by class (objects and bytes), and for each
// traced class its objects grouped by the chain that holds them, from the root to the object's own field. Objects
// the collector keeps that no root the census knows reaches (its free lists' objects, what only a register or an
// unattached thread names) are counted apart as untraced, with the classes at the head of each untraced group and
// the classes the groups hold.
std::string TakeHeapCensus(const HeapCensusOptions& options);

// The shortest chain from a root to the object, one line ("root -> Class.field -> ... -> Class"); empty when the
// object is not reachable, "untraced: ..." when the collector keeps it through a root the census does not know.
std::string DescribeHolderChain(const void* object);

// The runtime notes each attached thread's stack, since the collector scans them and the census reads them too.
void NoteAttachedThreadStack(void* stackBase);
void ForgetAttachedThreadStack();
}  // namespace managed
