// Errors while the kiosk runs: logged, shown in one box, and never past the handler.
#include "browser/error_report.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace orbeta {
namespace {

std::vector<Gtk::MessageDialog*> ErrorBoxes() {
  std::vector<Gtk::MessageDialog*> boxes;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_visible()) boxes.push_back(box);
  return boxes;
}

TEST(ErrorReport, ThrownErrorsAreReportedInOneBoxAndGoNoFurther) {
  Gtk::Main::init_gtkmm_internals();
  InstallErrorHandler();
  Gtk::Window window;
  window.show();
  SetErrorBoxParent(&window);
  test::LogCapture log;

  Guarded([] { throw std::runtime_error("a command failed"); });
  Guarded([] { throw Glib::FileError(Glib::FileError::NO_SUCH_ENTITY, "no such picture"); });
  // A signal handler's exception reaches the program's handler, not the end of the program.
  Gtk::Button button;
  button.signal_clicked().connect([] { throw std::logic_error("a handler failed"); });
  button.clicked();
  Guarded([] { throw 42; });

  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"a command failed", "no such picture", "a handler failed", "unknown error"}));
  const auto boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u) << "one box, whatever the number of errors";
  EXPECT_EQ(boxes[0]->property_text().get_value(), "unknown error");
  EXPECT_EQ(boxes[0]->get_transient_for(), &window);
  SetErrorBoxParent(nullptr);
  EXPECT_TRUE(ErrorBoxes().empty());
}

}  // namespace
}  // namespace orbeta
