// A request to the game server: its fields, then send(), which hands it to ModuleMgr::SendMsg.
#pragma once

#include "quorin/net/Message.h"

class Request : public quorin::MsgWriter
{
public:
    // totalLength is the request's length from the catalogue; unset bytes stay 0.
    Request(uint8_t id, int totalLength) : quorin::MsgWriter(id, totalLength) {}
    void send();

    // The writer's fields again, returning the request so that a chain can end in send().
    Request& u8(uint8_t v) { return chain(MsgWriter::u8(v)); }
    Request& u16(uint16_t v) { return chain(MsgWriter::u16(v)); }
    Request& u32(uint32_t v) { return chain(MsgWriter::u32(v)); }
    Request& i32(int32_t v) { return chain(MsgWriter::i32(v)); }
    Request& i64(int64_t v) { return chain(MsgWriter::i64(v)); }
    Request& name(std::string_view text) { return chain(MsgWriter::name(text)); }
    Request& text(std::string_view text) { return chain(MsgWriter::text(text)); }
    Request& zeros(int n) { return chain(MsgWriter::zeros(n)); }
    Request& at(int offset) { return chain(MsgWriter::at(offset)); }

private:
    Request& chain(quorin::MsgWriter&) { return *this; }
};
