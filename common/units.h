// The unit table: unit number -> open file. Every file a program touches is opened here, in one
// of four forms: formatted sequential text (records are lines), binary byte stream (plain bytes,
// no record markers), direct access (fixed-length records addressed by a 1-based number) and
// scratch (a discardable file; text or stream as it is used). Sequential writes follow Fortran
// rules: writing after a read or a rewind ends the file at the written position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace common {

class Console;

// Open status, numbered as the file-open routine's status codes.
enum class OpenStatus { Old = 1, New = 2, Scratch = 3, OldOrNew = 4 };
enum class Form { Text, Stream, Direct };
enum class IoStatus { Ok, End, Error };

// How a direct-access file meets the disk. None: every record read and write is one seek and one
// transfer. Paged: records live in memory pages of about a megabyte, one page more as the file
// grows, up to 64 pages (a file of up to 64 MB stays in memory whole; a larger one keeps its 64
// most recently used pages). A page is read when first needed and written back when evicted, at
// flush() and at close (a scratch file's pages are dropped at close: nothing can read them any
// more); records in order cost one transfer a page instead of one a record. Either way a read
// returns what was written last, and a record beyond the end of the file reads as End.
enum class Caching { None, Paged };

// One open file. Hot paths fetch it once from the table and then call it directly.
class UnitFile {
 public:
  UnitFile(int unit, std::FILE* f, std::string name, Form form, int64_t record_length, bool scratch,
           Console* diag);
  ~UnitFile();
  UnitFile(const UnitFile&) = delete;
  UnitFile& operator=(const UnitFile&) = delete;

  int unit() const { return unit_; }
  const std::string& name() const { return name_; }
  Form form() const { return form_; }
  bool scratch() const { return scratch_; }
  int64_t record_length() const { return record_length_; }

  // Text: one line without its line end (CR dropped). End at end of file (nothing read).
  // A line longer than kMaxLineBytes keeps its first kMaxLineBytes characters (the rest of it is
  // skipped), so that a damaged file without line ends cannot exhaust memory.
  static constexpr size_t kMaxLineBytes = size_t{16} << 20;
  // At most this much of one line is skipped past its kept part; beyond it the read is an error.
  static constexpr size_t kMaxSkipBytes = size_t{64} << 20;
  IoStatus read_line(std::string& line) { return read_line(line, kMaxLineBytes); }
  // The same, keeping at most `max_chars` characters of the line (the rest of it is skipped), so
  // that a damaged file without line ends cannot make a line grow without bound.
  IoStatus read_line(std::string& line, size_t max_chars);
  void write_line(std::string_view line);
  // Several lines at once: `text` holds whole lines, each ending in '\n'.
  void write_text(std::string_view text);

  // Stream: exactly n bytes, or End (fewer were left; `got` tells how many) / Error.
  IoStatus read_bytes(void* dst, size_t n, size_t* got = nullptr);
  void write_bytes(const void* src, size_t n);
  // Skips n bytes forward; End when the file is shorter.
  IoStatus skip_bytes(int64_t n);

  // Direct access: record numbers start at 1; n must not exceed the record length.
  IoStatus read_record(int64_t record, void* dst, size_t n);
  void write_record(int64_t record, const void* src, size_t n);

  void rewind();
  void flush();
  int64_t size_bytes();  // current size of the file in bytes
  int64_t position();    // byte offset of the next sequential read or write

  // Paged direct access (see Caching): pages of about `page_bytes` (whole records), at most
  // `max_pages` of them in memory; and the transfers (page reads and writes, one system call
  // each) made so far.
  static constexpr int64_t kPageBytes = int64_t{1} << 20;
  static constexpr size_t kMaxPages = 64;
  void use_pages(int64_t page_bytes = kPageBytes, size_t max_pages = kMaxPages);
  bool paged() const { return pages_ != nullptr; }
  int64_t page_transfers() const;

 private:
  friend class UnitTable;
  struct Pages;
  void prepare_read();
  void prepare_write();
  [[noreturn]] void write_failed();
  // The page slot holding byte offset `offset` of a paged file, read in (or zeroed past the end
  // of the file) when it is not held yet.
  unsigned char* page_at(int64_t offset, bool for_write);
  // Writes a changed page back / every changed page; false when a write fails (errno tells why).
  bool write_page(size_t slot);
  bool write_back();

  int unit_;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer
  std::FILE* f_;
  std::string name_;
  Form form_;
  int64_t record_length_;
  bool scratch_;
  Console* diag_;
  enum class LastOp { None, Read, Write } last_ = LastOp::None;
  std::unique_ptr<Pages> pages_;
};

class UnitTable {
 public:
  // `diag` receives the message of a failed write (disk full and the like) before the run stops.
  explicit UnitTable(Console* diag = nullptr) : diag_(diag) {}
  ~UnitTable() { close_all(); }
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Opens `path` on `unit` (closing what was open there). Old: must exist; New: created or
  // replaced; OldOrNew: either; Scratch: `path` is ignored. Read-only files open for reading.
  // Direct access needs record_length > 0 (bytes); `caching` applies to direct access only.
  // False on failure (errno tells why).
  bool open(int unit, std::string_view path, OpenStatus status, Form form, int64_t record_length = 0,
            Caching caching = Caching::None);
  void close(int unit);
  void close_all();
  bool is_open(int unit) const { return files_.count(unit) != 0; }
  UnitFile* find(int unit);
  // The open file on `unit`; the unit must be open.
  UnitFile& at(int unit);

  static bool exists(std::string_view path);
  // The unit on which the file at `path` is open (the same file, whatever the name), or 0.
  int unit_of_file(std::string_view path) const;
  // Whether a file exists, and Unknown when the system cannot tell (a path component that cannot
  // be searched, a loop of links and the like).
  enum class Existence { Yes, No, Unknown };
  static Existence probe(std::string_view path);

  // Shorthands for the sequential forms.
  IoStatus read_line(int unit, std::string& line) { return at(unit).read_line(line); }
  void write_line(int unit, std::string_view line) { at(unit).write_line(line); }
  void rewind(int unit) { at(unit).rewind(); }
  void flush_all();

 private:
  Console* diag_;
  std::map<int, std::unique_ptr<UnitFile>> files_;
};

}  // namespace common
