#include "Datas.h"

#include <cmath>
#include <cstdlib>

namespace {

// Days from 1 January 1970 to a date, and back, in the Gregorian calendar
// counted in eras of 400 years (146,097 days), each starting on 1 March.
constexpr int64_t DiasDesde1970(int64_t ano, int mes, int dia) {
    ano -= mes <= 2;
    const int64_t era = (ano >= 0 ? ano : ano - 399) / 400;
    const int64_t anoDaEra = ano - era * 400;
    const int64_t diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const int64_t diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 719468;
}

void DataDeDias1970(int64_t dias, DataCivil& data) {
    dias += 719468;
    const int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
    const int64_t diaDaEra = dias - era * 146097;
    const int64_t anoDaEra = (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
    const int64_t diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
    const int64_t mesDesdeMarco = (5 * diaDoAno + 2) / 153;
    data.dia = static_cast<int>(diaDoAno - (153 * mesDesdeMarco + 2) / 5 + 1);
    data.mes = static_cast<int>(mesDesdeMarco < 10 ? mesDesdeMarco + 3 : mesDesdeMarco - 9);
    data.ano = anoDaEra + era * 400 + (data.mes <= 2);
}

// The first and the last day the texts and the floating-point values cover: 1 January 1 and 31 December 9999.
constexpr int64_t kPrimeiroDia = DiasDesde1970(1, 1, 1) + kDia1970;
constexpr int64_t kUltimoDia = DiasDesde1970(9999, 12, 31) + kDia1970;

std::string ComZeros(int64_t numero, size_t digitos) {
    std::string texto = std::to_string(numero < 0 ? -numero : numero);
    if (texto.size() < digitos) texto.insert(0, digitos - texto.size(), '0');
    return numero < 0 ? "-" + texto : texto;
}

std::string Relogio(int64_t segundos) {
    return ComZeros(segundos / 3600, 2) + ":" + ComZeros(segundos / 60 % 60, 2) + ":" + ComZeros(segundos % 60, 2);
}

}  // namespace

bool AnoBissexto(int64_t ano) { return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0); }

int DiasNoMes(int64_t ano, int mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12) return 0;
    return mes == 2 && AnoBissexto(ano) ? 29 : dias[mes - 1];
}

bool CompoeDataHora(const DataCivil& data, DataHora& valor) {
    if (data.ano < 1 || data.ano > 9999 || data.dia < 1 || data.dia > DiasNoMes(data.ano, data.mes)) return false;
    if (data.hora < 0 || data.hora > 23 || data.minuto < 0 || data.minuto > 59 || data.segundo < 0 ||
        data.segundo > 59)
        return false;
    valor.dia = DiasDesde1970(data.ano, data.mes, data.dia) + kDia1970;
    valor.segundos = data.hora * 3600 + data.minuto * 60 + data.segundo;
    return true;
}

DataCivil DecompoeDataHora(const DataHora& valor) {
    DataCivil data;
    DataDeDias1970(valor.dia - kDia1970, data);
    data.hora = valor.segundos / 3600;
    data.minuto = valor.segundos / 60 % 60;
    data.segundo = valor.segundos % 60;
    return data;
}

DataHora SomaDias(const DataHora& valor, int64_t dias) { return DataHora{valor.dia + dias, valor.segundos}; }

DataHora SoData(const DataHora& valor) { return DataHora{valor.dia, 0}; }

std::string FormataDataHora(const DataHora& valor, const std::string& formato) {
    const DataCivil data = DecompoeDataHora(valor);
    std::string texto;
    bool depoisDaHora = false;
    for (size_t i = 0; i < formato.size();) {
        const char letra = static_cast<char>(formato[i] | 0x20);  // either case
        size_t fim = i;
        while (fim < formato.size() && static_cast<char>(formato[fim] | 0x20) == letra) ++fim;
        const size_t vezes = fim - i;
        const size_t digitos = vezes >= 2 ? 2 : 1;
        switch (letra) {
            case 'd':
                texto += ComZeros(data.dia, digitos);
                break;
            case 'm':
                texto += ComZeros(depoisDaHora ? data.minuto : data.mes, digitos);
                break;
            case 'y':
                texto += vezes <= 2 ? ComZeros((data.ano % 100 + 100) % 100, 2) : ComZeros(data.ano, 4);
                break;
            case 'h':
                texto += ComZeros(data.hora, digitos);
                break;
            case 'n':
                texto += ComZeros(data.minuto, digitos);
                break;
            case 's':
                texto += ComZeros(data.segundo, digitos);
                break;
            default:
                texto.append(formato, i, vezes);
                i = fim;
                continue;
        }
        depoisDaHora = letra == 'h';
        i = fim;
    }
    return texto;
}

std::string DataCurta(const DataHora& valor) { return FormataDataHora(valor, "dd/mm/yyyy"); }

bool DataHoraDeSerial(double serial, DataHora& valor) {
    if (!std::isfinite(serial) || serial < static_cast<double>(kPrimeiroDia - 1) ||
        serial > static_cast<double>(kUltimoDia + 1))
        return false;
    const double inteiro = std::trunc(serial);
    int64_t dia = static_cast<int64_t>(inteiro);
    int64_t segundos = std::llround(std::fabs(serial - inteiro) * kSegundosPorDia);
    if (segundos == kSegundosPorDia) {  // rounded up to the next midnight
        ++dia;
        segundos = 0;
    }
    if (dia < kPrimeiroDia || dia > kUltimoDia) return false;
    valor = DataHora{dia, static_cast<int32_t>(segundos)};
    return true;
}

double SerialDe(const DataHora& valor) {
    const double fracao = static_cast<double>(valor.segundos) / kSegundosPorDia;
    return valor.dia >= 0 ? static_cast<double>(valor.dia) + fracao : static_cast<double>(valor.dia) - fracao;
}

int64_t SegundosDesde1970(const DataHora& valor) { return (valor.dia - kDia1970) * kSegundosPorDia + valor.segundos; }

DataHora DataHoraDeSegundos1970(int64_t segundos) {
    int64_t dias = segundos / kSegundosPorDia, resto = segundos % kSegundosPorDia;
    if (resto < 0) {
        --dias;
        resto += kSegundosPorDia;
    }
    return DataHora{dias + kDia1970, static_cast<int32_t>(resto)};
}

std::string TextoDuracaoDesde1970(const DataHora& valor) {
    const int64_t segundos = std::llabs(SegundosDesde1970(valor));
    return std::to_string(segundos / kSegundosPorDia) + " dias e " + Relogio(segundos % kSegundosPorDia);
}
