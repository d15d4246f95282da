// The constants of a partrack run: banner, default file names, unit numbers and size limits.
#pragma once

#include <cstdint>
#include <string_view>

namespace partrack {

inline constexpr std::string_view kBanner = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";
inline constexpr size_t kBannerLength = 80;  // the banner is an 80-character, blank-filled field
inline constexpr std::string_view kResponseFile = "vtrak.rsp";
inline constexpr std::string_view kHelpFile = "vtrak.hlp";
inline constexpr std::string_view kShortHelpFile = "vtrak.shp";
inline constexpr std::string_view kSearchPathFile = "vtsearch";
inline constexpr std::string_view kListingFile = "summary.pth";

// The folder prefix in "vtsearch" may be longer than the 132 characters a help path once had
// room for: folders of today are often nested deeper, and a cut prefix would silently lose the
// help files.
inline constexpr size_t kSearchPathLength = 1024;

inline constexpr int64_t kLENA = 50'000'000;        // words of the master work array at most
inline constexpr int32_t kMaxParticles = 500'000;   // default particle capacity
inline constexpr int64_t kMAXSIZ = 15'000'000;      // bytes of the composite budget file at most
inline constexpr int32_t kRecordLengthUnit = 1;     // direct-access record lengths count bytes

// Units of the start-up.
inline constexpr int32_t kRecordUnit = 85;     // response file being recorded
inline constexpr int32_t kReplayUnit = 86;     // scratch copy of a response file being replayed
inline constexpr int32_t kHelpUnit = 87;       // help file
inline constexpr int32_t kSearchUnit = 88;     // search-path file
inline constexpr int32_t kShortHelpUnit = 89;  // short-help file
inline constexpr int32_t kNameFileUnit = 91;   // name file
inline constexpr int32_t kListingUnit = 97;    // listing file (default)

}  // namespace partrack
