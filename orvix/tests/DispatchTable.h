#pragma once
// The dispatch of each command code as the console's tests expect it: its
// function, its field arguments in call order (S text, N number, B flag) and
// how many values it returns.
struct Dispatch {
    int code;
    const char* function;
    const char* fields;
    int returned;
};

inline const Dispatch kDispatch[] = {
#include "DispatchArguments.inc"
};
