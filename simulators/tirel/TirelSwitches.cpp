#include "SimControl.h"

namespace tirelsim {

PrinterSwitches PrinterSwitchesOf(const Controls& controls) {
    using simcommon::IsTrue;
    using simcommon::ParseInt;
    PrinterSwitches printer;
    for (const auto& [name, value] : controls.Of("printer")) {
        const std::string key = simcommon::Lower(name);
        if (key == "port")
            printer.port = ParseInt(value);
        else if (key == "speed")
            printer.speed = ParseInt(value);
        else if (key == "connected")
            printer.connected = IsTrue(value);
        else if (key == "zqrvx")
            printer.zqrvx = IsTrue(value);
        else if (key == "national_code")
            printer.nationalCode = value;
        else if (key == "status")
            printer.status = value;
    }
    return printer;
}

}  // namespace tirelsim
