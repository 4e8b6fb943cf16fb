// A history with every kind of document, written by the printer's own rules:
// what the tests of both makers' files, and a printer seeded with it, use.
// Pure logic.
//
// 10 March 2025 (CRZ 1): a Leitura X; a cash fund; a coupon for a named buyer
// with an item discount in percent, an item surcharge in value and change; a
// coupon with a subtotal surcharge and then a discount in percent, paid by
// card in three installments with its credit voucher; a coupon with an item
// cancelled whole and one in part; a coupon cancelled once closed (with its
// cancellation) and one cancelled while open; a non-fiscal voucher with an
// item discount and a subtotal discount in percent; one cancelled once
// closed; a cash withdrawal; three management reports of two kinds; the
// voucher's reversal; a payment moved to another means; a fiscal-memory
// reading; a print of the detail tape; the Z reduction. Then a technical
// intervention (CRO 2), and on 11 March 2025 (CRZ 2), in summer time, one
// coupon and its Z reduction. The fiscal memory lists two users, two
// basic-software versions, a detail-tape device and two codings of the grand
// total; with cfe, each coupon has its CF-e, issued by the present user.
#pragma once

#include "FiscalFiles.h"
#include "FiscalHistory.h"

namespace fiscal {

// The sample's present user: user 2, registered on 5 January 2025 at 09:30,
// at CRO 1. A printer given the sample history takes this taxpayer with it.
const Taxpayer& SampleTaxpayer();

History SampleHistory(bool cfe);

}  // namespace fiscal
