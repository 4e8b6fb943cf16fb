#include "CommandDispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "BoundedText.h"
#include "CommandCodes.h"
#include "DecodePrinterStatus.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"

namespace {

constexpr int kLastCommandCode = 5169;
constexpr int kCodeWithoutFunction = 5081;

// What a code gives back; None to Three are counts of returned values.
enum class CommandOutput { None, One, Two, Three, Habilitado, Habilitada, Number };

// One call of a command code: its arguments, read from the job's fields, and
// its outputs, written into the job's returned values.
class CommandCall {
public:
    explicit CommandCall(CommandJob& job) : job_(job) {}

#define ORVIX_COMMAND_CALL(code, function, output, args) \
    int Call##code(const PrinterDllTable& dll) { return dll.function args; }
    ORVIX_COMMAND_CODES(ORVIX_COMMAND_CALL)
#undef ORVIX_COMMAND_CALL

    // Sets the returned values the call gave, after it returned `result`.
    void GiveBack(CommandOutput output, int result) {
        switch (output) {
            case CommandOutput::Habilitado:
                Converted(result, byte_ ? "Habilitado" : "Desabilitado");
                break;
            case CommandOutput::Habilitada:
                Converted(result, byte_ ? "Habilitada" : "Desabilitada");
                break;
            case CommandOutput::Number: {
                char number[12];
                std::snprintf(number, sizeof(number), "%d", int_);
                Converted(result, number);
                break;
            }
            default:
                job_.nReturned = static_cast<int>(output);
        }
    }

private:
    const char* S(int field) const { return job_.aszField[field - 1]; }
    int N(int field) const { return FieldNumber(S(field)); }
    int B(int field) const { return FieldFlag(S(field)); }
    char* R(int value) { return job_.aszReturned[value - 1]; }
    static const char* Empty() { return ""; }
    static int Zero() { return 0; }
    unsigned char* Byte() { return &byte_; }
    int* Int() { return &int_; }

    // A byte or int result becomes returned value 1 only when the call succeeded.
    void Converted(int result, const char* text) {
        if (result != 0) return;
        CopyText(job_.aszReturned[0], text);
        job_.nReturned = 1;
    }

    CommandJob& job_;
    unsigned char byte_ = 0;
    int int_ = 0;
};

struct CodedCommand {
    int code;
    int (CommandCall::*call)(const PrinterDllTable&);
    CommandOutput output;
};

constexpr CodedCommand kCodedCommands[] = {
#define ORVIX_COMMAND_ENTRY(code, function, output, args) {code, &CommandCall::Call##code, CommandOutput::output},
    ORVIX_COMMAND_CODES(ORVIX_COMMAND_ENTRY)
#undef ORVIX_COMMAND_ENTRY
};

// In ascending order, within the range, without the code that has no function:
// with this count, every other code of the range is there once.
constexpr bool CodesCoverTheRange() {
    int last = kFirstCommandCode - 1;
    for (const CodedCommand& command : kCodedCommands) {
        if (command.code <= last || command.code > kLastCommandCode || command.code == kCodeWithoutFunction)
            return false;
        last = command.code;
    }
    return true;
}
static_assert(CodesCoverTheRange() && std::size(kCodedCommands) == kLastCommandCode - kFirstCommandCode,
              "every code from 5000 to 5169 but 5081 has its one function");

const CodedCommand* FindCommand(int code) {
    const auto found = std::lower_bound(std::begin(kCodedCommands), std::end(kCodedCommands), code,
                                        [](const CodedCommand& command, int wanted) { return command.code < wanted; });
    return found != std::end(kCodedCommands) && found->code == code ? found : nullptr;
}

// Texts from the caller are ended within their buffers; buffers the DLL writes start zeroed.
void PrepareFields(CommandJob& job) {
    for (char(&field)[kCommandFieldSize] : job.aszField) field[kCommandFieldSize - 1] = '\0';
    std::memset(job.aszReturned, 0, sizeof(job.aszReturned));
    job.nReturned = 0;
}

}  // namespace

void SendRawCommandThreadProc(CommandJob& job) {
    job.szCommandLine[kCommandLineSize - 1] = '\0';
    std::memset(job.szReply, 0, sizeof(job.szReply));
    job.result.nResult = g_Printer.TIREL_Send_From_FileEX(job.szCommandLine, job.szReply);
    job.szReply[kCommandReplySize - 1] = '\0';
    DecodePrinterStatus(job.result);
}

void ExecuteCommandThreadProc(CommandJob& job) {
    PrepareFields(job);
    const CodedCommand* command = FindCommand(job.nCode);
    if (!command) {
        // Nothing is sent. The state is still read, but its return code is the
        // last command's, which must not pass for this one's.
        job.result.nResult = kCommandWithoutFunction;
        if (!DecodePrinterStatus(job.result)) return;
        char text[kStateTextSize];
        std::snprintf(text, sizeof(text), "Nenhuma função da impressora corresponde ao comando %d.", job.nCode);
        CopyText(job.result.szExecucao, text);
        return;
    }
    CommandCall call(job);
    const int result = (call.*command->call)(g_Printer);
    job.result.nResult = result;
    call.GiveBack(command->output, result);
    for (char(&value)[kReturnedValueSize] : job.aszReturned) value[kReturnedValueSize - 1] = '\0';
    DecodePrinterStatus(job.result);
}

void RunCommandInWaitBox(CommandJob& job, void (*work)(CommandJob&)) {
    job.result.nResult = kCommandNotRun;
    job = RunJobInWaitBox(job, work);
}

void SendRawCommand(CommandJob& job) { RunCommandInWaitBox(job, &SendRawCommandThreadProc); }

void ExecuteCommand(CommandJob& job) { RunCommandInWaitBox(job, &ExecuteCommandThreadProc); }
