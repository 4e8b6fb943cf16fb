// The behaviour behind each export, with the export's own signature, defined
// family by family in TirelCommands<Family>.cpp; the Win32 layer wraps each one
// with the journal and the switches.
#pragma once

#include "InterfaceTirel.h"

namespace tirelsim {
namespace impl {
#define TIREL_DECLARE_IMPL(name, params, args) int name params;
TIREL_EXPORTS(TIREL_DECLARE_IMPL)
#undef TIREL_DECLARE_IMPL
}  // namespace impl
}  // namespace tirelsim
