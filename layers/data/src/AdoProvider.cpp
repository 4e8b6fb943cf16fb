// Access files through ADO and the OLE DB provider the connection string
// names (the connection puts there the one its build has for the file: Jet
// 4.0 or ACE). ADO's client-side static cursor
// holds a reading's rows and moves to any of them. The SQL is the same as the
// SQLite files take (SqlText.h); texts cross COM as UTF-16.
//
// This unit is compiled with the ADO interface ids that every ADO version
// answers to (NTDDI_VERSION of Windows 7) and, like AdoValues.cpp, with
// -fpermissive, which the mingw ADO header needs (CMakeLists.txt).
#define INITGUID
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <adoid.h>
#include <adoint.h>

#include <climits>
#include <cstdio>
#include <utility>

#include "AdoValues.h"
#include "Encoding.h"
#include "Provider.h"

namespace {

// An interface pointer released when it goes.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() { Reset(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

private:
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* p_ = nullptr;
};

class Bstr {
public:
    explicit Bstr(const std::string& text) {
        const std::wstring wide = encoding::Widen(text, encoding::kProgramCodePage);
        value_ = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    ~Bstr() { ::SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return value_; }

private:
    BSTR value_ = nullptr;
};

// Raises the failure with what the provider says of it.
void Check(HRESULT result, const char* what) {
    if (SUCCEEDED(result)) return;
    std::string detail;
    IErrorInfo* info = nullptr;
    if (::GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description))) detail = TextOfBstr(description);
        ::SysFreeString(description);
        info->Release();
    }
    if (detail.empty()) {
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
        detail = code;
    }
    throw EDatabaseError(std::string(what) + ": " + detail);
}

template <class T>
Com<T> Create(const CLSID& type, const IID& iid, const char* what) {
    Com<T> object;
    Check(::CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, iid, object.OutVoid()), what);
    return object;
}

// COM on this thread for as long as the provider lives.
class ComScope {
public:
    ComScope() {
        const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        started_ = SUCCEEDED(result);
    }
    ~ComScope() {
        if (started_) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool started_ = false;
};

class AdoCursor : public TCursor {
public:
    explicit AdoCursor(Com<_ADORecordset> recordset) : recordset_(std::move(recordset)) {
        Com<ADOFields> fields;
        Check(recordset_->get_Fields(fields.Out()), "Campos da consulta");
        long count = 0;
        Check(fields->get_Count(&count), "Campos da consulta");
        for (long i = 0; i < count; ++i) {
            Variant index;
            index.vt = VT_I4;
            index.lVal = i;
            Com<ADOField> field;
            Check(fields->get_Item(index, field.Out()), "Campo da consulta");
            BSTR name = nullptr;
            DataTypeEnum type = adEmpty;
            ADO_LONGPTR size = 0;
            Check(field->get_Name(&name), "Nome do campo");
            TColumnDef column;
            column.name = TextOfBstr(name);
            ::SysFreeString(name);
            Check(field->get_Type(&type), "Tipo do campo");
            Check(field->get_DefinedSize(&size), "Tamanho do campo");
            column.type = sqltext::TypeOfAdo(static_cast<int>(type));
            column.size = size > 0 && size < INT_MAX ? static_cast<int>(size) : 0;
            columns_.push_back(column);
            fields_.push_back(std::move(field));
        }
        ADO_LONGPTR rows = 0;
        Check(recordset_->get_RecordCount(&rows), "Registros da consulta");
        rows_ = rows > 0 && rows < INT_MAX ? static_cast<int>(rows) : 0;
    }
    ~AdoCursor() override { recordset_->Close(); }

    const std::vector<TColumnDef>& Columns() const override { return columns_; }
    int RowCount() const override { return rows_; }

    void ReadRow(int row, std::vector<TValue>& values) override {
        if (row < 0 || row >= rows_) throw EDatabaseError("Registro fora da consulta");
        Check(recordset_->put_AbsolutePosition(static_cast<PositionEnum_Param>(row + 1)), "Posição na consulta");
        values.resize(fields_.size());
        for (size_t i = 0; i < fields_.size(); ++i) {
            Variant value;
            Check(fields_[i]->get_Value(&value), "Valor do campo");
            values[i] = ValueOfVariant(value);
        }
    }

private:
    Com<_ADORecordset> recordset_;
    std::vector<Com<ADOField>> fields_;
    std::vector<TColumnDef> columns_;
    int rows_ = 0;
};

class AdoProvider : public TProvider {
public:
    explicit AdoProvider(const std::string& connectionString)
        : connection_(Create<_ADOConnection>(CLSID_CADOConnection, IID_IADOConnection, "ADO")) {
        Check(connection_->put_CursorLocation(adUseClient), "Conexão");
        const Bstr text(connectionString), none("");
        Check(connection_->Open(text, none, none, adConnectUnspecified), "Conexão");
    }
    ~AdoProvider() override { connection_->Close(); }

    std::unique_ptr<TCursor> Query(const std::string& sql, const std::vector<TValue>& params) override {
        Com<_ADOCommand> command = Create<_ADOCommand>(CLSID_CADOCommand, IID_IADOCommand, "Comando");
        Check(command->putref_ActiveConnection(connection_.get()), "Comando");
        const Bstr text(sql), unnamed("");
        Check(command->put_CommandText(text), "Comando");
        Check(command->put_CommandType(adCmdText), "Comando");
        Com<ADOParameters> list;
        Check(command->get_Parameters(list.Out()), "Parâmetros");
        for (const TValue& value : params) {
            TAdoParameter p;
            DescribeParameter(value, p);
            Com<_ADOParameter> parameter;
            Check(command->CreateParameter(unnamed, static_cast<DataTypeEnum>(p.type), adParamInput, p.size, p.value,
                                           parameter.Out()),
                  "Parâmetro");
            Check(list->Append(parameter.get()), "Parâmetro");
        }
        Com<_ADORecordset> recordset = Create<_ADORecordset>(CLSID_CADORecordset, IID_IADORecordset, "Consulta");
        Check(recordset->put_CursorLocation(adUseClient), "Consulta");
        Variant source, noConnection;
        source.vt = VT_DISPATCH;
        source.pdispVal = command.get();
        source.pdispVal->AddRef();
        // A command brings its own connection.
        noConnection.vt = VT_ERROR;
        noConnection.scode = DISP_E_PARAMNOTFOUND;
        Check(recordset->Open(source, noConnection, adOpenStatic, adLockReadOnly, adCmdUnspecified), "Consulta");
        return std::make_unique<AdoCursor>(std::move(recordset));
    }

    std::unique_ptr<TCursor> Table(const sqltext::TableRead& read) override {
        std::vector<TValue> params;
        const std::string sql = sqltext::TableSelect(read, params);
        return Query(sql, params);
    }

private:
    ComScope com_;
    Com<_ADOConnection> connection_;
};

}  // namespace

std::unique_ptr<TProvider> OpenAdo(const std::string& connectionString) {
    return std::make_unique<AdoProvider>(connectionString);
}
