// The program's compiled resources (app.rc after the resource compiler), as
// the build embeds them for the stand-in's loader.
#pragma once

#include <cstdint>
#include <span>

namespace res {

// The bytes of app.res, in the standard .res format: a run of resource
// entries, each a header (size, type, name, language, ...) and its data.
std::span<const std::uint8_t> CompiledResources();

}  // namespace res
