// The fiscal files of a printer's history, as both simulated makers write
// them: Ato COTEPE/ICMS 17/04 (E-records), PAF-ECF (R-records), SINTEGRA
// (type 10, 11, 60 and 75 records) and SPED EFD ICMS/IPI block C (C400 to
// C495). Every total adds up in every file: a day's gross sale is its tax
// totalizers plus its cancels and discounts; a document's items carry their
// share of a subtotal discount or surcharge. The files come without their
// signature: each maker appends its own EAD record. Pure logic.
//
// The entry points take a FileSource (the printer, its history, the range)
// and the file's options, and give the file's text, lines ending in CR LF:
//   BuildCotepe   E01 (its period the first and last days the file records),
//                 E02 (the present user as the fiscal memory registered it),
//                 then the fiscal memory's records (MF: E04, E05, E07 to E13)
//                 and the detail tape's (MFD: E14 to E21); TDM both
//   BuildPaf      R01 to R07
//   BuildSintegra 10, 11, 60M with its 60A, 60D, 60I, 60R, 75, 90 (by the flags)
//   BuildSped     C001, C400 with its records by the profile, C495, C990
// A range of CRZ or COO, or of dates, selects the Z reductions and documents;
// the fiscal memory's lists (E04 to E11) are whole whatever the range. A
// payment reversed in part is "P" in E21 (in whole "S"); a coupon cancelled
// while open, before any payment, has no subtotal and no total in E14.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FiscalHistory.h"

namespace fiscal {

// The printer and its user, as the records name them.
struct Identity {
    std::string serial;
    std::string mf;  // letter of an additional fiscal memory, "" when none
    std::string kind = "ECF-IF";
    std::string brand, model;
    std::string swVersion, swDate, swTime;  // the basic software in use and when it was recorded
    std::string ecfNumber;                  // the ECF's order in the establishment, 3 digits
    std::string storeNumber;                // the establishment's number, 4 digits
    std::string cnpj, ie, im;
    std::string userName, userAddress;
    std::string postcode, district;  // of the user's address (the EFD's 0005)
    int userNumber = 1;              // its record in the fiscal memory (History::users)
};

// A taxpayer using a printer: its record in the fiscal memory, and its name
// and address as the files give them.
struct Taxpayer {
    UserRecord user;
    std::string name, address, postcode, district;
};

// Makes the taxpayer the user a printer's identity names: its numbers, name
// and address (a maker's identity keeps these under the same names).
template <class PrinterIdentity>
void NameUser(PrinterIdentity& id, const Taxpayer& taxpayer) {
    id.cnpj = taxpayer.user.cnpj;
    id.ie = taxpayer.user.ie;
    id.im = taxpayer.user.im;
    id.userNumber = taxpayer.user.number;
    id.userName = taxpayer.name;
    id.userAddress = taxpayer.address;
}
// The same with the postcode and the district of its address.
void UseTaxpayer(Identity& id, const Taxpayer& taxpayer);

// What a file is made of: the printer, its history and the range asked for.
struct FileSource {
    const Identity& identity;
    const History& history;
    Range range;
};

// Ato COTEPE: the memories the file holds: the fiscal memory (E12, E13), the
// detail tape (E14 to E21) or both.
enum class CotepeCommand { MF, MFD, TDM };

struct CotepeOptions {
    CotepeCommand command = CotepeCommand::TDM;
};

// The PAF-ECF developer's data: CNPJ, IE, IM, name, the PAF-ECF's name, its
// version, the MD5 of its files, the version of the requirements.
struct PafOptions {
    std::vector<std::string> pafEcf = std::vector<std::string>(8);
};

// SINTEGRA: flags 0x01 60M, 0x02 60A, 0x04 60D, 0x08 60I, 0x10 60R, 0x20 75,
// 0x40 10, 11 and 90; the taxpayer's data in the order Razão Social,
// Logradouro, Número, Complemento, Bairro, Município, CEP, UF, Fax, Telefone, Contato.
struct SintegraOptions {
    int flags = 0x7F;
    std::vector<std::string> taxpayer = std::vector<std::string>(11);
};

// SPED: the profiles as each maker's windows name them, with the records of
// block C each holds besides C001, C400 and C990 (SpedRecordsOf):
//   TirelA       C405, C410, C420, C460, C470, C490, C495
//   TirelB       C405, C410, C420, C425, C490
//   TirelC       C405, C420, C490
//   TirelAll     C405, C410, C420, C425, C460, C470, C490, C495
//   QuorvaneA    C405, C410, C420, C460, C470, C490          (QuorMFD families 1 and 2)
//   QuorvaneB    C405, C410, C420, C425, C490
//   QuorvaneAll  C405, C410, C420, C425, C460, C470, C490, C495
//   Quorvane3A   C405, C420, C460, C465, C490                (QuorMFD family 3)
//   Quorvane3B   C405, C420, C490
//   Quorvane3All C405, C410, C420, C425, C460, C465, C470, C490
// C495 (the items' summary of the period) is Bahia's: it is written only when
// the UF is "BA"; C465 only for a coupon with its CF-e (History::cfe).
enum class SpedProfile {
    TirelA,
    TirelB,
    TirelC,
    TirelAll,
    QuorvaneA,
    QuorvaneB,
    QuorvaneAll,
    Quorvane3A,
    Quorvane3B,
    Quorvane3All
};
std::vector<std::string> SpedRecordsOf(SpedProfile profile);
// The Tirel DLL's profile bits 0xFF00: 0x100 A, 0x200 B, 0x300 C, any other every record.
SpedProfile TirelSpedProfile(int fileFlags);

// The parameters CFOP, PIS rate, COFINS rate, code of the fiscal entry's remark, UF.
struct SpedOptions {
    SpedProfile profile = SpedProfile::TirelAll;
    std::vector<std::string> parameters = std::vector<std::string>(5);
};

// The days a file covers: the dates asked for, else the first and last found (AAAAMMDD).
std::pair<std::string, std::string> PeriodOf(const FileSource& source, const Selection& selection);

std::string BuildCotepe(const FileSource& source, const CotepeOptions& options);
std::string BuildPaf(const FileSource& source, const PafOptions& options);
std::string BuildSintegra(const FileSource& source, const SintegraOptions& options);
std::string BuildSped(const FileSource& source, const SpedOptions& options);

}  // namespace fiscal
