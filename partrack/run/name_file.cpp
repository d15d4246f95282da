// read_name_file: the name-file reader. Each significant line names a file type, a unit and a
// file; the first line may instead name the listing file ("LIST"). Files of the types read at
// start-up are opened now; the composite budget, starting-location, time-point and output files
// later.
#include "partrack/run/name_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/opnfil.h"
#include "partrack/input/urword.h"
#include "partrack/model/defaults.h"
#include "partrack/prompt/help_labels.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

constexpr size_t kLine = 80;      // name-file records are read as 80 characters
constexpr size_t kBuffer = kLine + 1;  // plus urword's reserved last column, so none is lost
constexpr size_t kTypeLength = 25;

// Index of the first deferred type's slot (deferred types follow in the order of
// UnitRegistry::deferred_name).
constexpr int kFirstDeferred = static_cast<int>(UnitRegistry::kFirstDeferredSlot);

bool significant(const std::string& line) {
  return !line.empty() && line[0] != '@' && line.find_first_not_of(' ') != std::string::npos;
}

// Reads the next significant line of the name file into `line` (kLine characters, blank-padded to
// kBuffer); false at the end of the file.
bool next_line(common::UnitFile& f, std::string& line) {
  while (f.read_line(line, kLine) == common::IoStatus::Ok) {
    if (!significant(line)) continue;
    line.resize(kBuffer, ' ');
    return true;
  }
  return false;
}

// The message block of a name-file line whose unit cannot be used, then the stop. `write`
// takes each line (the listing file, or the console before the listing file exists).
template <class Write>
[[noreturn]] void bad_unit(Write write, const std::string& original, int64_t unit, std::string_view why) {
  std::string line;
  fortran::put_free(line, "ERROR IN NAME & UNIT NUMBER FILE ON LINE:");
  write(line);
  line.assign(1, ' ');
  line.append(original, 0, kLine);
  write(line);
  line.assign(" UNIT NUMBER ");
  fortran::put_i(line, unit, 3);
  line += why;
  write(line);
  write("");
  line.clear();
  fortran::put_free(line, "VELTRAK RESERVES THE FOLLOWING UNIT NUMBERS:");
  write(line);
  line.clear();
  for (int32_t u : UnitRegistry::kReserved) fortran::put_i(line, u, 4);
  write(line);
  common::stop(common::kExitError);
}

constexpr std::string_view kReservedWhy = " IS RESERVED. PICK ANOTHER NUMBER.";
constexpr std::string_view kInvalidWhy = " IS NOT A VALID UNIT NUMBER.";
constexpr std::string_view kTakenWhy = " IS ALREADY IN USE. PICK ANOTHER NUMBER.";

bool reserved(int64_t unit) {
  return std::find(UnitRegistry::kReserved.begin(), UnitRegistry::kReserved.end(), unit) !=
         UnitRegistry::kReserved.end();
}

// The file types: what their files hold, as messages name them, and whether the run reads them
// (the composite budget file may be read or built).
struct FileType {
  std::string_view type, use;
  bool read;
};
constexpr FileType kFileTypes[] = {{"DIS", "DIS FILE", true},
                                   {"BUDGET", "BUDGET FILE", true},
                                   {"HEAD(BINARY)", "BINARY HEAD FILE", true},
                                   {"STR", "STR FILE", true},
                                   {"MAIN", "MAIN DATA FILE", true},
                                   {"HEAD", "HEAD FILE", true},
                                   {"DATA", "DATA FILE", true},
                                   {"CBF", "COMPOSITE BUDGET FILE", false},
                                   {"LOCATIONS", "STARTING-LOCATIONS FILE", true},
                                   {"TIME", "TIME-POINT FILE", true},
                                   {"ENDPOINT", "ENDPOINT FILE", false},
                                   {"PATHLINE", "PATHLINE FILE", false},
                                   {"TIME-SERIES", "TIME-SERIES FILE", false},
                                   {"LIST", "LISTING FILE", false}};

const FileType* file_type(std::string_view type) {
  for (const FileType& t : kFileTypes)
    if (t.type == type) return &t;
  return nullptr;
}

bool read_type(std::string_view type) {
  const FileType* t = file_type(type);
  return t && t->read;
}

// Reads the unit word (the absolute value of an integer) and the file-name word of `line`.
int64_t unit_and_name(Session& s, std::string& line, int& icol, std::string& name, int32_t iout) {
  int istart, istop;
  int32_t n = 0;
  float r;
  urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, s.registry.name_file_unit);
  int64_t unit = n < 0 ? -static_cast<int64_t>(n) : n;
  urword(s.io, line, icol, istart, istop, kLocate, n, r, iout, s.registry.name_file_unit);
  name.assign(word_at(line, istart, istop));
  if (name.size() > kLine) name.resize(kLine);
  return unit;
}

// The listing file is opened before the entries that follow it, so the files they name for
// reading are announced to the unit table first: a listing file named like one of them is then
// refused before it is written. Leaves the name file where it was (`after_first` tells whether
// that is after its first significant line).
void announce_inputs(Session& s, common::UnitFile& nam, bool after_first) {
  std::string line, name;
  while (next_line(nam, line)) {
    int icol = 1, istart, istop;
    int32_t n = 0;
    float r;
    urword(s.io, line, icol, istart, istop, kUpper, n, r, -1, s.registry.name_file_unit);
    std::string type(word_at(line, istart, istop).substr(0, kTypeLength));
    if (!read_type(type)) continue;
    int64_t unit = unit_and_name(s, line, icol, name, -1);
    // A deferred file given unit 0 keeps its default unit.
    const UnitRegistry& reg = s.registry;
    for (int k = kFirstDeferred; unit == 0 && k < UnitRegistry::kSlots; ++k)
      if (reg.slot_type[static_cast<size_t>(k)] == type) unit = reg.deferred_unit[static_cast<size_t>(k - kFirstDeferred)];
    if (unit > 0 && unit <= INT32_MAX) s.io.units.expect_read(static_cast<int>(unit), name, file_use(type));
  }
  nam.rewind();
  if (after_first) next_line(nam, line);
}

}  // namespace

std::string file_use(std::string_view type) {
  if (const FileType* t = file_type(type)) return std::string(t->use);
  return std::string(type) + " FILE";
}

void read_name_file(Session& s, std::string_view banner) {
  UnitRegistry& reg = s.registry;
  common::UnitTable& units = s.io.units;

  // Messages written before the listing file exists go to a discardable scratch file.
  if (!units.open(reg.listing_unit, "", common::OpenStatus::Scratch, common::Form::Text)) {
    std::string msg = " ERROR OPENING FILE TO UNIT ";
    fortran::put_i(msg, reg.listing_unit, 3);
    s.io.con.line(msg);
    common::stop(common::kExitError);
  }

  // The name file.
  show_prompt(s, "ENTER THE NAME FILE:");
  std::string name;
  getstr(s, name, kLine, -1, kHelpLabelNameFile);
  int32_t nunit = reg.name_file_unit;
  opnfil(s.io, nunit, name, kOpenOld, reg.listing_unit, reg.batch);
  putstr(s, name);
  common::UnitFile& nam = units.at(nunit);

  // 3-4. The first significant line may name the listing file.
  std::string line, original;
  bool any = next_line(nam, line);
  if (any) {
    original = line;
    int icol = 1, istart, istop;
    int32_t n = 0;
    float r;
    urword(s.io, line, icol, istart, istop, kUpper, n, r, 0, nunit);
    std::string listing_name;
    const bool has_list = word_at(line, istart, istop) == "LIST";
    if (has_list) {
      int64_t unit = unit_and_name(s, line, icol, listing_name, 0);
      // The listing unit must not take the place of a file of the run (the name file, the
      // response and help files, or the files that later open on the reserved units).
      auto to_console = [&](std::string_view l) { s.io.con.line(l); };
      if (unit == 0 || unit > INT32_MAX) bad_unit(to_console, original, unit, kInvalidWhy);
      if (reserved(unit) && unit != kListingUnit) bad_unit(to_console, original, unit, kReservedWhy);
      units.close(reg.listing_unit);
      reg.listing_unit = static_cast<int32_t>(unit);
    } else {
      listing_name = std::string(kListingFile);
      nam.rewind();
      units.close(reg.listing_unit);
    }
    announce_inputs(s, nam, has_list);

    // The listing file, new or replaced.
    int32_t lunit = reg.listing_unit;
    units.set_use(lunit, file_use("LIST"));
    opnfil(s.io, lunit, listing_name, kOpenOldOrNew, 0, reg.batch);
    reg.listing_name = listing_name;
    common::UnitFile& out = units.at(lunit);
    std::string head(banner.substr(0, kBannerLength));
    head.resize(kBannerLength, ' ');
    out.write_line(head);
    out.write_line("");

    // 6-7. The file entries.
    std::vector<int64_t> used;
    while (next_line(nam, line)) {
      original = line;
      icol = 1;
      urword(s.io, line, icol, istart, istop, kUpper, n, r, lunit, nunit);
      std::string type(word_at(line, istart, istop).substr(0, kTypeLength));
      int slot = -1;
      for (int k = 0; k < UnitRegistry::kSlots && !type.empty(); ++k)
        if (reg.slot_type[static_cast<size_t>(k)] == type) {
          slot = k;
          break;
        }
      if (slot < 0 && type != "DATA") {
        out.write_line(" SKIPPING UNRECOGNIZED FILE TYPE: " + std::string(trimmed(type)));
        continue;
      }
      std::string fname;
      int64_t unit = unit_and_name(s, line, icol, fname, lunit);
      auto to_listing = [&](std::string_view l) { out.write_line(l); };
      if (reserved(unit)) bad_unit(to_listing, original, unit, kReservedWhy);
      // A file opened now on unit 0 would count as "not given" for every later reader, and one
      // unit cannot hold two files: either would lose a file of the run without a word. (A
      // deferred file given unit 0 keeps its default unit.)
      const bool deferred = slot >= kFirstDeferred;
      if (unit > INT32_MAX || (unit == 0 && !deferred)) bad_unit(to_listing, original, unit, kInvalidWhy);
      if (unit != 0) {
        if (unit == lunit || std::find(used.begin(), used.end(), unit) != used.end())
          bad_unit(to_listing, original, unit, kTakenWhy);
        used.push_back(unit);
      }
      int32_t u = static_cast<int32_t>(unit);
      if (u != 0) units.set_use(u, file_use(type));
      if (type == "MAIN") reg.main_unit = u;
      const bool binary = type == "BUDGET" || type == "HEAD(BINARY)";
      if (binary) u = -u;
      if (slot >= 0) reg.slot_unit[static_cast<size_t>(slot)] = u;
      std::string msg = " FILE UNIT NUMBER ";
      if (deferred) {
        reg.deferred_name[static_cast<size_t>(slot - kFirstDeferred)] = fname;
        fortran::put_i(msg, u, 3);
        msg += " WILL BE CONNECTED TO <";
      } else {
        int32_t ou = u;
        opnfil(s.io, ou, fname, kOpenOld, lunit, reg.batch);
        fortran::put_i(msg, u, 3);
        msg += " HAS BEEN CONNECTED TO <";
      }
      msg += trimmed(fname);
      msg += ">";
      out.write_line(msg);
    }
  }

  // A name file without significant lines leaves the listing on the scratch unit.
  units.at(reg.listing_unit).write_line("");
  units.close(nunit);
}

}  // namespace partrack
