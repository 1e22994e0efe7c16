// The translation catalogues of the source tree (src/translations/corvalen_*.ts): each holds
// every text of the code, each text translated, with the same arguments and a mnemonic where
// the English one has one.
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>

namespace {

// CORVALEN_TEST_DATA_DIR is fixed at build time. The source root lies two folders above it, and
// cleanPath folds the ".." steps so that the path prints plainly in failures.
QString SourceRoot() {
    return QDir::cleanPath(QStringLiteral(CORVALEN_TEST_DATA_DIR "/../.."));
}

// An empty result, for example when the folder is missing, would let the second test pass with
// nothing checked. The first test asserts that the list is not empty.
QStringList Catalogues() {
    const QDir folder(SourceRoot() + u"/src/translations"_qs);
    QStringList paths;
    for (const QString& name : folder.entryList({u"corvalen_*.ts"_qs}, QDir::Files)) {
        paths.append(folder.filePath(name));
    }
    return paths;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the byte comparison in the first test fails
    // unless both files are unreadable.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The argument numbers ("%1") of `text`.
std::set<QString> Arguments(const QString& text) {
    // A std::set counts each argument once: "%1 and %1" gives the same set as "%1". Only the set
    // of numbers must match, not how often or in what order they appear.
    std::set<QString> found;
    // The pattern takes one digit after the percent sign.
    static const QRegularExpression argument(u"%\\d"_qs);
    for (const QRegularExpressionMatch& match : argument.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

// Whether `text` marks a mnemonic ("&File"; "&&" and "&amp;" in a link are none).
bool HasMnemonic(const QString& text) {
    // An ampersand followed by something other than another ampersand, whitespace or a semicolon
    // marks a mnemonic. "&File" has one, but "Save & Close" has none. Texts holding a link are
    // never counted as having one.
    static const QRegularExpression mnemonic(u"&[^&\\s;]"_qs);
    return !text.contains(u"<a "_qs) && mnemonic.match(text).hasMatch();
}

} // namespace

TEST(TranslationCatalogueTest, CataloguesHoldEveryTextOfTheCode) {
    const QString lupdate = QLibraryInfo::path(QLibraryInfo::BinariesPath) + u"/lupdate"_qs;
    // When lupdate is not installed, the test is skipped rather than failed.
    if (!QFileInfo(lupdate).isExecutable()) {
        GTEST_SKIP() << "Qt's lupdate (Debian package qt6-l10n-tools) is not installed";
    }
    const QStringList catalogues = Catalogues();
    ASSERT_FALSE(catalogues.isEmpty());
    // lupdate rewrites copies in a temporary folder, so the catalogues in the source tree are
    // never changed by the test.
    CTempDir dir;
    for (const QString& catalogue : catalogues) {
        // What the target corvalen_update_ts would make of the catalogue now.
        const QString updated = dir.FilePath(QFileInfo(catalogue).fileName());
        ASSERT_TRUE(QFile::copy(catalogue, updated));
        QProcess process;
        // lupdate gets the relative path "src", so the working directory must be the source root.
        process.setWorkingDirectory(SourceRoot());
        // With "-locations none" and "-no-obsolete", the rewritten copy matches the stored
        // catalogue byte for byte only if no text was added, changed or dropped in the code.
        process.start(lupdate, {u"-silent"_qs, u"-locations"_qs, u"none"_qs, u"-no-obsolete"_qs,
                                u"src"_qs, u"-ts"_qs, updated});
        // Waits up to 60 seconds for lupdate, and shows its stderr if it times out or fails.
        ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
            << process.readAllStandardError().constData();
        EXPECT_TRUE(ReadAll(updated) == ReadAll(catalogue))
            << QFileInfo(catalogue).fileName().toStdString()
            << " is behind the code: build the target corvalen_update_ts and translate the texts "
               "it marks unfinished";
    }
}

TEST(TranslationCatalogueTest, EveryTextIsTranslatedWithItsArgumentsAndMnemonic) {
    for (const QString& catalogue : Catalogues()) {
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << catalogue.toStdString();
        QXmlStreamReader reader(&file);
        QString source;
        int count = 0;
        // The reader streams the XML. Each source element is remembered until the translation
        // element after it, so this relies on the source coming before its translation inside each
        // message.
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (reader.name() == u"source") {
                source = reader.readElementText();
            } else if (reader.name() == u"translation") {
                // Any type attribute, such as the "unfinished" mark that lupdate sets, counts as a
                // failure. Only a translation with no type passes.
                const QString type = reader.attributes().value(u"type"_qs).toString();
                const QString translation = reader.readElementText();
                // The count proves that the catalogue held at least one message, so an empty or
                // wrongly structured file fails at the end.
                ++count;
                SCOPED_TRACE(QFileInfo(catalogue).fileName().toStdString() + ": " +
                             source.toStdString());
                EXPECT_TRUE(type.isEmpty()) << "marked " << type.toStdString();
                EXPECT_FALSE(translation.isEmpty());
                EXPECT_EQ(Arguments(translation), Arguments(source)) << translation.toStdString();
                EXPECT_EQ(HasMnemonic(translation), HasMnemonic(source))
                    << translation.toStdString();
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_GT(count, 0) << catalogue.toStdString();
    }
}
