/*
 * Adapts address lists to the one-record-at-a-time AddressListReader interface. ListReader walks
 * an AddressList already read, held by shared pointer, so every reader shares one list and keeps
 * its own position. fromFile peeks at the file's start to choose between streaming it and reading
 * it whole.
 */
#include "fill/AddressListReader.h"

#include <QFile>

#include "fill/DelimitedListReader.h"
#include "platform/QuillaneError.h"

namespace {

class ListReader final : public AddressListReader
{
public:
    explicit ListReader(std::shared_ptr<const AddressList> list)
        : m_list(std::move(list))
    {
        // The base class hands the columns out by reference, so they are copied into its members
        // once, here.
        m_columns = m_list->columns;
        m_repeatedColumns = m_list->repeatedColumns;
    }
    bool next(QStringList &record, int &line) override
    {
        if (m_next >= m_list->records.size())
            return false;
        record = m_list->records[m_next];
        // value() gives 0 if recordLines is shorter than records.
        line = m_list->recordLines.value(m_next);
        ++m_next;
        return true;
    }
    QStringList warnings() const override { return m_list->warnings; }

private:
    std::shared_ptr<const AddressList> m_list;
    qsizetype m_next = 0;
};

std::unique_ptr<QFile> openFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open file ") + path);
    return file;
}

} // namespace

std::unique_ptr<AddressListReader> AddressListReader::fromList(AddressList list)
{
    return std::make_unique<ListReader>(std::make_shared<const AddressList>(std::move(list)));
}

AddressSource AddressSources::fromList(AddressList list)
{
    auto shared = std::make_shared<const AddressList>(std::move(list));
    // The lambda captures the shared pointer, so each reader it makes starts at record 0 of the
    // same list.
    return [shared]() -> std::unique_ptr<AddressListReader> { return std::make_unique<ListReader>(shared); };
}

AddressSource AddressSources::fromFile(const QString &path, const AddressListOptions &options)
{
    std::unique_ptr<QFile> file = openFile(path);
    // Every kind but delimited text is known by its first few kilobytes.
    if (options.sheet.isEmpty() && AddressList::isDelimited(file->peek(4096))) {
        return [path]() -> std::unique_ptr<AddressListReader> {
            // Each reader reopens the path, so every pass reads the file from its start.
            return std::make_unique<DelimitedListReader>(openFile(path));
        };
    }
    return fromList(AddressList::read(file->readAll(), options));
}
