#pragma once
// The state of the printer after a console command, asked of the printer DLL.
#include "CommandResult.h"

// Queries the state text and its return code's message, and fills the result's
// texts (see DecodeStatusText). Runs on the command's worker thread. False
// when the printer did not answer the query.
bool DecodePrinterStatus(CommandResult& result);
