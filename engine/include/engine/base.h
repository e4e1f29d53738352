// Reference counting for everything the engine owns: nodes, textures, actions, screens.
// An object starts with one reference, held by the release pool until the end of the current
// event or frame; whoever keeps it takes a reference of its own (Ptr) and gives it up later.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine
{

class Ref
{
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_refs; }
    void release();
    int refCount() const { return m_refs; }

    // Hands one reference to the release pool, which gives it up when the pool drains.
    Ref* releaseLater();

    // Shared flag that turns false when the object is destroyed; what Weak<T> watches.
    std::shared_ptr<bool> aliveFlag();

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int m_refs = 1;
    std::shared_ptr<bool> m_alive;
};

// Releases the references handed over with releaseLater(). The director drains it after every
// event and frame; tests drain it by stepping frames.
class ReleasePool
{
public:
    static ReleasePool& instance();
    void add(Ref* ref) { m_pending.push_back(ref); }
    void drain();
    size_t size() const { return m_pending.size(); }

private:
    std::vector<Ref*> m_pending;
};

// Owning handle: holds one reference for as long as it lives.
template <class T> class Ptr
{
public:
    Ptr() = default;
    Ptr(T* p) : m_p(p)
    {
        if (m_p) m_p->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.m_p) {}
    Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U> Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() { reset(); }
    Ptr& operator=(Ptr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr)) p->release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const Ptr& o) const { return m_p == o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }

private:
    T* m_p = nullptr;
};

// Non-owning handle that reads null once its object is gone.
template <class T> class Weak
{
public:
    Weak() = default;
    Weak(T* p) { *this = p; }
    Weak& operator=(T* p)
    {
        m_p = p;
        m_alive = p ? p->aliveFlag() : nullptr;
        return *this;
    }
    T* get() const { return (m_alive && *m_alive) ? m_p : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = nullptr; }

private:
    T* m_p = nullptr;
    std::shared_ptr<bool> m_alive;
};

// Makes an object whose first reference sits in the release pool, as every create() does.
template <class T, class... A> T* makeReleasedLater(A&&... args)
{
    T* p = new T(std::forward<A>(args)...);
    p->releaseLater();
    return p;
}

} // namespace engine
