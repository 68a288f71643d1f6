/*
 * Saves a picture of colour indexes as a PNG and loads one back. Both ways keep one order: open
 * the file, make the libpng structures, set the jump target, then do the work. A libpng error
 * jumps back to that target, where the structures are destroyed and an exception is thrown, while
 * the file closes through its owner. text_colours is the palette on writing and the lookup table
 * on reading.
 */
#include <setjmp.h>
#include <stdio.h>

#include <png.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <rmkit/platform/screen/page_picture.h>

namespace rmkit::screen {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng is C: an error goes back to the setjmp of the call under way,
// keeping its text for the exception thrown from there.
struct PngError {
    char text[128] = "";
};

// libpng requires that an error handler does not return, so this one jumps. The text goes into the
// caller's PngError, cut to 127 characters.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

// An indexed picture of 4 bits a pixel with the 16 colours as its palette
// and no time stamp, so one page gives the same file on every run.
void write_png(const Picture& picture, const std::filesystem::path& path) {
    File file{fopen(path.c_str(), "wb")};
    if (!file) throw std::runtime_error("cannot write " + path.string());
    PngError error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Either structure may be the one that failed; libpng's destroy call accepts a null png.
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot set up a PNG for " + path.string());
    }
    // Two pixels share a byte, rounded up: 720 pixels take 360 bytes and 9 take 5. The vector is
    // made before the setjmp, so a jump back does not skip its destructor.
    std::vector<png_byte> line(static_cast<size_t>(picture.width + 1) / 2);
    // setjmp gives 0 on the first pass and another value after an error. Throwing here keeps the
    // exception out of libpng's C frames.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string() + ": " + error.text);
    }
    {
        png_init_io(png, file.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                     4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_color palette[16];
        for (size_t i = 0; i < 16; ++i) {
            palette[i].red = static_cast<png_byte>(text_colours[i] >> 16);
            palette[i].green = static_cast<png_byte>(text_colours[i] >> 8);
            palette[i].blue = static_cast<png_byte>(text_colours[i]);
        }
        png_set_PLTE(png, info, palette, 16);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            for (size_t i = 0; i < line.size(); ++i) {
                const size_t x = 2 * i;
                const uint8_t* row = &picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width)];
                const uint8_t right = x + 1 < static_cast<size_t>(picture.width) ? row[x + 1] : 0;
                // The left pixel takes the high four bits, so colours 1 and 15 pack to 1F. An
                // index above 15 on the right would spill into its neighbour.
                line[i] = static_cast<png_byte>(row[x] << 4 | right);
            }
            png_write_row(png, line.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail only at this flush, and the closer ignores what fclose returns, so a
    // full disk has to be noticed here.
    if (fflush(file.get()) != 0 || ferror(file.get())) throw std::runtime_error("cannot write " + path.string());
}

// Any PNG whose colours are all among the 16, as indexes into them.
Picture read_png(const std::filesystem::path& path) {
    File file{fopen(path.c_str(), "rb")};
    if (!file) throw std::runtime_error("cannot read " + path.string());
    PngError error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("cannot set up a PNG for " + path.string());
    }
    Picture picture;
    std::vector<png_byte> line;
    // This takes libpng's own error path, so it may be called only after the setjmp below, and it
    // does not return.
    auto fail = [&](const char* why) {
        snprintf(error.text, sizeof error.text, "%s", why);
        png_longjmp(png, 1);
    };
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(path.string() + ": " + error.text);
    }
    {
        png_init_io(png, file.get());
        png_read_info(png, info);
        // These steps bring palette, grey, 16-bit and alpha pictures alike to three 8-bit samples
        // a pixel; the update call then makes libpng's row size reflect them.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
        png_read_update_info(png, info);
        picture.width = static_cast<int>(png_get_image_width(png, info));
        picture.height = static_cast<int>(png_get_image_height(png, info));
        // The row size is checked before the line buffer is made, as png_read_row writes that many
        // bytes into it.
        if (png_get_rowbytes(png, info) != static_cast<size_t>(picture.width) * 3)
            fail("not a picture of RGB colours");
        line.resize(static_cast<size_t>(picture.width) * 3);
        picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            png_read_row(png, line.data(), nullptr);
            for (int x = 0; x < picture.width; ++x) {
                const size_t at = static_cast<size_t>(x) * 3;
                // The samples AA, 55 and 00 give 0xAA5500, which the search finds at index 6.
                const uint32_t rgb = uint32_t{line[at]} << 16 | uint32_t{line[at + 1]} << 8 | line[at + 2];
                size_t index = 0;
                while (index < text_colours.size() && text_colours[index] != rgb) ++index;
                if (index == text_colours.size()) fail("a colour that is none of the 16");
                picture.pixels.push_back(static_cast<uint8_t>(index));
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

}  // namespace rmkit::screen
