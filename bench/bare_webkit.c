/* The bare engine of the benchmarks: a GTK window as large as the screen holding one
 * WebKitWebView, nothing else.
 *
 *   orbeta-bare-webkit URL                  loads URL (the start-up benchmark)
 *   orbeta-bare-webkit --cycle N HOME OTHER loads OTHER, then HOME, N times, and prints
 *                                           "home MS" for each load of HOME, from the request
 *                                           to the end of the load (the visitor benchmark)
 *   orbeta-bare-webkit --fresh-cycle ...    the same, HOME each time in a new web process */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

typedef struct {
  int remaining;
  const char* home;
  const char* other;
  gboolean atHome;
  gint64 started;
  gboolean fresh;
} Cycle;

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  Cycle* cycle = data;
  if (event != WEBKIT_LOAD_FINISHED) return;
  if (cycle->atHome) {
    printf("home %.1f\n", (g_get_monotonic_time() - cycle->started) / 1000.0);
    fflush(stdout);
    if (--cycle->remaining == 0) {
      gtk_main_quit();
      return;
    }
    cycle->atHome = FALSE;
    webkit_web_view_load_uri(view, cycle->other);
    return;
  }
  cycle->atHome = TRUE;
  cycle->started = g_get_monotonic_time();
  if (cycle->fresh) webkit_web_view_terminate_web_process(view);
  webkit_web_view_load_uri(view, cycle->home);
}

int main(int argc, char** argv) {
  const gboolean fresh = argc == 5 && strcmp(argv[1], "--fresh-cycle") == 0;
  const gboolean cycling = fresh || (argc == 5 && strcmp(argv[1], "--cycle") == 0);
  if (argc < 2 || (argc != 2 && !cycling)) {
    g_printerr("usage: %s URL | --cycle N HOME OTHER | --fresh-cycle N HOME OTHER\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  /* The kiosk's window covers the screen: so does this one, so that both engines draw as much. */
  GdkRectangle screen = {0, 0, 1024, 768};
  GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
  if (monitor) gdk_monitor_get_geometry(monitor, &screen);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_set_default_size(GTK_WINDOW(window), screen.width, screen.height);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  Cycle cycle = {0, NULL, NULL, FALSE, 0, fresh};
  if (cycling) {
    cycle.remaining = atoi(argv[2]);
    cycle.home = argv[3];
    cycle.other = argv[4];
    if (cycle.remaining < 1) return 2;
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &cycle);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), cycle.other);
  } else {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
