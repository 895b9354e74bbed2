// The keys of the grid widget that act on a cell or change the table: Space on the cursor's
// cell, Insert and Delete for rows, Ctrl+V and Shift+Insert for a paste, Tab and Shift+Tab
// between cells. The widget's handling
// of them lives in grid_keys.cpp.
#pragma once

#include <gdk/gdk.h>

namespace orbeta {

enum class GridKey { Other, Space, InsertRow, DeleteRow, Paste, NextCell, PreviousCell };

// What a key press means to the grid; keys with other modifiers than those named are Other.
GridKey GridKeyOf(const GdkEventKey& event);

}  // namespace orbeta
