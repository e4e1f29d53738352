// kv-assetbuild: turns the text sources under assets/ into the game's runtime files.
#include "Build.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Under the leak checker: the font library keeps caches it never frees, so its blocks are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace
{
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf";

// The stream is a parameter because requested help goes to stdout, while errors print the same
// text to stderr.
void usage(FILE* to)
{
    std::fprintf(
        to, "usage: kv-assetbuild --source DIR --out DIR [--font FILE] [--contact PNG] [-j N] [--force]\n");
}
} // namespace

int main(int argc, char** argv)
{
    assetbuild::BuildOptions opt;
    opt.font = kDefaultFont;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop won't read "DIR" in
        // "--out DIR" as an option. Returns false when the option comes last.
        auto value = [&](std::string& to)
        {
            if (i + 1 >= argc) return false;
            to = argv[++i];
            return true;
        };
        // Holds the number of a spaced "-j 4"; the joined "-j4" is read from its third character
        // instead. A final bare "-j" fails value(), is too short for the joined form and ends in
        // the last else.
        std::string n;
        bool ok = true;
        if (a == "--source")
            ok = value(opt.source);
        else if (a == "--out")
            ok = value(opt.out);
        else if (a == "--font")
            ok = value(opt.font);
        else if (a == "--contact")
            ok = value(opt.contact);
        else if (a == "--force")
            opt.force = true;
        else if (a == "--quiet")
            opt.quiet = true;
        else if (a == "-j" && (ok = value(n)))
            opt.jobs = std::atoi(n.c_str());
        else if (a.rfind("-j", 0) == 0 && a.size() > 2)
            opt.jobs = std::atoi(a.c_str() + 2);
        else if (a == "--help" || a == "-h")
        {
            usage(stdout);
            return 0;
        }
        else
            ok = false;
        if (!ok)
        {
            std::fprintf(stderr, "kv-assetbuild: bad option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (opt.source.empty() || opt.out.empty())
    {
        usage(stderr);
        return 2;
    }
    // atoi gives 0 for text without a leading number, so "-j x", "-j 0" and "-j -3" all become one
    // job.
    if (opt.jobs < 1) opt.jobs = 1;
    return assetbuild::runBuild(opt);
}
