#pragma once
// Two-Level Segregated Fit pool: constant-time allocation and release of variable-sized blocks
// inside one region. 25 first-level classes of 32 lists, 8-byte granularity, 24-byte minimum
// block, 8 bytes of header per used block. A pool has no lock; its owner serialises access.

#include <cstddef>

typedef void* tlsf_pool;
typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);

constexpr size_t kTlsfControlSize = 6536;
constexpr size_t kTlsfPoolOverhead = 6552;
constexpr size_t kTlsfMinimumPoolSize = 6576;

// Null (with a console message) when the region is too small or too large.
tlsf_pool tlsf_create(void* mem, size_t bytes);
void* tlsf_allocate(tlsf_pool pool, size_t size);
void tlsf_release(tlsf_pool pool, void* ptr);
void* tlsf_resize(tlsf_pool pool, void* ptr, size_t size);
// Visits every block in address order; with no walker prints each block to the standard output.
void tlsf_walk(tlsf_pool pool, tlsf_walker walker, void* user);
// 0 when consistent, else minus the number of failed checks.
int tlsf_verify(tlsf_pool pool);
// Payload size of a used block.
size_t tlsf_block_size(void* ptr);
