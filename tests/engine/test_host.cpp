// The desktop program's refusals: each one a single clear line and a non-zero exit.
#include "common/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace
{
namespace fs = std::filesystem;

struct Outcome
{
    // Stays -1 if the shell could not be started, and is set to -1 if the command did not exit by
    // itself.
    int code = -1;
    std::string out; // stdout and stderr together
};

// Gives an empty string when the variable is not set; the fixture's existence check then stops the
// test.
std::string binDir()
{
    const char* dir = std::getenv("KV_BIN_DIR");
    return dir ? dir : "";
}

// Builds one shell command. env goes in front unquoted, so it may hold assignments or a whole env
// command, and args is split into words by the shell. The program path stands in single quotes and
// must not contain one itself.
Outcome run(const std::string& program, const std::string& args, const std::string& env = "")
{
    std::string cmd = env + " '" + program + "' " + args + " 2>&1";
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose returns a wait status, not the exit code, so the code has to be taken out of it.
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Counts newline characters, so a last line without one is not counted. A result of 1 therefore
// means a properly ended line.
int lines(const std::string& s)
{
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A copy of the program in a folder of its own, next to the real libraries, with or without
// a stand-in for its files.
std::string placeProgram(const TempDir& dir, bool withAssets)
{
    fs::create_directories(dir.file("bin"));
    fs::copy_file(binDir() + "/kelvoran", dir.file("bin/kelvoran"));
    // canonical makes the target absolute, so the link also holds from the temporary folder. It
    // throws if the library folder does not exist.
    fs::create_directory_symlink(fs::canonical(binDir() + "/../lib"), dir.file("lib"));
    // The presence of this file is enough to get past the check for missing files; the runs that
    // use it end at the window, before a real font matters.
    if (withAssets) dir.write("assets/font.ttf", "not really a font");
    return dir.file("bin/kelvoran");
}
} // namespace

class Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = binDir() + "/kelvoran";
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(fs::exists(program)) << "build the kelvoran program first";
    }
    std::string program;
};

TEST_F(Host, BadOptionsGiveOneLineAndANonZeroExit)
{
    struct Case
    {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--size abc", "--size"},       {"--size 1280x", "--size"}, {"--size 10x10", "--size"},
        {"--size 99999x720", "--size"}, {"--size", "--size"},       {"--frobnicate", "frobnicate"},
        {"--data-dir", "--data-dir"},   {"extra words", "extra"},
    };
    for (const Case& c : cases)
    {
        Outcome r = run(program, c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_EQ(lines(r.out), 1) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << ": " << r.out;
        // rfind starting at position 0 can match only at the very beginning, so this is a test of
        // the prefix.
        EXPECT_EQ(r.out.rfind("kelvoran: ", 0), 0u) << r.out;
    }
}

TEST_F(Host, HelpAndVersionSucceed)
{
    Outcome help = run(program, "--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--size", "--data-dir", "--web-root", "--account", "--verbose", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    Outcome version = run(program, "--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("kelvoran ") + KV_VERSION + "\n");
}

TEST_F(Host, MissingFilesAndNoDisplayAreRefusedClearly)
{
    TempDir bare;
    Outcome r = run(placeProgram(bare, false), "--data-dir " + bare.file("data"));
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(lines(r.out), 1) << r.out;
    EXPECT_NE(r.out.find("missing"), std::string::npos) << r.out;

    TempDir placed;
    // A video driver name that SDL does not know makes opening the window fail even on a machine
    // with a display.
    r = run(placeProgram(placed, true), "--data-dir " + placed.file("data"),
            "SDL_VIDEODRIVER=no-such-display");
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(lines(r.out), 1) << r.out;
    EXPECT_NE(r.out.find("window"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(placed.file("data"))) << "the data folder is made before the window opens";
}

TEST_F(Host, TheDataFolderFollowsTheXdgConvention)
{
    TempDir dir;
    std::string program = placeProgram(dir, true);
    struct Case
    {
        std::string env;
        std::string expected;
    };
    // The first row has an absolute XDG_DATA_HOME, which is used. The second has a relative one,
    // which is ignored in favour of HOME. In the third, -u is an option of the env command and
    // removes the variable. It uses home2, so the folder made by the second row cannot satisfy it.
    const Case cases[] = {
        {"XDG_DATA_HOME=" + dir.file("xdg") + " HOME=" + dir.file("home"), dir.file("xdg/kelvoran")},
        {"XDG_DATA_HOME=relative/ignored HOME=" + dir.file("home"), dir.file("home/.local/share/kelvoran")},
        {"-u XDG_DATA_HOME HOME=" + dir.file("home2"), dir.file("home2/.local/share/kelvoran")},
    };
    for (const Case& c : cases)
    {
        // No display: the program stops right after making its data folder.
        run(program, "", "env " + c.env + " SDL_VIDEODRIVER=no-such-display");
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.env;
    }
}
