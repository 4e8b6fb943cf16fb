// What each printer DLL header makes of its X-macro list of exports
// X(name, (parameters), (argument names)): a pointer type per export and the
// slots of a binding table, named as the exports.
#pragma once

#define PRINTER_DLL_DECLARE_POINTER(name, params, args) typedef int(__stdcall* PFN_##name) params;
#define PRINTER_DLL_DECLARE_SLOT(name, params, args) PFN_##name name;
