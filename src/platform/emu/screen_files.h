// rmkit-run's files of the text screen: its text, its picture, and the
// numbered pictures of each wait for a key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <rmkit/platform/devices/text_screen.h>

#ifdef RMKIT_RUN_PICTURES
#include <rmkit/platform/screen/page_picture.h>
#endif

namespace rmkit::emu {

class ScreenFiles {
public:
    // With pictures, loads the PC's font: throws std::runtime_error when it
    // cannot (the font's package is missing).
    explicit ScreenFiles(bool pictures);

    // Each throws std::runtime_error naming a file it cannot write.
    void write_text(const devices::TextScreen& page, const std::filesystem::path& path) const;
    void write_picture(const devices::TextScreen& page, const std::filesystem::path& path) const;
    // DIR/screen-01.png, then -02 and so on.
    void write_next_picture(const devices::TextScreen& page, const std::filesystem::path& dir);

private:
#ifdef RMKIT_RUN_PICTURES
    std::optional<screen::PcFont> font_;
#endif
    int pictures_written_ = 0;
};

}  // namespace rmkit::emu
