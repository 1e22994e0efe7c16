#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Convert {

// The folder on the local disk that one sync's converted files are written to before they are
// put on the device: made in the system's temporary folder, removed with everything in it when
// the object goes.
class CConvertFolder {
public:
    CConvertFolder();

    // Whether the folder could be made; when not, why.
    bool IsValid() const { return m_dir.isValid(); }
    QString ErrorText() const { return m_dir.errorString(); }

    // The output path of the job at `index`, with the target's `extension` ("mp3").
    QString OutputPath(int index, const QString& extension) const;

private:
    QTemporaryDir m_dir;
};

} // namespace Convert
