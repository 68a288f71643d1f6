/*
 * Writes a text screen to disk as plain text or, when built with RMKIT_RUN_PICTURES, as a PNG. The
 * constructor loads the font that drawing needs, so pictures call for an object made with
 * `pictures` true. Numbered pictures go through write_picture as well.
 */
#include "platform/emu/screen_files.h"

#include <stdio.h>

#include <fstream>
#include <stdexcept>

#include <rmkit/platform/screen/page_text.h>

namespace rmkit::emu {

ScreenFiles::ScreenFiles(bool pictures) {
#ifdef RMKIT_RUN_PICTURES
    if (pictures) font_ = screen::load_pc_font();
#else
    if (pictures) throw std::runtime_error("pictures of the screen need rmkit-run built with libpng");
#endif
}

void ScreenFiles::write_text(const devices::TextScreen& page, const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary);
    file << screen::page_text(page);
    file.close();
    // Tested after close, so a failed open, write or final flush all end here.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void ScreenFiles::write_picture(const devices::TextScreen& page, const std::filesystem::path& path) const {
#ifdef RMKIT_RUN_PICTURES
    screen::write_png(screen::draw_page(page, *font_), path);
#else
    (void)page;
    throw std::runtime_error("cannot draw " + path.string() + " without libpng");
#endif
}

void ScreenFiles::write_next_picture(const devices::TextScreen& page, const std::filesystem::path& dir) {
    char name[32];
    // Counts up before naming: the first is 01, the hundredth screen-100.png.
    snprintf(name, sizeof name, "screen-%02d.png", ++pictures_written_);
    write_picture(page, dir / name);
}

}  // namespace rmkit::emu
