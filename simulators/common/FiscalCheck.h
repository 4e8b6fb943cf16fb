// Reads the fiscal files back as a tax office's validator would and checks
// that they add up: every record of its layout's length, and the totals of
// each file against one another. Its rules are its own reading of the
// published texts (the totalizers' codes, the indicators, what adds up to
// what), not the builders' (FiscalFiles.h): it takes nothing from them but the
// record layouts. The rules between a day's documents and its Z reduction
// hold for a file that has the whole day. Each check returns the faults it
// found, one text each ("E14 COO 31: total, subtotal - discount + surcharge:
// 1000 != 990"); empty when everything adds up. Pure logic.
#pragma once

#include <string>
#include <vector>

namespace fiscal {

using Faults = std::vector<std::string>;

// Lines ending in CR LF, the last one too.
Faults CheckLineEnds(const std::string& content);

// Ato COTEPE/ICMS 17/04 (pafEcf false) or PAF-ECF records (true):
// - E12 gross sale = its tax totalizers + Can-T + Can-S + DT + DS (E13), the
//   tax totalizers being those of the published shapes ("01T1800", "04S0500",
//   "F1", "I1", "N1", "FS1" ...);
// - per day, the tax totalizers = the live coupons' totals (E14), the
//   discounts and surcharges = those of the coupons and their items (E14, E15),
//   the cancels = the cancelled items and coupons;
// - E14 and E19: each adjustment's indicator is "V" (a value) or "P" (a
//   percentage of the subtotal, at most 100 %); total = subtotal - discount +
//   surcharge with the values; the order is "D" or "A"; subtotal = its items'
//   totals (E15) or its operations' (E20);
// - E15 total = quantity x price - what was cancelled - discount + surcharge;
//   E20 total = amount - discount + surcharge, 0 when cancelled;
// - a live coupon or voucher is paid in full (E21); a reversal (E21) "S" of
//   the whole payment, "P" of a part of it, "N" of none; a coupon cancelled
//   while open (never paid) has no subtotal and no total (zeros);
// - per day, the non-fiscal totalizers (E17) = OPNF (E13); the means of
//   payment (E18) = what the live documents paid (E21), and its "Troco" = what
//   they paid over their totals (a file without E12: the same over the whole file);
// - every byte ASCII (the layout's character set); every CNPJ and buyer's
//   CPF with its check digits, the IEs of E02 and E04 by the rule of the
//   user's state `uf` (São Paulo's for "SP"); the present user (E02) after
//   the former ones (E04: lower numbers, earlier registrations), the codings
//   of the grand total (E05) by those users (the present one's not before
//   its registration), its CRO and grand total at registration not past
//   E11's, and every document credited to it;
// - E01's period the first and last days of its records (E12, E14, E16, E19).
Faults CheckCotepe(const std::string& content, bool pafEcf = false, const std::string& uf = "");

// SINTEGRA: records of 126 characters in the order 10, 11, 60M with its 60A,
// 60D, 60I, 60R, 75, 90; 60M gross = its 60A; per day and rate the 60A = the
// 60D = the 60I; per month the 60R = the 60D; no ICMS base for F, I, N and
// ISS; the counts of record 90; the grand total grows by each day's gross sale
// (60M of CRZ n and n - 1); 10's CNPJ with its check digits and its IE by the
// rule of its UF, 90 naming the same; 10's period within one month.
Faults CheckSintegra(const std::string& content);

// The EAD record that ends a file (Ato COTEPE 17/04): "EAD" and 256
// hexadecimal digits, the RSA signature (PKCS #1 v1.5 over the SHA-256
// digest) of every byte before its line, which the maker's public key (its
// 1,024-bit modulus in hexadecimal digits, its exponent) verifies.
Faults CheckEad(const std::string& file, const std::string& modulusHex,
                const std::string& exponentHex);

// What a SPED file's profile lets it hold, in the words its window gives the
// profile ("Perfil A: C400, C405, C410, C420, C460, C470, C490, C495 (se UF
// for Bahia)"): the records named there, C001 and C990; every record for
// "Todos os registros"; no rule when empty. The UF the file is for: C495 is
// Bahia's record, in any profile.
struct SpedProfileRule {
    std::string text;
    std::string uf;
};

// SPED block C: every record one the profile names; C405 gross = its C420 tax
// totalizers, cancels and discounts; C420's COD_TOT_PAR and NR_TOT those of
// the EFD guide's table ("T1800" with "01", "F1" without); C460 = its C470 (a
// profile without C470 has none to add up); a cancelled C460 names the
// document only, a live one's buyer with its check digits; C465 an access key
// (with its check digits and its issuer's) right after its C460; C425 = their C420;
// C490 = the ICMS tax totalizers (and the C470 of the day); C410 = the day's
// C460 (or C425) PIS and COFINS; C495 after every C400 group, each item's
// value less discounts and cancels plus surcharges = its base, exempt,
// untaxed and substituted values, and their bases and ICMS = the C490's;
// C990 counts the lines; the grand total grows by each day's gross sale (C405
// of CRZ n and n - 1).
Faults CheckSped(const std::string& content, const SpedProfileRule& profile = {});

}  // namespace fiscal
