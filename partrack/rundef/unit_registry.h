// Which file of the name file is on which unit: the 17 file-type slots, the listing and main data
// units, the deferred files that later questions open, and the reserved units 85 to 99.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace partrack {

struct UnitRegistry {
  static constexpr int kSlots = 17;
  // Slot keywords (1-based slot n at index n-1); slots 2..6 are blank.
  std::array<std::string, kSlots> slot_type{"DIS",  "",     "",    "",          "",         "",
                                            "BUDGET", "HEAD(BINARY)", "STR", "MAIN", "HEAD", "CBF",
                                            "LOCATIONS", "TIME", "ENDPOINT", "PATHLINE", "TIME-SERIES"};
  std::array<int32_t, kSlots> slot_unit{};  // 0 = not given; "BUDGET" and "HEAD(BINARY)" negative once read
  int32_t main_unit = 0;
  int32_t listing_unit = 97;
  std::string listing_name;  // the listing file, once the name file has named it
  int32_t name_file_unit = 91;
  // Deferred files, in this order: CBF, LOCATIONS, TIME, ENDPOINT, PATHLINE, TIME-SERIES; deferred
  // file d has slot kFirstDeferredSlot + d (an index of slot_type and slot_unit).
  static constexpr size_t kFirstDeferredSlot = 11;
  static constexpr size_t kCbf = 0, kLocations = 1, kTime = 2, kEndpoint = 3, kPathline = 4, kTimeSeries = 5;
  std::array<std::string, 6> deferred_name{};
  std::array<int32_t, 6> deferred_unit{90, 96, 98, 93, 92, 94};
  static constexpr std::array<int32_t, 15> kReserved{91, 92, 93, 94, 95, 96, 97, 98, 99, 90, 85, 86, 87, 88, 89};
  int32_t batch = 0;   // 1 in batch mode
  int32_t silent = 0;  // 1 when the console is silent

  // The unit of a slot keyword's file (0 when not given).
  int32_t unit_of(const std::string& type) const {
    for (int n = 0; n < kSlots; ++n)
      if (!type.empty() && slot_type[n] == type) return slot_unit[n];
    return 0;
  }
};

}  // namespace partrack
