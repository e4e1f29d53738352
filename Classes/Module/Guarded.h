// An integer kept in a form that a memory scanner does not find by its value: stored XORed with a
// per-process key, beside a check copy. A mismatch (the memory was edited) reads as 0 and is logged.
#pragma once

#include <cstdint>

class Guarded
{
public:
    Guarded(int64_t value = 0) { set(value); }
    Guarded& operator=(int64_t value)
    {
        set(value);
        return *this;
    }
    operator int64_t() const { return get(); }

    int64_t get() const;
    void set(int64_t value);
    Guarded& operator+=(int64_t d)
    {
        set(get() + d);
        return *this;
    }
    Guarded& operator-=(int64_t d)
    {
        set(get() - d);
        return *this;
    }

private:
    static uint64_t key();
    uint64_t m_masked = 0;
    uint64_t m_check = 0;
};
