// The choice of a site or keyword icon without its window: which pictures are offered, and the
// number that a choice gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orbeta {

// Pictures before this one have fixed uses (marks and tabs); it is the blank icon, item "1".
inline constexpr int kFirstIconImage = 4;

struct IconItem {
  int image = 0;
  std::string caption;  // the image number less 3: "1" for the blank icon
};

// One item per picture from the blank icon to the last of `imageCount` pictures; none when
// there are no more than kFirstIconImage pictures.
std::vector<IconItem> IconItems(int imageCount);

// The icon number after OK: the selected item's picture, else the number the choice began with.
int ChosenIcon(int current, std::optional<int> selectedImage);

}  // namespace orbeta
