// Errors while the kiosk runs: logged, shown in one box, and never past the handler.
#include "ui/error_report.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "language/dictionary.h"
#include "ui/message_dialog.h"
#include "support/log_capture.h"
#include "support/message_boxes.h"

namespace orbeta {
namespace {

// The visible message boxes among all top-level windows; hidden ones are not counted.
std::vector<TMessageBox*> ErrorBoxes() {
  std::vector<TMessageBox*> boxes;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* box = dynamic_cast<TMessageBox*>(window); box && box->get_visible()) boxes.push_back(box);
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
  // Clicking runs the handler directly; its exception must reach the handler that
  // InstallErrorHandler put in place and be logged like the others.
  button.signal_clicked().connect([] { throw std::logic_error("a handler failed"); });
  button.clicked();
  // A thrown value that is not an exception is logged as "unknown error".
  Guarded([] { throw 42; });

  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"a command failed", "no such picture", "a handler failed", "unknown error"}));
  const auto boxes = ErrorBoxes();
  // Four errors leave one box, showing the text of the last.
  ASSERT_EQ(boxes.size(), 1u) << "one box, whatever the number of errors";
  EXPECT_EQ(boxes[0]->Text(), "unknown error");
  EXPECT_EQ(boxes[0]->get_transient_for(), &window);
  SetErrorBoxParent(nullptr);
  // Clearing the parent leaves no error box visible.
  EXPECT_TRUE(ErrorBoxes().empty());
}

// Both boxes are the translated error box; the one waited on returns once its OK is pressed.
TEST(ErrorReport, TheErrorBoxesAreTranslated) {
  // The dictionary is loaded from the build folder only when IndexOfNumber(316) gives 0, so later
  // tests reuse it.
  if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
  const TLanguage saved = Dictionary().ActiveLanguage();
  // Language 3 is the one whose error title the test expects to be "Fehler".
  Dictionary().SelectLanguage(3);
  Gtk::Window window;
  window.show();
  SetErrorBoxParent(&window);
  test::LogCapture log;

  ReportError("Kein Zugriff");
  auto boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->get_title(), "Fehler");
  ASSERT_EQ(boxes[0]->Buttons().size(), 1u);
  EXPECT_EQ(boxes[0]->Buttons()[0]->get_label(), "_OK");
  // ReportError did not block, so the box stays open until its OK is clicked here.
  boxes[0]->Buttons()[0]->clicked();
  EXPECT_TRUE(ErrorBoxes().empty()) << "its OK closes the box that did not block";

  std::vector<std::string> answered;
  // The hook answers OK, so ReportErrorAndWait returns without a box left waiting.
  test::AnswerMessageBoxes([&](const std::string& title, const std::string& text) {
    answered = {title, text};
    return ModalResult::OK;
  });
  // The literal is split after \xDF because "\xDFe" would read e as another hex digit of the same
  // escape.
  ReportErrorAndWait(
      "Stra\xDF"
      "e gesperrt");  // Windows-1252, as core texts are
  test::ResetMessageBoxAnswers();
  EXPECT_EQ(answered, (std::vector<std::string>{"Fehler",
                                                "Stra\xDF"
                                                "e gesperrt"}));
  // The log holds UTF-8, while the box hook was given the Windows-1252 bytes unchanged.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Kein Zugriff",
                                                 "Stra\u00DF"
                                                 "e gesperrt"}));
  SetErrorBoxParent(nullptr);
  Dictionary().SelectLanguage(saved);
}

}  // namespace
}  // namespace orbeta
