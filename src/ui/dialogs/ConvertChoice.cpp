/*
 * Stores the conversion chosen for a destination folder in the kSyncConvert settings section. It
 * is kept as a three-string list (target, quality, kept formats) under a key made from the
 * folder's path. Loading parses the three strings back and falls back to a default-constructed
 * choice.
 */
#include "ui/dialogs/ConvertChoice.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

namespace Ui {
namespace {

// The folder's key: one settings key whatever characters its path holds.
QString DestinationKey(const QString& destination) {
    // cleanPath makes "a/b/" and "a//b" the same key. Percent-encoding leaves only ASCII letters,
    // digits and a few marks, so a slash or other character in the path never reaches the key as
    // itself.
    return QString::fromLatin1(QUrl::toPercentEncoding(QDir::cleanPath(destination)));
}

} // namespace

Convert::tagCONVERT_SETTINGS LoadConvertChoice(const QString& destination) {
    App::CSettingsSection settings(QString::fromLatin1(App::Settings::kSyncConvert));
    const QStringList words = settings.value(DestinationKey(destination)).toStringList();
    Convert::tagCONVERT_SETTINGS choice;
    Convert::tagSETTINGS_ERROR error;
    // A value another version wrote that does not read is no choice.
    if (words.size() != 3 ||
        !Convert::ParseConvertSettings(words.at(0), words.at(1), words.at(2), &choice, &error)) {
        // A value with the wrong count of strings, or strings that do not parse, gives a default
        // choice, just as if none had been saved.
        return {};
    }
    return choice;
}

bool HasConvertChoice(const QString& destination) {
    App::CSettingsSection settings(QString::fromLatin1(App::Settings::kSyncConvert));
    // An empty destination never counts as having a choice, matching SaveConvertChoice, which
    // stores nothing for it.
    return !destination.isEmpty() && settings.contains(DestinationKey(destination));
}

void SaveConvertChoice(const QString& destination, const Convert::tagCONVERT_SETTINGS& settings) {
    if (destination.isEmpty()) {
        return;
    }
    App::CSettingsSection section(QString::fromLatin1(App::Settings::kSyncConvert));
    // With target None, the quality and kept-format strings are saved empty.
    const bool none = settings.eTarget == Convert::ETargetFormat::None;
    section.setValue(DestinationKey(destination),
                     QStringList{Convert::TargetText(settings.eTarget),
                                 none ? QString() : Convert::QualityText(settings),
                                 none ? QString() : Convert::KeptFormatsText(settings)});
}

} // namespace Ui
