#pragma once
// Dates as the windows use them: a moment is a day number with the time of
// day, day 0 being 30 December 1899, as the date pickers' and the databases'
// date-times count them; its texts ("ddmmyy" for the downloads, "ddmmyyyy",
// "dd/mm/yyyy", the short date, "hh:mm:ss"); stepping by day; and times
// counted from 1 January 1970. The calendar is the Gregorian one, also
// before 1582. No window here.
#include <cstdint>
#include <string>

// A moment to the second: the day number (negative before 30 December 1899)
// and the seconds since that day's midnight (0 to 86,399).
struct DataHora {
    int64_t dia = 0;
    int32_t segundos = 0;

    friend bool operator==(const DataHora& a, const DataHora& b) {
        return a.dia == b.dia && a.segundos == b.segundos;
    }
    friend bool operator!=(const DataHora& a, const DataHora& b) { return !(a == b); }
    friend bool operator<(const DataHora& a, const DataHora& b) {
        return a.dia < b.dia || (a.dia == b.dia && a.segundos < b.segundos);
    }
    friend bool operator>(const DataHora& a, const DataHora& b) { return b < a; }
    friend bool operator<=(const DataHora& a, const DataHora& b) { return !(b < a); }
};

constexpr int32_t kSegundosPorDia = 86400;
// The day of 1 January 1970.
constexpr int64_t kDia1970 = 25569;

bool AnoBissexto(int64_t ano);
// 28 to 31; 0 for a month outside 1 to 12.
int DiasNoMes(int64_t ano, int mes);

// A calendar date and a time of day, as a person reads them.
struct DataCivil {
    int64_t ano = 0;
    int mes = 0, dia = 0;
    int hora = 0, minuto = 0, segundo = 0;
};

// False (and `valor` untouched) for a date or time that does not exist
// (31 April, 29 February 2023, 24:00:00) or a year outside 1 to 9999.
bool CompoeDataHora(const DataCivil& data, DataHora& valor);
// The calendar date and time of day of a moment.
DataCivil DecompoeDataHora(const DataHora& valor);

// The same time of day `dias` days later (earlier when negative).
DataHora SomaDias(const DataHora& valor, int64_t dias);
// The day at midnight.
DataHora SoData(const DataHora& valor);

// The text of a moment in a format: d and dd the day (dd with two digits),
// m and mm the month (the minute when they follow an hour), y and yy the
// year's last two digits, three or more y the whole year (four digits), h and
// hh the hour, n and nn the minute, s and ss the second; any other character
// stands for itself. "ddmmyy" gives 050325, "dd/mm/yyyy hh:mm:ss" 05/03/2025 14:07:09.
std::string FormataDataHora(const DataHora& valor, const std::string& formato);
// The short date of Brazilian Portuguese, "dd/mm/yyyy".
std::string DataCurta(const DataHora& valor);

// A date-time as the forms' and the databases' floating-point value holds it:
// the whole part is the day number, the fraction the time of day (taken as it
// is, without sign, for a day before 30 December 1899: -1.25 is 29 December
// 1899 at 06:00). Rounded to the nearest second. False (and `valor`
// untouched) for a value that is not a number or lies outside the years 1 to 9999.
bool DataHoraDeSerial(double serial, DataHora& valor);
double SerialDe(const DataHora& valor);

// Seconds since 1 January 1970 00:00:00 (negative before), and back.
int64_t SegundosDesde1970(const DataHora& valor);
DataHora DataHoraDeSegundos1970(int64_t segundos);

// An elapsed time kept as the moment that far after 1 January 1970, as the
// readings' times are: the whole days between the two (without sign), " dias e ",
// and the rest of the time as "hh:mm:ss". 3 January 1970 06:30:00 gives "2 dias e 06:30:00".
std::string TextoDuracaoDesde1970(const DataHora& valor);
