// The record layouts of the files, under the names the Tirel simulator's
// users (its tests and Orvix's) know them by; they are the shared ones of
// FiscalRecords.h.
#pragma once

#include "FiscalRecords.h"

namespace tirelsim {

using fiscal::BuildRecord;
using fiscal::FieldLayout;
using fiscal::FieldValues;
using fiscal::LayoutOf;
using fiscal::ReadField;
using fiscal::ReadNumber;
using fiscal::RecordLayout;
using fiscal::kE01;
using fiscal::kE02;
using fiscal::kE12;
using fiscal::kE13;
using fiscal::kE14;
using fiscal::kE15;
using fiscal::kE16;
using fiscal::kE21;
using fiscal::kR01;
using fiscal::kR02;
using fiscal::kR03;
using fiscal::kR04;
using fiscal::kR05;
using fiscal::kR06;
using fiscal::kR07;
using fiscal::kS10;
using fiscal::kS11;
using fiscal::kS60A;
using fiscal::kS60D;
using fiscal::kS60I;
using fiscal::kS60M;
using fiscal::kS60R;
using fiscal::kS75;

}  // namespace tirelsim
