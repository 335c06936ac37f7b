// The Office Open XML workbook reader: any parts (the input split at zero bytes into the
// worksheet, the shared strings, the styles, the workbook and its relationships, and the
// package's relationships; the first five not given are the usual ones, the last is left
// out), packed into a workbook here (stored: deflating
// six parts would take most of the time) so that the fuzzer works on the XML, or any
// whole file (inputs starting "PK"), give a list or one
// QuillaneError, never a crash or a hang.
#include "AddressListChecks.h"
#include "FuzzSupport.h"
#include "ZipBuilder.h"

namespace {

const char *const UsualParts[] = {
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row></sheetData></worksheet>",
    "<sst/>",
    "<styleSheet/>",
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/>"
    "</sheets></workbook>",
    "<Relationships>"
    "<Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"http://x/styles\" Target=\"styles.xml\"/></Relationships>",
};
const char *const PartNames[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                                 "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "_rels/.rels"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = inputBytes(data, size);
    QByteArray bytes = input;
    if (!input.startsWith("PK")) {
        const QList<QByteArray> given = input.split('\0');
        QList<ZipEntry> entries;
        for (int i = 0; i < 5; ++i) {
            entries.append({QString::fromLatin1(PartNames[i]),
                             i < given.size() ? given[i] : QByteArray(UsualParts[i]), false});
        }
        if (given.size() > 5)
            entries.append({QString::fromLatin1(PartNames[5]), given[5], false});
        bytes = zipArchive(entries);
    }
    AddressListOptions options;
    if (size % 3 == 0)
        options.sheet = QStringLiteral("Other");
    try {
        const AddressList list = AddressList::read(bytes, options);
        checkAddressList(list);
    } catch (const QuillaneError &error) {
        checkListError(error);
    }
    return 0;
}
