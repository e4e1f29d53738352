// A recursive mutex that its owners lock and unlock themselves (the TCP client, the module
// manager and the notification hub derive from it).
#pragma once

#include <mutex>

namespace quorin
{

class LockImp
{
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a LockImp for one scope.
class LockGuard
{
public:
    explicit LockGuard(LockImp& lock) : m_lock(lock) { m_lock.lock(); }
    ~LockGuard() { m_lock.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    LockImp& m_lock;
};

} // namespace quorin
