// The real kiosk follows its files while it runs, with no input: a new home page and a new
// site row are taken in on the home page; a broken site list is refused and the list in use
// keeps working. What it asked for is read from the demo server's log, what it told from a
// stand-in for the journal's socket.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lists/grid_file.h"
#include "lists/grid_table.h"
#include "lists/site_list.h"
#include "platform/event_log.h"
#include "platform/ini_file.h"
#include "support/fake_journal.h"
#include "support/kiosk_process.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::Bin;
using test::Child;
using test::DemoServer;
using test::FakeJournal;
using test::ReadIfAny;
using test::ScopedEnv;
using test::TempDir;
using test::WaitUntil;

class LiveChangesE2E : public ::testing::Test {
 protected:
  LiveChangesE2E()
      : server_(dir_, kiosk_),
        windir_("WINDIR", kiosk_),
        registry_("ORBETA_REGISTRY", kiosk_ + "/registry"),
        socket_("ORBETA_SOCKET", dir_.File("kiosk.socket")),
        journalSocket_("ORBETA_JOURNAL_SOCKET", dir_.File("journal.socket")),
        checks_("ORBETA_CHANGE_CHECK_MS", "300"),
        screenshot_("ORBETA_SCREENSHOT", std::nullopt) {}

  std::unique_ptr<Child> StartKiosk() {
    return std::make_unique<Child>(std::vector<std::string>{Bin("orbeta")}, dir_.File("kiosk.out"),
                                   dir_.File("kiosk.err"));
  }

  // As an owner does it from a shell.
  void SetHomePage(const std::string& site) {
    const auto set = test::RunProgram("orbeta-admin", {"settings", "set", "URLS", "Blank", server_.Url(site)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }

  // The site list with one more row, offered under no category, that lists `site`.
  void AddSiteRow(const std::string& site) {
    GridTable sites;
    ReadGridFile(sites, SiteFile());
    const int row = sites.AppendRow();
    sites.SetCell(SiteRecord::Name, row, "Corner shop");
    sites.SetCell(SiteRecord::Offered, row, ">");
    sites.SetCell(SiteRecord::Domain, row, server_.Host(site));
    sites.SetCell(SiteRecord::HomePage, row, server_.Url(site));
    WriteGridFile(sites, SiteFile());
  }

  std::string SiteFile() const { return kiosk_ + "/Orbeta.edn"; }

  int Events(KioskEvent event) {
    int count = 0;
    for (const auto& record : journal_.Records())
      count += record.count("MESSAGE_ID") && record.at("MESSAGE_ID") == MessageId(event);
    return count;
  }
  bool WaitForEvents(KioskEvent event, int count) {
    return WaitUntil([&] { return Events(event) >= count; });
  }

  std::string Err() const { return ReadIfAny(dir_.File("kiosk.err")); }

  TempDir dir_;
  std::string kiosk_ = dir_.File("kiosk");
  DemoServer server_;
  ScopedEnv windir_, registry_, socket_, journalSocket_, checks_, screenshot_;
  FakeJournal journal_{dir_.File("journal.socket")};
};

TEST_F(LiveChangesE2E, TheKioskFollowsItsFilesAndKeepsItsListWhenANewOneIsBroken) {
  ASSERT_TRUE(journal_.Bound());
  std::unique_ptr<Child> kiosk = StartKiosk();
  ASSERT_TRUE(server_.WaitForLine("home GET /end.png 200")) << server_.Log() << Err();
  ASSERT_TRUE(WaitForEvents(KioskEvent::Started, 1)) << Err();

  // A row for the shop, which the list does not hold and the validation server refuses.
  AddSiteRow("shop");
  ASSERT_TRUE(WaitForEvents(KioskEvent::ChangesApplied, 1)) << Err();
  // The shop as home page: the new row admits it without a question to the validation server.
  SetHomePage("shop");
  ASSERT_TRUE(server_.WaitForLine("shop GET / 200")) << server_.Log() << Err();
  EXPECT_FALSE(server_.ValidationAsked("shop")) << server_.Log();

  // A broken site list is refused and changes nothing.
  test::WriteFile(SiteFile(), "9,2\r\n1,1,Half a row\r\n1,x,broken\r\n");
  ASSERT_TRUE(WaitForEvents(KioskEvent::ChangesRefused, 1)) << Err();
  // The list in use still admits the shop: back to the library, then to the shop again.
  SetHomePage("library");
  ASSERT_TRUE(server_.WaitForLine("library GET / 200")) << server_.Log() << Err();
  SetHomePage("shop");
  ASSERT_TRUE(WaitUntil([&] { return server_.Count("shop GET / 200") >= 2; })) << server_.Log() << Err();
  EXPECT_FALSE(server_.ValidationAsked("shop")) << server_.Log();

  EXPECT_TRUE(kiosk->Running()) << Err();
  EXPECT_EQ(Events(KioskEvent::Unlocked), 0) << "the kiosk stays locked";
}

}  // namespace
}  // namespace orbeta
