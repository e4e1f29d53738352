/*
 * Feeds sheets, images, models and particle settings to their loaders, sound and damaged, and
 * checks what is kept, clamped or refused. Small helpers build the plist text from the inside out,
 * from a frame's numbers through its named entry to the whole document, so that a case can spoil
 * one piece and leave the rest valid. Some inputs are written to the fixture's folder and loaded
 * by name, others go straight to a parser. The frame library and texture store are shared objects,
 * so tests must mind what earlier loads left in them.
 */
#include "EngineFixture.h"
#include "engine/particles.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

#include <cstring>

using namespace engine;

namespace
{
class Assets : public EngineTest
{
};

// Expects complete key and value pairs; the cases pass broken ones on purpose, and nothing is
// checked here.
std::string frameDict(const std::string& body)
{
    return "<key>frames</key><dict>" + body + "</dict>";
}
std::string plistOf(const std::string& body)
{
    return "<plist><dict>" + body + "</dict></plist>";
}
std::string entry(const std::string& name, const std::string& values)
{
    return "<key>" + name + "</key><dict>" + values + "</dict>";
}
// Gives a frame's rectangle and untrimmed size in pixels with a zero offset. No value is checked,
// so negative and huge ones reach the parser as they are.
std::string ints(int x, int y, int w, int h, int sw, int sh)
{
    auto k = [](const char* n, long long v)
    { return std::string("<key>") + n + "</key><integer>" + std::to_string(v) + "</integer>"; };
    return k("x", x) + k("y", y) + k("w", w) + k("h", h) + k("ox", 0) + k("oy", 0) + k("sw", sw) +
           k("sh", sh);
}
} // namespace

TEST_F(Assets, SheetFramesAreInDesignUnitsAtTwicePixels)
{
    writeSolidPng("ui.png", 64, 32, {255, 0, 0, 255});
    // The two frames fill the 64 x 32 image exactly: the second starts at x = 40 and is 24 wide.
    dir.write("ui.plist", sheetText("ui.png", {{"ui_a.png", 0, 0, 40, 20}, {"ui_b.png", 40, 0, 24, 32}}));
    ASSERT_TRUE(FrameLibrary::instance().addSheet("ui.plist"));
    Sprite* a = Sprite::withFrame("ui_a.png");
    ASSERT_NE(a, nullptr);
    // The sheet declares scale 2, so 40 x 20 pixels are 20 x 10 design units.
    EXPECT_EQ(a->contentSize(), Size(20, 10));
    EXPECT_EQ(a->frameName(), "ui_a.png");
    FrameLibrary::instance().removeSheet("ui.plist");
    EXPECT_FALSE(FrameLibrary::instance().has("ui_b.png"));
}

TEST_F(Assets, DamagedSheetsKeepWhatIsSoundAndNeverCrash)
{
    writeSolidPng("s.png", 32, 32, {0, 255, 0, 255});
    Texture* tex = TextureStore::instance().load("s.png");
    ASSERT_NE(tex, nullptr);
    // Comes before the fault in the cases that use it, so whether it survives tells a refused
    // sheet from a single skipped entry.
    const std::string good = entry("good.png", ints(0, 0, 16, 16, 16, 16));
    std::string deep, endless;
    // Every array is closed, so only the depth can be the reason for refusing it.
    for (int i = 0; i < 40; ++i) deep = "<array>" + deep + "</array>";
    // Over a megabyte of tags that open and never close; a parser that called itself for each
    // level could run out of stack.
    for (int i = 0; i < 200000; ++i) endless += "<dict>";
    struct Case
    {
        const char* what;
        std::string text;
        // False where the document itself cannot be read as a sheet, true where only the entry for
        // bad.png is wrong.
        bool goodSurvives;
    };
    // The cut at 60 characters falls inside the dict tag that opens good.png's values. The frame
    // outside the sheet ends at 20 + 16 = 36 in an image of 32. The absurd width still fits a
    // 32-bit int, so it is refused for its size and costs one entry, while an integer that cannot
    // be read costs the whole sheet.
    const Case cases[] = {
        {"not XML", "\x89garbage<<<", false},
        {"truncated", plistOf(frameDict(good)).substr(0, 60), false},
        {"no frames", plistOf("<key>meta</key><dict></dict>"), false},
        {"frames not a dict", plistOf("<key>frames</key><string>x</string>"), false},
        {"key without value", plistOf(frameDict(good + "<key>lonely</key>")), false},
        {"nested too deeply", plistOf(frameDict(good + "<key>d</key>" + deep)), false},
        {"nested without end", plistOf(frameDict(good + "<key>d</key>" + endless)), false},
        {"missing h", plistOf(frameDict(good + entry("bad.png", "<key>x</key><integer>0</integer>"))), true},
        {"outside the sheet", plistOf(frameDict(good + entry("bad.png", ints(20, 20, 16, 16, 16, 16)))),
         true},
        {"negative size", plistOf(frameDict(good + entry("bad.png", ints(0, 0, -4, 8, 8, 8)))), true},
        {"absurd size", plistOf(frameDict(good + entry("bad.png", ints(0, 0, 2000000000, 8, 2000000000, 8)))),
         true},
        {"untrimmed smaller", plistOf(frameDict(good + entry("bad.png", ints(0, 0, 8, 8, 4, 4)))), true},
        {"number as text", plistOf(frameDict(good + entry("bad.png", "<key>x</key><integer>1e</integer>"))),
         false},
    };
    for (const Case& c : cases)
    {
        // Without this, good.png from an earlier case would still be found and hide a failure.
        FrameLibrary::instance().removeAll();
        // False means that something was wrong, not that nothing was added: in several cases
        // good.png is in the library all the same.
        EXPECT_FALSE(FrameLibrary::instance().addSheetText(c.text, tex, "bad")) << c.what;
        EXPECT_EQ(FrameLibrary::instance().has("good.png"), c.goodSurvives) << c.what;
        EXPECT_FALSE(FrameLibrary::instance().has("bad.png")) << c.what;
    }
}

TEST_F(Assets, SheetWithoutItsImageAddsNothing)
{
    dir.write("lost.plist", sheetText("lost.png", {{"x.png", 0, 0, 2, 2}}));
    EXPECT_FALSE(FrameLibrary::instance().addSheet("lost.plist"));
    // No frame is registered when the image cannot be loaded, so asking for a sprite by its name
    // gives null.
    EXPECT_EQ(Sprite::withFrame("x.png"), nullptr);
}

TEST_F(Assets, DamagedImagesAreRefusedBeforeDecoding)
{
    writeSolidPng("ok.png", 4, 4, {1, 2, 3, 4});
    std::string ok = *FileSystem::instance().read("ok.png");
    std::string huge = ok;
    // IHDR width and height at bytes 16..23: claim 100000 x 100000.
    const uint8_t big[8] = {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0};
    // PNG stores these numbers with the high byte first, so 00 01 86 a0 is 65536 + 34304 + 160 =
    // 100000. The pixel data stays that of a 4 x 4 image.
    std::memcpy(huge.data() + 16, big, 8);
    std::string zero = ok;
    std::memset(zero.data() + 16, 0, 8);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The first 8 bytes of a PNG are its signature, so that case looks like a PNG but has no
    // header. Half the file has a beginning but no proper end.
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", std::string(100, '\x42')},
        {"signature only", ok.substr(0, 8)},
        {"truncated", ok.substr(0, ok.size() / 2)},
        {"huge size in the header", huge},
        {"zero size in the header", zero},
    };
    for (const Case& c : cases)
    {
        // A refused image comes back as null, which leaves the Ptr empty.
        Ptr<Image> img(Image::fromMemory(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())));
        EXPECT_FALSE(img) << c.what;
    }
    Ptr<Image> good(Image::fromMemory(std::vector<uint8_t>(ok.begin(), ok.end())));
    ASSERT_TRUE(good);
    // The alpha written above comes back unchanged. Columns run from 0 to 3, so x = 4 is just
    // outside and reads as 0.
    EXPECT_EQ(good->alphaAt(0, 0), 4);
    EXPECT_EQ(good->alphaAt(4, 0), 0); // outside
}

TEST_F(Assets, DefaultPixelFormatAppliesToLaterLoads)
{
    writeSolidPng("a.png", 4, 4, {200, 100, 50, 255});
    writeSolidPng("b.png", 4, 4, {200, 100, 50, 255});
    auto& cache = TextureStore::instance();
    // The setting belongs to the shared store; the fixture's SetUp puts Rgba8888 back before the
    // next test.
    cache.setDefaultFormat(pixelFormatFromName("rgba4444"));
    EXPECT_EQ(cache.load("a.png")->format(), PixelFormat::Rgba4444);
    // It stays in force until set again.
    EXPECT_EQ(cache.load("b.png")->format(), PixelFormat::Rgba4444);
    EXPECT_EQ(pixelFormatFromName("rgb565"), PixelFormat::Rgb565);
    // An unknown name is no error and falls back to the full format.
    EXPECT_EQ(pixelFormatFromName("whatever"), PixelFormat::Rgba8888);
}

TEST_F(Assets, DamagedModelsAreRefusedWithAReason)
{
    // A bone the parser has no quarrel with, so that each case using it fails for its own fault.
    const std::string bone = R"(<bone name="body" frame="b.png"/>)";
    struct Case
    {
        const char* what;
        std::string xml;
    };
    // Bones need unique names, and a parent has to be declared before its children. Numbers must
    // be finite and readable to the end, so "12abc" does not pass as 12. The last case puts a key
    // at frame -1, outside the animation's four frames.
    const Case cases[] = {
        {"not XML", "<skeleton"},
        {"nested without end", "<skeleton>" + std::string(100000, '<') + "a>"},
        {"wrong root", "<model/>"},
        {"no bones", "<skeleton/>"},
        {"unnamed bone", R"(<skeleton><bone frame="b.png"/></skeleton>)"},
        {"bone named twice", "<skeleton>" + bone + bone + "</skeleton>"},
        {"parent after child", R"(<skeleton><bone name="arm" parent="body"/>)" + bone + "</skeleton>"},
        {"bad number", R"(<skeleton><bone name="b" x="12abc"/></skeleton>)"},
        {"infinite number", R"(<skeleton><bone name="b" x="inf"/></skeleton>)"},
        {"absurd frame count", "<skeleton>" + bone + R"(<animation frames="99999999999"/></skeleton>)"},
        {"track of unknown bone",
         "<skeleton>" + bone +
             R"(<animation frames="4"><track bone="leg"><key frame="0"/></track></animation></skeleton>)"},
        {"key past the end of frames",
         "<skeleton>" + bone +
             R"(<animation frames="4"><track bone="body"><key frame="-1"/></track></animation></skeleton>)"},
    };
    for (const Case& c : cases)
    {
        // New for each case, so a reason left by the case before cannot satisfy the check below.
        std::string error;
        Ptr<SkeletonData> d(SkeletonData::parse(c.xml, error));
        EXPECT_FALSE(d) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A model that does not exist is answered with false and null.
    EXPECT_FALSE(SkeletonLibrary::instance().registerModel("absent"));
    EXPECT_EQ(Skeleton::make("absent"), nullptr);
}

TEST_F(Assets, ParticleFilesAreClampedOrRefused)
{
    ParticleConfig c;
    // Well-formed XML is not enough: the settings must be a dict, not an array.
    EXPECT_FALSE(ParticleEmitter::parseConfig("<plist><array/></plist>", c));
    EXPECT_FALSE(ParticleEmitter::parseConfig("nonsense", c));
    ASSERT_TRUE(ParticleEmitter::parseConfig(
        plistOf("<key>maxParticles</key><integer>2000000000</integer><key>life</key><real>-5</real>"
                "<key>startColorRed</key><real>7</real>"),
        c));
    // Values out of range are pulled in rather than refused: two billion particles become at most
    // 5000, a negative life becomes positive, and a red of 7 stops at 255.
    EXPECT_LE(c.maxParticles, 5000);
    EXPECT_GT(c.life, 0);
    EXPECT_EQ(c.startColor.r, 255);
}
