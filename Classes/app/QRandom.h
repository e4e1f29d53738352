// The process-wide random source of the feature modules, the battle and the effects: one 48-bit
// generator, seeded once from the clock (the boot seeds it again).
#pragma once

class QRandom
{
public:
    static QRandom& getSingleton();

    // 0 to n - 1; 0 for n below 1.
    int Random(int n);
    // Reseeds the shared generator (the boot does so from the engine clock; tests fix a seed).
    static void Seed(long seed);

private:
    QRandom();
};
