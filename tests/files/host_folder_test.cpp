// A host folder as drive C: which host names are seen and how, what cannot
// be reached from it, and the host's refusals as DOS's errors.
#include <rmkit/platform/files/dos_files.h>
#include <rmkit/platform/files/host_folder.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace rmkit;
using files::DosFiles;
using files::FolderAccess;
using files::HandleKind;
using files::HostFolder;
namespace fs = std::filesystem;

constexpr uint8_t read_access = static_cast<uint8_t>(FileAccess::read);
constexpr uint8_t write_access = static_cast<uint8_t>(FileAccess::write);

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rmkit-drive-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        outside = pattern;
        drive = outside / "drive";
        fs::create_directory(drive);
    }
    void TearDown() override {
        fs::permissions(drive, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(outside);
    }

    static void put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string bytes_of(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string read_all(DosFiles& dos, const char* name) {
        const FileResult<FileHandle> in = dos.open(name, read_access);
        if (!in.ok()) return "error " + std::to_string(in.error);
        char bytes[256];
        const FileResult<uint16_t> got = dos.read(in.value, bytes, sizeof bytes);
        EXPECT_TRUE(dos.close(in.value).ok());
        return std::string(bytes, got.value);
    }
    std::string found(DosFiles& dos, const char* pattern, uint8_t attributes = attr_directory) {
        std::string names;
        FindData record{};
        for (FileStatus step = dos.find_first(pattern, attributes, record); step.ok(); step = dos.find_next(record))
            names += std::string(record.name) + " ";
        return names;
    }

    fs::path outside;
    fs::path drive;
};

TEST_F(HostFolderTest, NamesThatFitAreSeenInUpperCaseAndMatchedInAnyCase) {
    put(drive / "readme.txt", "lower");
    put(drive / "Mixed.C", "mixed");
    put(drive / "long_name.txt", "not seen");
    put(drive / "a.b.c", "not seen");
    put(drive / "caf\xc3\xa9.txt", "not seen");
    put(drive / "DUP.TXT", "upper");
    put(drive / "dup.txt", "lower dup");
    fs::create_directory(drive / "sub");
    put(drive / "sub" / "inner.dat", "inner");
    HostFolder folder{drive.string(), FolderAccess::read_only};
    DosFiles dos{folder};
    EXPECT_EQ(found(dos, "*.*"), "DUP.TXT MIXED.C README.TXT SUB ");
    EXPECT_EQ(read_all(dos, "README.TXT"), "lower");
    EXPECT_EQ(read_all(dos, "c:\\Sub\\INNER.dat"), "inner");
    EXPECT_EQ(read_all(dos, "DUP.TXT"), "upper");   // of two names in different case, the first in byte order
    EXPECT_EQ(read_all(dos, "LONG_NAM.TXT"), "error 2");
    EXPECT_EQ(read_all(dos, "LONG_NAME.TXT"), "error 2");
}

TEST_F(HostFolderTest, NothingOutsideTheFolderIsReached) {
    put(outside / "SECRET.TXT", "outside");
    fs::create_directory(outside / "other");
    put(outside / "other" / "SECRET.TXT", "outside");
    fs::create_directory_symlink(outside / "other", drive / "LINKDIR");
    fs::create_symlink(outside / "SECRET.TXT", drive / "LINK.TXT");
    put(drive / "INSIDE.TXT", "inside");
    fs::create_symlink(drive / "INSIDE.TXT", drive / "LINKIN.TXT");
    ASSERT_EQ(mkfifo((drive / "FIFO.TXT").c_str(), 0600), 0);
    HostFolder folder{drive.string(), FolderAccess::read_write};
    DosFiles dos{folder};
    const char* const refused[] = {"..\\SECRET.TXT",     "\\..\\SECRET.TXT", "C:..\\SECRET.TXT",
                                   "LINKDIR\\SECRET.TXT", "LINK.TXT",         "LINKIN.TXT",
                                   "FIFO.TXT",           "/tmp/SECRET.TXT",  "C:\\..\\DRIVE\\INSIDE.TXT"};
    for (const char* name : refused) {
        EXPECT_FALSE(dos.open(name, read_access).ok()) << name;
        EXPECT_FALSE(dos.create(name, 0).ok()) << name;
        EXPECT_FALSE(dos.remove(name).ok()) << name;
        EXPECT_FALSE(dos.rename("INSIDE.TXT", name).ok()) << name;
    }
    EXPECT_EQ(found(dos, "*.*"), "INSIDE.TXT ");
    EXPECT_EQ(found(dos, "LINKDIR\\*.*"), "");
    EXPECT_EQ(bytes_of(outside / "SECRET.TXT"), "outside");
    EXPECT_EQ(bytes_of(outside / "other" / "SECRET.TXT"), "outside");
    EXPECT_TRUE(fs::is_symlink(drive / "LINK.TXT"));
    // ".." is DOS's, taken out of the path before the host sees it: through
    // a link or a folder, it stays inside.
    EXPECT_EQ(read_all(dos, "LINKDIR\\..\\INSIDE.TXT"), "inside");
    fs::create_directory(drive / "SUB");
    EXPECT_EQ(read_all(dos, "SUB\\..\\INSIDE.TXT"), "inside");
}

TEST_F(HostFolderTest, DevicesAreDosOwnNeverHostFiles) {
    put(drive / "con", "host con");
    put(drive / "NUL.TXT", "host nul");
    HostFolder folder{drive.string(), FolderAccess::read_write};
    DosFiles dos{folder};
    const FileResult<FileHandle> console = dos.open("CON", read_access);
    ASSERT_TRUE(console.ok());
    EXPECT_EQ(dos.kind(console.value), HandleKind::console);
    const FileResult<FileHandle> null = dos.create("nul.txt", 0);
    ASSERT_TRUE(null.ok());
    EXPECT_EQ(dos.kind(null.value), HandleKind::null);
    EXPECT_EQ(dos.write(null.value, "gone", 4).value, 4);
    EXPECT_EQ(dos.remove("NUL.TXT").error, dos_error_access_denied);
    EXPECT_EQ(found(dos, "*.*"), "");
    EXPECT_EQ(bytes_of(drive / "NUL.TXT"), "host nul");
    EXPECT_EQ(bytes_of(drive / "con"), "host con");
}

TEST_F(HostFolderTest, ReadOnlyFolderAndFileRefuseAsDosDoes) {
    put(drive / "DATA.TXT", "data");
    put(drive / "LOCKED.TXT", "locked");
    fs::permissions(drive / "LOCKED.TXT", fs::perms::owner_read);
    {
        HostFolder folder{drive.string(), FolderAccess::read_only};
        DosFiles dos{folder};
        EXPECT_EQ(dos.open("DATA.TXT", write_access).error, dos_error_access_denied);
        EXPECT_EQ(dos.create("NEW.TXT", 0).error, dos_error_access_denied);
        EXPECT_EQ(dos.remove("DATA.TXT").error, dos_error_access_denied);
        EXPECT_EQ(dos.rename("DATA.TXT", "OTHER.TXT").error, dos_error_access_denied);
        EXPECT_EQ(read_all(dos, "DATA.TXT"), "data");
        EXPECT_FALSE(fs::exists(drive / "NEW.TXT"));
    }
    HostFolder folder{drive.string(), FolderAccess::read_write};
    DosFiles dos{folder};
    EXPECT_EQ(dos.attributes("LOCKED.TXT").value, attr_archive | attr_read_only);
    EXPECT_EQ(dos.open("LOCKED.TXT", write_access).error, dos_error_access_denied);
    EXPECT_EQ(dos.create("LOCKED.TXT", 0).error, dos_error_access_denied);
    EXPECT_EQ(dos.remove("LOCKED.TXT").error, dos_error_access_denied);
    EXPECT_EQ(dos.attributes("DATA.TXT").value, attr_archive);
    const FileResult<FileHandle> locked = dos.create("MADE.TXT", attr_read_only);
    ASSERT_TRUE(locked.ok());
    EXPECT_EQ(dos.write(locked.value, "mine", 4).value, 4);   // the handle that made it may write
    EXPECT_TRUE(dos.close(locked.value).ok());
    EXPECT_EQ(dos.attributes("MADE.TXT").value, attr_archive | attr_read_only);
    EXPECT_EQ(fs::status(drive / "MADE.TXT").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(bytes_of(drive / "MADE.TXT"), "mine");
}

TEST_F(HostFolderTest, CreatedFilesTakeTheirDosNameAndRenamesNeverReplace) {
    put(drive / "taken.txt", "taken");
    HostFolder folder{drive.string(), FolderAccess::read_write};
    DosFiles dos{folder};
    const FileResult<FileHandle> out = dos.create("new.txt", 0);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(dos.write(out.value, "fresh", 5).value, 5);
    EXPECT_TRUE(dos.close(out.value).ok());
    EXPECT_EQ(bytes_of(drive / "NEW.TXT"), "fresh");
    struct tm local{};
    local.tm_year = 1999 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    local.tm_isdst = -1;
    const timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (drive / "NEW.TXT").c_str(), times, 0), 0);
    const FileResult<FileHandle> in = dos.open("NEW.TXT", read_access);
    EXPECT_EQ(dos.stamp(in.value).value, DosStamp::of(1999, 12, 31, 23, 59, 58));
    EXPECT_TRUE(dos.close(in.value).ok());
    EXPECT_EQ(dos.rename("NEW.TXT", "TAKEN.TXT").error, dos_error_access_denied);
    const FileResult<FileHandle> again = dos.create("TAKEN.TXT", 0);   // the host's own name is kept
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(dos.close(again.value).ok());
    EXPECT_EQ(bytes_of(drive / "taken.txt"), "");
    EXPECT_FALSE(fs::exists(drive / "TAKEN.TXT"));
    fs::create_directory(drive / "SUB");
    ASSERT_TRUE(dos.rename("NEW.TXT", "SUB\\MOVED.TXT").ok());
    EXPECT_EQ(bytes_of(drive / "SUB" / "MOVED.TXT"), "fresh");
}

// A write that meets the host's limit writes what fits and says so by its
// count, as DOS does on a full disk. The file size limit stands for a full
// disk, in a child so that the limit does not stay with the tests.
TEST_F(HostFolderTest, FullDiskWritesFewerBytes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        HostFolder folder{drive.string(), FolderAccess::read_write};
        DosFiles dos{folder};
        const FileResult<FileHandle> out = dos.create("FULL.DAT", 0);
        const FileResult<uint16_t> first = dos.write(out.value, "0123456789abcdef", 16);
        const FileResult<uint16_t> second = dos.write(out.value, "x", 1);
        _exit(out.ok() && first.ok() && first.value == 10 && second.ok() && second.value == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(bytes_of(drive / "FULL.DAT"), "0123456789");
}

TEST(HostDriveC, FromTheEnvironmentOrTheCurrentFolder) {
    unsetenv("RMKIT_DRIVE_C");
    EXPECT_EQ(files::host_drive_c(), ".");
    setenv("RMKIT_DRIVE_C", "/some/where", 1);
    EXPECT_EQ(files::host_drive_c(), "/some/where");
    unsetenv("RMKIT_DRIVE_C");
    EXPECT_THROW(HostFolder("/no/such/folder/here", FolderAccess::read_only), std::system_error);
}

}  // namespace
