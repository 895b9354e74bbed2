/*
 * Shows the site pictures from the blank icon on in a single-selection icon view and records the
 * icon number the user picks. The constructor fills the store once from the images it is given.
 * OnShowModal puts back the starting number and selects its item. OK reads the selection through
 * ChosenIcon, while a double click or Enter on an item takes that item at once. ChooseIcon builds
 * a fresh chooser for each call and gives the starting number back after Cancel.
 */
#include "lists/icon_chooser.h"

#include "language/dictionary.h"
#include "lists/icon_choice.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

constexpr int kCaption = 231;

}  // namespace

TFGetPicto::TFGetPicto(Gtk::Window& owner, const SiteImageList& images, int current)
    : ModalDialog(owner), current_(current), chosen_(current) {
  set_title(Cp1252ToUtf8(Dictionary().GetText(kCaption)));
  set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
  set_resizable(true);
  set_default_size(360, 300);
  set_border_width(6);

  store_ = Gtk::ListStore::create(columns_);
  lPicto_.set_model(store_);
  lPicto_.set_pixbuf_column(columns_.picture);
  lPicto_.set_text_column(columns_.caption);
  lPicto_.set_selection_mode(Gtk::SELECTION_SINGLE);
  lPicto_.set_item_orientation(Gtk::ORIENTATION_VERTICAL);
  // A value of -1 lets the view fit as many columns as its width allows, so resizing the window
  // reflows the items.
  lPicto_.set_columns(-1);
  lPicto_.set_item_padding(2);
  lPicto_.set_activate_on_single_click(false);
  lPicto_.signal_item_activated().connect(sigc::mem_fun(*this, &TFGetPicto::ItemActivated));
  Fill(images);

  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_IN);
  scroller_.add(lPicto_);
  body_.set_spacing(6);
  body_.pack_start(scroller_, true, true);
  AddOkCancelRow(body_, buttons_, okBtn_, cancelBtn_, [this] { OkClick(); });
  add(body_);
  body_.show_all();
}

void TFGetPicto::Fill(const SiteImageList& images) {
  // IconItems yields only numbers below images.size(), so the index is in range; with four or
  // fewer images the view stays empty.
  for (const IconItem& item : IconItems(static_cast<int>(images.size()))) {
    const Gtk::TreeRow row = *store_->append();
    row[columns_.picture] = images[static_cast<std::size_t>(item.image)];
    row[columns_.caption] = item.caption;
    row[columns_.image] = item.image;
  }
}

void TFGetPicto::OnShowModal() {
  chosen_ = current_;
  lPicto_.unselect_all();
  for (const Gtk::TreeRow& row : store_->children()) {
    // A starting number that has no item, such as 0 to 3, leaves nothing selected, so OK then
    // keeps that number.
    if (row[columns_.image] != current_) continue;
    const Gtk::TreeModel::Path path = store_->get_path(row);
    lPicto_.select_path(path);
    lPicto_.set_cursor(path, false);
    lPicto_.scroll_to_path(path, false, 0, 0);
    break;
  }
  lPicto_.grab_focus();
}

void TFGetPicto::OkClick() {
  std::optional<int> selected;
  const std::vector<Gtk::TreeModel::Path> paths = lPicto_.get_selected_items();
  if (!paths.empty()) selected = (*store_->get_iter(paths.front()))[columns_.image];
  chosen_ = ChosenIcon(current_, selected);
  Close(ModalResult::OK);
}

void TFGetPicto::ItemActivated(const Gtk::TreeModel::Path& path) {
  chosen_ = (*store_->get_iter(path))[columns_.image];
  Close(ModalResult::OK);
}

int ChooseIcon(AdminHost& host, int current) {
  TFGetPicto chooser(host.Window(), host.SiteImages(), current);
  return chooser.ShowModal() == ModalResult::OK ? chooser.Chosen() : current;
}

}  // namespace orbeta
