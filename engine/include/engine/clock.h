// The one clock of the program. Tests fix it and step it, so timers, cool-downs and the random
// seed follow the test rather than the wall.
#pragma once

#include <cstdint>

namespace engine
{

int64_t nowMs();      // milliseconds since the epoch
int64_t nowSeconds(); // whole seconds since the epoch

void setClock(int64_t ms); // from now on the clock stands at ms until stepped
void advanceClock(int64_t ms);
void useRealClock();
bool clockIsFixed();

} // namespace engine
