// Dates as tables: the day numbers from 30 December 1899, the texts the
// windows pass to the DLLs and show, stepping by day, the floating-point
// date-times of the databases, and times counted from 1970.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Datas.h"

namespace {

// The sentinel is returned if composing fails, so the row that used it fails visibly, and the
// message names the components that were refused.
DataHora Momento(int64_t ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
    DataHora valor{-123456789, -1};
    EXPECT_TRUE(CompoeDataHora(DataCivil{ano, mes, dia, hora, minuto, segundo}, valor))
        << ano << "-" << mes << "-" << dia << " " << hora << ":" << minuto << ":" << segundo;
    return valor;
}

// Comparing texts makes a failing comparison print readable dates instead of raw day and second
// counts.
std::string Texto(const DataHora& valor) { return FormataDataHora(valor, "dd/mm/yyyy hh:mm:ss"); }

}  // namespace

// From day 0 on 30/12/1899 the count runs 31/12 = 1, 1/1/1900 = 2, 28/2/1900 = 60 and 1/3/1900 =
// 61, so 1900 gets no 29 February; earlier dates count down to -693593 on 1/1/0001.
TEST(DaxmonDates, DayNumbersCountFromThe30thOfDecember1899) {
    struct Caso {
        int64_t ano;
        int mes, dia;
        int64_t numero;
    };
    const Caso casos[] = {
        {1899, 12, 30, 0},      {1899, 12, 31, 1},       {1900, 1, 1, 2},         {1899, 12, 29, -1},
        {1900, 3, 1, 61},       {1970, 1, 1, 25569},     {2000, 2, 29, 36585},    {2024, 2, 29, 45351},
        {2038, 1, 19, 50424},   {1, 1, 1, -693593},      {9999, 12, 31, 2958465}, {1582, 10, 4, -115869},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.ano) + "-" + std::to_string(caso.mes) + "-" + std::to_string(caso.dia));
        // A fixed 13:45:30 shows that the clock is kept apart from the day number (49530 seconds)
        // and survives the round trip back to civil fields.
        const DataHora valor = Momento(caso.ano, caso.mes, caso.dia, 13, 45, 30);
        EXPECT_EQ(valor.dia, caso.numero);
        EXPECT_EQ(valor.segundos, 13 * 3600 + 45 * 60 + 30);
        const DataCivil volta = DecompoeDataHora(valor);
        EXPECT_EQ(volta.ano, caso.ano);
        EXPECT_EQ(volta.mes, caso.mes);
        EXPECT_EQ(volta.dia, caso.dia);
        EXPECT_EQ(volta.hora, 13);
        EXPECT_EQ(volta.minuto, 45);
        EXPECT_EQ(volta.segundo, 30);
    }
}

TEST(DaxmonDates, DatesAndTimesThatDoNotExistAreRefused) {
    // These are refused: 29 February in 2023, 1900 and 2100 (centuries not divisible by 400), day
    // 0 or 32, month 0 or 13, years outside 1 to 9999, and hour 24, minute 60, second 60 or a
    // negative hour.
    const DataCivil casos[] = {
        {2023, 2, 29}, {1900, 2, 29}, {2100, 2, 29}, {2024, 4, 31}, {2024, 1, 32}, {2024, 1, 0},
        {2024, 0, 1},  {2024, 13, 1}, {0, 1, 1},     {10000, 1, 1}, {-5, 1, 1},
        {2024, 1, 1, 24, 0, 0},       {2024, 1, 1, 23, 60, 0},      {2024, 1, 1, 23, 59, 60},
        {2024, 1, 1, -1, 0, 0},
    };
    for (const DataCivil& caso : casos) {
        DataHora valor{7, 8};
        EXPECT_FALSE(CompoeDataHora(caso, valor)) << caso.ano << "-" << caso.mes << "-" << caso.dia << " " << caso.hora
                                                  << ":" << caso.minuto << ":" << caso.segundo;
        // A refusal must leave the output exactly as it was.
        EXPECT_EQ(valor, (DataHora{7, 8})) << "left as it was";
    }
    // 1600 is a leap year because it is divisible by 400.
    for (const DataCivil& bissexto : {DataCivil{2000, 2, 29}, DataCivil{2024, 2, 29}, DataCivil{1600, 2, 29}}) {
        DataHora valor;
        EXPECT_TRUE(CompoeDataHora(bissexto, valor)) << bissexto.ano;
    }
    EXPECT_EQ(DiasNoMes(2024, 2), 29);
    EXPECT_EQ(DiasNoMes(2023, 2), 28);
    EXPECT_EQ(DiasNoMes(2024, 4), 30);
    EXPECT_EQ(DiasNoMes(2024, 12), 31);
    // An impossible month gives 0 days rather than an error.
    EXPECT_EQ(DiasNoMes(2024, 13), 0);
}

TEST(DaxmonDates, TextsOfAMoment) {
    struct Caso {
        DataHora valor;
        const char* formato;
        const char* texto;
    };
    const Caso casos[] = {
        // The downloads' "ddmmyy", the serial readings' "ddmmyyyy", the reports' "dd/mm/yyyy".
        {Momento(2025, 3, 5, 14, 7, 9), "ddmmyy", "050325"},
        {Momento(2025, 3, 5, 14, 7, 9), "ddmmyyyy", "05032025"},
        {Momento(2025, 3, 5, 14, 7, 9), "dd/mm/yyyy", "05/03/2025"},
        // Three letters of year are four digits; one or two, the last two.
        {Momento(2025, 3, 5, 14, 7, 9), "dd/mm/yyy", "05/03/2025"},
        {Momento(2025, 3, 5, 14, 7, 9), "dd/mm/yy", "05/03/25"},
        {Momento(2025, 3, 5, 14, 7, 9), "d/m/y", "5/3/25"},
        // After an hour, mm is the minute.
        {Momento(2025, 3, 5, 14, 7, 9), "hh:mm:ss", "14:07:09"},
        {Momento(2025, 3, 5, 14, 7, 9), "dd/mm/yyyy hh:mm:ss", "05/03/2025 14:07:09"},
        {Momento(2025, 3, 5, 14, 7, 9), "h:n:s", "14:7:9"},
        {Momento(2025, 3, 5, 14, 7, 9), "HH:NN", "14:07"},
        {Momento(2025, 12, 31, 23, 59, 59), "ddmmyy hh:mm:ss", "311225 23:59:59"},
        {Momento(2000, 1, 1), "ddmmyy", "010100"},
        {Momento(2009, 10, 20), "ddmmyy", "201009"},
        {Momento(1899, 12, 30), "dd/mm/yyyy hh:mm:ss", "30/12/1899 00:00:00"},
        {Momento(1, 1, 1), "dd/mm/yyyy", "01/01/0001"},
        {Momento(2038, 1, 19, 3, 14, 8), "yyyymmddhhnnss", "20380119031408"},
    };
    // The pattern is streamed so a failing row names it.
    for (const Caso& caso : casos) EXPECT_EQ(FormataDataHora(caso.valor, caso.formato), caso.texto) << caso.formato;
    // The short date keeps only dd/mm/yyyy and drops the 18:30.
    EXPECT_EQ(DataCurta(Momento(2024, 2, 29, 18, 30)), "29/02/2024");
}

TEST(DaxmonDates, SteppingByDayKeepsTheTimeAcrossMonthAndYearEnds) {
    struct Caso {
        DataHora de;
        int64_t dias;
        DataHora para;
    };
    const Caso casos[] = {
        {Momento(2024, 2, 28, 10, 0, 1), 1, Momento(2024, 2, 29, 10, 0, 1)},
        {Momento(2024, 2, 29, 10, 0, 1), 1, Momento(2024, 3, 1, 10, 0, 1)},
        {Momento(2023, 2, 28, 10, 0, 1), 1, Momento(2023, 3, 1, 10, 0, 1)},
        {Momento(2024, 3, 1), -1, Momento(2024, 2, 29)},
        {Momento(2024, 4, 30, 23, 59, 59), 1, Momento(2024, 5, 1, 23, 59, 59)},
        {Momento(2024, 12, 31, 8, 0, 0), 1, Momento(2025, 1, 1, 8, 0, 0)},
        {Momento(2025, 1, 1), -1, Momento(2024, 12, 31)},
        {Momento(1899, 12, 29, 6), 1, Momento(1899, 12, 30, 6)},
        {Momento(1899, 12, 31), 1, Momento(1900, 1, 1)},
        {Momento(1900, 2, 28), 1, Momento(1900, 3, 1)},
        {Momento(2024, 1, 1), 366, Momento(2025, 1, 1)},
    };
    // The rows cross 29 February, the turn of the year, the negative day numbers before
    // 30/12/1899, and a 366-day step over the leap year 2024.
    for (const Caso& caso : casos) EXPECT_EQ(Texto(SomaDias(caso.de, caso.dias)), Texto(caso.para)) << Texto(caso.de);

    // Every day of a period, both ends included, whatever the times of day.
    const DataHora inicio = Momento(2024, 2, 27, 10), fim = Momento(2024, 3, 1, 9);
    std::vector<std::string> dias;
    // SoData drops the clock from both ends, so the period runs from midnight to midnight and 1
    // March is included although fim is at 09:00.
    for (DataHora dia = SoData(inicio); dia <= SoData(fim); dia = SomaDias(dia, 1)) dias.push_back(DataCurta(dia));
    EXPECT_EQ(dias, (std::vector<std::string>{"27/02/2024", "28/02/2024", "29/02/2024", "01/03/2024"}));
    EXPECT_EQ(SoData(inicio), Momento(2024, 2, 27));
    // Comparisons use the full date and time, so one second after 10:00 is later.
    EXPECT_TRUE(Momento(2024, 2, 27, 10, 0, 1) > inicio);
    EXPECT_TRUE(Momento(2024, 2, 26, 23, 59, 59) < inicio);
}

TEST(DaxmonDates, FloatingPointDateTimesOfTheDatabases) {
    struct Caso {
        double serial;
        const char* texto;
    };
    // With -1.25, the day is -1 and .25 is added as a positive 06:00, giving 29/12 at 06:00; -0.5
    // is day 0 and 12:00.
    const Caso casos[] = {
        {0.0, "30/12/1899 00:00:00"},
        {1.25, "31/12/1899 06:00:00"},
        // Before day 0 the fraction is the time of day as it is, without its sign.
        {-1.25, "29/12/1899 06:00:00"},
        {-0.5, "30/12/1899 12:00:00"},
        {25569.5, "01/01/1970 12:00:00"},
        {45351.75, "29/02/2024 18:00:00"},
        // Rounded to the second, a moment just before midnight is the next day.
        {45351.9999999, "01/03/2024 00:00:00"},
        {-1.9999999, "30/12/1899 00:00:00"},
        {2958465.5, "31/12/9999 12:00:00"},
        {-693593.0, "01/01/0001 00:00:00"},
    };
    // The assertion stops this table at the first refused value, since the texts that follow it
    // would be meaningless.
    for (const Caso& caso : casos) {
        DataHora valor;
        ASSERT_TRUE(DataHoraDeSerial(caso.serial, valor)) << caso.serial;
        EXPECT_EQ(Texto(valor), caso.texto) << caso.serial;
    }
    // NaN, the infinities, anything after 2958465 (31/12/9999) or before -693593 (01/01/0001) is
    // refused, and the output is left untouched.
    const double recusados[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -693594.5};
    for (double serial : recusados) {
        DataHora valor{7, 8};
        EXPECT_FALSE(DataHoraDeSerial(serial, valor)) << serial;
        EXPECT_EQ(valor, (DataHora{7, 8}));
    }
    // SerialDe is the inverse: day -1 at 06:00 becomes -1.25, and the three values round-trip to
    // the second.
    for (const DataHora& valor : {Momento(2024, 2, 29, 18, 0, 1), Momento(1899, 12, 29, 6), Momento(1, 1, 1, 23, 59, 59)}) {
        DataHora volta;
        ASSERT_TRUE(DataHoraDeSerial(SerialDe(valor), volta));
        EXPECT_EQ(volta, valor) << Texto(valor);
    }
    EXPECT_DOUBLE_EQ(SerialDe(Momento(1899, 12, 29, 6)), -1.25);
    EXPECT_DOUBLE_EQ(SerialDe(Momento(1970, 1, 1, 12)), 25569.5);
}

TEST(DaxmonDates, SecondsSince1970BeyondTheYear2038) {
    struct Caso {
        DataHora valor;
        int64_t segundos;
    };
    // Seconds are 64-bit, so 2038-01-19 03:14:08 gives 2^31 and 2106-02-07 06:28:16 gives 2^32
    // without wrapping; day 0 is -25569 × 86400 = -2209161600.
    const Caso casos[] = {
        {Momento(1970, 1, 1), 0},
        {Momento(1970, 1, 2, 0, 0, 1), 86401},
        {Momento(1969, 12, 31, 23, 59, 59), -1},
        {Momento(2038, 1, 19, 3, 14, 7), 2147483647},
        {Momento(2038, 1, 19, 3, 14, 8), 2147483648LL},
        {Momento(2106, 2, 7, 6, 28, 16), 4294967296LL},
        {Momento(1899, 12, 30), -2209161600LL},
        {Momento(1901, 12, 13, 20, 45, 52), -2147483648LL},
        {Momento(9999, 12, 31, 23, 59, 59), 253402300799LL},
    };
    // Each row is checked in both directions, from date to seconds and from seconds back to date.
    for (const Caso& caso : casos) {
        EXPECT_EQ(SegundosDesde1970(caso.valor), caso.segundos) << Texto(caso.valor);
        EXPECT_EQ(Texto(DataHoraDeSegundos1970(caso.segundos)), Texto(caso.valor)) << caso.segundos;
    }
}

TEST(DaxmonDates, AnElapsedTimeIsItsDaysAndItsClockFrom1970) {
    struct Caso {
        DataHora valor;
        const char* texto;
    };
    // Day 1000 is 27/09/1972, since 1970 and 1971 give 730 days, 1972 up to August gives 244, and
    // 26 more reach 1000. For 30/12/1969 at 18:00 the difference is -30 hours, shown as 1 day and
    // 06:00. 2^31 seconds are 24855 days and 11648 seconds, which is 03:14:08.
    const Caso casos[] = {
        {Momento(1970, 1, 1), "0 dias e 00:00:00"},
        {Momento(1970, 1, 3, 6, 30), "2 dias e 06:30:00"},
        {Momento(1970, 1, 1, 23, 59, 59), "0 dias e 23:59:59"},
        {Momento(1972, 9, 27, 1, 2, 3), "1000 dias e 01:02:03"},
        // Before 1970 the difference counts without its sign.
        {Momento(1969, 12, 31, 18), "0 dias e 06:00:00"},
        {Momento(1969, 12, 30, 18), "1 dias e 06:00:00"},
        {Momento(2038, 1, 19, 3, 14, 8), "24855 dias e 03:14:08"},
    };
    for (const Caso& caso : casos) EXPECT_EQ(TextoDuracaoDesde1970(caso.valor), caso.texto) << Texto(caso.valor);
}
