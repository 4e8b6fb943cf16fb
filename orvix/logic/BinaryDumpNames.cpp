/*
 * Names the partial file written beside a dump's target.
 */
#include "BinaryDumpNames.h"

std::string DumpTemporaryPath(const std::string& target) { return target + ".orvix-parcial"; }
