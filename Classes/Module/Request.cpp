/*
 * Casts const away only because SendMsg() takes a plain void pointer.
 */
#include "Module/Request.h"

#include "Module/ModuleMgr.h"

void Request::send()
{
    const auto& bytes = finish();
    ModuleMgr::getSingleton().SendMsg(const_cast<uint8_t*>(bytes.data()), int(bytes.size()));
}
