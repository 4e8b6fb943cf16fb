#include "QuorvaneCfeXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>

#include "SimText.h"

namespace quorsim {

namespace {

using fiscal::CfeReceipt;
using fiscal::Document;
using fiscal::Item;
using simcommon::AllDigits;
using simcommon::Digits;

constexpr size_t kKeyDigits = 44;

const char kDsig[] = "http://www.w3.org/2000/09/xmldsig#";
const char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
const char kC14n[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const char kEnveloped[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
const char kRsaSha256[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
const char kSha256[] = "http://www.w3.org/2001/04/xmlenc#sha256";

// The layout's version, the basic software's, and the software house that
// wrote the sales program (its CNPJ).
const char kVersao[] = "0.07";
const char kVersaoSB[] = "010000";
const char kCnpjSoftwareHouse[] = "12345678000195";
const char kCfopVenda[] = "5102";
const char kMunicipioIss[] = "3550308";

// Checking reads XML as written: whitespace between elements is part of it.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_pi;

// ------------------------------------------------------------------ texts

// The printer's Windows-1252 text as UTF-8; control characters, which XML
// cannot carry, become blanks.
std::string Utf8(const std::string& text) {
    // 0x80 to 0x9F of Windows-1252; 0 where the code page has no character.
    static const unsigned short k80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        unsigned code = byte;
        if (byte < 0x20 || byte == 0x7F) code = ' ';
        if (byte >= 0x80 && byte < 0xA0) code = k80[byte - 0x80] ? k80[byte - 0x80] : ' ';
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return simcommon::Trim(out);
}

// Cents as "12.34".
std::string Value(long long cents) {
    return std::to_string(cents / 100) + "." + Digits(cents % 100, 2);
}

// Thousandths as "1.5000".
std::string Quantity(long long thousandths) {
    return std::to_string(thousandths / 1000) + "." + Digits(thousandths % 1000 * 10, 4);
}

// A coupon cancelled before it was closed sold nothing and has no CF-e. A
// coupon closes only once paid in full; one cancelled while open was not.
bool CancelledWhileOpen(const Document& coupon) {
    return coupon.cancelled && coupon.Paid() < coupon.Total();
}

// DDMMAAAA as AAAAMMDD.
std::string Day(const std::string& ddmmaaaa) { return simcommon::DateKey(ddmmaaaa); }

// A tax on a value, rounded to the cent.
long long Tax(long long value, int rate) { return (value * rate + 5000) / 10000; }

// The means of payment's code in the layout (01 money ... 99 other), by its name.
const char* PaymentCode(const std::string& name) {
    const std::string upper = simcommon::Upper(name);
    auto has = [&upper](const char* word) { return upper.find(word) != std::string::npos; };
    if (has("DINHEIRO")) return "01";
    if (has("CHEQUE")) return "02";
    if (has("DEBITO")) return "04";
    if (has("CREDITO") && has("LOJA")) return "05";
    if (has("CREDITO")) return "03";
    if (has("ALIMENTA")) return "10";
    if (has("REFEI")) return "11";
    return "99";
}

// ------------------------------------------------------------ canonical XML

std::string LocalName(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string Prefix(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

using Namespaces = std::map<std::string, std::string>;  // prefix ("" the default) -> URI

// The declarations an element makes, added to those in scope above it.
void Declare(const pugi::xml_node& element, Namespaces& scope) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string name = attribute.name();
        if (name == "xmlns") scope[""] = attribute.value();
        if (name.rfind("xmlns:", 0) == 0) scope[name.substr(6)] = attribute.value();
    }
}

// The namespaces in scope at an element, its own declarations included.
Namespaces InScope(const pugi::xml_node& element) {
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element;
         node = node.parent())
        chain.push_back(node);
    Namespaces scope;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) Declare(*it, scope);
    return scope;
}

std::string NamespaceOf(const std::string& name, const Namespaces& scope, bool attribute) {
    const std::string prefix = Prefix(name);
    if (prefix == "xml") return kXmlNamespace;
    // An attribute without a prefix is in no namespace.
    if (prefix.empty() && attribute) return std::string();
    const auto found = scope.find(prefix);
    return found == scope.end() ? std::string() : found->second;
}

bool IsSignature(const pugi::xml_node& element, const Namespaces& scope) {
    return LocalName(element.name()) == "Signature" &&
           NamespaceOf(element.name(), scope, false) == kDsig;
}

std::string Escaped(const std::string& text, bool attribute) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += attribute ? ">" : "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\t': out += attribute ? "&#x9;" : "\t"; break;
            case '\n': out += attribute ? "&#xA;" : "\n"; break;
            case '\r': out += "&#xD;"; break;
            default: out += c;
        }
    }
    return out;
}

// Canonical XML 1.0 (without comments) of a subtree: namespace declarations
// first, by prefix, where they change what the output above has in effect;
// then the attributes by namespace and local name; empty elements as a start
// and an end tag; the text and values escaped as the form wants.
class Canonical {
public:
    std::string Of(const pugi::xml_node& apex) {
        out_.clear();
        Namespaces above = InScope(apex.parent());
        Element(apex, Namespaces(), above);
        return out_;
    }

private:
    void Element(const pugi::xml_node& element, const Namespaces& rendered, Namespaces scope) {
        Declare(element, scope);
        if (IsSignature(element, scope)) return;  // the enveloped signature transform
        Namespaces shown = rendered;
        std::vector<std::pair<std::string, std::string>> declarations;
        for (const auto& [prefix, uri] : scope) {
            const auto before = rendered.find(prefix);
            const std::string was = before == rendered.end() ? std::string() : before->second;
            // xmlns="" only undoes a default the output above has.
            if (uri != was) declarations.emplace_back(prefix, uri);
            shown[prefix] = uri;
        }
        struct Attribute {
            std::string space, local, name, value;
        };
        std::vector<Attribute> attributes;
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string name = attribute.name();
            if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
            attributes.push_back(
                {NamespaceOf(name, scope, true), LocalName(name), name, attribute.value()});
        }
        std::sort(attributes.begin(), attributes.end(), [](const Attribute& a, const Attribute& b) {
            return a.space != b.space ? a.space < b.space : a.local < b.local;
        });
        out_ += '<';
        out_ += element.name();
        for (const auto& [prefix, uri] : declarations)
            out_ += (prefix.empty() ? " xmlns" : " xmlns:" + prefix) + "=\"" + Escaped(uri, true) + "\"";
        for (const Attribute& attribute : attributes)
            out_ += " " + attribute.name + "=\"" + Escaped(attribute.value, true) + "\"";
        out_ += '>';
        for (const pugi::xml_node& child : element.children()) {
            switch (child.type()) {
                case pugi::node_element:
                    Element(child, shown, scope);
                    break;
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    out_ += Escaped(child.value(), false);
                    break;
                case pugi::node_pi:
                    out_ += std::string("<?") + child.name() +
                            (*child.value() ? std::string(" ") + child.value() : std::string()) + "?>";
                    break;
                default:
                    break;
            }
        }
        out_ += "</";
        out_ += element.name();
        out_ += '>';
    }

    std::string out_;
};

// The one element child of a node with that local name; null when none or more.
pugi::xml_node OnlyChild(const pugi::xml_node& parent, const char* local) {
    pugi::xml_node found;
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() != pugi::node_element || LocalName(child.name()) != local) continue;
        if (found) return pugi::xml_node();
        found = child;
    }
    return found;
}

std::string Algorithm(const pugi::xml_node& parent, const char* local) {
    return OnlyChild(parent, local).attribute("Algorithm").value();
}

// The first element of the subtree with that local name, depth first.
pugi::xml_node FirstElement(const pugi::xml_node& root, const std::string& local) {
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (LocalName(child.name()) == local) return child;
        if (pugi::xml_node found = FirstElement(child, local)) return found;
    }
    return pugi::xml_node();
}

bool Parse(pugi::xml_document& document, const std::string& xml) {
    return document.load_buffer(xml.data(), xml.size(), kParseFlags, pugi::encoding_utf8) &&
           document.document_element();
}

std::string Save(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// ------------------------------------------------------------------ building

pugi::xml_node Add(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(text.c_str());
    return node;
}

// What the items add up to.
struct Totals {
    long long icms = 0, products = 0, discounts = 0, others = 0, issBase = 0, iss = 0;
};

void AddTaxes(pugi::xml_node imposto, const Item& item, Totals& totals) {
    const std::string& tax = item.tax;
    const long long base = item.Value();
    const int rate = fiscal::TaxRate(tax);
    if (fiscal::IsIss(tax)) {
        pugi::xml_node issqn = imposto.append_child("ISSQN");
        Add(issqn, "vDeducISSQN", Value(0));
        Add(issqn, "vBC", Value(base));
        Add(issqn, "vAliq", Value(rate));
        Add(issqn, "vISSQN", Value(Tax(base, rate)));
        Add(issqn, "cMunFG", kMunicipioIss);
        Add(issqn, "cListServ", "01.01");
        Add(issqn, "cNatOp", "01");
        Add(issqn, "indIncFisc", "2");
        totals.issBase += base;
        totals.iss += Tax(base, rate);
    } else if (rate > 0) {
        pugi::xml_node icms = imposto.append_child("ICMS").append_child("ICMS00");
        Add(icms, "Orig", "0");
        Add(icms, "CST", "00");
        Add(icms, "pICMS", Value(rate));
        Add(icms, "vICMS", Value(Tax(base, rate)));
        totals.icms += Tax(base, rate);
    } else {
        // Substitution (F), exempt (I), not taxed (N).
        pugi::xml_node icms = imposto.append_child("ICMS").append_child("ICMS40");
        Add(icms, "Orig", "0");
        const char kind = tax.empty() ? 'N' : tax[0];
        Add(icms, "CST", kind == 'F' ? "60" : kind == 'I' ? "40" : "41");
    }
    Add(imposto.append_child("PIS").append_child("PISNT"), "CST", "07");
    Add(imposto.append_child("COFINS").append_child("COFINSNT"), "CST", "07");
}

void AddItem(pugi::xml_node infCFe, int number, const Item& item, Totals& totals) {
    pugi::xml_node det = infCFe.append_child("det");
    det.append_attribute("nItem").set_value(number);
    pugi::xml_node prod = det.append_child("prod");
    const long long gross = item.Gross() - item.CancelledValue();
    Add(prod, "cProd", Utf8(item.code));
    Add(prod, "xProd", Utf8(item.description));
    Add(prod, "CFOP", kCfopVenda);
    Add(prod, "uCom", Utf8(item.unit));
    Add(prod, "qCom", Quantity(item.quantity - item.cancelledQuantity));
    Add(prod, "vUnCom", Value(item.unitPrice));
    Add(prod, "vProd", Value(gross));
    // The printer truncates a quantity times a price.
    Add(prod, "indRegra", "T");
    if (item.discount) Add(prod, "vDesc", Value(item.discount));
    if (item.surcharge) Add(prod, "vOutro", Value(item.surcharge));
    Add(prod, "vItem", Value(item.Net()));
    if (item.subtotalDiscount) Add(prod, "vRatDesc", Value(item.subtotalDiscount));
    if (item.subtotalSurcharge) Add(prod, "vRatAcr", Value(item.subtotalSurcharge));
    AddTaxes(det.append_child("imposto"), item, totals);
    totals.products += gross;
    totals.discounts += item.discount;
    totals.others += item.surcharge;
}

// The issuer's registrations: the user of the fiscal memory with the key's
// CNPJ, else the printer's own.
std::pair<std::string, std::string> Registrations(const Identity& identity,
                                                  const fiscal::History& history,
                                                  const std::string& cnpj) {
    for (auto it = history.users.rbegin(); it != history.users.rend(); ++it)
        if (it->cnpj == cnpj) return {it->ie, it->im};
    return {identity.ie, identity.im};
}

std::string IssuerCnpj(const std::string& key) { return key.substr(6, 14); }

// What the receipt's QR code carries and its signature signs: the key, the
// issue's date and time, the total and the buyer.
std::string QrText(const CfeReceipt& receipt, const Document& coupon) {
    return receipt.key + Day(coupon.date) + coupon.time + Value(coupon.Total()) +
           simcommon::Trim(coupon.consumerId);
}

// The signatures inside infCFe: the sales program's (the CNPJ of its maker
// and of the issuer, in the layout signed by its certifying authority) and the QR code's.
struct InnerSignatures {
    std::string ac, qrCode;
};

void Unsigned(pugi::xml_document& document, const Identity& identity,
              const fiscal::History& history, const CfeReceipt& receipt, const Document& coupon,
              const InnerSignatures& signatures) {
    const std::string& key = receipt.key;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node cfe = document.append_child("CFe");
    pugi::xml_node inf = cfe.append_child("infCFe");
    inf.append_attribute("Id").set_value(("CFe" + key).c_str());
    inf.append_attribute("versao").set_value(kVersao);
    inf.append_attribute("versaoDadosEnt").set_value(kVersao);
    inf.append_attribute("versaoSB").set_value(kVersaoSB);

    // UF, year and month, CNPJ, model, series, number, code, check digit.
    pugi::xml_node ide = inf.append_child("ide");
    Add(ide, "cUF", key.substr(0, 2));
    Add(ide, "cNF", key.substr(37, 6));
    Add(ide, "mod", key.substr(20, 2));
    Add(ide, "nserieSAT", key.substr(22, 9));
    Add(ide, "nCFe", key.substr(31, 6));
    Add(ide, "dEmi", Day(coupon.date));
    Add(ide, "hEmi", coupon.time);
    Add(ide, "cDV", key.substr(43, 1));
    Add(ide, "tpAmb", "1");
    Add(ide, "CNPJ", kCnpjSoftwareHouse);
    Add(ide, "signAC", signatures.ac);
    Add(ide, "assinaturaQRCODE", signatures.qrCode);
    Add(ide, "numeroCaixa", Digits(identity.cashRegister, 3));

    const std::string cnpj = IssuerCnpj(key);
    const auto [ie, im] = Registrations(identity, history, cnpj);
    pugi::xml_node emit = inf.append_child("emit");
    Add(emit, "CNPJ", cnpj);
    Add(emit, "xNome", Utf8(identity.userName));
    pugi::xml_node address = emit.append_child("enderEmit");
    Add(address, "xLgr", Utf8(identity.userAddress));
    Add(address, "nro", "S/N");
    Add(emit, "IE", Utf8(ie));
    if (!im.empty()) Add(emit, "IM", Utf8(im));
    Add(emit, "cRegTrib", "3");
    Add(emit, "indRatISSQN", "N");

    pugi::xml_node dest = inf.append_child("dest");
    const std::string buyer = simcommon::Trim(coupon.consumerId);
    if (!buyer.empty()) Add(dest, buyer.size() == 14 ? "CNPJ" : "CPF", Utf8(buyer));
    if (!simcommon::Trim(coupon.consumerName).empty()) Add(dest, "xNome", Utf8(coupon.consumerName));

    Totals totals;
    int number = 0;
    for (const Item& item : coupon.items)
        if (!item.Cancelled()) AddItem(inf, ++number, item, totals);

    pugi::xml_node total = inf.append_child("total");
    pugi::xml_node icms = total.append_child("ICMSTot");
    Add(icms, "vICMS", Value(totals.icms));
    Add(icms, "vProd", Value(totals.products));
    Add(icms, "vDesc", Value(totals.discounts));
    for (const char* none : {"vPIS", "vCOFINS", "vPISST", "vCOFINSST"}) Add(icms, none, Value(0));
    Add(icms, "vOutro", Value(totals.others));
    if (totals.issBase) {
        pugi::xml_node iss = total.append_child("ISSQNtot");
        Add(iss, "vBC", Value(totals.issBase));
        Add(iss, "vISS", Value(totals.iss));
    }
    Add(total, "vCFe", Value(coupon.Total()));
    if (coupon.discount || coupon.surcharge) {
        pugi::xml_node subtotal = total.append_child("DescAcrEntr");
        if (coupon.discount) Add(subtotal, "vDescSubtot", Value(coupon.discount));
        if (coupon.surcharge) Add(subtotal, "vAcresSubtot", Value(coupon.surcharge));
    }

    pugi::xml_node pgto = inf.append_child("pgto");
    for (const fiscal::Payment& payment : coupon.payments) {
        pugi::xml_node mp = pgto.append_child("MP");
        Add(mp, "cMP", PaymentCode(payment.name));
        Add(mp, "vMP", Value(payment.amount));
    }
    Add(pgto, "vTroco", Value(coupon.Change()));

    pugi::xml_node signature = cfe.append_child("Signature");
    signature.append_attribute("xmlns").set_value(kDsig);
    pugi::xml_node signedInfo = signature.append_child("SignedInfo");
    signedInfo.append_child("CanonicalizationMethod").append_attribute("Algorithm").set_value(kC14n);
    signedInfo.append_child("SignatureMethod").append_attribute("Algorithm").set_value(kRsaSha256);
    pugi::xml_node reference = signedInfo.append_child("Reference");
    reference.append_attribute("URI").set_value(("#CFe" + key).c_str());
    pugi::xml_node transforms = reference.append_child("Transforms");
    for (const char* transform : {kEnveloped, kC14n})
        transforms.append_child("Transform").append_attribute("Algorithm").set_value(transform);
    reference.append_child("DigestMethod").append_attribute("Algorithm").set_value(kSha256);
    reference.append_child("DigestValue");
    signature.append_child("SignatureValue");
}

}  // namespace

bool ValidCfeKey(const std::string& key) {
    if (key.size() != kKeyDigits || !AllDigits(key)) return false;
    int sum = 0, weight = 2;
    for (size_t i = kKeyDigits - 1; i-- > 0;) {
        sum += (key[i] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return key.back() - '0' == (digit >= 10 ? 0 : digit);
}

std::string CfeFileName(const std::string& key) { return "CFe" + key + ".xml"; }

bool SelectCfe(const fiscal::History& history, const CfeRange& range,
               std::vector<CfeOfCoupon>& receipts) {
    receipts.clear();
    std::map<int, const Document*> coupons;
    for (const Document& document : history.documents)
        if (document.kind == fiscal::DocKind::CupomFiscal && !document.open &&
            !CancelledWhileOpen(document))
            coupons[document.coo] = &document;
    for (const CfeReceipt& receipt : history.cfe) {
        const auto coupon = coupons.find(receipt.coo);
        if (coupon == coupons.end()) continue;
        const std::string day = Day(coupon->second->date);
        const long long at = range.byCoo ? coupon->first
                             : day.size() == 8 && AllDigits(day) ? std::stoll(day)
                                                                 : -1;
        if (at < range.first || at > range.last) continue;
        if (!ValidCfeKey(receipt.key)) return false;
        receipts.emplace_back(&receipt, coupon->second);
    }
    std::sort(receipts.begin(), receipts.end(), [](const CfeOfCoupon& a, const CfeOfCoupon& b) {
        return a.second->coo < b.second->coo;
    });
    return true;
}

std::string SignedCfe(const Identity& identity, const fiscal::History& history,
                      const CfeReceipt& receipt, const Document& coupon, const CfeSigner& signer) {
    const InnerSignatures inner = {
        signer.signature(kCnpjSoftwareHouse + IssuerCnpj(receipt.key)),
        signer.signature(QrText(receipt, coupon))};
    if (inner.ac.empty() || inner.qrCode.empty()) return std::string();
    pugi::xml_document built;
    Unsigned(built, identity, history, receipt, coupon, inner);
    // Signed as a reader will find it: from the text written.
    pugi::xml_document document;
    if (!Parse(document, Save(built))) return std::string();
    const pugi::xml_node cfe = document.document_element();
    pugi::xml_node signature = OnlyChild(cfe, "Signature");
    pugi::xml_node signedInfo = OnlyChild(signature, "SignedInfo");
    const std::string digest = signer.digest(Canonical().Of(OnlyChild(cfe, "infCFe")));
    OnlyChild(OnlyChild(signedInfo, "Reference"), "DigestValue").text().set(digest.c_str());
    const std::string value = signer.signature(Canonical().Of(signedInfo));
    if (digest.empty() || value.empty()) return std::string();
    OnlyChild(signature, "SignatureValue").text().set(value.c_str());
    return Save(document);
}

CfeReading ReadSignedCfe(const std::string& xml, CfeSignedParts& parts) {
    pugi::xml_document document;
    if (!Parse(document, xml)) return CfeReading::NotCfe;
    // One root, the CFe, holding one infCFe with its Id.
    int roots = 0;
    for (const pugi::xml_node& node : document.children()) roots += node.type() == pugi::node_element;
    const pugi::xml_node cfe = document.document_element();
    const pugi::xml_node inf = OnlyChild(cfe, "infCFe");
    const std::string id = inf.attribute("Id").value();
    if (roots != 1 || LocalName(cfe.name()) != "CFe" || !inf || id.empty()) return CfeReading::NotCfe;

    const pugi::xml_node signature = OnlyChild(cfe, "Signature");
    const pugi::xml_node signedInfo = OnlyChild(signature, "SignedInfo");
    const pugi::xml_node reference = OnlyChild(signedInfo, "Reference");
    const pugi::xml_node transforms = OnlyChild(reference, "Transforms");
    bool transformsKnown = !!transforms;
    for (const pugi::xml_node& transform : transforms.children()) {
        if (transform.type() != pugi::node_element) continue;
        const std::string algorithm = transform.attribute("Algorithm").value();
        transformsKnown = transformsKnown && LocalName(transform.name()) == "Transform" &&
                          (algorithm == kEnveloped || algorithm == kC14n);
    }
    if (!signature || !IsSignature(signature, InScope(signature)) || !transformsKnown ||
        Algorithm(signedInfo, "CanonicalizationMethod") != kC14n ||
        Algorithm(signedInfo, "SignatureMethod") != kRsaSha256 ||
        Algorithm(reference, "DigestMethod") != kSha256 ||
        std::string(reference.attribute("URI").value()) != "#" + id ||
        !OnlyChild(reference, "DigestValue") || !OnlyChild(signature, "SignatureValue"))
        return CfeReading::NoSignature;
    parts.referenced = Canonical().Of(inf);
    parts.digestValue = OnlyChild(reference, "DigestValue").text().get();
    parts.signedInfo = Canonical().Of(signedInfo);
    parts.signatureValue = OnlyChild(signature, "SignatureValue").text().get();
    return CfeReading::Signed;
}

std::string CanonicalElement(const std::string& xml, const std::string& element) {
    pugi::xml_document document;
    if (!Parse(document, xml)) return std::string();
    const pugi::xml_node found = LocalName(document.document_element().name()) == element
                                     ? document.document_element()
                                     : FirstElement(document.document_element(), element);
    return found ? Canonical().Of(found) : std::string();
}

}  // namespace quorsim
