// Sorting the file view by a header click: the flip rule, the header arrow, the comparison of
// every column, and the tree kept intact for any shape of rows.
#include "ui/fileview/FileSorting.h"

#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"

#include "QtPrinters.h"
#include "RowNotation.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QStyleOptionHeader>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// Records the arrow that the header asks the style to draw, by section.
class CArrowStyle : public QProxyStyle {
public:
    // Watches every header section being painted and notes its sort arrow, then lets the base
    // style draw it as usual, so the header still renders normally.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_Header) {
            const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
            // Sections with no arrow are skipped, so the map holds only the sections that show
            // one; an empty map means no arrow at all.
            if (header && header->sortIndicator != QStyleOptionHeader::None) {
                // Keyed by the option's section, which the tests compare directly against column
                // ids.
                m_arrows[header->section] = header->sortIndicator;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mutable because drawControl is const; Arrows() clears it before each repaint.
    mutable std::map<int, QStyleOptionHeader::SortIndicator> m_arrows;
};

class SortingTest : public ::testing::Test {
protected:
    // Texts sort by the user's locale; the tests fix one.
    SortingTest() : m_view(m_store, {}) {
        // m_previousLocale was default-constructed before this body ran, so it holds the locale
        // that was in effect before the test; the destructor puts it back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // m_style is declared before m_view, so it is destroyed after the view and outlives the
        // header that uses it.
        m_view.header()->setStyle(&m_style);
        m_view.resize(900, 400);
        m_view.show();
    }

    ~SortingTest() override { QLocale::setDefault(m_previousLocale); }

    // Clicks the header of column `id` where it stands.
    void ClickHeader(int id) {
        QHeaderView* header = m_view.header();
        // The middle of the section at its current position; for example, a section at x 200 that
        // is 100 wide is clicked at x 250, half the header's height down.
        const QPoint at(header->sectionViewportPosition(id) + header->sectionSize(id) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // The arrows the header draws now.
    std::map<int, QStyleOptionHeader::SortIndicator> Arrows() {
        m_style.m_arrows.clear();
        // Grabbing paints the header into a pixmap, which runs drawControl for every section and
        // refills the map that was just cleared.
        m_view.header()->grab();
        return m_style.m_arrows;
    }

    // Valid only for rows that hold a file; the casts here are used on file rows only.
    CFileAssocData* File(int row) { return static_cast<CFileAssocData*>(m_store.GetItem(row)); }

    const QLocale m_previousLocale;
    CRowStore m_store;
    CArrowStyle m_style;
    CFileView m_view;
};

// The names of the rows, blank-separated.
QString Names(const CRowStore& store) {
    QStringList names;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        // Folders show their name in this column too, so they appear in the list alongside the
        // files.
        names << GetColumnText(store.GetItem(row), kColumnFileName);
    }
    return names.join(u' ');
}

} // namespace

TEST_F(SortingTest, FirstClickSortsDescendingThenEveryClickFlips) {
    SetRows(m_store, u"F:Songs/0 f:b.mp3/1 f:c.mp3/1 f:a.mp3/1"_qs);
    ClickHeader(kColumnFileName);
    EXPECT_EQ(Names(m_store), u"Songs c.mp3 b.mp3 a.mp3"_qs);
    EXPECT_FALSE(m_view.IsSortAscending());
    EXPECT_EQ(Arrows(), (std::map<int, QStyleOptionHeader::SortIndicator>{
                            {kColumnFileName, QStyleOptionHeader::SortDown}}));

    ClickHeader(kColumnFileName);
    EXPECT_EQ(Names(m_store), u"Songs a.mp3 b.mp3 c.mp3"_qs);
    EXPECT_EQ(Arrows(), (std::map<int, QStyleOptionHeader::SortIndicator>{
                            {kColumnFileName, QStyleOptionHeader::SortUp}}));

    // The direction is one for the whole view: the next click, on another column, descends.
    File(1)->m_nSize = 10;
    File(2)->m_nSize = 30;
    File(3)->m_nSize = 20;
    // After the ascending name sort, rows 1 to 3 are a, b and c, so the sizes are a 10, b 30 and c
    // 20. Sorting by size descending therefore gives b, c, a.
    ClickHeader(kColumnSize);
    EXPECT_EQ(Names(m_store), u"Songs b.mp3 c.mp3 a.mp3"_qs);
    EXPECT_EQ(m_view.GetSortColumn(), kColumnSize);
    EXPECT_EQ(Arrows(), (std::map<int, QStyleOptionHeader::SortIndicator>{
                            {kColumnSize, QStyleOptionHeader::SortDown}}));
}

TEST_F(SortingTest, ColumnsCompareByTheirKind) {
    // Each file: name, then the value of the column under test; ascending order expected.
    const struct {
        // The column to sort by, then the "name:value" tokens and the expected ascending order of
        // the names.
        int nId;
        const char* szRows;
        const char* szSorted;
    } cases[] = {
        {kColumnSize, "x:3000 y:20 z:1000", "y z x"},
        {kColumnTrack, "x:10 y:-2 z:9", "y z x"},
        {kColumnLength, "x:61 y:600 z:59", "z x y"},
        {kColumnBitRate, "x:320 y:64 z:128", "y z x"},
        {kColumnSampleRate, "x:48000 y:8000 z:44100", "y z x"},
        {kColumnChannels, "x:2 y:1 z:2", "y x z"},
        {kColumnModified, "x:400 y:300 z:18000000000000000000", "y x z"},
        {kColumnYear, "x:999 y:2001 z:1999", "z y x"}, // texts, not numbers
        {kColumnTitle, "x:beta y:alpha z:Gamma", "y x z"},
    };
    for (const auto& c : cases) {
        std::vector<CRowStore::tagROW> rows;
        for (const QString& token : QString::fromLatin1(c.szRows).split(u' ')) {
            const QStringList parts = token.split(u':');
            auto file = std::make_unique<CFileAssocData>();
            file->m_strName = parts[0];
            const QString& value = parts[1];
            // Each case fills only the field its column reads; the title is the default.
            switch (c.nId) {
            case kColumnSize:
                file->m_nSize = value.toULongLong();
                break;
            case kColumnTrack:
                file->m_nTrack = value.toInt();
                break;
            case kColumnLength:
                file->m_nLength = value.toInt();
                break;
            case kColumnBitRate:
                file->m_nBitRate = value.toInt();
                break;
            case kColumnSampleRate:
                file->m_nSampleRate = value.toInt();
                break;
            case kColumnChannels:
                // x and z both have 2 channels, and x stays ahead of z, the order in which they
                // were given.
                file->m_nChannels = value.toInt();
                break;
            case kColumnModified:
                file->m_ftModified = value.toULongLong();
                break;
            case kColumnYear:
                file->m_strYear = value;
                break;
            default:
                file->m_strTitle = value;
                break;
            }
            CRowStore::tagROW row;
            row.pItem = std::move(file);
            rows.push_back(std::move(row));
        }
        m_store.ReplaceAllRows(std::move(rows));
        // Sorts directly in a fixed direction, bypassing the header's flip rule.
        m_view.SortByColumn(c.nId, true);
        EXPECT_EQ(Names(m_store), QString::fromLatin1(c.szSorted)) << "column " << c.nId;
    }
}

TEST_F(SortingTest, TextsCompareByTheUsersLocaleWithCase) {
    const QCollator collator = SortCollator();
    CFileAssocData a;
    CFileAssocData b;
    const struct {
        const char* szFirst;
        const char* szSecond;
    } ordered[] = {{"apple", "Banana"}, {"a", "A"}, {"file10", "file2"}, {"cote", "côte"}};
    for (const auto& o : ordered) {
        a.m_strArtist = QString::fromUtf8(o.szFirst);
        b.m_strArtist = QString::fromUtf8(o.szSecond);
        EXPECT_LT(CompareItems(&a, &b, kColumnArtist, collator), 0) << o.szFirst;
        EXPECT_GT(CompareItems(&b, &a, kColumnArtist, collator), 0) << o.szFirst;
    }

    const CFolderAssocData folder(u"a"_qs);
    // A folder and a file compare equal by name, as do a null item and an id out of range, such as
    // kColumnCount.
    EXPECT_EQ(CompareItems(&folder, &b, kColumnFileName, collator), 0);
    EXPECT_EQ(CompareItems(&a, nullptr, kColumnFileName, collator), 0);
    EXPECT_EQ(CompareItems(&a, &a, kColumnCount, collator), 0);
}

TEST_F(SortingTest, SortKeepsSelectionFocusAndScrollAndEndsACut) {
    SetRows(m_store, u"F:A/0 f:b.mp3/1* f:a.mp3/1*! F:B/0"_qs);
    m_store.Cut();
    ASSERT_TRUE(m_store.IsCutPending());
    ClickHeader(kColumnFileName);
    // Descending by name leaves b before a, so the rows print the same. The click still ends the
    // pending cut and empties the move buffer.
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:b.mp3/1* f:a.mp3/1*! F:B/0"_qs);
    EXPECT_FALSE(m_store.IsCutPending());
    EXPECT_TRUE(m_store.GetMoveBuffer().empty());
    ClickHeader(kColumnFileName);
    // The selection marks and the focus travel with their items when the rows reorder.
    EXPECT_EQ(PrintRows(m_store), u"F:A/0 f:a.mp3/1*! f:b.mp3/1* F:B/0"_qs);
    EXPECT_EQ(m_view.selectionModel()->selectedRows().size(), 2);
    // The view's selection and current index follow the store: a.mp3, which holds the focus, now
    // sits at row 1.
    EXPECT_EQ(m_view.currentIndex().row(), 1);
}

// Any tree, any column, both directions: folders stay where they are, every file keeps its
// parent folder and its level, and each run of neighbouring files of one folder ends up in
// order.
TEST_F(SortingTest, RandomTreesStayIntact) {
    // A fixed seed makes each run draw the same trees, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    const QCollator collator = SortCollator();
    for (int round = 0; round < 30; ++round) {
        std::vector<CRowStore::tagROW> rows;
        int level = 0;
        for (int i = 0; i < 60; ++i) {
            CRowStore::tagROW row;
            // About one row in four is a folder.
            if (random.bounded(4) == 0) {
                row.pItem = std::make_unique<CFolderAssocData>(u"D%1"_qs.arg(i));
            } else {
                auto file = std::make_unique<CFileAssocData>();
                // The first number varies the order; the trailing index keeps every name unique,
                // so placeOf can key on it.
                file->m_strName = u"f%1-%2"_qs.arg(random.bounded(5)).arg(i);
                file->m_strArtist =
                    QStringList{u"Abba"_qs, u"abba"_qs, u"Zed"_qs, QString()}[random.bounded(4)];
                file->m_nSize = random.bounded(3);
                // bounded(-1, 3) yields -1 through 2, so negative tracks are included.
                file->m_nTrack = random.bounded(-1, 3);
                file->m_ftCreated = random.generate64();
                row.pItem = std::move(file);
            }
            // Irregular levels too, as a file read from disk may hold them.
            level = std::max(0, level + random.bounded(-2, 3));
            row.nLevel = level;
            rows.push_back(std::move(row));
        }
        m_store.ReplaceAllRows(std::move(rows));
        std::vector<int> parentsBefore;
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            // Parent folder rows before sorting; since folders must not move, the same indexes are
            // expected afterwards.
            parentsBefore.push_back(m_store.GetFolderRow(row, true));
        }
        const QString before = PrintRows(m_store);
        const int id = random.bounded(kColumnCount);
        const bool ascending = random.bounded(2) == 0;
        std::map<QString, std::pair<int, int>> placeOf; // name: parent, level
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            placeOf[GetColumnText(m_store.GetItem(row), kColumnFileName)] = {
                parentsBefore[static_cast<size_t>(row)], m_store.GetRowIndent(row)};
        }

        m_view.SortByColumn(id, ascending);

        SCOPED_TRACE(before.toStdString() + " by " + std::to_string(id));
        ASSERT_EQ(m_store.GetRowCount(), 60);
        for (int row = 0; row < m_store.GetRowCount(); ++row) {
            const CAssocData* item = m_store.GetItem(row);
            const QString name = GetColumnText(item, kColumnFileName);
            const int parent = m_store.GetFolderRow(row, true);
            EXPECT_EQ(parent, parentsBefore[static_cast<size_t>(row)]) << "row " << row;
            EXPECT_EQ(placeOf[name], std::make_pair(parent, m_store.GetRowIndent(row)))
                << name.toStdString();
            if (item->IsFolder()) {
                // A folder generated at index i is named D<i>, so its name must still match its
                // row.
                EXPECT_EQ(name, u"D%1"_qs.arg(row)) << "a folder moved";
            } else if (row > 0 && m_store.GetItem(row - 1)->IsFile() &&
                       m_store.GetFolderRow(row - 1, true) == parent) {
                const int order = CompareItems(m_store.GetItem(row - 1), item, id, collator);
                // Only neighbouring files under the same parent are checked; equal keys, where
                // order is 0, pass in either direction.
                EXPECT_TRUE(ascending ? order <= 0 : order >= 0) << "row " << row;
            }
        }
    }
}
