// The printer state as the text of the state file: lines "key=value", values
// escaped (\\ \p \n \r), composite values joined by "|" (the history's lines
// are those of HistoryCodec.h), and a last line "check=" with a checksum of
// everything before it. The file is the printer's memory, so reading it is
// strict: a damaged file is reported, never taken for a fresh printer or
// mended in silence. Pure logic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "HistoryCodec.h"
#include "TirelModel.h"

namespace tirelsim {

using fiscal::StateFault;

std::string SerializeState(const PrinterState& state);

// A plain value in the escaped form that ApplyStateLine takes.
std::string EscapeStateValue(const std::string& value);

// Applies one "key=value" onto the state (this is also how the "state" seeds
// are applied); false, with nothing applied, for an unknown key or a value out of shape.
// The seed history=sample gives the printer the sample history and its taxpayer.
bool ApplyStateLine(PrinterState& state, const std::string& key, const std::string& value);

// Reads a whole state file into state, which should start as PrinterState().
// nullopt when the text is sound; otherwise where it is not. withCheck = false
// reads it without its checksum line (for the fuzzer, which rarely forges one).
std::optional<StateFault> ParseState(const std::string& text, PrinterState& state,
                                     bool withCheck = true);

}  // namespace tirelsim
