// Named field layouts of the fixed-size state messages, so that a save keeps each module's state
// as readable JSON members and the download writes them back in the order the client reads them.
#pragma once

#include "quorin/net/Message.h"

#include <json/json.h>

#include <initializer_list>
#include <vector>

namespace localserver
{

struct Field
{
    const char* name;
    char type;     // 'b' u8, 'h' 16-bit, 'i' 32-bit, 'l' 64-bit, 'n' 24-byte name
    int count = 1; // above 1: a JSON array of that many
};
using Layout = std::vector<Field>;

// Reads the fields at the reader's position into an object (arrays for counts above 1).
Json::Value readFields(quorin::MsgReader& r, const Layout& layout);
// Writes the object's fields; a missing member writes zeros.
void writeFields(quorin::MsgWriter& w, const Layout& layout, const Json::Value& v);
// An object with every field zero.
Json::Value zeroFields(const Layout& layout);

// The download messages' layouts after the header.
namespace layouts
{
extern const Layout formation; // 1/10
extern const Layout arms;      // 1/11
extern const Layout arena;     // 1/16
extern const Layout war;       // 1/18
extern const Layout elite;     // 1/19
extern const Layout treasure;  // 1/20
extern const Layout divine;    // 1/21
extern const Layout cook;      // 1/22
extern const Layout task;      // 1/23, also the request 2/30
extern const Layout bliss;     // 1/24
extern const Layout cavalry;   // 1/25
extern const Layout wave;      // 1/32
extern const Layout boss;      // 1/34
extern const Layout online;    // 1/37
extern const Layout kfhd;      // 1/38
extern const Layout kfhd2;     // 1/42
extern const Layout login;     // 1/45
extern const Layout entry;     // 1/7 and 1/8
} // namespace layouts

} // namespace localserver
