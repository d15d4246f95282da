// The unit table: unit number -> open file. Every file a program touches is opened here, in one
// of four forms: formatted sequential text (records are lines), binary byte stream (plain bytes,
// no record markers), direct access (fixed-length records addressed by a 1-based number) and
// scratch (a discardable file; text or stream as it is used). Sequential writes follow Fortran
// rules: writing after a read or a rewind ends the file at the written position. Sequential writes
// collect in a write buffer of the file's own, which record writers may also format into directly
// (reserve, commit); it goes to the file when full and before anything else is done with the file.
//
// The table also keeps a run's inputs safe from its outputs. An Old open reads its file; a New or
// OldOrNew open writes it. An output is refused over a file the run reads (open now, read earlier,
// or announced with expect_read) and over a file open on another unit; an input is refused on a
// file open as an output. Files are compared by device and inode, so no spelling of a name, no
// symbolic or hard link gets past. A New text or stream file that already exists is emptied only
// when it is first used, so an input named after it can still be refused before anything is lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace common {

// Open status, numbered as the file-open routine's status codes.
enum class OpenStatus { Old = 1, New = 2, Scratch = 3, OldOrNew = 4 };
enum class Form { Text, Stream, Direct };
enum class IoStatus { Ok, End, Error };

// Which file a name leads to: device and inode.
struct FileId {
  uint64_t dev = 0, ino = 0;
  bool operator==(const FileId&) const = default;
};

// Why an open was refused: the file it named is `other_name`, which the run reads or writes on
// `other_unit` as `other_use`.
struct OpenRefusal {
  std::string name, use;
  int unit = 0;
  std::string other_name, other_use;
  int other_unit = 0;
  bool other_writes = false;
  // The two message lines: the open refused, and the use of the file that it would have met.
  std::string first_line() const;
  std::string second_line() const;
};

// How a direct-access file meets the disk. None: every record read and write is one seek and one
// transfer. Paged: records live in memory pages of about a megabyte (each holding only as far as
// the records used in it reach), one page more as the file grows, up to 64 pages (a file of up to 64 MB stays in memory whole; a larger one keeps its 64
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
  // What the file is for ("BUDGET FILE"), and whether the run writes it.
  const std::string& use() const { return use_; }
  bool writes() const { return writes_; }
  // Whether nothing went to the console's standard output since the last write of this file
  // (false for a file not written yet), and the file's last line (its final bytes up to the last
  // line end before them; at most `max_bytes`).
  bool written_since_console_line() const;
  std::string last_line(size_t max_bytes = 4096);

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

  // Room for n bytes at the end of the write buffer, for a sequential record formatted in place;
  // commit(m) then adds the first m <= n of them to the file. Nothing else may be done with the
  // file between the two calls; bytes reserved and not committed are not written.
  char* reserve(size_t n) {
    if (last_ == LastOp::Write && wcap_ - wlen_ >= n) return wbuf_.get() + wlen_;
    return reserve_slow(n);
  }
  void commit(size_t m) {
    wlen_ += m;
    note_write();
  }

  // Stream: exactly n bytes, or End (fewer were left; `got` tells how many) / Error.
  IoStatus read_bytes(void* dst, size_t n, size_t* got = nullptr);
  void write_bytes(const void* src, size_t n);
  // Skips n bytes forward; End when the file is shorter.
  IoStatus skip_bytes(int64_t n);

  // Direct access: record numbers start at 1; n must not exceed the record length.
  IoStatus read_record(int64_t record, void* dst, size_t n);
  void write_record(int64_t record, const void* src, size_t n);

  void rewind();
  // Writes what is buffered to the file.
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
  // Bytes of memory the pages hold: a page's slot grows with the records used in it.
  int64_t page_memory() const;

 private:
  friend class UnitTable;
  struct Pages;
  void prepare_read();
  void prepare_write();
  char* reserve_slow(size_t n);
  void append(const void* src, size_t n);
  // Writes n bytes to the file, past stdio (parked: its buffer empty), except on direct-access
  // files; drain() so writes the write buffer, and sync() also brings stdio back to the file's
  // position before stdio is used again. False (errno set) when the file did not take every byte.
  bool park();
  bool put_out(const char* p, size_t n);
  bool drain();
  void sync();
  // Byte streams are read past stdio too, through the read buffer: false for other files.
  bool stream_reads();
  size_t read_fd(char* dst, size_t n);  // up to n bytes, fewer at the end of the file
  bool report_write_failure();          // the message; false
  void note_write() {
    if (diag_) console_lines_at_write_ = diag_->lines_written();
  }
  void shorten(int64_t size);  // the file cut to `size` bytes when longer, where it can be
  // A New file that existed is emptied at its first use (or when it is closed unused).
  void settle();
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
  std::string use_;
  bool writes_ = false;
  std::optional<FileId> id_;
  bool empty_pending_ = false;  // New over an existing file, not used yet
  // Console lines written when this file was last written; UINT64_MAX while it is not written.
  uint64_t console_lines_at_write_ = UINT64_MAX;
  bool keep_unused_ = false;    // an input was refused on it: closed unused, it stays as it was
  std::unique_ptr<Pages> pages_;
  // Sequential writes, and reads of byte streams, go through buffers of the file's own (allocated
  // at their first use) straight to and from the descriptor, while stdio stays parked (fd_ahead_):
  // its buffer empty, its idea of the position stale until sync() sets it. The position of the
  // file is then the descriptor's, less what the read buffer holds unread (rlen_ - rpos_), plus
  // what the write buffer holds (wlen_); at most one of the buffers holds anything.
  std::unique_ptr<char[]> wbuf_;
  size_t wcap_ = 0, wlen_ = 0;
  std::unique_ptr<char[]> rbuf_;
  size_t rpos_ = 0, rlen_ = 0;
  bool read_error_ = false;
  bool fd_ahead_ = false;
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
  // Closing writes what is still buffered; a file that does not take it is named on the diagnostic
  // console: close() then stops the run, close_all() returns false (the program ends with an error).
  void close(int unit);
  bool close_all();
  bool is_open(int unit) const { return files_.count(unit) != 0; }
  UnitFile* find(int unit);
  // The open file on `unit`; the unit must be open.
  UnitFile& at(int unit);

  static bool exists(std::string_view path);

  // What `unit` is for, as messages name it ("BUDGET FILE"); later opens of the unit carry it.
  // A unit without one is a "FILE".
  void set_use(int unit, std::string use);
  std::string use_of(int unit) const;
  // The run will read `path` on `unit` as `use` later on: from now on no output is opened over it.
  void expect_read(int unit, std::string_view path, std::string use);
  // Closes `unit` when the run only looked at the file (the first line of a response file that
  // may be recorded over): it is not counted among the files the run reads.
  void close_unread(int unit);
  // Why the last open() was refused; null when it was not refused (it succeeded, or failed for
  // another reason that errno tells).
  const OpenRefusal* refusal() const { return refusal_ ? &*refusal_ : nullptr; }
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
  // A file the run reads: opened for reading (open now or closed since), or announced.
  struct ReadFile {
    FileId id;
    int unit;
    std::string use, name;
  };
  // Whether opening `name` (file `id`) on `unit` as an output or an input would meet a file of
  // the run; fills refusal_ when it would.
  bool refuse_output(int unit, const std::string& name, const FileId& id);
  bool refuse_input(int unit, const std::string& name, const FileId& id);

  Console* diag_;
  std::map<int, std::unique_ptr<UnitFile>> files_;
  std::map<int, std::string> uses_;
  std::vector<ReadFile> read_;
  std::optional<OpenRefusal> refusal_;
};

}  // namespace common
