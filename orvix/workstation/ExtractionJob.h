#pragma once
// The reading engine's shared state: where the printer DLL writes its outputs.

// The data folder: the DLL's "Path", its fallback, or "??" when neither can be written.
extern char g_szDataFolder[1025];
