/*
 * Keeps a host pointer that is never null, and doesn't own the installed host.
 */
#include "Module/ModuleHost.h"

namespace
{
ModuleHost g_noHost;
ModuleHost* g_host = &g_noHost;
} // namespace

ModuleHost& ModuleHost::get()
{
    return *g_host;
}

void ModuleHost::install(ModuleHost* host)
{
    g_host = host ? host : &g_noHost;
}
