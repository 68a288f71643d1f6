// The file cases: each routine, each error DOS gives, the 20 handles,
// patterns, a file written and read back, a seek past the end, a rename onto
// a name in use and the delete of an open file, as one script over the drive
// of file_drive.h. Each line shows what the calls gave and is checked
// against what DOS gives.
#include <rmkit/diag/hex.h>
#include <rmkit/files/files.h>

#include "conformance/file_drive.h"
#include "conformance/report.h"

namespace conformance {

namespace {

using namespace rmkit;

// What a case's calls gave, as one line of text.
class Got {
public:
    const char* text() const { return text_; }

    // Text goes through byte() one character at a time, so the limit kept there holds for whatever
    // a case adds.
    Got& add(const char* text) {
        for (; *text != '\0'; ++text) byte(*text);
        return *this;
    }
    Got& hex(uint16_t value) {
        char digits[5];
        cvt_hex16(value, digits);
        return add(digits);
    }
    Got& number(uint32_t value) {
        // Ten digits are enough for the largest 32-bit value, 4294967295.
        char digits[11];
        uint8_t count = 0;
        // Digits come out lowest first and are written in reverse: 407 is stored as 7, 0, 4. The
        // test stands at the end so that 0 still gives one digit.
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) byte(digits[--count]);
        return *this;
    }
    // For values up to 99, with a leading zero: 9 gives "09".
    Got& two(uint8_t value) {
        byte(static_cast<char>('0' + value / 10));
        return byte(static_cast<char>('0' + value % 10));
    }
    // Read bytes, each below a blank or from 7Fh up as \xHH.
    Got& bytes(const char* bytes, uint16_t count) {
        for (uint16_t i = 0; i < count; ++i) {
            const auto value = static_cast<uint8_t>(bytes[i]);
            if (value < 0x20 || value >= 0x7F) {
                char digits[3];
                cvt_hex8(value, digits);
                add("\\x").add(digits);
            } else {
                byte(bytes[i]);
            }
        }
        return *this;
    }
    Got& error(uint16_t code) { return add("error ").hex(code); }
    Got& status(FileStatus status) { return status.ok() ? add("ok") : error(status.error); }
    template <typename T>
    Got& result(const FileResult<T>& result) {
        // Values show in decimal and errors as four hexadecimal digits, so a handle "5" cannot be
        // taken for "error 0005".
        return result.ok() ? number(result.value) : error(result.error);
    }
    Got& stamp(DosStamp stamp) {
        number(stamp.year()).add("-").two(stamp.month()).add("-").two(stamp.day()).add(" ");
        return two(stamp.hours()).add(":").two(stamp.minutes()).add(":").two(stamp.seconds());
    }
    Got& space() { return add(" "); }

private:
    Got& byte(char value) {
        // One byte is kept for the NUL, so the text holds at most 199 characters and the rest is
        // dropped. A line cut this way no longer equals a longer expected text.
        if (length_ + 1u < sizeof text_) text_[length_++] = value;
        text_[length_] = '\0';
        return *this;
    }

    char text_[200] = {};
    uint16_t length_ = 0;
};

// A read of at most `count` bytes, shown as its count and its bytes.
Got& read_into(Got& got, FileHandle handle, uint16_t count) {
    char storage[64];
    // A request is limited to the buffer: 100 bytes are asked for as 64.
    const uint16_t asked = count < sizeof storage ? count : static_cast<uint16_t>(sizeof storage);
    const FileResult<uint16_t> read = file_read(handle, storage, asked);
    if (!read.ok()) return got.error(read.error);
    got.number(read.value);
    // A read at the end of a file shows as "0" with no blank after it, as the expected texts have
    // it.
    if (read.value != 0) got.space().bytes(storage, read.value);
    return got;
}

// The close is mentioned only when it fails, so an expected text needs just the count and the
// bytes.
Got& opened_read(Got& got, const char* name, uint16_t count) {
    const FileResult<FileHandle> in = file_open(name, FileAccess::read);
    if (!in.ok()) return got.error(in.error);
    read_into(got, in.value, count);
    const FileStatus closed = file_close(in.value);
    return closed.ok() ? got : got.add(", close ").error(closed.error);
}

// Closes what it opened, so the handle is free again and later cases still get 5 as their first.
Got& opened(Got& got, const char* name) {
    const FileResult<FileHandle> in = file_open(name, FileAccess::read);
    if (in.ok()) file_close(in.value);
    return in.ok() ? got.add("opened") : got.error(in.error);
}

// Whether `a` may stand before `b`, with equal names counted as in order. The bytes are compared
// unsigned, and a name that is the beginning of another comes first, since its NUL is the lowest
// value.
bool before(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return static_cast<uint8_t>(*a) <= static_cast<uint8_t>(*b);
}

// The names a search finds, sorted (DOS lists a folder in its own order).
Got& found(Got& got, const char* pattern, uint8_t attributes) {
    // With a ninth match the loop would stop on a step that succeeded, and the closing error would
    // not be the 0012 that ends a full search.
    constexpr uint8_t most = 8;
    // Eight characters, a dot, three more and the NUL make 13.
    char names[most][13];
    uint8_t count = 0;
    FindData record{};
    FileStatus step = file_find_first(pattern, attributes, record);
    for (; step.ok() && count < most; step = file_find_next(record)) {
        put(names[count++], record.name);
    }
    // An insertion sort: each name moves down until the one below it may stand before it. B.C,
    // A2.C, A1.C becomes A2.C, B.C, A1.C and then A1.C, A2.C, B.C.
    for (uint8_t i = 1; i < count; ++i) {
        for (uint8_t j = i; j > 0 && !before(names[j - 1], names[j]); --j) {
            char swap[13];
            put(swap, names[j]);
            put(names[j], names[j - 1]);
            put(names[j - 1], swap);
        }
    }
    for (uint8_t i = 0; i < count; ++i) got.add(names[i]).space();
    // The error that ended the search is part of the result: 0012 when there are no more matches,
    // 0003 when the folder is missing.
    return got.error(step.error);
}

struct FileCase {
    const char* name;
    void (*run)(Got& got);
    const char* want;
};

// The order of the cases matters, as they share one drive. NEW.TXT is written by one case, changed
// by a later one, moved to SUB by the rename and listed there by the folder search. Each case also
// closes its handles, because later ones expect 5, the first after the five standard handles.
const FileCase file_cases[] = {
    {"open a missing file", [](Got& got) { opened(got, "NOFILE.TXT"); }, "error 0002"},
    {"open in a missing folder", [](Got& got) { opened(got, "NODIR\\HELLO.TXT"); }, "error 0003"},
    {"open on another drive", [](Got& got) { opened(got, "D:HELLO.TXT"); }, "error 0003"},
    {"open a pattern", [](Got& got) { opened(got, "HEL*.TXT"); }, "error 0002"},
    {"open a name with a refused byte", [](Got& got) { opened(got, "HEL|O.TXT"); }, "error 0003"},
    {"open a name with a blank", [](Got& got) { opened(got, "HEL O.TXT"); }, "error 0002"},
    {"open a folder", [](Got& got) { opened(got, "SUB"); }, "error 0005"},
    {"open a path longer than 64 bytes",
     [](Got& got) { opened(got, "SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\SUB\\..\\HELLO.TXT"); },
     "error 0003"},
    {"read, seek and size",
     [](Got& got) {
         const FileResult<FileHandle> in = file_open("HELLO.TXT", FileAccess::read);
         got.result(in).add(" | ");
         read_into(got, in.value, 5).add(" | ");
         // Only 8 of the file's 13 bytes are left, so the read is short. The next one, at the end,
         // gives 0 and no error.
         read_into(got, in.value, 100).add(" | ");
         read_into(got, in.value, 10).add(" | ");
         // From 13 back by 3 is 10, where the last three bytes, "!" and CR LF, begin.
         got.result(file_seek(in.value, -3, SeekFrom::current)).add(" | ");
         read_into(got, in.value, 3).add(" | ");
         got.result(file_seek(in.value, 7, SeekFrom::start)).add(" | ");
         // The read that follows starts at 7 and gives "DOS", which shows that asking for the size
         // left the position alone.
         got.result(file_size(in.value)).add(" | ");
         read_into(got, in.value, 3).add(" | ");
         got.result(file_seek(in.value, -1, SeekFrom::end)).add(" | ");
         read_into(got, in.value, 3).add(" | ");
         const FileResult<DosStamp> date = file_date(in.value);
         if (date.ok()) got.stamp(date.value).add(" | ");
         // The handle was opened for reading, so the write is refused with error 0005.
         got.result(file_write(in.value, "no", 2)).add(" | ");
         got.status(file_close(in.value)).add(" | ");
         // A second close finds the handle no longer open and gives 0006. The read after it gives
         // the same even for zero bytes, so the handle is checked before the count matters.
         got.status(file_close(in.value)).add(" | ");
         got.result(file_read(in.value, nullptr, 0));
     },
     "5 | 5 Hello | 8 , DOS!\\x0D\\x0A | 0 | 10 | 3 !\\x0D\\x0A | 7 | 13 | 3 DOS | 12 | 1 \\x0A | "
     "2025-06-14 09:00:00 | error 0005 | ok | error 0006 | error 0006"},
    {"names in lower case and long parts cut",
     [](Got& got) {
         opened_read(got, "hello.txt", 5).add(" | ");
         // The name is cut to eight and three characters, LONGNAME.TXT.
         opened_read(got, "LONGNAMEXYZ.TXTX", 10);
     },
     "5 Hello | 4 long"},
    {"paths",
     [](Got& got) {
         opened_read(got, "C:\\SUB\\INNER.DAT", 10).add(" | ");
         opened_read(got, "sub/inner.dat", 10).add(" | ");
         opened_read(got, "c:SUB\\..\\HELLO.TXT", 5).add(" | ");
         opened_read(got, ".\\HELLO.TXT", 5).add(" | ");
         opened_read(got, "\\SUB\\.\\INNER.DAT", 10);
     },
     "5 inner | 5 inner | 5 Hello | 5 Hello | 5 inner"},
    {"a file written, read back, grown past its end and cut",
     [](Got& got) {
         const FileResult<FileHandle> out = file_create("NEW.TXT");
         got.result(out).add(" | ");
         got.result(file_write(out.value, "abc", 3)).add(" | ");
         got.result(file_seek(out.value, 0, SeekFrom::start)).add(" | ");
         read_into(got, out.value, 10).add(" | ");
         // Position 6 lies past the end of the 3 bytes. The seek alone does not grow the file; the
         // one byte written there makes it 7 long, and bytes 3 to 5 read back as zeros.
         got.result(file_seek(out.value, 6, SeekFrom::start)).add(" | ");
         got.result(file_write(out.value, "Z", 1)).add(" | ");
         got.result(file_size(out.value)).add(" | ");
         got.result(file_seek(out.value, 0, SeekFrom::start)).add(" | ");
         read_into(got, out.value, 10).add(" | ");
         got.result(file_seek(out.value, 3, SeekFrom::start)).add(" | ");
         // A DOS write of zero bytes sets the file's length to the current position, so the 7
         // bytes are cut to 3.
         got.result(file_write(out.value, "", 0)).add(" | ");
         got.result(file_size(out.value)).add(" | ");
         got.status(file_close(out.value)).add(" | ");
         opened_read(got, "NEW.TXT", 10);
     },
     "5 | 3 | 0 | 3 abc | 6 | 1 | 7 | 0 | 7 abc\\x00\\x00\\x00Z | 3 | 0 | 3 | ok | 3 abc"},
    {"a file opened for writing only",
     [](Got& got) {
         // Opening, unlike creating, keeps the content: "xy" over "abc" leaves "xyc". The refused
         // read before it does not move the position.
         const FileResult<FileHandle> out = file_open("NEW.TXT", FileAccess::write);
         got.result(out).add(" | ");
         read_into(got, out.value, 1).add(" | ");
         got.result(file_write(out.value, "xy", 2)).add(" | ");
         got.status(file_close(out.value)).add(" | ");
         opened_read(got, "NEW.TXT", 10);
     },
     "5 | error 0005 | 2 | ok | 3 xyc"},
    {"create over a file empties it",
     [](Got& got) {
         // The lower-case name reaches the existing EXIST.TXT, which the rename case later needs
         // as a name in use.
         const FileResult<FileHandle> out = file_create("exist.txt");
         got.result(out).add(" | ").result(file_size(out.value)).add(" | ").status(file_close(out.value));
     },
     "5 | 0 | ok"},
    {"twenty handles, five of them standard",
     [](Got& got) {
         FileHandle handles[dos_handles_per_program];
         uint8_t count = 0;
         FileResult<FileHandle> in{};
         // Opens until an open fails. Five of the 20 handles are taken, so 15 succeed, numbered 5
         // to 13h, and `in` is left holding the error 0004.
         while ((in = file_open("HELLO.TXT", FileAccess::read)).ok() && count < dos_handles_per_program)
             handles[count++] = in.value;
         got.number(count).add(" opened, the first ").hex(handles[0]).add(", the last ").hex(handles[count - 1]);
         got.add(", then ").error(in.error);
         // With no handle free the create fails. The open at the end of the case gives 0002, which
         // shows that no file was left behind.
         got.add(" | ").result(file_create("MORE.TXT"));
         // The close stands to the left of the && so that the remaining handles are still closed
         // after one has failed.
         bool closed = true;
         while (count > 0) closed = file_close(handles[--count]).ok() && closed;
         got.add(closed ? " | all closed" : " | a close failed");
         got.add(" | ").result(file_open("MORE.TXT", FileAccess::read));
     },
     "15 opened, the first 0005, the last 0013, then error 0004 | error 0004 | all closed | error 0002"},
    // DOSBox answers a delete in a missing folder, of a folder and a
    // rename into a missing folder with 2, where DOS has 3, 5 and 3: those
    // are the file services' own tests.
    {"delete a missing file", [](Got& got) { got.status(file_delete("NOFILE.TXT")); }, "error 0002"},
    {"delete of an open file",
     [](Got& got) {
         const FileResult<FileHandle> out = file_create("DEL.TXT");
         got.result(out).add(" | ").result(file_write(out.value, "gone", 4)).add(" | ");
         // The name is gone at once, so the open gives 0002, while the handle stays valid and
         // closes without an error.
         got.status(file_delete("DEL.TXT")).add(" | ");
         opened(got, "DEL.TXT").add(" | ");
         got.status(file_close(out.value)).add(" | ");
         opened(got, "DEL.TXT");
     },
     "5 | 4 | ok | error 0002 | ok | error 0002"},
    {"rename",
     [](Got& got) {
         // DOS does not rename onto a name in use, in either case of letters. HELLO.TXT keeps its
         // name, which later cases rely on.
         got.status(file_rename("HELLO.TXT", "EXIST.TXT")).add(" | ");
         got.status(file_rename("HELLO.TXT", "exist.txt")).add(" | ");
         got.status(file_rename("NOFILE.TXT", "OTHER.TXT")).add(" | ");
         // A rename into another folder moves the file, so the old name is missing afterwards and
         // the content is found under SUB.
         got.status(file_rename("NEW.TXT", "SUB\\MOVED.TXT")).add(" | ");
         opened(got, "NEW.TXT").add(" | ");
         opened_read(got, "SUB\\MOVED.TXT", 10);
     },
     "error 0005 | error 0005 | error 0002 | ok | error 0002 | 3 xyc"},
    {"attributes",
     [](Got& got) {
         // 32 is the archive attribute, 20h, in decimal. The case that shows a search record has
         // the same value as 0020.
         got.result(file_attributes("HELLO.TXT")).add(" | ").result(file_attributes("NOFILE.TXT"));
     },
     "32 | error 0002"},
    {"find by a pattern",
     [](Got& got) {
         found(got, "*.C", 0).add(" | ");
         // The question mark stands for one character here, so B.C, which does not begin with A,
         // is left out.
         found(got, "A?.C", 0).add(" | ");
         found(got, "b.*", 0).add(" | ");
         // No match in an existing folder gives only the 0012 that also ends a successful search;
         // a missing folder gives 0003.
         found(got, "*.ZZZ", 0).add(" | ");
         found(got, "NODIR\\*.*", 0);
     },
     "A1.C A2.C AB.C B.C error 0012 | A1.C A2.C AB.C error 0012 | B.C error 0012 | error 0012 | error 0003"},
    {"find folders",
     [](Got& got) {
         // Asking for folders adds them to the ordinary files instead of replacing these, so
         // INNER.DAT shows beside the dot entries. With 0 the folders are left out, even when
         // named exactly, as SUB is below.
         found(got, "SUB\\*.*", attr_directory).add(" | ");
         found(got, "SUB\\*.*", 0).add(" | ");
         found(got, "SUB", 0).add(" | ");
         found(got, "SUB", attr_directory);
     },
     ". .. INNER.DAT MOVED.TXT error 0012 | INNER.DAT MOVED.TXT error 0012 | error 0012 | SUB error 0012"},
    {"what a search shows of a file",
     [](Got& got) {
         FindData record{};
         const FileStatus first = file_find_first("HELLO.TXT", 0, record);
         got.status(first).add(" | ").add(record.name).space().number(record.size).space();
         got.hex(record.attributes).space().stamp(DosStamp{record.time, record.date});
     },
     "ok | HELLO.TXT 13 0020 2025-06-14 09:00:00"},
    {"two searches side by side",
     [](Got& got) {
         // Each search keeps its place in its own record. The second one starts before the first
         // goes on, and both still end with 0012 after their single match.
         FindData first{};
         FindData second{};
         got.status(file_find_first("A1.*", 0, first)).space().add(first.name).add(" | ");
         got.status(file_find_first("B.*", 0, second)).space().add(second.name).add(" | ");
         got.status(file_find_next(first)).add(" | ").status(file_find_next(second));
     },
     "ok A1.C | ok B.C | error 0012 | error 0012"},
    {"the devices CON and NUL",
     [](Got& got) {
         // A device takes a handle like a file does, the first free one, 5.
         const FileResult<FileHandle> console = file_open("CON", FileAccess::read_write);
         got.result(console).add(" | ").status(file_close(console.value)).add(" | ");
         // The write to NUL reports all 4 bytes as written though nothing is stored.
         const FileResult<FileHandle> null = file_create("NUL");
         // What a read of NUL gives is DOSBox's own (the bytes asked for, as
         // zeros), so only the write is here.
         got.result(null).add(" | ").result(file_write(null.value, "gone", 4)).add(" | ");
         got.status(file_close(null.value)).add(" | ");
         // The device is recognised behind a folder, with an extension and in lower case, so this
         // opens NUL and no file in SUB.
         const FileResult<FileHandle> null_txt = file_open("SUB\\nul.txt", FileAccess::write);
         got.result(null_txt).add(" | ").status(file_close(null_txt.value));
     },
     "5 | ok | 5 | 4 | ok | 5 | ok"},
};

}  // namespace

void run_file_cases() {
    for (const FileCase& c : file_cases) {
        // Each case starts with an empty text, while the drive carries over from the case before.
        Got got;
        c.run(got);
        check(c.name, got.text(), c.want);
    }
}

}  // namespace conformance
