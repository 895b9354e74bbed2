// Widgets that WebKit parents to a web view without listing them among its children.
//
// WebKitGTK gives every web view a hidden text view of its own (it turns key presses into
// editing commands) and parents it to the view without ever taking it back, so each view
// destroyed leaves that text view, its buffer and styles, about 20 KB, behind for good. A kiosk
// that makes a view for every visitor's pop-up would grow without end. When a web view is
// destroyed, every child it parented but does not list is unparented, which frees it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace orbeta::browser {

namespace {

bool ListsChild(GtkWidget* parent, GtkWidget* child) {
  struct Search {
    GtkWidget* child;
    bool found;
  } search{child, false};
  gtk_container_forall(
      GTK_CONTAINER(parent),
      [](GtkWidget* listed, gpointer data) {
        auto* s = static_cast<Search*>(data);
        if (listed == s->child) s->found = true;
      },
      &search);
  return search.found;
}

// Runs after the view's own clean-up. The child keeps a reference of ours until the view is
// finalized, in case WebKit still holds a pointer to it until then.
void ViewDestroyed(GtkWidget* view, GtkWidget* child) {
  if (gtk_widget_get_parent(child) != view || ListsChild(view, child)) return;
  g_object_ref(child);
  gtk_widget_unparent(child);
  g_object_weak_ref(
      G_OBJECT(view), [](gpointer held, GObject*) { g_object_unref(held); }, child);
}

gboolean ParentSet(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  GtkWidget* child = GTK_WIDGET(g_value_get_object(&params[0]));
  GtkWidget* parent = gtk_widget_get_parent(child);
  if (parent && WEBKIT_IS_WEB_VIEW(parent))
    g_signal_connect_object(parent, "destroy", G_CALLBACK(ViewDestroyed), child, G_CONNECT_AFTER);
  return TRUE;  // stays for every later emission
}

}  // namespace

void ReleaseUnlistedViewChildren() {
  static const gulong hook =
      g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, ParentSet, nullptr, nullptr);
  (void)hook;
}

}  // namespace orbeta::browser
