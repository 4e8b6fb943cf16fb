// What the Quorvane file-generation DLLs "QuorMFD.dll", "QuorMFD2.dll" and
// "QuorMFD3.dll" share across the printer families: their results and the
// argument lists that family 3 takes as they are or extends with the key.
#pragma once

#include "ExportTable.h"

enum QuorMfdResult : int {
    kQuorMfdOk = 0,
    kQuorMfdErrOpenMfd = 1,  // the source image cannot be opened or read
    kQuorMfdErrNoSerial = 2,
    kQuorMfdErrDate = 3,
    kQuorMfdErrOpenTxt = 4,  // the text output cannot be written
    kQuorMfdErrOpenDb = 5,   // the database output cannot be written
    kQuorMfdErrNoData = 6,   // nothing valid in the source or the range
    kQuorMfdErrNotExecuted = 7,
    kQuorMfdErrCommunication = 8,
    kQuorMfdErrParameter = 9,
    kQuorMfdErrSignature = 10,
    kQuorMfdErrSignatureDecode = 11,
};

// SINTEGRA, the same in every family.
#define QUORMFD_SINTEGRA_PARAMS                                                                   \
    (const char* source, const char* destination, int year, int month, const char* companyName,  \
     const char* address, int number, const char* complement, const char* district,              \
     const char* postcode, const char* town, const char* telephone, const char* fax,             \
     const char* contact, int recordMask)
#define QUORMFD_SINTEGRA_ARGS                                                                     \
    (source, destination, year, month, companyName, address, number, complement, district,       \
     postcode, town, telephone, fax, contact, recordMask)

// SPED Fiscal ECF records, and the complete file with two more texts; family 3
// adds the key at the end of each (lists without their parentheses).
#define QUORMFD_SPED_ECF_PARAMS                                                                   \
    const char* source, const char* destination, const char* firstDate, const char* lastDate,    \
        const char* profile, const char* cfop, const char* remarkCode, const char* pisRate,      \
        const char* cofinsRate
#define QUORMFD_SPED_ECF_ARGS                                                                     \
    source, destination, firstDate, lastDate, profile, cfop, remarkCode, pisRate, cofinsRate
#define QUORMFD_SPED_COMPLETO_PARAMS                                                              \
    QUORMFD_SPED_ECF_PARAMS, const char* establishment, const char* ibgeTown
#define QUORMFD_SPED_COMPLETO_ARGS QUORMFD_SPED_ECF_ARGS, establishment, ibgeTown
