#include "FiscalTestData.h"

#include <gtest/gtest.h>

#include "SampleHistory.h"
#include "SimSwitches.h"
#include "SimText.h"

namespace fiscaltest {

std::string Joined(const fiscal::Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

bool HasFault(const fiscal::Faults& faults, const std::string& part) {
    for (const std::string& fault : faults)
        if (fault.find(part) != std::string::npos) return true;
    return false;
}

fiscal::Item Sold(const char* code, const char* tax, long long quantity, long long price) {
    fiscal::Item item;
    item.code = code;
    item.description = std::string("PRODUTO ") + code;
    item.tax = tax;
    item.quantity = quantity;
    item.unitPrice = price;
    return item;
}

fiscal::History OneDay(const std::string& date) {
    fiscal::History h;
    h.taxRates = {"T1800", "S0500"};
    h.clock = date + "080000";
    EXPECT_EQ(fiscal::Begin(h, fiscal::DocKind::CupomFiscal, ""), fiscal::kRuleOk);
    fiscal::Document& first = *fiscal::OpenDocument(h);
    first.items = {Sold("1", "01T1800", 2000, 1250), Sold("2", "F1", 1000, 399)};
    first.discount = 100;
    EXPECT_TRUE(fiscal::Apportion(first, false));
    first.payments = {{"Dinheiro", 5000}};
    EXPECT_EQ(fiscal::CloseOpen(h, fiscal::DocKind::CupomFiscal), fiscal::kRuleOk);
    EXPECT_EQ(fiscal::Begin(h, fiscal::DocKind::CupomFiscal, ""), fiscal::kRuleOk);
    fiscal::OpenDocument(h)->items = {Sold("3", "02S0500", 1000, 1000)};
    EXPECT_EQ(fiscal::CancelDocument(h, fiscal::DocKind::CupomFiscal), fiscal::kRuleOk);
    EXPECT_EQ(fiscal::Emit(h, fiscal::DocKind::NaoFiscal, "Sangria", 700), fiscal::kRuleOk);
    h.clock = date + "200000";
    EXPECT_EQ(fiscal::ReduceZ(h, false), fiscal::kRuleOk);
    return h;
}

fiscal::Identity Printer(const char* brand) {
    fiscal::Identity id;
    id.serial = std::string(brand).substr(0, 2) + "000000000000000042";
    id.brand = brand;
    id.model = std::string(brand) + " 1";
    id.swVersion = "01.01.00";
    id.swDate = "05012025";
    id.swTime = "091000";
    id.ecfNumber = "002";
    fiscal::UseTaxpayer(id, fiscal::SampleTaxpayer());
    return id;
}

const fiscal::Identity& Tirel() {
    static const fiscal::Identity id = Printer("TIREL");
    return id;
}
const fiscal::Identity& Quorvane() {
    static const fiscal::Identity id = Printer("QUORVANE");
    return id;
}

const fiscal::History& Sample() {
    static const fiscal::History history = fiscal::SampleHistory(true);
    return history;
}

const char kUf[] = "SP";
const std::vector<std::string> kSpedParameters = {"5102", "1,65", "7,60", "OBS01", kUf};
const std::vector<std::string> kSintegraTaxpayer = {"MERCADO DO BAIRRO LTDA",
                                                    "AVENIDA TRES",
                                                    "300",
                                                    "LOJA 2",
                                                    "VILA MARIANA",
                                                    "SAO PAULO",
                                                    "04012000",
                                                    kUf,
                                                    "1144445555",
                                                    "1144446666",
                                                    "ANA LIMA"};

fiscal::SpedAccountant Accountant() {
    fiscal::SpedAccountant a;
    a.name = "JOANA CONTADORA";
    a.cpf = "52998224725";
    a.crc = "1SP234567O8";
    a.postcode = "01311000";
    a.address = "AVENIDA PAULISTA";
    a.number = "1000";
    a.district = "BELA VISTA";
    a.phone = "1133224455";
    a.email = "joana@contabil.com.br";
    a.ibgeTown = "3550308";
    return a;
}

std::vector<std::string> RecordsOf(const std::string& file, const std::string& type) {
    std::vector<std::string> records;
    for (const std::string& line : simcommon::SplitLines(file))
        if (line.compare(0, type.size(), type) == 0) records.push_back(line);
    return records;
}

std::string Field(const fiscal::RecordLayout& layout, const std::string& line, const char* name) {
    return line.substr(layout.Offset(name), layout.Find(name)->width);
}

std::string RecordWhere(const std::string& file, const fiscal::RecordLayout& layout,
                        const char* field, long long value) {
    for (const std::string& line : RecordsOf(file, layout.type))
        if (fiscal::ReadNumber(layout, line, field) == value) return line;
    return std::string();
}

std::string Changed(const std::string& file, const fiscal::RecordLayout& layout, const char* key,
                    long long keyValue, const char* field, const std::string& value) {
    const std::string line = RecordWhere(file, layout, key, keyValue);
    EXPECT_FALSE(line.empty()) << layout.type << " " << key << " " << keyValue;
    std::string changed = line;
    changed.replace(layout.Offset(field), value.size(), value);
    std::string out = file;
    out.replace(out.find(line), line.size(), changed);
    return out;
}

std::string WholeSped(const fiscal::FileSource& source, fiscal::SpedProfile profile,
                      const std::string& uf) {
    fiscal::SpedFileOptions options;
    options.sped.profile = profile;
    options.sped.parameters = kSpedParameters;
    options.sped.parameters[4] = uf;
    options.name = "LOJA DO TESTE";
    options.ibgeTown = "2927408";
    options.taxProfile = "A";
    options.accountant = Accountant();
    return fiscal::BuildSpedFile(source, options);
}

}  // namespace fiscaltest
