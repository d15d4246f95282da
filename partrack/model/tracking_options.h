// Every answer of the tracking dialogue for one run: release and stop times, where the flow data
// come from, what is written, how particles start and move, weak sinks and the stop zone.
// Filled once by datin; read-only afterwards (driver, tracking, particle generator, writers).
#pragma once

#include <cstdint>
#include <string>

namespace partrack {

struct TrackingOptions {
  // Absolute simulation time from which tracking time is counted (0 for steady-state models).
  float reference_time = 0.0f;
  // Reference stress period and time step: 1 and 1 for steady-state models; 0 and 0 while the
  // reference time is given as a value (until it is resolved into a period and step).
  int32_t reference_period = 0;
  int32_t reference_step = 0;
  float relative_time = 0.0f;  // fraction (0 to 1) of the reference time step
  float stop_time = 1.0e30f;   // tracking time after which tracking stops
  // 1 steady-state model; 3 read the flow model's files and generate a composite budget file;
  // 2 read an existing composite budget file.
  int32_t flow_data_option = 0;
  std::string cbf_name;  // composite budget file name (80 characters at most)

  int32_t output_mode = 0;         // 0 endpoints, 1 pathlines, 2 time series
  int32_t time_points_wanted = 0;  // 0/1; always 1 in time-series mode
  int32_t time_point_source = 0;   // 0 constant interval, 1 values read from the time-point file
  float time_interval = 0.0f;      // already multiplied by the conversion factor
  int32_t max_time_points = 0;     // source 0 only; source 1 takes it from the time-point file

  int32_t start_location_option = 0;  // 1 from a starting-locations file, 2 generated
  int32_t store_locations = 0;        // 1: generated locations are also written to a file

  int32_t direction = 0;                // 0 forward, 1 backward
  int32_t weak_sink_option = 0;         // 0 pass through, 1 stop, 2 stop above the threshold
  float weak_sink_threshold = 0.99f;    // discharge fraction; never above 0.99
  int32_t stop_zone = 0;                // 0 none, else a zone code of 2 or more
  int32_t endpoint_option = 0;          // 0 all particles, 1 only those ending in the stop zone
  int32_t output_format = 0;            // 0 full, 1 compact, 2 binary
};

}  // namespace partrack
