#include "app/PlatformSettings.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalen"));
    QApplication::setOrganizationName(QStringLiteral("Meltharon"));
    QApplication::setApplicationVersion(QStringLiteral(CORVALEN_VERSION));
    App::ApplyPlatformSettings();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvalen"));
    auto* label = new QLabel(
        QStringLiteral("Corvalen %1\nPuts a chosen set of MP3 files onto a music player, a "
                       "memory card or any folder.")
            .arg(QStringLiteral(CORVALEN_VERSION)),
        &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(640, 400);
    window.show();
    return QApplication::exec();
}
