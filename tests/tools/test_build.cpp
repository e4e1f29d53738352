// Whole runs of the asset build on small source folders: outputs, rebuilds and bad sources.
#include "Build.h"
#include "Pack.h"
#include "Sound.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

// Under the leak checker: the font library keeps caches it never frees, so its blocks are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace
{
// A temporary folder of its own for each object, deleted with all it holds at the end of the
// scope, so that builds don't see each other's files.
class Folder
{
public:
    Folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "kv-assetbuild-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer and not a literal.
        m_path = ::mkdtemp(tmpl.data());
    }
    ~Folder()
    {
        // With an error code remove_all doesn't report file system errors by throwing, which
        // matters in a destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const std::string& rel) const { return m_path / rel; }
    void write(const std::string& rel, const std::string& text) const
    {
        fs::create_directories((m_path / rel).parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // build reads it. Binary mode keeps the line ends as given.
        std::ofstream(m_path / rel, std::ios::binary) << text;
    }

private:
    fs::path m_path;
};

// A file that can't be opened reads as an empty string, so the failure shows in the caller's
// comparison.
std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads four bytes with the lowest first, starting from the top one: 2C 01 00 00 gives 300. The
// unsigned cast stops bytes from 80 up from spreading their sign, and at() throws when the data is
// too short.
uint32_t word(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
    return v;
}

// Reads every entry of a pack the way the game does.
std::map<std::string, std::string> unpack(const std::string& bytes)
{
    std::map<std::string, std::string> out;
    // The 12-byte header is followed by the compressed index, packed bytes long, and then by the
    // entries' data.
    const uint32_t count = word(bytes, 0), indexSize = word(bytes, 4), packed = word(bytes, 8);
    std::string index(indexSize, '\0');
    // Goes in as the room available and comes out as the length written.
    uLongf got = indexSize;
    if (uncompress(reinterpret_cast<Bytef*>(index.data()), &got,
                   reinterpret_cast<const Bytef*>(bytes.data() + 12), packed) != Z_OK)
        return out;
    const auto& table = assetbuild::packScrambleTable();
    // The index is scrambled before it is compressed, so this comes after unpacking. XOR with the
    // same table undoes itself, and the table starts over every 256 bytes.
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<char>(index[i] ^ table[i % 256]);
    size_t at = 0;
    for (uint32_t n = 0; n < count; ++n)
    {
        // Each record is four words and then the name without a terminator, so the next one starts
        // 16 + nameLen further on.
        const uint32_t nameLen = word(index, at), size = word(index, at + 4), stored = word(index, at + 8),
                       offset = word(index, at + 12);
        std::string name = index.substr(at + 16, nameLen);
        at += 16 + nameLen;
        // Offsets count from the end of the packed index: with 40 packed bytes, offset 10 is byte
        // 62 of the file.
        std::string data = bytes.substr(12 + packed + offset, stored);
        // There is no flag for compression. A stored size below the real one is the only sign, and
        // equal sizes mean raw bytes.
        if (stored < size)
        {
            std::string plain(size, '\0');
            uLongf len = size;
            uncompress(reinterpret_cast<Bytef*>(plain.data()), &len,
                       reinterpret_cast<const Bytef*>(data.data()), stored);
            data = plain;
        }
        out[name] = data;
    }
    return out;
}

// Ends with a line break, so a test can append one more line of notes.
const char* kSound = "kind effect\ntempo 120\nvoice s pluck gain=0.5\ns: D5/0.5 A5/0.5\n";

void writeSources(const Folder& src)
{
    // A block at (2,1) of 4x2 units inside a 20x10 frame: the trim and offsets are known exactly.
    src.write("art/kit/block.svg", "<rect x=\"2\" y=\"1\" width=\"4\" height=\"2\" fill=\"${fill}\"/>");
    // A template that draws nothing, for the case of a frame with no visible pixels to trim to.
    src.write("art/kit/none.svg", "");
    // The frames=3 line stands for step_1.png to step_3.png, and each fill value goes into the
    // template's ${fill}.
    src.write("art/sheets/g.txt", "# a comment\nblock.png 20 10 block fill=jade\n"
                                  "step_%d.png 8 8 block frames=3 fill=cinnabar\nempty.png 7 5 none\n");
    src.write("art/loose.txt", "half.png 20 10 block scale=1 fill=cream\n");
    src.write("sound/7.txt", kSound);
    src.write("tables/item.csv", "id,name\n1,剑\n");
    src.write("tables/tips/a.csv", "key,value\nMod_A0,好\n");
    // The last line is left without a line break, to see that the joined table ends it.
    src.write("tables/tips/b.csv", "key,value\nMod_B1,坏");
    src.write("maps/10101.xml", "<back model=\"m\" size=\"2\"/>");
}

// Gives back the build's result, 0 when it succeeds. The empty part added to each path leaves it
// with a trailing slash.
int build(const Folder& src, const Folder& out)
{
    assetbuild::BuildOptions opt;
    opt.source = (src / "").string();
    opt.out = (out / "").string();
    opt.quiet = true;
    return assetbuild::runBuild(opt);
}
} // namespace

TEST(AssetBuild, WritesSheetsPicturesSoundsAndThePack)
{
    Folder src, out;
    writeSources(src);
    ASSERT_EQ(build(src, out), 0);

    const std::string plist = read(out / "g.plist");
    for (const char* name : {"block.png", "step_1.png", "step_3.png"})
        EXPECT_NE(plist.find(std::string("<key>") + name + "</key>"), std::string::npos) << name;
    // Numbering starts at 1, so three frames stop before step_4.
    EXPECT_EQ(plist.find("step_4.png"), std::string::npos);
    // Trimmed size, offset of the trimmed centre (y up) and untrimmed size, in pixels.
    const struct
    {
        // Pixels are twice the units. The block is 8 x 4 at (4,2), so its centre is (8,4) against
        // (20,10) for the 40 x 20 frame: 12 to the left and 6 up. In the 16 x 16 step frame the
        // centre is (8,8), which gives 0 and 4.
        const char* name;
        int w, h, ox, oy, sw, sh;
    } frames[] = {
        {"block.png", 8, 4, -12, 6, 40, 20}, // the block at (4,2) of 40x20
        {"empty.png", 2, 2, 0, 0, 14, 10},   // nothing drawn: a sliver at the centre
        {"step_2.png", 8, 4, 0, 4, 16, 16},  // the same block: centred across, near the top
    };
    for (const auto& f : frames)
    {
        const size_t at = plist.find(std::string("<key>") + f.name + "</key>");
        ASSERT_NE(at, std::string::npos) << f.name;
        // Cut down to this frame's own entry, so a number from another frame can't satisfy the
        // checks.
        const std::string entry = plist.substr(at, plist.find("</dict>", at) - at);
        auto has = [&](const char* key, int v)
        {
            // The closing bracket after the number keeps 4 from matching 40.
            return entry.find(std::string("<key>") + key + "</key><integer>" + std::to_string(v) + "<") !=
                   std::string::npos;
        };
        EXPECT_TRUE(has("w", f.w) && has("h", f.h)) << f.name << entry;
        EXPECT_TRUE(has("ox", f.ox) && has("oy", f.oy)) << f.name << entry;
        EXPECT_TRUE(has("sw", f.sw) && has("sh", f.sh)) << f.name << entry;
    }
    EXPECT_NE(plist.find("<key>image</key><string>g.png</string>"), std::string::npos);
    EXPECT_NE(plist.find("<key>scale</key><integer>2</integer>"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "g.png"));
    EXPECT_TRUE(fs::exists(out / "half.png"));
    EXPECT_GT(fs::file_size(out / "7.mp3"), 500u);

    auto entries = unpack(read(out / "data.mpg"));
    // Counted before the lookups below, because operator[] on a map adds an empty entry for a name
    // it lacks.
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries["item.csv"], "id,name\n1,剑\n");
    // The tables in the tips folder become one entry named after the folder, in the order a, b.
    EXPECT_EQ(entries["tips.csv"], "key,value\nMod_A0,好\nMod_B1,坏\n") << "header once, last line ended";
    EXPECT_EQ(entries["10101.xml"], "<back model=\"m\" size=\"2\"/>");
}

TEST(AssetBuild, RedoesOnlyWhatChanged)
{
    Folder src, out;
    writeSources(src);
    ASSERT_EQ(build(src, out), 0);
    // The time of the last write tells whether a build wrote an output again or left it alone.
    auto stamp = [&](const char* name) { return fs::last_write_time(out / name); };
    const auto sheet = stamp("g.png"), sound = stamp("7.mp3"), pack = stamp("data.mpg");

    ASSERT_EQ(build(src, out), 0);
    EXPECT_EQ(stamp("g.png"), sheet);
    EXPECT_EQ(stamp("7.mp3"), sound);
    EXPECT_EQ(stamp("data.mpg"), pack);

    // Only the sound's source changes, so its output must be new while the sheet's time stays the
    // same.
    src.write("sound/7.txt", std::string(kSound) + "s: E5/1\n");
    ASSERT_EQ(build(src, out), 0);
    EXPECT_NE(stamp("7.mp3"), sound);
    EXPECT_EQ(stamp("g.png"), sheet);

    fs::remove(out / "g.png"); // a lost output is made again
    ASSERT_EQ(build(src, out), 0);
    EXPECT_TRUE(fs::exists(out / "g.png"));

    fs::remove(src / "sound/7.txt"); // and one whose source is gone is removed
    ASSERT_EQ(build(src, out), 0);
    EXPECT_FALSE(fs::exists(out / "7.mp3"));
    EXPECT_TRUE(fs::exists(out / "g.png"));
}

TEST(AssetBuild, BadSourcesStopTheBuildWithOneLine)
{
    const struct
    {
        const char* what;
        const char* file;
        const char* text;
        // A piece the message must contain, not the whole of it. A broken template expression is
        // expected to name the sheet line that used it, g.txt:1.
        const char* mentions;
    } cases[] = {
        {"missing template", "art/sheets/g.txt", "a.png 10 10 nosuch\n", "nosuch"},
        {"SVG that does not parse", "art/kit/block.svg", "<rect", "parse"},
        {"bad expression", "art/kit/block.svg", "<rect width=\"${w+}\"/>", "g.txt:1"},
        {"size that is no number", "art/sheets/g.txt", "a.png ten 10 block\n", "g.txt:1"},
        {"stepped frame without %d", "art/sheets/g.txt", "a.png 10 10 block frames=3\n", "%d"},
        {"frame named twice", "art/sheets/g.txt", "a.png 10 10 block\na.png 10 10 block\n", "twice"},
        {"note without duration", "sound/7.txt", "tempo 120\nvoice s pluck\ns: D5\n", "7.txt: line 3"},
        {"unknown instrument", "sound/7.txt", "voice s kazoo\n", "kazoo"},
        {"endless notes", "sound/7.txt", "tempo 20\nvoice s pluck\ns: D5/900 D5/900\n", "too long"},
        {"frames that no sheet holds", "art/sheets/g.txt", "a_%d.png 2000 2000 block frames=900\n",
         "too large"},
        {"pieces that include themselves", "art/kit/block.svg", "{{block w=1 h=1}}", "deeply"},
    };
    for (const auto& c : cases)
    {
        Folder src, out;
        writeSources(src);
        // Cuts the sheet to a single line, so a fault in the template can only be met at g.txt:1.
        // It has to come before the case's own file, which may replace this same sheet.
        src.write("art/sheets/g.txt", "block.png 20 10 block fill=jade\n");
        src.write(c.file, c.text);
        testing::internal::CaptureStderr();
        const int rc = build(src, out);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1) << c.what;
        // One line break means one line of output, even where loose.txt uses the broken template
        // as well.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.what << ": " << err;
    }
}

TEST(Synth, LoopsHaveExactLengthAndNothingClips)
{
    // The gains are far above 1 on purpose, so the mix would overshoot unless it is brought down
    // to the peak asked for. The loop has 4 beats at 120 a minute, which is exactly 2 seconds.
    const struct
    {
        const char* what;
        const char* text;
        size_t samples; // 0: not checked
    } cases[] = {
        {"two-second loop", "tempo 120\nbeats 4\nloop yes\npeak 0.5\nvoice a pluck gain=3\na: D4+A4/2 D5/2\n",
         2 * assetbuild::kSampleRate},
        {"drums and gong",
         "tempo 90\npeak 0.7\nvoice d taiko gain=4\nvoice g gong gain=4\nd: o/1 o/1\ng: o/2\n", 0},
        {"every instrument at once",
         "tempo 100\npeak 0.8\nvoice a bell gain=9\nvoice b wood gain=9\nvoice c cymbal gain=9\nvoice n "
         "noise gain=9\n"
         "voice f flute gain=9\nvoice t tone gain=9\na: C5/1\nb: o/1\nc: o/1\nn: C5>C7/1\nf: A4/1\nt: "
         "A3>A4/1\n",
         0},
    };
    for (const auto& c : cases)
    {
        assetbuild::Pcm pcm;
        std::string error;
        ASSERT_TRUE(assetbuild::synthesise(c.text, pcm, error)) << c.what << ": " << error;
        // The bounds serve all cases: the peaks asked for are 0.5, 0.7 and 0.8, so each must lie
        // between 0.4 and 0.81.
        EXPECT_LT(pcm.peak(), 0.81f) << c.what;
        EXPECT_GT(pcm.peak(), 0.4f) << c.what;
        if (c.samples)
        {
            EXPECT_EQ(pcm.left.size(), c.samples) << c.what;
        }
        EXPECT_EQ(pcm.left.size(), pcm.right.size());
    }
}
