/*
 * Checks how IconItems turns a count of images into chooser items, and how ChosenIcon settles the
 * number when OK is pressed with or without a selected item.
 */
#include "lists/icon_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbeta {
namespace {

TEST(IconChoice, ItemsRunFromTheBlankIconToTheLastPicture) {
  const struct {
    int images;
    std::vector<std::string> captions;
    int firstImage;
  } cases[] = {{0, {}, 0}, {4, {}, 0}, {5, {"1"}, 4}, {8, {"1", "2", "3", "4"}, 4}};
  for (const auto& c : cases) {
    const std::vector<IconItem> items = IconItems(c.images);
    std::vector<std::string> captions;
    for (const IconItem& item : items) captions.push_back(item.caption);
    EXPECT_EQ(captions, c.captions) << c.images;
    if (!items.empty()) {
      EXPECT_EQ(items.front().image, c.firstImage);
      EXPECT_EQ(items.back().image, c.images - 1);
    }
  }
  // 24 images give 24 − 4 = 20 items, so the last is captioned "20" and shows image 23.
  const std::vector<IconItem> many = IconItems(24);
  ASSERT_EQ(many.size(), 20u);
  EXPECT_EQ(many.back().caption, "20");
  EXPECT_EQ(many.back().image, 23);
}

TEST(IconChoice, OkWithoutASelectionKeepsTheCurrentNumber) {
  EXPECT_EQ(ChosenIcon(7, std::nullopt), 7);
  EXPECT_EQ(ChosenIcon(-1, std::nullopt), -1);
  EXPECT_EQ(ChosenIcon(7, 4), 4);
}

}  // namespace
}  // namespace orbeta
