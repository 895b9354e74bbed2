// The site list editor's menu bar and tool bar: one table of commands each, with their
// dictionary texts, shortcuts and pictures.
#include <functional>

#include "ui/error_report.h"
#include "ui/picture_resources.h"
#include "language/dictionary.h"
#include "lists/site_editor.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

using Action = std::function<void(TFEdSite&)>;

// Help topics of the editor's pages.
constexpr int kHelpContents = 11;
constexpr int kHelpHowTo = 80;
constexpr int kHelpAbout = 90;
// The print commands, off while the program gives no print dialog.
constexpr int kPrintText = 405;
constexpr int kPrinterSetupText = 406;
constexpr int kPrintHint = 430;

// One menu command: text is a dictionary number, image an index into the menu strip (-1 for none),
// and key 0 means no shortcut.
struct MenuEntry {
  int text;  // 0: a separator
  int image = -1;
  guint key = 0;
  Gdk::ModifierType modifiers = Gdk::ModifierType(0);
  Action action;
};

struct MenuDef {
  int text;
  std::vector<MenuEntry> entries;
};

// Wraps a command without arguments into an Action that runs on the editor it is given.
Action Call(void (TFEdSite::*command)()) {
  return [command](TFEdSite& editor) { (editor.*command)(); };
}

const Gdk::ModifierType kCtrl = Gdk::CONTROL_MASK;
const Gdk::ModifierType kNone = Gdk::ModifierType(0);

// Loads a picture resource and cuts it into pieces of the given size; a failure is reported and
// gives no images, so the commands show without pictures.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> Strip(const char* name, int size) {
  try {
    if (auto strip = browser::LoadPicResource(name)) return browser::CutStrip(strip, size);
  } catch (...) {
    ReportError(CurrentExceptionText());
  }
  return {};
}

// An index of -1 or past the strip gives no picture; the image belongs to the widget it is packed
// into.
Gtk::Image* ImageOf(const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& images, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= images.size()) return nullptr;
  return Gtk::make_managed<Gtk::Image>(images[static_cast<std::size_t>(index)]);
}

}  // namespace

void TFEdSite::BuildMenus() {
  using namespace browser;
  // Help entries ignore the editor they are given and use this one's hook, doing nothing when it
  // is unset.
  const auto help = [this](int topic) -> Action {
    return [this, topic](TFEdSite&) {
      if (hooks_.help) hooks_.help(topic);
    };
  };
  // Texts are dictionary numbers, and text 0 is a separator; labels start empty and TranslateMenus
  // writes them through the pairs recorded in menuTexts_.
  const std::vector<MenuDef> menus = {
      {400,
       {{401, kMenuNew, 0, kNone, Call(&TFEdSite::NewClick)},
        {402, kMenuOpen, 0, kNone, Call(&TFEdSite::OpenClick)},
        {403, kMenuSave, GDK_KEY_s, kCtrl, [](TFEdSite& e) { e.SaveClick(); }},
        {404, kMenuSaveAs, 0, kNone, [](TFEdSite& e) { e.SaveAsClick(); }},
        {0, -1, 0, kNone, {}},
        {405, kMenuPrint, 0, kNone,
         [this](TFEdSite&) {
           if (hooks_.print) hooks_.print();
         }},
        {406, kMenuPrinterSetup, 0, kNone,
         [this](TFEdSite&) {
           if (hooks_.printerSetup) hooks_.printerSetup();
         }},
        {0, -1, 0, kNone, {}},
        {166, kMenuQuit, GDK_KEY_F4, Gdk::MOD1_MASK, Call(&TFEdSite::QuitClick)}}},
      {407,
       {{961, -1, GDK_KEY_z, kCtrl, Call(&TFEdSite::UndoClick)},
        {962, -1, GDK_KEY_y, kCtrl, Call(&TFEdSite::RedoClick)},
        {0, -1, 0, kNone, {}},
        {408, kMenuCut, GDK_KEY_x, kCtrl, Call(&TFEdSite::CutClick)},
        {409, kMenuCopy, GDK_KEY_c, kCtrl, Call(&TFEdSite::CopyClick)},
        {410, kMenuPaste, GDK_KEY_v, kCtrl, Call(&TFEdSite::PasteClick)},
        {411, -1, 0, kNone, Call(&TFEdSite::CopyAllClick)},
        {412, -1, 0, kNone, Call(&TFEdSite::PasteAllClick)},
        {0, -1, 0, kNone, {}},
        {413, kMenuDeleteRow, GDK_KEY_Delete, kCtrl, Call(&TFEdSite::DeleteRowClick)},
        {414, kMenuInsertRow, GDK_KEY_Insert, kCtrl, Call(&TFEdSite::InsertRowClick)}}},
      {415,
       {{416, kMenuFind, GDK_KEY_f, kCtrl, Call(&TFEdSite::FindClick)},
        {417, kMenuFindNext, GDK_KEY_F3, kNone, Call(&TFEdSite::FindNextClick)}}},
      {170,
       {{421, kMenuHelp, 0, kNone, help(kHelpContents)},
        {422, -1, 0, kNone, help(kHelpContents)},
        {423, -1, 0, kNone, help(kHelpContents)},
        {425, -1, 0, kNone, help(kHelpHowTo)},
        {424, kMenuAbout, 0, kNone, help(kHelpAbout)}}},
  };
  const auto images = Strip("MENU", kEditorMenuImageSize);
  for (const MenuDef& def : menus) {
    auto* top = Gtk::make_managed<Gtk::MenuItem>("", true);
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    // Registers the entries' shortcuts in accels_.
    menu->set_accel_group(accels_);
    top->set_submenu(*menu);
    dbMenu_.append(*top);
    menuTexts_.emplace_back(top, def.text);
    for (const MenuEntry& entry : def.entries) {
      if (entry.text == 0) {
        menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
        continue;
      }
      auto* item = Gtk::make_managed<Gtk::MenuItem>();
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      if (Gtk::Image* image = ImageOf(images, entry.image)) box->pack_start(*image, Gtk::PACK_SHRINK);
      auto* label = Gtk::make_managed<Gtk::AccelLabel>("", true);
      label->set_xalign(0.0f);
      // Lets the label show the item's shortcut next to its text.
      label->set_accel_widget(*item);
      box->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
      item->add(*box);
      if (entry.key != 0) item->add_accelerator("activate", accels_, entry.key, entry.modifiers, Gtk::ACCEL_VISIBLE);
      const Action action = entry.action;
      // The action is copied into the handler because the table is local to this method; each
      // command runs inside Guarded.
      item->signal_activate().connect([this, action] { Guarded([&] { action(*this); }); });
      // The print entries are greyed out when no print or printer-setup hook is set.
      if (entry.text == kPrintText) item->set_sensitive(bool(hooks_.print));
      if (entry.text == kPrinterSetupText) item->set_sensitive(bool(hooks_.printerSetup));
      menu->append(*item);
      menuTexts_.emplace_back(item, entry.text);
    }
  }
}

// Same pattern as the menus: each button runs its Action through Guarded, the print button is
// greyed without a print hook, and TranslateMenus applies the dictionary hint later.
void TFEdSite::BuildToolBar() {
  using namespace browser;
  struct ToolEntry {
    int hint;
    int image;
    Action action;
  };
  const std::vector<ToolEntry> tools = {
      {429, kToolNew, Call(&TFEdSite::NewClick)},
      {427, kToolOpen, Call(&TFEdSite::OpenClick)},
      {428, kToolSave, [](TFEdSite& e) { e.SaveClick(); }},
      {430, kToolPrint,
       [this](TFEdSite&) {
         if (hooks_.print) hooks_.print();
       }},
      {431, kToolCut, Call(&TFEdSite::CutClick)},
      {432, kToolCopy, Call(&TFEdSite::CopyClick)},
      {433, kToolPaste, Call(&TFEdSite::PasteClick)},
      {435, kToolDeleteRow, Call(&TFEdSite::DeleteRowClick)},
      {434, kToolInsertRow, Call(&TFEdSite::InsertRowClick)},
      {426, kToolFind, Call(&TFEdSite::FindClick)},
      {436, kToolSaveClose, Call(&TFEdSite::SaveCloseClick)},
  };
  const auto images = Strip("TOOLBAR", kEditorToolImageSize);
  for (const ToolEntry& tool : tools) {
    auto* button = Gtk::make_managed<Gtk::ToolButton>();
    if (Gtk::Image* image = ImageOf(images, tool.image)) button->set_icon_widget(*image);
    const Action action = tool.action;
    button->signal_clicked().connect([this, action] { Guarded([&] { action(*this); }); });
    if (tool.hint == kPrintHint) button->set_sensitive(bool(hooks_.print));
    toolBar_.append(*button);
    toolHints_.emplace_back(button, tool.hint);
  }
}

// Top-level items hold a plain label and command items a box with an AccelLabel, so both shapes
// are looked for; separators are never recorded.
void TFEdSite::TranslateMenus() {
  for (const auto& [item, text] : menuTexts_) {
    const Glib::ustring caption = MnemonicCaption(text);
    if (auto* label = dynamic_cast<Gtk::Label*>(item->get_child())) {
      label->set_text_with_mnemonic(caption);
    } else if (auto* box = dynamic_cast<Gtk::Box*>(item->get_child())) {
      for (Gtk::Widget* child : box->get_children())
        if (auto* accelLabel = dynamic_cast<Gtk::AccelLabel*>(child)) accelLabel->set_text_with_mnemonic(caption);
    }
  }
  for (const auto& [button, hint] : toolHints_) {
    // Dictionary texts are Windows-1252; the same text serves as both tooltip and label.
    button->set_tooltip_text(Cp1252ToUtf8(Dictionary().GetText(hint)));
    button->set_label(Cp1252ToUtf8(Dictionary().GetText(hint)));
  }
}

}  // namespace orbeta
