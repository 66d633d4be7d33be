// CP932 (Shift-JIS) to Unicode and back, through one table built with iconv at process start.
// The kit converts only at its borders: window title, message boxes, glyphs, clipboard and typed text.
#include <iconv.h>

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/sjis.h"
#include "kit_internal.h"

namespace kit {
namespace {

// Converts between CP932 bytes and Unicode code points through one table, built on first use.
// Table() fills it once under call_once by asking iconv about every single byte and every
// lead/trail pair. It then inverts the result into a map from code point to CP932 code.
// Cp932ToCodePoint and CodePointToCp932 look codes up in it. SjisToUtf8 and Utf8ToSjis walk whole
// strings on top of them, with AppendUtf8 writing the UTF-8. Input without a mapping decodes to
// U+FFFD and, when encoding, is dropped and counted.
struct Cp932Table {
    std::uint32_t single[256];
    std::vector<std::uint32_t> pair;  // [lead][trail], 0xFFFD where undefined
    std::unordered_map<std::uint32_t, std::uint16_t> reverse;
};

// Converts one CP932 character of len bytes through cd. The first iconv call resets the
// converter's state, so an earlier failure cannot affect this one. Success needs all input
// consumed and exactly four output bytes, one UTF-32LE unit; anything else gives U+FFFD.
std::uint32_t ConvertOne(iconv_t cd, const unsigned char* bytes, std::size_t len) {
    char in[2] = {static_cast<char>(bytes[0]), len > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = len, outleft = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) || inleft != 0 ||
        outleft != 4)
        return 0xFFFD;
    // UTF-32LE is assembled low byte first: bytes 42 30 00 00 give 0x3042.
    return static_cast<std::uint32_t>(out[0]) | (static_cast<std::uint32_t>(out[1]) << 8) |
           (static_cast<std::uint32_t>(out[2]) << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
}

const Cp932Table& Table() {
    static Cp932Table table;
    static std::once_flag once;
    std::call_once(once, [] {
        // Every slot starts as U+FFFD, so codes iconv rejects, and pair slots the loops below
        // never visit, decode to the replacement character.
        table.pair.assign(256 * 256, 0xFFFD);
        for (auto& c : table.single) c = 0xFFFD;
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        // Without a CP932 converter, only ASCII decodes.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            for (int c = 0; c < 0x80; ++c) table.single[c] = static_cast<std::uint32_t>(c);
            return;
        }
        for (int c = 0; c < 256; ++c) {
            // Lead bytes stay U+FFFD in single, since they mean something only together with a
            // trail byte.
            if (KitIsLeadByte(static_cast<unsigned char>(c))) continue;
            unsigned char b = static_cast<unsigned char>(c);
            // ASCII is stored unchanged instead of going through iconv.
            table.single[c] = c < 0x80 ? static_cast<std::uint32_t>(c) : ConvertOne(cd, &b, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!KitIsLeadByte(static_cast<unsigned char>(lead))) continue;
            // Trail bytes run from 0x40 to 0xFC, skipping 0x7F. A pair's slot is lead * 256 +
            // trail, so lead 0x82 with trail 0xA0 lands at 0x82A0.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                unsigned char b[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                table.pair[static_cast<std::size_t>(lead * 256 + trail)] = ConvertOne(cd, b, 2);
            }
        }
        iconv_close(cd);
        // Reverse map: the first CP932 code of a code point wins (NEC and IBM duplicates map to one).
        for (int c = 0; c < 256; ++c)
            if (table.single[c] != 0xFFFD) table.reverse.emplace(table.single[c], static_cast<std::uint16_t>(c));
        // emplace never replaces an existing entry. Single bytes therefore win over pairs, and
        // lower pair codes win over higher ones for the same code point.
        for (int code = 0x8140; code <= 0xFCFC; ++code) {
            std::uint32_t cp = table.pair[static_cast<std::size_t>(code)];
            if (cp != 0xFFFD) table.reverse.emplace(cp, static_cast<std::uint16_t>(code));
        }
        // Desktop input methods type the JIS forms of a few symbols whose CP932 codes decode to other
        // code points (the wave dash, minus, double bar, cent, pound, not, em dash): they are the same
        // characters to the player, so they encode to those codes too.
        constexpr std::pair<std::uint32_t, std::uint16_t> kJisForms[] = {
            {0x301C, 0x8160}, {0x2212, 0x817C}, {0x2016, 0x8161}, {0x00A2, 0x8191},
            {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x2014, 0x815C},
        };
        // These entries only fill code points that are still missing; any mapping already taken
        // from the decode table stays.
        for (const auto& [cp, code] : kJisForms) table.reverse.emplace(cp, code);
    });
    return table;
}

}  // namespace

// Encodes cp as 1 to 4 UTF-8 bytes chosen by range: 0x3042 is below 0x10000 and becomes E3 81 82.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Both bytes are masked to 0..255 before indexing. For a non-lead byte the trail is ignored, so
// any trail value gives the single-byte result.
std::uint32_t Cp932ToCodePoint(unsigned lead, unsigned trail) {
    const Cp932Table& t = Table();
    lead &= 0xFF;
    if (!KitIsLeadByte(static_cast<unsigned char>(lead))) return t.single[lead];
    return t.pair[static_cast<std::size_t>(lead * 256 + (trail & 0xFF))];
}

// Codes below 0x100 are single bytes and return 1. Other codes are written lead byte first and
// return 2. Returns 0 and writes nothing when the code point has no CP932 form.
int CodePointToCp932(std::uint32_t cp, unsigned char out[2]) {
    const Cp932Table& t = Table();
    auto it = t.reverse.find(cp);
    if (it == t.reverse.end()) return 0;
    if (it->second < 0x100) {
        out[0] = static_cast<unsigned char>(it->second);
        return 1;
    }
    out[0] = static_cast<unsigned char>(it->second >> 8);
    out[1] = static_cast<unsigned char>(it->second & 0xFF);
    return 2;
}

// Stops at len or at the first NUL byte, whichever comes first. Each CP932 character yields
// exactly one code point.
std::string SjisToUtf8(const char* sjis, std::size_t len) {
    std::string out;
    if (!sjis) return out;
    for (std::size_t i = 0; i < len && sjis[i] != 0;) {
        std::size_t n = KitSjisCharBytes(sjis, i, len);
        unsigned lead = static_cast<unsigned char>(sjis[i]);
        if (n == 2) {
            AppendUtf8(out, Cp932ToCodePoint(lead, static_cast<unsigned char>(sjis[i + 1])));
        } else if (KitIsLeadByte(static_cast<unsigned char>(lead))) {
            AppendUtf8(out, 0xFFFD);  // a lead byte cut off at the end of the text
        } else {
            AppendUtf8(out, Cp932ToCodePoint(lead, 0));
        }
        i += n;
    }
    return out;
}

// A null pointer gives an empty string.
std::string SjisToUtf8(const char* sjis) { return sjis ? SjisToUtf8(sjis, std::char_traits<char>::length(sjis)) : ""; }

// Decodes UTF-8 by hand and encodes each code point to CP932. Characters with no CP932 form and
// invalid byte sequences are dropped, and each drop is counted in *refused when it is given.
// Example: "a" followed by a lone 0x80 byte gives "a" with *refused set to 1.
std::string Utf8ToSjis(const char* utf8, int* refused) {
    std::string out;
    int bad = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*p) {
        std::uint32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { ++p; ++bad; continue; }
        ++p;
        bool ok = true;
        for (int k = 0; k < extra; ++k) {
            // A byte that is not a continuation ends the sequence without being consumed, so it is
            // read again as the start of the next character. The terminating NUL also fails this
            // test, so a cut-off sequence never reads past the string.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        unsigned char b[2];
        int n = ok ? CodePointToCp932(cp, b) : 0;
        // Counts one refusal per failed sequence, however many bytes it spanned.
        if (n == 0) { ++bad; continue; }
        out.append(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
    }
    if (refused) *refused = bad;
    return out;
}

}  // namespace kit
