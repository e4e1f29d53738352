// Records the largest single allocation made while a watch is alive, so tests can show that a
// size read from damaged input was never allocated.
#pragma once

#include <cstddef>

class AllocWatch
{
public:
    AllocWatch();
    ~AllocWatch();
    size_t largest() const;
};
