#pragma once
// Opening the printer's port on a worker: the port and speed a job has cached,
// or, when it has none, whichever port the DLL finds the printer on.

// detect: the DLL's auto-detection (DetectedPort), and the speed and port found
// (port 0: USB) go into speed and port; otherwise TIREL_Serial_Abrir_Porta with
// them. The DLL's result: 0 when the port is open.
int OpenPrinterPort(bool detect, int& speed, int& port);
