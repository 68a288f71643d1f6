#include "dos/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <sstream>

namespace rmkit::dostest {

namespace {
constexpr milliseconds server_start_limit{15'000};
constexpr milliseconds xdotool_limit{5'000};
constexpr int display_text_bytes = 32;

ChildOptions on_display(const std::string& display) {
    ChildOptions options;
    options.environment = {{"DISPLAY", display}};
    return options;
}

// The display number Xvfb writes to `fd` once it accepts clients.
std::string read_display_number(int fd) {
    std::string text;
    pollfd readable{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos &&
           poll(&readable, 1, static_cast<int>(server_start_limit.count())) == 1) {
        char bytes[display_text_bytes];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got <= 0) break;
        text.append(bytes, static_cast<size_t>(got));
    }
    if (text.find('\n') == std::string::npos) return "";
    return ":" + text.substr(0, text.find('\n'));
}
}  // namespace

XDisplay::XDisplay() {
    int ends[2];
    if (pipe(ends) != 0) return;
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    // -noreset: an X server resets when its last client leaves, and closes
    // the connections that arrive meanwhile. SDL opens and closes a probe
    // connection before its real one, which then fell into the reset when
    // the machine was busy ("Couldn't open X11 display").
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                                 "800x600x24", "-nolisten", "tcp", "-noreset"});
    close(ends[1]);
    if (server_->started()) name_ = read_display_number(ends[0]);
    close(ends[0]);
}

std::optional<std::string> find_window(const std::string& display, const std::string& window_class,
                                       milliseconds limit) {
    std::optional<std::string> window;
    wait_until(
        [&] {
            const auto found = run_for_output({"xdotool", "search", "--class", window_class},
                                              on_display(display), xdotool_limit);
            std::istringstream lines{found.value_or("")};
            std::string first;
            if (std::getline(lines, first) && !first.empty()) window = first;
            return window.has_value();
        },
        limit, milliseconds{100});
    return window;
}

bool press_key(const std::string& display, const std::string& window, const std::string& key) {
    return run_for_output({"xdotool", "key", "--window", window, key}, on_display(display),
                          xdotool_limit)
        .has_value();
}

}  // namespace rmkit::dostest
