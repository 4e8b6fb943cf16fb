// Reads the fiscal files back as a tax office's validator would and checks
// that they add up: every record of its layout's length, and the totals of
// each file against one another. Each check returns the faults it found, one
// text each ("E14 COO 000031: total 1000 != subtotal - discount + surcharge 990");
// empty when everything adds up. Pure logic.
#pragma once

#include <string>
#include <vector>

namespace fiscal {

using Faults = std::vector<std::string>;

// Lines ending in CR LF, the last one too.
Faults CheckLineEnds(const std::string& content);

// Ato COTEPE/ICMS 17/04 (pafEcf false) or PAF-ECF records (true):
// - E12 gross sale = its tax totalizers + Can-T + Can-S + DT + DS (E13);
// - per day, the tax totalizers = the live coupons' totals (E14), the
//   discounts and surcharges = those of the coupons and their items (E14, E15),
//   the cancels = the cancelled items and coupons;
// - E14 total = subtotal - discount + surcharge, subtotal = its items' totals (E15);
// - E15 total = quantity x price - what was cancelled - discount + surcharge;
// - a live coupon is paid in full (E21).
Faults CheckCotepe(const std::string& content, bool pafEcf = false);

// SINTEGRA: records of 126 characters in the order 10, 11, 60M with its 60A,
// 60D, 60I, 60R, 75, 90; 60M gross = its 60A; per day and rate the 60A = the
// 60D = the 60I; per month the 60R = the 60D; no ICMS base for F, I, N and
// ISS; the counts of record 90.
Faults CheckSintegra(const std::string& content);

// SPED block C: C405 gross = its C420 tax totalizers, cancels and discounts;
// C460 = its C470; a cancelled C460 names the document only; C425 = their
// C420; C490 = the ICMS tax totalizers (and the C470 of the day); C410 = the
// day's C460 (or C425) PIS and COFINS; C990 counts the lines.
Faults CheckSped(const std::string& content);

}  // namespace fiscal
