// Bulk cipher and digest throughput over 1 MiB against memcpy; lock round trips against std::shared_mutex.
#include <benchmark/benchmark.h>

#include <cstring>
#include <shared_mutex>
#include <thread>

#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/Symmetric.h"
#include "platform/managed/threading/LockCore.h"
#include "platform/managed/threading/ThreadPool.h"

namespace {

using namespace managed::crypto;

// Must be a multiple of every block size used here (8, 16 and 32 bytes), because Decrypt turns
// padding off.
constexpr size_t kBytes = 1 << 20;

void BM_Memcpy(benchmark::State& state) {
    Bytes in = RandomBytes(kBytes), out(kBytes);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), kBytes);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Memcpy);

// Takes ownership of a cipher whose mode and block size the caller has already set. It encrypts
// random data once, then times only decryption. Using the same object for both directions keeps
// key and settings in agreement.
void Decrypt(benchmark::State& state, std::unique_ptr<SymmetricAlgorithm> alg) {
    alg->SetPadding(PaddingMode::None);
    Bytes plain = RandomBytes(kBytes), cipher, out;
    alg->Encrypt(plain, cipher);
    // Created once and used for all iterations, so its creation is not timed.
    auto decryptor = alg->CreateDecryptor();
    out.reserve(kBytes);
    for (auto _ : state) {
        // Empties the last result but leaves the storage reserved above, so the loop need not
        // allocate for the plain text.
        out.clear();
        decryptor->TransformFinalBlock(cipher, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_Rijndael256EcbDecrypt(benchmark::State& state) {
    auto alg = SymmetricAlgorithm::Create(CipherAlgorithm::Rijndael);
    // The size is in bits: 32-byte blocks, which AES does not have, so 1 MiB makes 32768 blocks.
    alg->SetBlockSize(256);
    alg->SetMode(CipherMode::ECB);
    Decrypt(state, std::move(alg));
}
BENCHMARK(BM_Rijndael256EcbDecrypt);

// Differs from the ECB benchmark only in leaving the mode at the object's default.
void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
    auto alg = SymmetricAlgorithm::Create(CipherAlgorithm::Rijndael);
    alg->SetBlockSize(256);
    Decrypt(state, std::move(alg));
}
BENCHMARK(BM_Rijndael256CbcDecrypt);

void BM_Aes256CbcDecrypt(benchmark::State& state) { Decrypt(state, SymmetricAlgorithm::CreateAes()); }
BENCHMARK(BM_Aes256CbcDecrypt);

// DES has 8-byte blocks, so the same megabyte takes 131072 of them.
void BM_DesCbcDecrypt(benchmark::State& state) { Decrypt(state, SymmetricAlgorithm::Create(CipherAlgorithm::DES)); }
BENCHMARK(BM_DesCbcDecrypt);

void BM_Md5(benchmark::State& state) {
    Bytes in = RandomBytes(kBytes), out;
    for (auto _ : state) {
        ComputeHash(HashAlgorithm::MD5, in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Md5);

void BM_HmacSha1Request(benchmark::State& state) {
    Bytes key = RandomBytes(32), out;
    // A short message, where the fixed work of HMAC shows: SHA-1 handles 64-byte blocks, so the
    // inner hash takes 8 (key block, 400 bytes and padding) and the outer hash 2.
    std::string text(400, 'x');
    for (auto _ : state) {
        Hmac::Compute(HashAlgorithm::SHA1, key, AsBytes(text), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HmacSha1Request);

void BM_ReadLockRoundTrip(benchmark::State& state) {
    // Static so that all threads of the four-thread run share one lock; a local one would give
    // each thread its own and hide the cost of sharing.
    static managed::threading::ReaderWriterLockCore lock;
    for (auto _ : state) {
        lock.EnterRead();
        lock.ExitRead();
    }
}
BENCHMARK(BM_ReadLockRoundTrip)->Threads(1)->Threads(4);

void BM_SharedMutexRoundTrip(benchmark::State& state) {
    static std::shared_mutex mutex;
    for (auto _ : state) {
        mutex.lock_shared();
        mutex.unlock_shared();
    }
}
BENCHMARK(BM_SharedMutexRoundTrip)->Threads(1)->Threads(4);

void BM_MonitorRoundTrip(benchmark::State& state) {
    // Only the address matters, as the identity to lock on; the value is not used here.
    int token = 0;
    for (auto _ : state) {
        managed::threading::MonitorEnter(&token);
        managed::threading::MonitorExit(&token);
    }
}
BENCHMARK(BM_MonitorRoundTrip);

void BM_StdMutexRoundTrip(benchmark::State& state) {
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}
BENCHMARK(BM_StdMutexRoundTrip);

void BM_PoolItemRoundTrip(benchmark::State& state) {
    auto& pool = managed::threading::ThreadPool::Default();
    // The loop never resets the event, so the measurement needs it to become unset again when a
    // Wait passes. Otherwise later Waits would return at once.
    managed::threading::EventCore done(false, true);
    for (auto _ : state) {
        pool.Queue([&done] { done.Set(); });
        done.Wait();
    }
}
BENCHMARK(BM_PoolItemRoundTrip);

void BM_ThreadSpawnJoin(benchmark::State& state) {
    for (auto _ : state) {
        // The baseline for the pool: a new thread for each item. It must be joined before its
        // destructor, which would otherwise end the process.
        std::thread t([] {});
        t.join();
    }
}
BENCHMARK(BM_ThreadSpawnJoin);

}  // namespace
