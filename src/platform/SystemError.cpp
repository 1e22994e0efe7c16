#include "platform/SystemError.h"

#include <system_error>

namespace Platform {

QString GetSystemErrorText(int nError) {
    // system_category().message() is strerror's text, made without strerror's shared buffer.
    return QString::fromLocal8Bit(std::system_category().message(nError));
}

} // namespace Platform
