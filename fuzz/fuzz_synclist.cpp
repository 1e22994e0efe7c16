// The whole SyncList reader over arbitrary bytes: the document checks, the attribute limit, the
// rows and their escapes. File rows name paths that mostly do not exist; they are left out.
#include "persist/SyncListXml.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        std::abort();
    CRowStore store;
    tagSYNCLIST_READ_REPORT report;
    const bool read = ReadSyncList(store, buffer, &report);
    // A refusal says why and keeps no row; a read says nothing.
    if (read == !report.strError.isEmpty())
        std::abort();
    if (!read && (store.GetRowCount() != 0 || !report.arrUnreadableFiles.isEmpty()))
        std::abort();
    return 0;
}
