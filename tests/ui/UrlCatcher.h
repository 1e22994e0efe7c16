#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Takes the place of the desktop for the URLs of one scheme while it lives, and keeps every
// URL the program asks the desktop to open.
class CUrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit CUrlCatcher(const QString& scheme);
    ~CUrlCatcher() override;

    QList<QUrl> m_arrUrls;

public slots:
    void Open(const QUrl& url);

private:
    QString m_strScheme;
};
