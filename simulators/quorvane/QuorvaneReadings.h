// The texts of the serial readings that the simulated printer writes into
// "retorno.txt": the Leitura X and the fiscal-memory reading. Pure logic.
#pragma once

#include <string>
#include <vector>

#include "QuorvaneModel.h"

namespace quorsim {

std::string LeituraXText(const PrinterState& state);
// The reading of the given Z reductions.
std::string FiscalMemoryText(const PrinterState& state,
                             const std::vector<const fiscal::ZReduction*>& reductions);

}  // namespace quorsim
