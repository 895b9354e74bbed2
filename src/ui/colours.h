// Colours given as 0-255 red, green and blue, as the window designs write them.
#pragma once

#include <gdkmm/rgba.h>

namespace orbeta {

inline Gdk::RGBA RgbColour(int red, int green, int blue) {
  Gdk::RGBA colour;
  colour.set_rgba_u(static_cast<gushort>(red * 257), static_cast<gushort>(green * 257),
                    static_cast<gushort>(blue * 257));
  return colour;
}

}  // namespace orbeta
