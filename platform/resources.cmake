# frelna_resources: the resource loader (finding a resource by type and name
# in the embedded app.res), the readers of the standard menu, dialog and icon
# formats, and the Win32 resource functions over them.
add_library(frelna_resources STATIC
  resource_dialog.cpp
  resource_file.cpp
  resource_icon.cpp
  resource_menu.cpp
  resource_module.cpp
  resource_reader.cpp
)
target_link_libraries(frelna_resources PUBLIC frelna_res frelna_kernel)
