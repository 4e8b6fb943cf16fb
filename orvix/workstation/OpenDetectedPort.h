#pragma once
// Opening the printer's port wherever the DLL's auto-detection finds it.
#include "DetectedPort.h"

// Finds the printer and opens its port: 0 when open, `found` then saying where
// (always terminated); otherwise the DLL's result.
int OpenDetectedPort(DetectedPort& found);
