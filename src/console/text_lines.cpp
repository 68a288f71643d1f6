#include <rmkit/console/text_lines.h>

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {

// Moves the bytes not yet handed out to the front and reads after them; false
// when the read brings nothing: the end of input, or a failure, which stays.
bool read_more(TextLineReader& reader) {
    if (reader.at_end || reader.error != 0) return false;
    uint16_t kept = 0;
    for (uint16_t at = reader.start; at < reader.count; ++at) reader.held[kept++] = reader.held[at];
    reader.start = 0;
    reader.count = kept;
    const DosResult got = platform().handle_read_checked(
        stdin_handle, reader.held + kept, static_cast<uint16_t>(reader.capacity - kept));
    if (got.failed) {
        // DOS gives no error code 0; should one come, it is still a failure.
        reader.error = got.value != 0 ? got.value : dos_error_general_failure;
        return false;
    }
    reader.count = static_cast<uint16_t>(kept + got.value);
    reader.at_end = got.value == 0;
    return got.value != 0;
}

// Whether a CR at the reader's start is the first of a CR LF, reading its
// next byte when it has not come yet.
bool ends_with_line_feed(TextLineReader& reader) {
    if (reader.start + 1 == reader.count && !read_more(reader)) return false;
    return reader.held[reader.start + 1] == ascii::line_feed;
}

}  // namespace

TextLine con_read_text_line(TextLineReader& reader, char* storage, uint16_t size) {
    uint16_t length = 0;
    bool cut = false;
    bool any = false;
    for (;;) {
        if (reader.start == reader.count && !read_more(reader)) break;
        any = true;
        const char byte = reader.held[reader.start];
        if (byte == ascii::line_feed) {
            ++reader.start;
            break;
        }
        if (byte == ascii::carriage_return && ends_with_line_feed(reader)) {
            reader.start = static_cast<uint16_t>(reader.start + 2);
            break;
        }
        ++reader.start;
        if (length + 1 < size) {
            storage[length++] = byte;
        } else {
            cut = true;
        }
    }
    if (size != 0) storage[length] = 0;
    if (!any && reader.error != 0) return TextLine{0, TextLineEnd::read_error};
    if (!any) return TextLine{0, TextLineEnd::end_of_input};
    return TextLine{length, cut ? TextLineEnd::cut : TextLineEnd::line};
}

}  // namespace rmkit
