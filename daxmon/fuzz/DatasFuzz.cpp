// libFuzzer target: a date-time read from a database (a floating-point day
// number) and shown in any format. A value is taken only within the years 1
// to 9999; what is taken is a real calendar moment that comes back the same
// through its floating-point value, its calendar date and its seconds from 1970.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Datas.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

// The input: eight bytes of a double, then the format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double serial = 0;
    if (size < sizeof(serial)) return 0;
    std::memcpy(&serial, data, sizeof(serial));
    const std::string formato(reinterpret_cast<const char*>(data) + sizeof(serial), size - sizeof(serial));
    DataHora valor{7, -1};
    if (!DataHoraDeSerial(serial, valor)) {
        Check(valor == (DataHora{7, -1}));
        return 0;
    }
    Check(valor.segundos >= 0 && valor.segundos < kSegundosPorDia);
    DataHora volta;
    Check(DataHoraDeSerial(SerialDe(valor), volta) && volta == valor);
    const DataCivil civil = DecompoeDataHora(valor);
    Check(CompoeDataHora(civil, volta) && volta == valor);
    Check(DataHoraDeSegundos1970(SegundosDesde1970(valor)) == valor);
    Check(SomaDias(SomaDias(valor, 1), -1) == valor);
    Check(FormataDataHora(valor, "dd/mm/yyyy hh:mm:ss").size() == 19);
    Check(FormataDataHora(valor, formato).size() <= formato.size() * 4);
    return 0;
}
