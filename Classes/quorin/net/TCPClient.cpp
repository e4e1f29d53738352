/*
 * Runs one TCP connection through two worker threads. init() or the connect thread opens the
 * socket, restarts both sequence counters and delivers the connected event; start() then sets the
 * I/O thread reading frames until the stream ends. The socket handle, the send counter and every
 * write happen under m_sendLock, which is let go before a message is handed on or a thread is
 * joined. m_quiet tells the I/O thread whether the end was asked for by release() or stop(), in
 * which case it neither closes the socket nor posts the disconnected event.
 */
#include "quorin/net/TCPClient.h"

#include "engine/log.h"
#include "quorin/net/Message.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorin
{

namespace
{
constexpr int kRetryPauseMs = 200;

using Clock = std::chrono::steady_clock;

// Never negative, because the result goes to poll, where a negative timeout means waiting without
// end. A deadline passed 30 ms ago gives 0.
int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// One connect attempt on a fresh socket, waiting at most waitMs. The socket on success, else -1.
int tryConnect(const sockaddr_in& sa, int waitMs)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // -2 sets a failure to create a socket apart from a refused or timed-out attempt (-1):
    // connect() gives up at once on the first and retries the second.
    if (fd < 0) return -2;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    if (rc != 0 && errno == EINPROGRESS)
    {
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do ready = ::poll(&p, 1, waitMs);
        while (ready < 0 && errno == EINTR);
        // A writable socket only means that the attempt has finished. SO_ERROR says how, so
        // success needs a ready poll, a readable option and an error of 0; a timeout leaves ready
        // at 0 and counts as failure.
        int err = 0;
        socklen_t n = sizeof err;
        rc = (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &n) == 0 && err == 0) ? 0 : -1;
    }
    if (rc != 0)
    {
        ::close(fd);
        return -1;
    }
    // Reads and writes block from here on; the I/O thread is woken by shutdown.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
} // namespace

TCPClient::TCPClient(MsgProc* proc, MsgDecoder* codec)
    : NetKernel(proc, codec), m_connectThread(&TCPClient::connectThreadMain, this),
      m_ioThread(&TCPClient::ioThreadMain, this), m_cRecvSeq(kNetKey), m_cSendSeq(kNetKey)
{
}

TCPClient::~TCPClient()
{
    stop(true);
}

int TCPClient::init(const IPv4Addr& addr)
{
    m_addr = addr;
    return connect(addr);
}

int TCPClient::connect(const IPv4Addr& addr)
{
    KV_LOG("TCPClient::connect %s", addr.text().c_str());
    bool open;
    {
        LockGuard guard(m_sendLock);
        open = m_nSocket >= 0;
    }
    // One connection at a time: an earlier one is dropped first, quietly.
    if (open || m_ioThread.isRunning()) release();
    // The address and port bytes are copied as they stand, with no htons, so IPv4Addr has to hold
    // them in network byte order.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    std::memcpy(&sa.sin_addr, addr.ip, 4);
    std::memcpy(&sa.sin_port, addr.port, 2);

    // The main thread waits here, so the attempts stop at the deadline.
    auto deadline = Clock::now() + std::chrono::milliseconds(m_connectTimeoutMs);
    int fd = -1;
    for (;;)
    {
        fd = tryConnect(sa, msLeft(deadline));
        if (fd >= 0) break;
        if (fd == -2)
        {
            KV_WARN("TCPClient: no socket: %s", std::strerror(errno));
            release();
            return -1;
        }
        int left = msLeft(deadline);
        if (left == 0)
        {
            KV_WARN("TCPClient: %s did not accept", addr.text().c_str());
            return -1;
        }
        // The pause never runs past the deadline. With 120 ms left it is 120 instead of 200, and
        // one last attempt follows with a wait of 0 before the loop gives up.
        m_ioThread._sleep(left < kRetryPauseMs ? left : kRetryPauseMs);
    }
    KV_LOG("connect成功");
    int size = kSockBufSize;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    {
        // m_quiet is still set if release() ran before; it has to be cleared before start(), or
        // the new I/O thread would end without reporting. The lock is released before the event
        // goes out, since onPeerConnect takes it itself.
        LockGuard guard(m_sendLock);
        m_nSocket = fd;
        m_quiet = false;
    }
    onPeerConnect(nullptr);
    return 0;
}

int TCPClient::start()
{
    LockGuard guard(m_sendLock);
    if (m_nSocket < 0 || m_ioThread.isRunning()) return -1;
    // The I/O thread reads from this copy, because m_nSocket may be changed by other threads while
    // it runs. closeIoSocket() later compares the two.
    m_ioSocket = m_nSocket;
    return m_ioThread.start();
}

int TCPClient::initEx(const IPv4Addr& addr)
{
    {
        LockGuard guard(m_sendLock);
        if (m_connectThread.isRunning() || m_nSocket >= 0) return -1;
    }
    m_addr = addr;
    return m_connectThread.start();
}

void* TCPClient::connectThreadMain(void* self)
{
    auto* c = static_cast<TCPClient*>(self);
    c->connect(c->m_addr);
    return nullptr;
}

void TCPClient::onPeerConnect(void* peer)
{
    {
        // Both directions begin at kNetKey on each connection, so the first frame received must
        // carry that value. The counters are single bytes and wrap from 255 to 0.
        LockGuard guard(m_sendLock);
        m_cSendSeq = kNetKey;
    }
    // No I/O thread runs yet, so the receive counter is still this thread's.
    m_cRecvSeq = kNetKey;
    m_bConnected = true;
    KV_LOG("TCPClient: connected");
    uint8_t event[kPeerConnectLength];
    int len = buildPCMsg_PeerConnect(event, m_addr, true);
    onRecvMsg(event, len);
}

void TCPClient::onPeerDisconnect(void* peer)
{
    m_bConnected = false;
    KV_LOG("TCPClient: not connected");
    // Sized for the longer connect event, as the builder asks for that much room even though this
    // event is one byte shorter.
    uint8_t event[kPeerConnectLength];
    int len = buildPCMsg_PeerDisconnect(event, m_addr);
    onRecvMsg(event, len);
}

void TCPClient::onRecvMsg(void* msg, int len)
{
    onHandleMessage(nullptr, msg, len);
}

void TCPClient::cutPeer(void* peer)
{
    // Shutdown leaves the descriptor valid, so the I/O thread can still finish with it and close
    // it. m_quiet is left alone, which is why this end is reported and that of release() is not.
    LockGuard guard(m_sendLock);
    if (m_nSocket >= 0) ::shutdown(m_nSocket, SHUT_RDWR);
    m_bConnected = false;
    KV_LOG("TCPClient: not connected");
}

void TCPClient::release()
{
    {
        // The lock must be dropped before the join below: the I/O thread takes it in
        // closeIoSocket() on its way out, and holding it here would block both threads. The close
        // waits until after the join, so the descriptor number cannot be reused while a recv is
        // still using it.
        LockGuard guard(m_sendLock);
        m_quiet = true;
        if (m_nSocket >= 0) ::shutdown(m_nSocket, SHUT_RDWR);
    }
    // The reading thread wakes on the shutdown and ends without a report; wait for it so that it
    // can never act on the next connection.
    m_ioThread.waitForExitThread();
    LockGuard guard(m_sendLock);
    if (m_nSocket >= 0) ::close(m_nSocket);
    m_nSocket = -1;
    m_bConnected = false;
    m_pPeerData = nullptr;
    KV_LOG("TCPClient::release");
}

void TCPClient::stop(bool wait)
{
    {
        LockGuard guard(m_sendLock);
        m_quiet = true;
        if (m_nSocket >= 0) ::shutdown(m_nSocket, SHUT_RDWR);
    }
    if (!wait)
    {
        m_ioThread.exitThread();
        m_connectThread.exitThread();
        return;
    }
    // The connect thread is joined first because it may still open a socket; release() then closes
    // whatever it left. This can take as long as the connect timeout.
    m_connectThread.waitForExitThread();
    release();
}

int TCPClient::sendMsg(void* peer, char* msg, int len)
{
    return sendMsgEx(peer, msg, len, true);
}

int TCPClient::sendMsgEx(void* peer, char* msg, int len, bool encode)
{
    if (!msg || len < kHeaderSize) return 0;
    // Held from the stamp to the last byte, so frames from several threads do not interleave and
    // their sequence bytes go out in counting order.
    LockGuard guard(m_sendLock);
    if (m_nSocket < 0) return 0;
    msg[0] = char(m_cSendSeq++);
    if (encode) this->encode(msg, len, m_key);
    int sent = 0;
    while (sent < len)
    {
        // MSG_NOSIGNAL: a peer that has gone away gives an error here, not a SIGPIPE.
        ssize_t n = ::send(m_nSocket, msg + sent, size_t(len - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        sent += int(n);
    }
    return len;
}

void* TCPClient::ioThreadMain(void* self)
{
    static_cast<TCPClient*>(self)->readLoop();
    return nullptr;
}

// False on an orderly close as well as on an error. A want of 0, as for a frame that is only a
// header, succeeds without reading.
bool TCPClient::recvAll(int fd, uint8_t* buf, int want)
{
    int have = 0;
    while (have < want)
    {
        ssize_t n = ::recv(fd, buf + have, size_t(want - have), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += int(n);
    }
    return true;
}

void TCPClient::readLoop()
{
    const int fd = m_ioSocket;
    uint8_t buf[kMaxFrame];
    for (;;)
    {
        if (!recvAll(fd, buf, kHeaderSize)) break;
        // The length is low byte first, counts the header, and is read before decoding: bytes 0x2C
        // and 0x01 give 300. It is checked against kMaxFrame before the body is read, since buf
        // holds no more than that.
        int declared = buf[1] | buf[2] << 8;
        if (declared > kMaxFrame)
        {
            KV_WARN("TCPClient: frame of %d bytes refused", declared);
            break;
        }
        // A declared length shorter than the header is taken as a bare header, which keeps the
        // remaining count from going negative.
        int n = declared < kHeaderSize ? kHeaderSize : declared;
        if (!recvAll(fd, buf + kHeaderSize, n - kHeaderSize)) break;
        decode(buf, n, m_key);
        // The sequence byte is compared after decoding, mirroring the sender, which stamps it
        // before encoding. One mismatch ends the connection; there is no resynchronising.
        if (buf[0] != m_cRecvSeq)
        {
            KV_WARN("TCPClient: sequence %u where %u was due", buf[0], m_cRecvSeq);
            break;
        }
        ++m_cRecvSeq;
        onRecvMsg(buf, n);
        if (m_ioThread._isEnd()) break;
    }
    closeIoSocket();
}

void TCPClient::closeIoSocket()
{
    bool report;
    {
        LockGuard guard(m_sendLock);
        // Only the socket this thread read is closed; a released one is left to release().
        report = !m_quiet;
        if (report && m_nSocket == m_ioSocket)
        {
            ::close(m_nSocket);
            m_nSocket = -1;
        }
    }
    // Posted outside the lock, so a handler that sends or cuts the connection in reply does not
    // meet a lock held by its own thread.
    if (report) onPeerDisconnect(nullptr);
}

} // namespace quorin
