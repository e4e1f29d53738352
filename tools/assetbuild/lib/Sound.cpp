/*
 * Turns a written note list into stereo samples, and finished samples into MP3 data. The text is
 * read to its end first: voice lines create a Voice, and note lines go through parseToken and are
 * laid end to end on that voice's cursor. Only then does render make a mono buffer for each note,
 * which synthesise pans and adds into two growing channels. Echo, loop folding or tail trimming,
 * scaling and the closing fade follow in that order, each working on the result of the one before.
 * One random generator, seeded from the text, runs through all notes, so the order of rendering is
 * part of the result.
 */
#include "Sound.h"

#include "Template.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace assetbuild
{

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// Checked twice before any audio buffer is allocated: against the end of the longest voice and
// against the length asked for by the beats line. Ringing notes and echoes may still run past it.
constexpr double kMaxSeconds = 180; // no tune or effect of the game is longer

// A rest leaves freq empty and is never stored in a voice, so render sees only notes with at least
// one pitch.
struct Note
{
    double start = 0, beats = 0; // in beats
    std::vector<double> freq;    // one per chord member
    double slideTo = 0;          // ratio of the end frequency to the start, 1 without a slide
    double vel = 1;
};

// The cursor moves on with each token, rests included, so a later line for the same voice
// continues where the last one stopped. Declaring a name again replaces the voice, with its notes
// and cursor, but keeps its place in the mixing order.
struct Voice
{
    std::string instrument;
    Params params;
    std::vector<Note> notes;
    double cursor = 0; // beats
    // A parameter's value, kept within sane bounds so that no note list can ask for endless sound.
    double num(const char* key, double dflt) const
    {
        auto it = params.find(key);
        if (it == params.end()) return dflt;
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        // Text with anything left over after the number, such as "2s", counts as not given and
        // yields the default.
        if (!end || *end != '\0' || !std::isfinite(v)) return dflt;
        // Pan is the one parameter that may be negative. Elsewhere a gain of -1 becomes 0 and a
        // ring of 60 becomes 20.
        if (std::string(key) == "pan") return std::clamp(v, -1.0, 1.0);
        return std::clamp(v, 0.0, 20.0);
    }
};

// Reads a capital letter, an optional # or b, and an octave from 0 to 9, and converts by equal
// temperament from A4 = 440 Hz. "Bb3" gives 11 - 1 = 10 semitones, then (3 + 1) * 12 + 10 = 58,
// which is 11 below 69 and so about 233.1 Hz.
bool pitchOf(const std::string& s, double& hz)
{
    // Semitones above C, listed from A because the letter is the index. An octave starts at C,
    // which is why A and B hold the largest values.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int semis = base[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        semis++, i++;
    else if (s[i] == 'b')
        semis--, i++;
    // "C#" has used up its text on the accidental and has no octave left to read.
    if (i >= s.size()) return false;
    char* end = nullptr;
    long octave = std::strtol(s.c_str() + i, &end, 10);
    if (!end || *end || octave < 0 || octave > 9) return false;
    int midi = static_cast<int>((octave + 1) * 12 + semis);
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Accepts a plain number of beats or a fraction; "3/4" gives 0.75. A zero or negative divisor
// yields 0, which the range check at the end refuses.
bool durationOf(const std::string& s, double& beats)
{
    size_t slash = s.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) // "1/3" for triplets
    {
        double a = std::strtod(s.substr(0, slash).c_str(), &end);
        double b = std::strtod(s.substr(slash + 1).c_str(), nullptr);
        beats = b > 0 ? a / b : 0;
    }
    else
    {
        beats = std::strtod(s.c_str(), &end);
        if (!end || *end) return false;
    }
    // A NaN fails both comparisons, so it is refused together with zero, negative and overlong
    // values.
    return beats > 0 && beats <= 1000;
}

// "D5/1", "D4+A4/2", "C5>C7:0.6/0.5", "r/1", "o/1" (the voice's own pitch).
bool parseToken(const std::string& tok, const Voice& v, Note& note, std::string& error)
{
    // The first slash divides pitch from duration, so in "C4/1/3" the duration is the fraction
    // 1/3.
    size_t slash = tok.find('/');
    if (slash == std::string::npos)
    {
        error = "'" + tok + "' needs a /duration";
        return false;
    }
    std::string head = tok.substr(0, slash);
    if (!durationOf(tok.substr(slash + 1), note.beats))
    {
        error = "'" + tok + "' has a bad duration";
        return false;
    }
    // The loudness is cut off before the slide is looked for. "C5>C7:0.6/0.5" first gives vel 0.6
    // and "C5>C7", then the target C7 and the start C5; the other way round, ":0.6" would end up
    // in the target pitch.
    size_t colon = head.find(':');
    if (colon != std::string::npos)
    {
        note.vel = std::strtod(head.substr(colon + 1).c_str(), nullptr);
        head = head.substr(0, colon);
    }
    // The rest already has its length in beats, which is all the caller needs to move the cursor
    // on.
    if (head == "r") return true;
    std::string to;
    size_t gt = head.find('>');
    if (gt != std::string::npos)
    {
        to = head.substr(gt + 1);
        head = head.substr(0, gt);
    }
    auto one = [&](const std::string& p, double& hz)
    {
        if (p == "o")
        {
            auto it = v.params.find("note");
            return pitchOf(it == v.params.end() ? std::string("C2") : it->second, hz);
        }
        return pitchOf(p, hz);
    };
    size_t start = 0;
    // The test allows start to equal the size, so that "D4+" still looks at the empty name after
    // the plus and reports it instead of dropping it.
    while (start <= head.size())
    {
        size_t plus = head.find('+', start);
        std::string p = head.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        double hz = 0;
        if (!one(p, hz))
        {
            error = "'" + p + "' is no pitch";
            return false;
        }
        note.freq.push_back(hz);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    note.slideTo = 1;
    if (!to.empty())
    {
        double hz = 0;
        if (!one(to, hz))
        {
            error = "'" + to + "' is no pitch";
            return false;
        }
        // The ratio is taken from the first chord member and applied to all of them, so the chord
        // keeps its intervals: "C4+E4>C5" has ratio 2 and ends on C5 and E5.
        note.slideTo = hz / note.freq[0];
    }
    return true;
}

// A simple state-variable filter for band-passed noise.
struct Svf
{
    // The filter's memory between samples. Each sounding pitch needs a filter of its own, run once
    // per sample in order.
    double low = 0, band = 0;
    double step(double in, double f, double q)
    {
        // Capping the frequency at a sixth of the sample rate, 7350 Hz, keeps k at or below 2 *
        // sin(30 degrees) = 1; larger coefficients drive this kind of filter towards instability.
        double k = 2 * std::sin(3.141592653589793 * std::min(f, kSampleRate / 6.0) / kSampleRate);
        low += k * band;
        double high = in - low - band / q;
        band += k * high;
        return band;
    }
};

// Rises in a straight line over a seconds, holds, and falls in a straight line over r seconds once
// len has passed. With len 1, a 0.01 and r 0.08 it is 0.5 at t = 0.005, 0.5 again at t = 1.04 and
// 0 from t = 1.08. The floor on r keeps a zero release from dividing by zero.
double envelope(double t, double len, double a, double r)
{
    if (t < 0) return 0;
    double e = a > 0 ? std::min(1.0, t / a) : 1.0;
    if (t > len) e *= std::max(0.0, 1.0 - (t - len) / std::max(r, 1e-3));
    return e;
}

// Karplus-Strong string with an all-pass tuning stage; `decay` is the time to fall by 60 dB.
void pluck(std::vector<float>& out, double hz, double seconds, double decay, double bright, std::mt19937& rng)
{
    // One trip round the loop must last exactly one period. The averaging of two samples delays by
    // half a sample, the line by n whole ones, and the all-pass supplies the rest. At 440 Hz the
    // period is 100.227 samples, so n is 99, frac 0.727 and c about 0.158. Without the all-pass,
    // high notes would be audibly out of tune.
    double period = kSampleRate / hz;
    int n = std::max(2, static_cast<int>(std::floor(period - 0.5)));
    double frac = period - 0.5 - n;
    double c = (1 - frac) / (1 + frac);
    // The loss for one trip. At 440 Hz and a decay of 2 seconds there are 880 trips, so g is about
    // 0.992, and 0.992 multiplied 880 times comes to about 0.001, which is 60 dB down.
    double g = std::pow(0.001, 1.0 / (decay * hz));
    std::uniform_real_distribution<double> uni(-1, 1);
    std::vector<double> line(static_cast<size_t>(n));
    double lp = 0;
    for (auto& x : line) // a softer noise burst gives a rounder tone
    {
        lp += bright * (uni(rng) - lp);
        x = lp;
    }
    // A constant offset passes the averaging unchanged and would fade only by g, so it is taken
    // out of the burst before the string starts.
    double mean = 0;
    for (double x : line) mean += x;
    mean /= n;
    for (auto& x : line) x -= mean;
    size_t total = static_cast<size_t>(seconds * kSampleRate);
    out.assign(total, 0);
    double prev = 0, apIn = 0, apOut = 0;
    size_t idx = 0;
    for (size_t i = 0; i < total; ++i)
    {
        double cur = line[idx];
        // Averaging neighbours weakens high partials more than low ones on each trip, which is
        // what makes the string grow duller as it rings.
        double avg = g * 0.5 * (cur + prev);
        prev = cur;
        double y = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = y;
        // The filtered value goes back into the slot just read and comes round again n samples
        // later.
        line[idx] = y;
        idx = (idx + 1) % line.size();
        out[i] = static_cast<float>(cur);
    }
}

// Builds each chord member in its own buffer and sums them into out, which grows to the longest.
// The caller may reuse one buffer, since it is cleared here. Only the note's own loudness is
// applied; gain and pan belong to synthesise.
void render(const Voice& v, const Note& note, double secPerBeat, std::mt19937& rng, std::vector<float>& out)
{
    const std::string& kind = v.instrument;
    double len = note.beats * secPerBeat;
    double ring = v.num("ring", 0);
    out.clear();
    std::uniform_real_distribution<double> uni(-1, 1);
    for (double hz : note.freq)
    {
        std::vector<float> one;
        if (kind == "pluck")
        {
            // A plucked note rings on for at least ring seconds, or 2.5 when none is given, even
            // if its written length is shorter.
            double secs = std::max(len, ring > 0 ? ring : 2.5);
            pluck(one, hz, secs, v.num("decay", 2.0), v.num("bright", 0.6), rng);
            std::vector<float> twin; // a second string a few cents sharp, for body
            // Drawing on from the same generator gives the twin a different burst. Both strings
            // get the same secs, so they have equal sizes and one index serves both.
            pluck(twin, hz * 1.0017, secs, v.num("decay", 2.0), v.num("bright", 0.6), rng);
            double damp = v.num("damp", 0); // 1 mutes the string when its note ends
            for (size_t i = 0; i < one.size(); ++i)
            {
                double t = static_cast<double>(i) / kSampleRate;
                // With damp 1 the string is down to about 5 percent a tenth of a second after the
                // note's end, as exp(-3) is 0.05.
                double mute = (damp > 0 && t > len) ? std::exp(-(t - len) * 30 * damp) : 1;
                // The buffer stops at secs whatever the string is doing, so its last 50 ms are led
                // down to zero to avoid a click.
                double fade = t > secs - 0.05 ? std::max(0.0, (secs - t) / 0.05) : 1;
                one[i] = static_cast<float>(0.5 * (one[i] + twin[i]) * mute * fade);
            }
        }
        else
        {
            // For tone, noise and flute the tail is added after the written length. For the struck
            // instruments it is the whole length of the sound, and the written length only spaces
            // the notes.
            double tail = 0.1;
            if (kind == "bell")
                tail = ring > 0 ? ring : 2.0;
            else if (kind == "gong")
                tail = ring > 0 ? ring : 4.0;
            else if (kind == "taiko")
                tail = v.num("decay", 0.45) * 4;
            else if (kind == "wood")
                tail = 0.15;
            else if (kind == "cymbal")
                tail = v.num("decay", 1.0) * 3;
            else
                tail = v.num("r", 0.08);
            double secs =
                (kind == "tone" || kind == "noise" || kind == "flute") ? len + tail : std::max(tail, 0.05);
            size_t total = static_cast<size_t>(secs * kSampleRate);
            one.assign(total, 0);
            double phase = 0, phase2 = 0;
            Svf svf, svf2;
            double a = v.num("a", 0.01), r = v.num("r", 0.08);
            for (size_t i = 0; i < total; ++i)
            {
                double t = static_cast<double>(i) / kSampleRate;
                // The exponent grows evenly in time, so the pitch moves by equal intervals rather
                // than equal numbers of hertz. A slide from C5 to C7 has ratio 4 and passes C6,
                // ratio 2, halfway; after len it stays on the target.
                double ratio =
                    note.slideTo == 1 ? 1 : std::pow(note.slideTo, std::min(1.0, t / std::max(len, 1e-3)));
                double f = hz * ratio;
                double s = 0;
                if (kind == "bell")
                {
                    // The partials are not whole multiples of the pitch, which gives the metallic
                    // sound. Each higher one also fades faster, the fourth 5.8 times as fast as
                    // the first.
                    static const double ratios[] = {1, 2.76, 5.40, 8.93};
                    static const double amps[] = {1, 0.45, 0.22, 0.1};
                    for (int k = 0; k < 4; ++k)
                        s += amps[k] * std::sin(kTwoPi * f * ratios[k] * t) *
                             std::exp(-t * (1 + 1.6 * k) / (tail * 0.3));
                    s *= std::min(1.0, t / 0.002);
                }
                else if (kind == "gong")
                {
                    static const double ratios[] = {1, 1.52, 1.98, 2.49, 3.12, 3.97};
                    double swell = std::min(1.0, t / 0.04);
                    for (int k = 0; k < 6; ++k)
                        s += std::sin(kTwoPi * f * ratios[k] * t * (1 + 0.002 * std::sin(t * (3 + k)))) *
                             std::exp(-t * (0.8 + 0.5 * k) / (tail * 0.25)) / (1 + 0.6 * k);
                    s *= swell * 0.6;
                }
                else if (kind == "taiko")
                {
                    double d = v.num("decay", 0.45);
                    // The drum starts at 2.4 times its pitch and drops within a few hundredths of
                    // a second. Adding up a step per sample keeps the wave continuous while the
                    // frequency changes.
                    phase += kTwoPi * f * (1 + 1.4 * std::exp(-t / 0.025)) / kSampleRate;
                    s = std::sin(phase) * std::exp(-t / d);
                    s += 0.35 * svf.step(uni(rng), 900, 0.7) * std::exp(-t / 0.012);
                }
                else if (kind == "wood")
                {
                    s = std::sin(kTwoPi * f * t) * std::exp(-t / 0.035);
                    s += 0.4 * svf.step(uni(rng), f * 2.5, 2) * std::exp(-t / 0.008);
                }
                else if (kind == "cymbal")
                {
                    // The same random value must enter both terms below: subtracting the filtered
                    // copy removes the band around 3000 Hz, which a second draw would not do. The
                    // note's pitch plays no part here.
                    double n = uni(rng);
                    s = (n - svf.step(n, 3000, 0.5)) * std::exp(-t / v.num("decay", 1.0)) * 0.5;
                    s *= std::min(1.0, t / 0.002);
                }
                else if (kind == "noise")
                {
                    // The pitch sets the centre of the band, so a slide sweeps the noise up or
                    // down.
                    s = svf.step(uni(rng), f, v.num("q", 1.5)) * envelope(t, len, a, r);
                }
                else if (kind == "flute")
                {
                    double vib = t > 0.15 ? 1 + 0.006 * std::sin(kTwoPi * 5.2 * t) : 1;
                    phase += kTwoPi * f * vib / kSampleRate;
                    s = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
                    s += 0.12 * svf2.step(uni(rng), f * 2, 3);
                    s *= envelope(t, len, std::max(a, 0.05), std::max(r, 0.1));
                }
                else // tone: a soft triangle-ish wave
                {
                    phase += kTwoPi * f / kSampleRate;
                    // Wrapping to one turn leaves both sines unchanged, as three times a whole
                    // turn is still whole turns.
                    phase2 = std::fmod(phase, kTwoPi);
                    s = std::sin(phase2) + 0.2 * std::sin(3 * phase2) / 3;
                    s *= envelope(t, len, a, r);
                }
                one[i] = static_cast<float>(s);
            }
        }
        if (out.size() < one.size()) out.resize(one.size(), 0);
        for (size_t i = 0; i < one.size(); ++i) out[i] += one[i] * static_cast<float>(note.vel);
    }
}

} // namespace

// The largest absolute sample of either channel, 0 when both are empty. synthesise divides by it,
// so it tests for 0 first.
float Pcm::peak() const
{
    float p = 0;
    for (float x : left) p = std::max(p, std::fabs(x));
    for (float x : right) p = std::max(p, std::fabs(x));
    return p;
}

// Settings such as tempo, beats and echo may stand anywhere, even after the notes, because
// rendering waits for the end of the text. A voice line must come before the first notes of that
// voice.
bool synthesise(const std::string& text, Pcm& out, std::string& error)
{
    std::map<std::string, Voice> voices;
    std::vector<std::string> order;
    double tempo = 90, beats = 0, peak = 0.7;
    bool loop = false;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Returns false so that callers can return its result directly. Errors found after the reading
    // loop carry the number of the last line.
    auto bad = [&](const std::string& what)
    {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line))
    {
        ++lineNo;
        // A comment starts with '#' after a space; F#4 is a pitch.
        for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
            if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1])))
            {
                line.resize(h);
                break;
            }
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key.back() == ':')
        {
            auto it = voices.find(key.substr(0, key.size() - 1));
            if (it == voices.end()) return bad("no voice '" + key.substr(0, key.size() - 1) + "'");
            Voice& v = it->second;
            for (size_t i = 1; i < w.size(); ++i)
            {
                if (w[i] == "|") continue; // bar lines are for the reader
                Note note;
                std::string err;
                if (!parseToken(w[i], v, note, err)) return bad(err);
                // The start is taken before the cursor moves. "C4/1 r/1 E4/2" puts notes at beats
                // 0 and 2 and leaves the cursor at 4.
                note.start = v.cursor;
                v.cursor += note.beats;
                if (!note.freq.empty()) v.notes.push_back(note);
            }
            continue;
        }
        if (key == "voice")
        {
            if (w.size() < 3) return bad("voice needs a name and an instrument");
            static const char* kinds[] = {"pluck",  "bell",  "gong",  "taiko", "wood",
                                          "cymbal", "noise", "flute", "tone"};
            if (std::find(std::begin(kinds), std::end(kinds), w[2]) == std::end(kinds))
                return bad("no instrument '" + w[2] + "'");
            Voice v;
            v.instrument = w[2];
            std::string rest, err;
            // Splitting the line has removed the quotes, so each word is quoted again; otherwise a
            // value with spaces would fall apart in parseParams.
            for (size_t i = 3; i < w.size(); ++i) rest += "\"" + w[i] + "\" ";
            if (!parseParams(rest, v.params, err)) return bad(err);
            // The map sorts by name, so this list keeps the order of first declaration. Rendering
            // follows it and draws random numbers in that order.
            if (!voices.count(w[1])) order.push_back(w[1]);
            voices[w[1]] = v;
            continue;
        }
        double value = w.size() > 1 ? std::strtod(w[1].c_str(), nullptr) : 0;
        // A setting whose value is out of range matches no branch and ends in the same error as an
        // unknown word. The kind and kbps lines are accepted but have no effect here.
        if (key == "tempo" && value >= 20 && value <= 400)
            tempo = value;
        else if (key == "beats" && value > 0)
            beats = value;
        else if (key == "loop")
            loop = w.size() > 1 && w[1] == "yes";
        else if (key == "peak" && value > 0 && value < 1)
            peak = value;
        else if (key == "echo" && w.size() >= 4)
        {
            echoDelay = std::clamp(value, 0.0, 2.0);
            // Staying below 1 makes each repeat weaker than the one before.
            echoFeedback = std::clamp(std::strtod(w[2].c_str(), nullptr), 0.0, 0.9);
            echoMix = std::clamp(std::strtod(w[3].c_str(), nullptr), 0.0, 1.0);
        }
        else if (key != "kind" && key != "kbps")
            return bad("unknown line '" + key + "'");
    }
    if (order.empty()) return bad("no voices");
    double secPerBeat = 60.0 / tempo;
    double lastBeat = 0;
    // Rests count too, so a closing rest lengthens a sound that has no beats line.
    for (auto& name : order) lastBeat = std::max(lastBeat, voices[name].cursor);
    if (lastBeat * secPerBeat > kMaxSeconds) return bad("the notes run on for too long");
    if (beats <= 0) beats = lastBeat;
    double body = beats * secPerBeat;
    if (body <= 0 || body > kMaxSeconds) return bad("the sound is empty or too long");

    // The same text always starts the same random sequence. Any edit to it, even in a comment,
    // changes the seed and with it the noise and the plucked strings.
    std::mt19937 rng(static_cast<unsigned>(fnv1a(text)));
    size_t bodyLen = static_cast<size_t>(body * kSampleRate);
    // Eight spare seconds spare most growing later on. The two channels must stay the same size,
    // since every later step uses one index for both.
    std::vector<float> L(bodyLen + kSampleRate * 8, 0), R(L.size(), 0);
    // The end of the samples that matter, never less than the body. At tempo 120, 8 beats are 4
    // seconds or 176400 samples.
    size_t used = bodyLen;
    for (auto& name : order)
    {
        const Voice& v = voices[name];
        double gain = v.num("gain", 0.5), pan = std::clamp(v.num("pan", 0), -1.0, 1.0);
        // The squares of the two gains add up to gain squared, so a voice keeps its loudness
        // wherever it is placed: about 0.707 of gain on each side at pan 0, and all of it on the
        // left at -1.
        double gl = gain * std::sqrt(0.5 * (1 - pan)), gr = gain * std::sqrt(0.5 * (1 + pan));
        std::vector<float> buf;
        for (const Note& note : v.notes)
        {
            render(v, note, secPerBeat, rng, buf);
            size_t at = static_cast<size_t>(note.start * secPerBeat * kSampleRate);
            if (at + buf.size() > L.size())
            {
                L.resize(at + buf.size(), 0);
                R.resize(L.size(), 0);
            }
            for (size_t i = 0; i < buf.size(); ++i)
            {
                L[at + i] += static_cast<float>(buf[i] * gl);
                R[at + i] += static_cast<float>(buf[i] * gr);
            }
            used = std::max(used, at + buf.size());
        }
    }
    if (echoDelay > 0 && echoMix > 0)
    {
        size_t d = static_cast<size_t>(echoDelay * kSampleRate);
        // Six more delays are kept for the echo to die away in, and it ends there.
        size_t extra = static_cast<size_t>(echoDelay * 6 * kSampleRate);
        L.resize(std::max(L.size(), used + extra), 0);
        R.resize(L.size(), 0);
        used += extra;
        std::vector<float> el(L.size(), 0), er(L.size(), 0);
        for (size_t i = d; i < used; ++i) // ping-pong between the sides
        {
            // Each side is fed by the other one. A click on the left at 0 returns on the right
            // after d samples with echoMix, and on the left after 2d with echoMix * echoFeedback.
            // The echoes gather in buffers of their own, so the dry sound is not changed while it
            // is still being read.
            el[i] = static_cast<float>(echoMix * R[i - d] + echoFeedback * er[i - d]);
            er[i] = static_cast<float>(echoMix * L[i - d] + echoFeedback * el[i - d]);
        }
        for (size_t i = 0; i < used; ++i)
        {
            L[i] += el[i];
            R[i] += er[i];
        }
    }
    if (loop)
    {
        // What rings past the loop's end is folded onto its start, so the seam is not heard.
        for (size_t i = bodyLen; i < used; ++i)
        {
            // The remainder lets a tail longer than the loop wrap several times: with a body of
            // 100 samples, sample 250 is added to sample 50. Echoes are folded too, since they
            // were mixed in before.
            L[i % bodyLen] += L[i];
            R[i % bodyLen] += R[i];
        }
        used = bodyLen;
    }
    else
    {
        while (used > 0 && std::fabs(L[used - 1]) < 1e-4f && std::fabs(R[used - 1]) < 1e-4f) --used;
    }
    // A loop now has exactly the body's length. Any other sound was cut after its last sample of
    // at least 1e-4 on either side, so it may be shorter than its beats.
    L.resize(used);
    R.resize(used);
    out.left = std::move(L);
    out.right = std::move(R);
    float p = out.peak();
    if (p <= 0) return bad("the sound is silent");
    // Raises quiet mixes as well as lowering loud ones: a raw peak of 2.0 with a wanted 0.7 gives
    // a factor of 0.35. One factor for both sides keeps the stereo balance.
    float scale = static_cast<float>(peak) / p;
    for (auto& x : out.left) x *= scale;
    for (auto& x : out.right) x *= scale;
    if (!loop) // a short fade keeps the last sample from clicking
    {
        // At most 10 ms, 441 samples, counted back from the end, so the last sample is multiplied
        // by 0. A loop must not have this, as the dip would be heard at each turn.
        size_t fade = std::min<size_t>(used, kSampleRate / 100);
        for (size_t i = 0; i < fade; ++i)
        {
            float g = static_cast<float>(i) / fade;
            out.left[used - 1 - i] *= g;
            out.right[used - 1 - i] *= g;
        }
    }
    return true;
}

// Both channels must have the same length, since the left one sets the count for both. After the
// encoder is created, each way out has to close it.
bool encodeMp3(const Pcm& pcm, int kbps, std::string& out, std::string& error)
{
    lame_t lame = lame_init();
    if (!lame)
    {
        error = "mp3: encoder does not start";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0)
    {
        lame_close(lame);
        error = "mp3: bad encoder settings";
        return false;
    }
    out.clear();
    const size_t chunk = 8192;
    // Room for the worst case of one chunk, 17440 bytes. The flush and the info frame use the same
    // buffer.
    std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < pcm.left.size(); at += chunk)
    {
        int n = static_cast<int>(std::min(chunk, pcm.left.size() - at));
        int got = lame_encode_buffer_ieee_float(lame, pcm.left.data() + at, pcm.right.data() + at, n,
                                                buf.data(), static_cast<int>(buf.size()));
        // Zero is not an error: the encoder holds samples back until it has enough for a frame.
        if (got < 0)
        {
            lame_close(lame);
            error = "mp3: encoding failed";
            return false;
        }
        out.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(got));
    }
    int got = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
    if (got > 0) out.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(got));
    // The info frame at the start tells decoders the encoder's delay and padding.
    size_t tag = lame_get_lametag_frame(lame, buf.data(), buf.size());
    // The tag replaces the placeholder frame written at the start, byte for byte, so the frames
    // after it do not move. A size larger than the buffer means that the tag was not written, and
    // it is skipped.
    if (tag > 0 && tag <= out.size() && tag <= buf.size())
        out.replace(0, tag, reinterpret_cast<char*>(buf.data()), tag);
    lame_close(lame);
    return true;
}

} // namespace assetbuild
