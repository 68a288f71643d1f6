// DOS's file rules over the disk in memory: what a program's calls leave on
// the disk, the handle table, and the limits of the disk.
#include <rmkit/platform/files/dos_files.h>
#include <rmkit/platform/files/memory_disk.h>

#include <rmkit/platform/devices/virtual_clock.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace rmkit;
using files::DiskFile;
using files::DosFiles;
using files::HandleKind;
using files::MemoryDisk;

// Whole seconds since 1970 times a thousand million give nanoseconds. The product, about 1.75e18,
// needs 64 bits, hence the ULL on both factors.
constexpr uint64_t noon_ns = 1'749'902'400ULL * 1'000'000'000ULL;   // 2025-06-14 12:00 local

// Each test gets a fresh fixture, so files and handles left by one test never reach the next.
class MemoryFiles : public ::testing::Test {
protected:
    // The order of these three matters: members are initialised as declared, the disk is built on
    // the clock and the DOS layer on the disk.
    devices::VirtualClock clock{noon_ns};
    MemoryDisk disk{clock, 1000};
    DosFiles dos{disk};

    // An ASSERT needs a function returning void, so a failed create is only reported here and the
    // test goes on with whatever handle the result holds.
    FileHandle created(const char* name) {
        const FileResult<FileHandle> made = dos.create(name, 0);
        EXPECT_TRUE(made.ok()) << name << ": " << made.error;
        return made.value;
    }
};

TEST_F(MemoryFiles, WrittenFileIsOnTheDiskWithTheClocksStamp) {
    EXPECT_EQ(dos.create("sub\\out.txt", 0).error, dos_error_path_not_found);
    disk.add_folder("SUB");
    // The folder was added in capitals and is found in lower case; the path is stored in capitals,
    // as the check on the file list shows.
    const FileHandle out = created("sub\\out.txt");
    EXPECT_EQ(out, dos_standard_handles);
    EXPECT_EQ(dos.write(out, "hello", 5).value, 5);
    EXPECT_TRUE(dos.close(out).ok());
    const std::vector<DiskFile> all = disk.files();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, "SUB\\OUT.TXT");
    EXPECT_EQ(all[0].bytes, "hello");
    // Create was given attributes 0, so the archive bit comes from the file being made and
    // written.
    EXPECT_EQ(all[0].attributes, attr_archive);
    EXPECT_EQ(all[0].stamp, DosStamp::of(2025, 6, 14, 12, 0, 0));
}

TEST_F(MemoryFiles, FullDiskWritesWhatFits) {
    // 990 of the fixture's 1000 bytes are taken, which leaves 10 for the writes below.
    disk.add(DiskFile{"BIG.DAT", std::string(990, 'x')});
    const FileHandle out = created("OUT.DAT");
    // A write cut short still succeeds: of 16 bytes 10 fit, and the count is the caller's only
    // sign of it.
    const FileResult<uint16_t> put = dos.write(out, "0123456789abcdef", 16);
    EXPECT_TRUE(put.ok());
    EXPECT_EQ(put.value, 10);
    EXPECT_EQ(dos.write(out, "more", 4).value, 0);
    EXPECT_EQ(disk.file("OUT.DAT")->bytes, "0123456789");
    // A seek past the end and a write of nothing grows the file with zeros,
    // which the full disk refuses.
    EXPECT_EQ(dos.seek(out, 100, static_cast<uint8_t>(SeekFrom::start)).value, 100u);
    // Growing the file from 10 bytes to 100 would take 90 more, and none are free.
    EXPECT_EQ(dos.write(out, "", 0).error, dos_error_disk_full);
    EXPECT_EQ(dos.seek(out, 4, static_cast<uint8_t>(SeekFrom::start)).value, 4u);
    // A write of nothing sets the file's size to the position, here cutting 10 bytes to 4, which
    // needs no room even on a full disk.
    EXPECT_TRUE(dos.write(out, "", 0).ok());
    EXPECT_EQ(disk.file("OUT.DAT")->bytes, "0123");
}

// What DOS gives where DOSBox gives "file not found" for all, and NUL's
// end of file, which DOSBox fills with zeros.
TEST_F(MemoryFiles, MissingFoldersFoldersAndNulAsDosHasThem) {
    // Adding a file makes the folders on its path, so SUB exists from here on.
    disk.add(DiskFile{"SUB\\IN.TXT", "in"});
    EXPECT_EQ(dos.remove("NODIR\\IN.TXT").error, dos_error_path_not_found);
    EXPECT_EQ(dos.remove("SUB").error, dos_error_access_denied);
    EXPECT_EQ(dos.rename("SUB\\IN.TXT", "NODIR\\IN.TXT").error, dos_error_path_not_found);
    EXPECT_EQ(dos.rename("SUB", "DIR").error, dos_error_access_denied);
    EXPECT_EQ(dos.create("SUB", 0).error, dos_error_access_denied);
    EXPECT_EQ(dos.attributes("SUB").value, attr_directory);
    const FileHandle null = dos.open("NUL", static_cast<uint8_t>(FileAccess::read)).value;
    // The 'x' tells a buffer left alone from one filled with zeros.
    char byte = 'x';
    EXPECT_EQ(dos.read(null, &byte, 1).value, 0);
    EXPECT_EQ(byte, 'x');
    // No A.TXT exists, yet the error is about the access mode: modes run from 0 to 2, and the mode
    // is judged before the file is looked for.
    EXPECT_EQ(dos.open("A.TXT", 3).error, dos_error_invalid_access);
    EXPECT_EQ(dos.seek(null, 0, 3).error, dos_error_invalid_function);
    EXPECT_EQ(dos.remove("..\\SUB\\IN.TXT").error, dos_error_path_not_found);
    EXPECT_EQ(disk.files().size(), 1u);
}

TEST_F(MemoryFiles, DeletedWhileOpenTheHandleKeepsItsBytes) {
    disk.add(DiskFile{"KEEP.TXT", "kept bytes"});
    const FileResult<FileHandle> in = dos.open("KEEP.TXT", 0);
    ASSERT_TRUE(in.ok());
    EXPECT_TRUE(dos.remove("KEEP.TXT").ok());
    EXPECT_FALSE(disk.file("KEEP.TXT"));
    EXPECT_EQ(disk.used(), 10u);   // until the handle is closed
    // Zeroed and longer than the 10 bytes read, so the text stays terminated for the string
    // comparison.
    char bytes[16] = {};
    EXPECT_EQ(dos.read(in.value, bytes, sizeof bytes).value, 10);
    EXPECT_STREQ(bytes, "kept bytes");
    EXPECT_TRUE(dos.close(in.value).ok());
    EXPECT_EQ(disk.used(), 0u);
}

TEST_F(MemoryFiles, HandlesAreTakenLowestFirstAndAClosedStandardOneIsReused) {
    disk.add(DiskFile{"A.TXT", "a"});
    std::vector<FileHandle> taken;
    for (;;) {
        const FileResult<FileHandle> in = dos.open("A.TXT", 0);
        if (!in.ok()) {
            EXPECT_EQ(in.error, dos_error_too_many_open_files);
            break;
        }
        taken.push_back(in.value);
    }
    // Twenty handles less the five standard ones leave 15, numbered 5 to 19, although all are open
    // on the same file.
    ASSERT_EQ(taken.size(), dos_handles_per_program - dos_standard_handles);
    EXPECT_EQ(taken.front(), 5);
    EXPECT_EQ(taken.back(), 19);
    EXPECT_EQ(dos.create("B.TXT", 0).error, dos_error_too_many_open_files);
    EXPECT_FALSE(disk.file("B.TXT"));   // a create that finds no handle makes no file
    EXPECT_TRUE(dos.close(0).ok());
    EXPECT_EQ(dos.kind(0), HandleKind::closed);
    EXPECT_EQ(dos.open("A.TXT", 0).value, 0);
    EXPECT_EQ(dos.kind(0), HandleKind::file);
    // 20 is the first number past the table, and 0xFFFF the highest a 16-bit handle can hold.
    EXPECT_EQ(dos.close(20).error, dos_error_invalid_handle);
    EXPECT_EQ(dos.close(0xFFFF).error, dos_error_invalid_handle);
}

TEST_F(MemoryFiles, NoFileGrowsPastTheLargestDosMakes) {
    // The fixture's 1000 bytes would be the limit long before the file size, so this test brings a
    // disk of its own.
    MemoryDisk roomy{clock, 0xFFFFFFFF};
    DosFiles on_roomy{roomy};
    const FileHandle out = on_roomy.create("EDGE.DAT", 0).value;
    EXPECT_EQ(on_roomy.seek(out, -1, static_cast<uint8_t>(SeekFrom::start)).error, dos_error_seek);
    // Moving the position alone grows nothing. From two below the maximum, the step of 3 that
    // follows would land one past it.
    ASSERT_EQ(on_roomy.seek(out, dos_file_size_max - 2, static_cast<uint8_t>(SeekFrom::start)).value,
              dos_file_size_max - 2);
    // Writing here would take 2 GiB of memory; the size is checked first.
    EXPECT_EQ(on_roomy.seek(out, 3, static_cast<uint8_t>(SeekFrom::current)).error, dos_error_seek);
}

TEST_F(MemoryFiles, SearchesGoOnFromTheirOwnRecord) {
    disk.add(DiskFile{"A1.C", "1"});
    disk.add(DiskFile{"A2.C", "22"});
    disk.add(DiskFile{"B.C", "333"});
    disk.add(DiskFile{"HIDDEN.C", "", attr_hidden});
    disk.add_folder("AX.C");
    // Two searches run interleaved, each with its own record, so a step in one must not move the
    // other.
    FindData first{};
    FindData second{};
    ASSERT_TRUE(dos.find_first("A?.C", 0, first).ok());
    EXPECT_STREQ(first.name, "A1.C");
    // The attributes widen the search: plain files are found with 0 as well, hidden ones and
    // folders only when asked for.
    ASSERT_TRUE(dos.find_first("*.C", attr_hidden | attr_directory, second).ok());
    EXPECT_STREQ(second.name, "A1.C");
    ASSERT_TRUE(dos.find_next(first).ok());
    EXPECT_STREQ(first.name, "A2.C");
    EXPECT_EQ(first.size, 2u);
    EXPECT_EQ(dos.find_next(first).error, dos_error_no_more_files);   // the folder AX.C is not asked for
    std::string rest;
    while (dos.find_next(second).ok()) rest += std::string(second.name) + " ";
    // Names come in sorted order, not the order of adding: AX.C was added last and still comes
    // before B.C.
    EXPECT_EQ(rest, "A2.C AX.C B.C HIDDEN.C ");
    EXPECT_EQ(dos.find_next(second).error, dos_error_no_more_files);
    // A pattern without a match in an existing folder gives "no more files"; only a missing folder
    // gives "path not found".
    EXPECT_EQ(dos.find_first("*.D", 0, first).error, dos_error_no_more_files);
    EXPECT_EQ(dos.find_first("NOSUCH\\*.*", 0, first).error, dos_error_path_not_found);
    disk.add(DiskFile{"AX.C\\IN.C", "4444"});
    std::string inside;
    for (FileStatus step = dos.find_first("AX.C\\*.*", attr_directory, first); step.ok(); step = dos.find_next(first))
        inside += std::string(first.name) + " ";
    EXPECT_EQ(inside, ". .. IN.C ");
    // This record was never filled by find_first; find_next must end the search instead of
    // following its contents.
    FindData garbage{};
    garbage.search[0] = 0x55;
    EXPECT_EQ(dos.find_next(garbage).error, dos_error_no_more_files);
}

TEST(MemoryDiskSetUp, RefusesWhatNoDiskHolds) {
    devices::VirtualClock clock{noon_ns};
    MemoryDisk disk{clock, 4};
    // The name has 11 letters before the dot, where DOS allows eight.
    EXPECT_THROW(disk.add(DiskFile{"TOOLONGNAME.TXT", ""}), std::invalid_argument);
    EXPECT_THROW(disk.add(DiskFile{"FIVE.TXT", "12345"}), std::invalid_argument);
    disk.add(DiskFile{"DIR\\A.TXT", "1"});
    // DIR became a folder with the file added above, so no file can take its name; likewise A.TXT,
    // being a file, cannot hold B.TXT.
    EXPECT_THROW(disk.add(DiskFile{"DIR", ""}), std::invalid_argument);
    EXPECT_THROW(disk.add(DiskFile{"DIR\\A.TXT\\B.TXT", ""}), std::invalid_argument);
    EXPECT_EQ(disk.file("dir\\a.txt")->path, "DIR\\A.TXT");
}

}  // namespace
