// The shared library's own unit: everything else arrives from the floor libraries.
#include "engine/log.h"

extern "C" const char* kelvoran_version()
{
    return KV_VERSION;
}
