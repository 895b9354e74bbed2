// The site list report drawn with Pango over cairo: the measure its layout is made with, and
// the pages drawn on any cairo context (a printer's, the preview's, a PDF's). Text metrics are
// unhinted, so a text wraps alike at every scale and on every surface.
#pragma once

#include <cairomm/cairomm.h>
#include <pango/pango.h>

#include <memory>
#include <string>

#include "lists/site_list_report.h"

namespace orbeta {

class PangoTextMeasure : public TextMeasure {
 public:
  PangoTextMeasure();

  double Height(std::string_view utf8, const ReportFont& font, double wrapWidth) const override;

 private:
  struct Unref {
    void operator()(PangoContext* context) const { g_object_unref(context); }
  };
  std::unique_ptr<PangoContext, Unref> context_;
};

// Draws page `index` (from 0) of `layout`. The context's unit is the millimetre and its origin
// the top left corner of the paper.
void DrawReportPage(const Cairo::RefPtr<Cairo::Context>& cr, const ReportContent& content, const ReportLayout& layout,
                    int index);

// Every page of the layout as the bytes of a PDF document.
std::string ReportPdf(const ReportContent& content, const ReportLayout& layout);

// Millimetres in typographic points, the unit of PDF pages.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace orbeta
