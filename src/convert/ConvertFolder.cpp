/*
 * Gives each job of one sync its own output path in a temporary folder, e.g. "3.mp3" for job 3.
 */
#include "convert/ConvertFolder.h"

#include <QDir>

namespace Convert {

CConvertFolder::CConvertFolder() : m_dir(QDir::tempPath() + u"/corvalen-convert-XXXXXX"_qs) {}

QString CConvertFolder::OutputPath(int index, const QString& extension) const {
    return m_dir.filePath(QString::number(index) + u'.' + extension);
}

} // namespace Convert
