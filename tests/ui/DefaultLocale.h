#pragma once

#include <QLocale>
#include <QString>

// Makes `name` (as "de_DE") the locale the window writes in while this object lives, and gives
// the previous one back when it goes, also when the test stops early.
class CDefaultLocale {
public:
    explicit CDefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~CDefaultLocale() { QLocale::setDefault(m_previous); }
    CDefaultLocale(const CDefaultLocale&) = delete;
    CDefaultLocale& operator=(const CDefaultLocale&) = delete;

private:
    QLocale m_previous;
};
