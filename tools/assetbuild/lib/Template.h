// The art kit's template language: SVG fragments with ${expression} substitutions, {{piece k=v}}
// includes of other kit pieces, and @@ as a per-instance prefix that keeps ids of repeated pieces apart.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetbuild
{

using Params = std::map<std::string, std::string>;

// The colours that every template may name instead of writing a hex value.
const std::map<std::string, std::string>& palette();

// Splits "k=v k2=\"v with spaces\"" into params; false with an error text on a malformed pair.
bool parseParams(const std::string& text, Params& out, std::string& error);

// Splits a line into words, keeping "quoted words" together (quotes removed).
std::vector<std::string> splitWords(const std::string& line);

class Kit
{
public:
    // Reads every *.svg of the folder as a piece named after its file.
    bool loadFolder(const std::string& dir, std::string& error);
    void add(const std::string& name, const std::string& text);
    bool has(const std::string& name) const { return m_pieces.count(name) != 0; }

    // The whole SVG document of a frame: the named pieces ("a+b" stacks them) drawn into a
    // w x h design-unit box, rasterised at `scale` pixels per unit.
    std::optional<std::string> document(const std::string& pieces, const Params& params, double scale,
                                        std::string& error) const;

    // Hash of every piece, so that a change to the kit rebuilds what uses it.
    unsigned long long hash() const;

private:
    struct Piece
    {
        Params defaults;
        std::string body;
    };
    struct Job; // one document being made: its id counter and error
    bool expand(Job& job, const std::string& pieces, const Params& params, int depth, std::string& out) const;
    bool substitute(Job& job, const std::string& text, const Params& params, int depth,
                    std::string& out) const;

    std::map<std::string, Piece> m_pieces;
};

// Evaluates one ${...} expression against the params; the result as text for the document.
bool evaluate(const std::string& expr, const Params& params, std::string& out, std::string& error);

unsigned long long fnv1a(const void* data, size_t size, unsigned long long h = 1469598103934665603ull);
inline unsigned long long fnv1a(const std::string& s, unsigned long long h = 1469598103934665603ull)
{
    return fnv1a(s.data(), s.size(), h);
}

} // namespace assetbuild
