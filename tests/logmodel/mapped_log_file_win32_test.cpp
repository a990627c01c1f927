/*
 * Exercises MappedLogFile and OpenLog on Windows: the share modes their handles allow, how long
 * views and handles live, creating and growing a file through the read-write form, empty files,
 * and files past 4 GiB. The helpers probe system state from outside the objects under test.
 * FileHandle opens a second handle with a chosen share mode. IsHeldOpen detects any remaining
 * handle, IsUnmapped checks whether a view address was released, and ReadWholeFile reads bytes
 * back without a mapping. The tests follow the call order the class expects: Open, then
 * CreateMapping, then MapView, and finally Close or destruction.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/mapped_log_file.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// A handle of our own on the file, closed with the object.
class FileHandle {
 public:
  // Opens only an existing file (OPEN_EXISTING). On failure handle_ holds INVALID_HANDLE_VALUE,
  // and GetLastError keeps the reason for callers such as IsHeldOpen.
  FileHandle(const std::string& path, DWORD access, DWORD sharing)
      : handle_(CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~FileHandle() {
    if (IsOpen()) {
      CloseHandle(handle_);
    }
  }
  // Copying is removed so that no two objects ever close the same handle.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

  // Seeks to the end before writing, so the records land after everything in the file, including
  // bytes written through other handles. The result is true only when every byte was written. The
  // byte count is narrowed to DWORD.
  bool Append(const std::vector<LogRecord>& records) const {
    LARGE_INTEGER end{};
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(records.size() * sizeof(LogRecord));
    return SetFilePointerEx(handle_, LARGE_INTEGER{}, &end, FILE_END) &&
           WriteFile(handle_, records.data(), size, &written, nullptr) && written == size;
  }

 private:
  HANDLE handle_;
};

// Whether anything in the system still holds the file open: an exclusive open then fails.
bool IsHeldOpen(const std::string& path) {
  // Share mode 0 requests exclusive access, so any other open handle on the file makes this open
  // fail.
  const FileHandle probe(path, GENERIC_READ, 0);
  // Other failures, such as a missing file, count as not held. The last error is read before the
  // probe's destructor runs.
  return !probe.IsOpen() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Whether the address lies in a part of the address space that nothing occupies.
bool IsUnmapped(const void* address) {
  MEMORY_BASIC_INFORMATION region{};
  // VirtualQuery returns 0 when it fails, so a failed query counts as occupied rather than free.
  return VirtualQuery(address, &region, sizeof region) == sizeof region && region.State == MEM_FREE;
}

std::string ReadWholeFile(const std::string& path) {
  // Shares reading and writing so that the file can be read while another handle still holds it.
  const FileHandle file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
  DWORD read = 0;
  // An empty file skips ReadFile and yields an empty string. A failed read also yields empty, so
  // callers check the size.
  if (!bytes.empty() &&
      !ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    return {};
  }
  return bytes;
}

TEST(MappedLogFileWin32, MapsTheWholeFileForReadingWithReadAndWriteSharing) {
  TempLogFile file;
  file.WriteBytes(std::string(2 * kRecordSize + 5, 'x'));
  MappedLogFile mapped;
  ASSERT_TRUE(mapped.Open(file.path().c_str(), MappedLogFile::IfMissing::kFail,
                          MappedLogFile::Access::kReadOnly));
  // A size of 0 maps the file at its current length, so the view covers all 2 * kRecordSize + 5
  // bytes, including the 5 bytes of a partial record.
  ASSERT_TRUE(mapped.CreateMapping(0));
  const void* view = mapped.MapView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mapped.View(), view);
  EXPECT_EQ(mapped.ViewSize(), 2 * kRecordSize + 5);
  EXPECT_EQ(std::memcmp(view, std::string(2 * kRecordSize + 5, 'x').data(), mapped.ViewSize()), 0);
  EXPECT_FALSE(mapped.Shrank());

  // Others may read and write the file meanwhile, but not delete it.
  EXPECT_TRUE(
      FileHandle(file.path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE)
          .IsOpen());
  // The delete is refused while the mapped file is open, and the attribute check confirms the file
  // is still present.
  EXPECT_FALSE(DeleteFileA(file.path().c_str()));
  EXPECT_NE(GetFileAttributesA(file.path().c_str()), INVALID_FILE_ATTRIBUTES);

  // Mapping again unmaps the previous view first.
  const void* again = mapped.MapView();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(IsUnmapped(again));
  // The system may place the new view at the old address, so the old view is checked only when the
  // two addresses differ.
  if (again != view) {
    EXPECT_TRUE(IsUnmapped(view));
  }

  // Close unmaps the view and releases the file, after which an exclusive probe succeeds and the
  // delete goes through.
  mapped.Close();
  EXPECT_EQ(mapped.View(), nullptr);
  EXPECT_EQ(mapped.ViewSize(), 0u);
  EXPECT_TRUE(IsUnmapped(again));
  EXPECT_FALSE(IsHeldOpen(file.path()));
  EXPECT_TRUE(DeleteFileA(file.path().c_str()));
}

TEST(MappedLogFileWin32, FileThatAnotherHandleKeepsAppendingToStaysReadable) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1, 11), MakeRecord(2, 22)});
  // The log opens after this writer, so the writer must share reading, and the log's open must in
  // turn share writing.
  const FileHandle writer(file.path(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.IsOpen());

  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  ASSERT_EQ(log.RecordCount(), 2u);
  // Each pass appends one record whose thread is i * 11, so records 3, 4 and 5 carry 33, 44 and
  // 55.
  for (int32_t i = 3; i <= 5; ++i) {
    ASSERT_TRUE(writer.Append({MakeRecord(i, i * 11)}));
    // The count is fixed at load; what was loaded reads as before.
    EXPECT_EQ(log.RecordCount(), 2u);
    EXPECT_EQ(log.CachedRecord(0)->thread, 11);
    EXPECT_EQ(log.CachedRecord(1)->thread, 22);
    // Index 2 lies past the count fixed at load, so it yields nullptr even though the file now
    // holds that record.
    EXPECT_EQ(log.CachedRecord(2), nullptr);
  }
  // The writer cannot cut the file below the mapped view, so the view never loses pages.
  LARGE_INTEGER oneRecord{};
  oneRecord.QuadPart = kRecordSize;
  ASSERT_TRUE(SetFilePointerEx(writer.Get(), oneRecord, nullptr, FILE_BEGIN));
  // SetEndOfFile is refused because a mapped view covers the bytes it would drop.
  EXPECT_FALSE(SetEndOfFile(writer.Get()));
  EXPECT_EQ(log.CachedRecord(1)->thread, 22);
  EXPECT_FALSE(log.FileShrank());

  // Loading again sees the appended records.
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  // The reload counts 2 original records plus 3 appended, giving 5, and the last one has thread
  // 55.
  ASSERT_EQ(log.RecordCount(), 5u);
  EXPECT_EQ(log.CachedRecord(4)->thread, 55);
}

TEST(MappedLogFileWin32, FileHeldWithoutReadSharingLoadsAsEmpty) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1, 7), MakeRecord(2, 8)});
  OpenLog log;
  {
    const FileHandle exclusive(file.path(), GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(exclusive.IsOpen());
    // A refused load leaves the log empty: its count is 0, it has no records pointer and it has no
    // cached record.
    EXPECT_FALSE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.RecordCount(), 0u);
    EXPECT_EQ(log.Records(), nullptr);
    EXPECT_EQ(log.CachedRecord(0), nullptr);

    MappedLogFile mapped;
    EXPECT_FALSE(mapped.Open(file.path().c_str(), MappedLogFile::IfMissing::kFail,
                             MappedLogFile::Access::kReadOnly));
    // The failed Open leaves the sharing violation as the last error. The later CreateMapping and
    // MapView calls then fail, because no file is open.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(mapped.CreateMapping(0));
    EXPECT_EQ(mapped.MapView(), nullptr);
  }
  // Sharing writing but not reading keeps us out just the same.
  {
    // This holder shares writing but not reading, so even a read-only open by the log is refused.
    const FileHandle writeSharing(file.path(), GENERIC_WRITE, FILE_SHARE_WRITE);
    ASSERT_TRUE(writeSharing.IsOpen());
    EXPECT_FALSE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.RecordCount(), 0u);
  }
  // A writer that shares reading, as the mail server does, lets us in.
  {
    const FileHandle server(file.path(), GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(server.IsOpen());
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.RecordCount(), 2u);
  }
  // Each holder closed at the end of its block, so the load succeeds again and finds the same two
  // records.
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 2u);
}

TEST(MappedLogFileWin32, EmptyFileOpensButCannotBeMapped) {
  TempLogFile file;
  file.WriteBytes("");
  MappedLogFile mapped;
  ASSERT_TRUE(mapped.Open(file.path().c_str(), MappedLogFile::IfMissing::kFail,
                          MappedLogFile::Access::kReadOnly));
  // A zero-length file cannot back a mapping, yet OpenLog still accepts it as a log with zero
  // records.
  EXPECT_FALSE(mapped.CreateMapping(0));
  EXPECT_EQ(mapped.MapView(), nullptr);
  EXPECT_EQ(mapped.ViewSize(), 0u);

  OpenLog log;
  EXPECT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 0u);
}

TEST(MappedLogFileWin32, ReadWriteFormCreatesGrowsAndWritesThrough) {
  TempLogFile file;
  const std::string path = file.directory() + "\\created.pmlog";
  MappedLogFile mapped;
  // Only the read-write form creates a missing file.
  EXPECT_FALSE(mapped.Open(path.c_str(), MappedLogFile::IfMissing::kCreate,
                           MappedLogFile::Access::kReadOnly));
  // The read-write form without kCreate also fails, because the file does not exist yet.
  EXPECT_FALSE(mapped.Open(path.c_str(), MappedLogFile::IfMissing::kFail,
                           MappedLogFile::Access::kReadWrite));
  ASSERT_TRUE(mapped.Open(path.c_str(), MappedLogFile::IfMissing::kCreate,
                          MappedLogFile::Access::kReadWrite));
  EXPECT_FALSE(mapped.IsReadOnly());
  // In the read-write form the mapping may be larger than the file, so the newly created empty
  // file grows to 2 * kRecordSize bytes.
  ASSERT_TRUE(mapped.CreateMapping(2 * kRecordSize));
  // MapView returns a const pointer, and the cast allows writing through the read-write view.
  auto* view = static_cast<LogRecord*>(const_cast<void*>(mapped.MapView()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mapped.ViewSize(), 2 * kRecordSize);
  // The record is written only into memory. After Close, ReadWholeFile finds it in the file at
  // offset kRecordSize.
  view[1] = MakeRecord(5, 6, 7, 8, "10.0.0.1", "m", "written through the view");
  mapped.Close();

  const std::string bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 2 * kRecordSize);
  LogRecord second{};
  // Copies the bytes instead of casting the buffer, since the string's bytes carry no LogRecord
  // alignment.
  std::memcpy(&second, bytes.data() + kRecordSize, sizeof second);
  EXPECT_EQ(second.thread, 6);
  EXPECT_STREQ(second.description, "written through the view");

  // A read-only mapping cannot be larger than its file.
  ASSERT_TRUE(
      mapped.Open(path.c_str(), MappedLogFile::IfMissing::kFail, MappedLogFile::Access::kReadOnly));
  EXPECT_TRUE(mapped.IsReadOnly());
  // Three records exceed the two-record file, so the read-only mapping fails. One record fits, and
  // only that much is mapped.
  EXPECT_FALSE(mapped.CreateMapping(3 * kRecordSize));
  EXPECT_TRUE(mapped.CreateMapping(kRecordSize));
  ASSERT_NE(mapped.MapView(), nullptr);
  EXPECT_EQ(mapped.ViewSize(), kRecordSize);
}

TEST(MappedLogFileWin32, MissingFileLeavesThePreviousFileOpen) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_TRUE(IsHeldOpen(file.path()));

  const std::string missing = file.directory() + "\\missing.pmlog";
  // The failed load empties the log's count and records, but the previous file stays held because
  // the status query failed before the file was released.
  EXPECT_FALSE(log.LoadRecords(missing.c_str()));
  EXPECT_EQ(log.RecordCount(), 0u);
  EXPECT_EQ(log.Records(), nullptr);
  EXPECT_TRUE(IsHeldOpen(file.path()));

  // A path the status query accepts releases it, even though the load then fails.
  EXPECT_FALSE(log.LoadRecords(file.directory().c_str()));
  EXPECT_FALSE(IsHeldOpen(file.path()));
}

TEST(MappedLogFileWin32, ReloadingAndDestructionReleaseThePreviousFile) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  TempLogFile other;
  other.WriteRecords({MakeRecord(2)});
  {
    OpenLog log;
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    }
    ASSERT_TRUE(log.LoadRecords(other.path().c_str()));
    EXPECT_FALSE(IsHeldOpen(file.path()));
    EXPECT_TRUE(IsHeldOpen(other.path()));
  }
  // Destroying the log releases the file it held last.
  EXPECT_FALSE(IsHeldOpen(other.path()));
}

TEST(MappedLogFileWin32, FiveGibibyteFileCountsEveryRecord) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(0, 9, 0, 0, "", "", "abcdefgh 3600")});
  {
    const FileHandle grow(file.path(), GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(grow.IsOpen());
    DWORD returned = 0;
    // Sparse where the file system allows it, so that the size costs no disk space.
    DeviceIoControl(grow.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size{};
    // 5 GiB plus 7 bytes needs the high part of the 64-bit offset, and it leaves a partial record
    // at the end.
    size.QuadPart = (5ll << 30) + 7;
    if (!SetFilePointerEx(grow.Get(), size, nullptr, FILE_BEGIN) || !SetEndOfFile(grow.Get())) {
      GTEST_SKIP() << "the temporary folder cannot hold a 5 GiB file";
    }
  }
  MappedLogFile mapped;
  ASSERT_TRUE(mapped.Open(file.path().c_str(), MappedLogFile::IfMissing::kFail,
                          MappedLogFile::Access::kReadOnly));
  ASSERT_TRUE(mapped.CreateMapping(0));
  ASSERT_NE(mapped.MapView(), nullptr);
  // ViewSize reports the full 64-bit length rather than a truncated 32-bit one.
  EXPECT_EQ(mapped.ViewSize(), (5ull << 30) + 7);
  mapped.Close();

  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 17207401u);
  EXPECT_EQ(log.CachedRecord(0)->thread, 9);
  // Everything past the first record was created by the resize and reads as zeros, so the last
  // whole record has thread 0.
  ASSERT_NE(log.CachedRecord(17207400), nullptr);
  EXPECT_EQ(log.CachedRecord(17207400)->thread, 0);
  EXPECT_EQ(log.CachedRecord(17207401), nullptr);
}

}  // namespace
}  // namespace pelmora
