// What the kiosk does when its pages fail: a page that cannot be reached shows the kiosk's own
// page and comes back by itself (see WebEngine::UnreachablePage), a page whose certificate is
// not trusted shows the kiosk's refusal (WebEngine::CertificateRefused), and a web process that
// crashed or outgrew its memory limit closes the pop-ups and starts a fresh visitor session on
// the home page, a few times a minute at most; past that the kiosk shows its out of order page
// and tries again every minute. The lock state is never touched.
#pragma once

#include <glibmm.h>

#include <functional>

#include "app/restart_policy.h"
#include "browser/web_engine.h"
#include "navigation/navigation_filter.h"

namespace orbeta::browser {

// A pop-up's browser: the kiosk's page when its page cannot be reached, and `close` when its
// web process ends (the main browser's recovery takes over).
void RecoverPopupPages(WebEngine& popup, std::function<void()> close);

// The main browser's or a pop-up's page refused for its certificate: the kiosk's refusal page,
// told to the status bar of `context` (then `repaintIcon`), the log and the visit log.
void RefuseUntrustedPages(WebEngine& engine, NavigationContext& context, std::function<void()> repaintIcon);

class PageRecovery {
 public:
  // `freshSession` closes the pop-ups, starts a fresh visitor session and opens the home page.
  PageRecovery(WebEngine& mainBrowser, std::function<void()> freshSession);
  ~PageRecovery() { retry_.disconnect(); }
  PageRecovery(const PageRecovery&) = delete;
  PageRecovery& operator=(const PageRecovery&) = delete;

  bool OutOfOrder() const { return retry_.connected(); }

 private:
  void OnProcessEnded(ProcessEnd reason);
  void Restart();

  WebEngine& browser_;
  std::function<void()> freshSession_;
  CrashPolicy policy_;
  sigc::connection retry_;  // the next attempt while out of order
};

}  // namespace orbeta::browser
