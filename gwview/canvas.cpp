// The cairo surfaces of the three formats, written through the output file's unit.
#include "gwview/canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "common/stop.h"
#include "gwview/fail.h"

namespace gwview {

namespace {
// Draws a picture on a cairo surface chosen by the output file's extension and passes the encoded
// bytes to that file through write_chunk. The constructor makes the surface and the white page,
// the helpers draw on its context, and finish must come after the last drawing call. A PNG is
// encoded only in finish, while SVG and PDF surfaces may send bytes earlier, so write_failed_
// keeps a failed write until finish can stop the run.
constexpr const char* kFont = "DejaVu Sans";
}

bool picture_format(std::string_view path, PictureFormat& f) {
  // Without a dot nothing matches; a dot in a directory name gives an extension such as "b/c",
  // which is refused below.
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "png") f = PictureFormat::Png;
  else if (ext == "svg") f = PictureFormat::Svg;
  else if (ext == "pdf") f = PictureFormat::Pdf;
  else return false;
  return true;
}

// Cairo calls back with the bytes of the file. A failing write (the unit table stops the run)
// cannot unwind through cairo: it is noted, cairo is told, and the stop follows after cairo returns.
cairo_status_t Canvas::write_chunk(void* closure, const unsigned char* data, unsigned int length) {
  Canvas* c = static_cast<Canvas*>(closure);
  if (c->write_failed_) return CAIRO_STATUS_WRITE_ERROR;
  try {
    c->out_.file().write_bytes(data, length);
  } catch (const common::RunStopped&) {
    c->write_failed_ = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

Canvas::Canvas(OutputFile& out, double width, double height)
    : out_(out), format_(PictureFormat::Png), width_(width), height_(height) {
  // An unknown extension leaves format_ at Png, because picture_format sets it only on a match.
  picture_format(out.target(), format_);
  switch (format_) {
    case PictureFormat::Png:
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
      break;
    case PictureFormat::Svg:
      surface_ = cairo_svg_surface_create_for_stream(write_chunk, this, width, height);
      break;
    case PictureFormat::Pdf:
      surface_ = cairo_pdf_surface_create_for_stream(write_chunk, this, width, height);
      break;
  }
  cr_ = cairo_create(surface_);
  // cairo_create returns a context in an error state instead of null and takes over a surface's
  // error, so this one check covers both. Both are released here because the destructor does not
  // run when a constructor throws.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    throw std::runtime_error("cannot create a drawing surface");
  }
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  // Destroying an unfinished SVG or PDF surface can still call write_chunk, so the output file
  // must outlive the canvas.
  if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::finish() {
  // A cairo context keeps its first error, so a failure in any earlier drawing call shows up here.
  cairo_status_t st = cairo_status(cr_);
  if (st == CAIRO_STATUS_SUCCESS) {
    if (format_ == PictureFormat::Png) {
      cairo_surface_flush(surface_);
      st = cairo_surface_write_to_png_stream(surface_, write_chunk, this);
    } else {
      cairo_surface_finish(surface_);
      st = cairo_surface_status(surface_);
    }
  }
  // Tested before st, which also reports the failed write and would add a second message.
  if (write_failed_) common::stop(common::kExitError);  // the unit table has said why
  if (st != CAIRO_STATUS_SUCCESS)
    fail(out_.io(), "cannot draw '" + out_.target() + "': " + cairo_status_to_string(st));
}

void Canvas::colour(Rgb c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::line_width(double w) const { cairo_set_line_width(cr_, w); }

void Canvas::text(double x, double y, std::string_view s, double size, double ax, double ay, double angle,
                  bool bold) const {
  const std::string t(s);
  cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, t.c_str(), &e);
  const double cap = size * 0.73;  // height of the capitals of DejaVu Sans
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  // Page y runs downwards, so a positive cairo angle turns clockwise; the sign makes it
  // counter-clockwise.
  cairo_rotate(cr_, -angle);
  // The reference point is now the origin. With size 10 and `ay` 0.5 the baseline goes 3.65 below
  // it; with `ax` 1 the text starts its full advance to the left.
  cairo_move_to(cr_, -ax * e.x_advance, ay * cap);
  cairo_show_text(cr_, t.c_str());
  cairo_restore(cr_);
}

void Canvas::title(double x, std::string_view s) const {
  colour(rgb(0x202020));
  text(x, 22, s, 14, 0, 0, 0, true);
}

// Sets the same font as text does, so the width agrees with what is drawn. It is the advance,
// which counts trailing spaces.
double Canvas::text_width(std::string_view s, double size, bool bold) const {
  const std::string t(s);
  cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, t.c_str(), &e);
  return e.x_advance;
}

}  // namespace gwview
