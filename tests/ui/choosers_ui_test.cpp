// The save dialog's rules on the chosen name, with the dialog itself replaced by its hook.
#include "ui/choosers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/dictionary.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

class ChoosersTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    Dictionary().SelectLanguage(2);
    test::WriteFile(dir_.File("Museum.edn"), "");
  }
  void TearDown() override {
    test::ResetMessageBoxAnswers();
    Choosers() = saved_;
    Dictionary().SelectLanguage(savedLanguage_);
  }

  // The save dialog "returns" `name` in the test's folder.
  std::optional<std::string> SaveAs(const std::string& name) {
    Choosers().saveFile = [this, name](const FileChoice&) { return dir_.File(name); };
    return ChooseSaveFile({"Save as", "Site lists (*.edn)|*.edn", "edn", ""});
  }

  test::TempDir dir_;
  ChooserHooks saved_ = Choosers();
  TLanguage savedLanguage_ = Dictionary().ActiveLanguage();
};

TEST_F(ChoosersTest, AnExistingFileIsReplacedOnlyWhenTheAnswerIsYes) {
  std::vector<std::string> asked;
  ModalResult answer = ModalResult::No;
  test::AnswerMessageBoxes([&](const std::string& title, const std::string& text) {
    asked.push_back(title + ": " + text);
    return answer;
  });
  const std::string existing = dir_.File("Museum.edn");
  EXPECT_EQ(SaveAs("Museum"), std::nullopt) << "the default extension names the existing file";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Confirmation: " + existing + "\nThis file already exists. Do you want to replace it?");
  answer = ModalResult::Yes;
  EXPECT_EQ(SaveAs("Museum"), existing);
  EXPECT_EQ(SaveAs("Museum.edn"), existing);
  EXPECT_EQ(asked.size(), 3u);

  EXPECT_EQ(SaveAs("New"), dir_.File("New.edn"));
  EXPECT_EQ(asked.size(), 3u) << "a new file is not asked about";
  Choosers().saveFile = [](const FileChoice&) { return std::nullopt; };
  EXPECT_EQ(ChooseSaveFile({}), std::nullopt);
}

}  // namespace
}  // namespace orbeta

namespace orbeta {
namespace {

// The file printer's first output is the user's documents folder (home without one), not the
// folder the program runs in.
TEST(PrintSettingsTest, TheFilePrinterWritesIntoTheDocumentsFolder) {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  const std::string folder = documents && *documents ? documents : g_get_home_dir();
  g_autofree char* file = g_filename_from_uri(
      Glib::ustring(CurrentPrintSettings()->get(GTK_PRINT_SETTINGS_OUTPUT_URI)).c_str(), nullptr, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::string(file), folder + "/" + kPrintFileName);
}

}  // namespace
}  // namespace orbeta
