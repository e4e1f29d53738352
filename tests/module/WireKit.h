// For module tests: hand-written messages with fields placed at their byte offsets, the
// requests a module sends, and the notifications it broadcasts.
#pragma once

#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A server message of `length` bytes, zero-filled: sequence 0, category 1, the id at byte 4.
struct Wire
{
    Wire(uint8_t id, int length, uint8_t category = 1) : bytes(size_t(length), 0)
    {
        bytes[1] = uint8_t(length);
        bytes[2] = uint8_t(length >> 8);
        bytes[3] = category;
        bytes[4] = id;
    }
    Wire& u8(int at, uint8_t v)
    {
        bytes.at(size_t(at)) = v;
        return *this;
    }
    Wire& u32(int at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.at(size_t(at + i)) = uint8_t(v >> (8 * i));
        return *this;
    }
    Wire& u64(int at, uint64_t v)
    {
        u32(at, uint32_t(v));
        return u32(at + 4, uint32_t(v >> 32));
    }
    Wire& str(int at, const std::string& s)
    {
        std::memcpy(bytes.data() + at, s.data(), s.size());
        return *this;
    }
    // Only the first n bytes, as a short message would arrive.
    Wire& cut(int n)
    {
        bytes.resize(size_t(n));
        return *this;
    }
    void* data() { return bytes.data(); }
    int size() const { return int(bytes.size()); }
    std::vector<uint8_t> bytes;
};

// Collects every request handed to ModuleMgr::SendMsg while it lives.
struct Outbox
{
    Outbox()
    {
        ModuleMgr::getSingleton().setOutbound([this](const uint8_t* m, int n)
                                              { sent.emplace_back(m, m + n); });
    }
    ~Outbox() { ModuleMgr::getSingleton().setOutbound(nullptr); }
    std::vector<std::vector<uint8_t>> sent;
};

// Records every notification while it is registered.
struct Heard : NotifyListener
{
    Heard() { NetListenerMgr::getSingleton().addListener(this); }
    ~Heard() override { NetListenerMgr::getSingleton().removeListener(this); }
    int onProc(int code, int a, long long b) override
    {
        calls.push_back({code, a, b});
        return 1;
    }
    void retainListener() override {}
    void releaseListener() override {}
    int count(int code) const
    {
        int n = 0;
        for (const auto& c : calls) n += c.code == code;
        return n;
    }
    struct Call
    {
        int code;
        int a;
        long long b;
    };
    std::vector<Call> calls;
};
