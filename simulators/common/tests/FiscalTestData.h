// What the fiscal core's suites build their files from: the sample history
// and a small day, two makers' printers whose user is the sample's taxpayer,
// the parameters of the files, and the reading and editing of one record.
#pragma once

#include <string>
#include <vector>

#include "FiscalCheck.h"
#include "FiscalFiles.h"
#include "FiscalHistory.h"
#include "FiscalRecords.h"
#include "SpedFile.h"

namespace fiscaltest {

// The faults, one a line; "" when there are none.
std::string Joined(const fiscal::Faults& faults);
// Whether one of the faults says the part.
bool HasFault(const fiscal::Faults& faults, const std::string& part);

fiscal::Item Sold(const char* code, const char* tax, long long quantity, long long price);
// One day (DDMMAAAA): a coupon with a subtotal discount, a cancelled one, a
// cash operation; closed by its Z reduction.
fiscal::History OneDay(const std::string& date = "02012025");

// Two makers' printers: every field distinct; their user the sample's taxpayer.
fiscal::Identity Printer(const char* brand);
const fiscal::Identity& Tirel();
const fiscal::Identity& Quorvane();
const fiscal::History& Sample();

// The sample's user is of São Paulo.
extern const char kUf[];
// CFOP, PIS, COFINS, remark code, UF.
extern const std::vector<std::string> kSpedParameters;
// SINTEGRA's taxpayer: Razão Social, Logradouro, Número, Complemento, Bairro,
// Município, CEP, UF, Fax, Telefone, Contato.
extern const std::vector<std::string> kSintegraTaxpayer;
// The accountant of the whole SPED files: every field distinct.
fiscal::SpedAccountant Accountant();
// A whole SPED file of the source for a profile and a state.
std::string WholeSped(const fiscal::FileSource& source, fiscal::SpedProfile profile,
                      const std::string& uf);

// The records of a type in a file, without their CR LF.
std::vector<std::string> RecordsOf(const std::string& file, const std::string& type);
std::string Field(const fiscal::RecordLayout& layout, const std::string& line, const char* name);
// The record of a type whose field holds a value, or "".
std::string RecordWhere(const std::string& file, const fiscal::RecordLayout& layout,
                        const char* field, long long value);
// Replaces a field of the record of a type whose other field holds a value.
std::string Changed(const std::string& file, const fiscal::RecordLayout& layout, const char* key,
                    long long keyValue, const char* field, const std::string& value);

}  // namespace fiscaltest
