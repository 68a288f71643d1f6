// A runner built without libdw names no function or source line.
#include "platform/emu/debug_info.h"

namespace rmkit::emu::detail {

class DebugInfo {};

std::shared_ptr<const DebugInfo> open_debug_info(const std::filesystem::path&) { return nullptr; }

std::string source_place(const DebugInfo&, const UnwindRegisters&, const SegmentReader&) { return ""; }

}  // namespace rmkit::emu::detail
