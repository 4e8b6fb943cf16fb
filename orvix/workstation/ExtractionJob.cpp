#include "ExtractionJob.h"

char g_szDataFolder[1025] = "";
