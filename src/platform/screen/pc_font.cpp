/*
 * Builds the 256 glyphs of code page 437 from PSF1 console fonts. load_pc_font first has read_psf1
 * unpack each file and index its glyphs by code point; each character then takes its bitmap from
 * the first font in the list that has it. A file that cannot be read or has another format, or a
 * character that no font has, ends the load with an exception.
 */
#include <rmkit/platform/screen/page_picture.h>

#include <stdio.h>
#include <zlib.h>

#include <map>
#include <stdexcept>
#include <string>

#include <rmkit/platform/screen/code_page_437.h>

namespace rmkit::screen {

namespace {

// PSF1: a 4-byte header, the glyphs, then with a Unicode table for each
// glyph its 16-bit code points up to FFFFh (sequences after FFFEh).
constexpr uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr uint8_t psf1_512_glyphs = 0x01;
constexpr uint8_t psf1_has_table = 0x02;
constexpr uint16_t psf1_sequence = 0xFFFE;
constexpr uint16_t psf1_end_of_glyph = 0xFFFF;
constexpr size_t psf1_header = 4;

constexpr char consolefonts[] = "/usr/share/consolefonts";

// Glyphs fonts draw under a near code point for two arrows that no font of
// console-setup lists under code page 437's own.
char32_t alternative_of(char32_t point) {
    switch (point) {
    case U'►': return U'▶';
    case U'◄': return U'◀';
    default: return point;
    }
}

// gzread passes a file that is not gzip through unchanged, so an unpacked font loads too.
std::string unpacked(const std::filesystem::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot read the font " + path.string());
    std::string bytes;
    char block[16384];
    int got = 0;
    while ((got = gzread(file, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(got));
    gzclose(file);
    // gzread gives 0 at the end of the file and -1 on an error, so the last count tells them
    // apart.
    if (got < 0) throw std::runtime_error("cannot unpack the font " + path.string());
    return bytes;
}

struct Psf1 {
    std::string bytes;
    size_t glyph_count;
    std::map<char32_t, size_t> glyph_of;   // the first glyph listed for a code point
};

Psf1 read_psf1(const std::filesystem::path& path) {
    Psf1 font{unpacked(path), 0, {}};
    const std::string& b = font.bytes;
    auto at = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
    // The size is tested first, as the other tests read the four header bytes.
    if (b.size() < psf1_header || at(0) != psf1_magic[0] || at(1) != psf1_magic[1] ||
        !(at(2) & psf1_has_table) || at(3) != glyph_rows)
        throw std::runtime_error(path.string() + " is no PSF1 font of 8 x 16 glyphs with a Unicode table");
    font.glyph_count = at(2) & psf1_512_glyphs ? 512 : 256;
    // The table follows the bitmaps, at byte 4 + 256 * 16 = 4100, or 8196 with 512 glyphs.
    size_t p = psf1_header + font.glyph_count * glyph_rows;
    bool in_sequence = false;
    for (size_t glyph = 0; glyph < font.glyph_count && p + 1 < b.size(); p += 2) {
        // Low byte first: the bytes 88 25 are U+2588.
        const auto point = static_cast<uint16_t>(at(p) | at(p + 1) << 8);
        if (point == psf1_end_of_glyph) {
            ++glyph;
            in_sequence = false;
        } else if (point == psf1_sequence) {
            in_sequence = true;
        } else if (!in_sequence) {
            // emplace keeps an earlier entry, so the first glyph listed wins. Entries come only
            // from bytes behind the bitmaps, so the bitmap of an indexed glyph lies wholly within
            // the file.
            font.glyph_of.emplace(point, glyph);
        }
    }
    return font;
}

}  // namespace

std::vector<std::filesystem::path> console_setup_fonts() {
    const std::filesystem::path folder = consolefonts;
    return {folder / "Uni2-VGA16.psf.gz", folder / "FullCyrSlav-VGA16.psf.gz"};
}

PcFont load_pc_font(const std::vector<std::filesystem::path>& files) {
    std::vector<Psf1> fonts;
    for (const std::filesystem::path& file : files) fonts.push_back(read_psf1(file));
    PcFont pc{};
    for (size_t character = 0; character < 256; ++character) {
        const char32_t wanted = code_page_437[character];
        bool found = false;
        for (const Psf1& font : fonts) {
            auto glyph = font.glyph_of.find(wanted);
            // The near code point is tried in this font before the next font is asked, so the
            // order of the files outranks an exact match.
            if (glyph == font.glyph_of.end()) glyph = font.glyph_of.find(alternative_of(wanted));
            if (glyph == font.glyph_of.end()) continue;
            // Glyph 65 starts at byte 4 + 65 * 16 = 1044.
            const size_t from = psf1_header + glyph->second * glyph_rows;
            for (int row = 0; row < glyph_rows; ++row)
                pc.glyphs[character][static_cast<size_t>(row)] = static_cast<uint8_t>(font.bytes[from + static_cast<size_t>(row)]);
            found = true;
            break;
        }
        if (!found) {
            char text[96];
            snprintf(text, sizeof text, "no font given draws code page 437's %02zXh (U+%04X)", character,
                     static_cast<unsigned>(wanted));
            throw std::runtime_error(text);
        }
    }
    return pc;
}

}  // namespace rmkit::screen
