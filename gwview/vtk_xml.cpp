// VTK XML in the appended raw encoding.
#include "gwview/vtk_xml.h"

#include <cstring>

namespace gwview {

void VtkValues::put(const void* p, size_t n) {
  // Flushing first keeps the buffer within kBuffer, unless a single piece is larger than that;
  // such a piece is still held whole.
  if (buf_.size() + n > kBuffer) flush();
  const unsigned char* b = static_cast<const unsigned char*>(p);
  buf_.insert(buf_.end(), b, b + n);
}

void VtkValues::flush() {
  if (!buf_.empty()) f_.write_bytes(buf_.data(), buf_.size());
  buf_.clear();
}

namespace {

size_t type_bytes(const char* type) {
  if (std::strcmp(type, "Float32") == 0 || std::strcmp(type, "Int32") == 0) return 4;
  if (std::strcmp(type, "UInt8") == 0) return 1;
  return 8;
}

}  // namespace

void write_vtk(common::UnitFile& f, const std::string& dataset, const std::string& piece_attributes,
               const std::vector<VtkArray>& arrays) {
  std::string head = "<?xml version=\"1.0\"?>\n<VTKFile type=\"";
  head += dataset;
  head += "\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt64\">\n  <";
  head += dataset;
  head += ">\n    <Piece ";
  head += piece_attributes;
  head += ">\n";
  // Offsets count from the byte after the underscore that ends the head.
  uint64_t offset = 0;
  std::string open;
  for (const VtkArray& a : arrays) {
    // Only neighbouring arrays share a section element, so arrays of one section must stand
    // together in the list.
    if (a.section != open) {
      if (!open.empty()) head += "      </" + open + ">\n";
      open = a.section;
      head += "      <" + open + ">\n";
    }
    head += "        <DataArray type=\"" + std::string(a.type) + "\"";
    if (!a.name.empty()) head += " Name=\"" + a.name + "\"";
    head += " NumberOfComponents=\"" + std::to_string(a.components) + "\" format=\"appended\" offset=\"" +
            std::to_string(offset) + "\"/>\n";
    // Eight bytes for the count, then the values: 10 tuples of 3 Float32 advance the offset by 8 +
    // 120 = 128.
    offset += 8 + a.count * static_cast<uint64_t>(a.components) * type_bytes(a.type);
  }
  if (!open.empty()) head += "      </" + open + ">\n";
  head += "    </Piece>\n  </" + dataset + ">\n  <AppendedData encoding=\"raw\">\n   _";
  VtkValues v(f);
  v.text(head);
  for (const VtkArray& a : arrays) {
    // a.write must produce exactly this many bytes, or the offsets already written in the head no
    // longer match the arrays after it.
    v.u64(a.count * static_cast<uint64_t>(a.components) * type_bytes(a.type));
    a.write(v);
  }
  v.text("\n  </AppendedData>\n</VTKFile>\n");
  // VtkValues does not flush on destruction, so the tail still in the buffer has to be written
  // here.
  v.flush();
}

}  // namespace gwview
