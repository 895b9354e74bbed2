// Reading back the PDF documents the program prints: pages counted in the raw bytes, and the
// text of one page through pdftotext (poppler-utils).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace orbeta::test {

// The page objects of a PDF document ("/Type /Page", not the "/Type /Pages" tree).
inline int PdfPageCount(const std::string& bytes) {
  int count = 0;
  const std::string marker = "/Type /Page";
  for (std::size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1))
    if (at + marker.size() >= bytes.size() || bytes[at + marker.size()] != 's') ++count;
  return count;
}

// The text of page `page` (from 1) of the PDF file at `path` (which holds no quote), line by
// line as it stands on the paper.
inline std::string PdfPageText(const std::string& path, int page) {
  const std::string command =
      "pdftotext -q -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path + "' -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

}  // namespace orbeta::test
