// The local stand-in for the game's web server and game server, on 127.0.0.1: the host starts it
// when no web root is given, tests start it on free ports, and kelvoran-server runs it alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace localserver
{

struct ServerImpl;

class LocalServer
{
public:
    LocalServer();
    ~LocalServer(); // stops

    // Takes the data directory and starts both servers (port 0: a free one). The web root on
    // success, such as "http://127.0.0.1:PORT/kelvoran/"; "" with a reason in error() otherwise.
    std::string start(const std::string& dataDir, int webPort = 0, int gamePort = 0);
    void stop();

    const std::string& error() const { return m_error; }
    int webPort() const;
    int gamePort() const;
    // Fixes the server's clock (seconds since the epoch; 0 the real clock again).
    void setClock(int64_t seconds);

private:
    std::unique_ptr<ServerImpl> m_impl;
    std::string m_error;
};

} // namespace localserver
