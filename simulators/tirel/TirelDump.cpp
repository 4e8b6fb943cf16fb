#include "TirelDump.h"

#include <vector>

#include "HistoryCodec.h"
#include "MemoryImage.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

const char kMagic[] = "TIRELMEM";

using fiscal::ByteReader;
using fiscal::ByteWriter;

// The printer's own identity, before its history.
std::string PrinterState::*const kIdentityTexts[] = {
    &PrinterState::serial,      &PrinterState::brand,       &PrinterState::swVersion,
    &PrinterState::swDate,      &PrinterState::swTime,      &PrinterState::nationalCode,
    &PrinterState::cnpj,        &PrinterState::ie,          &PrinterState::im,
    &PrinterState::userName,    &PrinterState::userAddress, &PrinterState::ecfNumber,
    &PrinterState::storeNumber, &PrinterState::operatorName};

void WriteIdentity(ByteWriter& w, const PrinterState& s) {
    for (auto member : kIdentityTexts) w.Text(s.*member);
    w.I32(s.userNumber);
}

void ReadIdentity(ByteReader& r, PrinterState& s) {
    for (auto member : kIdentityTexts) s.*member = r.Text();
    s.userNumber = r.I32();
}

}  // namespace

std::string MemoryDump(const PrinterState& state, const std::string& model, MemoryKind kind,
                       const Range& range) {
    // All of a memory is the full range of the readings.
    const Range stored = range.type == 3 ? Range{3, "000001", "999999"} : range;
    const Selection selection = Select(state, stored);
    const std::vector<const Document*> documents =
        kind == MemoryKind::DetailTape ? selection.documents : std::vector<const Document*>();
    ByteWriter records;
    WriteIdentity(records, state);
    fiscal::WriteHistory(records, state, selection.reductions, documents);
    fiscal::ImageHeader header;
    header.magic = kMagic;
    header.kind = static_cast<unsigned>(kind);
    header.maker = state.brand;
    header.model = model;
    header.serial = state.serial;
    header.range = stored;
    header.reductions = static_cast<unsigned>(selection.reductions.size());
    header.documents = static_cast<unsigned>(documents.size());
    return fiscal::WrapImage(header, records.Bytes());
}

std::optional<DumpHeader> ReadMemoryDump(const std::string& bytes, MemoryKind kind,
                                         PrinterState& memory) {
    std::string body;
    const std::optional<fiscal::ImageHeader> image = fiscal::UnwrapImage(bytes, kMagic, body);
    if (!image || image->kind != static_cast<unsigned>(kind)) return std::nullopt;
    DumpHeader header;
    header.kind = kind;
    header.maker = image->maker;
    header.model = image->model;
    header.serial = image->serial;
    header.range = image->range;
    header.reductions = image->reductions;
    header.documents = image->documents;

    PrinterState read;
    ByteReader r(body, 0, body.size());
    ReadIdentity(r, read);
    fiscal::ReadHistory(r, read);
    if (!r.Ok() || !r.AtEnd() ||
        !fiscal::HeaderNames(*image, read.brand, header.model, read.serial) ||
        read.reductions.size() != header.reductions || read.documents.size() != header.documents ||
        (kind == MemoryKind::Fiscal && !read.documents.empty()) || MemoryFault(read))
        return std::nullopt;
    // The records are those of the range the header names, all of them closed.
    ParamFault fault;
    const Selection inRange = Select(read, header.range);
    if (!CheckRange(header.range, fault, 1, 3) ||
        inRange.reductions.size() != read.reductions.size() ||
        inRange.documents.size() != read.documents.size())
        return std::nullopt;
    memory = read;
    return header;
}

}  // namespace tirelsim
