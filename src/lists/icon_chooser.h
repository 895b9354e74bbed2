// The icon chooser (TFGetPicto): the site pictures from the blank icon on, in an icon view, for
// the site editor's icon column and the keyword editor's icon column.
// The pictures are the host's site pictures ("Picto") as they are when the chooser opens.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <vector>

#include "ui/admin_host.h"
#include "ui/modal_dialog.h"

namespace orbeta {

using SiteImageList = std::vector<Glib::RefPtr<Gdk::Pixbuf>>;

class TFGetPicto : public ModalDialog {
 public:
  // Offers `images` 4 to the last; `current` is selected when it has an item.
  TFGetPicto(Gtk::Window& owner, const SiteImageList& images, int current);

  // The number chosen: after OK the selected item's picture, else the number given.
  int Chosen() const { return chosen_; }

  Gtk::IconView& LPicto() { return lPicto_; }
  Gtk::Button& OkBtn() { return okBtn_; }
  Gtk::Button& CancelBtn() { return cancelBtn_; }

 protected:
  void OnShowModal() override;

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Columns() {
      add(picture);
      add(caption);
      add(image);
    }
    Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> picture;
    Gtk::TreeModelColumn<Glib::ustring> caption;
    Gtk::TreeModelColumn<int> image;
  };

  void Fill(const SiteImageList& images);
  void OkClick();
  void ItemActivated(const Gtk::TreeModel::Path& path);

  int current_;
  int chosen_;
  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> store_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ScrolledWindow scroller_;
  Gtk::IconView lPicto_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button okBtn_;
  Gtk::Button cancelBtn_;
};

// Shows the chooser over the host's window on `current` and gives the chosen number: `current`
// after Cancel.
int ChooseIcon(AdminHost& host, int current);

}  // namespace orbeta
