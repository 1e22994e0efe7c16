/*
 * Builds the status bar's idle line about the list. CountListTotals walks every row once and sums
 * files, bytes and seconds for all files, for the selected ones and for the ones the filter lets
 * through. ListTotalsText then writes those figures as one line, with TotalSizeText and
 * TotalLengthText for the size and time. Nothing is kept between calls.
 */
#include "ui/window/ListTotals.h"

#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "ui/columns/LocaleFormat.h"
#include "ui/fileview/RowVisibility.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

tagLIST_TOTALS CountListTotals(const CRowStore& store, const CRowVisibility* visibility) {
    tagLIST_TOTALS totals;
    totals.nMissing = store.GetMissingCount();
    totals.bSelection = store.GetSelectedCount() > 0;
    const bool collapsing = visibility && visibility->IsActive();
    totals.bFiltering = visibility && visibility->IsFiltering();
    // Last row of the subtree of a selected, collapsed folder met so far, or -1 for none; every
    // row up to it counts as selected.
    int insideSelectedEnd = -1;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        const CAssocData* item = store.GetItem(row);
        const bool selected = store.IsRowSelected(row) || row <= insideSelectedEnd;
        if (item->IsFolder()) {
            // Only a folder beyond an already covered subtree sets a new end, so a collapsed
            // folder nested inside one cannot shorten it. Folder rows add nothing to the figures
            // themselves.
            if (collapsing && selected && row > insideSelectedEnd && visibility->IsCollapsed(row)) {
                insideSelectedEnd = store.GetSubtreeEnd(row);
            }
            continue;
        }
        const auto& file = static_cast<const CFileAssocData&>(*item);
        const auto add = [&file](tagLIST_TOTALS::tagFIGURES& figures) {
            ++figures.nFiles;
            figures.nBytes += file.m_nSize;
            // A negative length adds nothing to the playing time.
            figures.nSeconds += std::max(file.m_nLength, 0);
        };
        add(totals.all);
        if (selected) {
            add(totals.selected);
        }
        // The shown figures stay zero unless a filter is set.
        if (totals.bFiltering && visibility->PassesFilter(row)) {
            add(totals.shown);
        }
    }
    return totals;
}

QString TotalSizeText(quint64 bytes) {
    constexpr double kUnit = 1024.0;
    QLocale numbers = Ui::NumberLocale();
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    // Below one KB the exact count is written, so 1000 gives "1000 Bytes", without grouping.
    if (bytes < 1024) {
        return App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 Bytes"))
            .arg(numbers.toString(bytes));
    }
    const char* const units[] = {QT_TRANSLATE_NOOP("Corvalen", "%1 KB"),
                                 QT_TRANSLATE_NOOP("Corvalen", "%1 MB"),
                                 QT_TRANSLATE_NOOP("Corvalen", "%1 GB")};
    double value = static_cast<double>(bytes) / kUnit;
    size_t unit = 0;
    // Divides until the value is under 1024 or the unit is GB. For example, 3,000,000 bytes gives
    // 2929.7 KB, then 2.86, written "2.9 MB"; larger totals stay in GB, such as "5120.0 GB".
    while (unit + 1 < std::size(units) && value >= kUnit) {
        value /= kUnit;
        ++unit;
    }
    return App::Translate(units[unit]).arg(numbers.toString(value, 'f', 1));
}

QString TotalLengthText(qint64 seconds) {
    // For example, 3725 seconds gives 1, 2 and 5, written "1:02:05", while 125 seconds gives
    // "02:05".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const qint64 rest = seconds % 60;
    if (hours == 0) {
        return QString::asprintf("%02lld:%02lld", minutes, rest);
    }
    return QString::asprintf("%lld:%02lld:%02lld", hours, minutes, rest);
}

QString ListTotalsText(const tagLIST_TOTALS& totals) {
    const QString count = Ui::LocaleCount(totals.all.nFiles);
    QString text;
    const QString shown = Ui::LocaleCount(totals.shown.nFiles);
    // The selection's figures take the place of the filter's; a filter then adds only its shown
    // count, not its size or time.
    if (totals.bSelection) {
        text = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 of %2 files selected, %3, %4"))
                   .arg(Ui::LocaleCount(totals.selected.nFiles), count,
                        TotalSizeText(totals.selected.nBytes),
                        TotalLengthText(totals.selected.nSeconds));
        if (totals.bFiltering) {
            text += QStringLiteral("  \u2014  ") +
                    App::FillArguments(App::LoadString(App::IDS_FILES_SHOWN), {shown, count});
        }
    } else if (totals.bFiltering) {
        text = App::FillArguments(App::LoadString(App::IDS_FILES_SHOWN_FIGURES),
                                  {shown, count, TotalSizeText(totals.shown.nBytes),
                                   TotalLengthText(totals.shown.nSeconds)});
    } else {
        text =
            (totals.all.nFiles == 1
                 ? App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 file, %2, %3"))
                 : App::Translate(QT_TRANSLATE_NOOP("Corvalen", "%1 files, %2, %3")))
                .arg(count, TotalSizeText(totals.all.nBytes), TotalLengthText(totals.all.nSeconds));
    }
    // The missing files' count is appended in every branch, but only when there are any.
    if (totals.nMissing > 0) {
        text += QStringLiteral("  \u2014  ") +
                App::FillArguments(App::LoadString(App::IDS_FILES_MISSING),
                                   {Ui::LocaleCount(totals.nMissing)});
    }
    return text;
}
