#pragma once

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtGlobal>

// Shared by the benchmark programs that drive the real file view.

// Milliseconds since `timer` was last started, restarting it for the next figure.
inline double Ms(QElapsedTimer& timer) {
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// Before the QApplication is made: the offscreen platform unless another one is asked for.
inline void UseOffscreenPlatformUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// After it is made: the view reads and writes its column layout in a test location, so the
// user's own settings stay untouched.
inline void KeepUserSettingsUntouched() {
    QStandardPaths::setTestModeEnabled(true);
}
