// Results of the simulated InterfaceTirel.dll. The status text carries the
// result of the last command as four decimal digits, and
// TIREL_Obter_Mensagem_Erro gives the message of each of these codes.
#pragma once

namespace tirelsim {

enum TirelResult : int {
    kTirelOk = 0,
    kTirelErrComm = 1,       // port closed or printer not answering
    kTirelErrPort = 2,       // the port cannot be opened (no printer there, wrong speed)
    kTirelErrState = 3,      // not allowed in the printer's present state
    kTirelErrParam = 4,      // invalid argument; the status text tells which one
    kTirelErrFile = 5,       // a file cannot be read, written, or is not in the expected layout
    kTirelErrRange = 6,      // nothing found: empty range, unknown table entry or setting
    kTirelErrZPending = 7,   // a Z reduction of an earlier day is pending
    kTirelErrSimulated = 8,  // default code of the fail_on switch
    kTirelErrInternal = 9,   // unexpected fault inside the simulator
};

// Parameter-check codes of the status text (characters 1-2).
enum ParamCheck : int {
    kParamOk = 0,
    kParamNullPointer = 1,
    kParamBadDate = 2,
    kParamBadTime = 3,
    kParamDateOrEmpty = 4,  // must be empty or a valid date
    kParamTimeOrEmpty = 5,  // must be empty or a valid time
    kParamEmpty = 6,
    kParamBadValue = 7,  // a number, code or name that is not acceptable
};

}  // namespace tirelsim
