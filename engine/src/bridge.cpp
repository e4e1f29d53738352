/*
 * Calls C++ functions by class name, method name and a JVM-style signature such as
 * (ILjava/lang/String;)V. Registration parses the signature into parameter kinds and a result kind
 * and stores them with the callable in one list. A call searches that list for the exact three
 * strings, checks the arguments against the parsed kinds and runs the callable. When no entry
 * matches, or the kinds do not fit, the caller gets a default value of the kind its signature
 * names.
 */
#include "engine/bridge.h"

#include "engine/log.h"

namespace engine
{

namespace
{
// Reads "(args)result": I an int, Ljava/lang/String; a text, V nothing (result only).
bool readKind(const std::string& sig, size_t& pos, BridgeValue::Kind& kind, bool result)
{
    if (pos >= sig.size()) return false;
    char c = sig[pos];
    if (c == 'I')
    {
        kind = BridgeValue::Int;
        ++pos;
        return true;
    }
    // V is accepted only as a result, so (V)V fails as a signature.
    if (c == 'V' && result)
    {
        kind = BridgeValue::None;
        ++pos;
        return true;
    }
    static const std::string text = "Ljava/lang/String;";
    // pos is below the length here, so compare cannot throw; a cut-off type name merely compares
    // unequal.
    if (sig.compare(pos, text.size(), text) == 0)
    {
        kind = BridgeValue::Text;
        pos += text.size();
        return true;
    }
    return false;
}

bool readSignature(const std::string& sig, std::vector<BridgeValue::Kind>& params, BridgeValue::Kind& result)
{
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    params.clear();
    while (pos < sig.size() && sig[pos] != ')')
    {
        BridgeValue::Kind k;
        if (!readKind(sig, pos, k, false)) return false;
        params.push_back(k);
    }
    if (pos >= sig.size()) return false;
    ++pos;
    return readKind(sig, pos, result, true) && pos == sig.size();
}

BridgeValue defaultOf(BridgeValue::Kind kind)
{
    BridgeValue v;
    v.kind = kind;
    return v;
}
} // namespace

Bridge& Bridge::instance()
{
    static Bridge bridge;
    return bridge;
}

bool Bridge::registerStatic(const std::string& cls, const std::string& name, const std::string& signature,
                            BridgeMethod method)
{
    Method m{cls, name, signature, {}, BridgeValue::None, std::move(method)};
    if (!readSignature(signature, m.params, m.result) || !m.call)
    {
        KV_WARN("bridge: %s.%s has an unreadable signature %s", cls.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    for (Method& old : m_methods)
        if (old.cls == cls && old.name == name && old.signature == signature)
        {
            // The same three strings replace the old entry in place, so the list holds at most one
            // match for callStatic to find.
            old = std::move(m);
            return true;
        }
    m_methods.push_back(std::move(m));
    return true;
}

void Bridge::unregisterAll()
{
    m_methods.clear();
}

bool Bridge::hasStatic(const std::string& cls, const std::string& name, const std::string& signature) const
{
    for (const Method& m : m_methods)
        if (m.cls == cls && m.name == name && m.signature == signature) return true;
    return false;
}

BridgeValue Bridge::callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                               const BridgeArgs& args)
{
    std::vector<BridgeValue::Kind> params;
    BridgeValue::Kind result = BridgeValue::None;
    // The outcome needs no check: an unreadable signature was refused at registration, so the
    // search below finds nothing for it.
    readSignature(signature, params, result);
    for (const Method& m : m_methods)
    {
        if (m.cls != cls || m.name != name || m.signature != signature) continue;
        bool fits = args.size() == m.params.size();
        for (size_t i = 0; fits && i < args.size(); ++i) fits = args[i].kind == m.params[i];
        if (!fits)
        {
            KV_WARN("bridge: arguments do not fit %s.%s%s", cls.c_str(), name.c_str(), signature.c_str());
            return defaultOf(result);
        }
        // Copied: the method may register or unregister others while it runs.
        BridgeMethod call = m.call;
        BridgeValue v = call(args);
        // A method that returns another kind than its signature names has its value dropped for
        // the default of the named kind.
        if (v.kind != result) return defaultOf(result);
        return v;
    }
    KV_LOG("bridge: no method %s.%s%s", cls.c_str(), name.c_str(), signature.c_str());
    return defaultOf(result);
}

std::string Bridge::callStaticText(const std::string& cls, const std::string& name,
                                   const std::string& signature, const BridgeArgs& args)
{
    return callStatic(cls, name, signature, args).text;
}

} // namespace engine
