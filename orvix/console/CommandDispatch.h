#pragma once
// The console's two ways to send a command to the printer, each run on a
// worker of its own while the wait box waits: a raw command line, or a command
// code that calls one function of the printer DLL (CommandCodes.h).
#include "CommandJob.h"

// The result a job carries until its worker has given its own: a wait the user
// gives up, or a worker that cannot start, leaves the command failed.
constexpr int kCommandNotRun = 1;
// The result of a code that has no function: 5081 and codes from 5170 on.
constexpr int kCommandWithoutFunction = -1;

// The raw worker's work: sends the job's line with TIREL_Send_From_FileEX,
// which writes the reply into szReply, then reads the printer's state.
void SendRawCommandThreadProc(CommandJob& job);

// The coded worker's work: calls the function of the job's code with the
// arguments its fields give, sets nReturned (for the converted results only
// when the call succeeded), then reads the printer's state. A code without a
// function calls nothing and fails, and its execution text says why.
void ExecuteCommandThreadProc(CommandJob& job);

// Presets the job's result to kCommandNotRun, runs work on a worker with its
// own copy of the job while the wait box waits, and gives the worker's copy
// back into job once it has finished. A worker left running by a closed box
// writes only into its own copy.
void RunCommandInWaitBox(CommandJob& job, void (*work)(CommandJob&));

// What the console's send does: a raw command line, or a command code. Each
// returns once its wait box has closed.
void SendRawCommand(CommandJob& job);
void ExecuteCommand(CommandJob& job);
