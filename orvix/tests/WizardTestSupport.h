#pragma once
// What the wizard's suites share: its caption, its date pickers set as a
// user sets them, and parameter records written where its dialogs read them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "BoundedText.h"
#include "DialogDriver.h"
#include "FiscalParams.h"
#include "ParamImages.h"
#include "TestFolders.h"

namespace orvixtest {

constexpr char kWizardCaption[] = "Orvix passo-a-passo";

inline void SetDate(winui::test::DialogHandle& d, int picker, WORD day, WORD month, WORD year) {
    SYSTEMTIME date = {};
    date.wDay = day;
    date.wMonth = month;
    date.wYear = year;
    ::SendMessageA(d.Item(picker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

template <class Record>
void WriteRecord(const std::string& path, const Record& record) {
    EXPECT_TRUE(WriteFileText(path, BytesOf(record))) << path;
}

// Every field its own value, so that a swapped field shows.
inline SintegraParams SampleSintegraParams() {
    SintegraParams sintegra = {};
    CopyText(sintegra.szRazaoSocial, "Mercado Alfa");
    CopyText(sintegra.szLogradouro, "Rua B");
    CopyText(sintegra.szNumero, "12");
    CopyText(sintegra.szComplemento, "sala 3");
    CopyText(sintegra.szBairro, "Centro");
    CopyText(sintegra.szMunicipio, "Campinas");
    CopyText(sintegra.szUf, "SP");
    CopyText(sintegra.szTelefone, "1932220000");
    CopyText(sintegra.szFax, "1932221111");
    CopyText(sintegra.szContato, "Ana");
    CopyText(sintegra.szCep, "13010000");
    return sintegra;
}

inline SpedParams SampleSpedParams() {
    SpedParams sped = {};
    CopyText(sped.szCfop, "5405");
    CopyText(sped.szAliquotaPis, "1,65");
    CopyText(sped.szAliquotaCofins, "7,60");
    CopyText(sped.szCodigoObs, "OBS01");
    CopyText(sped.szUf, "MG");
    return sped;
}

// The parameter files of the Sintegra and SPED dialogs, in the data folder, holding the samples.
inline void WriteParamFiles(const TempFolder& dataFolder) {
    WriteRecord(dataFolder.File("sintegra.dat"), SampleSintegraParams());
    WriteRecord(dataFolder.File("sped.dat"), SampleSpedParams());
}

}  // namespace orvixtest
