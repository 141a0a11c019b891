// SPDX-License-Identifier: MIT
// What the program hands the resource loader: its compiled resources. The
// loader declares this and never defines it; the program's own target does
// (res/ generates the definition from app.rc), so the platform reads the
// program's data without including anything of the program.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The bytes of the program's compiled resource script, in the standard .res
// format: a run of resource entries, each a header (size, type, name,
// language, ...) and its data. They stay valid, unchanged, while the process
// runs.
std::span<const std::uint8_t> ModuleResourceData();

}  // namespace platform
