/*
 * Wraps a pthread mutex made recursive, so the holding thread may lock again and must unlock as
 * many times.
 */
#include "Runtime/Core/Threads/Mutex.h"

Mutex::Mutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() { pthread_mutex_destroy(&m_Mutex); }

void Mutex::Lock() { pthread_mutex_lock(&m_Mutex); }

void Mutex::Unlock() { pthread_mutex_unlock(&m_Mutex); }

bool Mutex::TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

bool Mutex::IsLocked() {
    if (pthread_mutex_trylock(&m_Mutex) != 0) return true;
    // The probe succeeded and added one lock level, which must be given back.
    pthread_mutex_unlock(&m_Mutex);
    return false;
}
