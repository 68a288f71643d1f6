// A virtual X display for DOSBox's window, and keys typed into that window
// the way a person would, one press and release at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dos/child_process.h"

namespace rmkit::dostest {

class XDisplay {
public:
    // Starts Xvfb on a display number it picks itself among the free ones.
    XDisplay();
    // ":N", or empty when the server did not come up.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

// The first window of that class on the display, waiting at most `limit`.
std::optional<std::string> find_window(const std::string& display, const std::string& window_class,
                                       milliseconds limit);

// One key (an X key name such as "space", "q", "Escape", "F1") into the window.
bool press_key(const std::string& display, const std::string& window, const std::string& key);

}  // namespace rmkit::dostest
