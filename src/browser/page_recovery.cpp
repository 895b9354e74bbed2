/*
 * Gives the kiosk's browsers their failure handlers: a generated page for unreachable addresses, a
 * refusal page for untrusted certificates, and a reaction when the web process ends. For the main
 * browser, PageRecovery asks its CrashPolicy what to do when the process ends. It either starts a
 * fresh session at once, or shows the out of order page and arms a one-shot timer whose Restart
 * starts the session later. OutOfOrder is true exactly while that timer is pending.
 */
#include "browser/page_recovery.h"

#include <string>
#include <utility>

#include "app/kiosk_status.h"
#include "app/recovery_pages.h"
#include "app/settings.h"
#include "navigation/certificate_problems.h"
#include "ui/error_report.h"
#include "platform/event_log.h"

namespace orbeta::browser {

namespace {

// Settings.HomePage is read at each call, so a changed home page shows up on the next unreachable
// page.
std::string UnreachablePage(const std::string& address) { return UnreachablePageHtml(address, Settings.HomePage); }

}  // namespace

void RecoverPopupPages(WebEngine& popup, std::function<void()> close) {
  popup.UnreachablePage = UnreachablePage;
  // The reason is ignored: a pop-up just closes, whatever ended its process.
  popup.ProcessEnded = [close = std::move(close)](ProcessEnd) { Guarded(close); };
}

void RefuseUntrustedPages(WebEngine& engine, NavigationContext& context, std::function<void()> repaintIcon) {
  // The context is captured by reference, so it must outlive the engine's handler.
  engine.CertificateRefused = [&context, repaintIcon = std::move(repaintIcon)](const std::string& address,
                                                                               unsigned problems) {
    // This starts empty and is returned as is if the guarded block ends before assigning it.
    std::string page;
    Guarded([&] {
      page = RefuseUntrustedCertificate(context, address, problems);
      repaintIcon();
    });
    return page;
  };
}

PageRecovery::PageRecovery(WebEngine& mainBrowser, std::function<void()> freshSession)
    : browser_(mainBrowser), freshSession_(std::move(freshSession)) {
  browser_.UnreachablePage = UnreachablePage;
  // This captures `this`, so the PageRecovery must live as long as the browser can still end its
  // process.
  browser_.ProcessEnded = [this](ProcessEnd reason) { Guarded([&] { OnProcessEnded(reason); }); };
}

void PageRecovery::OnProcessEnded(ProcessEnd) {
  if (policy_.OnCrash(RecoveryClock::now()) == CrashAction::Restart) {
    // This drops any pending out of order retry so no second session start follows this one.
    retry_.disconnect();
    ++rendererRestartCount;
    LogKioskEvent(KioskEvent::SessionRecovered, "a fresh visitor session starts on the home page");
    return freshSession_();
  }
  LogKioskEvent(KioskEvent::OutOfOrder,
                "the pages keep failing: the kiosk is out of order and tries again in a minute");
  // With no home page set, the own page is shown under about:blank.
  browser_.ShowOwnPage(OutOfOrderPageHtml(), Settings.HomePage.empty() ? "about:blank" : Settings.HomePage);
  // Disconnecting first keeps at most one retry pending when crashes repeat.
  retry_.disconnect();
  retry_ = Glib::signal_timeout().connect(
      [this] {
        Guarded([this] { Restart(); });
        // Returning false removes the timeout source, so it fires once and OutOfOrder becomes
        // false.
        return false;
      },
      static_cast<unsigned>(policy_.Window().count()));
}

void PageRecovery::Restart() {
  // The policy is told of the retry before the new session starts.
  policy_.Retrying(RecoveryClock::now());
  ++rendererRestartCount;
  LogKioskEvent(KioskEvent::SessionRecovered, "the kiosk tries its home page again");
  freshSession_();
}

}  // namespace orbeta::browser
