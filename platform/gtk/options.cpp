// SPDX-License-Identifier: MIT
// GTK's and GDK's own command-line options (--display, --class, --name,
// --gtk-module, ...), taken out of argv at start without opening the display.

// Warning: before GTK, whose TRUE and FALSE give way to the ones defined first.
#include "platform/backend.h"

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

}  // namespace platform::backend
