// Frames from a loopback socket into the module manager's queue, against a bare loop that reads
// each frame's header and then its body. Prints both and their ratio.
#include "Module/ModuleMgr.h"
#include "quorin/net/MsgCodec.h"
#include "quorin/net/TCPClient.h"
#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Each connection delivers this many frames, and it is also the base for the message count that
// main waits for and the number of Run calls that empty the queue.
constexpr int kFrames = 20000;

// Builds the bytes of every frame back to back: a five-byte header, then a body XORed with the
// network key. The server sends the same buffer on each connection, so both sides of the
// comparison read identical data.
std::vector<uint8_t> makeStream()
{
    std::vector<uint8_t> s;
    for (int i = 0; i < kFrames; ++i)
    {
        // The length counts the header too and stays within 20 to 199: frame 0 gets 20, frame 5
        // gets 20 + 185 % 180 = 25. Since 37 and 180 share no factor, every 180 frames in a row
        // cover each length once.
        int len = 20 + (i * 37) % 180;
        // The first byte rises by one per frame and wraps at 256 through the cast.
        s.push_back(uint8_t(quorin::kNetKey + i));
        s.push_back(uint8_t(len));
        s.push_back(uint8_t(len >> 8));
        s.push_back(1);
        s.push_back(uint8_t(i));
        for (int b = 5; b < len; ++b) s.push_back(uint8_t(b) ^ quorin::kNetKey);
    }
    return s;
}

// Listens on 127.0.0.1; each accepted connection gets the whole stream and is closed.
struct Server
{
    // The listening socket and port are ready before the constructor returns, so a client may
    // connect at once. The stream is held by reference and must outlive the server; main declares
    // it first for that reason.
    Server(const std::vector<uint8_t>& stream) : stream(stream)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system pick a free one;
        // getsockname then tells which.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(fd, 4);
        socklen_t n = sizeof sa;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n);
        port = ntohs(sa.sin_port);
        thread = std::thread(
            [this]
            {
                for (;;)
                {
                    int c = ::accept(this->fd, nullptr, nullptr);
                    // Accept fails once the destructor has shut the listening socket down, and
                    // that is the thread's way out.
                    if (c < 0) return;
                    size_t sent = 0;
                    while (sent < this->stream.size())
                    {
                        // A send may take only part of the bytes, so the loop goes on from what
                        // was sent. MSG_NOSIGNAL turns a peer that has gone into an error result
                        // instead of a signal that would end the program.
                        ssize_t k =
                            ::send(c, this->stream.data() + sent, this->stream.size() - sent, MSG_NOSIGNAL);
                        if (k <= 0) break;
                        sent += size_t(k);
                    }
                    ::close(c);
                }
            });
    }
    ~Server()
    {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        // The socket is shut down before this, otherwise the thread could wait in accept forever
        // and the join with it.
        thread.join();
    }
    const std::vector<uint8_t>& stream;
    int fd;
    uint16_t port;
    std::thread thread;
};

// Hands each message to the module manager's queue, as the game's processor does.
struct QueueProc : quorin::MsgProc
{
    std::atomic<int> count{0};
    int target = 0;
    std::mutex lock;
    std::condition_variable done;
    // Counts a message only after Push has returned, so when the target is reached every counted
    // message has already been handed to the queue.
    int onHandleMessage(void* peer, void* msg, int len) override
    {
        ModuleMgr::getSingleton().Push(peer, msg, len);
        if (++count == target)
        {
            // Taking the lock closes the gap between waitAll testing the count and falling asleep;
            // without it the single notification could arrive in that gap and be lost.
            std::lock_guard g(lock);
            done.notify_one();
        }
        return 1;
    }
    void waitAll()
    {
        // The predicate is tested before sleeping, so a target reached before this call returns at
        // once.
        std::unique_lock g(lock);
        done.wait(g, [this] { return count.load() >= target; });
    }
};

// Collects exactly n bytes, since recv may return fewer than asked. False means that the
// connection closed or failed first, possibly with part of the bytes already stored.
bool readAll(int fd, uint8_t* p, int n)
{
    int have = 0;
    while (have < n)
    {
        ssize_t k = ::recv(fd, p + have, size_t(n - have), 0);
        if (k <= 0) return false;
        have += int(k);
    }
    return true;
}

// Returns the number of complete frames read. The server's close ends the loop, when no further
// header arrives; bodies are read but not decoded.
int bareLoop(uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    uint8_t buf[1440];
    int frames = 0;
    while (readAll(fd, buf, 5))
    {
        // The length is stored low byte first and includes the header: bytes 20 and 0 mean 20,
        // leaving 15 to read. The 199-byte maximum of makeStream fits the buffer easily.
        int len = buf[1] | buf[2] << 8;
        if (!readAll(fd, buf + 5, len - 5)) break;
        ++frames;
    }
    ::close(fd);
    return frames;
}
} // namespace

int main()
{
    std::vector<uint8_t> stream = makeStream();
    Server server(stream);
    ModuleMgr& mgr = ModuleMgr::getSingleton();
    mgr.setNetState(kNetOffline); // nothing popped is dispatched

    QueueProc proc;
    quorin::MsgDecoder_Simple codec;
    // Declared after the processor and the codec whose addresses it takes, so it is destroyed
    // before them.
    quorin::TCPClient client(&proc, &codec);
    quorin::IPv4Addr addr = quorin::IPv4Addr::make(127, 0, 0, 1, server.port);

    // The two sides alternate so that the load of the machine falls on both alike; only the way
    // into the queue is timed, and the queue is emptied between runs.
    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::time_point a, Clock::time_point b)
    { return std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count(); };
    int bareFrames = 0;
    std::vector<int64_t> bareRuns, ourRuns;
    for (int i = 0; i < 15; ++i)
    {
        auto t0 = Clock::now();
        bareFrames = bareLoop(server.port);
        bareRuns.push_back(ns(t0, Clock::now()));

        // Count and target are set while the client is not running; target is a plain int that the
        // message handler reads, so it must not change once start has been called.
        proc.count = 0;
        proc.target = kFrames + 2; // the connect event, every frame and the disconnect event
        t0 = Clock::now();
        client.init(addr);
        client.start();
        proc.waitAll();
        // The span runs from init to the last counted message and leaves out release, while the
        // bare span includes its connect and close.
        ourRuns.push_back(ns(t0, Clock::now()));
        client.release();
        for (int k = 0; k < kFrames + 2; ++k) mgr.Run(0);
    }
    std::sort(bareRuns.begin(), bareRuns.end());
    std::sort(ourRuns.begin(), ourRuns.end());
    // With 15 sorted runs this is index 7, the middle one, so a few runs disturbed by other load
    // do not shift the result.
    int64_t bare = bareRuns[bareRuns.size() / 2];
    int64_t ours = ourRuns[ourRuns.size() / 2];
    std::printf("frames per run:          %d (bare loop read %d)\n", kFrames, bareFrames);
    std::printf("bare header+body loop:   %.2f ms\n", bare / 1e6);
    std::printf("client into the queue:   %.2f ms\n", ours / 1e6);
    std::printf("ratio client/bare:       %.2f (goal: at most 2)\n", double(ours) / double(bare));
    return 0;
}
