# frelna_platform: the window manager stand-in: classes, windows, the message
# queue, timers, window drawing contexts, default processing, dialog boxes,
# and the entry points through which a backend queues what happened.
#
# It calls the backend (platform/backend.h) and the backend calls it back
# (platform/events.h): link executables with exactly one backend through
# "$<LINK_GROUP:RESCAN,frelna_platform,frelna_backend_headless>" (or _gtk).
add_library(frelna_platform STATIC
  default_window_proc.cpp
  dialog_box.cpp
  dialog_layout.cpp
  events.cpp
  message_queue.cpp
  test_reset.cpp
  timers.cpp
  update_area.cpp
  window.cpp
  window_class.cpp
  window_dc.cpp
)
target_link_libraries(frelna_platform PUBLIC frelna_gfx frelna_kernel frelna_resources)

# frelna_command_line: the program's --help and --version, with the version
# of the project.
add_library(frelna_command_line STATIC command_line.cpp)
target_compile_definitions(frelna_command_line PRIVATE FRELNA_VERSION="${PROJECT_VERSION}")

# frelna_entry: main(), which reads the command line and calls the program's
# WinMain.
add_library(frelna_entry OBJECT entry.cpp)
