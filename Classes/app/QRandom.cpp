/*
 * Draws come from the C library's single lrand48 state, so Seed changes the sequence for every
 * later caller.
 */
#include "app/QRandom.h"

#include <cstdlib>
#include <ctime>

QRandom::QRandom()
{
    srand48(long(std::time(nullptr)));
}

QRandom& QRandom::getSingleton()
{
    static QRandom random;
    return random;
}

int QRandom::Random(int n)
{
    if (n < 1) return 0;
    return int(lrand48() % n);
}

void QRandom::Seed(long seed)
{
    srand48(seed);
}
