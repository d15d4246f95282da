// A writer of VTK XML files (PolyData .vtp, UnstructuredGrid .vtu) in the appended raw binary
// encoding: the XML head lists every array with its offset, then the arrays follow one after
// another, each its byte count (UInt64) and its values, little-endian. Arrays are produced by
// callbacks that are called one array at a time, so that nothing needs to be held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "common/units.h"

namespace gwview {

class VtkValues {
 public:
  explicit VtkValues(common::UnitFile& f) : f_(f) { buf_.reserve(kBuffer); }
  void f32(float v) {
    unsigned char b[4];
    common::put_le_f32(b, v);
    put(b, 4);
  }
  void i32(int32_t v) {
    unsigned char b[4];
    common::put_le_i32(b, v);
    put(b, 4);
  }
  void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
  void u8(uint8_t v) { put(&v, 1); }
  void u64(uint64_t v) {
    unsigned char b[8];
    common::put_le_u64(b, v);
    put(b, 8);
  }
  void text(const std::string& s) { put(s.data(), s.size()); }
  void flush();

 private:
  static constexpr size_t kBuffer = size_t{1} << 20;
  void put(const void* p, size_t n);
  common::UnitFile& f_;
  std::vector<unsigned char> buf_;
};

struct VtkArray {
  std::string section;  // "Points", "PointData", "CellData", "Verts", "Lines", "Cells"
  std::string name;     // empty for the points
  const char* type;     // "Float32", "Int32", "Int64", "UInt8"
  int components;
  uint64_t count;       // tuples
  std::function<void(VtkValues&)> write;  // writes count * components values
};

// Writes a whole file: `dataset` "PolyData" or "UnstructuredGrid", the piece's attributes (such
// as NumberOfPoints="8"), and the arrays grouped by section in the order given.
void write_vtk(common::UnitFile& f, const std::string& dataset, const std::string& piece_attributes,
               const std::vector<VtkArray>& arrays);

}  // namespace gwview
