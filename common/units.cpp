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
// stdio's buffer: the lines of text files and the records of direct-access files pass through it.
constexpr size_t kBufferBytes = 1 << 20;
// The write buffer: sequential output reaches the file in writes of about this size.
constexpr size_t kWriteBufferBytes = size_t{1} << 17;
// The read buffer of byte streams: headers and other small items come from it; a read of more
// than it holds goes from the file straight to the caller's memory, in one read.
constexpr size_t kReadBufferBytes = size_t{1} << 14;

std::string write_error_text(int unit, const std::string& name) {
  return " ERROR WRITING FILE ON UNIT " + std::to_string(unit) + " (" + name + "): " + std::strerror(errno);
}
}  // namespace

// The pages of a paged direct-access file: slots of whole records, one more for each page the
// file reaches up to max_slots (so that a file of up to max_slots pages stays in memory whole),
// then the least recently used page out. `size` is the file's length as the records written
// make it; `disk` how much of it is on disk (a page that starts beyond it is all zeros and is
// not read).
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
  drain();  // a failure here has been reported by UnitTable::close or close_all, or cannot be
  if (f_) std::fclose(f_);  // here, while the buffer is still there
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

bool UnitFile::write_page(size_t slot) {
  Pages& p = *pages_;
  Pages::Slot& sl = p.slot[slot];
  if (!sl.dirty) return true;
  const int64_t start = sl.index * p.page_bytes;
  const int64_t len = std::min(p.page_bytes, p.size - start);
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

unsigned char* UnitFile::page_at(int64_t offset, bool for_write) {
  Pages& p = *pages_;
  const int64_t index = offset / p.page_bytes;
  const size_t within = static_cast<size_t>(offset - index * p.page_bytes);
  ++p.tick;
  if (index == p.last_index) {
    p.slot[p.last].used = p.tick;
    return p.slot[p.last].bytes.data() + within;
  }
  for (size_t s = 0; s < p.slot.size(); ++s) {
    if (p.slot[s].index != index) continue;
    p.last = s;
    p.last_index = index;
    p.slot[s].used = p.tick;
    return p.slot[s].bytes.data() + within;
  }
  size_t victim = p.slot.size();
  if (victim < p.max_slots) {
    p.slot.emplace_back();
    p.slot.back().bytes.resize(static_cast<size_t>(p.page_bytes));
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
  int64_t done = 0;
  while (done < on_disk) {
    const ssize_t k = pread(fileno(f_), sl.bytes.data() + done, static_cast<size_t>(on_disk - done), start + done);
    ++p.transfers;
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return nullptr;
    if (k == 0) break;  // the file is shorter than it was: the rest reads as zeros
    done += k;
  }
  std::memset(sl.bytes.data() + done, 0, static_cast<size_t>(p.page_bytes - done));
  sl.index = index;
  sl.used = p.tick;
  p.last = victim;
  p.last_index = index;
  return sl.bytes.data() + within;
}

void UnitFile::prepare_read() {
  if (pages_) throw std::logic_error("unit " + std::to_string(unit_) + " is read and written by records only");
  sync();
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
  if (form_ != Form::Direct) {
    off_t pos = ftello(f_);
    std::fflush(f_);
    if (pos >= 0) {
      if (ftruncate(fileno(f_), pos) != 0 && errno != EINVAL) {
        // A file that cannot be shortened (a pipe, a device) is simply written on.
      }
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

int UnitTable::unit_of_file(std::string_view path) const {
  struct stat st {};
  std::string p(path);
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return 0;
  for (const auto& [u, f] : files_) {
    struct stat open_st {};
    if (!f->scratch() && fstat(fileno(f->f_), &open_st) == 0 && open_st.st_dev == st.st_dev &&
        open_st.st_ino == st.st_ino)
      return u;
  }
  return 0;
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
  if (form == Form::Direct && record_length <= 0) {
    errno = EINVAL;
    return false;
  }
  std::string name(path);
  std::FILE* f = nullptr;
  bool scratch = false;
  switch (status) {
    case OpenStatus::Scratch:
      f = std::tmpfile();
      scratch = true;
      break;
    case OpenStatus::Old:
      if (name.empty()) break;
      f = std::fopen(name.c_str(), "r+b");
      if (!f && (errno == EACCES || errno == EROFS || errno == EPERM)) f = std::fopen(name.c_str(), "rb");
      break;
    case OpenStatus::New:
      if (!name.empty()) f = std::fopen(name.c_str(), "w+b");
      break;
    case OpenStatus::OldOrNew:
      if (name.empty()) break;
      if (exists(name)) return open(unit, path, OpenStatus::Old, form, record_length, caching);
      f = std::fopen(name.c_str(), "w+b");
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
  auto file = std::make_unique<UnitFile>(unit, f, scratch ? std::string() : name, form, record_length, scratch, diag_);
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
