// The notification hub: modules, the module manager and the battle manager broadcast a code and
// two arguments; every registered screen receives them through onProc in registration order.
#pragma once

#include "quorin/LockImp.h"

#include <vector>

// What the hub needs of a screen. The hub holds one reference on each listed screen.
class NotifyListener
{
public:
    virtual ~NotifyListener() = default;
    // Returning 0 stops delivery to the screens registered after this one.
    virtual int onProc(int code, int a, long long b) = 0;
    virtual void retainListener() = 0;
    virtual void releaseListener() = 0;

    bool listenerRemoved = false; // set by the hub when removal was asked for during a broadcast
};

class NetListenerMgr : public quorin::LockImp
{
public:
    static NetListenerMgr& getSingleton();

    void addListener(NotifyListener* form);
    void removeListener(NotifyListener* form);
    void onProc(int code, int a, long long b);

    bool isListed(const NotifyListener* form) const;
    int listenerCount() const;

private:
    struct Entry
    {
        NotifyListener* form;
        bool moved; // re-registered or removed during a broadcast: swept when the walk ends
    };
    void dropLive(NotifyListener* form);
    std::vector<Entry> m_list;
    int m_depth = 0; // nested broadcasts
};
