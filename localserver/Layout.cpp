/*
 * Turns fixed-order binary fields into JSON objects and back, driven by tables that list each
 * field's name, type letter and count. readFields and writeFields walk such a table and pass
 * single values to readOne and writeOne, while zeroFields builds the same shape without a message.
 * The table alone fixes the order on the wire, since a Json::Value object keeps its members sorted
 * by name.
 */
#include "Layout.h"

namespace localserver
{

namespace
{
// A letter without a case is read as a name, here and in writeOne, so a new type letter needs a
// case in both.
Json::Value readOne(quorin::MsgReader& r, char type)
{
    switch (type)
    {
    case 'b':
        return Json::Value(Json::UInt(r.u8()));
    case 'h':
        return Json::Value(int(r.i16()));
    case 'i':
        return Json::Value(r.i32());
    case 'l':
        return Json::Value(Json::Int64(r.i64()));
    default:
        return Json::Value(r.name());
    }
}

// A value of the wrong kind, null included, goes out as zero or an empty name, so the fields after
// it keep their places. The casts keep the low bits: 300 as 'b' goes out as 44, and -1 as 'h' as
// 65535, which readOne's signed read turns back into -1.
void writeOne(quorin::MsgWriter& w, char type, const Json::Value& v)
{
    switch (type)
    {
    case 'b':
        w.u8(uint8_t(v.isNumeric() ? v.asInt64() : 0));
        break;
    case 'h':
        w.u16(uint16_t(v.isNumeric() ? v.asInt64() : 0));
        break;
    case 'i':
        w.i32(int32_t(v.isNumeric() ? v.asInt64() : 0));
        break;
    case 'l':
        w.i64(v.isNumeric() ? v.asInt64() : 0);
        break;
    default:
        w.name(v.isString() ? v.asString() : std::string());
        break;
    }
}

Json::Value zeroOf(char type)
{
    return type == 'n' ? Json::Value("") : Json::Value(0);
}
} // namespace

Json::Value readFields(quorin::MsgReader& r, const Layout& layout)
{
    Json::Value out(Json::objectValue);
    for (const Field& f : layout)
    {
        // A count of 1 is stored as a plain value, not as an array of one; writeFields and
        // zeroFields split the same way.
        if (f.count == 1)
            out[f.name] = readOne(r, f.type);
        else
        {
            Json::Value a(Json::arrayValue);
            for (int i = 0; i < f.count; ++i) a.append(readOne(r, f.type));
            out[f.name] = a;
        }
    }
    return out;
}

void writeFields(quorin::MsgWriter& w, const Layout& layout, const Json::Value& v)
{
    static const Json::Value none;
    for (const Field& f : layout)
    {
        // Short arrays are filled up and long ones cut: three maps saved as [5, 6] go out as 5, 6,
        // 0. isObject is tested first because a lookup by name fails on an array or a number.
        const Json::Value& m = v.isObject() && v.isMember(f.name) ? v[f.name] : none;
        if (f.count == 1)
            writeOne(w, f.type, m);
        else
            for (int i = 0; i < f.count; ++i)
                writeOne(w, f.type, m.isArray() && Json::ArrayIndex(i) < m.size() ? m[i] : none);
    }
}

Json::Value zeroFields(const Layout& layout)
{
    Json::Value out(Json::objectValue);
    for (const Field& f : layout)
    {
        if (f.count == 1)
            out[f.name] = zeroOf(f.type);
        else
        {
            Json::Value a(Json::arrayValue);
            for (int i = 0; i < f.count; ++i) a.append(zeroOf(f.type));
            out[f.name] = a;
        }
    }
    return out;
}

namespace layouts
{
// The names are also the keys of the saved objects: after a rename, the value under the old key is
// no longer found and zeros go out.
const Layout formation = {{"generals", 'i', 4}, {"soulLevels", 'b', 4},  {"soulExp", 'h', 4},
                          {"tiers", 'i', 4},    {"strength", 'i', 4},    {"refining", 'i', 4},
                          {"masks", 'l', 4},    {"battleFormation", 'i'}};
const Layout arms = {{"held", 'i', 5}, {"morale", 'i', 5}, {"skill1", 'b', 5}, {"skill2", 'b', 5}};
const Layout arena = {{"rank", 'i'},        {"values", 'i', 3},       {"challengesLeft", 'b'},
                      {"boughtToday", 'b'}, {"coolDownSeconds", 'h'}, {"awardCoins", 'i'},
                      {"awardHonour", 'i'}};
const Layout war = {{"lastStage", 'i'}, {"eliteClears", 'b'}};
const Layout elite = {{"stage", 'i'}, {"stars", 'b'}, {"foughtToday", 'h'}};
const Layout treasure = {
    {"position", 'i'}, {"points", 'b'}, {"triple", 'b'}, {"moves", 'b'}, {"bought", 'b'}};
const Layout divine = {{"cards", 'b', 5}, {"turnsLeft", 'b'}, {"changesUsed", 'b'}, {"luckyTarget", 'b'}};
const Layout cook = {{"state", 'b'}};
const Layout task = {{"cycle", 'b'},     {"task", 'i'},       {"progress", 'i'}, {"attemptsLeft", 'b'},
                     {"refreshes", 'b'}, {"score", 'b'},      {"level", 'b'},    {"targetFlags", 'b'},
                     {"awardBits", 'b'}, {"targets", 'i', 4}, {"offers", 'i', 5}};
const Layout bliss = {{"today", 'b'}, {"streak", 'b'}, {"bought", 'b'}};
const Layout cavalry = {{"level", 'b'},  {"awardStep", 'h'}, {"points", 'h'}, {"maps", 'i', 3},
                        {"keyPos", 'b'}, {"triesLeft", 'b'}, {"sweep", 'b'}};
const Layout wave = {{"attemptsLeft", 'b'}, {"event", 'b'}};
const Layout boss = {{"open", 'b'}, {"secondsToChange", 'i'}, {"level", 'b'}};
const Layout online = {{"claimed", 'i'}, {"secondsLeft", 'i'}};
const Layout kfhd = {
    {"tiersClaimed", 'b'}, {"cards", 'i'}, {"cardsAgain", 'i'}, {"goalsClaimed", 'b', 8}, {"day", 'b'}};
const Layout kfhd2 = {{"goals", 'b', 6}};
const Layout login = {{"taken", 'i'}, {"days", 'b'}};
const Layout entry = {{"id", 'l'}, {"item", 'i'}, {"count", 'b'}, {"values", 'i', 4}};
} // namespace layouts

} // namespace localserver
