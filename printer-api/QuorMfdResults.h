// Results of the Quorvane file-generation DLLs "QuorMFD.dll", "QuorMFD2.dll"
// and "QuorMFD3.dll", the same for every printer family.
#pragma once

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
