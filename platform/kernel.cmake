# frelna_kernel: the kernel services of the stand-in: the named mutex, the
# per-thread last error, and the code page conversions (Windows-1251, UTF-16).
add_library(frelna_kernel STATIC
  codepage.cpp
  kernel_last_error.cpp
  kernel_mutex.cpp
  kernel_mutex_directory.cpp
)
