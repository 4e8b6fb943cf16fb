// ADO's value types as its header names them; this unit is built as the
// provider's is, which that header needs (CMakeLists.txt).
#include "AdoValues.h"

#include <adoint.h>

#include <climits>
#include <string>

#include "Encoding.h"

namespace {

// VariantChangeType leaves its source as it was, though it does not say so.
HRESULT ChangeType(VARIANT& target, const VARIANT& source, VARTYPE type) {
    return ::VariantChangeType(&target, const_cast<VARIANT*>(&source), 0, type);
}

}  // namespace

std::string TextOfBstr(BSTR text) {
    return text ? encoding::Narrow(std::wstring(text, ::SysStringLen(text)), encoding::kProgramCodePage)
                : std::string();
}

TValue ValueOfVariant(const VARIANT& v) {
    switch (v.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return TValue();
        case VT_R4:
        case VT_R8:
        case VT_DECIMAL: {
            Variant real;
            if (FAILED(ChangeType(real, v, VT_R8))) return TValue();
            return TValue::OfFloat(real.dblVal);
        }
        case VT_CY:
            return TValue::OfCurrency(v.cyVal.int64);
        case VT_DATE:
            return TValue::OfDate(v.date);
        case VT_BOOL:
            return TValue::OfBoolean(v.boolVal != VARIANT_FALSE);
        case VT_BSTR:
            return TValue::OfText(TextOfBstr(v.bstrVal));
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT: {
            Variant integer;
            if (FAILED(ChangeType(integer, v, VT_I8))) return TValue();
            return TValue::OfInteger(integer.llVal);
        }
        default: {
            Variant text;
            if (FAILED(ChangeType(text, v, VT_BSTR))) return TValue();
            return TValue::OfText(TextOfBstr(text.bstrVal));
        }
    }
}

void DescribeParameter(const TValue& value, TAdoParameter& p) {
    p.size = 1;
    switch (value.kind()) {
        case TValue::Null:
            p.type = adVarWChar;
            p.value.vt = VT_NULL;
            break;
        case TValue::Integer:
            if (value.AsInteger() >= INT_MIN && value.AsInteger() <= INT_MAX) {
                p.type = adInteger;
                p.value.vt = VT_I4;
                p.value.lVal = static_cast<LONG>(value.AsInteger());
            } else {
                p.type = adDouble;
                p.value.vt = VT_R8;
                p.value.dblVal = value.AsFloat();
            }
            break;
        case TValue::Boolean:
            p.type = adBoolean;
            p.value.vt = VT_BOOL;
            p.value.boolVal = value.AsBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case TValue::Float:
            p.type = adDouble;
            p.value.vt = VT_R8;
            p.value.dblVal = value.AsFloat();
            break;
        case TValue::Currency:
            p.type = adCurrency;
            p.value.vt = VT_CY;
            p.value.cyVal.int64 = value.AsCurrency();
            break;
        case TValue::Date:
            p.type = adDate;
            p.value.vt = VT_DATE;
            p.value.date = value.AsDate();
            break;
        case TValue::Text: {
            const std::wstring wide = encoding::Widen(value.AsString(), encoding::kProgramCodePage);
            p.type = adVarWChar;
            p.value.vt = VT_BSTR;
            p.value.bstrVal = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
            p.size = wide.empty() ? 1 : static_cast<LONG_PTR>(wide.size());
            break;
        }
    }
}

