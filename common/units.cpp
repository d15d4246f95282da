// Unit table: opening, closing and the four access forms on top of stdio.
#include "common/units.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "common/console.h"
#include "common/stop.h"

namespace common {

namespace {
constexpr size_t kBufferBytes = 1 << 20;
}

UnitFile::UnitFile(int unit, std::FILE* f, std::string name, Form form, int64_t record_length, bool scratch,
                   Console* diag)
    : unit_(unit), f_(f), name_(std::move(name)), form_(form), record_length_(record_length),
      scratch_(scratch), diag_(diag) {
  std::setvbuf(f_, nullptr, _IOFBF, kBufferBytes);
}

UnitFile::~UnitFile() {
  if (f_) std::fclose(f_);
}

void UnitFile::prepare_read() {
  if (last_ == LastOp::Write) {
    std::fflush(f_);
    std::fseek(f_, 0, SEEK_CUR);
  }
  last_ = LastOp::Read;
}

// A sequential write ends the file at the written position, as Fortran sequential files do.
void UnitFile::prepare_write() {
  if (last_ == LastOp::Write) return;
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

void UnitFile::write_failed() {
  std::string msg = " ERROR WRITING FILE ON UNIT " + std::to_string(unit_) + " (" + name_ + "): " +
                    std::strerror(errno);
  if (diag_) {
    diag_->err_line(msg);
  } else {
    std::fprintf(stderr, "%s\n", msg.c_str());
  }
  stop(kExitError);
}

IoStatus UnitFile::read_line(std::string& line, size_t max_chars) {
  prepare_read();
  line.clear();
  int c;
  bool any = false;
  // What is skipped of an over-long line is bounded too, so that an endless input without line
  // ends (a device, a damaged file of any size) ends the read with an error instead of hanging.
  size_t skipped = 0;
  while ((c = getc_unlocked(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < max_chars) {
      line.push_back(static_cast<char>(c));
    } else if (++skipped > kMaxSkipBytes) {
      return IoStatus::Error;
    }
  }
  if (!any) return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return IoStatus::Ok;
}

void UnitFile::write_line(std::string_view line) {
  prepare_write();
  if (std::fwrite(line.data(), 1, line.size(), f_) != line.size() || std::fputc('\n', f_) == EOF) write_failed();
}

void UnitFile::write_text(std::string_view text) {
  prepare_write();
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) write_failed();
}

IoStatus UnitFile::read_bytes(void* dst, size_t n, size_t* got) {
  prepare_read();
  size_t k = std::fread(dst, 1, n, f_);
  if (got) *got = k;
  if (k == n) return IoStatus::Ok;
  return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
}

void UnitFile::write_bytes(const void* src, size_t n) {
  prepare_write();
  if (std::fwrite(src, 1, n, f_) != n) write_failed();
}

IoStatus UnitFile::skip_bytes(int64_t n) {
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
  last_ = LastOp::Read;
  if (fseeko(f_, (record - 1) * record_length_, SEEK_SET) != 0) return IoStatus::Error;
  size_t k = std::fread(dst, 1, n, f_);
  if (k == n) return IoStatus::Ok;
  return std::ferror(f_) ? IoStatus::Error : IoStatus::End;
}

void UnitFile::write_record(int64_t record, const void* src, size_t n) {
  if (record < 1 || static_cast<int64_t>(n) > record_length_) {
    errno = EINVAL;
    write_failed();
  }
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
  std::fflush(f_);
  std::rewind(f_);
  last_ = LastOp::None;
}

void UnitFile::flush() { std::fflush(f_); }

int64_t UnitFile::size_bytes() {
  std::fflush(f_);
  struct stat st {};
  if (fstat(fileno(f_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t UnitFile::position() { return static_cast<int64_t>(ftello(f_)); }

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

bool UnitTable::open(int unit, std::string_view path, OpenStatus status, Form form, int64_t record_length) {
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
      if (exists(name)) return open(unit, path, OpenStatus::Old, form, record_length);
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
  files_[unit] = std::make_unique<UnitFile>(unit, f, scratch ? std::string() : name, form, record_length, scratch,
                                            diag_);
  return true;
}

void UnitTable::close(int unit) { files_.erase(unit); }

void UnitTable::close_all() { files_.clear(); }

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
