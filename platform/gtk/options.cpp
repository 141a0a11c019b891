// SPDX-License-Identifier: MIT
// GTK's and GDK's own command-line options (--display, --class, --name,
// --gtk-module, ...), taken out of argv at start without opening the display.

// Warning: before GTK, whose TRUE and FALSE give way to the ones defined first.
#include "platform/backend.h"

#include <libintl.h>

#include <gtk/gtk.h>

namespace platform::backend {

// The same parse as gtk_parse_args, with its error reported instead of
// printed: GTK's option group without opening the default display. It leaves
// GTK initialised with what the options set, so that the gtk_init_check of
// Open() only opens the display they name. The program's own options and any
// other argument are left in argv: help is off, and unknown options are kept.
bool TakeOptions(int* argc, char*** argv, std::string* error) {
  // Before GTK reads its options, so that --name and --class still win.
  g_set_prgname(FRELNA_APP_ID);
  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_help_enabled(context, FALSE);
  g_option_context_set_ignore_unknown_options(context, TRUE);
  g_option_context_add_group(context, gtk_get_option_group(FALSE));
  GError* failure = nullptr;
  bool parsed = g_option_context_parse(context, argc, argv, &failure);
  if (!parsed) {
    if (error != nullptr) *error = failure->message;
    g_error_free(failure);
  }
  g_option_context_free(context);
  return parsed;
}

// GLib's description of GTK's option group, in the user's language as GLib
// and GTK have it, under a usage line of the program's own: GLib's would
// name the program by its application id.
std::string OptionsHelp() {
  GOptionContext* context = g_option_context_new(nullptr);
  GOptionGroup* group = gtk_get_option_group(FALSE);
  g_option_context_add_group(context, group);
  gchar* help = g_option_context_get_help(context, FALSE, group);
  std::string described = help;
  g_free(help);
  g_option_context_free(context);
  // The first paragraph is GLib's usage line.
  std::string::size_type options = described.find("\n\n");
  described = options == std::string::npos ? described : described.substr(options + 2);
  while (described.size() >= 2 && described.compare(described.size() - 2, 2, "\n\n") == 0) {
    described.pop_back();
  }
  return std::string(gettext("usage: frelna [GTK options]")) + "\n\n" + described;
}

}  // namespace platform::backend
