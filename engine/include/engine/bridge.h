// The way from the game to the platform layer: the host registers static methods by class, name
// and signature ("(Ljava/lang/String;)V" style: I an int, Ljava/lang/String; a text, V nothing);
// the game calls them through here. A method that is missing, or arguments that do not fit its
// signature, are logged and give a safe default (nothing, 0, "").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine
{

struct BridgeValue
{
    enum Kind
    {
        None,
        Int,
        Text,
    };
    Kind kind = None;
    int number = 0;
    std::string text;

    static BridgeValue none() { return {}; }
    static BridgeValue of(int v) { return {Int, v, {}}; }
    static BridgeValue of(std::string v) { return {Text, 0, std::move(v)}; }
};

using BridgeArgs = std::vector<BridgeValue>;
using BridgeMethod = std::function<BridgeValue(const BridgeArgs& args)>;

class Bridge
{
public:
    static Bridge& instance();

    // Registers (or replaces) a static method. False for a signature that cannot be read.
    bool registerStatic(const std::string& cls, const std::string& name, const std::string& signature,
                        BridgeMethod method);
    void unregisterAll();
    bool hasStatic(const std::string& cls, const std::string& name, const std::string& signature) const;

    // Calls a registered method. Missing, or arguments of the wrong kinds or number: logged, and
    // the default of the signature's return kind comes back.
    BridgeValue callStatic(const std::string& cls, const std::string& name, const std::string& signature,
                           const BridgeArgs& args = {});
    std::string callStaticText(const std::string& cls, const std::string& name, const std::string& signature,
                               const BridgeArgs& args = {});

private:
    Bridge() = default;
    struct Method
    {
        std::string cls, name, signature;
        std::vector<BridgeValue::Kind> params;
        BridgeValue::Kind result;
        BridgeMethod call;
    };
    std::vector<Method> m_methods;
};

} // namespace engine
