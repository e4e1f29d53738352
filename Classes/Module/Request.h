// A request to the game server: its fields, then send(), which hands it to ModuleMgr::SendMsg.
#pragma once

#include "quorin/net/Message.h"

class Request : public quorin::MsgWriter
{
public:
    // totalLength is the request's length from the catalogue; unset bytes stay 0.
    Request(uint8_t id, int totalLength) : quorin::MsgWriter(id, totalLength) {}
    void send();
};
