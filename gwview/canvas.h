// One drawing surface for the three picture formats: the output file's extension chooses a PNG
// image, an SVG or a PDF document, and the same cairo drawing code fills any of them. Everything
// is drawn in page units (pixels of the PNG, points of the SVG and PDF) on a white page; text is
// set in DejaVu Sans.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "gwview/output_file.h"

namespace gwview {

enum class PictureFormat { Png, Svg, Pdf };

// The format named by the extension (case ignored); false for any other extension.
bool picture_format(std::string_view path, PictureFormat& f);

struct Rgb {
  double r, g, b;
};
// From 0xRRGGBB.
constexpr Rgb rgb(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

class Canvas {
 public:
  // The format follows the output file's extension (checked with the command line).
  Canvas(OutputFile& out, double width, double height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  double width() const { return width_; }
  double height() const { return height_; }

  // Completes the picture into the output file (which the caller then commits).
  void finish();

  // Drawing helpers, in page units.
  void colour(Rgb c, double alpha = 1.0) const;
  void line_width(double w) const;
  // Text with its reference point at (x, y): `ax` 0 left, 0.5 centre, 1 right; `ay` 0 baseline,
  // 0.5 middle of the capitals, 1 top of the capitals. `angle` in radians (counter-clockwise).
  void text(double x, double y, std::string_view s, double size, double ax = 0, double ay = 0, double angle = 0,
            bool bold = false) const;
  double text_width(std::string_view s, double size, bool bold = false) const;
  // The picture's title, in bold above the frame, starting at page x.
  void title(double x, std::string_view s) const;

 private:
  OutputFile& out_;
  PictureFormat format_;
  double width_, height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool write_failed_ = false;
  static cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length);
};

}  // namespace gwview
