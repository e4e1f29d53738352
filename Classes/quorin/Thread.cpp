#include "quorin/Thread.h"

#include <ctime>

namespace quorin
{

Thread::Thread(Func fn, void* arg) : m_fn(fn), m_arg(arg) {}

Thread::~Thread()
{
    // A run still going would touch this object after it is gone: wait for it.
    waitForExitThread();
}

int Thread::start()
{
    if (m_joinable)
    {
        if (m_state.load() != kThreadDone) return -1;
        pthread_join(m_handle, nullptr);
        m_joinable = false;
    }
    // Running from here on, so an exit asked before the thread is scheduled is not lost.
    m_state.store(kThreadRunning);
    if (pthread_create(&m_handle, nullptr, &Thread::_threadfunc, this) != 0)
    {
        m_state.store(kThreadDone);
        return -1;
    }
    m_joinable = true;
    return 0;
}

void* Thread::_threadfunc(void* self)
{
    auto* t = static_cast<Thread*>(self);
    t->run();
    t->m_state.store(kThreadDone);
    return nullptr;
}

void Thread::run()
{
    if (m_fn) m_fn(m_arg);
}

void Thread::exitThread()
{
    int running = kThreadRunning;
    m_state.compare_exchange_strong(running, kThreadExitAsked);
}

bool Thread::isRunning() const
{
    int s = m_state.load();
    return m_joinable && (s == kThreadRunning || s == kThreadExitAsked);
}

void Thread::waitForExitThread()
{
    if (!m_joinable || pthread_equal(m_handle, pthread_self())) return;
    pthread_join(m_handle, nullptr);
    m_joinable = false;
}

void Thread::_sleep(int ms)
{
    if (ms <= 0) return;
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

void Thread::setFunc(Func fn, void* arg)
{
    m_fn = fn;
    m_arg = arg;
}

} // namespace quorin
