/*
 * Sets up a reset simulated printer in a fresh temporary folder.
 */
#include "TestFolders.h"

namespace orvixtest {

SimulatedPrinter::SimulatedPrinter() : folder_("printer"), sim_(folder_.Path()) {
    sim_.Reset();
    sim_.UseInThisProcess();
}

}  // namespace orvixtest
