/*
 * Builds the list of pickable icon pictures and resolves the icon number after OK, falling back to
 * the starting number.
 */
#include "lists/icon_choice.h"

namespace orbeta {

std::vector<IconItem> IconItems(int imageCount) {
  std::vector<IconItem> items;
  if (imageCount <= kFirstIconImage) return items;
  // For example, seven images give the items 4, 5 and 6, captioned "1", "2" and "3".
  for (int image = kFirstIconImage; image < imageCount; ++image)
    items.push_back({image, std::to_string(image - kFirstIconImage + 1)});
  return items;
}

int ChosenIcon(int current, std::optional<int> selectedImage) { return selectedImage.value_or(current); }

}  // namespace orbeta
