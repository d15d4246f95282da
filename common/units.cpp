// Unit table: opening, closing and the four access forms on top of stdio.
#include "common/units.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/stop.h"

namespace common {

namespace {
// The fuzz configuration makes the buffers small (GWT_UNIT_BUFFER_BYTES): its sanitizer maps and
// unmaps every allocation this large, which made each fuzzed run five times slower, and small
// buffers make the reads cross a buffer's end far more often.
#ifndef GWT_UNIT_BUFFER_BYTES
#define GWT_UNIT_BUFFER_BYTES (1 << 20)
#endif
constexpr size_t kBufferLimit = GWT_UNIT_BUFFER_BYTES;
constexpr size_t limited(size_t bytes) { return bytes < kBufferLimit ? bytes : kBufferLimit; }
// stdio's buffer: the lines of text files and the records of direct-access files pass through it.
constexpr size_t kBufferBytes = limited(size_t{1} << 20);
// The write buffer: sequential output reaches the file in writes of about this size.
constexpr size_t kWriteBufferBytes = limited(size_t{1} << 17);
// The read buffer of byte streams: headers and other small items come from it; a read of more
// than it holds goes from the file straight to the caller's memory, in one read.
constexpr size_t kReadBufferBytes = limited(size_t{1} << 14);

std::string write_error_text(int unit, const std::string& name) {
  return " ERROR WRITING FILE ON UNIT " + std::to_string(unit) + " (" + name + "): " + std::strerror(errno);
}

std::optional<FileId> id_of_path(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<FileId> id_of_stream(std::FILE* f) {
  struct stat st {};
  if (fstat(fileno(f), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string use_text(const std::string& use) { return use.empty() ? std::string("FILE") : use; }
}  // namespace

std::string OpenRefusal::first_line() const {
  return " CANNOT OPEN <" + name + "> AS THE " + use_text(use) + " (UNIT " + std::to_string(unit) + "):";
}

std::string OpenRefusal::second_line() const {
  return " IT IS THE " + use_text(other_use) + " <" + other_name + "> (UNIT " + std::to_string(other_unit) +
         "), WHICH THIS RUN " + (other_writes ? "WRITES." : "READS.");
}

// The pages of a paged direct-access file: slots of whole records, one more for each page the
// file reaches up to max_slots (so that a file of up to max_slots pages stays in memory whole),
// then the least recently used page out. A slot holds its page's bytes from the page start up to
// the last record used in it (at least what is on disk there), growing as later records are
// used: a file of a few records costs a few records of memory, not a page. Past what a slot
// holds the page is all zeros (never written, or a hole on disk). `size` is the file's length as
// the records written make it; `disk` how much of it is on disk (a page that starts beyond it is
// all zeros and is not read).
struct UnitFile::Pages {
  struct Slot {
    int64_t index = -1;  // page number held
    bool dirty = false;
    uint64_t used = 0;
    std::vector<unsigned char> bytes;
  };
  int64_t page_bytes = 0;
  size_t max_slots = 0;
  int64_t size = 0, disk = 0;
  int64_t transfers = 0;
  uint64_t tick = 0;
  int64_t last_index = -1;  // page of the last access, in slot `last`
  size_t last = 0;
  std::vector<Slot> slot;
};

UnitFile::UnitFile(int unit, std::FILE* f, std::string name, Form form, int64_t record_length, bool scratch,
                   Console* diag)
    : unit_(unit), f_(f), name_(std::move(name)), form_(form), record_length_(record_length),
      scratch_(scratch), diag_(diag) {
  // The buffer is handed over: given none, the C library takes the size only as a hint (glibc
  // keeps its 4 KB blocks), and every 4 KB of a large file would cost a system call.
  buffer_.reset(new char[kBufferBytes]);  // not cleared: the stream fills it
  std::setvbuf(f_, buffer_.get(), _IOFBF, kBufferBytes);
}

UnitFile::~UnitFile() {
  // A paged file that is kept is written back; at this point a failure can only be told.
  if (pages_ && !scratch_ && !write_back()) {
    const std::string msg = write_error_text(unit_, name_);
    if (diag_) {
      diag_->err_line(msg);
    } else {
      std::fprintf(stderr, "%s\n", msg.c_str());
    }
  }
  if (!f_) return;
  drain();  // a failure here has been reported by UnitTable::close or close_all, or cannot be
  // A new file that was never used still ends empty, as a new file does, unless an input of the
  // run turned out to be the same file.
  if (empty_pending_ && !keep_unused_) settle();
  std::fclose(f_);  // here, while the buffer is still there
}

bool UnitFile::park() {
  if (fd_ahead_) return true;
  // An output stream writes what it holds; an input stream gives back what it has read ahead, so
  // that the descriptor stands at the stream's position.
  if (std::fflush(f_) != 0) return false;
  fd_ahead_ = true;
  return true;
}

bool UnitFile::put_out(const char* p, size_t n) {
  const int fd = fileno(f_);
  if (fd < 0 || form_ == Form::Direct) return std::fwrite(p, 1, n, f_) == n;
  if (!park()) return false;
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool UnitFile::drain() {
  if (wlen_ == 0) return true;
  const size_t n = wlen_;
  wlen_ = 0;  // what the file does not take is dropped, so that a failure is reported once
  return put_out(wbuf_.get(), n);
}

void UnitFile::sync() {
  if (!drain()) write_failed();
  if (!fd_ahead_) return;
  fd_ahead_ = false;
  const off_t pos = lseek(fileno(f_), 0, SEEK_CUR) - static_cast<off_t>(rlen_ - rpos_);
  rpos_ = rlen_ = 0;
  if (pos >= 0) fseeko(f_, pos, SEEK_SET);
}

bool UnitFile::stream_reads() {
  if (form_ != Form::Stream || fileno(f_) < 0) return false;
  if (last_ != LastOp::Read) prepare_read();
  if (!park()) return false;
  if (!rbuf_) rbuf_.reset(new char[kReadBufferBytes]);
  return true;
}

size_t UnitFile::read_fd(char* dst, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t k = ::read(fileno(f_), dst + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      read_error_ = k < 0;
      break;
    }
    done += static_cast<size_t>(k);
  }
  return done;
}

void UnitFile::settle() {
  if (!empty_pending_) return;
  empty_pending_ = false;
  std::fflush(f_);
  shorten(0);
  fseeko(f_, 0, SEEK_SET);
}

// Only a file longer than `size` is cut: on ext4 a truncation that leaves a file empty, even one
// that already was, makes its close wait for the write-out of everything written to it after
// (seconds for a pathline file of gigabytes).
void UnitFile::shorten(int64_t size) {
  struct stat st {};
  if (fstat(fileno(f_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= size) return;
  if (ftruncate(fileno(f_), static_cast<off_t>(size)) != 0) {
    // A file that cannot be shortened (a pipe, a device) is simply written on.
  }
}

bool UnitFile::written_since_console_line() const {
  return diag_ && console_lines_at_write_ == diag_->lines_written();
}

std::string UnitFile::last_line(size_t max_bytes) {
  if (!drain()) report_write_failure();
  std::fflush(f_);
  struct stat st {};
  if (fstat(fileno(f_), &st) != 0 || st.st_size <= 0) return {};
  const int64_t size = static_cast<int64_t>(st.st_size);
  const int64_t from = size > static_cast<int64_t>(max_bytes) ? size - static_cast<int64_t>(max_bytes) : 0;
  std::string tail(static_cast<size_t>(size - from), '\0');
  const ssize_t got = pread(fileno(f_), tail.data(), tail.size(), from);
  tail.resize(got > 0 ? static_cast<size_t>(got) : 0);
  if (!tail.empty() && tail.back() == '\n') tail.pop_back();
  const size_t nl = tail.rfind('\n');
  return nl == std::string::npos ? tail : tail.substr(nl + 1);
}

void UnitFile::use_pages(int64_t page_bytes, size_t max_pages) {
  if (form_ != Form::Direct || pages_) return;
  std::fflush(f_);
  struct stat st {};
  const int64_t size = fstat(fileno(f_), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  pages_ = std::make_unique<Pages>();
  pages_->page_bytes = record_length_ >= page_bytes ? record_length_ : page_bytes / record_length_ * record_length_;
  pages_->max_slots = max_pages < 1 ? 1 : max_pages;
  pages_->size = pages_->disk = size;
}

int64_t UnitFile::page_transfers() const { return pages_ ? pages_->transfers : 0; }

int64_t UnitFile::page_memory() const {
  int64_t n = 0;
  if (pages_)
    for (const Pages::Slot& sl : pages_->slot) n += static_cast<int64_t>(sl.bytes.capacity());
  return n;
}

bool UnitFile::write_page(size_t slot) {
  Pages& p = *pages_;
  Pages::Slot& sl = p.slot[slot];
  if (!sl.dirty) return true;
  const int64_t start = sl.index * p.page_bytes;
  // Past the slot's bytes the page is zeros: left as a hole (or beyond the end of the file).
  const int64_t len = std::min({p.page_bytes, p.size - start, static_cast<int64_t>(sl.bytes.size())});
  for (int64_t done = 0; done < len;) {
    const ssize_t k = pwrite(fileno(f_), sl.bytes.data() + done, static_cast<size_t>(len - done), start + done);
    ++p.transfers;
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      if (k == 0) errno = EIO;
      return false;
    }
    done += k;
  }
  sl.dirty = false;
  p.disk = std::max(p.disk, start + len);
  return true;
}

bool UnitFile::write_back() {
  for (size_t s = 0; s < pages_->slot.size(); ++s)
    if (!write_page(s)) return false;
  return true;
}

namespace {

// The record at `within` of a page held in `bytes`: the slot grown (with zeros) to hold it, at
// least doubling, at most to the page.
unsigned char* record_in(std::vector<unsigned char>& bytes, size_t within, size_t record, size_t page) {
  const size_t need = within + record;
  if (bytes.size() < need) bytes.resize(std::min(page, std::max(need, 2 * bytes.size())));
  return bytes.data() + within;
}

}  // namespace

unsigned char* UnitFile::page_at(int64_t offset, bool for_write) {
  Pages& p = *pages_;
  const int64_t index = offset / p.page_bytes;
  const size_t within = static_cast<size_t>(offset - index * p.page_bytes);
  const size_t record = static_cast<size_t>(record_length_), page = static_cast<size_t>(p.page_bytes);
  ++p.tick;
  if (index == p.last_index) {
    p.slot[p.last].used = p.tick;
    return record_in(p.slot[p.last].bytes, within, record, page);
  }
  for (size_t s = 0; s < p.slot.size(); ++s) {
    if (p.slot[s].index != index) continue;
    p.last = s;
    p.last_index = index;
    p.slot[s].used = p.tick;
    return record_in(p.slot[s].bytes, within, record, page);
  }
  size_t victim = p.slot.size();
  if (victim < p.max_slots) {
    p.slot.emplace_back();
  } else {
    victim = 0;
    for (size_t s = 1; s < p.slot.size(); ++s)
      if (p.slot[s].used < p.slot[victim].used) victim = s;
    if (!write_page(victim)) {
      if (for_write) write_failed();
      return nullptr;
    }
  }
  Pages::Slot& sl = p.slot[victim];
  sl.index = -1;
  p.last_index = -1;
  const int64_t start = index * p.page_bytes;
  const int64_t on_disk = std::max<int64_t>(0, std::min(p.page_bytes, p.disk - start));
  sl.bytes.resize(std::max(static_cast<size_t>(on_disk), within + record));  // a reused slot keeps its memory
  int64_t done = 0;
  while (done < on_disk) {
    const ssize_t k = pread(fileno(f_), sl.bytes.data() + done, static_cast<size_t>(on_disk - done), start + done);
    ++p.transfers;
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return nullptr;
    if (k == 0) break;  // the file is shorter than it was: the rest reads as zeros
    done += k;
  }
  std::memset(sl.bytes.data() + done, 0, sl.bytes.size() - static_cast<size_t>(done));
  sl.index = index;
  sl.used = p.tick;
  p.last = victim;
  p.last_index = index;
  return sl.bytes.data() + within;
}

void UnitFile::prepare_read() {
  if (pages_) throw std::logic_error("unit " + std::to_string(unit_) + " is read and written by records only");
  sync();
  settle();
  if (last_ == LastOp::Write) {
    std::fflush(f_);
    std::fseek(f_, 0, SEEK_CUR);
  }
  last_ = LastOp::Read;
}

// A sequential write ends the file at the written position, as Fortran sequential files do.
void UnitFile::prepare_write() {
  if (pages_) throw std::logic_error("unit " + std::to_string(unit_) + " is read and written by records only");
  if (last_ == LastOp::Write) return;
  sync();
  settle();
  if (form_ != Form::Direct) {
    off_t pos = ftello(f_);
    std::fflush(f_);
    if (pos >= 0) {
      shorten(pos);
      fseeko(f_, pos, SEEK_SET);
    }
  }
  last_ = LastOp::Write;
}

char* UnitFile::reserve_slow(size_t n) {
  prepare_write();
  if (wcap_ - wlen_ < n && !drain()) write_failed();
  if (wcap_ < n) {  // the first write, or a record longer than the buffer
    wcap_ = n > kWriteBufferBytes ? n : kWriteBufferBytes;
    wbuf_.reset(new char[wcap_]);
  }
  return wbuf_.get() + wlen_;
}

void UnitFile::append(const void* src, size_t n) {
  if (n < kWriteBufferBytes / 2 && form_ != Form::Direct) {
    std::memcpy(reserve(n), src, n);
    commit(n);
    return;
  }
  // Large blocks go to the file from where they are, at once.
  prepare_write();
  note_write();
  if (!drain() || !put_out(static_cast<const char*>(src), n)) write_failed();
}

bool UnitFile::report_write_failure() {
  const std::string msg = write_error_text(unit_, name_);
  if (diag_) {
    diag_->err_line(msg);
  } else {
    std::fprintf(stderr, "%s\n", msg.c_str());
  }
  return false;
}

void UnitFile::write_failed() {
  report_write_failure();
  stop(kExitError);
}

IoStatus UnitFile::read_line(std::string& line, size_t max_chars) {
  prepare_read();
  line.clear();
  bool any = false;
  // What is skipped of an over-long line is bounded too, so that an endless input without line
  // ends (a device, a damaged file of any size) ends the read with an error instead of hanging.
  size_t skipped = 0;
  auto take = [&](const char* p, size_t n) {
    const size_t room = max_chars > line.size() ? max_chars - line.size() : 0;
    const size_t kept = n < room ? n : room;
    line.append(p, kept);
    skipped += n - kept;
    return skipped <= kMaxSkipBytes;
  };
#ifdef __GLIBC__
  // The stream's buffer is searched for the line end a whole run of characters at a time.
  for (;;) {
    char* p = f_->_IO_read_ptr;
    char* end = f_->_IO_read_end;
    if (p < end) {
      any = true;
      char* nl = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const bool found = nl != nullptr;
      if (!found) nl = end;
      const bool ok = take(p, static_cast<size_t>(nl - p));
      f_->_IO_read_ptr = found ? nl + 1 : end;
      if (!ok) return IoStatus::Error;
      if (found) break;
      continue;
    }
    const int c = getc_unlocked(f_);  // refills the buffer
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    const char ch = static_cast<char>(c);
    if (!take(&ch, 1)) return IoStatus::Error;
  }
#else
  int c;
  while ((c = getc_unlocked(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    const char ch = static_cast<char>(c);
    if (!take(&ch, 1)) return IoStatus::Error;
  }
#endif
  if (!any) return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return IoStatus::Ok;
}

void UnitFile::write_line(std::string_view line) {
  char* p = reserve(line.size() + 1);
  std::memcpy(p, line.data(), line.size());
  p[line.size()] = '\n';
  commit(line.size() + 1);
}

void UnitFile::write_text(std::string_view text) { append(text.data(), text.size()); }

IoStatus UnitFile::read_bytes(void* dst, size_t n, size_t* got) {
  if (!stream_reads()) {
    prepare_read();
    size_t k = std::fread(dst, 1, n, f_);
    if (got) *got = k;
    if (k == n) return IoStatus::Ok;
    return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
  }
  char* out = static_cast<char*>(dst);
  size_t done = rlen_ - rpos_ < n ? rlen_ - rpos_ : n;
  std::memcpy(out, rbuf_.get() + rpos_, done);
  rpos_ += done;
  read_error_ = false;
  if (done < n && n - done >= kReadBufferBytes) {
    done += read_fd(out + done, n - done);  // what the buffer cannot hold: straight from the file
  } else {
    while (done < n) {
      rpos_ = 0;
      rlen_ = read_fd(rbuf_.get(), kReadBufferBytes);
      if (rlen_ == 0) break;
      const size_t k = rlen_ < n - done ? rlen_ : n - done;
      std::memcpy(out + done, rbuf_.get(), k);
      rpos_ = k;
      done += k;
    }
  }
  if (got) *got = done;
  if (done == n) return IoStatus::Ok;
  return read_error_ ? IoStatus::Error : IoStatus::End;
}

void UnitFile::write_bytes(const void* src, size_t n) { append(src, n); }

IoStatus UnitFile::skip_bytes(int64_t n) {
  if (n >= 0 && stream_reads()) {
    const size_t have = rlen_ - rpos_;
    if (static_cast<uint64_t>(n) <= have) {
      rpos_ += static_cast<size_t>(n);
      return IoStatus::Ok;
    }
    const off_t pos = lseek(fileno(f_), 0, SEEK_CUR) - static_cast<off_t>(have);
    rpos_ = rlen_ = 0;
    struct stat st {};
    if (pos < 0 || fstat(fileno(f_), &st) != 0) return IoStatus::Error;
    if (pos + n > st.st_size) {
      lseek(fileno(f_), st.st_size, SEEK_SET);
      return IoStatus::End;
    }
    return lseek(fileno(f_), pos + n, SEEK_SET) >= 0 ? IoStatus::Ok : IoStatus::Error;
  }
  prepare_read();
  off_t pos = ftello(f_);
  int64_t size = size_bytes();
  if (pos < 0 || n < 0) return IoStatus::Error;
  if (pos + n > size) {
    fseeko(f_, size, SEEK_SET);
    return IoStatus::End;
  }
  return fseeko(f_, pos + n, SEEK_SET) == 0 ? IoStatus::Ok : IoStatus::Error;
}

IoStatus UnitFile::read_record(int64_t record, void* dst, size_t n) {
  if (record < 1 || static_cast<int64_t>(n) > record_length_) return IoStatus::Error;
  settle();
  if (record > std::numeric_limits<int64_t>::max() / record_length_) return IoStatus::End;
  if (pages_) {
    const int64_t offset = (record - 1) * record_length_;
    const int64_t have = std::min(static_cast<int64_t>(n), pages_->size - offset);
    if (have <= 0) return IoStatus::End;
    const unsigned char* src = page_at(offset, false);
    if (!src) return IoStatus::Error;
    std::memcpy(dst, src, static_cast<size_t>(have));
    return have == static_cast<int64_t>(n) ? IoStatus::Ok : IoStatus::End;
  }
  sync();
  last_ = LastOp::Read;
  if (fseeko(f_, (record - 1) * record_length_, SEEK_SET) != 0) return IoStatus::Error;
  size_t k = std::fread(dst, 1, n, f_);
  if (k == n) return IoStatus::Ok;
  return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
}

void UnitFile::write_record(int64_t record, const void* src, size_t n) {
  if (record < 1 || static_cast<int64_t>(n) > record_length_ ||
      record > std::numeric_limits<int64_t>::max() / record_length_) {
    errno = EINVAL;
    write_failed();
  }
  settle();
  note_write();
  if (pages_) {
    const int64_t offset = (record - 1) * record_length_;
    unsigned char* dst = page_at(offset, true);
    if (!dst) write_failed();
    std::memcpy(dst, src, n);
    std::memset(dst + n, 0, static_cast<size_t>(record_length_) - n);
    pages_->slot[pages_->last].dirty = true;  // page_at has made the record's page the last one
    pages_->size = std::max(pages_->size, offset + record_length_);
    return;
  }
  sync();
  last_ = LastOp::Write;
  if (fseeko(f_, (record - 1) * record_length_, SEEK_SET) != 0) write_failed();
  if (std::fwrite(src, 1, n, f_) != n) write_failed();
  // Records are of fixed length: pad a short one so that the next record starts where it should.
  static const char zeros[256] = {};
  for (int64_t left = record_length_ - static_cast<int64_t>(n); left > 0;) {
    size_t k = static_cast<size_t>(left < 256 ? left : 256);
    if (std::fwrite(zeros, 1, k, f_) != k) write_failed();
    left -= static_cast<int64_t>(k);
  }
}

void UnitFile::rewind() {
  flush();
  std::rewind(f_);
  last_ = LastOp::None;
}

void UnitFile::flush() {
  sync();
  if (pages_ && !write_back()) write_failed();
  if (std::fflush(f_) != 0) write_failed();
}

int64_t UnitFile::size_bytes() {
  if (pages_) return pages_->size;
  settle();
  if (!drain()) write_failed();
  if (!fd_ahead_) std::fflush(f_);
  struct stat st {};
  if (fstat(fileno(f_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t UnitFile::position() {
  const off_t at = fd_ahead_ ? lseek(fileno(f_), 0, SEEK_CUR) : ftello(f_);
  if (at < 0) return -1;
  return static_cast<int64_t>(at) - static_cast<int64_t>(rlen_ - rpos_) + static_cast<int64_t>(wlen_);
}

bool UnitTable::exists(std::string_view path) {
  struct stat st {};
  std::string p(path);
  return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

void UnitTable::set_use(int unit, std::string use) { uses_[unit] = std::move(use); }

std::string UnitTable::use_of(int unit) const {
  auto it = uses_.find(unit);
  return it == uses_.end() ? std::string() : it->second;
}

void UnitTable::expect_read(int unit, std::string_view path, std::string use) {
  std::string name(path);
  if (std::optional<FileId> id = id_of_path(name)) read_.push_back({*id, unit, std::move(use), name});
}

void UnitTable::close_unread(int unit) {
  auto it = files_.find(unit);
  if (it == files_.end()) return;
  if (const std::optional<FileId>& id = it->second->id_) {
    // The record of the open is the last one for this file and unit.
    for (size_t k = read_.size(); k-- > 0;)
      if (read_[k].unit == unit && read_[k].id == *id) {
        read_.erase(read_.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
  }
  files_.erase(it);
}

bool UnitTable::refuse_output(int unit, const std::string& name, const FileId& id) {
  auto refuse = [&](int other_unit, const std::string& other_use, const std::string& other_name, bool other_writes) {
    refusal_ = OpenRefusal{name, use_of(unit), unit, other_name, other_use, other_unit, other_writes};
    return true;
  };
  for (const auto& [u, f] : files_)
    if (f->id_ == id) return refuse(u, f->use(), f->name(), f->writes());
  for (const ReadFile& r : read_)
    if (r.id == id) return refuse(r.unit, r.use, r.name, false);
  return false;
}

bool UnitTable::refuse_input(int unit, const std::string& name, const FileId& id) {
  for (auto& [u, f] : files_) {
    if (!f->writes() || f->id_ != id) continue;
    // Whatever becomes of the run now, the output must not empty the file on its way out.
    f->keep_unused_ = true;
    refusal_ = OpenRefusal{name, use_of(unit), unit, f->name(), f->use(), u, true};
    return true;
  }
  return false;
}

UnitTable::Existence UnitTable::probe(std::string_view path) {
  struct stat st {};
  std::string p(path);
  if (p.empty()) return Existence::No;
  if (::stat(p.c_str(), &st) == 0) return Existence::Yes;
  return errno == ENOENT || errno == ENOTDIR ? Existence::No : Existence::Unknown;
}

bool UnitTable::open(int unit, std::string_view path, OpenStatus status, Form form, int64_t record_length,
                     Caching caching) {
  close(unit);
  refusal_.reset();
  if (form == Form::Direct && record_length <= 0) {
    errno = EINVAL;
    return false;
  }
  std::string name(path);
  const bool writes = status == OpenStatus::New || status == OpenStatus::OldOrNew;
  // An output is refused before anything is done to the file it names.
  const std::optional<FileId> existing = writes ? id_of_path(name) : std::nullopt;
  if (existing && refuse_output(unit, name, *existing)) {
    errno = EBUSY;
    return false;
  }
  std::FILE* f = nullptr;
  bool scratch = false, empty_pending = false;
  auto open_existing = [&] {
    f = std::fopen(name.c_str(), "r+b");
    if (!f && status == OpenStatus::Old && (errno == EACCES || errno == EROFS || errno == EPERM))
      f = std::fopen(name.c_str(), "rb");
  };
  switch (status) {
    case OpenStatus::Scratch:
      f = std::tmpfile();
      scratch = true;
      break;
    case OpenStatus::Old:
      if (!name.empty()) open_existing();
      break;
    case OpenStatus::New:
      if (name.empty()) break;
      // A direct-access file is written at once; a sequential one is emptied at its first use.
      if (existing && form != Form::Direct) {
        open_existing();
        empty_pending = true;
      } else {
        f = std::fopen(name.c_str(), "w+b");
      }
      break;
    case OpenStatus::OldOrNew:
      if (name.empty()) break;
      if (existing) open_existing();
      else f = std::fopen(name.c_str(), "w+b");
      break;
  }
  if (!f) {
    if (errno == 0) errno = ENOENT;
    return false;
  }
  // A directory opens under stdio on Linux but cannot be read: refuse it here.
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return false;
  }
  const std::optional<FileId> id = scratch ? std::nullopt : id_of_stream(f);
  if (status == OpenStatus::Old && id && refuse_input(unit, name, *id)) {
    std::fclose(f);
    errno = EBUSY;
    return false;
  }
  auto file = std::make_unique<UnitFile>(unit, f, scratch ? std::string() : name, form, record_length, scratch, diag_);
  file->use_ = use_of(unit);
  file->writes_ = writes;
  file->id_ = id;
  file->empty_pending_ = empty_pending;
  if (status == OpenStatus::Old && id) read_.push_back({*id, unit, file->use_, name});
  if (caching == Caching::Paged) file->use_pages();
  files_[unit] = std::move(file);
  return true;
}

// A kept paged file is written back, and what is buffered written, here, where a failure can
// still stop the run.
void UnitTable::close(int unit) {
  auto it = files_.find(unit);
  if (it == files_.end()) return;
  if (it->second->paged() && !it->second->scratch()) it->second->flush();
  std::unique_ptr<UnitFile> f = std::move(it->second);
  files_.erase(it);
  if (!f->drain() || std::fflush(f->f_) != 0) f->write_failed();
}

bool UnitTable::close_all() {
  bool ok = true;
  for (auto& [u, f] : files_) {
    const bool written = f->paged() ? f->scratch() || f->write_back() : f->drain() && std::fflush(f->f_) == 0;
    if (!written) ok = f->report_write_failure();
  }
  files_.clear();
  return ok;
}

UnitFile* UnitTable::find(int unit) {
  auto it = files_.find(unit);
  return it == files_.end() ? nullptr : it->second.get();
}

UnitFile& UnitTable::at(int unit) {
  UnitFile* f = find(unit);
  if (!f) throw std::logic_error("unit " + std::to_string(unit) + " is not open");
  return *f;
}

void UnitTable::flush_all() {
  for (auto& [u, f] : files_) f->flush();
}

}  // namespace common
