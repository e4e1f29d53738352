/*
 * Fetches URLs on one worker thread and hands the responses to callbacks on the thread that calls
 * poll. get stores the callback under a new id and queues the job at once, or keeps it in delayed
 * until poll finds it due. The worker takes jobs in order, runs each without holding the lock and
 * puts the response in done. poll collects these and matches them to callbacks by id, so no
 * callback runs unless poll is called regularly.
 */
#include "engine/http.h"

#include "engine/clock.h"
#include "engine/log.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{

struct HttpClient::Impl
{
    struct Job
    {
        unsigned id;
        std::string url;
        std::string tag;
    };
    struct Delayed
    {
        int64_t dueMs;
        Job job;
    };
    struct Done
    {
        unsigned id;
        HttpResponse response;
    };

    // Shared with the worker, under lock.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> todo;
    std::vector<Done> done;
    Transport transport;
    int timeoutMs = 15000;
    bool stopping = false;
    // Atomic, because curl's progress callback reads it during a transfer without the lock.
    std::atomic<bool> aborting{false};
    std::thread worker;

    // Main thread only.
    unsigned nextId = 0;
    // Touched without the lock, so get, poll, pending, delayed and nextDueMs must be called from
    // one thread.
    std::map<unsigned, HttpCallback> callbacks;
    std::vector<Delayed> delayed;

    void startWorker()
    {
        // Called with the lock held; the thread starts with the first job and serves the later
        // ones too.
        if (!worker.joinable()) worker = std::thread([this] { workLoop(); });
    }

    void enqueue(Job job)
    {
        std::lock_guard guard(lock);
        todo.push_back(std::move(job));
        startWorker();
        wake.notify_one();
    }

    void workLoop()
    {
        for (;;)
        {
            Job job;
            Transport fake;
            int timeout;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [this] { return stopping || !todo.empty(); });
                // Stopping comes before the queue: jobs still waiting are dropped without a
                // response.
                if (stopping) return;
                job = std::move(todo.front());
                todo.pop_front();
                // Copied under the lock, so a new transport or timeout applies from the next job
                // on and does not disturb the running one.
                fake = transport;
                timeout = timeoutMs;
            }
            HttpResponse r = fake ? fake(job.url) : transfer(job.url, timeout);
            r.tag = job.tag;
            std::lock_guard guard(lock);
            done.push_back({job.id, std::move(r)});
        }
    }

    static size_t onData(char* data, size_t size, size_t count, void* user)
    {
        auto* body = static_cast<std::string*>(user);
        size_t n = size * count;
        // Returning another count than was offered makes curl stop with a write error, so a body
        // never grows beyond kMaxBody.
        if (body->size() + n > kMaxBody) return 0; // ends the transfer with an error
        body->append(data, n);
        return n;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A nonzero result makes curl abort, which lets the destructor end a running transfer
        // early.
        return static_cast<Impl*>(user)->aborting.load() ? 1 : 0;
    }

    HttpResponse transfer(const std::string& url, int timeout)
    {
        HttpResponse r;
        CURL* curl = curl_easy_init();
        if (!curl)
        {
            r.error = "no transfer handle";
            return r;
        }
        char error[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Keeps curl from using signals for timeouts, which do not work well off the main thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A proxy from the environment must not take loopback requests (the local server).
        if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeout));
        // Connecting may take at most 5 seconds of the whole: a timeout of 15000 gives 5000, one
        // of 2000 stays 2000.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeout < 5000 ? timeout : 5000));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        CURLcode rc = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        r.status = int(status);
        // A finished transfer is not enough: a 404 ends with CURLE_OK but counts as failed, with
        // "status 404" as its error.
        r.succeeded = rc == CURLE_OK && status >= 200 && status < 300;
        if (rc != CURLE_OK)
            r.error = error[0] ? error : curl_easy_strerror(rc);
        else if (!r.succeeded)
            r.error = "status " + std::to_string(status);
        // A failed request carries no body, neither a partial one nor a server's error page.
        if (!r.succeeded) r.body.clear();
        return r;
    }
};

HttpClient& HttpClient::instance()
{
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : m_impl(new Impl)
{
    // Runs before the worker exists, since curl's global setup should happen while no other thread
    // uses it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard guard(m_impl->lock);
        m_impl->stopping = true;
        m_impl->aborting = true;
        m_impl->wake.notify_all();
    }
    // Joined after the lock is released, because the worker needs the lock to see stopping.
    if (m_impl->worker.joinable()) m_impl->worker.join();
    delete m_impl;
}

void HttpClient::get(const std::string& url, const std::string& tag, HttpCallback done, int delayMs)
{
    unsigned id = ++m_impl->nextId;
    // Stored before the job is queued, so a fast response finds its callback.
    m_impl->callbacks[id] = std::move(done);
    Impl::Job job{id, url, tag};
    if (delayMs > 0)
        m_impl->delayed.push_back({nowMs() + delayMs, std::move(job)});
    else
        m_impl->enqueue(std::move(job));
}

void HttpClient::poll()
{
    int64_t now = nowMs();
    auto& delayed = m_impl->delayed;
    for (size_t i = 0; i < delayed.size();)
    {
        if (delayed[i].dueMs <= now)
        {
            // After an erase the next entry moves to i, so i advances only when nothing was
            // removed.
            m_impl->enqueue(std::move(delayed[i].job));
            delayed.erase(delayed.begin() + long(i));
        }
        else
            ++i;
    }
    std::vector<Impl::Done> finished;
    {
        std::lock_guard guard(m_impl->lock);
        // Swapped out under the lock, so the callbacks run without it and may call get themselves.
        finished.swap(m_impl->done);
    }
    for (Impl::Done& d : finished)
    {
        auto it = m_impl->callbacks.find(d.id);
        if (it == m_impl->callbacks.end()) continue;
        HttpCallback cb = std::move(it->second);
        // Erased before the call: pending() no longer counts this request inside its own callback,
        // and a get made there cannot disturb the entry in use.
        m_impl->callbacks.erase(it);
        if (cb) cb(d.response);
    }
}

int HttpClient::pending() const
{
    // Counts requests not yet answered through poll, the delayed ones included.
    return int(m_impl->callbacks.size());
}

int HttpClient::delayed() const
{
    return int(m_impl->delayed.size());
}

int64_t HttpClient::nextDueMs() const
{
    // -1 means that nothing is delayed; otherwise the result is the earliest due time on the nowMs
    // clock, 10500 for a 500 ms delay asked for at 10000.
    int64_t due = -1;
    for (const Impl::Delayed& d : m_impl->delayed)
        if (due < 0 || d.dueMs < due) due = d.dueMs;
    return due;
}

void HttpClient::setTimeoutMs(int ms)
{
    std::lock_guard guard(m_impl->lock);
    m_impl->timeoutMs = ms;
}

void HttpClient::setTransport(Transport transport)
{
    std::lock_guard guard(m_impl->lock);
    m_impl->transport = std::move(transport);
}

void pollHttp()
{
    HttpClient::instance().poll();
}

} // namespace engine
