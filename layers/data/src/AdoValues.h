#pragma once
// What crosses between the datasets' values and ADO: a field's value as ADO
// gives it (a VARIANT) read as a value, and a value described as ADO takes a
// parameter (its type, its size and its VARIANT). Texts cross as UTF-16, from
// and to the programs' Windows-1252. Plain functions, no COM object: they run
// anywhere the VARIANT functions do.
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "data/Values.h"

// A VARIANT cleared when it goes.
struct Variant : VARIANT {
    Variant() { ::VariantInit(this); }
    ~Variant() { ::VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// A parameter as ADO's CreateParameter takes it.
struct TAdoParameter {
    int type = 0;       // its DataTypeEnum
    LONG_PTR size = 1;  // characters of a text, at least 1
    Variant value;
};

// A text of ADO in the programs' code page ('?' for what it lacks).
std::string TextOfBstr(BSTR text);
// A field's value: empty and null are null; whole numbers of any width a
// number; single, double and decimal a floating number; currency money;
// dates a date; booleans a yes/no; texts (and anything that turns into
// one) a text. What cannot be read is null.
TValue ValueOfVariant(const VARIANT& v);
// The parameter of a value: a number of 32 bits as an integer, a wider one
// as a double; null as a null text.
void DescribeParameter(const TValue& value, TAdoParameter& parameter);
