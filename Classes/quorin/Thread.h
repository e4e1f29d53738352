// A thin thread object over POSIX threads: the TCP client runs its connect and I/O loops on one each.
// The state is shared between the owner and the thread, so it is atomic; a finished thread is joined
// before the object starts again, so no thread's resources are left behind.
#pragma once

#include <atomic>
#include <pthread.h>

namespace quorin
{

enum ThreadState
{
    kThreadNew = 0,
    kThreadRunning = 2,
    kThreadExitAsked = 3,
    kThreadDone = 4,
};

class Thread
{
public:
    using Func = void* (*)(void*);

    explicit Thread(Func fn = nullptr, void* arg = nullptr);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread; a finished earlier run is joined first. -1 while a run is still going or
    // when the system refuses a thread.
    int start();
    // Calls the function with its argument.
    virtual void run();

    // Asks the thread function to stop; it looks at _isEnd() itself.
    void exitThread();
    bool _isEnd() const { return m_state.load() == kThreadExitAsked; }
    int state() const { return m_state.load(); }
    bool isRunning() const;

    // Joins the current run; returns at once when called from the thread itself or when none runs.
    void waitForExitThread();
    void _sleep(int ms);
    void wakeUp() {}

    void setFunc(Func fn, void* arg);
    void setData(void* data) { m_data = data; }
    void* getData() const { return m_data; }

private:
    static void* _threadfunc(void* self);

    Func m_fn;
    void* m_arg;
    void* m_data = nullptr;
    std::atomic<int> m_state{kThreadNew};
    pthread_t m_handle{};
    bool m_joinable = false; // only the owner's thread touches the handle and this flag
};

} // namespace quorin
