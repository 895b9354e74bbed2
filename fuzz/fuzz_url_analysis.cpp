// The address tests: any text, as a page or the visitor may give it, passes through every test
// without harm, and the host found is a plain lower-case name.
#include "fuzz_support.h"
#include "navigation/url_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta;
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const UrlHost host = GetUrlHost(url);
  fuzz::Check(host.rule >= 0 && host.rule <= 6, "a rule code outside 0 to 6");
  fuzz::Check(LowerAscii(host.host) == host.host, "a host that is not lower-case");
  fuzz::Check(LowerAscii(UrlScheme(url)) == UrlScheme(url), "a scheme that is not lower-case");
  fuzz::Check(TrimControls(TrimControls(url)) == TrimControls(url), "trimming twice trims more");
  StripRuleChar(url);
  HasScheme(url, "javascript");
  IsLocalNonPageFile(url);
  IsCloseScript(url);
  IsMoveToScript(url);
  IsPrintScript(url);
  IsJavaScriptUrl(url);
  HasForbiddenExt(url);
  HasAvailableExt(url);
  UrlNamesFile(url);
  HasRefusedFileType(url);
  return 0;
}
