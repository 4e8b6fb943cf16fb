// The exports of "QuorMFD2.dll" (printer family 2): the same names and argument
// lists as "QuorMFD.dll" (family 1), so the one list of QuorMFD.h serves both.
#pragma once

#include "QuorMFD.h"

#define QUORMFD2_EXPORTS(X) QUORMFD_EXPORTS(X)
constexpr int kQuorMfd2ExportCount = kQuorMfdExportCount;

namespace quormfd2 = quormfd;
