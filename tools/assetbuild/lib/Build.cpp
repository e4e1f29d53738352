/*
 * Turns a folder of sources into runtime files by hashing the inputs of each output and redoing
 * those whose hash or file no longer matches the record of the last build. Manifests are read into
 * frame specs, which are drawn in parallel; only then does a second parallel pass pack them into
 * sheets or write them as single pictures. Sounds are made in the first pass, while the data pack,
 * the font and the contact sheet follow on the calling thread. The record is saved last, so a run
 * that fails earlier keeps the old one and the same changes are built again next time.
 */
#include "Build.h"

#include "Image.h"
#include "Pack.h"
#include "Sheet.h"
#include "Sound.h"
#include "Template.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace assetbuild
{

namespace
{
// Bumped when the builder's output for the same sources changes.
constexpr const char* kBuilderVersion = "assetbuild 1";
constexpr int kMaxSheetSide = 4096;
constexpr int kMaxFrames = 999;
// In design units, before scaling: at kArtScale the limit of 2000 becomes 4000 pixels, still
// inside kMaxSheetSide.
constexpr double kMaxDesignSide = 2000;
constexpr int kArtScale = 2;

// A file that cannot be opened reads as an empty string, not as an error. BuildRecord counts on
// this in a first build, when there is no record yet.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes to a .tmp file beside the target and renames it over the target, so a write that breaks
// off midway leaves the earlier output as it was.
bool writeFile(const fs::path& p, const std::string& bytes, std::string& error)
{
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            error = p.string() + ": cannot write";
            return false;
        }
    }
    // The stream has gone out of scope by now, so the file is closed before it takes its final
    // name.
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec)
    {
        error = p.string() + ": cannot write (" + ec.message() + ")";
        return false;
    }
    return true;
}

// The same write and rename as in writeFile, done apart because writePng takes a path and not
// bytes.
bool writePngAtomically(const Image& img, const fs::path& p, std::string& error)
{
    fs::path tmp = p;
    tmp += ".tmp";
    if (!writePng(img, tmp.string(), error)) return false;
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) error = p.string() + ": cannot write";
    return !ec;
}

// A missing folder gives an empty list, so callers need not check for it. Subfolders are not
// entered.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext)
{
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // Directory order is unspecified. Sorting fixes the order of the joined tips and of the pack
    // entries, hence the pack's hash, and also which bad source is reported first.
    std::sort(out.begin(), out.end());
    return out;
}

// Pads to 16 digits, so 255 gives 00000000000000ff and equal hashes are equal strings in the
// record.
std::string hex(unsigned long long h)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

// The record of what each output was built from: "output hash" lines.
class BuildRecord
{
public:
    explicit BuildRecord(fs::path path) : m_path(std::move(path))
    {
        std::istringstream in(readFile(m_path));
        std::string name, h;
        while (in >> name >> h) m_old[name] = h;
    }
    // Needs both a matching hash and the file itself, so an output deleted by hand is made again.
    // Only m_old is consulted, which stays as loaded; what set stores during this run has no
    // effect here.
    bool upToDate(const std::string& output, const fs::path& outDir, unsigned long long h) const
    {
        auto it = m_old.find(output);
        std::error_code ec;
        return it != m_old.end() && it->second == hex(h) && fs::exists(outDir / output, ec);
    }
    void set(const std::string& output, unsigned long long h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_new[output] = hex(h);
    }
    // Outputs of sources that are gone are removed, so the folder holds only what the sources make.
    void save(const fs::path& outDir, std::string& error)
    {
        // An output counts as gone when set was not called for it in this run, so even an
        // up-to-date output has to be recorded or it is deleted here. Names with a slash are left
        // alone.
        for (auto& [name, h] : m_old)
        {
            std::error_code ec;
            if (!m_new.count(name) && name.find('/') == std::string::npos) fs::remove(outDir / name, ec);
        }
        std::string text;
        for (auto& [k, v] : m_new) text += k + " " + v + "\n";
        writeFile(m_path, text, error);
    }

private:
    fs::path m_path;
    std::map<std::string, std::string> m_old, m_new;
    std::mutex m_mutex;
};

// One picture to draw. readManifest fills in everything but the image, which renderFrame sets;
// scale is the factor from design size to pixels.
struct FrameSpec
{
    std::string where; // "file:line" for errors
    std::string name, pieces;
    Params params;
    double scale = kArtScale;
    Image image;
};

// Reads a frame manifest: "name w h pieces k=v ..." a line; a name with %d and frames=N steps one
// template over N frames with i = 1..N, n = N, t = 0..1 across them and p = (i-1)/N round a loop.
bool readManifest(const fs::path& file, const Kit& kit, bool loose, std::vector<FrameSpec>& out,
                  std::string& error)
{
    std::istringstream in(readFile(file));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line))
    {
        ++lineNo;
        std::string where = file.filename().string() + ":" + std::to_string(lineNo);
        auto bad = [&](const std::string& what)
        {
            error = where + ": " + what;
            return false;
        };
        // A # starts a comment only at the start of the line or after white space, so a value such
        // as c=#fff keeps its #.
        size_t hash = line.find('#');
        if (hash != std::string::npos &&
            (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))))
            line = line.substr(0, hash);
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        if (w.size() < 4) return bad("a frame line is: name width height template [key=value ...]");
        // strtod leaves end at the first character it could not use, so a size such as 12px is
        // refused instead of being read as 12.
        char* end = nullptr;
        double fw = std::strtod(w[1].c_str(), &end);
        bool okW = end && !*end;
        double fh = std::strtod(w[2].c_str(), &end);
        bool okH = end && !*end;
        if (!okW || !okH || fw < 1 || fh < 1 || fw > kMaxDesignSide || fh > kMaxDesignSide)
            return bad("size " + w[1] + "x" + w[2] + " is not a usable frame size");
        FrameSpec frame;
        frame.where = where;
        frame.name = w[0];
        frame.pieces = w[3];
        // Checks each part of a joined template name: for "bg+icon" it looks up "bg", moves start
        // to 3, looks up "icon" and stops. The name itself stays whole, since renderFrame hands it
        // to the kit as one string.
        for (size_t start = 0;;)
        {
            size_t plus = frame.pieces.find('+', start);
            std::string piece =
                frame.pieces.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            if (!kit.has(piece)) return bad("no template '" + piece + "'");
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        std::string rest, err;
        for (size_t i = 4; i < w.size(); ++i) rest += "\"" + w[i] + "\" ";
        if (!parseParams(rest, frame.params, err)) return bad(err);
        // Set after parsing, so the two size columns win over any w= or h= among the parameters.
        // runBuild reads them back from here to estimate the sheet's pixels.
        frame.params["w"] = w[1];
        frame.params["h"] = w[2];
        // Only loose pictures may choose a scale. Frames of a sheet keep kArtScale, because the
        // plist states one scale for the whole sheet.
        if (loose && frame.params.count("scale"))
        {
            frame.scale = std::strtod(frame.params["scale"].c_str(), nullptr);
            // Written as a negated range so that a NaN is refused too; text that is not a number
            // gives 0 and fails as well.
            if (!(frame.scale > 0 && frame.scale <= 4)) return bad("scale must lie between 0 and 4");
        }
        // The name is joined to the output folder for loose pictures, so a separator in it would
        // lead elsewhere.
        if (frame.name.find('/') != std::string::npos || frame.name.find('\\') != std::string::npos)
            return bad("a frame name has no folder part");
        int frames = frame.params.count("frames") ? std::atoi(frame.params["frames"].c_str()) : 0;
        // Either both or neither: without %d all the steps would share one name, and %d without a
        // positive frames= would stay in the name unreplaced.
        size_t pct = frame.name.find("%d");
        if ((frames > 0) != (pct != std::string::npos))
            return bad("a stepped frame needs both %d in its name and frames=N");
        if (frames > kMaxFrames) return bad("too many frames");
        if (frames == 0)
        {
            out.push_back(frame);
            continue;
        }
        for (int i = 1; i <= frames; ++i)
        {
            FrameSpec step = frame;
            // With "walk%d.png" pct is 4, so step 2 joins "walk", "2" and ".png".
            step.name = frame.name.substr(0, pct) + std::to_string(i) + frame.name.substr(pct + 2);
            step.params["i"] = std::to_string(i);
            step.params["n"] = std::to_string(frames);
            // With five frames, i = 2 gives t = 0.25 and p = 0.2, and i = 5 gives t = 1 but p =
            // 0.8. So t reaches its end, while p stops one step short and a loop does not show its
            // first frame twice. A single frame takes t = 0, which avoids dividing by zero.
            step.params["t"] = std::to_string(frames > 1 ? (i - 1.0) / (frames - 1.0) : 0.0);
            step.params["p"] = std::to_string((i - 1.0) / frames);
            out.push_back(step);
        }
    }
    return true;
}

// Runs tasks on a few threads; the first failing task (in task order) gives the error.
bool runAll(std::vector<std::function<bool(std::string&)>>& tasks, int jobs, std::string& error)
{
    // Each task writes only its own slot, so no lock is needed. ok holds char because the packed
    // bits of vector<bool> would make neighbouring slots share a byte between threads.
    std::vector<std::string> errors(tasks.size());
    std::vector<char> ok(tasks.size(), 1);
    // The atomic increment hands each index to exactly one worker. A failure does not stop the
    // others; the remaining tasks still run.
    std::atomic<size_t> next{0};
    auto worker = [&]
    {
        for (size_t i; (i = next++) < tasks.size();) ok[i] = tasks[i](errors[i]) ? 1 : 0;
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so jobs = 3 starts two more threads, and jobs of 1 or less
    // runs everything right here.
    int n = std::clamp(jobs, 1, 32);
    for (int i = 1; i < n; ++i) pool.emplace_back(worker);
    worker();
    // Joining before the results are read makes the slots complete, and lets tasks hold references
    // to the caller's locals.
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!ok[i])
        {
            error = errors[i];
            return false;
        }
    return true;
}

// Runs on several threads at once, sharing the kit as const and writing only to its own frame. The
// manifest position is put in front of the error, since the kit and the SVG renderer are not given
// it.
bool renderFrame(const Kit& kit, FrameSpec& frame, std::string& error)
{
    std::string err;
    auto doc = kit.document(frame.pieces, frame.params, frame.scale, err);
    if (!doc || !renderSvg(*doc, frame.image, err))
    {
        error = frame.where + ": " + frame.name + ": " + err;
        return false;
    }
    return true;
}

// A picture of every frame at design size on a dark ground, for looking at the art.
bool writeContactSheet(const std::vector<const FrameSpec*>& frames, const std::string& path,
                       std::string& error)
{
    const int width = 1800, pad = 8;
    int x = pad, y = pad, rowH = 0;
    struct Place
    {
        const FrameSpec* f;
        int x, y, w, h;
    };
    std::vector<Place> places;
    for (const FrameSpec* f : frames)
    {
        // Whole-number shrink factor: scale 2 gives 2, while 1.5 and 0.5 both give 1 and are shown
        // at their pixel size.
        int s = std::max(1, static_cast<int>(f->scale)); // show at design size
        int w = f->image.w / s, h = f->image.h / s;
        // Wraps to a new row unless the frame is already the first one in it, so a frame wider
        // than the sheet does not leave an empty row behind; it is cut off at the right edge when
        // drawn.
        if (x + w + pad > width && x > pad)
        {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        places.push_back({f, x, y, w, h});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    Image sheet;
    sheet.w = width;
    // The height is capped at 8192 pixels, and the drawing loops below stop at the edge, so frames
    // past it are left out.
    sheet.h = std::min(kMaxSheetSide * 2, y + rowH + pad);
    sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h, 0xff2a2622u);
    for (auto& pl : places)
    {
        int s = std::max(1, static_cast<int>(pl.f->scale));
        for (int yy = 0; yy < pl.h && pl.y + yy < sheet.h; ++yy)
            for (int xx = 0; xx < pl.w && pl.x + xx < sheet.w; ++xx)
            {
                // Box-filter down to design size and lay it over a checker that shows transparency.
                double a = 0, r = 0, g = 0, b = 0;
                // Place sizes were divided by s and rounded down, so these reads stay inside the
                // image.
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx)
                    {
                        uint32_t p = pl.f->image.at(xx * s + dx, yy * s + dy);
                        a += p >> 24, r += (p >> 16) & 255, g += (p >> 8) & 255, b += p & 255;
                    }
                double n = s * s;
                a /= n, r /= n, g /= n, b /= n;
                // Squares of 8 pixels alternate between two greys, counted from the frame's own
                // corner.
                double bg = ((xx / 8 + yy / 8) & 1) ? 70 : 55;
                // Colours are premultiplied, so they are added as they are and only the ground is
                // weighted. An alpha of 51 gives k = 0.8, and a ground of 70 then adds 56.
                double k = 1 - a / 255;
                auto c = [&](double v) { return static_cast<uint32_t>(std::clamp(v + bg * k, 0.0, 255.0)); };
                sheet.px[static_cast<size_t>(pl.y + yy) * sheet.w + pl.x + xx] =
                    0xff000000u | (c(r) << 16) | (c(g) << 8) | c(b);
            }
    }
    std::error_code ec;
    // The result is ignored on purpose of flow: a path without a folder part gives an error here
    // yet can be written, and a folder that could not be made shows up as a failure in writePng.
    fs::create_directories(fs::path(path).parent_path(), ec);
    return writePng(sheet, path, error);
}

} // namespace

// Steps run in a fixed order: kit, manifests, drawing, packing, data pack, font, contact sheet,
// record. The first failing step returns at once, without saving the record.
int runBuild(const BuildOptions& opt)
{
    const fs::path src = opt.source, out = opt.out;
    std::string error;
    auto fail = [&](std::string what)
    {
        // One line whatever the libraries put into their messages.
        std::replace(what.begin(), what.end(), '\n', ' ');
        while (!what.empty() && what.back() == ' ') what.pop_back();
        std::fprintf(stderr, "kv-assetbuild: %s\n", what.c_str());
        return 1;
    };
    std::error_code ec;
    if (!fs::is_directory(src, ec)) return fail(src.string() + ": no such folder");
    fs::create_directories(out, ec);
    if (ec) return fail(out.string() + ": cannot create (" + ec.message() + ")");

    BuildRecord record(out / ".assetbuild-record");
    // Records the new hash first and then compares with the old one, so the output survives
    // record.save whatever the answer. It has to be called for every output in every run, also
    // under force.
    auto fresh = [&](const std::string& output, unsigned long long h)
    {
        record.set(output, h);
        return !opt.force && record.upToDate(output, out, h);
    };
    // Seeds the hash of every output, so a new builder version makes all of them out of date.
    const unsigned long long base = fnv1a(kBuilderVersion);

    // The kit: every piece under art/kit and art/scenes shares one namespace.
    Kit kit;
    for (const char* dir : {"kit", "scenes"})
        if (fs::is_directory(src / "art" / dir, ec) && !kit.loadFolder((src / "art" / dir).string(), error))
            return fail(error);
    // Seeds the hashes of pictures only: a change to any template redraws all the art but leaves
    // sounds, tables and maps alone.
    const unsigned long long kitHash = fnv1a(hex(kit.hash()), base);

    // Art: one sheet per manifest under art/sheets, loose pictures from art/loose.txt.
    struct SheetJob
    {
        std::string group;
        std::vector<FrameSpec> frames;
    };
    std::vector<std::unique_ptr<SheetJob>> sheets;
    std::vector<std::function<bool(std::string&)>> tasks;
    // looseAll holds every line of the manifest, loose only the pictures this run has to draw.
    std::vector<FrameSpec> looseAll;
    std::vector<FrameSpec> loose;
    for (const fs::path& file : filesIn(src / "art" / "sheets", ".txt"))
    {
        auto job = std::make_unique<SheetJob>();
        job->group = file.stem().string();
        if (!readManifest(file, kit, false, job->frames, error)) return fail(error);
        std::map<std::string, int> names;
        double pixels = 0;
        for (auto& f : job->frames)
        {
            if (names[f.name]++) return fail(f.where + ": frame " + f.name + " is named twice");
            // A 100x50 frame at scale 2 counts as 20000 pixels. The total is checked before
            // anything is drawn.
            pixels += std::atof(f.params["w"].c_str()) * std::atof(f.params["h"].c_str()) * f.scale * f.scale;
        }
        // Untrimmed frames are held in memory together; more than this could never fit a sheet.
        if (pixels > 2.0 * kMaxSheetSide * kMaxSheetSide)
            return fail(file.filename().string() + ": the frames are too large for one sheet");
        unsigned long long h = fnv1a(readFile(file), kitHash);
        // The single & is deliberate: && would skip the second call when the first is false, the
        // plist would go unrecorded, and save would delete it.
        bool upToDate = fresh(job->group + ".png", h) & fresh(job->group + ".plist", h);
        if (upToDate && opt.contact.empty()) continue;
        if (upToDate) job->group.insert(0, "="); // rendered for the contact sheet only
        sheets.push_back(std::move(job));
    }
    if (fs::exists(src / "art" / "loose.txt", ec))
    {
        if (!readManifest(src / "art" / "loose.txt", kit, true, looseAll, error)) return fail(error);
        for (auto& f : looseAll)
        {
            // The position is part of the hash, so moving a line within loose.txt redraws its
            // picture even when its text is the same.
            unsigned long long h = fnv1a(f.name + f.pieces + f.where, kitHash);
            for (auto& [k, v] : f.params) h = fnv1a(k + "=" + v, h);
            h = fnv1a(std::to_string(f.scale), h);
            // fresh stands first so that it runs for each picture; after the contact test it could
            // be skipped and the output would go unrecorded. With a contact sheet, unchanged
            // pictures are drawn and written again.
            if (!fresh(f.name, h) || !opt.contact.empty()) loose.push_back(f);
        }
    }
    // The tasks keep references to the frames, so sheets and loose must not grow or shrink from
    // here on.
    for (auto& job : sheets)
        for (auto& f : job->frames)
            tasks.push_back([&kit, &f](std::string& e) { return renderFrame(kit, f, e); });
    for (auto& f : loose) tasks.push_back([&kit, &f](std::string& e) { return renderFrame(kit, f, e); });

    // Sound: sound/NAME.txt becomes NAME.mp3.
    for (const fs::path& file : filesIn(src / "sound", ".txt"))
    {
        std::string text = readFile(file);
        std::string name = file.stem().string() + ".mp3";
        // Templates play no part in sounds, so the seed is base and not kitHash.
        if (fresh(name, fnv1a(text, base))) continue;
        fs::path target = out / name;
        std::string where = file.filename().string();
        // Captures copies, because text, target and where end with this loop pass, long before the
        // task runs.
        tasks.push_back(
            [text, target, where](std::string& e)
            {
                Pcm pcm;
                std::string err, mp3;
                if (!synthesise(text, pcm, err))
                {
                    e = where + ": " + err;
                    return false;
                }
                // The words "kind music" anywhere in the source, even in a remark, choose 128 over
                // 96 for the encoder.
                bool music = text.find("kind music") != std::string::npos;
                if (!encodeMp3(pcm, music ? 128 : 96, mp3, err) || !writeFile(target, mp3, err))
                {
                    e = where + ": " + err;
                    return false;
                }
                return true;
            });
    }
    // Waits for every picture and sound, since packing needs the finished images.
    if (!runAll(tasks, opt.jobs, error)) return fail(error);

    // Sheets are packed once their frames are drawn.
    std::vector<std::function<bool(std::string&)>> packs;
    for (auto& job : sheets)
    {
        // The leading = marks a sheet whose files are already up to date; its frames were drawn
        // just for the contact sheet.
        if (job->group[0] == '=') continue;
        SheetJob* j = job.get();
        packs.push_back(
            [j, &out](std::string& e)
            {
                std::vector<SheetFrame> frames;
                // Images are moved, not copied, to save memory, and moved back after packing
                // because the contact sheet reads them later. That happens before the check of ok,
                // so they return on failure too.
                for (auto& f : j->frames) frames.push_back({f.name, std::move(f.image)});
                Image sheet;
                std::vector<PlacedFrame> placed;
                std::string err;
                bool ok = packSheet(frames, kMaxSheetSide, sheet, placed, err);
                for (size_t i = 0; i < frames.size(); ++i) j->frames[i].image = std::move(frames[i].image);
                if (!ok)
                {
                    e = j->group + ": " + err;
                    return false;
                }
                return writePngAtomically(sheet, out / (j->group + ".png"), e) &&
                       writeFile(out / (j->group + ".plist"), plistText(placed, j->group + ".png", kArtScale),
                                 e);
            });
    }
    for (auto& f : loose)
    {
        FrameSpec* p = &f;
        packs.push_back([p, &out](std::string& e) { return writePngAtomically(p->image, out / p->name, e); });
    }
    if (!runAll(packs, opt.jobs, error)) return fail(error);

    // The resource pack: the tables (tips/*.csv joined into tips.csv, header once) and the maps.
    {
        std::vector<PackEntry> entries;
        for (const fs::path& f : filesIn(src / "tables", ".csv"))
            entries.push_back({f.filename().string(), readFile(f)});
        std::vector<fs::path> tips = filesIn(src / "tables" / "tips", ".csv");
        if (!tips.empty())
        {
            std::string joined;
            for (size_t i = 0; i < tips.size(); ++i)
            {
                std::string text = readFile(tips[i]);
                // Without a closing newline the last row of one file would run into the first row
                // of the next. "id,text", "1,A" joined with "id,text", "2,B" gives one header and
                // two rows.
                if (!text.empty() && text.back() != '\n') text += '\n';
                if (i > 0) // the header line is written once
                {
                    size_t nl = text.find('\n');
                    // Drops everything up to the first line break; an empty file has none and adds
                    // nothing.
                    text = nl == std::string::npos ? std::string() : text.substr(nl + 1);
                }
                joined += text;
            }
            // Both would enter the pack under the same name. Checking here reports it even when
            // the pack would not be rewritten.
            if (std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.name == "tips.csv"; }))
                return fail("tables: tips.csv and tables/tips/ both exist");
            entries.push_back({"tips.csv", joined});
        }
        for (const fs::path& f : filesIn(src / "maps", ".xml"))
            entries.push_back({f.filename().string(), readFile(f)});
        unsigned long long h = base;
        // Chains name and data of each entry in order, so a renamed, added or removed file changes
        // the hash as much as an edited one.
        for (auto& e : entries) h = fnv1a(e.data, fnv1a(e.name, h));
        if (!fresh("data.mpg", h))
        {
            std::string bytes;
            if (!writePack(entries, bytes, error) || !writeFile(out / "data.mpg", bytes, error))
                return fail(error);
        }
    }

    // The font is copied, never kept in the sources.
    if (!opt.font.empty())
    {
        // The font is judged by size and modification time rather than by its contents, so
        // touching the file is enough to have it copied again.
        auto size = fs::file_size(opt.font, ec);
        if (ec) return fail(opt.font + ": no such font");
        auto stamp = fs::last_write_time(opt.font, ec).time_since_epoch().count();
        if (!fresh("font.ttf", fnv1a(std::to_string(size) + ":" + std::to_string(stamp), base)))
        {
            fs::copy_file(opt.font, out / "font.ttf", fs::copy_options::overwrite_existing, ec);
            if (ec) return fail("font.ttf: cannot copy (" + ec.message() + ")");
        }
    }

    // With a contact sheet asked for, up-to-date frames were drawn as well, so both lists cover
    // all the art.
    if (!opt.contact.empty())
    {
        std::vector<const FrameSpec*> all;
        for (auto& job : sheets)
            for (auto& f : job->frames) all.push_back(&f);
        for (auto& f : loose) all.push_back(&f);
        if (!writeContactSheet(all, opt.contact, error)) return fail(error);
    }
    // Comes after the last step that can fail the build, so the record never lists a hash whose
    // output was not made.
    record.save(out, error);
    // The counts are of sheets and pictures drawn in this run, so a build with no changed art
    // reports zero of each.
    if (!opt.quiet)
        std::printf("kv-assetbuild: %zu sheets, %zu pictures, assets in %s\n", sheets.size(), loose.size(),
                    out.c_str());
    return 0;
}

} // namespace assetbuild
