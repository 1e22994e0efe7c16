#include "platform/SystemError.h"

#include <QCoreApplication>

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace Platform {

QString GetSystemErrorText(int nError) {
    // system_category().message() is strerror's text, made without strerror's shared buffer.
    return QString::fromLocal8Bit(std::system_category().message(nError));
}

QString NotRegularFileReason(quint32 nMode) {
    return S_ISDIR(nMode) ? GetSystemErrorText(EISDIR)
                          : QCoreApplication::translate("Corvalen", "not a regular file");
}

} // namespace Platform
