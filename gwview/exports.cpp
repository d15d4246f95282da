// VTK and CSV exports of record files and of the grid.
#include "gwview/exports.h"

#include <charconv>
#include <cmath>
#include <string>

#include "gwview/fail.h"
#include "gwview/model.h"
#include "gwview/output_file.h"
#include "gwview/records.h"
#include "gwview/vtk_xml.h"

namespace gwview {

namespace {

// ---- CSV ----

// A real in plain decimal notation, the shortest that reads back as the same float.
void put_real(std::string& line, float v) {
  // Fixed notation of a float takes at most 39 digits before the point, or about 46 after it for
  // the tiniest values, so 64 bytes are enough and the result's error code is not needed.
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
  line.append(b, r.ptr);
}

void put_int(std::string& line, int64_t v) {
  // The longest int64_t has 20 characters with its sign.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  line.append(b, r.ptr);
}

// Collects one CSV line through chained calls, so the order of the calls is the order of the
// columns. A comma goes in front of every value but the first, which is recognised by the empty
// line: i(3).r(0.5) gives "3,0.5".
struct CsvRow {
  std::string line;
  CsvRow& i(int64_t v) {
    if (!line.empty()) line += ',';
    put_int(line, v);
    return *this;
  }
  CsvRow& r(float v) {
    if (!line.empty()) line += ',';
    put_real(line, v);
    return *this;
  }
};

// ---- VTK: particles ----

std::vector<VtkArray> vertex_cells(uint64_t n) {
  // Makes each point a vertex cell of its own. Offsets are the end positions in the connectivity,
  // so three points give connectivity 0, 1, 2 and offsets 1, 2, 3. n is captured by value because
  // the functions run after this call has returned.
  return {{"Verts", "connectivity", "Int64", 1, n,
           [n](VtkValues& v) {
             for (uint64_t k = 0; k < n; ++k) v.i64(static_cast<int64_t>(k));
           }},
          {"Verts", "offsets", "Int64", 1, n, [n](VtkValues& v) {
             for (uint64_t k = 1; k <= n; ++k) v.i64(static_cast<int64_t>(k));
           }}};
}

void export_particles_vtk(common::Io& io, const Options& o, const ViewModel& m, const RecordStore& f,
                          common::UnitFile& out) {
  const RecordSummary& s = f.summary();
  // One point per record. Each per-point array below is declared with this count, so its function
  // must put out exactly n tuples.
  const uint64_t n = static_cast<uint64_t>(s.count);
  std::vector<VtkArray> arrays;
  using PL = PathlineRecord;
  // The counts for the piece element; they have to agree with the arrays pushed in the same
  // branch.
  std::string piece;
  if (f.kind() == OutputKind::Pathline) {
    // Arrays point by point along the grouped paths.
    auto along = [&f](std::function<void(VtkValues&, const PL&)> put) {
      // No values are stored: each array walks the paths again when it is written. Since all of
      // them use the same walk, entry k of every array belongs to the same point.
      return [&f, put](VtkValues& v) {
        f.each_path([&](const PL& r, bool) { put(v, r); }, [](const PL&) {});
      };
    };
    arrays.push_back({"Points", "", "Float32", 3, n, along([](VtkValues& v, const PL& r) {
                        v.f32(r.x);
                        v.f32(r.y);
                        v.f32(r.z);
                      })});
    arrays.push_back({"PointData", "particle", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.ip); })});
    // The sign of t serves as a flag: a record with t = -40 gets time 40 here and time_point 1 in
    // the next array.
    arrays.push_back({"PointData", "time", "Float32", 1, n, along([](VtkValues& v, const PL& r) { v.f32(std::fabs(r.t)); })});
    arrays.push_back({"PointData", "time_point", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.t < 0 ? 1 : 0); })});
    arrays.push_back({"PointData", "layer", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.k); })});
    arrays.push_back({"PointData", "column", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.j); })});
    arrays.push_back({"PointData", "row", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.i); })});
    arrays.push_back({"PointData", "local_z", "Float32", 1, n, along([](VtkValues& v, const PL& r) { v.f32(r.zl); })});
    arrays.push_back({"PointData", "time_step", "Int32", 1, n, along([](VtkValues& v, const PL& r) { v.i32(r.kstp); })});
    // Must equal the number of nonzero entries in points_of, since the offsets array below puts
    // out one value for each of those.
    const uint64_t lines = static_cast<uint64_t>(s.particles);
    // The points already stand path by path, so the connectivity just counts through them and the
    // offsets alone cut it into lines.
    arrays.push_back({"Lines", "connectivity", "Int64", 1, n, [n](VtkValues& v) {
                        for (uint64_t k = 0; k < n; ++k) v.i64(static_cast<int64_t>(k));
                      }});
    arrays.push_back({"Lines", "offsets", "Int64", 1, lines, [&s](VtkValues& v) {
                        // Running end of each line: point counts 3, 0, 2 give offsets 3 and 5. A
                        // particle without points gets no line. The counts must come in the order
                        // in which each_path visits the paths.
                        int64_t at = 0;
                        for (uint32_t c : s.points_of)
                          if (c > 0) v.i64(at += c);
                      }});
    piece = "NumberOfPoints=\"" + std::to_string(n) + "\" NumberOfVerts=\"0\" NumberOfLines=\"" +
            std::to_string(lines) + "\" NumberOfStrips=\"0\" NumberOfPolys=\"0\"";
  } else if (f.kind() == OutputKind::TimeSeries) {
    using TS = TimeSeriesRecord;
    // Here the points follow the order of f.each, with no grouping by particle, and each becomes a
    // separate vertex.
    auto each = [&f](std::function<void(VtkValues&, const TS&)> put) {
      return [&f, put](VtkValues& v) { f.each([&](const TS& r) { put(v, r); }); };
    };
    arrays.push_back({"Points", "", "Float32", 3, n, each([](VtkValues& v, const TS& r) {
                        v.f32(r.x);
                        v.f32(r.y);
                        v.f32(r.z);
                      })});
    arrays.push_back({"PointData", "time_point", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.itp); })});
    arrays.push_back({"PointData", "particle", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.ip); })});
    arrays.push_back({"PointData", "time", "Float32", 1, n, each([](VtkValues& v, const TS& r) { v.f32(r.t); })});
    arrays.push_back({"PointData", "layer", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.k); })});
    arrays.push_back({"PointData", "column", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.j); })});
    arrays.push_back({"PointData", "row", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.i); })});
    arrays.push_back({"PointData", "local_z", "Float32", 1, n, each([](VtkValues& v, const TS& r) { v.f32(r.zl); })});
    arrays.push_back({"PointData", "time_step", "Int32", 1, n, each([](VtkValues& v, const TS& r) { v.i32(r.kstp); })});
    for (VtkArray& a : vertex_cells(n)) arrays.push_back(std::move(a));
    piece = "NumberOfPoints=\"" + std::to_string(n) + "\" NumberOfVerts=\"" + std::to_string(n) +
            "\" NumberOfLines=\"0\" NumberOfStrips=\"0\" NumberOfPolys=\"0\"";
  } else {
    using EP = EndpointRecord;
    auto each = [&f](std::function<void(VtkValues&, const EP&)> put) {
      return [&f, put](VtkValues& v) { f.each([&](const EP& r) { put(v, r); }); };
    };
    const ViewModel* mm = &m;
    arrays.push_back({"Points", "", "Float32", 3, n, each([mm](VtkValues& v, const EP& r) {
                        v.f32(r.x);
                        v.f32(r.y);
                        // The elevation is worked out from the final cell and the local z, so this
                        // branch needs the model as well as the records.
                        v.f32(static_cast<float>(mm->elevation(r.j, r.i, r.k, r.zl)));
                      })});
    // Pairs an array name with a member pointer, so that one lambda per type can serve every field
    // in the tables below.
    struct IntField {
      const char* name;
      int32_t EP::*field;
    };
    struct RealField {
      const char* name;
      float EP::*field;
    };
    // Fields ending in 0 hold the start of the path, the ones without it the end; the array names
    // follow that.
    const IntField ints[] = {{"final_zone", &EP::izone},   {"layer", &EP::k},          {"column", &EP::j},
                             {"row", &EP::i},              {"start_layer", &EP::k0},   {"start_column", &EP::j0},
                             {"start_row", &EP::i0},       {"start_zone", &EP::izone0}, {"release_step", &EP::kstp},
                             {"termination_code", &EP::icode}};
    const RealField reals[] = {{"local_z", &EP::zl},       {"time", &EP::t},          {"start_x", &EP::x0},
                               {"start_y", &EP::y0},       {"start_local_z", &EP::zl0}, {"release_time", &EP::tr}};
    // The member pointer is copied into the lambda because this table goes out of scope before
    // write_vtk runs the functions.
    for (const RealField& rf : reals)
      arrays.push_back({"PointData", rf.name, "Float32", 1, n,
                        each([p = rf.field](VtkValues& v, const EP& r) { v.f32(r.*p); })});
    for (const IntField& fi : ints)
      arrays.push_back({"PointData", fi.name, "Int32", 1, n,
                        each([p = fi.field](VtkValues& v, const EP& r) { v.i32(r.*p); })});
    for (VtkArray& a : vertex_cells(n)) arrays.push_back(std::move(a));
    piece = "NumberOfPoints=\"" + std::to_string(n) + "\" NumberOfVerts=\"" + std::to_string(n) +
            "\" NumberOfLines=\"0\" NumberOfStrips=\"0\" NumberOfPolys=\"0\"";
  }
  (void)io;
  (void)o;
  // The functions in arrays are handed over here, so whatever they hold by reference or pointer
  // (f, its summary and the model) must still be alive.
  write_vtk(out, "PolyData", piece, arrays);
}

// ---- VTK: the grid ----

// Every hexahedron of the grid: the cells of each layer (J fastest, then I), and after a layer
// with a confining bed the cells of that bed.
void each_hex(const ViewModel& m,
              const std::function<void(int32_t j, int32_t i, int32_t k, bool bed, double zb, double zt)>& f) {
  const partrack::GridModel& g = m.grid;
  // Every cell array and the points go through this one walk, which is what makes their cell
  // numbering agree. Changing the order here changes it for all of them together.
  for (int32_t k = 1; k <= g.NLAY; ++k) {
    for (int32_t i = 1; i <= g.NROW; ++i)
      for (int32_t j = 1; j <= g.NCOL; ++j) f(j, i, k, false, m.bottom(j, i, k), m.top(j, i, k));
    // A bed lies between two layers, so the last layer is not asked. With a bed under layer 1 of
    // 2, the order is layer 1, bed, layer 2.
    if (k < g.NLAY && g.CBINDEX[static_cast<size_t>(k - 1)] > 0)
      for (int32_t i = 1; i <= g.NROW; ++i)
        for (int32_t j = 1; j <= g.NCOL; ++j) f(j, i, k, true, m.bed_bottom(j, i, k), m.bottom(j, i, k));
  }
}

void export_grid_vtk(const ViewModel& m, common::UnitFile& out) {
  const partrack::GridModel& g = m.grid;
  // Has to equal the number of calls each_hex makes: the layer cells plus one sheet of columns by
  // rows for each bed. A grid of 4 by 3 by 2 with one bed has 24 + 12 = 36 cells and 288 points.
  const uint64_t cells = static_cast<uint64_t>(g.cells()) +
                         static_cast<uint64_t>(g.NCBD) * static_cast<uint64_t>(g.NCOL) * static_cast<uint64_t>(g.NROW);
  const ViewModel* mm = &m;
  std::vector<VtkArray> arrays;
  // Each cell gets eight corners of its own, shared with no neighbour, so adjacent cells may have
  // different tops and bottoms.
  arrays.push_back({"Points", "", "Float32", 3, cells * 8, [mm](VtkValues& v) {
                      each_hex(*mm, [&](int32_t j, int32_t i, int32_t, bool, double zb, double zt) {
                        const float xl = static_cast<float>(mm->x_left(j)), xr = static_cast<float>(mm->x_right(j));
                        const float yl = static_cast<float>(mm->y_low(i)), yh = static_cast<float>(mm->y_high(i));
                        // Bottom face first, then top: VTK numbers a hexahedron's corners 0 to 3
                        // on one face and 4 to 7 on the opposite one.
                        const float z[2] = {static_cast<float>(zb), static_cast<float>(zt)};
                        for (float zz : z) {
                          // Goes round the face from the low corner; a zigzag order would give a
                          // twisted cell.
                          const float c[4][2] = {{xl, yl}, {xr, yl}, {xr, yh}, {xl, yh}};
                          for (const auto& p : c) {
                            v.f32(p[0]);
                            v.f32(p[1]);
                            v.f32(zz);
                          }
                        }
                      });
                    }});
  // Adds one integer per cell, computed by val from the cell's indices. val is captured by value
  // since it is first called when the array is written, after this call has ended.
  auto cell_array = [&](const char* name, std::function<int32_t(int32_t, int32_t, int32_t, bool)> val) {
    arrays.push_back({"CellData", name, "Int32", 1, cells, [mm, val](VtkValues& v) {
                        each_hex(*mm, [&](int32_t j, int32_t i, int32_t k, bool bed, double, double) {
                          v.i32(val(j, i, k, bed));
                        });
                      }});
  };
  cell_array("layer", [](int32_t, int32_t, int32_t k, bool) { return k; });
  cell_array("column", [](int32_t j, int32_t, int32_t, bool) { return j; });
  cell_array("row", [](int32_t, int32_t i, int32_t, bool) { return i; });
  cell_array("confining_bed", [](int32_t, int32_t, int32_t, bool bed) { return bed ? 1 : 0; });
  // Without IBOUND these two arrays are left out instead of being filled with a default.
  if (m.has_ibound()) {
    // A bed cell carries the values of the layer above it.
    cell_array("ibound", [mm](int32_t j, int32_t i, int32_t k, bool) { return mm->grid.IBOUND[mm->grid.cell(j, i, k)]; });
    cell_array("zone", [mm](int32_t j, int32_t i, int32_t k, bool) { return mm->zone[mm->grid.cell(j, i, k)]; });
  }
  // Corners were written cell by cell, so cell k, counted from 0, owns points 8k to 8k + 7 and no
  // lookup is needed.
  arrays.push_back({"Cells", "connectivity", "Int64", 1, cells * 8, [cells](VtkValues& v) {
                      for (uint64_t k = 0; k < cells * 8; ++k) v.i64(static_cast<int64_t>(k));
                    }});
  // End positions again: 8, 16, 24 and so on, one for each cell.
  arrays.push_back({"Cells", "offsets", "Int64", 1, cells, [cells](VtkValues& v) {
                      for (uint64_t k = 1; k <= cells; ++k) v.i64(static_cast<int64_t>(8 * k));
                    }});
  arrays.push_back({"Cells", "types", "UInt8", 1, cells, [cells](VtkValues& v) {
                      constexpr uint8_t kHexahedron = 12;
                      for (uint64_t k = 0; k < cells; ++k) v.u8(kHexahedron);
                    }});
  write_vtk(out, "UnstructuredGrid",
            "NumberOfPoints=\"" + std::to_string(cells * 8) + "\" NumberOfCells=\"" + std::to_string(cells) + "\"",
            arrays);
}

}  // namespace

// Loads the model in either case, then exports the grid when no record file is named and the
// particles otherwise. Commit comes after the last write, and the "wrote" line only after the
// commit.
void export_vtk(common::Io& io, const Options& o) {
  ViewModel m;
  load_model(io, o.dis, o.main, m);
  if (o.file.empty()) {
    OutputFile out(io, o.out);
    export_grid_vtk(m, out.file());
    out.commit();
    io.con.line("wrote " + o.out);
    return;
  }
  // Constructed before the output file, so that a stop while opening the records comes before the
  // output is touched.
  const RecordStore f(io, m, o.file, o.kind);
  OutputFile out(io, o.out);
  export_particles_vtk(io, o, m, f, out.file());
  out.commit();
  io.con.line("wrote " + o.out);
}

// Writes one row per record in the order of f.each. The heading and the rows gather in text, which
// goes to the file in large pieces, and the column order of each heading must be kept in step with
// the chain of calls under it.
void export_csv(common::Io& io, const Options& o) {
  ViewModel m;
  load_model(io, o.dis, o.main, m);
  const RecordStore f(io, m, o.file, o.kind);
  OutputFile out(io, o.out);
  common::UnitFile& u = out.file();
  std::string text;
  auto row = [&](CsvRow& r) {
    text += r.line;
    text += '\n';
    // Flushes once the buffer has passed 1 MiB; what remains is written after the last record.
    if (text.size() > (size_t{1} << 20)) {
      u.write_text(text);
      text.clear();
    }
  };
  if (f.kind() == OutputKind::Pathline) {
    text = "particle,x,y,local_z,z,time,column,row,layer,node,time_step\n";
    f.each([&](const PathlineRecord& p) {
      CsvRow r;
      // The time keeps its stored sign here, unlike in the VTK export, which splits it into a time
      // and a flag.
      r.i(p.ip).r(p.x).r(p.y).r(p.zl).r(p.z).r(p.t).i(p.j).i(p.i).i(p.k).i(p.node).i(p.kstp);
      row(r);
    });
  } else if (f.kind() == OutputKind::TimeSeries) {
    text = "time_point,particle,column,row,layer,node,x,y,z,local_z,time,time_step\n";
    f.each([&](const TimeSeriesRecord& p) {
      CsvRow r;
      r.i(p.itp).i(p.ip).i(p.j).i(p.i).i(p.k).i(p.node).r(p.x).r(p.y).r(p.z).r(p.zl).r(p.t).i(p.kstp);
      row(r);
    });
  } else {
    text =
        "record,final_zone,final_column,final_row,final_layer,final_node,final_x,final_y,final_local_z,final_time,"
        "start_x,start_y,start_local_z,start_column,start_row,start_layer,start_node,start_zone,release_step,"
        "termination_code,release_time\n";
    // Numbers the rows from 1, in the order the records are visited.
    int64_t n = 0;
    f.each([&](const EndpointRecord& p) {
      CsvRow r;
      r.i(++n).i(p.izone).i(p.j).i(p.i).i(p.k).i(p.node).r(p.x).r(p.y).r(p.zl).r(p.t).r(p.x0).r(p.y0).r(p.zl0);
      // Continues the same row, from the start cell on; row must be called only after both chains.
      r.i(p.j0).i(p.i0).i(p.k0).i(p.node0).i(p.izone0).i(p.kstp).i(p.icode).r(p.tr);
      row(r);
    });
  }
  // Writes the last partial piece. With no records this is the heading alone.
  u.write_text(text);
  out.commit();
  io.con.line("wrote " + o.out);
}

}  // namespace gwview
