#pragma once
// What Daxmon's windows do alike with their fields: the checks that refuse a
// field with the window's own message and put the focus back in it, the date
// and time of a date picker as a day number, and the printer's key read into
// its two fields.
#include <forms/Forms.h>

#include <string>

#include "ChaveImpressora.h"
#include "Datas.h"

// Refuses the field: an error box with the text, then the focus back in the
// field. Always false, for the caller to return as it is.
bool RecusaCampo(const TControl& campo, const std::string& mensagem);
// The number in the field within [minimo, maximo] (at least `minimo`);
// otherwise the field is refused with the message. The text is converted as
// the forms convert texts: one that is no number raises EConvertError, which
// the application's handler reports, the check going no further.
bool ConfereFaixa(const TEdit& campo, int minimo, int maximo, const std::string& mensagem);
bool ConfereMinimo(const TEdit& campo, int minimo, const std::string& mensagem);
// The number in the field at least `minimo`; an empty field, or one that holds
// no number, is refused with the same message (never with a conversion error).
bool ConfereNumero(const TEdit& campo, int minimo, const std::string& mensagem);
// The same check as the field is left: it runs only once the focus went to
// another control of the field's window, not when it came back to the field
// (as a refusal of the window's button puts it) nor while a box is up.
void ConfereNumeroAoSair(const TEdit& campo, int minimo, const std::string& mensagem);
// Something in the field; otherwise refused.
bool ConferePreenchido(const TControl& campo, const std::string& mensagem);
// The number in `final` not below the one in `inicial` (compared as numbers:
// 000010 is above 9); otherwise `inicial` is refused.
bool ConfereOrdem(const TEdit& inicial, const TEdit& final, const std::string& mensagem);
// The date and time of `inicial` not later than those of `final` (equal ones
// pass); otherwise `inicial` is refused.
bool ConfereDatas(const TDateTimePicker& inicial, const TDateTimePicker& final, const std::string& mensagem);

// A number field of a range: its first text, at most `maximo` characters, and
// only the keys a number takes (TeclaDeNumero).
void IniciaCampoNumero(const TEdit& campo, int maximo, const std::string& texto);
// Both pickers of a range at the current date and time.
void IniciaDatas(const TDateTimePicker& inicial, const TDateTimePicker& final);

// The date and time a picker holds.
DataHora DataHoraDe(const TDateTimePicker& seletor);

// The printer's key as QUORFI32.DLL gives it. False, with both parts empty,
// when the DLL fails or answers no key.
bool LeChaveImpressora(ChaveImpressora& chave);
// The same into two fields, both emptied when there is no key; no message either way.
void CapturaChave(const TEdit& chave, const TEdit& expoente);
