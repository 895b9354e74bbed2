/*
 * Shows the dictionary's languages in a headerless, single-selection tree view with one text
 * column, and refills it whenever the dictionary reports a change. Row positions start at 0, and
 * language numbers are position + 1, with 0 meaning none. Every selection change goes through
 * SelectPosition.
 */
#include "language/language_list.h"

#include "language/short_cut_builder.h"
#include "platform/codepage.h"

namespace orbeta {

TWsListBox::TWsListBox(TDictionary& dictionary) : dictionary_(dictionary), store_(Gtk::ListStore::create(columns_)) {
  set_model(store_);
  set_headers_visible(false);
  append_column("", columns_.name);
  get_selection()->set_mode(Gtk::SELECTION_SINGLE);
  // The listener id is kept so the destructor can unregister the lambda, which captures this.
  listener_ = dictionary_.AddChangeListener([this] { FillLanguages(); });
  FillLanguages();
}

TWsListBox::~TWsListBox() { dictionary_.RemoveChangeListener(listener_); }

void TWsListBox::FillLanguages() {
  // Read before clear(), which drops the selection. For example, language 3 selected reselects
  // position 2, or nothing if the list has shrunk below three rows.
  const int selected = SelectedLanguage();
  store_->clear();
  for (int language = 1; language <= dictionary_.LanguageCount(); ++language)
    (*store_->append())[columns_.name] = Cp1252ToUtf8(LanguageName(language, dictionary_));
  SelectPosition(selected - 1);
}

int TWsListBox::SelectedLanguage() const {
  const std::vector<Gtk::TreeModel::Path> rows = get_selection()->get_selected_rows();
  // The list is flat, so the first index of the path is the row number.
  return rows.empty() ? 0 : rows.front()[0] + 1;
}

void TWsListBox::SetSelectedLanguage(int language) {
  if (store_->children().empty()) FillLanguages();
  SelectPosition(language - 1);
}

void TWsListBox::SelectPosition(int position) {
  const auto& rows = store_->children();
  if (position < 0 || position >= static_cast<int>(rows.size())) {
    get_selection()->unselect_all();
    return;
  }
  const Gtk::TreeModel::Path path(std::to_string(position));
  get_selection()->select(path);
  scroll_to_row(path);
}

std::vector<Glib::ustring> TWsListBox::Lines() const {
  std::vector<Glib::ustring> lines;
  for (const auto& row : store_->children()) lines.push_back(row.get_value(columns_.name));
  return lines;
}

}  // namespace orbeta
