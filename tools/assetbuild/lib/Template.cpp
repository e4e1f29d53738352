/*
 * Builds SVG documents from reusable text pieces, and supplies the word splitting, parameter
 * parsing and hashing that the sound code also uses. Kit::document hands a list of piece names to
 * expand, which merges parameters over each piece's defaults and passes the body to substitute.
 * There, ${...} is worked out by Parser, while {{...}} goes back to expand one level deeper. One
 * Job travels through this recursion with the instance counter and the error, and all levels
 * append to the same output string. Limits on depth and size stop pieces that include each other.
 */
#include "Template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetbuild
{

namespace
{
// The top level is depth 0, so eight nested includes pass and the ninth is refused. This ends a
// piece that includes itself.
constexpr int kMaxDepth = 8;
// The depth limit alone is not enough: ten includes in each piece, eight levels deep, would make a
// hundred million copies.
constexpr size_t kMaxDocument = 16u << 20; // bytes of SVG text for one frame
constexpr double kPi = 3.14159265358979323846;

// Binary mode keeps the bytes as they are on disk, so line ends are not converted before the text
// is hashed or drawn.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Goes through the input once, so the & of an entity just written is not escaped again.
// Apostrophes stay, so the result fits element text and double-quoted attributes.
std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Up to three decimals without closing zeros: 2.5 stays "2.5" and 3 becomes "3". The text always
// has a point at first, which stops the stripping, so 100 goes from "100.000" over "100." to
// "100". A tiny negative such as -0.0001 ends as "-0" and is turned into "0". Infinity and NaN are
// written as 0.
std::string formatNumber(double v)
{
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// The whole text must be a number, so "12px" fails. The output may be changed even then; look at
// the result before using it.
bool parseNumber(const std::string& s, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> utf8Chars(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A stray continuation byte counts as one character, which keeps the loop moving on
        // malformed text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A character cut off at the end of the text is taken as far as it goes.
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Takes a palette name, "#rgb" or "#rrggbb", and brings each to the long form before reading it.
// "#f80" becomes "#ff8800" and gives 255, 136, 0. On failure some channels may already be set.
bool parseColour(const std::string& text, double rgb[3])
{
    std::string s = text;
    auto it = palette().find(s);
    if (it != palette().end()) s = it->second;
    if (s.size() == 4 && s[0] == '#') s = std::string("#") + s[1] + s[1] + s[2] + s[2] + s[3] + s[3];
    if (s.size() != 7 || s[0] != '#') return false;
    for (int i = 0; i < 3; ++i)
    {
        char* end = nullptr;
        std::string part = s.substr(1 + 2 * i, 2);
        long v = std::strtol(part.c_str(), &end, 16);
        if (!end || *end) return false;
        rgb[i] = v;
    }
    return true;
}

// Rounding and limiting to 0..255 keep each channel at two digits, so the text with its closing
// zero fills the eight bytes exactly.
std::string colourText(const double rgb[3])
{
    char buf[8];
    auto ch = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(rgb[0]), ch(rgb[1]), ch(rgb[2]));
    return buf;
}

// A value of the expression language, either number or text. Text that is no number counts as 0 in
// arithmetic, and a number used as text goes through formatNumber, so it has at most three
// decimals there.
struct Val
{
    bool isText = false;
    double num = 0;
    std::string text;
    static Val n(double v) { return Val{false, v, {}}; }
    static Val t(std::string s) { return Val{true, 0, std::move(s)}; }
    double asNum() const
    {
        if (!isText) return num;
        double v = 0;
        return parseNumber(text, v) ? v : 0;
    }
    std::string asText() const { return isText ? text : formatNumber(num); }
};

// A recursive-descent parser that computes while it reads. Each method handles one level of
// precedence and calls the next tighter one, from ternary down to primary. An object serves one
// run, and it keeps references, so the text and the parameters must outlive it.
class Parser
{
public:
    Parser(const std::string& src, const Params& params) : m_s(src), m_params(params) {}

    bool run(Val& out, std::string& error)
    {
        out = ternary();
        skip();
        // Anything left after a full expression is an error: "1 2" stops at the 2.
        if (m_error.empty() && m_i != m_s.size()) m_error = "unexpected '" + m_s.substr(m_i, 8) + "'";
        error = m_error;
        return m_error.empty();
    }

private:
    void skip()
    {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
    }
    // Takes the token if it comes next. On a miss only white space has been passed, so a caller
    // can try one token after another.
    bool eat(const char* tok)
    {
        skip();
        size_t n = std::strlen(tok);
        if (m_s.compare(m_i, n, tok) != 0) return false;
        // "<" must not take the first half of "<=".
        if (n == 1 && (tok[0] == '<' || tok[0] == '>' || tok[0] == '=' || tok[0] == '!') &&
            m_i + 1 < m_s.size() && m_s[m_i + 1] == '=')
            return false;
        m_i += n;
        return true;
    }
    // Keeps the first error and jumps to the end of the text. No later token can match there, so
    // the loops stop and the recursion unwinds by ordinary returns; messages that follow from the
    // first are dropped.
    Val fail(const std::string& what)
    {
        if (m_error.empty()) m_error = what;
        m_i = m_s.size();
        return {};
    }

    // Text is true unless empty, so the literal '0' is true. A parameter holding 0 is false,
    // because primary turns it into a number.
    static bool truth(const Val& v) { return v.isText ? !v.text.empty() : v.num != 0; }
    // Both branches are evaluated and one is chosen afterwards, so an unknown name in the branch
    // not taken still fails the expression. Calling itself for the last part lets conditions be
    // chained without parentheses.
    Val ternary()
    {
        Val c = logic();
        if (!eat("?")) return c;
        Val a = ternary();
        if (!eat(":")) return fail("':' expected");
        Val b = ternary();
        return truth(c) ? a : b;
    }
    // && and || share one level and run from left to right: "1 || 0 && 0" is (1 || 0) && 0, which
    // is 0. Mixed conditions need parentheses to group otherwise.
    Val logic()
    {
        Val a = compare();
        for (;;)
        {
            // Both sides are always parsed: the right side must be consumed even when it does not matter.
            if (eat("&&"))
            {
                bool b = truth(compare());
                a = Val::n(truth(a) && b);
            }
            else if (eat("||"))
            {
                bool b = truth(compare());
                a = Val::n(truth(a) || b);
            }
            else
                return a;
        }
    }
    // Comparisons give 1 or 0 and chain from the left, so "3 > 2 > 1" becomes 1 > 1 and yields 0.
    Val compare()
    {
        Val a = sum();
        for (;;)
        {
            if (eat("=="))
                a = Val::n(equal(a, sum()));
            else if (eat("!="))
                a = Val::n(!equal(a, sum()));
            else if (eat("<="))
                a = Val::n(a.asNum() <= sum().asNum());
            else if (eat(">="))
                a = Val::n(a.asNum() >= sum().asNum());
            else if (eat("<"))
                a = Val::n(a.asNum() < sum().asNum());
            else if (eat(">"))
                a = Val::n(a.asNum() > sum().asNum());
            else
                return a;
        }
    }
    // One text operand makes it a comparison of texts: the number 0.5 equals '0.5' but not '0.50'.
    static bool equal(const Val& a, const Val& b)
    {
        if (a.isText || b.isText) return a.asText() == b.asText();
        return a.num == b.num;
    }
    Val sum()
    {
        Val a = product();
        for (;;)
        {
            if (eat("+"))
            {
                Val b = product();
                // Each step decides anew whether to add or to join: 1 + 2 + 'px' gives "3px", but
                // 'px' + 1 + 2 gives "px12".
                a = (a.isText || b.isText) ? Val::t(a.asText() + b.asText()) : Val::n(a.num + b.num);
            }
            else if (eat("-"))
                a = Val::n(a.asNum() - product().asNum());
            else
                return a;
        }
    }
    Val product()
    {
        Val a = unary();
        for (;;)
        {
            if (eat("*"))
                a = Val::n(a.asNum() * unary().asNum());
            else if (eat("/"))
            {
                // Division by zero gives 0, and so does the remainder below, so neither an
                // infinity nor a NaN arises from it.
                double d = unary().asNum();
                a = Val::n(d == 0 ? 0 : a.asNum() / d);
            }
            else if (eat("%"))
            {
                double d = unary().asNum();
                a = Val::n(d == 0 ? 0 : std::fmod(a.asNum(), d));
            }
            else
                return a;
        }
    }
    Val unary()
    {
        // Negation takes only the next unary, so it binds tighter than the operators in product
        // and sum.
        if (eat("-")) return Val::n(-unary().asNum());
        if (eat("!")) return Val::n(unary().asNum() == 0);
        return primary();
    }
    Val primary()
    {
        skip();
        if (m_i >= m_s.size()) return fail("expression ends too early");
        char c = m_s[m_i];
        if (eat("("))
        {
            Val v = ternary();
            if (!eat(")")) return fail("')' expected");
            return v;
        }
        if (c == '\'')
        {
            // The text ends at the next apostrophe. There is no escape for one inside it.
            size_t end = m_s.find('\'', m_i + 1);
            if (end == std::string::npos) return fail("unterminated text");
            Val v = Val::t(m_s.substr(m_i + 1, end - m_i - 1));
            m_i = end + 1;
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
        {
            char* end = nullptr;
            double v = std::strtod(m_s.c_str() + m_i, &end);
            m_i = static_cast<size_t>(end - m_s.c_str());
            return Val::n(v);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            size_t start = m_i;
            while (m_i < m_s.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '_'))
                ++m_i;
            // A name followed by a parenthesis is a call, with or without a space between them,
            // even when a parameter has the same name.
            std::string name = m_s.substr(start, m_i - start);
            if (eat("("))
            {
                std::vector<Val> args;
                if (!eat(")"))
                {
                    do args.push_back(ternary());
                    while (eat(","));
                    if (!eat(")")) return fail("')' expected after the arguments of " + name);
                }
                return call(name, args);
            }
            auto it = m_params.find(name);
            // Parameters come first, so one called "gold" hides the colour. A colour stays a name
            // here; parseColour or evaluate turns it into its hex form.
            if (it == m_params.end() && palette().count(name)) return Val::t(name); // a colour by its name
            if (it == m_params.end()) return fail("unknown name '" + name + "'");
            double v = 0;
            // A parameter that reads wholly as a number loses its spelling: "007" is written out
            // as 7.
            if (parseNumber(it->second, v)) return Val::n(v);
            return Val::t(it->second);
        }
        return fail(std::string("unexpected '") + c + "'");
    }

    // Each function asks for a minimum number of arguments, and those it does not use are ignored.
    // The arguments are already evaluated.
    Val call(const std::string& f, const std::vector<Val>& a)
    {
        auto need = [&](size_t n) { return a.size() >= n; };
        auto num = [&](size_t i) { return i < a.size() ? a[i].asNum() : 0.0; };
        if (f == "min" && need(2)) return Val::n(std::min(num(0), num(1)));
        if (f == "max" && need(2)) return Val::n(std::max(num(0), num(1)));
        // The bounds are put in order first, because std::clamp is undefined when the lower one is
        // larger. clamp(5, 10, 0) gives 5.
        if (f == "clamp" && need(3))
            return Val::n(std::clamp(num(0), std::min(num(1), num(2)), std::max(num(1), num(2))));
        if (f == "abs" && need(1)) return Val::n(std::fabs(num(0)));
        if (f == "sqrt" && need(1)) return Val::n(std::sqrt(std::max(0.0, num(0))));
        if (f == "sin" && need(1)) return Val::n(std::sin(num(0) * kPi / 180)); // degrees
        if (f == "cos" && need(1)) return Val::n(std::cos(num(0) * kPi / 180));
        if (f == "floor" && need(1)) return Val::n(std::floor(num(0)));
        if (f == "ceil" && need(1)) return Val::n(std::ceil(num(0)));
        if (f == "round" && need(1)) return Val::n(std::round(num(0)));
        if (f == "pow" && need(2)) return Val::n(std::pow(num(0), num(1)));
        // Counts characters rather than bytes, to match ch, which indexes the same list from 0 and
        // gives empty text outside it.
        if (f == "len" && need(1)) return Val::n(static_cast<double>(utf8Chars(a[0].asText()).size()));
        if (f == "ch" && need(2))
        {
            auto chars = utf8Chars(a[0].asText());
            long i = std::lround(num(1));
            return Val::t(i >= 0 && i < static_cast<long>(chars.size()) ? chars[i] : std::string());
        }
        if (f == "rnd" && need(1))
        {
            // A repeatable scatter: the same argument gives the same value on every build.
            unsigned long long h = fnv1a(formatNumber(num(0)) + (a.size() > 1 ? a[1].asText() : ""));
            // Mixes high bits into the low ones before the remainder is taken. The result is at
            // least 0 and below 1. The first argument is hashed with three decimals, so closer
            // values share a result, and a second argument gives another series for the same
            // number.
            h ^= h >> 29;
            return Val::n(static_cast<double>(h % 1000003ull) / 1000003.0);
        }
        if (f == "pick" && need(2))
        {
            long n = static_cast<long>(a.size()) - 1;
            // Wraps in both directions: with three choices, index 4 gives the second, and -1 goes
            // from -1 to 2 and gives the third.
            long i = ((std::lround(num(0)) % n) + n) % n;
            return a[1 + i];
        }
        if ((f == "mix" && need(3)) || ((f == "light" || f == "dark") && need(2)))
        {
            double x[3], y[3] = {255, 255, 255};
            // The second colour starts as white for light, is set to black for dark and is read
            // from the argument for mix. dark('#ffffff', 0.25) leaves 191.25 in each channel and
            // gives #bfbfbf.
            if (!parseColour(a[0].asText(), x)) return fail(f + ": '" + a[0].asText() + "' is no colour");
            double t = f == "mix" ? num(2) : num(1);
            if (f == "dark") y[0] = y[1] = y[2] = 0;
            if (f == "mix" && !parseColour(a[1].asText(), y))
                return fail("mix: '" + a[1].asText() + "' is no colour");
            double r[3];
            for (int i = 0; i < 3; ++i) r[i] = x[i] + (y[i] - x[i]) * std::clamp(t, 0.0, 1.0);
            return Val::t(colourText(r));
        }
        return fail("unknown function " + f + " or too few arguments");
    }

    const std::string& m_s;
    const Params& m_params;
    size_t m_i = 0;
    std::string m_error;
};

} // namespace

// Built on the first call and shared from then on. A name added here also becomes a bare word in
// expressions, and a text result equal to it turns into the colour.
const std::map<std::string, std::string>& palette()
{
    static const std::map<std::string, std::string> colours = {
        {"ink", "#1c1411"},   {"lacquer", "#3a2a22"}, {"cinnabar", "#a8321f"}, {"bronze", "#d2a246"},
        {"cream", "#fef2b3"}, {"jade", "#4f9a7d"},    {"slate", "#3f6270"},    {"white", "#ffffff"},
        {"black", "#000000"}, {"gold", "#f0c24a"},    {"purple", "#7b4fa8"},   {"blue", "#3a6fb0"},
        {"green", "#4a9a5a"}, {"orange", "#d8862a"},  {"grey", "#8a8580"},     {"sky", "#a9cfd6"},
        {"mist", "#dfe6dc"},  {"pine", "#2f5a48"},    {"blossom", "#f2a7bd"},  {"earth", "#8a6a44"},
        {"steel", "#8f99a3"}, {"dusk", "#5a4a6a"},
    };
    return colours;
}

// The last argument is the hash so far, so passing in an earlier result chains several pieces of
// data into one value. The multiplication is meant to wrap at 64 bits.
unsigned long long fnv1a(const void* data, size_t size, unsigned long long h)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Quotes are dropped and may open inside a word: label="Two words" x=1 gives the words label=Two
// words and x=1. An open quote runs to the end of the line.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line)
    {
        if (c == '"')
        {
            quoted = !quoted;
            // Marks that a word has begun even if it has no characters, so "" counts as an empty
            // word while repeated spaces add none.
            any = true;
        }
        else if (!quoted && std::isspace(static_cast<unsigned char>(c)))
        {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        }
        else
        {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

// Splits at the first equals sign, so a value may contain more of them. Entries already in out
// stay unless a word names them again, and the last mention wins. Words before a bad one have been
// stored when it fails.
bool parseParams(const std::string& text, Params& out, std::string& error)
{
    for (const std::string& w : splitWords(text))
    {
        size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0)
        {
            error = "'" + w + "' is not key=value";
            return false;
        }
        out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return true;
}

bool evaluate(const std::string& expr, const Params& params, std::string& out, std::string& error)
{
    Val v;
    Parser p(expr, params);
    if (!p.run(v, error)) return false;
    if (v.isText)
    {
        auto it = palette().find(v.text);
        // A text that exactly matches a palette name leaves as its hex colour, even if it was
        // meant as a label. Other text is escaped, as it goes straight into the SVG.
        out = it != palette().end() ? it->second : xmlEscape(v.text);
    }
    else
        out = formatNumber(v.num);
    return true;
}

// A piece of the same name is replaced. "<?kit w=40 h=20?>" at the very start sets the defaults w
// and h and is removed from the body; without its closing "?>" the whole text stays the body.
void Kit::add(const std::string& name, const std::string& text)
{
    Piece piece;
    piece.body = text;
    // An optional first line <?kit k=v ...?> gives the piece's defaults.
    if (text.rfind("<?kit", 0) == 0)
    {
        size_t end = text.find("?>");
        if (end != std::string::npos)
        {
            std::string err;
            parseParams(text.substr(5, end - 5), piece.defaults, err);
            piece.body = text.substr(end + 2);
        }
    }
    m_pieces[name] = std::move(piece);
}

bool Kit::loadFolder(const std::string& dir, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
    {
        error = dir + ": no such folder";
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    // A directory is listed in no set order, so the files are sorted to be added alike on every
    // machine. The file name without its extension becomes the piece's name.
    std::sort(files.begin(), files.end());
    for (auto& f : files) add(f.stem().string(), readFile(f));
    return true;
}

// Covers names, bodies and defaults. The maps iterate in key order, so the order in which pieces
// were added makes no difference.
unsigned long long Kit::hash() const
{
    unsigned long long h = fnv1a("kit");
    for (auto& [name, piece] : m_pieces)
    {
        h = fnv1a(name, h);
        h = fnv1a(piece.body, h);
        for (auto& [k, v] : piece.defaults) h = fnv1a(k + "=" + v, h);
    }
    return h;
}

// Lives for one document. The serial must keep counting across all nested pieces, or two of them
// would get the same id prefix.
struct Kit::Job
{
    unsigned serial = 0;
    std::string error;
};

// Copies text to out and replaces both kinds of marker on the way. It appends and never clears, so
// after a failure out holds an unfinished part.
bool Kit::substitute(Job& job, const std::string& text, const Params& params, int depth,
                     std::string& out) const
{
    size_t i = 0;
    while (i < text.size())
    {
        if (text.compare(i, 2, "${") == 0)
        {
            // The expression ends at the first closing brace, even one inside quoted text.
            size_t end = text.find('}', i + 2);
            if (end == std::string::npos)
            {
                job.error = "unterminated ${";
                return false;
            }
            std::string value, err;
            if (!evaluate(text.substr(i + 2, end - i - 2), params, value, err))
            {
                job.error = "${" + text.substr(i + 2, end - i - 2) + "}: " + err;
                return false;
            }
            out += value;
            i = end + 1;
        }
        else if (text.compare(i, 2, "{{") == 0)
        {
            // The end is the first "}}" outside the include's own ${...} words.
            size_t end = i + 2;
            // In "{{icon w=${a} h=${b}}}" a plain search would match the brace that closes ${b}
            // together with the next one and cut the include short. Stepping over each ${...} as a
            // whole finds the right pair.
            while (end < text.size() && text.compare(end, 2, "}}") != 0)
            {
                if (text.compare(end, 2, "${") == 0)
                {
                    size_t close = text.find('}', end + 2);
                    end = close == std::string::npos ? text.size() : close + 1;
                }
                else
                    ++end;
            }
            if (end >= text.size())
            {
                job.error = "unterminated {{";
                return false;
            }
            // The include's own words may hold ${...} of the including piece.
            std::string inner;
            Job sub;
            if (!substitute(sub, text.substr(i + 2, end - i - 2), params, depth, inner))
            {
                job.error = sub.error;
                return false;
            }
            // The numbers came out XML-escaped; the words are plain text again here.
            std::vector<std::string> words = splitWords(inner);
            if (words.empty())
            {
                job.error = "empty {{}}";
                return false;
            }
            // The included piece sees only the words written here and its own defaults. Parameters
            // of the including piece are not inherited and have to be passed on, as in w=${w}.
            Params child;
            std::string err;
            std::string rest = inner.substr(inner.find(words[0]) + words[0].size());
            if (!parseParams(rest, child, err))
            {
                job.error = "{{" + words[0] + "}}: " + err;
                return false;
            }
            // Both are needed for the frame built below. The included piece's defaults do not
            // count, since they are merged only later, in expand.
            for (auto* key : {"w", "h"})
                if (!child.count(key))
                {
                    job.error = "{{" + words[0] + "}} needs " + key;
                    return false;
                }
            std::string x = child.count("x") ? child["x"] : "0", y = child.count("y") ? child["y"] : "0";
            std::string extra = child.count("transform") ? " transform=\"" + child["transform"] + "\"" : "";
            std::string opacity = child.count("opacity") ? " opacity=\"" + child["opacity"] + "\"" : "";
            // The viewBox has the same size as the frame, so the piece draws at scale 1 from its
            // own 0,0. The outer group carries transform and opacity for the piece as a whole, and
            // visible overflow lets it draw beyond its box.
            out += "<g" + extra + opacity + "><svg x=\"" + x + "\" y=\"" + y + "\" width=\"" + child["w"] +
                   "\" height=\"" + child["h"] + "\" viewBox=\"0 0 " + child["w"] + " " + child["h"] +
                   "\" overflow=\"visible\">";
            if (!expand(job, words[0], child, depth + 1, out)) return false;
            out += "</svg></g>";
            i = end + 2;
        }
        else
        {
            out += text[i];
            ++i;
        }
        // Tested after each step and at every level, as all of them write to the same string, so
        // runaway growth is stopped while it happens.
        if (out.size() > kMaxDocument)
        {
            job.error = "the drawing grows too large (pieces include each other too often)";
            return false;
        }
    }
    return true;
}

// Draws the pieces of a list such as "panel+icon" in order into the same space, so later ones lie
// on top. All get the same parameters, each over its own defaults.
bool Kit::expand(Job& job, const std::string& pieces, const Params& params, int depth, std::string& out) const
{
    if (depth > kMaxDepth)
    {
        job.error = "pieces include each other too deeply (" + pieces + ")";
        return false;
    }
    size_t start = 0;
    while (start <= pieces.size())
    {
        size_t plus = pieces.find('+', start);
        std::string name = pieces.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        auto it = m_pieces.find(name);
        if (it == m_pieces.end())
        {
            job.error = "no kit piece '" + name + "'";
            return false;
        }
        Params merged = it->second.defaults;
        for (auto& [k, v] : params) merged[k] = v;
        std::string body = it->second.body;
        // @@ becomes a prefix of this instance, so two buttons in one scene keep their own gradients.
        std::string prefix = "k" + std::to_string(job.serial++) + "_";
        for (size_t p = body.find("@@"); p != std::string::npos; p = body.find("@@", p + prefix.size()))
            body.replace(p, 2, prefix);
        if (!substitute(job, body, merged, depth, out)) return false;
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return true;
}

// The caller must supply w and h; defaults of a piece are not looked at for the page size. Returns
// nothing when a piece fails, with the reason in error.
std::optional<std::string> Kit::document(const std::string& pieces, const Params& params, double scale,
                                         std::string& error) const
{
    Job job;
    std::string body;
    auto w = params.find("w"), h = params.find("h");
    if (w == params.end() || h == params.end())
    {
        error = "a frame needs w and h";
        return std::nullopt;
    }
    if (!expand(job, pieces, params, 0, body))
    {
        error = job.error;
        return std::nullopt;
    }
    // Only the outer size is scaled, while the viewBox keeps the plain values. With w 120 and
    // scale 2 the image is 240 wide but is still drawn in 120 units, so pieces need not know the
    // scale.
    double wn = 0, hn = 0;
    parseNumber(w->second, wn);
    parseNumber(h->second, hn);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           formatNumber(wn * scale) + "\" height=\"" + formatNumber(hn * scale) + "\" viewBox=\"0 0 " +
           w->second + " " + h->second + "\">" + body + "</svg>";
}

} // namespace assetbuild
