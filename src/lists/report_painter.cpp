/*
 * Draws the site list report with Pango and Cairo in millimetre units. PangoTextMeasure and
 * PagePainter both use NewReportContext, so heights measured for layout match the heights drawn.
 * DrawReportPage paints one page's placed bands through a PagePainter. Each band kind becomes
 * title texts, a shaded header row, a framed detail row or a centred page number. ReportPdf scales
 * points to millimetres and draws every page into a PDF held in memory.
 */
#include "lists/report_painter.h"

#include <pango/pangocairo.h>

#include <memory>

namespace orbeta {
namespace {

// Measured in millimetres, since drawing is done in millimetre units.
constexpr double kLineWidth = 0.2;
constexpr double kSilver = 192.0 / 255.0;

// A context whose unit is the millimetre (25.4 units to the inch), with unhinted metrics.
PangoContext* NewReportContext() {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // A resolution of 25.4 makes one unit a millimetre, so a font size becomes points × 25.4 / 72
  // units; e.g. a 10 point font is about 3.53 mm.
  pango_cairo_context_set_resolution(context, 25.4);
  Cairo::FontOptions options;
  // Hinting and glyph rounding are off, so metrics do not snap to a device grid and measured sizes
  // match drawn sizes.
  options.set_hint_metrics(Cairo::HINT_METRICS_OFF);
  options.set_hint_style(Cairo::HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options.cobj());
  pango_context_set_round_glyph_positions(context, FALSE);
  return context;
}

// Text in one font: wrapped at `wrapWidth` when that is above zero, else on one line.
PangoLayout* NewTextLayout(PangoContext* context, std::string_view utf8, const ReportFont& font, double wrapWidth) {
  PangoLayout* layout = pango_layout_new(context);
  g_autoptr(PangoFontDescription) description = pango_font_description_from_string(font.family.c_str());
  // Sizes are in Pango units of 1/PANGO_SCALE point, so a fractional size is truncated to a whole
  // Pango unit.
  pango_font_description_set_size(description, static_cast<int>(font.points * PANGO_SCALE));
  if (font.bold) pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, description);
  // A width of zero or less gives single-paragraph mode, in which line breaks in the text do not
  // start new lines.
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
    // Breaks at words, and inside a word when the word alone is wider than the line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_single_paragraph_mode(layout, TRUE);
  }
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

// Lets the unique_ptr release the Pango context with g_object_unref.
struct ContextUnref {
  void operator()(PangoContext* context) const { g_object_unref(context); }
};

struct Box {
  double x, y, width, height;
};

class PagePainter {
 public:
  PagePainter(const Cairo::RefPtr<Cairo::Context>& cr, const ReportContent& content, const ReportLayout& layout)
      : cr_(cr), content_(content), layout_(layout), fonts_(content.fontFamily), context_(NewReportContext()) {
    // Gives the Pango context the Cairo context's target and transformation, so layouts are drawn
    // in its millimetre units.
    pango_cairo_update_context(cr_->cobj(), context_.get());
    cr_->set_line_width(kLineWidth);
    cr_->set_source_rgb(0, 0, 0);
  }
  void Band(const PlacedBand& band, int pageNumber) {
    const Box box{layout_.left, band.top, layout_.width, band.height};
    switch (band.kind) {
      case BandKind::Title:
        return Title(box);
      case BandKind::ColumnHeader:
        return ColumnHeader(box);
      case BandKind::Detail:
        // at() throws std::out_of_range when band.row lies outside content.rows.
        return Detail(box, content_.rows.at(band.row), band.offset);
      case BandKind::Footer:
        Text(Inner(box), std::to_string(pageNumber), fonts_.footer, 0, true);
        return;
    }
  }

 private:
  // Shrinks the box by the padding on every side, so the width loses twice kCellPaddingX.
  static Box Inner(const Box& box) {
    return {box.x + kCellPaddingX, box.y + kCellPaddingY, box.width - 2 * kCellPaddingX,
            box.height - 2 * kCellPaddingY};
  }

  // Text at the top of `box`, cut at its edges, `wrapWidth` as NewTextLayout takes it; gives
  // the text's height.
  // `skip` leaves out that much of the text's top (printed on the page before).
  double Text(const Box& box, std::string_view utf8, const ReportFont& font, double wrapWidth, bool centred = false,
              double skip = 0) {
    g_autoptr(PangoLayout) text = NewTextLayout(context_.get(), utf8, font, wrapWidth);
    int width = 0;
    int height = 0;
    pango_layout_get_size(text, &width, &height);
    // Centring: a 100 mm box with 40 mm of text starts the text at box.x + 30.
    const double left = centred ? box.x + (box.width - static_cast<double>(width) / PANGO_SCALE) / 2 : box.x;
    cr_->save();
    // The clip keeps text that is too long inside its cell, and save/restore removes the clip
    // again.
    cr_->rectangle(box.x, box.y, box.width, box.height);
    cr_->clip();
    // Moving up by skip puts the part already printed above the box top, where the clip hides it.
    cr_->move_to(left, box.y - skip);
    pango_cairo_show_layout(cr_->cobj(), text);
    cr_->restore();
    // Gives the full height of the text, including any part skipped or clipped.
    return static_cast<double>(height) / PANGO_SCALE;
  }

  void Title(const Box& box) {
    const Box inner = Inner(box);
    // The program name and print time are stacked at the left, while the title and file name are
    // stacked centred over the same inner box.
    const double programHeight = Text(inner, content_.programName, fonts_.small, 0);
    Text({inner.x, inner.y + programHeight, inner.width, inner.height - programHeight}, content_.printedAt,
         fonts_.small, 0);
    const double titleHeight = Text(inner, content_.title, fonts_.title, 0, true);
    Text({inner.x, inner.y + titleHeight, inner.width, inner.height - titleHeight}, content_.siteFile, fonts_.file, 0,
         true);
  }

  // Each field's cell, left to right.
  template <class Draw>
  void ForEachCell(const Box& box, Draw draw) {
    double x = box.x;
    for (int field = 0; field < kFieldCount; ++field) {
      // Cells take the fixed widths in kReportColumnWidths, whatever the box width is.
      draw(field, Box{x, box.y, kReportColumnWidths[field], box.height});
      x += kReportColumnWidths[field];
    }
  }

  void ColumnHeader(const Box& box) {
    cr_->save();
    // The silver fill is made inside save/restore, so the source goes back to black for the frame
    // and texts.
    cr_->set_source_rgb(kSilver, kSilver, kSilver);
    cr_->rectangle(box.x, box.y, box.width, box.height);
    cr_->fill();
    cr_->restore();
    cr_->rectangle(box.x, box.y, box.width, box.height);
    cr_->stroke();
    ForEachCell(box, [&](int field, const Box& cell) {
      // The first cell's left edge is the frame itself, so divider lines are drawn only between
      // cells.
      if (field > 0) {
        cr_->move_to(cell.x, cell.y);
        cr_->line_to(cell.x, cell.y + cell.height);
        cr_->stroke();
      }
      Text(Inner(cell), content_.headers[field], fonts_.header, 0);
    });
  }

  // Framed at the left, the right and the bottom; the types and the note wrap. A piece that
  // continues a row from the page before shows its number, name and domain again, and its
  // wrapped texts from where they stopped.
  void Detail(const Box& box, const ReportRow& row, double offset) {
    cr_->move_to(box.x, box.y);
    cr_->line_to(box.x, box.y + box.height);
    cr_->line_to(box.x + box.width, box.y + box.height);
    cr_->line_to(box.x + box.width, box.y);
    cr_->stroke();
    ForEachCell(box, [&](int field, const Box& cell) {
      const bool wraps = field == kFieldTypes || field == kFieldNote;
      const Box inner = Inner(cell);
      // Fields that do not wrap get no skip, so a continued piece shows them again from their
      // start.
      Text(inner, row.fields[field], fonts_.detail, wraps ? inner.width : 0, false, wraps ? offset : 0);
    });
  }

  // The painter keeps references only, so cr, content and layout must outlive it; DrawReportPage
  // makes one per page.
  const Cairo::RefPtr<Cairo::Context>& cr_;
  const ReportContent& content_;
  const ReportLayout& layout_;
  ReportFonts fonts_;
  std::unique_ptr<PangoContext, ContextUnref> context_;
};

}  // namespace

// An unbound context with the same font options as drawing, used only to measure heights.
PangoTextMeasure::PangoTextMeasure() : context_(NewReportContext()) {}

double PangoTextMeasure::Height(std::string_view utf8, const ReportFont& font, double wrapWidth) const {
  g_autoptr(PangoLayout) text = NewTextLayout(context_.get(), utf8, font, wrapWidth);
  int width = 0;
  int height = 0;
  pango_layout_get_size(text, &width, &height);
  return static_cast<double>(height) / PANGO_SCALE;
}

void DrawReportPage(const Cairo::RefPtr<Cairo::Context>& cr, const ReportContent& content, const ReportLayout& layout,
                    int index) {
  PagePainter painter(cr, content, layout);
  // Page numbers shown in footers count from 1; at() throws when index is out of range.
  for (const PlacedBand& band : layout.pages.at(index).bands) painter.Band(band, index + 1);
}

std::string ReportPdf(const ReportContent& content, const ReportLayout& layout) {
  std::string bytes;
  // Each chunk of PDF output is appended to bytes, and each write reports success.
  auto surface = Cairo::PdfSurface::create_for_stream(
      [&bytes](const unsigned char* data, unsigned int length) {
        bytes.append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      layout.page.width * kPointsPerMm, layout.page.height * kPointsPerMm);
  auto cr = Cairo::Context::create(surface);
  cr->scale(kPointsPerMm, kPointsPerMm);
  for (int index = 0; index < static_cast<int>(layout.pages.size()); ++index) {
    // save/restore keeps one page's drawing state from reaching the next, and show_page ends each
    // page.
    cr->save();
    DrawReportPage(cr, content, layout, index);
    cr->restore();
    cr->show_page();
  }
  // finish flushes the remaining PDF output through the callback, so bytes is complete before it
  // is returned.
  surface->finish();
  return bytes;
}

}  // namespace orbeta
