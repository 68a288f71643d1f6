#include <rmkit/platform/files/store.h>

namespace rmkit::files {

bool dot_entry(bool below_root, uint16_t& index, Entry& entry) {
    if (!below_root) return false;
    constexpr uint16_t dots = 2;
    if (index >= dots) {
        index -= dots;
        return false;
    }
    entry = Entry{index == 0 ? dos_this_folder : dos_parent_folder, attr_directory, DosStamp{}, 0};
    return true;
}

}  // namespace rmkit::files
